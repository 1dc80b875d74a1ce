/*
 * Plans a new DVHD file: which directory slot it takes, where its data go and what its entry
 * holds. PlanAdd is the centre: it checks the length, lets ChooseSlot and PlaceNewFile read the
 * directory, and tests the resulting run against the area. NewEntry then turns a successful plan
 * into an entry. The functions work on buffers and values in memory, so storing the results is
 * left to the caller.
 */
#include "core/dvhd/add.h"

#include <algorithm>

#include "core/dvhd/extract.h"
#include "core/medium/disk_id.h"
#include "core/util/text.h"

namespace sektorix {

// The 512 bytes on top of the data must fit too: 1 KByte free is enough for 512 data bytes, not
// for 513. The product is formed in 64 bits so that it cannot overflow.
bool FitsFreeSpace(uint32_t free_kbyte, uint64_t data_length) {
  return uint64_t{free_kbyte} * 1024 >= data_length + 512;
}

ChsLocation FirstPlacement(uint32_t start_track) {
  return ChsLocation{start_track, 0, kFirstDataSectorOfArea};
}

// Gives the sector right behind the file's last block, carrying from sector to head to track. With
// 18 sectors and 2 heads, 10 blocks from track 10, head 1, sector 15 reach sector 25, which
// becomes track 11, head 0, sector 7. The result may lie outside the area; PlanAdd checks that.
std::optional<ChsLocation> PlaceAfter(const FileInfo& last_live,
                                      const LogicalGeometry& geometry) {
  const uint32_t spt = geometry.sectors_per_track;
  const uint32_t heads = geometry.heads;
  if (spt == 0 || heads == 0) return std::nullopt;
  ChsLocation next{last_live.track, last_live.head, last_live.sector + last_live.blocks};
  // The same as subtracting sectors per track while the sector exceeds it,
  // and heads while the head is not below them.
  if (next.sector > spt) {
    // The head must be advanced first, while the sector still holds its full value.
    next.head += (next.sector - 1) / spt;
    next.sector = (next.sector - 1) % spt + 1;
  }
  next.track += next.head / heads;
  next.head %= heads;
  return next;
}

// Sectors count from 1 within a track, the result from 0. Track 11, head 0, sector 7 with 2 heads
// and 18 sectors is (11 * 2 + 0) * 18 + 7 - 1 = 402. The sector must not be 0.
uint64_t SectorOfLocation(const ChsLocation& location, const LogicalGeometry& geometry) {
  return (uint64_t{location.track} * geometry.heads + location.head) *
             geometry.sectors_per_track +
         location.sector - 1;
}

bool RunInsideDvhdArea(uint64_t first_sector, uint32_t blocks, uint32_t start_track,
                       const LogicalGeometry& geometry) {
  if (start_track > kDvhdLastTrack) return false;
  const uint64_t area_begin = SectorOfLocation(FirstPlacement(start_track), geometry);
  const uint64_t area_end =
      uint64_t{kDvhdLastTrack + 1} * geometry.heads * geometry.sectors_per_track;
  // The area's end is exclusive. Comparing `blocks` with the remaining room avoids a sum, and the
  // test before it keeps the subtraction from wrapping.
  return first_sector >= area_begin && first_sector <= area_end &&
         blocks <= area_end - first_sector;
}

// Takes the slot behind the last live entry. Gaps are not reused: with slots 0, 1 and 4 live the
// choice is 5, and a live entry in the last slot means a full directory.
SlotChoice ChooseSlot(const uint8_t* dir, size_t sectors_read) {
  if (sectors_read < kDvhdDirectorySectors) return {AddError::kDirectoryUnreadable, {}};
  std::optional<size_t> last_live;
  for (size_t slot = 0; slot < kDvhdEntries; ++slot) {
    if (dir[slot * kDvhdEntrySize + kEntryStatusOffset] == kStatusLive) last_live = slot;
  }
  const size_t next = last_live ? *last_live + 1 : 0;
  if (next >= kDvhdEntries) return {AddError::kDirectoryFull, {}};
  return {AddError::kOk, EntryLocation{static_cast<uint32_t>(next / kEntriesPerSector),
                                       (next % kEntriesPerSector) * kDvhdEntrySize}};
}

Placement PlaceNewFile(const uint8_t* dir, size_t sectors_read, uint32_t start_track,
                       const LogicalGeometry& geometry) {
  if (sectors_read < kDvhdDirectorySectors) return {AddError::kDirectoryUnreadable, {}};
  // Runs from the last slot down to 0; the comparison comes before the decrement, so the unsigned
  // index is never used after wrapping.
  for (size_t slot = kDvhdEntries; slot-- > 0;) {
    const DvhdEntry entry = DvhdEntry::Parse(dir + slot * kDvhdEntrySize);
    // The first entry that passes decides the place. It is the last one in directory order, not
    // necessarily the one with the highest sectors.
    if (!entry.IsShown() || entry.IsMarked()) continue;
    const std::optional<ChsLocation> next =
        PlaceAfter(FileInfoOf(entry, geometry), geometry);
    if (!next) return {AddError::kOutsideArea, {}};
    return {AddError::kOk, *next};
  }
  // Nothing listed, or every listed entry carries the deletion mark: start
  // the area afresh.
  return {AddError::kOk, FirstPlacement(start_track)};
}

// Stops at the first error, leaving the later fields at their defaults. On kOutsideArea from the
// final check the location is filled in all the same, so `error` must be looked at before any
// other field.
AddPlan PlanAdd(const uint8_t* dir, size_t sectors_read, uint32_t start_track,
                const LogicalGeometry& geometry, uint64_t data_length) {
  AddPlan plan;
  if (data_length == 0) {
    plan.error = AddError::kEmptyFile;
    return plan;
  }
  if (data_length > kMaxFileBytes) {
    plan.error = AddError::kTooLong;
    return plan;
  }
  plan.blocks = BlocksFor(data_length);
  const SlotChoice slot = ChooseSlot(dir, sectors_read);
  if (slot.error != AddError::kOk) {
    plan.error = slot.error;
    return plan;
  }
  plan.slot = slot.slot;
  const Placement placement = PlaceNewFile(dir, sectors_read, start_track, geometry);
  if (placement.error != AddError::kOk) {
    plan.error = placement.error;
    return plan;
  }
  plan.location = placement.location;
  plan.first_data_sector = SectorOfLocation(plan.location, geometry);
  // Head and sector must fit their entry bytes (a damaged geometry could
  // give more than 255 heads or sectors per track).
  if (plan.location.head > 0xFF || plan.location.sector > 0xFF ||
      !RunInsideDvhdArea(plan.first_data_sector, plan.blocks, start_track, geometry)) {
    plan.error = AddError::kOutsideArea;
  }
  return plan;
}

std::array<uint8_t, kDvhdNameLength> EntryNameField(std::string_view typed) {
  std::array<uint8_t, kDvhdNameLength> field;
  field.fill(' ');
  // The text is cut before it is trimmed, so leading characters that get trimmed still count
  // towards the limit. The copy below needs a result no longer than the field.
  const std::string name =
      TrimInPlace(typed.substr(0, std::min(typed.size(), kDvhdNameLength)));
  std::copy(name.begin(), name.end(), field.begin());
  return field;
}

AddFieldsError CheckAddFields(const std::array<uint8_t, kDvhdNameLength>& name,
                              uint16_t load, uint16_t end, uint64_t data_length) {
  if (std::all_of(name.begin(), name.end(), [](uint8_t c) { return c == ' '; })) {
    return AddFieldsError::kEmptyName;
  }
  // Uses the extraction check on the planned values, so that adding and extracting follow the same
  // range rule.
  FileInfo info;
  info.load = load;
  info.end = end;
  info.blocks = BlocksFor(data_length);
  switch (CheckExtractable(info)) {
    case ExtractCheck::kOk:
      return AddFieldsError::kOk;
    case ExtractCheck::kEndBeforeLoad:
      return AddFieldsError::kEndBeforeLoad;
    case ExtractCheck::kDataBeyondBlocks:
    case ExtractCheck::kTooManyBlocks:
      break;
  }
  return AddFieldsError::kRangeBeyondBlocks;
}

// Needs a plan whose error is kOk: PlanAdd has then made sure that head and sector fit the single
// bytes they are cast to here.
DvhdEntry NewEntry(const std::array<uint8_t, kDvhdNameLength>& name, uint16_t load,
                   uint16_t end, uint16_t start, uint16_t crc, char type_letter,
                   const AddPlan& plan) {
  DvhdEntry e;
  e.name = name;
  e.status = kStatusLive;
  e.load_address = load;
  e.end_address = end;
  e.start_address = start;
  e.crc = crc;
  e.type = static_cast<uint8_t>(type_letter);
  e.blocks = static_cast<uint8_t>(plan.blocks);
  e.track = static_cast<uint8_t>(plan.location.track & 0xFFu);
  e.sector = static_cast<uint8_t>(plan.location.sector);
  e.track_high = 0;
  e.head = static_cast<uint8_t>(plan.location.head);
  return e;
}

void SetFreeFigure(uint8_t* disk_id_sector, uint32_t free_kbyte) {
  // Two BCD bytes hold four digits, so 12000 is stored as 9999.
  const std::array<uint8_t, 2> bcd = FreeFigureBcd(std::min<uint32_t>(free_kbyte, 9999));
  disk_id_sector[kFreeBcdOffset] = bcd[0];
  disk_id_sector[kFreeBcdOffset + 1] = bcd[1];
}

}  // namespace sektorix
