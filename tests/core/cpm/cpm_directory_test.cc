/*
 * Checks the drive layout, the directory transfer, the file list and the name lookups against
 * small directories built in memory. Dir and Entry make raw 32-byte entries, GroupCpmDirectory
 * joins the entries of one user and name into a file group, and the list lines and group lookups
 * rest on those groups. FindCpmEntry and the block and position helpers answer from the entries
 * themselves. Sizes count in records of 128 bytes, and blocks 0 to 15 belong to the directory, so
 * file data starts at block 16.
 */
#include "core/cpm/cpm_directory.h"

#include <gtest/gtest.h>

#include <string>

#include "app/texts/cpm_texts.h"
#include "core/cpm/cpm_drive.h"
#include "core/util/text.h"
#include "tests/core/cpm/cpm_test_util.h"

namespace sektorix {
namespace {

using testing::CpmMedium;
using testing::Dir;
using testing::Entry;

TEST(CpmDriveTest, LayoutOfTheThreeDrives) {
  struct Case {
    uint32_t spt;
    int drive;
    uint32_t first_sector, data_offset, max_block;
  };
  // The data area starts a fixed number of tracks into the drive, four for C and eight for D and
  // E. C's directory needs 128 sectors, exactly four tracks of 32; with 63 sectors a track the
  // data starts at 252 instead, and the space lost between them lowers max_block.
  const Case cases[] = {
      {32, kCpmDriveC, 11 * 16 * 32, 128, 4095},
      {32, kCpmDriveD, 150 * 16 * 32, 256, 2047},
      {32, kCpmDriveE, 300 * 16 * 32, 256, 2047},
      {63, kCpmDriveC, 11 * 16 * 63, 252, 4079},
      {63, kCpmDriveD, 150 * 16 * 63, 504, 2031},
      {63, kCpmDriveE, 300 * 16 * 63, 504, 2031},
  };
  for (const Case& c : cases) {
    const CpmDriveLayout d = CpmLayoutFor({1015, 16, c.spt}, c.drive);
    SCOPED_TRACE(std::string(1, d.letter) + " spt " + std::to_string(c.spt));
    EXPECT_EQ(d.first_sector, c.first_sector);
    EXPECT_EQ(d.data_offset, c.data_offset);
    EXPECT_EQ(BlockSectorOffset(d, 16), c.data_offset);  // "Sektor 1. Datenblock"
    EXPECT_EQ(BlockSectorOffset(d, 17), c.data_offset + d.block_size / 512);
    EXPECT_EQ(d.max_block, c.max_block);
    // The last block ends inside the 16 MB, the next would not.
    EXPECT_LE(BlockSectorOffset(d, d.max_block) + d.SectorsPerBlock(), kCpmDriveSectors);
    // With 63 sectors a track, C's block 4079 ends at sector 252 + 4064 * 8 = 32764 of 32768;
    // block 4080 would end at 32772.
    EXPECT_GT(BlockSectorOffset(d, d.max_block + 1) + d.SectorsPerBlock(),
              kCpmDriveSectors);
  }
  // In both sizes the directory fills 16 blocks: 2048 entries of 32 bytes in 4 KB blocks, 4096
  // entries in 8 KB blocks.
  EXPECT_EQ(CpmLayoutFor({500, 16, 32}, kCpmDriveC).dir_entries, 2048u);
  EXPECT_EQ(CpmLayoutFor({500, 16, 32}, kCpmDriveE).dir_entries, 4096u);
}

TEST(CpmDriveTest, IsCpmDrive) {
  // Lays out one directory entry at the start of a zeroed sector: user in byte 0, name from byte
  // 1, type in bytes 9 to 11.
  const auto sector = [](uint8_t user, uint8_t first, const char* type) {
    std::vector<uint8_t> s(512, 0);
    s[0] = user;
    s[1] = first;
    std::copy(type, type + 3, s.begin() + 9);
    return s;
  };
  // The type is compared without regard to case and a user other than 0 passes, but a blank or
  // unlisted type, a marked entry or a name starting with 0 does not.
  EXPECT_TRUE(IsCpmDrive(sector(0, 'A', "COM")));
  EXPECT_TRUE(IsCpmDrive(sector(0, 'A', "com")));
  EXPECT_TRUE(IsCpmDrive(sector(3, 'A', "hLp")));
  EXPECT_TRUE(IsCpmDrive(sector(0, 'A', "DAT")));
  EXPECT_FALSE(IsCpmDrive(sector(0, 'A', "   ")));
  EXPECT_FALSE(IsCpmDrive(sector(0, 'A', "EXE")));
  EXPECT_FALSE(IsCpmDrive(sector(0xE5, 'A', "COM")));
  EXPECT_FALSE(IsCpmDrive(sector(0, 0, "COM")));
  // Eleven bytes stop just short of the type's third character at offset 11.
  EXPECT_FALSE(IsCpmDrive(std::vector<uint8_t>(11, 'A')));
  std::vector<uint8_t> attribute = sector(0, 'A', "COM");
  attribute[9] |= 0x80;  // no attribute bits masked
  EXPECT_FALSE(IsCpmDrive(attribute));
}

TEST(CpmDriveTest, DirectoryIsOneTransferAtTheDriveStart) {
  CpmMedium m(kCpmDriveD);
  CpmDirectory dir = m.ReadDir();
  ASSERT_EQ(dir.size(), 4096u);
  dir[4095] = Entry(0, "LAST    COM", 0, 1, {16});
  const IoResult io = WriteCpmDirectory(m.device, m.drive, dir);
  EXPECT_TRUE(CpmTransferComplete(io, 131072));
  // Entry 4095 starts at byte 4095 * 32 = 131040, which is sector 255 plus 480; the extra 1 skips
  // the user byte.
  EXPECT_EQ(m.device.data()[(m.drive.first_sector + 255) * 512 + 480 + 1], 'L');
  EXPECT_EQ(m.ReadDir()[4095].bytes, dir[4095].bytes);
  // A directory of 4095 entries does not fit the drive's fixed size and is refused with EINVAL.
  dir.pop_back();
  EXPECT_EQ(WriteCpmDirectory(m.device, m.drive, dir).error, EINVAL);

  // A medium that ends inside the directory: short, the rest zero.
  MemoryDevice small((m.drive.first_sector + 10) * 512);
  CpmDirectory partial;
  const IoResult short_read = ReadCpmDirectory(small, m.drive, partial);
  // The vector has its full 4096 entries even though only 5120 of 131072 bytes came in, so a
  // caller has to test the transfer and not the entry count.
  EXPECT_EQ(short_read.bytes, 10u * 512);
  EXPECT_FALSE(CpmTransferComplete(short_read, m.drive.DirectoryBytes()));
  EXPECT_EQ(partial.size(), 4096u);
}

TEST(CpmListTest, LineFormat) {
  // Sizes are records times 128: 10 give 1280 bytes, 3 give 384. User 0xE5 puts the asterisk after
  // the number.
  const CpmDirectory dir =
      Dir({Entry(0, "TEST    COM", 0, 10, {16}), Entry(0xE5, "OLD     TXT", 0, 3, {17})});
  const std::vector<std::string> lines = CpmListLines(GroupCpmDirectory(dir));
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_EQ(lines[0],
            "001   TEST    .COM    1280" + std::string(11, ' ') + " ab Block  16 :  10");
  EXPECT_EQ(lines[1],
            "002 * OLD     .TXT     384" + std::string(11, ' ') + " ab Block  17 :   3");
  const std::vector<CpmFileGroup> groups = GroupCpmDirectory(dir);
  EXPECT_EQ(groups[0].Key(), "TEST    .COM");
  EXPECT_EQ(CpmDisplayName(groups[0].Key()), "TEST.COM");
  EXPECT_TRUE(groups[1].marked());
  EXPECT_EQ(CpmListHeader(), Utf8ToCp1252("Nr.   Filename Typ   Größe            Lage"
                                          "           Records a 128 Byte"));

  // A 0 byte ends the name piece early; an empty type stays three blanks.
  const CpmDirectory odd = Dir({Entry(0, std::string("AB\0     C  ", 11), 0, 1, {16}),
                                Entry(0, "NOTYPE     ", 0, 1, {17})});
  // The name column starts at character 6. The explicit length 11 in the entry above matters:
  // without it the string would end at its 0 byte.
  const auto odd_lines = CpmListLines(GroupCpmDirectory(odd));
  EXPECT_EQ(odd_lines[0].substr(6, 7), "AB.C   ");
  EXPECT_EQ(CpmDisplayName(GroupCpmDirectory(odd)[1].Key()), "NOTYPE.");
}

// A group's record count comes from its highest extent, as extent * 128 + RC: extent 2 with RC 44
// gives 300 records, or 38400 bytes. Lower extents may be absent from the directory, as extent 0
// of BIG is, because one entry can cover several.
TEST(CpmListTest, GroupingByUserAndName) {
  const CpmDirectory dir = Dir({
      Entry(0, "BIG     COM", 1, 128, {16, 17, 18, 19, 20, 21, 22, 23}),  // 300 records
      Entry(0, "BIG     COM", 2, 44, {24, 25, 26}),
      Entry(0, "SIXTEEN DAT", 0, 128, {27, 28, 29, 30}),  // 16 KB from other software
      Entry(0, "NEXT    TXT", 0, 5, {31}),
      Entry(0xE5, "BIG     COM", 0, 7, {40}),    // a marked namesake: its own line
      Entry(0, "THREE   DAT", 2, 10, {50, 51}),  // three entries, out of order
      Entry(0, "THREE   DAT", 0, 128, {41, 42, 43, 44, 45, 46, 47, 48}),
      Entry(0, "THREE   DAT", 1, 128, {49}),
  });
  const std::vector<CpmFileGroup> groups = GroupCpmDirectory(dir);
  const std::vector<std::string> lines = CpmListLines(groups);
  ASSERT_EQ(lines.size(), 5u);
  EXPECT_EQ(lines[0],
            "001   BIG     .COM   38400" + std::string(11, ' ') + " ab Block  16 : 300");
  EXPECT_EQ(groups[0].entries, (std::vector<size_t>{0, 1}));
  EXPECT_EQ(groups[1].records, 128u);  // not merged with NEXT.TXT
  EXPECT_EQ(groups[2].records, 5u);
  EXPECT_TRUE(groups[3].marked());
  // Groups stand in the order of their first entry, so the marked one at position 4 comes before
  // THREE at 5 to 7.
  EXPECT_EQ(groups[3].entries, (std::vector<size_t>{4}));
  // The entry stored first has extent 2 and sets the count; the one after it has extent 0 and sets
  // the first block.
  EXPECT_EQ(groups[4].records, 2u * 128 + 10);
  EXPECT_EQ(groups[4].first_block, 41u);  // the lowest extent's

  // S1 holds a byte count elsewhere; it is not part of the extent.
  CpmDirectory s1 = Dir({Entry(0, "A       COM", 0, 1, {16})});
  s1[0].bytes[13] = 100;
  EXPECT_EQ(GroupCpmDirectory(s1)[0].records, 1u);
  // One step in S2 adds 32 * 128 = 4096 records to the one that RC gives.
  s1[0].bytes[14] = 1;  // S2 counts 32 extents
  EXPECT_EQ(GroupCpmDirectory(s1)[0].records, 32u * 128 + 1);
  EXPECT_TRUE(GroupCpmDirectory(Dir({})).empty());
}

TEST(CpmListTest, LastUsedBlockAndSummary) {
  const CpmDriveLayout c = CpmLayoutFor({500, 16, 32}, kCpmDriveC);
  const CpmDriveLayout d = CpmLayoutFor({500, 16, 32}, kCpmDriveD);
  // With no live file the result is 15, the directory's own last block, so the block after it is
  // still the first one for data.
  EXPECT_EQ(LastUsedBlock(Dir({})), 15u);
  EXPECT_EQ(NextFreeEntryPosition(Dir({})), 0u);
  EXPECT_EQ(CpmSummaryLine(c, Dir({})), " 16 MB\t      0 kB\t  0");

  // A marked entry at the end counts as free, its blocks too.
  const CpmDirectory dir =
      Dir({Entry(0, "A       COM", 0, 64, {16, 17}), Entry(0, "B       COM", 0, 8, {18}),
           Entry(0xE5, "C       COM", 0, 8, {19})});
  EXPECT_EQ(LastUsedBlock(dir), 18u);
  EXPECT_EQ(NextFreeEntryPosition(dir), 2u);
  // Blocks 16 to 18 at 4 kB each make the 12 kB; block 19 belongs only to the marked entry.
  EXPECT_EQ(CpmSummaryLine(c, dir), " 16 MB\t     12 kB\t  3");
  EXPECT_EQ(CpmSummaryLine(d, Dir({}, 4096)), " 16 MB\t      0 kB\t  0");

  // Blocks out of order: the highest live block is what new data must avoid.
  const CpmDirectory fragmented = Dir(
      {Entry(0, "HIGH    COM", 0, 8, {40}), Entry(0, "LOW     COM", 0, 8, {20, 0, 99})});
  // The 0 between 20 and 99 does not end the search through an entry's blocks.
  EXPECT_EQ(LastUsedBlock(fragmented), 99u);
  // Entries with user 0 but no name still occupy their position.
  CpmDirectory zero = Dir({});
  // Positions 0 to 2046 are free here, yet the result is 2048: it is the place after the last live
  // entry, and a value equal to the directory size means that no place is left there.
  zero[2047] = CpmDirEntry{};
  EXPECT_EQ(NextFreeEntryPosition(zero), 2048u);
  EXPECT_TRUE(GroupCpmDirectory(zero).empty());
}

TEST(CpmFindTest, FindEntryByKey) {
  const CpmDirectory dir =
      Dir({Entry(0xE5, "TEST    COM", 0, 1, {16}), Entry(0, "test    com", 0, 1, {17}),
           Entry(0, "OTHER   TXT", 0, 1, {18})});
  // The search takes marked entries too and returns the first match, so a caller has to look at
  // the user byte.
  CpmFindResult r = FindCpmEntry(dir, "TEST    .COM");
  EXPECT_EQ(r.status, CpmFindStatus::kFound);
  EXPECT_EQ(r.position, 0u);
  EXPECT_EQ(r.user, 0xE5);
  // The third argument is the position to start from; past the marked entry, the lower-case name
  // matches the same key.
  r = FindCpmEntry(dir, "TEST    .COM", 1);
  EXPECT_EQ(r.position, 1u);
  EXPECT_EQ(r.user, 0);
  EXPECT_EQ(FindCpmEntry(dir, "TEST    .COM", 2).status, CpmFindStatus::kNotFound);
  // A key is exactly 12 characters: eight for the name, a point, three for the type. These two
  // have 8 and 13.
  EXPECT_EQ(FindCpmEntry(dir, "TEST.COM").status, CpmFindStatus::kBadKeyLength);
  EXPECT_EQ(FindCpmEntry(dir, "TEST    .COMX").status, CpmFindStatus::kBadKeyLength);
  EXPECT_EQ(CpmBadKeyText(), "Dateiname nicht korrekt (Länge)");
  // The first match is marked, so the check has to go on to the live entry behind it.
  EXPECT_TRUE(CpmLiveNameExists(dir, "TEST    .COM"));
  EXPECT_FALSE(
      CpmLiveNameExists(Dir({Entry(0xE5, "TEST    COM", 0, 1, {16})}), "TEST    .COM"));
}

TEST(CpmFindTest, GroupByKeyMarkAndNumber) {
  // Two groups with the same key and mark (users 0xE5 and 3): the list
  // number decides.
  const CpmDirectory dir =
      Dir({Entry(0xE5, "DUP     COM", 0, 1, {16}), Entry(3, "DUP     COM", 0, 2, {17}),
           Entry(0, "DUP     COM", 0, 3, {18})});
  ASSERT_EQ(GroupCpmDirectory(dir).size(), 3u);
  // User 3 counts as marked just like 0xE5, so key and mark alone would fit both groups.
  EXPECT_EQ(FindCpmGroup(dir, "DUP     .COM", true, 1)->user, 0xE5);
  EXPECT_EQ(FindCpmGroup(dir, "DUP     .COM", true, 2)->user, 3);
  EXPECT_EQ(FindCpmGroup(dir, "DUP     .COM", false, 3)->entries, std::vector<size_t>{2});
  EXPECT_FALSE(FindCpmGroup(Dir({}), "DUP     .COM", true, 1));
  // A display name matches in either case, and the live group wins although two marked ones come
  // before it in the list.
  EXPECT_EQ(FindCpmGroupByDisplayName(dir, "dup.com")->user, 0);
  EXPECT_FALSE(FindCpmGroupByDisplayName(dir, "DUP.CO"));
}

}  // namespace
}  // namespace sektorix
