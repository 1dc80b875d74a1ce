// Erasing the CP/M area or the whole medium: 1 MB blocks of 0xE5 written
// straight to the device. A failed write stops the erasure and is returned.
//
// Usage:
//   EraseResult r = EraseCpmArea(device, geometry, capacity_mb, bulk,
//       [&](uint32_t remaining_mb) { /* step the bar, "noch %lu MB ..." */ });
//   if (!r.ok()) { /* the write of MB r.failed_at_mb failed (r.error) */ }
#ifndef SEKTORIX_CORE_MEDIUM_ERASE_H_
#define SEKTORIX_CORE_MEDIUM_ERASE_H_

#include <cstdint>
#include <functional>
#include <span>

#include "core/device/sector_device.h"
#include "core/medium/area_map.h"
#include "core/medium/geometry.h"

namespace sektorix {

inline constexpr uint8_t kEraseFill = 0xE5;
inline constexpr size_t kEraseBlock = 1048576;

// Called once after every block written, with the megabytes still to write
// as the status text shows them; step the ProgressBar on every call.
using EraseProgress = std::function<void(uint32_t remaining_mb)>;

struct EraseResult {
  bool written = true;      // false: a write failed and the erasure stopped
  bool bad_buffer = false;  // the bulk buffer is smaller than one block
  uint32_t blocks_written = 0;
  uint32_t failed_at_mb = 0;  // megabyte offset of the failed block
  int error = 0;              // its errno (0 for a short write)
  uint32_t native = 0;        // the system's own code of the failure (Win32)
  bool ok() const { return written && !bad_buffer; }
};

// The range of the ProgressBar of each erasure (CapacityMB - 2, CapacityMB).
inline uint32_t CpmEraseBarRange(uint32_t capacity_mb) {
  return capacity_mb >= 2 ? capacity_mb - 2 : 0;
}
inline uint32_t WholeEraseBarRange(uint32_t capacity_mb) { return capacity_mb; }

// The sectors EraseCpmArea writes: its blocks from the first sector of
// track 11 on (empty when it writes none).
SectorRange CpmEraseSectors(const LogicalGeometry& geometry, uint32_t capacity_mb);

// Fills the first MB of `bulk` with 0xE5 and writes it at offset =
// first sector of track 11 * 512 and every MB after it while offset <=
// (CapacityMB - 2) MB. remaining = CapacityMB - 2 - offset / 1 MB.
EraseResult EraseCpmArea(SectorDevice& device, const LogicalGeometry& geometry,
                         uint32_t capacity_mb, std::span<uint8_t> bulk,
                         const EraseProgress& progress = {});

// Writes CapacityMB blocks of 0xE5 from offset 0, the first block (sector 0
// and what a partition table needs) last; a remainder below 1 MB at the end
// stays. remaining counts down from CapacityMB - 1 to 0.
EraseResult EraseWholeMedium(SectorDevice& device, uint32_t capacity_mb,
                             std::span<uint8_t> bulk, const EraseProgress& progress = {});

}  // namespace sektorix

#endif  // SEKTORIX_CORE_MEDIUM_ERASE_H_
