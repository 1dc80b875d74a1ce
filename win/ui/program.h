// The window program's run, from the parsed command line to the closed
// window: the main window over an App with the machine type and the media
// of the command line, shown, the opening sequence, the message loop. The
// program (win/main.cc) runs it with the system's drives, media and
// questions after its single-instance check and the set-up of OLE and the
// common controls; the tests run it with their own.
//
//   return RunWindowProgram(instance, ParseCommandLine(ProgramArguments()));
#ifndef SEKTORIX_WIN_UI_PROGRAM_H_
#define SEKTORIX_WIN_UI_PROGRAM_H_

#include "win/ui/windows_first.h"
// The app layer after windows.h and its macros.
#include "app/window/app.h"
#include "win/ui/command_line.h"
#include "win/ui/questions.h"
#include "win/ui/shell.h"
#include "win/ui/single_instance.h"

namespace sektorix::win {

struct ProgramParts {
  DeviceOpener opener = OpenMediumPathOnDemand;
  DriveLister lister = ListRemovableDrives;
  Questions* questions = nullptr;  // nullptr: the system's boxes and choosers
  Shell* shell = nullptr;          // nullptr: the system's (win/ui/shell.h)
  // The program's single-instance claim, given up for a restart as
  // administrator; none in the tests.
  SingleInstance* single = nullptr;
};

// Runs the window until it is closed; the exit code (1 when the window
// cannot be made, which a box tells).
int RunWindowProgram(HINSTANCE instance, const CommandLine& line,
                     const ProgramParts& parts = {});

}  // namespace sektorix::win

#endif  // SEKTORIX_WIN_UI_PROGRAM_H_
