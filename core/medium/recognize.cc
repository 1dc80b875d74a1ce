/*
 * Finds the DiskID sector of a medium with one single-sector probe and, failing that, a linear
 * scan in memory. RecognizeMedium runs the two in that order, and both hand the bytes they read to
 * Take, where ParseDiskId decides whether the sector matches. Progress and failures go out through
 * the RecognitionEvents callbacks, each tested before its call because it may be empty. A sector
 * that cannot be read ends the scan with found still false.
 */
#include "core/medium/recognize.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <optional>
#include <vector>

#include "core/medium/module_class.h"
#include "core/medium/sector_io.h"

namespace sektorix {
namespace {

void Tell(const RecognitionEvents& events, RecognitionNote note) {
  if (events.note) events.note(note);
}

// Takes the sector when it is a DiskID sector of `type`.
bool Take(Recognition& r, const uint8_t* bytes, uint32_t sector, MachineType type) {
  // On a mismatch nothing in r changes, so the scan can pass the same r for one sector after
  // another.
  const std::optional<DiskIdInfo> info = ParseDiskId(bytes, type);
  if (!info) return false;
  r.found = true;
  r.disk_id_sector = sector;
  r.info = *info;
  std::memcpy(r.disk_id.data(), bytes, r.disk_id.size());
  return true;
}

}  // namespace

Recognition ProbeDiskIdSector(SectorDevice* device, MachineType type, uint32_t sector,
                              const RecognitionEvents& events) {
  Recognition r;
  SectorBytes bytes;
  switch (ReadOneSector(device, sector, bytes)) {
    case SectorIo::kOk:
      Take(r, bytes.data(), sector, type);
      break;
    case SectorIo::kNoSector:
      Tell(events, RecognitionNote::kCannotSetSector);
      break;
    default:
      Tell(events, RecognitionNote::kCannotReadSector);
      break;
  }
  return r;
}

Recognition SearchDiskIdSector(SectorDevice* device, MachineType type,
                               const RecognitionEvents& events) {
  Recognition r;
  r.searched = true;
  // A USB module answers a 512 KB read almost as fast as a single sector, so
  // the sectors are read in chunks and examined in memory, one after another.
  std::vector<uint8_t> chunk(size_t{kSearchChunkSectors} * kSectorSize);
  // The range of 4601 sectors takes five chunks, based at 1000, 2024, 3048, 4072 and 5096; the
  // last one holds 5600 - 5096 + 1 = 505 sectors.
  for (uint32_t base = kSearchFirstSector; base <= kSearchLastSector;
       base += kSearchChunkSectors) {
    const uint32_t count = std::min(kSearchChunkSectors, kSearchLastSector - base + 1);
    size_t delivered = 0;
    // Stays true without a device too: the single read below then yields EBADF at sector 1000 and
    // the scan ends there.
    bool failed_chunk = true;
    if (device != nullptr) {
      const IoResult io = device->Read(uint64_t{base} * kSectorSize, chunk.data(),
                                       size_t{count} * kSectorSize);
      if (io.ok()) {
        // A read may succeed and still come up short: 10000 bytes make 19 whole sectors, which are
        // examined before the next one is reported as unreadable.
        delivered = io.bytes / kSectorSize;
        failed_chunk = false;
      }
    }
    for (uint32_t i = 0; i < count; ++i) {
      const uint32_t s = base + i;
      // Set before the sector is read or examined, so that an early return names the sector it
      // stopped at.
      r.disk_id_sector = s;
      uint8_t* bytes = chunk.data() + size_t{i} * kSectorSize;
      if (failed_chunk && i == 0) Tell(events, RecognitionNote::kSearchReadError);
      if (failed_chunk) {
        // Find the exact sector that fails, as single reads would have.
        const IoResult io = device != nullptr ? device->Read(uint64_t{s} * kSectorSize,
                                                             bytes, kSectorSize)
                                              : IoResult{0, EBADF};
        if (!io.ok() || io.bytes < kSectorSize) {
          Tell(events, RecognitionNote::kCannotReadSector);
          return r;
        }
      } else if (i >= delivered) {
        Tell(events, RecognitionNote::kCannotReadSector);
        return r;
      }
      if (Take(r, bytes, s, type)) return r;
      if (events.examined) events.examined(s);
    }
    if (events.chunk_done) events.chunk_done();
  }
  r.disk_id_sector = kSearchLastSector + 1;
  return r;
}

Recognition RecognizeMedium(SectorDevice* device, MachineType type, uint32_t capacity_mb,
                            const RecognitionEvents& events) {
  Recognition r =
      ProbeDiskIdSector(device, type, CandidateDiskIdSector(capacity_mb), events);
  if (r.found) return r;
  if (events.search_started) events.search_started();
  // The probe's result is dropped. The scan starts afresh and passes the candidate sector again,
  // since 1031 and 2023 both lie in its range.
  return SearchDiskIdSector(device, type, events);
}

}  // namespace sektorix
