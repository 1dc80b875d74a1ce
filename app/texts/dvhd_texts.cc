/*
 * Turns DVHD directory entries into the fixed-width Windows-1252 lines of the file list, and type
 * indexes and export formats into dialog texts. ListDvhd works on raw directory bytes: it parses
 * each slot, skips hidden ones, counts and formats. DvhdListLines instead renders rows that a
 * volume has already numbered. Both end in FormatListingLine, so an entry looks the same either
 * way. Nothing here keeps state; the string views point at static literals.
 */
#include "app/texts/dvhd_texts.h"

#include <cstdio>

#include "core/util/text.h"

namespace sektorix {

namespace {

// The texts of each type of the type table (core/dvhd/entry.h), by its
// letter: the list's text (11 characters, the line is byte-exact) and the
// add and rename dialogs' choice (Windows-1252).
struct TypeTexts {
  // Key of the row. '?' is the row for unlisted types.
  char letter;
  std::string_view list;
  std::string_view choice;
};
// In "\xFChr" the hex escape stops at 'h', which is no hex digit. An umlaut followed by a to f
// would need a split literal.
constexpr TypeTexts kTypeTexts[] = {
    {'P', "(P)rogramm ", "P = ausf\xFChrbares Programm"},
    {'B', "(B)asic    ", "B = Basic-Programm"},
    {'T', "(T)ext     ", "T = Text"},
    {'Q', "(Q)uelle   ", "Q = Quelle (EDAS)"},
    {'H', "(H)ires PIC", "H = HiRes Bild (LLC2)"},
    {'?', "(unbekannt)", "unbekannt"},
};

// Returns a pointer into the static table, or null for a letter without a row; both callers turn
// null into an empty view.
const TypeTexts* TextsOf(char letter) {
  for (const TypeTexts& texts : kTypeTexts) {
    if (texts.letter == letter) return &texts;
  }
  return nullptr;
}

}  // namespace

std::string_view TypeListText(uint8_t type) {
  const char letter = ListedTypeLetter(type);
  // ListedTypeLetter's 'u' is the second character of "(unbekannt)", but that row is keyed '?',
  // hence the mapping.
  const TypeTexts* texts = TextsOf(letter == 'u' ? '?' : letter);
  return texts == nullptr ? std::string_view() : texts->list;
}

std::string_view TypeSelectionText(int index) {
  if (index < 0 || index >= kTypeCount) return {};
  const TypeTexts* texts = TextsOf(TypeLetterOfIndex(index));
  return texts == nullptr ? std::string_view() : texts->choice;
}

std::string FormatListingLine(const DvhdEntry& entry, int running_number) {
  char number[16];
  // The widest int takes 11 characters, so with the three of the suffix and the terminator 15 of
  // the 16 bytes are used.
  std::snprintf(number, sizeof number,
                entry.status == kStatusMarked ? "%03d * " : "%03d   ", running_number);
  std::string line(number);
  // Appended by length, not as a C string, so a zero byte within the name stays and the columns
  // behind it don't shift.
  line.append(reinterpret_cast<const char*>(entry.name.data()), entry.name.size());
  line += ' ';
  line += FormatHex(entry.load_address, 4);
  line += ' ';
  line += FormatHex(entry.end_address, 4);
  line += ' ';
  line += FormatHex(entry.start_address, 4);
  line += "  ";
  line += FormatHex(entry.crc, 4);
  line += ' ';
  line += TypeListText(entry.type);
  line += ' ';
  line += LocationDigits(entry);
  return line;
}

DvhdListing ListDvhd(const uint8_t* dir, size_t sectors_read) {
  DvhdListing listing;
  // Tested before `dir` is read, since the loop below walks all kDvhdEntries slots. The counts
  // stay 0.
  if (sectors_read < kDvhdDirectorySectors) {
    listing.status = ListStatus::kDiskEnd;
    listing.lines.emplace_back(kDiskEndLine);
    return listing;
  }
  for (size_t slot = 0; slot < kDvhdEntries; ++slot) {
    const DvhdEntry entry = DvhdEntry::Parse(dir + slot * kDvhdEntrySize);
    // A hidden slot takes no number: with slots 0 and 2 shown and 1 hidden, the lines are 001 and
    // 002.
    if (!entry.IsShown()) continue;
    ++listing.shown;
    if (entry.status == kStatusMarked) ++listing.marked;
    listing.total_blocks += entry.blocks;
    listing.lines.push_back(FormatListingLine(entry, static_cast<int>(listing.shown)));
  }
  if (listing.shown == 0) {
    listing.status = ListStatus::kNoFiles;
    // The message is a line too, so lines.size() is 1 here while shown is 0; count files by
    // `shown`.
    listing.lines.emplace_back(kNoFilesLine);
  } else {
    listing.status = ListStatus::kFiles;
  }
  return listing;
}

std::string DvhdListLine(const DvhdRow& row) {
  return FormatListingLine(row.entry, static_cast<int>(row.number));
}

// The status decides first: `rows` is ignored unless it is kFiles. Numbers come from the rows, not
// from their position in the vector.
std::vector<std::string> DvhdListLines(ListStatus status,
                                       const std::vector<DvhdRow>& rows) {
  switch (status) {
    case ListStatus::kDiskEnd:
      return {std::string(kDiskEndLine)};
    case ListStatus::kNoFiles:
      return {std::string(kNoFilesLine)};
    case ListStatus::kFiles:
      break;
  }
  std::vector<std::string> lines;
  lines.reserve(rows.size());
  for (const DvhdRow& row : rows) lines.push_back(DvhdListLine(row));
  return lines;
}

std::vector<std::string> DvhdListLines(const DvhdVolume& dvhd) {
  return DvhdListLines(dvhd.status(), dvhd.rows());
}

std::string_view ExportFormatText(ExportFormat format) {
  switch (format) {
    case ExportFormat::kBin:
      return "BIN - reines Bin\xE4rformat, Adressen im Dateinamen";
    case ExportFormat::kHex:
      return "HEX - Intel Hex";
    case ExportFormat::kZ80:
      return "z80 - Headersave";
    case ExportFormat::kPix:
      return "PIX - HiRes-Bild";
    case ExportFormat::kPng:
      return "PNG - Bild";
  }
  // Reached by a value outside the enumerators; the result is then empty.
  return {};
}

}  // namespace sektorix
