/*
 * Turns directory entries into half-open ranges of logical sectors and finds the first live entry
 * whose range meets a given one. Both public checks end in the same scan: LiveRunOverlap takes the
 * range from a slot and leaves that slot out, LiveRunOverlapOfRun gets it from the caller. The
 * directory is not changed.
 */
#include "core/dvhd/actions.h"

#include <algorithm>

#include "core/dvhd/add.h"

namespace sektorix {
namespace {

struct Run {
  bool located = false;
  uint64_t first = 0;
  uint64_t end = 0;
};

Run RunOf(const DvhdEntry& e, const LogicalGeometry& geometry) {
  if (e.sector == 0 || e.blocks == 0) return {};
  const uint64_t first = SectorOfLocation({e.track, e.head, e.sector}, geometry);
  return {true, first, first + e.blocks};
}

// The first live entry other than slot `own` whose run shares a sector with
// `mine`.
std::optional<RunConflict> FirstLiveOverlap(const uint8_t* dir, size_t slots, size_t own,
                                            const Run& mine,
                                            const LogicalGeometry& geometry) {
  uint32_t number = 0;
  for (size_t slot = 0; slot < slots; ++slot) {
    const DvhdEntry e = DvhdEntry::Parse(dir + slot * kDvhdEntrySize);
    if (!e.IsShown()) continue;
    // Counted before the skips below, so marked entries and the own slot still take up a number.
    ++number;
    if (slot == own || e.status != kStatusLive) continue;
    const Run other = RunOf(e, geometry);
    if (!other.located) continue;
    const uint64_t from = std::max(mine.first, other.first);
    const uint64_t to = std::min(mine.end, other.end);
    // The ends are exclusive: 100 to 110 and 108 to 120 share 108 and 109, while runs that only
    // touch give from == to and no conflict.
    if (from < to) return RunConflict{number, e.name, from, to - 1};
  }
  return std::nullopt;
}

size_t SlotsRead(size_t sectors_read) {
  return std::min<size_t>(sectors_read, kDvhdDirectorySectors) * kEntriesPerSector;
}

}  // namespace

std::optional<RunConflict> LiveRunOverlap(const uint8_t* dir, size_t sectors_read,
                                          const EntryLocation& at,
                                          const LogicalGeometry& geometry) {
  const size_t slots = SlotsRead(sectors_read);
  const size_t own =
      size_t{at.sector_index} * kEntriesPerSector + at.offset / kDvhdEntrySize;
  if (own >= slots) return std::nullopt;
  const Run mine = RunOf(DvhdEntry::Parse(dir + own * kDvhdEntrySize), geometry);
  if (!mine.located) return std::nullopt;
  return FirstLiveOverlap(dir, slots, own, mine, geometry);
}

std::optional<RunConflict> LiveRunOverlapOfRun(const uint8_t* dir, size_t sectors_read,
                                               uint64_t first_sector, uint32_t blocks,
                                               const LogicalGeometry& geometry) {
  if (blocks == 0) return std::nullopt;
  const size_t slots = SlotsRead(sectors_read);
  // As `own`, slots is one past the last index, so no live entry is left out.
  return FirstLiveOverlap(dir, slots, slots, {true, first_sector, first_sector + blocks},
                          geometry);
}

}  // namespace sektorix
