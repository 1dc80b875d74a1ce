/*
 * Checks that reading a file follows its directory entries in extent order, stays inside the drive
 * and gives no bytes on failure. Each read test writes entries into a directory, groups them with
 * GroupCpmDirectory and passes a group to ReadCpmFile together with the directory it came from.
 * FencedDevice stands between reader and medium where the place or the number of transfers
 * matters. The last test covers turning a CP/M name into a PC file name.
 */
#include "core/cpm/cpm_file.h"

#include <gtest/gtest.h>

#include "app/texts/cpm_texts.h"
#include "core/cpm/cpm_directory.h"
#include "tests/core/cpm/cpm_test_util.h"

namespace sektorix {
namespace {

using testing::CpmMedium;
using testing::Entry;

// A device that fails the test on any transfer outside [begin, end).
class FencedDevice : public SectorDevice {
 public:
  // Keeps only a reference, so the inner device has to outlive the fence. Both limits are byte
  // offsets on the whole medium.
  FencedDevice(SectorDevice& inner, uint64_t begin, uint64_t end)
      : inner_(inner), begin_(begin), end_(end) {}
  // A transfer may end exactly at end_. The checks are not fatal: a stray read is reported and
  // still passed on, so the test runs to its end.
  IoResult Read(uint64_t offset, void* buffer, size_t length) override {
    EXPECT_GE(offset, begin_);
    EXPECT_LE(offset + length, end_);
    ++reads_;
    return inner_.Read(offset, buffer, length);
  }
  IoResult Write(uint64_t offset, const void* buffer, size_t length) override {
    ADD_FAILURE() << "write";
    return inner_.Write(offset, buffer, length);
  }
  std::optional<uint64_t> Length() const override { return inner_.Length(); }
  std::optional<DriveGeometry> Geometry() const override { return inner_.Geometry(); }
  int reads_ = 0;

