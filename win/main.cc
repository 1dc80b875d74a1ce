// The Windows window program, sektorix.exe: one copy per session, the
// machine type and the media from the command line, then the main window
// over the App (win/ui/program.h), as the Qt window starts on Linux.
#include <windows.h>
// The common controls' and OLE's headers need windows.h before them.
#include <commctrl.h>
#include <ole2.h>

#include "win/ui/command_line.h"
#include "win/ui/program.h"
#include "win/ui/single_instance.h"

int WINAPI wWinMain(HINSTANCE instance, HINSTANCE, PWSTR, int) {
  using namespace sektorix::win;
  const CommandLine line = ParseCommandLine(ProgramArguments());

  SingleInstance single;
  if (!single.Acquire()) {
    ShowAlreadyRunning();
    SingleInstance::ActivateFirst();
    return 0;
  }

  // OLE for the choosers and for dragging files out of the lists.
  const HRESULT ole = OleInitialize(nullptr);
  INITCOMMONCONTROLSEX controls = {
      sizeof controls,
      ICC_STANDARD_CLASSES | ICC_BAR_CLASSES | ICC_TAB_CLASSES | ICC_PROGRESS_CLASS};
  InitCommonControlsEx(&controls);
  ProgramParts parts;
  parts.single = &single;
  const int status = RunWindowProgram(instance, line, parts);
  if (SUCCEEDED(ole)) OleUninitialize();
  return status;
}
