/*
 * Turns a byte buffer into list lines in one pass. TextViewLines gathers one source line at a
 * time, with tabs already expanded to blanks, and passes it to EmitLine, which cuts it by byte
 * count and only then converts each piece to UTF-8. Widths and tab stops therefore count source
 * bytes, not UTF-8 bytes.
 */
#include "core/viewer/text_view.h"

#include <algorithm>

namespace sektorix {
namespace {

// One source line (its bytes, tabs expanded) as list lines.
void EmitLine(std::span<const uint8_t> line, const TextViewOptions& options,
              std::vector<std::string>& out) {
  const size_t width = options.width;
  if (width == 0 || line.size() <= width) {
    out.push_back(CharsetText(options.charset, line));
    return;
  }
  for (size_t start = 0; start < line.size(); start += width) {
    std::string piece = CharsetText(
        options.charset, line.subspan(start, std::min(width, line.size() - start)));
    // With width 80, 200 bytes give pieces of 80, 80 and 40, the first two marked.
    if (start + width < line.size()) piece += kTextWrapMark;
    out.push_back(std::move(piece));
  }
}

}  // namespace

std::vector<std::string> TextViewLines(std::span<const uint8_t> bytes,
                                       const TextViewOptions& options) {
  size_t end = bytes.size();
  if (options.stop_at_eof_mark) {
    end = static_cast<size_t>(std::find(bytes.begin(), bytes.end(), kCpmEofMark) -
                              bytes.begin());
  }
  // A tab width of 0 would make the modulo below divide by zero.
  const size_t tab = std::max<size_t>(options.tab_width, 1);
  std::vector<std::string> out;
  std::vector<uint8_t> line;
  bool open = false;  // bytes since the last line end
  for (size_t i = 0; i < end; ++i) {
    const uint8_t b = bytes[i];
    if (b == '\r' || b == '\n') {
      if (b == '\r' && i + 1 < end && bytes[i + 1] == '\n') ++i;
      EmitLine(line, options, out);
      line.clear();
      open = false;
      continue;
    }
    open = true;
    if (b == '\t') {
      // After 3 bytes with tab width 8 this adds 5 blanks, after 8 bytes another 8.
      line.insert(line.end(), tab - line.size() % tab, ' ');
    } else {
      line.push_back(b);
    }
  }
  if (open) EmitLine(line, options, out);
  return out;
}

}  // namespace sektorix
