/*
 * Turns a CR, an LF or a two-character mix of them into one newline, so "\n\n" stays two breaks
 * and "\r\n\r\n" becomes two.
 */
#include "app/view.h"

namespace sektorix {

std::string PlainLines(const std::string& text) {
  std::string out;
  out.reserve(text.size());
  for (size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (c == '\r' || c == '\n') {
      const char next = i + 1 < text.size() ? text[i + 1] : '\0';
      if ((next == '\r' || next == '\n') && next != c) ++i;  // a CR/LF pair
      out += '\n';
    } else {
      out += c;
    }
  }
  return out;
}

}  // namespace sektorix
