// Initializing a medium for a machine type: the geometry of its module class
// (core/medium/module_class.h), the directory and the first data sector
// emptied, then the DiskID sector. The writes are checked first against the
// area map of the layout to be written: nothing is written when the
// directory or the first data sector would not lie on the medium.
//
// Usage:
//   InitializeOutcome o = InitializeMedium(device, type, capacity_mb);
//   if (o.status == InitializeStatus::kRefused) -> refuse with o.refusal
//   for (const SectorWrite& w : o.failed_writes) -> one log line each
//   if (o.status == InitializeStatus::kWriteFailed) -> report the failure
#ifndef SEKTORIX_CORE_MEDIUM_INITIALIZE_H_
#define SEKTORIX_CORE_MEDIUM_INITIALIZE_H_

#include <cstdint>
#include <vector>

#include "core/device/sector_device.h"
#include "core/medium/area_map.h"
#include "core/medium/disk_id.h"
#include "core/medium/module_class.h"
#include "core/medium/sector_io.h"

namespace sektorix {

enum class InitializeStatus : uint8_t {
  kWritten,      // every sector written
  kRefused,      // the layout does not fit the medium: nothing written (refusal)
  kWriteFailed,  // a sector could not be written (failed_writes)
};

struct SectorWrite {
  uint32_t sector = 0;
  SectorIo status = SectorIo::kOk;
};

struct InitializeOutcome {
  InitializeStatus status = InitializeStatus::kWritten;
  InitLayout layout{};
  WriteCheck refusal;                      // kRefused
  std::vector<SectorWrite> failed_writes;  // in the order they were tried
  // The last sector a write was tried on (the DiskID sector when all went
  // well).
  uint32_t last_sector = 0;
};

// Zeroes the 9 sectors from DiskID sector - 7 to DiskID sector + 1 of the
// layout for `capacity_mb`, and writes the DiskID sector (ComposeDiskId)
// last and only when all of them were written: a medium whose directory
// could not be cleared stays unrecognized, its old entries are not made to
// look like the files of a new medium.
InitializeOutcome InitializeMedium(SectorDevice* device, MachineType type,
                                   uint32_t capacity_mb);

}  // namespace sektorix

#endif  // SEKTORIX_CORE_MEDIUM_INITIALIZE_H_
