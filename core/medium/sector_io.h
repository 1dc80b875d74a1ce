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

#include <cstddef>
#include <cstdint>
#include <span>

#include "core/device/sector_device.h"
#include "core/medium/area_map.h"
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

// A directory sector (or the DiskID sector) written back by a flow that
// changed some of its bytes: the write guard of its area first, then a fresh
// read of the sector, from which the bytes to write may differ only in the
// bytes the flow owns (an entry, the fields it sets), so that nothing
// another writer changed since the flow read the sector is overwritten with
// an older picture of it.
enum class OwnedWriteStatus : uint8_t {
  kWritten,
  kRefused,        // the write guard refused it (refusal); nothing written
  kNotReadBack,    // the fresh read failed; nothing written
  kForeignChange,  // bytes outside the owned ones differ (foreign_byte); nothing written
  kWriteFailed,    // the write itself failed (io)
};

struct OwnedWrite {
  OwnedWriteStatus status = OwnedWriteStatus::kWritten;
  uint32_t sector = 0;
  WriteCheck refusal;           // kRefused
  size_t foreign_byte = 0;      // kForeignChange
  SectorIo io = SectorIo::kOk;  // kWriteFailed
  bool written() const { return status == OwnedWriteStatus::kWritten; }
  // Whether anything reached the device (written, or a write that failed
  // on the way).
  bool attempted() const {
    return status == OwnedWriteStatus::kWritten ||
           (status == OwnedWriteStatus::kWriteFailed && io != SectorIo::kNoSector);
  }
};

OwnedWrite WriteOwnedSector(SectorDevice* device, const AreaMap& map, Area area,
                            uint32_t sector, const SectorBytes& bytes,
                            std::span<const ByteSpan> owned);

}  // namespace sektorix

#endif  // SEKTORIX_CORE_MEDIUM_SECTOR_IO_H_
