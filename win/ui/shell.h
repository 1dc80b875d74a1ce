// The window's calls into the shell and the security system, behind one
// small interface so that the tests see them: showing a folder in Explorer,
// starting the program anew through the elevation prompt, and letting the
// messages of programs with lower rights through to an elevated window
// (UIPI: drops from Explorer, the activation by a second start).
//
//   Shell& shell = SystemShell();
//   AllowLowerIntegrityMessages(shell, hwnd, /*top_level=*/true);
//   shell.RunElevated(ProgramPath(), QuotedArguments(ProgramArgumentsWide()));
#ifndef SEKTORIX_WIN_UI_SHELL_H_
#define SEKTORIX_WIN_UI_SHELL_H_

#include <windows.h>

#include <string>
#include <vector>

namespace sektorix::win {

class Shell {
 public:
  virtual ~Shell() = default;
  // ShellExecuteExW "open" on the folder.
  virtual bool OpenFolder(const std::wstring& folder) = 0;
  // Whether the process runs elevated (TokenElevation).
  virtual bool IsElevated() = 0;
  // ShellExecuteExW "runas": `program` with `arguments` through the
  // elevation prompt; false when it did not start (the prompt refused).
  virtual bool RunElevated(const std::wstring& program,
                           const std::wstring& arguments) = 0;
  // ChangeWindowMessageFilterEx(window, message, MSGFLT_ALLOW).
  virtual bool AllowMessage(HWND window, UINT message) = 0;
};

// The system's calls.
Shell& SystemShell();

// WM_COPYGLOBALDATA, which a drop from another program brings besides
// WM_DROPFILES (not in every SDK's headers).
inline constexpr UINT kCopyGlobalData = 0x0049;

// Lets the messages a drop from Explorer brings (WM_DROPFILES, WM_COPYDATA,
// WM_COPYGLOBALDATA) through to `window` although their sender has lower
// rights; for the top-level window also the activation by a second start
// (ActivationMessage).
void AllowLowerIntegrityMessages(Shell& shell, HWND window, bool top_level);

// The path of the running program (GetModuleFileNameW).
std::wstring ProgramPath();
// The arguments of the running program, as CommandLineToArgvW split them
// (without the program itself).
std::vector<std::wstring> ProgramArgumentsWide();
// Arguments joined into one command line that CommandLineToArgvW splits into
// the same words again.
std::wstring QuotedArguments(const std::vector<std::wstring>& arguments);

}  // namespace sektorix::win

#endif  // SEKTORIX_WIN_UI_SHELL_H_
