/*
 * Compares the sector run of one directory entry with the runs of the live entries and returns the
 * first overlap. Both runs come from RunOf, which turns track, head and sector into absolute
 * sector numbers. The directory is only read.
 */
#include "core/dvhd/actions.h"

#include <algorithm>

#include "core/dvhd/add.h"

namespace sektorix {
namespace {

// `end` is exclusive: the sector behind the run.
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

}  // namespace

std::optional<RunConflict> LiveRunOverlap(const uint8_t* dir, size_t sectors_read,
                                          const EntryLocation& at,
                                          const LogicalGeometry& geometry) {
  const size_t slots =
      std::min<size_t>(sectors_read, kDvhdDirectorySectors) * kEntriesPerSector;
  const size_t own =
      size_t{at.sector_index} * kEntriesPerSector + at.offset / kDvhdEntrySize;
  if (own >= slots) return std::nullopt;
  const Run mine = RunOf(DvhdEntry::Parse(dir + own * kDvhdEntrySize), geometry);
  if (!mine.located) return std::nullopt;
  uint32_t number = 0;
  for (size_t slot = 0; slot < slots; ++slot) {
    const DvhdEntry e = DvhdEntry::Parse(dir + slot * kDvhdEntrySize);
    if (!e.IsShown()) continue;
    // Counted before the skips below, so the entry itself and shown entries that are not live also
    // take a number.
    ++number;
    if (slot == own || e.status != kStatusLive) continue;
    const Run other = RunOf(e, geometry);
    if (!other.located) continue;
    const uint64_t from = std::max(mine.first, other.first);
    const uint64_t to = std::min(mine.end, other.end);
    // Runs 100 to 110 and 105 to 120, ends exclusive, share sectors 105 to 109.
    if (from < to) return RunConflict{number, e.name, from, to - 1};
  }
  return std::nullopt;
}

}  // namespace sektorix
