// What sektorix-cli puts on a terminal never drives it: texts that come from
// a medium (disk names, file names, check lines, messages quoting them) have
// their control characters shown as '.', as the listings show them, and a
// filter on both output streams keeps every control character but the line
// breaks and tabs of the program's own texts away from the terminal.
#ifndef SEKTORIX_CLI_TERMINAL_TEXT_H_
#define SEKTORIX_CLI_TERMINAL_TEXT_H_

#include <memory>
#include <ostream>
#include <streambuf>
#include <string>
#include <string_view>

namespace sektorix {

// A line of UTF-8 text for the terminal: C0 controls (tab and line feed
// included), DEL and the C1 controls U+0080..U+009F become '.'.
std::string TerminalLine(std::string_view utf8);
// The same for a text of several lines (a message box): line feeds and tabs
// stay, everything else TerminalLine replaces is replaced.
std::string TerminalText(std::string_view utf8);
// A JSON document as nlohmann dumps it with DEL and the C1 controls, which
// it leaves raw, escaped as \u007f and \u0080..\u009f as well.
std::string EscapeJsonControls(std::string_view json);

// Passes everything written through to `target`, but every control
// character other than line feed, carriage return (the progress line) and
// tab, and every C1 control, as '.'. The text is handed on a line at a time
// (one write of an unbuffered stderr per line, not per byte) and whatever is
// pending when the stream is flushed (a progress line, a question before
// the program waits). With `flush_lines`, `target` is flushed after every
// line (stderr: each message is out as it is complete); without, `target`
// buffers as it does (stdout) until a flush.
class TerminalFilter : public std::streambuf {
 public:
  explicit TerminalFilter(std::ostream& target, bool flush_lines = false)
      : target_(target), flush_lines_(flush_lines) {}
  ~TerminalFilter() override;
  TerminalFilter(const TerminalFilter&) = delete;
  TerminalFilter& operator=(const TerminalFilter&) = delete;

 protected:
  int_type overflow(int_type ch) override;
  std::streamsize xsputn(const char* s, std::streamsize n) override;
  int sync() override;

 private:
  void Put(unsigned char c);
  void HandOn();
  std::ostream& target_;
  bool flush_lines_;
  std::string line_;         // filtered, not yet handed on
  bool pending_c2_ = false;  // a 0xC2 lead byte waits for its second byte
};

}  // namespace sektorix

#endif  // SEKTORIX_CLI_TERMINAL_TEXT_H_
