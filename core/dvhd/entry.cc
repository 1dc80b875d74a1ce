#include "core/dvhd/entry.h"

#include <algorithm>

namespace sektorix {
namespace {

// Built byte by byte, so it works at odd offsets and on any host byte order: 00 80 gives 0x8000.
uint16_t Word(const uint8_t* p) { return static_cast<uint16_t>(p[0] | (p[1] << 8)); }

void PutWord(uint8_t* p, uint16_t value) {
  p[0] = static_cast<uint8_t>(value & 0xFFu);
  p[1] = static_cast<uint8_t>(value >> 8);
}

// The row of a stored byte among the listed types.
const DvhdType* ListedType(uint8_t type) {
  for (const DvhdType& row : kDvhdTypes) {
    if (row.listed && static_cast<uint8_t>(row.letter) == type) return &row;
  }
  return nullptr;
}

}  // namespace

// Nothing is validated; IsShown() decides whether the bytes are a file.
DvhdEntry DvhdEntry::Parse(const uint8_t* bytes) {
  DvhdEntry e;
  std::copy(bytes, bytes + kDvhdNameLength, e.name.begin());
  e.status = bytes[16];
  e.load_address = Word(bytes + 17);
  e.end_address = Word(bytes + 19);
  e.start_address = Word(bytes + 21);
  e.crc = Word(bytes + 23);
  e.type = bytes[25];
  e.blocks = bytes[26];
  e.track = bytes[27];
  e.sector = bytes[28];
  e.track_high = bytes[29];
  e.head = bytes[30];
  e.spare = bytes[31];
  return e;
}

void DvhdEntry::SerializeTo(uint8_t* bytes) const {
  std::copy(name.begin(), name.end(), bytes);
  bytes[16] = status;
  PutWord(bytes + 17, load_address);
  PutWord(bytes + 19, end_address);
  PutWord(bytes + 21, start_address);
  PutWord(bytes + 23, crc);
  bytes[25] = type;
  bytes[26] = blocks;
  bytes[27] = track;
  bytes[28] = sector;
  bytes[29] = track_high;
  // Byte 31 is left out on purpose, so the target buffer should already hold the stored entry.
  bytes[30] = head;
}

char TypeLetterOfIndex(int index) {
  return index >= 0 && index < kTypeCount ? kDvhdTypes[index].letter : '?';
}

int TypeIndexOfLetter(uint8_t letter) {
  const DvhdType* row = ListedType(letter);
  return row == nullptr ? kUnknownTypeIndex : static_cast<int>(row - kDvhdTypes);
}

char ListedTypeLetter(uint8_t type) {
  const DvhdType* row = ListedType(type);
  return row == nullptr ? 'u' : row->letter;
}

int HeadersaveTypeIndex(uint8_t letter) {
  const DvhdType* row = ListedType(letter);
  return row == nullptr || !row->headersave ? kUnknownTypeIndex
                                            : static_cast<int>(row - kDvhdTypes);
}

}  // namespace sektorix
