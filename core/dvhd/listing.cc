#include "core/dvhd/listing.h"

#include <algorithm>
#include <cstdio>

#include "core/util/text.h"

namespace sektorix {
namespace {

uint8_t FoldCase(uint8_t c) {
  return c >= 'a' && c <= 'z' ? static_cast<uint8_t>(c - ('a' - 'A')) : c;
}

// Runs over the field, so key characters beyond its length are ignored: a two-byte field AB
// matches the key abc.
bool EqualNoCase(const uint8_t* field, size_t field_length, std::string_view key) {
  for (size_t i = 0; i < field_length; ++i) {
    const uint8_t k = i < key.size() ? static_cast<uint8_t>(key[i]) : 0;
    if (FoldCase(field[i]) != FoldCase(k)) return false;
  }
  return true;
}

}  // namespace

// ParseListingLine reads the pairs back in this order: blocks 4, track 2, sector 9, track_high 0
// and head 1 give 0402090001.
std::string LocationDigits(const DvhdEntry& entry) {
  return FormatHex(entry.blocks, 2) + FormatHex(entry.track, 2) +
         FormatHex(entry.sector, 2) + FormatHex(entry.track_high, 2) +
         FormatHex(entry.head, 2);
}

FileInfo FileInfoOf(const DvhdEntry& entry, const LogicalGeometry& geometry) {
  FileInfo info;
  info.name.assign(reinterpret_cast<const char*>(entry.name.data()), entry.name.size());
  info.load_text = FormatHex(entry.load_address, 4);
  info.end_text = FormatHex(entry.end_address, 4);
  info.start_text = FormatHex(entry.start_address, 4);
  info.crc_text = FormatHex(entry.crc, 4);
  info.load = entry.load_address;
  info.end = entry.end_address;
  info.start = entry.start_address;
  info.crc = entry.crc;
  info.type_letter = ListedTypeLetter(entry.type);
  info.blocks = entry.blocks;
  info.track = entry.track;
  info.sector = entry.sector;
  info.track_high = entry.track_high;
  info.head = entry.head;
  info.first_data_sector = ChsToSector(geometry, info.track, 0, info.head, info.sector);
  return info;
}

EntryKey EntryKeyOf(const DvhdEntry& entry) {
  return EntryKey{
      std::string(reinterpret_cast<const char*>(entry.name.data()), entry.name.size()),
      LocationDigits(entry)};
}

bool EntryMatches(const DvhdEntry& entry, const EntryKey& key) {
  const std::string digits = LocationDigits(entry);
  return EqualNoCase(entry.name.data(), entry.name.size(), key.name) &&
         EqualNoCase(reinterpret_cast<const uint8_t*>(digits.data()), digits.size(),
                     key.location);
}

uint32_t FreeKbyte(uint32_t start_track, const LogicalGeometry& geometry,
                   uint32_t total_blocks) {
  // Tested before the unsigned subtraction below, which would otherwise wrap.
  if (start_track >= kDvhdLastTrack + 1) return 0;
  const uint64_t area = uint64_t{kDvhdLastTrack + 1 - start_track} * geometry.heads *
                        geometry.sectors_per_track;
  if (total_blocks >= area) return 0;
  // Half a KB is rounded away: start track 2, 2 heads and 18 sectors per track make 288 sectors;
  // less 101 blocks leaves 187, which gives 93.
  const uint64_t free = (area - total_blocks) * 512 / 1024;
  return static_cast<uint32_t>(std::min<uint64_t>(free, UINT32_MAX));
}

std::optional<EntryLocation> FindEntry(const uint8_t* dir, size_t sectors_read,
                                       const EntryKey& key) {
  const size_t sectors = std::min<size_t>(sectors_read, kDvhdDirectorySectors);
  for (size_t slot = 0; slot < sectors * kEntriesPerSector; ++slot) {
    if (EntryMatches(DvhdEntry::Parse(dir + slot * kDvhdEntrySize), key)) {
      // The slot number runs across sector borders: slot kEntriesPerSector + 2 becomes sector 1,
      // offset 2 * kDvhdEntrySize.
      return EntryLocation{static_cast<uint32_t>(slot / kEntriesPerSector),
                           (slot % kEntriesPerSector) * kDvhdEntrySize};
    }
  }
  return std::nullopt;
}

}  // namespace sektorix
