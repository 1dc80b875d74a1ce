#include "win/ui/command_line.h"

#include <windows.h>
// CommandLineToArgvW needs windows.h before it.
#include <shellapi.h>

#include "core/util/text.h"
#include "win/ui/text.h"

namespace sektorix::win {

bool PathExists(const std::wstring& path) {
  if (path.rfind(L"\\\\.\\", 0) == 0) return true;
  return GetFileAttributesW(path.c_str()) != INVALID_FILE_ATTRIBUTES;
}

CommandLine ParseCommandLine(const std::vector<std::wstring>& arguments,
                             const std::function<bool(const std::wstring&)>& exists) {
  CommandLine line;
  for (size_t i = 0; i < arguments.size(); ++i) {
    const std::string argument = Utf8(arguments[i]);
    if (i == 0 && !exists(arguments[i])) {
      if (SelectsAc1(argument)) line.machine = MachineType::kAc1;
      continue;
    }
    line.media.push_back(argument);
  }
  return line;
}

std::vector<std::wstring> ProgramArguments() {
  std::vector<std::wstring> arguments;
  int count = 0;
  wchar_t** list = CommandLineToArgvW(GetCommandLineW(), &count);
  if (list == nullptr) return arguments;
  for (int i = 1; i < count; ++i) arguments.emplace_back(list[i]);
  LocalFree(list);
  return arguments;
}

}  // namespace sektorix::win
