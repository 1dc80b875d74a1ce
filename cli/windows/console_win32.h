// The Windows console for sektorix-cli: UTF-8 out, UTF-8 arguments in.
// Windows only; main() of the Windows build uses both:
//
//   int main() {
//     Utf8Console console;
//     std::vector<std::string> args = Utf8Arguments();
//     ...
//   }
//
// Together with the manifest beside this file (activeCodePage UTF-8), which
// makes UTF-8 the code page of the narrow C library calls as well.
#ifndef SEKTORIX_CLI_WINDOWS_CONSOLE_WIN32_H_
#define SEKTORIX_CLI_WINDOWS_CONSOLE_WIN32_H_

#include <string>
#include <vector>

namespace sektorix {

// Switches the console's output code page to UTF-8 (SetConsoleOutputCP) for
// the object's lifetime, so that the program's UTF-8 texts show as they are,
// and restores the previous code page afterwards (cmd.exe keeps what a
// program leaves). Without a console (output into a pipe or file) the bytes
// go out unchanged anyway.
class Utf8Console {
 public:
  Utf8Console();
  ~Utf8Console();
  Utf8Console(const Utf8Console&) = delete;
  Utf8Console& operator=(const Utf8Console&) = delete;

 private:
  unsigned previous_ = 0;  // 0: nothing to restore
};

// The program's arguments, the program name first, from the UTF-16 command
// line (GetCommandLineW, CommandLineToArgvW) as UTF-8: `add m.img Grüße.bin`
// arrives whatever the console's code page. Unpaired surrogates become
// U+FFFD. Empty when the command line cannot be split.
std::vector<std::string> Utf8Arguments();

}  // namespace sektorix

#endif  // SEKTORIX_CLI_WINDOWS_CONSOLE_WIN32_H_
