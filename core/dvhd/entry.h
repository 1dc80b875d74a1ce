// The 32-byte DVHD directory entry and the six file types.
//
// Usage:
//   DvhdEntry e = DvhdEntry::Parse(dir + offset);   // any 32 bytes
//   if (e.IsShown()) ...                            // a file line in the list
//   e.status = kStatusMarked; e.SerializeTo(dir + offset);  // byte 31 untouched
//
// Type table: index 0..5 <-> letters P B T Q H ?. The texts of the list and
// of the comboboxes are the app's (app/texts/dvhd_texts.h).
#ifndef SEKTORIX_CORE_DVHD_ENTRY_H_
#define SEKTORIX_CORE_DVHD_ENTRY_H_

#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>

namespace sektorix {

inline constexpr size_t kDvhdEntrySize = 32;
inline constexpr size_t kDvhdNameLength = 16;
inline constexpr size_t kEntriesPerSector = 16;
inline constexpr uint8_t kStatusLive = 0xFF;
inline constexpr uint8_t kStatusMarked = 0x00;

// Offsets inside an entry (multi-byte fields little-endian).
inline constexpr size_t kEntryStatusOffset = 16;
inline constexpr size_t kEntryTypeOffset = 25;
inline constexpr size_t kEntrySpareOffset = 31;

struct DvhdEntry {
  std::array<uint8_t, kDvhdNameLength> name{};  // blank-padded, no terminator
  uint8_t status = 0;                           // 0xFF live, 0x00 marked, other: no file
  uint16_t load_address = 0;                    // 17
  uint16_t end_address = 0;                     // 19
  uint16_t start_address = 0;                   // 21
  uint16_t crc = 0;                             // 23
  uint8_t type = 0;                             // 25, type letter
  uint8_t blocks = 0;                           // 26, 512-byte blocks
  uint8_t track = 0;       // 27, low byte of the first data sector's track
  uint8_t sector = 0;      // 28, counted from 1
  uint8_t track_high = 0;  // 29, written as 0, ignored when read
  uint8_t head = 0;        // 30
  uint8_t spare = 0;       // 31, never written

  // Reads 32 bytes.
  static DvhdEntry Parse(const uint8_t* bytes);
  // Writes bytes 0..30; byte 31 (spare) is left as it is in `bytes`.
  void SerializeTo(uint8_t* bytes) const;

  // A file line in the list: first name byte not 0 and status 0xFF or 0x00.
  bool IsShown() const {
    return name[0] != 0 && (status == kStatusLive || status == kStatusMarked);
  }
  bool IsMarked() const { return IsShown() && status == kStatusMarked; }
};

// The type table.
inline constexpr int kTypeCount = 6;
inline constexpr int kUnknownTypeIndex = 5;
inline constexpr int kHiresTypeIndex = 4;

// 'P','B','T','Q','H','?' for 0..5; '?' for any other index.
char TypeLetterOfIndex(int index);
// The rename dialog's rule for the letter at position 45 of a list line:
// P 0, B 1, T 2, Q 3, H 4, anything else (the 'u' of "(unbekannt)") 5.
int TypeIndexOfLetter(uint8_t letter);
// The Headersave reader's rule: P 0, B 1, T 2, Q 3, everything else, 'H'
// included, 5.
int HeadersaveTypeIndex(uint8_t letter);
// The letter the list shows for a stored type (position 45 of its line, the
// letter a Headersave file gets): P B T Q H as they are, 'u' (of
// "(unbekannt)") for every other byte.
char ListedTypeLetter(uint8_t type);

}  // namespace sektorix

#endif  // SEKTORIX_CORE_DVHD_ENTRY_H_
