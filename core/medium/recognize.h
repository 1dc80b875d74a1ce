// Recognizing a medium for a machine type: the DiskID sector is probed where
// initialization puts it for the medium's size (1031 or 2023) and, when it
// is not there, searched for in sectors 1000 to 5600. The search reads 512 KB
// at a time and examines the sectors in memory one after another; a chunk
// that cannot be read is read again sector by sector, so that the first
// sector that fails is the one reported.
//
// Nothing is shown here: what the window logs and shows meanwhile (the
// search's progress, the notes) is told through RecognitionEvents, in the
// order it happens.
//
// Usage:
//   RecognitionEvents events;
//   events.note = [&](RecognitionNote n) { log the note };
//   events.search_started = [&] { "suchen...", progress bar 0..5600 };
//   events.examined = [&](uint32_t sector) { status "akt. Sektor=", step bar };
//   Recognition r = RecognizeMedium(device, type, capacity_mb, events);
//   if (r.found) { r.disk_id_sector, r.info.geometry, r.info.start_track, r.disk_id }
#ifndef SEKTORIX_CORE_MEDIUM_RECOGNIZE_H_
#define SEKTORIX_CORE_MEDIUM_RECOGNIZE_H_

#include <cstdint>
#include <functional>

#include "core/device/sector_device.h"
#include "core/medium/disk_id.h"

namespace sektorix {

inline constexpr uint32_t kSearchFirstSector = 1000;
inline constexpr uint32_t kSearchLastSector = 5600;
// Sectors read at once by the search.
inline constexpr uint32_t kSearchChunkSectors = 1024;

enum class RecognitionNote : uint8_t {
  kCannotSetSector,   // no medium, or the probed sector is past the 32-bit offset
  kCannotReadSector,  // a sector could not be read (the search ends there)
  kSearchReadError,   // a chunk of the search failed; its sectors are read singly
};

struct RecognitionEvents {
  std::function<void(RecognitionNote)> note;
  // The probe found nothing; the search begins.
  std::function<void()> search_started;
  // A searched sector that is no DiskID sector of the machine type.
  std::function<void(uint32_t sector)> examined;
  // A chunk of the search is examined.
  std::function<void()> chunk_done;
};

struct Recognition {
  bool found = false;
  bool searched = false;  // the probe failed and the search ran
  // The DiskID sector found; without one, the sector the search stopped at
  // (the one that could not be read, or 5601 behind the searched range).
  uint32_t disk_id_sector = 0;
  DiskIdInfo info;        // its geometry and StartTrack (found only)
  SectorBytes disk_id{};  // the DiskID sector's bytes (found only)
};

// The probe alone: `sector` holds a DiskID sector of `type`.
Recognition ProbeDiskIdSector(SectorDevice* device, MachineType type, uint32_t sector,
                              const RecognitionEvents& events = {});

// The search of sectors 1000 to 5600 alone (search_started is not told).
Recognition SearchDiskIdSector(SectorDevice* device, MachineType type,
                               const RecognitionEvents& events = {});

// The probe at CandidateDiskIdSector(capacity_mb), then the search.
Recognition RecognizeMedium(SectorDevice* device, MachineType type, uint32_t capacity_mb,
                            const RecognitionEvents& events = {});

}  // namespace sektorix

#endif  // SEKTORIX_CORE_MEDIUM_RECOGNIZE_H_
