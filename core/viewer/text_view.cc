#include "core/viewer/text_view.h"

#include <algorithm>

#include "core/util/text.h"

namespace sektorix {
namespace {

// The placeholder and the wrap mark as Windows-1252 bytes: every column is
// one byte until the pieces are converted.
constexpr char kPlaceholderByte = '\xB7';
constexpr char kWrapMarkByte = '\xBB';

bool HasNoCharacter(uint8_t b) {
  return b < 0x20 || b == 0x7F || b == 0x81 || b == 0x8D || b == 0x8F || b == 0x90 ||
         b == 0x9D;
}

// One source line (Windows-1252, tabs expanded) as list lines.
void EmitLine(const std::string& line, size_t width, std::vector<std::string>& out) {
  if (width == 0 || line.size() <= width) {
    out.push_back(Cp1252ToUtf8(line));
    return;
  }
  for (size_t start = 0; start < line.size(); start += width) {
    std::string piece = line.substr(start, width);
    if (start + width < line.size()) piece.push_back(kWrapMarkByte);
    out.push_back(Cp1252ToUtf8(piece));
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
  const size_t tab = std::max<size_t>(options.tab_width, 1);
  std::vector<std::string> out;
  std::string line;
  bool open = false;  // bytes since the last line end
  for (size_t i = 0; i < end; ++i) {
    const uint8_t b = bytes[i];
    if (b == '\r' || b == '\n') {
      if (b == '\r' && i + 1 < end && bytes[i + 1] == '\n') ++i;
      EmitLine(line, options.width, out);
      line.clear();
      open = false;
      continue;
    }
    open = true;
    if (b == '\t') {
      line.append(tab - line.size() % tab, ' ');
    } else {
      line.push_back(HasNoCharacter(b) ? kPlaceholderByte : static_cast<char>(b));
    }
  }
  if (open) EmitLine(line, options.width, out);
  return out;
}

}  // namespace sektorix
