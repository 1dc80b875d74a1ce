// The window program's command line: the machine type ("/A" for the AC1)
// and the media to list first, by the rule of both windows
// (core/util/start_arguments.h). Arguments arrive as UTF-16 and leave as
// UTF-8.
//
//   CommandLine line = ParseCommandLine(ProgramArguments());
//   if (line.machine == MachineType::kAc1) ...
#ifndef SEKTORIX_WIN_UI_COMMAND_LINE_H_
#define SEKTORIX_WIN_UI_COMMAND_LINE_H_

#include <functional>
#include <string>
#include <vector>

#include "core/medium/disk_id.h"

namespace sektorix::win {

struct CommandLine {
  MachineType machine = MachineType::kLlc2;
  std::vector<std::string> media;  // UTF-8
};

// True for a file or folder that exists and for a device path ("\\.\...",
// which is not looked at before it is opened).
bool PathExists(const std::wstring& path);

// `arguments` without the program's own path.
CommandLine ParseCommandLine(
    const std::vector<std::wstring>& arguments,
    const std::function<bool(const std::wstring&)>& exists = PathExists);

// The arguments of this process (GetCommandLineW), without the program.
std::vector<std::wstring> ProgramArguments();

}  // namespace sektorix::win

#endif  // SEKTORIX_WIN_UI_COMMAND_LINE_H_
