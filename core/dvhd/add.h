// Adding a file to the DVHD area: where its data go, which directory slot its
// entry takes, and the checks that keep an add inside the directory and the
// DVHD area. Pure functions; the caller reads and writes the sectors.
//
// Usage:
//   if (!FitsFreeSpace(free_kbyte, data.size())) -> "Problem" message
//   if (CheckAddFields(name, load, end, data.size()) != kOk) -> refuse
//   AddPlan plan = PlanAdd(dir, sectors_read, start_track, geometry, data.size());
//   if (plan.error != AddError::kOk) -> refuse, write nothing
//   DvhdEntry e = NewEntry(EntryNameField(typed_name), load, end, start, crc,
//                          TypeLetterOfIndex(type_index), plan);
//   e.SerializeTo(dir + plan.slot.sector_index * 512 + plan.slot.offset);
//   write that directory sector, then plan.blocks sectors of data from
//   plan.first_data_sector on; list again and
//   SetFreeFigure(disk_id_sector, FreeKbyte(...)) before writing the DiskID.
#ifndef SEKTORIX_CORE_DVHD_ADD_H_
#define SEKTORIX_CORE_DVHD_ADD_H_

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/dvhd/entry.h"
#include "core/dvhd/listing.h"
#include "core/medium/geometry.h"

namespace sektorix {

inline constexpr size_t kMaxFileBytes = 65536;  // the FileBuffer
inline constexpr uint32_t kMaxFileBlocks = 128;
inline constexpr uint32_t kFirstDataSectorOfArea = 9;  // after directory and DiskID

// Blocks of 512 bytes for `data_length` bytes, rounded up.
constexpr uint32_t BlocksFor(uint64_t data_length) {
  return static_cast<uint32_t>((data_length + 511) / 512);
}

// The space check of the add dialog: refused when free * 1024 < length + 512.
bool FitsFreeSpace(uint32_t free_kbyte, uint64_t data_length);

// Track (low byte; the high byte is stored as 0), head and sector (from 1).
struct ChsLocation {
  uint32_t track = 0;
  uint32_t head = 0;
  uint32_t sector = 0;
  bool operator==(const ChsLocation&) const = default;
};

// First sector of the area: StartTrack, head 0, sector 9.
ChsLocation FirstPlacement(uint32_t start_track);
// Right after the file `last_live` (its track, head, sector, blocks): sector
// + blocks, carried into head and track. nullopt for a geometry with 0 heads
// or 0 sectors per track.
std::optional<ChsLocation> PlaceAfter(const FileInfo& last_live,
                                      const LogicalGeometry& geometry);
// The logical sector of a location, without 32-bit wrap.
uint64_t SectorOfLocation(const ChsLocation& location, const LogicalGeometry& geometry);

// True when `blocks` sectors from `first_sector` lie inside the data part of
// the DVHD area: not before FirstPlacement(start_track) (so never over the
// directory or the DiskID sector) and ending before the first sector of
// track 10.
bool RunInsideDvhdArea(uint64_t first_sector, uint32_t blocks, uint32_t start_track,
                       const LogicalGeometry& geometry);

enum class AddError {
  kOk,
  kDirectoryUnreadable,  // "Disk zuende." or a directory sector not read
  kDirectoryFull,        // the slot after the last live entry is past slot 112
  kOutsideArea,          // the data would leave the area (or no placement)
  kEmptyFile,            // no data byte
  kTooLong,              // more than 65536 bytes
};

// The slot for a new entry: the one after the last slot with status 0xFF,
// slot 0 when there is none. Fewer than seven sectors read give
// kDirectoryUnreadable; a last live entry in slot 112 gives kDirectoryFull.
struct SlotChoice {
  AddError error = AddError::kOk;
  EntryLocation slot;
};
SlotChoice ChooseSlot(const uint8_t* dir, size_t sectors_read);

// Where the new file's data start, from the listed entries of the
// `sectors_read` directory sectors at `dir`: right after the last listed
// entry without the deletion mark; FirstPlacement when none is listed or
// every listed one is marked; kDirectoryUnreadable when fewer than seven
// sectors were read.
struct Placement {
  AddError error = AddError::kOk;
  ChsLocation location;
};
Placement PlaceNewFile(const uint8_t* dir, size_t sectors_read, uint32_t start_track,
                       const LogicalGeometry& geometry);

// Everything an add needs, all checks made. Nothing may be written unless
// error is kOk.
struct AddPlan {
  AddError error = AddError::kOk;
  ChsLocation location;
  uint64_t first_data_sector = 0;
  uint32_t blocks = 0;
  EntryLocation slot;
};
AddPlan PlanAdd(const uint8_t* dir, size_t sectors_read, uint32_t start_track,
                const LogicalGeometry& geometry, uint64_t data_length);

// The 16 name bytes of a typed name: its first 16 characters, leading blanks
// and tabs and trailing bytes below 0x21 removed, padded with blanks. Used by
// the add and the rename (the rename dialog turns letters into capitals as
// they are typed; this does not).
std::array<uint8_t, kDvhdNameLength> EntryNameField(std::string_view typed);

// What the dialog's fields must give so that the stored file can be read
// back (extracted) as it was added.
enum class AddFieldsError {
  kOk,
  kEmptyName,          // the 16 name bytes are blanks only
  kEndBeforeLoad,      // the end address lies before the load address
  kRangeBeyondBlocks,  // end - load + 1 exceeds the blocks stored * 512
};
// `name` as EntryNameField makes it; the blocks are BlocksFor(data_length).
// An entry that passes reads back: CheckExtractable gives kOk for it.
AddFieldsError CheckAddFields(const std::array<uint8_t, kDvhdNameLength>& name,
                              uint16_t load, uint16_t end, uint64_t data_length);

// The new entry: status 0xFF, trackHigh 0, location and blocks from `plan`.
DvhdEntry NewEntry(const std::array<uint8_t, kDvhdNameLength>& name, uint16_t load,
                   uint16_t end, uint16_t start, uint16_t crc, char type_letter,
                   const AddPlan& plan);

// Bytes 33-34 of the DiskID sector: the free figure as packed BCD. Figures
// above 9999 (not reachable with the known geometries) are stored as 9999.
void SetFreeFigure(uint8_t* disk_id_sector, uint32_t free_kbyte);

}  // namespace sektorix

#endif  // SEKTORIX_CORE_DVHD_ADD_H_
