// One logical sector between the medium and a 512-byte buffer, with the
// outcome as a kind: the primitive of the sector view and of every flow that
// moves single directory sectors. Byte offset = sector * 512; the offset is
// formed as the Z80 side forms it, in 32 bits, so only sectors up to
// kLastAddressableSector can be reached.
//
// Usage:
//   SectorBytes bytes;
//   switch (ReadOneSector(device, sector, bytes)) { case SectorIo::kOk: ... }
//   if (WriteOneSector(device, sector, bytes) != SectorIo::kOk) -> report it
#ifndef SEKTORIX_CORE_MEDIUM_SECTOR_IO_H_
#define SEKTORIX_CORE_MEDIUM_SECTOR_IO_H_

#include <cstdint>

#include "core/device/sector_device.h"
#include "core/medium/disk_id.h"

namespace sektorix {

// The byte offset is formed in 32 bits and passed as one signed 32-bit
// distance, so only offsets below 2 GiB can be reached.
inline constexpr uint32_t kLastAddressableSector = 4194303;

enum class SectorIo : uint8_t {
  kOk,
  kNoSector,     // no medium open, or the sector lies past kLastAddressableSector
  kReadFailed,   // the read failed
  kAtEnd,        // the read moved nothing: at or behind the end of the medium
  kShortRead,    // the read moved some bytes, not 512
  kWriteFailed,  // the write failed
  kShortWrite,   // the write moved fewer than 512 bytes
};

// `bytes` changes only when the result is kOk. `device` may be null.
SectorIo ReadOneSector(SectorDevice* device, uint32_t sector, SectorBytes& bytes);
SectorIo WriteOneSector(SectorDevice* device, uint32_t sector, const SectorBytes& bytes);

}  // namespace sektorix

#endif  // SEKTORIX_CORE_MEDIUM_SECTOR_IO_H_
