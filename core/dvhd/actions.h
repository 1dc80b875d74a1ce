// The check before a DVHD entry's deletion mark is removed: an entry comes
// back only while no live entry uses any of its sectors. (A later add may
// have placed a file over the marked entry's data; bringing the entry back
// then would leave two files on the same sectors.)
//
// Usage:
//   if (auto c = LiveRunOverlap(dir, sectors_read, where, geometry)) -> refuse,
//   naming c->number and c->name; otherwise set the status byte to 0xFF.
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

}  // namespace sektorix

#endif  // SEKTORIX_CORE_DVHD_ACTIONS_H_
