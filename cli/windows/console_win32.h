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

#include <memory>
#include <streambuf>
#include <string>
#include <vector>

namespace sektorix {

// For the object's lifetime: the console's output code page is UTF-8
// (SetConsoleOutputCP; the previous one comes back afterwards, since cmd.exe
// keeps what a program leaves), and std::cout and std::cerr, where they are
// a console, write through ConsoleBuffer, so that the program's UTF-8 texts
// show as they are whatever the C library makes of narrow text on a console.
// Into a pipe or a file the bytes go out unchanged.
class Utf8Console {
 public:
  Utf8Console();
  ~Utf8Console();
  Utf8Console(const Utf8Console&) = delete;
  Utf8Console& operator=(const Utf8Console&) = delete;

 private:
  unsigned previous_ = 0;  // 0: nothing to restore
  std::unique_ptr<std::streambuf> out_;
  std::unique_ptr<std::streambuf> err_;
  std::streambuf* previous_out_ = nullptr;
  std::streambuf* previous_err_ = nullptr;
};

// A stream buffer that writes UTF-8 text to a console as UTF-16
// (WriteConsoleW): "\r" and "\n" act as on any console; a character split
// between two writes waits for its rest; bytes that are not UTF-8 show as
// U+FFFD. Flushed on every std::flush and when destroyed.
class ConsoleBuffer : public std::streambuf {
 public:
  // `console` is a console output handle (HANDLE), which the object does not
  // close.
  explicit ConsoleBuffer(void* console) : console_(console) {}
  ~ConsoleBuffer() override;

 protected:
  int_type overflow(int_type c) override;
  std::streamsize xsputn(const char* bytes, std::streamsize count) override;
  int sync() override;

 private:
  // Writes the complete characters of pending_, keeps an incomplete tail.
  void WritePending(bool all);

  void* console_;
  std::string pending_;
};

// The program's arguments, the program name first, from the UTF-16 command
// line (GetCommandLineW, CommandLineToArgvW) as UTF-8: `add m.img Grüße.bin`
// arrives whatever the console's code page. Unpaired surrogates become
// U+FFFD. Empty when the command line cannot be split.
std::vector<std::string> Utf8Arguments();

}  // namespace sektorix

#endif  // SEKTORIX_CLI_WINDOWS_CONSOLE_WIN32_H_
