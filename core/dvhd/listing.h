// The DVHD directory as the list shows it: an entry's fields as its 66-byte
// list line (app/texts/dvhd_texts.h) shows them, the entry key, the search
// for an entry and the free figure.
//
// Usage (the caller reads the seven directory sectors, DiskID sector - 7 up to
// - 1, into one buffer and stops at the first failed read; DvhdVolume does):
//   free = FreeKbyte(start_track, geometry, total_blocks);
//   FileInfo info = FileInfoOf(entry, geometry);        // info.first_data_sector
//   auto where = FindEntry(dir, sectors_read, EntryKeyOf(entry));
//   // where->sector_index (0..6) and where->offset inside that sector
#ifndef SEKTORIX_CORE_DVHD_LISTING_H_
#define SEKTORIX_CORE_DVHD_LISTING_H_

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/dvhd/entry.h"
#include "core/medium/geometry.h"

namespace sektorix {

inline constexpr size_t kListingLineLength = 66;
inline constexpr size_t kDirectorySectorSize = 512;
inline constexpr size_t kDirectoryBytes = kDvhdDirectorySectors * kDirectorySectorSize;

// The fields of an entry as its list line shows them. Texts are as the line
// shows them; numbers are the values behind them.
struct FileInfo {
  std::string name;        // positions 6-21, blanks kept
  std::string load_text;   // position 23, 4 characters
  std::string end_text;    // 28
  std::string start_text;  // 33
  std::string crc_text;    // 39
  uint32_t load = 0;
  uint32_t end = 0;
  uint32_t start = 0;
  uint32_t crc = 0;
  char type_letter = 0;  // position 45: ListedTypeLetter (core/dvhd/entry.h)
  uint32_t blocks = 0;
  uint32_t track = 0;
  uint32_t sector = 0;
  uint32_t track_high = 0;  // as it stands; not used for the sector number
  uint32_t head = 0;
  uint32_t first_data_sector = 0;  // ChsToSector with the track's high byte 0
};

// The fields of an entry as its list line shows them: the 16 name bytes, the
// four hex texts and their values, the type letter of the list ('u' for
// every letter the table does not list), blocks and location, and the first
// data sector (the track's high byte taken as 0).
FileInfo FileInfoOf(const DvhdEntry& entry, const LogicalGeometry& geometry);

// An entry is found again by the 16 name bytes (positions 6-21 of its line)
// and the last 10 characters of its line (blocks and location as hex
// digits).
struct EntryKey {
  std::string name;      // up to 16 bytes
  std::string location;  // up to 10 characters
};
// The key of an entry: its 16 name bytes and LocationDigits (the key its list
// line gives).
EntryKey EntryKeyOf(const DvhdEntry& entry);
// The 10 hex digits of blocks, track, sector, trackHigh and head.
std::string LocationDigits(const DvhdEntry& entry);
// Name and location equal without regard to A-Z/a-z case; status is not
// looked at. A key shorter than its field compares as if padded with 0 bytes.
bool EntryMatches(const DvhdEntry& entry, const EntryKey& key);

enum class ListStatus {
  kFiles,    // at least one shown entry
  kNoFiles,  // all seven sectors read, nothing shown
  kDiskEnd,  // a directory sector could not be read
};

// "kByte frei": ((10 - start_track) * heads * spt - total_blocks) * 512 / 1024.
// Never wraps: a start track of 10 or more, or more blocks than the area holds
// (a damaged directory), give 0.
uint32_t FreeKbyte(uint32_t start_track, const LogicalGeometry& geometry,
                   uint32_t total_blocks);

// The place of an entry: directory sector 0..6 (DiskID sector - 7 + index)
// and the byte offset of the entry inside that sector.
struct EntryLocation {
  uint32_t sector_index = 0;
  size_t offset = 0;
  bool operator==(const EntryLocation&) const = default;
};

// The first entry of the `sectors_read` sectors that matches `key` (status not
// looked at); nullopt means "nicht gefunden".
std::optional<EntryLocation> FindEntry(const uint8_t* dir, size_t sectors_read,
                                       const EntryKey& key);

}  // namespace sektorix

#endif  // SEKTORIX_CORE_DVHD_LISTING_H_
