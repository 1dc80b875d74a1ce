/*
 * Runs the mark, unmark, rename and name check operations on small CP/M directories built in
 * memory, without any device. The action tests group the directory, pick a group by name and
 * state, hand it over with the directory, and then compare the status, the positions reported and
 * the entries. The actions change the directory in place, while a group keeps describing the state
 * it was taken from. It therefore has to be fetched again after a change, and one test passes an
 * old group on purpose to get the refusal.
 */
#include "core/cpm/cpm_actions.h"

#include <gtest/gtest.h>

#include "app/texts/cpm_texts.h"
#include "core/cpm/cpm_directory.h"
#include "core/util/text.h"
#include "tests/core/cpm/cpm_test_util.h"

namespace sektorix {
namespace {

using testing::Dir;
using testing::Entry;

// A marked and a live file may have the same name, so both name and state have to match; the first
// match wins. The group is returned by value because the list it comes from ends with the loop. A
// miss records a failure but does not stop the test, which goes on with an empty group.
CpmFileGroup GroupNamed(const CpmDirectory& dir, const char* display, bool marked) {
  for (const CpmFileGroup& g : GroupCpmDirectory(dir)) {
    if (g.marked() == marked && CpmDisplayName(g.Key()) == display) return g;
  }
  ADD_FAILURE() << display;
  return {};
}

const CpmDriveLayout kDriveC = CpmLayoutFor({500, 1, 32}, kCpmDriveC);
const CpmDriveLayout kDriveD = CpmLayoutFor({500, 1, 32}, kCpmDriveD);

TEST(CpmActionsTest, MarkAndUnmarkChangeExactlyTheGroup) {
  // BIG.COM sits at positions 0 and 2 with another file between them, so the action has to follow
  // the group's positions and not a range.
  CpmDirectory dir = Dir(
      {Entry(0, "BIG     COM", 1, 128, {16, 17, 18, 19, 20, 21, 22, 23}),
       Entry(0, "OTHER   TXT", 0, 1, {26}), Entry(0, "BIG     COM", 2, 44, {24, 25})});
  const CpmDirectory original = dir;
  const CpmFileGroup big = GroupNamed(dir, "BIG.COM", false);
  CpmActionResult r = MarkCpmGroup(dir, big);
  ASSERT_EQ(r.status, CpmActionStatus::kDone);
  EXPECT_EQ(r.changed, (std::vector<size_t>{0, 2}));
  for (size_t pos = 0; pos < dir.size(); ++pos) {
    const bool in_group = pos == 0 || pos == 2;
    EXPECT_EQ(dir[pos].user(), in_group ? 0xE5 : original[pos].user()) << pos;
  }
  const auto lines = CpmListLines(GroupCpmDirectory(dir));
  ASSERT_EQ(lines.size(), 2u);
  // The star after the number is the mark of a deleted file in the listing.
  EXPECT_EQ(lines[0].substr(0, 18), "001 * BIG     .COM");

  // big was taken while its entries were live. They now have user E5, so the group no longer
  // matches the directory and is refused before its state matters.
  EXPECT_EQ(MarkCpmGroup(dir, big).status, CpmActionStatus::kGroupChanged);
  const CpmFileGroup marked = GroupNamed(dir, "BIG.COM", true);
  EXPECT_EQ(MarkCpmGroup(dir, marked).status, CpmActionStatus::kAlreadyMarked);
  r = UnmarkCpmGroup(dir, marked, kDriveC);
  ASSERT_EQ(r.status, CpmActionStatus::kDone);
  EXPECT_TRUE(r.kept.empty());
  // Unmarking sets user 0, which these entries had before, so the directory must be the same again
  // in each byte.
  EXPECT_EQ(dir, original);
  // The old group matches the directory once more, so the answer is now about its state and not
  // about a change.
  EXPECT_EQ(UnmarkCpmGroup(dir, big, kDriveC).status, CpmActionStatus::kNotMarked);
}

// An undelete brings back the marked entries that make one whole file, from
// its first extent up to the first entry that is not full, and refuses what
// would come back broken. Drive C: holds 2 extents an entry, D: 4.
TEST(CpmActionsTest, UndeleteRevivesTheConsistentFileOnly) {
  // Full on C:: EX 1 with RC 128 is 256 records in 8 blocks of 4 KB, so a second entry may follow.
  // big2 goes on with 57 records in 2 blocks.
  const auto big1 = Entry(0xE5, "A       COM", 1, 128, {16, 17, 18, 19, 20, 21, 22, 23});
  const auto big2 = Entry(0xE5, "A       COM", 2, 57, {24, 25});
  // Also a first part, but with 40 records it is not full and so ends the file.
  const auto small = Entry(0xE5, "A       COM", 0, 40, {30, 31});
  struct Case {
    const char* what;
    std::vector<CpmDirEntry> entries;
    CpmActionStatus status;
    std::vector<size_t> revived;
    // Positions that belong to the group but stay marked because they are not part of the revived
    // file.
    std::vector<size_t> kept;
    const CpmDriveLayout* drive = &kDriveC;
  };
  // EX 2 and EX 3 both fall into the second entry on C:, which makes two versions of that part.
  // 100 records need 4 blocks, and block 9 lies in the directory. On D: an entry is full only at
  // EX 3, so EX 1 with RC 128, 256 records in 4 blocks of 8 KB, ends the file and the entry with
  // EX 4 stays behind.
  const Case cases[] = {
      {"two full parts", {big1, big2}, CpmActionStatus::kDone, {0, 1}, {}},
      {"parts in reverse order", {big2, big1}, CpmActionStatus::kDone, {0, 1}, {}},
      // A file saved into the first free entry over an older one: the old
      // second extent lies behind the new file's end.
      {"an old extent behind the end", {small, big2}, CpmActionStatus::kDone, {0}, {1}},
      {"two first parts", {big1, small, big2}, CpmActionStatus::kSeveralVersions, {}, {}},
      {"two second parts",
       {big1, big2, Entry(0xE5, "A       COM", 3, 1, {26})},
       CpmActionStatus::kSeveralVersions,
       {},
       {}},
      {"no first part", {big2}, CpmActionStatus::kNoFirstExtent, {}, {}},
      {"blocks missing",
       {Entry(0xE5, "A       COM", 0, 100, {16})},
       CpmActionStatus::kBlocksMissing,
       {},
       {}},
      {"a block twice",
       {Entry(0xE5, "A       COM", 0, 64, {16, 16})},
       CpmActionStatus::kBlockTwice,
       {},
       {}},
      {"a block outside",
       {Entry(0xE5, "A       COM", 0, 1, {9})},
       CpmActionStatus::kBlockOutside,
       {},
       {}},
      {"RC above 128",
       {Entry(0xE5, "A       COM", 0, 200, {16, 17, 18, 19})},
       CpmActionStatus::kRcTooHigh,
       {},
       {}},
      {"a block of a live file",
       {small, Entry(0, "B       COM", 0, 1, {31})},
       CpmActionStatus::kBlocksInUse,
       {},
       {}},
      // On D: an entry of 4 extents is full with EX 3 and RC 128.
      {"D: full first entry, second",
       {Entry(0xE5, "A       COM", 3, 128, {16, 17, 18, 19, 20, 21, 22, 23}),
        Entry(0xE5, "A       COM", 4, 1, {24})},
       CpmActionStatus::kDone,
       {0, 1},
       {},
       &kDriveD},
      {"D: EX 1 ends the file",
       {Entry(0xE5, "A       COM", 1, 128, {16, 17, 18, 19}),
        Entry(0xE5, "A       COM", 4, 1, {24})},
       CpmActionStatus::kDone,
       {0},
       {1},
       &kDriveD},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    CpmDirectory dir = Dir({});
    // The entries go to the positions from 0 on, so the numbers in revived and kept are also
    // indexes into the case's own list.
    std::copy(c.entries.begin(), c.entries.end(), dir.begin());
    const CpmDirectory before = dir;
    const CpmActionResult r =
        UnmarkCpmGroup(dir, GroupNamed(dir, "A.COM", true), *c.drive);
    EXPECT_EQ(r.status, c.status);
    // Each refusal needs a text to show; only kDone may come without one.
    EXPECT_FALSE(CpmActionText(r.status).empty() && r.status != CpmActionStatus::kDone);
    EXPECT_EQ(r.changed, c.revived);
    EXPECT_EQ(r.kept, c.kept);
    for (size_t pos = 0; pos < dir.size(); ++pos) {
      const bool revived =
          std::find(c.revived.begin(), c.revived.end(), pos) != c.revived.end();
      // Kept entries and live files must have their old user byte. For a refusal revived is empty,
      // so this covers the whole directory.
      EXPECT_EQ(dir[pos].user(), revived ? 0 : before[pos].user()) << pos;
    }
  }
}

TEST(CpmActionsTest, UnmarkRefusals) {
  // A live file of the same name (case ignored): refused, nothing changed.
  CpmDirectory dir =
      Dir({Entry(0xE5, "A       COM", 0, 1, {16}), Entry(0, "a       com", 0, 1, {17})});
  const CpmDirectory before = dir;
  CpmActionResult r = UnmarkCpmGroup(dir, GroupNamed(dir, "A.COM", true), kDriveC);
  EXPECT_EQ(r.status, CpmActionStatus::kLiveFileExists);
  EXPECT_TRUE(r.changed.empty());
  EXPECT_EQ(dir, before);
  EXPECT_FALSE(CpmActionText(r.status).empty());

  // Its blocks belong to a file added since: refused.
  dir = Dir(
      {Entry(0xE5, "A       COM", 0, 16, {16, 17}), Entry(0, "B       COM", 0, 1, {17})});
  // Block 17 is now B.COM's; reviving A.COM would leave two live files on it.
  EXPECT_EQ(UnmarkCpmGroup(dir, GroupNamed(dir, "A.COM", true), kDriveC).status,
            CpmActionStatus::kBlocksInUse);
  // Another user's namesake is no live file of user 0, but user 3 unmarks to 0.
  dir =
      Dir({Entry(3, "A       COM", 0, 1, {16}), Entry(0xE5, "A       COM", 0, 1, {17})});
  EXPECT_EQ(UnmarkCpmGroup(dir, GroupNamed(dir, "A.COM", true), kDriveC).status,
            CpmActionStatus::kDone);
  // User 3 is treated as marked just like E5, but as a group of its own. GroupNamed finds it first
  // at position 0, so the E5 entry of the same name stays as it is.
  EXPECT_EQ(dir[0].user(), 0);
  EXPECT_EQ(dir[1].user(), 0xE5);
}

TEST(CpmActionsTest, Rename) {
  CpmDirectory dir = Dir(
      {Entry(0, "BIG     COM", 1, 128, {16, 17, 18, 19, 20, 21, 22, 23}),
       Entry(0, "BIG     COM", 2, 44, {24, 25}), Entry(0xE5, "GONE    TXT", 0, 1, {26})});
  const CpmFileGroup big = GroupNamed(dir, "BIG.COM", false);
  // The file's own present name is refused too: the comparison does not leave out the group being
  // renamed.
  EXPECT_EQ(RenameCpmGroup(dir, big, "BIG     COM").status, CpmActionStatus::kNameExists);
  // Names of marked files count as taken, and case makes no difference.
  EXPECT_EQ(RenameCpmGroup(dir, big, "gone    txt").status, CpmActionStatus::kNameExists);
  // The name has to come as all 11 characters, padded with blanks.
  EXPECT_EQ(RenameCpmGroup(dir, big, "SHORT").status, CpmActionStatus::kBadName);
  // big can still be used here, because the refused calls left the directory alone.
  const CpmActionResult r = RenameCpmGroup(dir, big, "NEW        ");
  ASSERT_EQ(r.status, CpmActionStatus::kDone);
  EXPECT_EQ(r.changed, (std::vector<size_t>{0, 1}));
  const auto lines = CpmListLines(GroupCpmDirectory(dir));
  // Skips the number, the mark and the blanks around it in the listing line.
  EXPECT_EQ(lines[0].substr(6, 12), "NEW     .   ");
  EXPECT_EQ(CpmDisplayName(GroupCpmDirectory(dir)[0].Key()), "NEW.");
  EXPECT_EQ(dir[0].extent(), 1u);  // only the name changed
  EXPECT_EQ(dir[1].block(1), 25);
}

TEST(CpmActionsTest, ValidateName) {
  const CpmDirectory dir =
      Dir({Entry(0xE5, "OLD     TXT", 0, 1, {16}), Entry(0, "TEST    COM", 0, 1, {17})});
  // Blanks and the tab are dropped, letters become capitals, and each part is padded to its width
  // of 8 or 3.
  CpmNameCheck c = ValidateCpmName("  new\t ", " c ", dir);
  EXPECT_TRUE(c.ok);
  EXPECT_EQ(c.name11, "NEW     C  ");
  c = ValidateCpmName("prog", "", dir);
  EXPECT_EQ(c.name11, "PROG       ");
  // Parts that are too long are cut to 8 and 3 characters, not refused.
  c = ValidateCpmName("ABCDEFGHIJ", "COMX", dir);
  EXPECT_EQ(c.name11, "ABCDEFGHCOM");
  // A type may be empty but a name may not; one made only of blanks or control characters counts
  // as empty.
  for (const char* empty : {"", "   ", "\t", "\x01"}) {
    c = ValidateCpmName(empty, "COM", dir);
    EXPECT_FALSE(c.ok);
    EXPECT_EQ(CpmNameProblemText(c.problem), kCpmNameInvalidText);
  }
  c = ValidateCpmName("test", "com", dir);  // the current name
  EXPECT_FALSE(c.ok);
  EXPECT_EQ(CpmNameProblemText(c.problem), kCpmNameExistsText);
  EXPECT_EQ(CpmNameProblemText(ValidateCpmName("OLD", "TXT", dir).problem),
            kCpmNameExistsText);  // marked
  EXPECT_EQ(CpmNameTooLongText(), "Originalname zu lang, ändern.");
}

}  // namespace
}  // namespace sektorix
