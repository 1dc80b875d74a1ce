/*
 * Checks how raw directory bytes become entries, listing lines, file details and search results,
 * and how much space the area has left. Put lays out a slot by hand rather than through DvhdEntry,
 * so a wrong offset in the parser cannot cancel itself out. ListDvhd and FindEntry both take the
 * number of sectors read and look at nothing behind them. EntryKeyOf joins the two sides: the key
 * made from an entry leads back to its sector and offset.
 */
#include "core/dvhd/listing.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "app/texts/dvhd_texts.h"
#include "core/dvhd/entry.h"

namespace sektorix {
namespace {

constexpr LogicalGeometry k63{1015, 16, 63};
// A second geometry with fewer sectors per head: the same entry then points to another sector, and
// the area has another size.
constexpr LogicalGeometry k32{500, 16, 32};

// The defaults describe a live program with zero addresses, so a test names only the fields it
// cares about. The order of the members matters, because the tests fill them by position.
struct Raw {
  std::string name;
  uint8_t status = 0xFF;
  uint16_t load = 0, end = 0, start = 0, crc = 0;
  uint8_t type = 'P';
  uint8_t blocks = 0, track = 0, sector = 0, track_high = 0, head = 0;
};

// Writes bytes 0 to 30 of the slot and leaves byte 31 alone. A longer name is cut at 16 bytes, so
// it cannot run into the status byte.
void Put(std::vector<uint8_t>& dir, size_t slot, const Raw& r) {
  uint8_t* e = dir.data() + slot * 32;
  std::memset(e, ' ', 16);
  std::memcpy(e, r.name.data(), std::min<size_t>(r.name.size(), 16));
  e[16] = r.status;
  // Words are stored low byte first: 0x1FFF at offset 19 becomes FF 1F.
  auto word = [&](size_t at, uint16_t v) {
    e[at] = static_cast<uint8_t>(v & 0xFF);
    e[at + 1] = static_cast<uint8_t>(v >> 8);
  };
  word(17, r.load);
  word(19, r.end);
  word(21, r.start);
  word(23, r.crc);
  e[25] = r.type;
  e[26] = r.blocks;
  e[27] = r.track;
  e[28] = r.sector;
  e[29] = r.track_high;
  e[30] = r.head;
}

std::vector<uint8_t> EmptyDir() { return std::vector<uint8_t>(kDirectoryBytes, 0); }

TEST(DvhdEntryTest, ParseSerializeRoundTripLeavesSpare) {
  std::vector<uint8_t> bytes(32);
  // Each byte differs from the others, so a field read from a wrong offset shows. Bytes 17 and 18
  // are B1 B2, which read low byte first give 0xB2B1.
  for (size_t i = 0; i < 32; ++i) bytes[i] = static_cast<uint8_t>(0xA0 + i);
  DvhdEntry e = DvhdEntry::Parse(bytes.data());
  EXPECT_EQ(e.load_address, 0xB2B1);
  EXPECT_EQ(e.crc, 0xB8B7);
  EXPECT_EQ(e.head, 0xBE);
  std::vector<uint8_t> out(32, 0x55);
  e.SerializeTo(out.data());
  EXPECT_TRUE(std::equal(bytes.begin(), bytes.begin() + 31, out.begin()));
  EXPECT_EQ(out[31], 0x55);  // spare is never written
}

// Every row of the type table has its texts, and the rules follow the
// table: a new type is a row in core/dvhd/entry.h and its texts.
TEST(DvhdTypeTest, EveryRowHasItsTextsAndRules) {
  for (int i = 0; i < kTypeCount; ++i) {
    const DvhdType& type = kDvhdTypes[i];
    SCOPED_TRACE(type.letter);
    EXPECT_EQ(TypeLetterOfIndex(i), type.letter);
    EXPECT_FALSE(TypeSelectionText(i).empty());
    const std::string_view list = TypeListText(static_cast<uint8_t>(type.letter));
    // Shorter texts are padded to the width of "(unbekannt)", which keeps the location behind them
    // in the same column.
    ASSERT_EQ(list.size(), 11u);  // the list line is byte-exact
    if (type.listed) {
      EXPECT_EQ(list.substr(0, 3), std::string({'(', type.letter, ')'}));
      EXPECT_EQ(TypeIndexOfLetter(static_cast<uint8_t>(type.letter)), i);
      EXPECT_EQ(ListedTypeLetter(static_cast<uint8_t>(type.letter)), type.letter);
    } else {
      // A type with a row but without the listed flag reads like an unknown one in the list, while
      // its selection text still exists.
      EXPECT_EQ(list, "(unbekannt)");
      EXPECT_EQ(ListedTypeLetter(static_cast<uint8_t>(type.letter)), 'u');
    }
  }
  EXPECT_EQ(kDvhdTypes[kUnknownTypeIndex].letter, '?');
  // One past the last row: an index out of range falls back to the unknown letter and an empty
  // text.
  EXPECT_EQ(TypeLetterOfIndex(kTypeCount), '?');
  EXPECT_TRUE(TypeSelectionText(kTypeCount).empty());
  EXPECT_EQ(TypeIndexOfLetter('u'), kUnknownTypeIndex);
  EXPECT_EQ(TypeListText('X'), "(unbekannt)");
  EXPECT_EQ(TypeSelectionText(kUnknownTypeIndex), "unbekannt");
}

TEST(ListDvhdTest, LinesByteExactForEveryStatus) {
  std::vector<uint8_t> dir = EmptyDir();
  Put(dir, 0, {"TEST", 0xFF, 0x1000, 0x1FFF, 0x1000, 0x29B1, 'P', 8, 2, 9, 0, 0});
  // A status of 0 keeps the entry in the list, with a star before the name.
  Put(dir, 1, {"ALT", 0x00, 0x0100, 0x01FF, 0x0100, 0xE1F0, 'T', 1, 2, 17, 0, 0});
  // Neither live nor marked, so the entry gets no line and its 5 blocks are not counted.
  Put(dir, 2, {"HIDDEN1", 0x01, 0x0100, 0x01FF, 0x0100, 0, 'P', 5, 2, 18, 0, 0});
  Put(dir, 3, {"", 0xFF, 0x0100, 0x01FF, 0x0100, 0, 'P', 5, 2, 18, 0, 0});
  dir[3 * 32] = 0;  // first name byte 0
  // Slot 20 lies in the second sector behind a run of empty slots: a gap does not end the list. It
  // becomes number 003, as numbers count the lines shown and not the slots.
  Put(dir, 20, {"SONST", 0xFF, 0xABCD, 0xEF01, 0x2345, 0x6789, 'X', 0x7F, 2, 5, 0, 3});

  DvhdListing listing = ListDvhd(dir.data(), 7);
  EXPECT_EQ(listing.status, ListStatus::kFiles);
  ASSERT_EQ(listing.lines.size(), 3u);
  EXPECT_EQ(listing.lines[0],
            "001   TEST             1000 1FFF 1000  29B1 (P)rogramm  0802090000");
  EXPECT_EQ(listing.lines[1],
            "002 * ALT              0100 01FF 0100  E1F0 (T)ext      0102110000");
  EXPECT_EQ(listing.lines[2],
            "003   SONST            ABCD EF01 2345  6789 (unbekannt) 7F02050003");
  for (const std::string& line : listing.lines)
    EXPECT_EQ(line.size(), kListingLineLength);
  EXPECT_EQ(listing.shown, 3u);
  EXPECT_EQ(listing.marked, 1u);
  // Marked files count as well: 8 + 1 + 127 = 136 blocks.
  EXPECT_EQ(listing.total_blocks, 8u + 1u + 0x7Fu);
}

TEST(ListDvhdTest, EmptyAndUnreadableDirectories) {
  std::vector<uint8_t> dir = EmptyDir();
  DvhdListing empty = ListDvhd(dir.data(), 7);
  EXPECT_EQ(empty.status, ListStatus::kNoFiles);
  EXPECT_EQ(empty.lines, std::vector<std::string>{std::string(kNoFilesLine)});
  EXPECT_EQ(empty.shown, 0u);

  // The entry is in the first sector, which was read, yet a short read replaces the whole list by
  // the one disk end line.
  Put(dir, 0, {"A", 0xFF});
  DvhdListing short_read = ListDvhd(dir.data(), 6);
  EXPECT_EQ(short_read.status, ListStatus::kDiskEnd);
  EXPECT_EQ(short_read.lines, std::vector<std::string>{std::string(kDiskEndLine)});
  EXPECT_EQ(short_read.shown, 0u);
}

TEST(ListDvhdTest, RawNameBytesKeepTheLineLength) {
  std::vector<uint8_t> dir = EmptyDir();
  Put(dir, 0, {"AB", 0xFF, 0, 0, 0, 0, 'P', 1, 2, 9, 0, 0});
  // Bytes 2 and 3 of the name become control characters. They must pass through unchanged, because
  // dropping one would shift the columns behind it.
  dir[2] = 0x00;
  dir[3] = 0x07;
  DvhdListing listing = ListDvhd(dir.data(), 7);
  ASSERT_EQ(listing.lines.size(), 1u);
  ASSERT_EQ(listing.lines[0].size(), kListingLineLength);
  const DvhdEntry entry = DvhdEntry::Parse(dir.data());
  FileInfo info = FileInfoOf(entry, k63);
  // The length 16 is given explicitly, since the string would otherwise end at the zero byte.
  EXPECT_EQ(info.name, std::string("AB\0\x07            ", 16));
  EXPECT_EQ(listing.lines[0].substr(6, 16), info.name);
  EXPECT_EQ(info.first_data_sector, 2024u);
  EXPECT_TRUE(FindEntry(dir.data(), 7, EntryKeyOf(entry)).has_value());
}

// The fields an entry's line shows, and the first data sector.
TEST(FileInfoOfTest, FieldsAndFirstDataSector) {
  std::vector<uint8_t> dir = EmptyDir();
  Put(dir, 0, {"SONST", 0xFF, 0xABCD, 0xEF01, 0x2345, 0x6789, 'X', 0x7F, 2, 5, 0, 3});
  DvhdEntry entry = DvhdEntry::Parse(dir.data());
  const FileInfo info = FileInfoOf(entry, k63);
  EXPECT_EQ(ListDvhd(dir.data(), 7).lines[0],
            "001   SONST            ABCD EF01 2345  6789 (unbekannt) 7F02050003");
  EXPECT_EQ(info.name, "SONST           ");
  EXPECT_EQ(info.load_text, "ABCD");
  EXPECT_EQ(info.end_text, "EF01");
  EXPECT_EQ(info.start_text, "2345");
  EXPECT_EQ(info.crc_text, "6789");
  EXPECT_EQ(info.load, 0xABCDu);
  EXPECT_EQ(info.end, 0xEF01u);
  EXPECT_EQ(info.start, 0x2345u);
  EXPECT_EQ(info.crc, 0x6789u);
  // The letter X has no row in the type table, so the details carry the letter for unknown and not
  // the byte stored.
  EXPECT_EQ(info.type_letter, 'u');
  EXPECT_EQ(info.blocks, 0x7Fu);
  EXPECT_EQ(info.track, 2u);
  EXPECT_EQ(info.sector, 5u);
  EXPECT_EQ(info.head, 3u);
  EXPECT_EQ(info.first_data_sector, 2209u);  // (2 * 16 + 3) * 63 + 5 - 1
  EXPECT_EQ(FileInfoOf(entry, k32).first_data_sector, (2u * 16 + 3) * 32 + 4);
  // The track's high byte is ignored.
  entry.track_high = 7;
  EXPECT_EQ(FileInfoOf(entry, k63).first_data_sector, 2209u);
}

TEST(FindEntryTest, MatchesNameAndLocationIgnoringCaseAndStatus) {
  std::vector<uint8_t> dir = EmptyDir();
  Put(dir, 0, {"TeSt", 0xFF, 0, 0, 0, 0, 'P', 0xAB, 2, 9, 0, 0});
  Put(dir, 17, {"MARKED", 0x00, 0, 0, 0, 0, 'P', 2, 2, 0xB, 0, 0});
  Put(dir, 100, {"LAST", 0xFF, 0, 0, 0, 0, 'P', 1, 2, 0x0D, 0, 0});

  // The location is blocks, track, sector, high track byte and head as hex pairs, so ab02090000
  // means 0xAB blocks at track 2, sector 9, head 0. Its letters match in either case, like the
  // name.
  auto found = FindEntry(dir.data(), 7, {"TEST            ", "ab02090000"});
  ASSERT_TRUE(found);
  EXPECT_EQ(*found, (EntryLocation{0, 0}));
  // A marked entry is found too. Slot 17 is 1 * 16 + 1, hence sector 1 at offset 32.
  found = FindEntry(dir.data(), 7, {"marked          ", "02020B0000"});
  ASSERT_TRUE(found);
  EXPECT_EQ(*found, (EntryLocation{1, 32}));
  EXPECT_EQ(FindEntry(dir.data(), 7, {"LAST            ", "01020D0000"}),
            (EntryLocation{6, 4 * 32}));
  // Only the sectors read are searched.
  EXPECT_FALSE(FindEntry(dir.data(), 6, {"LAST            ", "01020D0000"}));
  // Another location or another name is not the entry.
  EXPECT_FALSE(FindEntry(dir.data(), 7, {"TEST            ", "AB02090001"}));
  EXPECT_FALSE(FindEntry(dir.data(), 7, {"TEST2           ", "AB02090000"}));
  // The key of a listed entry finds it.
  EXPECT_EQ(FindEntry(dir.data(), 7, EntryKeyOf(DvhdEntry::Parse(dir.data() + 512 + 32))),
            (EntryLocation{1, 32}));
}

TEST(FreeKbyteTest, StandardMediaAndDamage) {
  // Tracks 2 to 9 are 8 * 16 * 63 = 8064 sectors of 512 bytes, or 4032 kB. The directory and the
  // DiskID are not taken off.
  EXPECT_EQ(FreeKbyte(2, k63, 0), 4032u);
  EXPECT_EQ(FreeKbyte(2, k32, 0), 2048u);
  EXPECT_EQ(FreeKbyte(2, k63, 3), 4030u);  // 8064 - 3 sectors = 4030.5 kB
  EXPECT_EQ(FreeKbyte(9, k63, 0), 504u);
  EXPECT_EQ(FreeKbyte(10, k63, 0), 0u);  // no area: 0, not a wrapped figure
  EXPECT_EQ(FreeKbyte(0xFFFF, k63, 0), 0u);
  EXPECT_EQ(FreeKbyte(2, k63, 8064), 0u);  // the whole area used
  // The subtraction must stop at 0: 8064 - 9000 in unsigned arithmetic would give a huge figure.
  EXPECT_EQ(FreeKbyte(2, k63, 9000), 0u);  // more blocks than the area holds
  EXPECT_EQ(FreeKbyte(2, LogicalGeometry{}, 0), 0u);
}

}  // namespace
}  // namespace sektorix
