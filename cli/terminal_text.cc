/*
 * Replaces or escapes control characters, in whole strings through the free functions and byte by
 * byte in TerminalFilter. A C1 control is two bytes in UTF-8, 0xC2 and one of 0x80 to 0x9F. The
 * filter may get these in separate writes, so it holds the first back in pending_c2_. Filtered
 * bytes gather in line_ until a line feed, a sync or the destructor hands them on.
 */
#include "cli/terminal_text.h"

#include <cstdio>

namespace sektorix {
namespace {

std::string Clean(std::string_view utf8, bool keep_lines) {
  std::string out;
  out.reserve(utf8.size());
  for (size_t i = 0; i < utf8.size(); ++i) {
    const auto c = static_cast<unsigned char>(utf8[i]);
    if (keep_lines && (c == '\n' || c == '\t')) {
      out += static_cast<char>(c);
    } else if (c < 0x20 || c == 0x7F) {
      out += '.';
    } else if (c == 0xC2 && i + 1 < utf8.size() &&
               static_cast<unsigned char>(utf8[i + 1]) >= 0x80 &&
               static_cast<unsigned char>(utf8[i + 1]) <= 0x9F) {
      // Both bytes give one '.': 0xC2 0x85 is replaced, while 0xC2 0xA7 ("§") is outside the range
      // and stays.
      out += '.';  // U+0080..U+009F
      ++i;
    } else {
      out += static_cast<char>(c);
    }
  }
  return out;
}

}  // namespace

std::string TerminalLine(std::string_view utf8) { return Clean(utf8, false); }

std::string TerminalText(std::string_view utf8) { return Clean(utf8, true); }

std::string EscapeJsonControls(std::string_view json) {
  std::string out;
  out.reserve(json.size());
  char escape[8];
  for (size_t i = 0; i < json.size(); ++i) {
    const auto c = static_cast<unsigned char>(json[i]);
    if (c == 0x7F) {
      out += "\\u007f";
    } else if (c == 0xC2 && i + 1 < json.size() &&
               static_cast<unsigned char>(json[i + 1]) >= 0x80 &&
               static_cast<unsigned char>(json[i + 1]) <= 0x9F) {
      std::snprintf(escape, sizeof escape, "\\u%04x",
                    static_cast<unsigned>(static_cast<unsigned char>(json[i + 1])));
      out += escape;
      ++i;
    } else {
      out += static_cast<char>(c);
    }
  }
  return out;
}

void TerminalFilter::Put(unsigned char c) {
  if (pending_c2_) {
    pending_c2_ = false;
    if (c >= 0x80 && c <= 0x9F) {
      line_ += '.';
      return;
    }
    // Not a C1 control after all: the held byte goes out first, then c is judged on its own and
    // may itself be a new 0xC2.
    line_ += static_cast<char>(0xC2);
  }
  if (c == 0xC2) {
    pending_c2_ = true;
  } else if ((c < 0x20 && c != '\n' && c != '\r' && c != '\t') || c == 0x7F) {
    line_ += '.';
  } else {
    line_ += static_cast<char>(c);
    if (c == '\n') {
      HandOn();
      if (flush_lines_) target_.flush();
    }
  }
}

void TerminalFilter::HandOn() {
  if (!line_.empty())
    target_.write(line_.data(), static_cast<std::streamsize>(line_.size()));
  line_.clear();
}

TerminalFilter::~TerminalFilter() {
  // No second byte can follow any more, so the held one is passed on as it is.
  if (pending_c2_) line_ += static_cast<char>(0xC2);
  HandOn();
  target_.flush();
}

std::streamsize TerminalFilter::xsputn(const char* s, std::streamsize n) {
  for (std::streamsize i = 0; i < n; ++i) Put(static_cast<unsigned char>(s[i]));
  // Reports all bytes as taken, since they are only buffered; a failed target shows in sync.
  return n;
}

TerminalFilter::int_type TerminalFilter::overflow(int_type ch) {
  // Here eof means that there is no character to write, and any value other than eof reports
  // success.
  if (traits_type::eq_int_type(ch, traits_type::eof())) return traits_type::not_eof(ch);
  Put(static_cast<unsigned char>(traits_type::to_char_type(ch)));
  return ch;
}

int TerminalFilter::sync() {
  // A lead byte at the end of everything written so far waits for its second
  // byte; it is never a whole character on its own.
  HandOn();
  target_.flush();
  return target_ ? 0 : -1;
}

}  // namespace sektorix
