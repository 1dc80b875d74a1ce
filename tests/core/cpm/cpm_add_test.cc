/*
 * Tests the two steps before a PC file goes onto a CP/M drive: deriving a name from the PC name,
 * and planning the directory entries from the file's size. A plan only returns entries with their
 * positions and leaves the directory as it is. The layout test therefore puts them into a copy and
 * groups that, to see that the listing gives the same number of records back. The refusals are
 * tried on both sides of the limits.
 */
#include "core/cpm/cpm_add.h"

#include <gtest/gtest.h>

#include "app/texts/cpm_texts.h"
#include "core/cpm/cpm_directory.h"
#include "core/util/text.h"
#include "tests/core/cpm/cpm_test_util.h"

namespace sektorix {
namespace {

using testing::Dir;
using testing::Entry;

TEST(CpmProposeTest, Proposals) {
  struct Case {
    const char* pc;
    bool dialog;
    const char* key;
    // 0 for no message, 1 for a name that exists, 2 for a name that is too long.
    int state;
  };
  // The type is made of the last three characters of the PC name, dot included: "prog.c" ends in
  // "g.c" and gives G.C, "a.b" gives A.B. Where the form of the name calls for the dialog, the key
  // is the PC name unchanged.
  const Case cases[] = {
      {"test.com", false, "TEST    .COM", 0},
      {"prog.c", false, "PROG    .G.C", 0},
      {"a.b", false, "A       .A.B", 0},
      {"abcdefgh.txt", false, "ABCDEFGH.TXT", 0},
      {"\xE4rger.txt", false, "\xE4RGER   .TXT", 0},  // umlauts stay
      {"abcdefghijkl.m", true, "abcdefghijkl.m", 2},  // 14 characters
      {"abcdefghi.c", true, "abcdefghi.c", 2},        // base of 9
      {"README", true, "README", 0},
      {".profile", true, ".profile", 0},
      {"ab", true, "ab", 0},
  };
  for (const Case& c : cases) {
    const CpmNameProposal p = ProposeCpmName(c.pc);
    SCOPED_TRACE(c.pc);
    EXPECT_EQ(p.needs_dialog, c.dialog);
    EXPECT_EQ(p.key, c.key);
    EXPECT_EQ(p.message_state, c.state);
  }
  // With the flag for an existing name set, the key is still formed as usual, but the dialog is
  // needed to change it.
  const CpmNameProposal exists = ProposeCpmName("test.com", true);
  EXPECT_TRUE(exists.needs_dialog);
  EXPECT_EQ(exists.key, "TEST    .COM");
  EXPECT_EQ(exists.message_state, 1);
  EXPECT_EQ(CpmKeyOfName11("TEST    COM"), "TEST    .COM");
}

struct Layout {
  // blocks is the number of blocks in the entry, not a block number.
  uint32_t extent, rc, blocks;
};

TEST(CpmPlanTest, EntryLayouts) {
  struct Case {
    int drive;
    uint64_t size;
    std::vector<Layout> entries;
  };
  // Records are rounded up. 40000 bytes are 313 records: 256 fill the first entry, and 57 are left
  // for EX 2. On C: 384 records leave 128 for the second entry, written as EX 3 with RC 0 and not
  // as EX 2 with RC 128. Exactly 256 records give a full entry and one with RC 0 and no blocks.
  const Case cases[] = {
      {kCpmDriveD, 1000, {{0, 8, 1}}},
      {kCpmDriveC, 20000, {{1, 29, 5}}},
      {kCpmDriveC, 40000, {{1, 128, 8}, {2, 57, 2}}},
      {kCpmDriveC, 32768, {{1, 128, 8}, {2, 0, 0}}},
      {kCpmDriveC, 384 * 128, {{1, 128, 8}, {3, 0, 4}}},
      {kCpmDriveC, 65535, {{1, 128, 8}, {3, 128, 8}}},
      {kCpmDriveC, 16384, {{1, 0, 4}}},
      {kCpmDriveD, 65535, {{3, 128, 8}}},  // 512 records
      {kCpmDriveE, 65408, {{3, 127, 8}}},
      {kCpmDriveE, 1, {{0, 1, 1}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.drive) + ": " + std::to_string(c.size));
    const CpmDriveLayout drive = CpmLayoutFor({500, 16, 32}, c.drive);
    const CpmDirectory dir = Dir({}, drive.dir_entries);
    const CpmAddPlan plan = PlanCpmAdd(dir, drive, c.size, "FILE    DAT");
    ASSERT_EQ(plan.status, CpmAddStatus::kOk);
    ASSERT_EQ(plan.entries.size(), c.entries.size());
    EXPECT_EQ(plan.first_block, 16u);
    uint32_t block = 16;
    for (size_t i = 0; i < c.entries.size(); ++i) {
      const CpmDirEntry& e = plan.entries[i].entry;
      EXPECT_EQ(plan.entries[i].position, i);
      EXPECT_EQ(e.user(), 0);
      EXPECT_EQ(e.extent(), c.entries[i].extent);
      EXPECT_EQ(e.bytes[13], 0);
      EXPECT_EQ(e.rc(), c.entries[i].rc);
      for (uint32_t b = 0; b < 8; ++b) {
        // The blocks follow one another without gaps, across entries too, and unused places must
        // be 0.
        EXPECT_EQ(e.block(static_cast<int>(b)), b < c.entries[i].blocks ? block + b : 0u);
      }
      block += c.entries[i].blocks;
    }
    // The listing gives the file's records back.
    CpmDirectory added = dir;
    for (const auto& p : plan.entries) added[p.position] = p.entry;
    const auto groups = GroupCpmDirectory(added);
    ASSERT_EQ(groups.size(), 1u);
    // Shows that the forms with RC 0 are read back right: EX 3 with RC 0 stands for 384 records.
    EXPECT_EQ(groups[0].records, (c.size + 127) / 128);
    EXPECT_EQ(groups[0].first_block, 16u);
  }
}

TEST(CpmPlanTest, Refusals) {
  const CpmDriveLayout c = CpmLayoutFor({500, 16, 32}, kCpmDriveC);
  const CpmDirectory empty = Dir({});
  EXPECT_EQ(PlanCpmAdd(empty, c, 65535, "A       COM").status, CpmAddStatus::kOk);
  EXPECT_EQ(PlanCpmAdd(empty, c, 65536, "A       COM").status, CpmAddStatus::kTooLong);
  EXPECT_EQ(PlanCpmAdd(empty, c, 0, "A       COM").status, CpmAddStatus::kEmpty);
  EXPECT_EQ(PlanCpmAdd(empty, c, 10, "A.COM").status, CpmAddStatus::kBadName);
  EXPECT_EQ(CpmAddText(CpmAddStatus::kTooLong), "Ausgewählte Datei zu lang (max. 64k)");
  EXPECT_EQ(CpmAddText(CpmAddStatus::kEmpty), "Ausgewählte Datei ungültig (Länge 0)");

  // The last position is live: no room behind it, even with free ones before.
  CpmDirectory full = Dir({});
  full[2047] = Entry(0, "LAST    COM", 0, 1, {16});
  EXPECT_EQ(PlanCpmAdd(full, c, 10, "A       COM").status, CpmAddStatus::kDirectoryFull);
  // One position left: a one-entry file fits, a two-entry file does not.
  full[2047] = Entry(0xE5, "LAST    COM", 0, 1, {16});
  // The highest live position is now 2046. The marked entry behind it may be overwritten.
  full[2046] = Entry(0, "LAST    COM", 0, 1, {16});
  EXPECT_EQ(PlanCpmAdd(full, c, 10, "A       COM").status, CpmAddStatus::kOk);
  EXPECT_EQ(PlanCpmAdd(full, c, 40000, "A       COM").status,
            CpmAddStatus::kDirectoryFull);

  // Blocks: up to the drive's last block and not one behind it.
  const CpmDirectory near_end = Dir({Entry(0, "X       COM", 0, 1, {4094})});
  // Blocks are given out behind the highest one in use, even if lower ones are free. Behind 4094
  // only 4095 is left: 4096 bytes fill it, and 4097 would need a second block.
  EXPECT_EQ(PlanCpmAdd(near_end, c, 4096, "A       COM").status, CpmAddStatus::kOk);
  EXPECT_EQ(PlanCpmAdd(near_end, c, 4097, "A       COM").status,
            CpmAddStatus::kDriveFull);
  const CpmDirectory hostile = Dir({Entry(0, "X       COM", 0, 1, {65535})});
  // 65535 is the largest 16-bit number. Counting on from it in 16 bits would wrap to 0, so the
  // plan must end with a full drive instead.
  EXPECT_EQ(PlanCpmAdd(hostile, c, 1, "A       COM").status, CpmAddStatus::kDriveFull);
}

}  // namespace
}  // namespace sektorix
