// The checks that no two live DVHD files end up on the same sectors: an
// entry's deletion mark is removed only while no live entry uses any of its
// sectors (a later add may have placed a file over the marked entry's data),
// and an add writes its data only where no live entry lies (on a directory
// written by other means the last live entry need not be the file placed
// last, so the sectors behind it may belong to another one).
//
// Usage:
//   if (auto c = LiveRunOverlap(dir, sectors_read, where, geometry)) -> refuse,
//   naming c->number and c->name; otherwise set the status byte to 0xFF.
//   if (auto c = LiveRunOverlapOfRun(dir, sectors_read, first, blocks, geometry))
//   -> refuse the add.
#ifndef SEKTORIX_CORE_DVHD_ACTIONS_H_
#define SEKTORIX_CORE_DVHD_ACTIONS_H_

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>

#include "core/dvhd/entry.h"
#include "core/dvhd/listing.h"
#include "core/medium/geometry.h"

namespace sektorix {

// A live entry whose sector run shares sectors with another entry's run.
struct RunConflict {
  uint32_t number = 0;  // running number of the live entry in the list
  std::array<uint8_t, kDvhdNameLength> name{};
  uint64_t first_shared = 0;  // the shared sectors
  uint64_t last_shared = 0;
};

// The first live entry (status 0xFF, in directory order, the entry itself
// left out) whose run shares a sector with the run of the entry at `at`, in
// the `sectors_read` directory sectors at `dir`. Runs are `blocks` sectors
// from the entry's first data sector; an entry with no block or with sector 0
// has no run. nullopt: nothing shares a sector.
std::optional<RunConflict> LiveRunOverlap(const uint8_t* dir, size_t sectors_read,
                                          const EntryLocation& at,
                                          const LogicalGeometry& geometry);

// The first live entry (in directory order) whose run shares a sector with
// `blocks` sectors from `first_sector`; nullopt when none does.
std::optional<RunConflict> LiveRunOverlapOfRun(const uint8_t* dir, size_t sectors_read,
                                               uint64_t first_sector, uint32_t blocks,
                                               const LogicalGeometry& geometry);

}  // namespace sektorix

#endif  // SEKTORIX_CORE_DVHD_ACTIONS_H_
