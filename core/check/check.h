// Checking a medium before it is trusted: the DiskID sector's figures, the
// entries of the DVHD directory and the directories of the CP/M drives that
// hold data. The check only reads; nothing is ever written.
//
// Every finding is a kind with the figures and names it is about; the app
// makes one German line of each (app/texts/check_texts.h).
//
// Usage:
//   std::vector<CheckFinding> findings =
//       CheckMedium(device, type, recognized ? std::optional(disk_id_sector)
//                                            : std::nullopt);
//   for (const CheckFinding& f : findings) print(CheckFindingText(f));
//   print(CheckSummaryLine(findings.size()));   // exit 0 when empty, else 1
#ifndef SEKTORIX_CORE_CHECK_CHECK_H_
#define SEKTORIX_CORE_CHECK_CHECK_H_

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "core/cpm/cpm_drive.h"
#include "core/device/sector_device.h"
#include "core/medium/area_map.h"
#include "core/medium/disk_id.h"
#include "core/medium/geometry.h"

namespace sektorix {

enum class CheckKind {
  // DiskID sector
  kNoDiskId,          // the opening sequence found no DiskID sector for the type
  kDiskIdUnreadable,  // the DiskID sector could not be read again
  kZeroGeometry,      // tracks, heads or sectors per track 0
  kStartTrack,        // StartTrack not below 10
  kKey,               // bytes 80-85 not exactly the machine's key
  kTag,               // bytes 128-130 not exactly "RWT"
  // The areas the DiskID sector implies (core/medium/area_map.h)
  kAreaOverlap,        // two areas share sectors
  kAreaOutsideMedium,  // an area reaches past the medium's end
  // DVHD directory (shown entries, live and marked)
  kDvhdUnreadable,     // fewer than seven directory sectors could be read
  kDvhdOverlap,        // two entries' sector runs share sectors
  kDvhdOutsideArea,    // a run before sector 9 of StartTrack, over the directory
                       // or the DiskID sector, or reaching track 10
  kDvhdBlocks,         // blocks < ceil((end - load + 1) / 512), above 128, or
                       // end < load
  kDvhdDuplicateName,  // two shown entries with the same 16 name bytes
  // A note, no finding: more blocks than the addresses need. An add with
  // addresses shorter than the file stores the whole file (the system's own
  // rule); the addresses are what is loaded, so nothing is lost or read
  // wrongly.
  kDvhdSpareBlocks,
  // CP/M drives with data
  kCpmUnreadable,       // the directory could not be read completely
  kCpmBlockOutside,     // a block number below 16 or past the drive's last block
  kCpmBlockShared,      // a block used by two live files, or twice by one
  kCpmExtentDuplicate,  // two entries of a file for the same directory extent
  kCpmExtentMissing,    // a gap in a file's directory extents
  kCpmRcTooHigh,        // an entry's RC above 128
  kCpmControlName,      // bytes below 0x20 among a listed entry's 11 name bytes
  kCpmBlocksMissing,    // fewer blocks than the file's records need
};

// A file a finding names: its running number in its list, its name bytes as
// stored (DVHD: the 16 name bytes; CP/M: 8 name and 3 type bytes) and
// whether it carries the deletion mark.
struct CheckFile {
  uint32_t number = 0;
  std::vector<uint8_t> name;
  bool marked = false;
};

// One finding. Which fields a kind fills:
//   kNoDiskId: machine.  kDiskIdUnreadable: first (the sector).
//   kKey: bytes (found), machine.  kTag: bytes (found).
//   kZeroGeometry: geometry.  kStartTrack: first (the StartTrack).
//   kAreaOverlap, kAreaOutsideMedium: area.
//   kDvhdUnreadable: count (sectors read).
//   kDvhdBlocks: file, load, end, blocks, needed (end < load: no needed).
//   kDvhdSpareBlocks: as kDvhdBlocks.
//   kDvhdOutsideArea: file, blocks, track, head, sector.
//   kDvhdOverlap: other, file, first and last (the shared sectors).
//   kDvhdDuplicateName: other, file.
// CP/M kinds name the drive (drive):
//   kCpmUnreadable: drive only.  kCpmControlName: file.
//   kCpmRcTooHigh: file, position, extent, rc.
//   kCpmBlockOutside: file, count (block numbers), first (the first), last
//     (the drive's highest block).
//   kCpmBlocksMissing: file, count (blocks there), records, needed.
//   kCpmExtentDuplicate: file, count (entries), first (extent), per_entry.
//   kCpmExtentMissing: file, count (missing), first (extent), per_entry.
//   kCpmBlockShared: file (and other when two files share), count (blocks),
//     first (the first block).
struct CheckFinding {
  CheckKind kind = CheckKind::kNoDiskId;
  std::optional<CheckFile> file;
  std::optional<CheckFile> other;
  char drive = 0;
  uint64_t count = 0;
  uint64_t first = 0;
  uint64_t last = 0;
  uint64_t needed = 0;
  uint32_t load = 0;
  uint32_t end = 0;
  uint32_t blocks = 0;
  uint32_t track = 0;
  uint32_t head = 0;
  uint32_t sector = 0;
  uint64_t position = 0;
  uint32_t extent = 0;
  uint32_t rc = 0;
  uint32_t records = 0;
  uint32_t per_entry = 0;
  LogicalGeometry geometry;
  std::vector<uint8_t> bytes;
  std::optional<AreaFinding> area;
  MachineType machine = MachineType::kLlc2;
};

// Notes tell what is unusual but sound; they are no findings: a medium with
// notes only is clean.
bool IsCheckNote(CheckKind kind);
// The findings among `all`, notes left out.
size_t CountFindings(const std::vector<CheckFinding>& all);

// What the DiskID sector check found, and the figures the other checks may
// use (nullopt when the sector is not a DiskID sector of `type` at all or
// its geometry cannot address the medium).
struct DiskIdCheck {
  std::vector<CheckFinding> findings;
  std::optional<DiskIdInfo> usable;
};
// Geometry not zero, StartTrack below 10, key and tag exactly as written by
// the DVHD system (recognition ignores their letter case; a sector that
// matches only so is reported, and its figures are still used).
DiskIdCheck CheckDiskId(const uint8_t* sector, MachineType type);

// The map's findings (CheckAreaMap).
std::vector<CheckFinding> CheckAreas(const AreaMap& map);

// The 112 entries of `sectors_read` directory sectors at `dir` (fewer than
// seven: one kDvhdUnreadable finding). Entries are named by their running
// number in the list. `disk_id_sector` is where the directory was read
// (directory = disk_id_sector - 7 to - 1); runs over those sectors leave the
// area as well. The area check is left out when StartTrack is 10 or more.
std::vector<CheckFinding> CheckDvhd(const uint8_t* dir, size_t sectors_read,
                                    const LogicalGeometry& geometry, uint32_t start_track,
                                    uint32_t disk_id_sector);

// One drive's directory image (dir_entries entries). Files are the groups of
// the list and named by their list number. Shared blocks are looked for
// among live files only (user byte not 0xE5): the blocks of a file carrying
// the deletion mark are free for new files. Every reason for which
// ReadCpmFile refuses a file is a finding here.
std::vector<CheckFinding> CheckCpmDrive(const CpmDirectory& dir,
                                        const CpmDriveLayout& layout);

// The whole check on an opened medium. `disk_id_sector` is the sector the
// opening sequence recognized, nullopt when it found none (one kNoDiskId
// finding, nothing else checked). Reads the DiskID sector, the seven
// directory sectors, and for each CP/M drive its first sector and, when
// IsCpmDrive, its directory. Read failures are findings. The area map is
// judged with the device's length.
std::vector<CheckFinding> CheckMedium(SectorDevice& device, MachineType type,
                                      std::optional<uint32_t> disk_id_sector);

}  // namespace sektorix

#endif  // SEKTORIX_CORE_CHECK_CHECK_H_