 private:
  SectorDevice& inner_;
  uint64_t begin_, end_;
};

TEST(CpmReadTest, FollowsBlocksInExtentOrder) {
  CpmMedium m(kCpmDriveC);
  CpmDirectory dir = m.ReadDir();
  // 300 records: extent 2 stored first, blocks scattered.
  dir[0] = Entry(0, "FRAG    DAT", 2, 44, {100, 101, 30});
  dir[1] = Entry(0, "FRAG    DAT", 1, 128, {20, 21, 22, 50, 51, 52, 53, 90});
  const uint16_t order[] = {20, 21, 22, 50, 51, 52, 53, 90, 100, 101, 30};
  // Each block is filled with its place in the file, so byte i must read i / 4096 + 1 and a
  // swapped block shows at once.
  for (size_t i = 0; i < 11; ++i)
    std::fill_n(m.BlockData(order[i]), 4096, uint8_t(i + 1));
  const auto groups = GroupCpmDirectory(dir);
  ASSERT_EQ(groups.size(), 1u);
  FencedDevice fenced(m.device, uint64_t{m.drive.first_sector} * 512,
                      (uint64_t{m.drive.first_sector} + kCpmDriveSectors) * 512);
  const CpmFileData file = ReadCpmFile(fenced, m.drive, dir, groups[0]);
  ASSERT_EQ(file.status, CpmReadStatus::kOk);
  ASSERT_EQ(file.bytes.size(), 38400u);
  for (size_t i = 0; i < file.bytes.size(); ++i) {
    ASSERT_EQ(file.bytes[i], i / 4096 + 1) << i;
  }
  // Neighbouring blocks are fetched in one transfer, even across two reads' worth of entries only
  // if their numbers follow on; 90 and 100 do not.
  EXPECT_EQ(fenced.reads_, 4);  // runs 20-22, 50-53, 90, 100-101; block 30 not needed
}

TEST(CpmReadTest, LargerThan64KAndSixtyThreeSectors) {
  CpmMedium m(kCpmDriveD, 63);
  CpmDirectory dir = m.ReadDir();
  // Extent 3 with RC 128 ends at record 512, exactly 64 KB in eight 8 KB blocks. The single record
  // of extent 4 then starts at byte 65536, past what 16 bits can count.
  dir[0] = Entry(0, "BIG     DAT", 3, 128, {16, 17, 18, 19, 20, 21, 22, 23});
  dir[1] = Entry(0, "BIG     DAT", 4, 1, {2031});  // the drive's last block
  m.BlockData(2031)[0] = 0xAB;
  m.BlockData(16)[0] = 0xCD;
  EXPECT_EQ(m.BlockData(16) - m.device.data().data(),
            static_cast<ptrdiff_t>((m.drive.first_sector + 504) * 512));
  const CpmFileData file = ReadCpmFile(m.device, m.drive, dir, GroupCpmDirectory(dir)[0]);
  ASSERT_EQ(file.status, CpmReadStatus::kOk);
  ASSERT_EQ(file.bytes.size(), 513u * 128);
  EXPECT_EQ(file.bytes[0], 0xCD);
  EXPECT_EQ(file.bytes[65536], 0xAB);
}

TEST(CpmReadTest, HostileDirectoriesNeverReadOutsideTheDrive) {
  struct Case {
    const char* what;
    CpmDirEntry entry;
    CpmReadStatus status;
  };
  // Drive C has data blocks 16 to 4095. "Block 65535" also lists too few blocks, three where 128
  // records need four, so the outside block is what gets reported. RC 255 is 32640 bytes and fits
  // the eight blocks listed; RC 200 has just one block.
  const Case cases[] = {
      {"block past the drive", Entry(0, "A       COM", 0, 8, {4096}),
       CpmReadStatus::kBlockOutsideDrive},
      {"block 65535", Entry(0, "A       COM", 0, 128, {16, 17, 65535}),
       CpmReadStatus::kBlockOutsideDrive},
      {"directory block", Entry(0, "A       COM", 0, 8, {3}),
       CpmReadStatus::kBlockOutsideDrive},
      {"first block 0", Entry(0, "A       COM", 0, 8, {0, 17}),
       CpmReadStatus::kMissingBlocks},
      {"RC above 128", Entry(0, "A       COM", 0, 255, {16, 17, 18, 19, 20, 21, 22, 23}),
       CpmReadStatus::kOk},
      {"RC above 128, few blocks", Entry(0, "A       COM", 0, 200, {16}),
       CpmReadStatus::kMissingBlocks},
      {"huge extent", Entry(0, "A       COM", 2047, 255, {16, 17}),
       CpmReadStatus::kMissingBlocks},
  };
  CpmMedium m(kCpmDriveC);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    CpmDirectory dir = m.ReadDir();
    dir[0] = c.entry;
    // Shares block 16 with several cases; two files claiming one block must not disturb the list
    // or the read.
    dir[1] = Entry(0, "B       COM", 0, 1, {16});
    const auto groups = GroupCpmDirectory(dir);
    const auto lines = CpmListLines(groups);  // lists without trouble
    ASSERT_EQ(lines.size(), 2u);
    FencedDevice fenced(m.device, uint64_t{m.drive.first_sector} * 512,
                        (uint64_t{m.drive.first_sector} + kCpmDriveSectors) * 512);
    const CpmFileData file = ReadCpmFile(fenced, m.drive, dir, groups[0]);
    EXPECT_EQ(file.status, c.status);
    // The whole block list is checked before the first transfer, so a refused file costs no read
    // and leaves no partial data.
    if (c.status != CpmReadStatus::kOk) {
      EXPECT_TRUE(file.bytes.empty());
      EXPECT_EQ(fenced.reads_, 0);
      EXPECT_FALSE(CpmReadText(c.status).empty());
    }
    EXPECT_FALSE(CpmSummaryLine(m.drive, dir).empty());
  }
}

TEST(CpmReadTest, StaleGroupAndShortMedium) {
  CpmMedium m(kCpmDriveC);
  CpmDirectory dir = m.ReadDir();
  dir[0] = Entry(0, "A       COM", 0, 1, {16});
  const CpmFileGroup group = GroupCpmDirectory(dir)[0];
  CpmDirectory changed = dir;
  // The group still describes a live file while its entry is now marked; reading with it must be
  // refused.
  changed[0].set_user(0xE5);
  EXPECT_EQ(ReadCpmFile(m.device, m.drive, changed, group).status,
            CpmReadStatus::kGroupChanged);
  // The medium ends where block 16 would begin, so the entry is valid but its first data transfer
  // fails.
  MemoryDevice short_medium((m.drive.first_sector + 128) * 512);  // directory only
  const CpmFileData file = ReadCpmFile(short_medium, m.drive, dir, group);
  EXPECT_EQ(file.status, CpmReadStatus::kIoError);
  EXPECT_TRUE(file.bytes.empty());
}

TEST(CpmPcNameTest, SafeNames) {
  EXPECT_EQ(CpmPcFileName("TEST.COM"), "TEST.COM");
  EXPECT_EQ(CpmPcFileName("A/B\\C:D*.?\"<"), "A_B_C_D_.___");
  EXPECT_EQ(CpmPcFileName("X|>\x01\x1F.\x7F"), "X____._");
  // These five bytes have no character in Windows-1252; 0xE4 has one and stays.
  EXPECT_EQ(CpmPcFileName("A\x81\x8D\x8F\x90\x9D.\xE4"), "A_____.\xE4");
  EXPECT_EQ(CpmPcFileName("."), "_");
  EXPECT_EQ(CpmPcFileName(".."), "__");
  EXPECT_EQ(CpmPcFileName(""), "_");
  // Device names are reserved on Windows even with an extension and in either case, hence the
  // prefix; COM10 is not one of them.
  EXPECT_EQ(CpmPcFileName("CON.COM"), "_CON.COM");
  EXPECT_EQ(CpmPcFileName("lpt1.txt"), "_lpt1.txt");
  EXPECT_EQ(CpmPcFileName("COM10.TXT"), "COM10.TXT");
  EXPECT_EQ(CpmPcFileName("NEW."), "NEW.");
}

}  // namespace
}  // namespace sektorix
