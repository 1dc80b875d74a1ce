/*
 * Reduces mixed line breaks to "\n", then cuts the text there into lines.
 */
#include "app/texts/text_lines.h"

namespace sektorix {

std::string PlainLines(const std::string& text) {
  std::string out;
  out.reserve(text.size());
  for (size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (c == '\r' || c == '\n') {
      const char next = i + 1 < text.size() ? text[i + 1] : '\0';
      // Only two different characters form a pair; "\n\n" stays two breaks, and "\r\n\r\n" also
      // gives two.
      if ((next == '\r' || next == '\n') && next != c) ++i;  // a CR/LF pair
      out += '\n';
    } else {
      out += c;
    }
  }
  return out;
}

std::vector<std::string> SplitLines(const std::string& text) {
  std::vector<std::string> lines;
  const std::string plain = PlainLines(text);
  size_t start = 0;
  for (;;) {
    const size_t end = plain.find('\n', start);
    // For the last line end is npos, and substr stops at the text's end. Empty text gives one
    // empty line.
    lines.push_back(plain.substr(start, end - start));
    if (end == std::string::npos) break;
    start = end + 1;
  }
  return lines;
}

}  // namespace sektorix
