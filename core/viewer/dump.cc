#include "core/viewer/dump.h"

#include "core/util/text.h"

namespace sektorix {

std::string DumpLine(const uint8_t* bytes16, uint32_t address) {
  static constexpr char kDigits[] = "0123456789ABCDEF";
  std::string line = FormatHex(address, 4) + ":  ";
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

}  // namespace sektorix
