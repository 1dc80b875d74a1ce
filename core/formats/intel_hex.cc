/*
 * Turns a block of memory into Intel HEX text and writes it through WritePcFile. The whole text is
 * built in memory first.
 */
#include "core/formats/intel_hex.h"

#include "core/util/text.h"

namespace sektorix {

std::string FormatIntelHex(uint32_t load, const uint8_t* data, size_t length) {
  std::string out;
  // A full record takes 45 characters; the 60 cover a shorter last record (up to 43) and the end
  // record (13).
  out.reserve(length / 16 * 45 + 60);
  uint32_t address = load & 0xFFFFu;
  size_t remaining = length;
  while (remaining > 0) {
    const uint32_t count = remaining >= 16 ? 16u : static_cast<uint32_t>(remaining);
    uint32_t sum = count + (address >> 8) + (address & 0xFFu);
    out += ':';
    out += FormatHex(count, 2);
    out += FormatHex(address, 4);
    out += "00";
    for (uint32_t i = 0; i < count; ++i) {
      out += FormatHex(*data, 2);
      sum += *data;
      ++data;
    }
    // The two's complement of the byte sum: 16 zero bytes at 0300 sum to 0x13 and give ED. The
    // outer % 256 turns 256 into 00, keeping two digits.
    out += FormatHex((256 - sum % 256) % 256, 2);
    out += "\r\n";
    // Addresses continue at 0000 after FFFF.
    address = (address + count) & 0xFFFFu;
    remaining -= count;
  }
  out += ":00000001FF\r\n";
  return out;
}

WriteResult WriteIntelHex(const std::string& path, const FileInfo& info,
                          const uint8_t* data, size_t size, int* error,
                          PcFileBatch* batch) {
  if (info.end < info.load || info.end - info.load + 1 > size) {
    return WriteResult::kBadAddresses;
  }
  return WritePcFile(path, FormatIntelHex(info.load, data, info.end - info.load + 1),
                     error, batch);
}

}  // namespace sektorix
