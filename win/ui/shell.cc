#include "win/ui/shell.h"

#include <shellapi.h>

#include "win/ui/single_instance.h"

namespace sektorix::win {
namespace {

class SystemShellCalls : public Shell {
 public:
  bool OpenFolder(const std::wstring& folder) override {
    SHELLEXECUTEINFOW info = {};
    info.cbSize = sizeof info;
    info.fMask = SEE_MASK_NOASYNC;
    info.lpVerb = L"open";
    info.lpFile = folder.c_str();
    info.nShow = SW_SHOWNORMAL;
    return ShellExecuteExW(&info) != 0;
  }
  bool IsElevated() override {
    HANDLE token = nullptr;
    if (!OpenProcessToken(GetCurrentProcess(), TOKEN_QUERY, &token)) return false;
    TOKEN_ELEVATION elevation = {};
    DWORD size = 0;
    const bool known = GetTokenInformation(token, TokenElevation, &elevation,
                                           sizeof elevation, &size) != 0;
    CloseHandle(token);
    return known && elevation.TokenIsElevated != 0;
  }
  bool RunElevated(const std::wstring& program, const std::wstring& arguments) override {
    SHELLEXECUTEINFOW info = {};
    info.cbSize = sizeof info;
    info.fMask = SEE_MASK_NOASYNC;
    info.lpVerb = L"runas";
    info.lpFile = program.c_str();
    info.lpParameters = arguments.empty() ? nullptr : arguments.c_str();
    info.nShow = SW_SHOWNORMAL;
    return ShellExecuteExW(&info) != 0;
  }
  bool AllowMessage(HWND window, UINT message) override {
    return ChangeWindowMessageFilterEx(window, message, MSGFLT_ALLOW, nullptr) != 0;
  }
};

}  // namespace

Shell& SystemShell() {
  static SystemShellCalls shell;
  return shell;
}

void AllowLowerIntegrityMessages(Shell& shell, HWND window, bool top_level) {
  for (UINT message : {static_cast<UINT>(WM_DROPFILES), static_cast<UINT>(WM_COPYDATA),
                       kCopyGlobalData}) {
    shell.AllowMessage(window, message);
  }
  if (top_level && ActivationMessage() != 0)
    shell.AllowMessage(window, ActivationMessage());
}

std::wstring ProgramPath() {
  std::wstring path(MAX_PATH, L'\0');
  for (;;) {
    const DWORD length =
        GetModuleFileNameW(nullptr, path.data(), static_cast<DWORD>(path.size()));
    if (length == 0) return L"";
    if (length < path.size()) {
      path.resize(length);
      return path;
    }
    path.resize(path.size() * 2);
  }
}

std::vector<std::wstring> ProgramArgumentsWide() {
  std::vector<std::wstring> arguments;
  int count = 0;
  LPWSTR* words = CommandLineToArgvW(GetCommandLineW(), &count);
  if (words == nullptr) return arguments;
  for (int i = 1; i < count; ++i) arguments.emplace_back(words[i]);
  LocalFree(words);
  return arguments;
}

std::wstring QuotedArguments(const std::vector<std::wstring>& arguments) {
  std::wstring line;
  for (const std::wstring& argument : arguments) {
    if (!line.empty()) line += L' ';
    if (!argument.empty() && argument.find_first_of(L" \t\n\v\"") == std::wstring::npos) {
      line += argument;
      continue;
    }
    // Backslashes count only before a quote: doubled there, and before the
    // closing quote.
    line += L'"';
    size_t backslashes = 0;
    for (wchar_t c : argument) {
      if (c == L'\\') {
        ++backslashes;
        continue;
      }
      if (c == L'"') {
        line.append(backslashes * 2 + 1, L'\\');
      } else {
        line.append(backslashes, L'\\');
      }
      backslashes = 0;
      line += c;
    }
    line.append(backslashes * 2, L'\\');
    line += L'"';
  }
  return line;
}

}  // namespace sektorix::win
