// CRC-16/CCITT-FALSE (poly 0x1021, init 0xFFFF, no reflection, no final XOR):
// the checksum stored in every DVHD directory entry.
#ifndef SEKTORIX_CORE_UTIL_CRC_H_
#define SEKTORIX_CORE_UTIL_CRC_H_

#include <cstddef>
#include <cstdint>

namespace sektorix {

uint16_t Crc16(const uint8_t* data, size_t length);

}  // namespace sektorix

#endif  // SEKTORIX_CORE_UTIL_CRC_H_
