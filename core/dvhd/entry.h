// The 32-byte DVHD directory entry and the table of file types.
//
// Usage:
//   DvhdEntry e = DvhdEntry::Parse(dir + offset);   // any 32 bytes
//   if (e.IsShown()) ...                            // a file line in the list
//   e.status = kStatusMarked; e.SerializeTo(dir + offset);  // byte 31 untouched
//
// Type table: kDvhdTypes below, one row per type; the texts of the list and
// of the comboboxes are the app's, by letter (app/texts/dvhd_texts.h).
#ifndef SEKTORIX_CORE_DVHD_ENTRY_H_
#define SEKTORIX_CORE_DVHD_ENTRY_H_

#include <array>
#include <cstddef>
#include <cstdint>
#include <iterator>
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

// The type table: one row per type, in the order of the add and rename
// dialogs' choices (the row's index is the choice's index). `letter` is the
// byte stored in the entry; a `listed` type is shown by its own letter and
// text in the list, every other byte as "(unbekannt)"; a `headersave` type
// is kept when a Headersave file carries it. The last row, '?', is the
// unknown type. The texts of each letter are in app/texts/dvhd_texts.cc.
// A new type is a row here and its texts there.
struct DvhdType {
  char letter;
  bool listed;
  bool headersave;
};
inline constexpr DvhdType kDvhdTypes[] = {
    {'P', true, true}, {'B', true, true},  {'T', true, true},
    {'Q', true, true}, {'H', true, false}, {'?', false, false},
};
inline constexpr int kTypeCount = static_cast<int>(std::size(kDvhdTypes));
inline constexpr int kUnknownTypeIndex = kTypeCount - 1;
// The row of a letter; kUnknownTypeIndex for a letter without one.
constexpr int TypeIndexInTable(char letter) {
  for (int i = 0; i < kTypeCount; ++i) {
    if (kDvhdTypes[i].letter == letter) return i;
  }
  return kUnknownTypeIndex;
}
// The picture type, proposed for a PIX file.
inline constexpr int kHiresTypeIndex = TypeIndexInTable('H');

// The letter of row `index`; '?' for any other index.
char TypeLetterOfIndex(int index);
// The rename dialog's rule for the letter at position 45 of a list line:
// the row of a listed letter, anything else (the 'u' of "(unbekannt)") the
// unknown type.
int TypeIndexOfLetter(uint8_t letter);
// The Headersave reader's rule: the row of a letter a Headersave file
// keeps, everything else the unknown type.
int HeadersaveTypeIndex(uint8_t letter);
// The letter the list shows for a stored type (position 45 of its line):
// a listed letter as it is, 'u' (of "(unbekannt)") for every other byte.
char ListedTypeLetter(uint8_t type);

}  // namespace sektorix

#endif  // SEKTORIX_CORE_DVHD_ENTRY_H_
