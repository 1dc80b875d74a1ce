/*
 * Builds the fixed-width hex dump line, recognises it by its length and separators, and converts
 * it for a window; the column numbers of building and recognising must change together.
 */
#include "core/viewer/dump.h"

#include "core/util/text.h"

namespace sektorix {

std::string DumpLine(const uint8_t* bytes16, uint32_t address) {
  static constexpr char kDigits[] = "0123456789ABCDEF";
  std::string line = FormatHex(address, 4) + ":  ";
  // 4 digits + 3 + 16 * 3 + 2 + 16 = 73.
  line.reserve(73);
  for (int i = 0; i < 16; ++i) {
    line.push_back(kDigits[bytes16[i] >> 4]);
    line.push_back(kDigits[bytes16[i] & 0x0F]);
    line.push_back(' ');
  }
  line += "| ";
  for (int i = 0; i < 16; ++i) {
    const uint8_t b = bytes16[i];
    line.push_back(b >= 0x20 && b <= 0x7F ? static_cast<char>(b) : '.');
  }
  return line;
}

bool IsDumpLine(std::string_view line) {
  // The length test comes first, as substr throws on a start past the end.
  return line.size() == 73 && line.substr(4, 3) == ":  " && line.substr(55, 2) == "| ";
}

std::string DumpLineForWindow(std::string_view line) {
  std::string out;
  out.reserve(line.size() + 4);
  size_t from = 0;
  // DisplayText would turn 0x7F into '.', so the line is split there.
  for (size_t at = line.find('\x7F'); at != std::string_view::npos;
       at = line.find('\x7F', from)) {
    out += DisplayText(line.substr(from, at - from));
    out += "\u2302";
    from = at + 1;
  }
  out += DisplayText(line.substr(from));
  return out;
}

}  // namespace sektorix
