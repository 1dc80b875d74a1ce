/*
 * Turns the process's command line into a machine type and a media list: ProgramArguments splits
 * the UTF-16 line, ParseCommandLine converts the words to UTF-8 and lets SplitStartArguments sort
 * them.
 */
#include "win/ui/command_line.h"

#include <windows.h>
// CommandLineToArgvW needs windows.h before it.
#include <shellapi.h>

#include "core/util/start_arguments.h"
#include "win/ui/text.h"

namespace sektorix::win {

bool PathExists(const std::wstring& path) {
  if (path.rfind(L"\\\\.\\", 0) == 0) return true;
  return GetFileAttributesW(path.c_str()) != INVALID_FILE_ATTRIBUTES;
}

CommandLine ParseCommandLine(const std::vector<std::wstring>& arguments,
                             const std::function<bool(const std::wstring&)>& exists) {
  std::vector<std::string> words;
  for (const std::wstring& argument : arguments) words.push_back(Utf8(argument));
  // The callback widens each word again, since `exists` asks by UTF-16 path.
  StartArguments start = SplitStartArguments(
      words, [&](const std::string& word) { return exists(Wide(word)); });
  CommandLine line;
  line.machine = start.ac1 ? MachineType::kAc1 : MachineType::kLlc2;
  line.media = std::move(start.media);
  return line;
}

std::vector<std::wstring> ProgramArguments() {
  std::vector<std::wstring> arguments;
  int count = 0;
  wchar_t** list = CommandLineToArgvW(GetCommandLineW(), &count);
  if (list == nullptr) return arguments;
  // Index 0 is the program; the list is one block, freed by a single LocalFree.
  for (int i = 1; i < count; ++i) arguments.emplace_back(list[i]);
  LocalFree(list);
  return arguments;
}

}  // namespace sektorix::win
