/*
 * Exercises marking, unmarking, renaming and name checks on small directories held in memory. Each
 * test builds a CpmDirectory with Dir and Entry, picks a CpmFileGroup out of the grouped view and
 * hands both to an action, which edits the directory in place and reports a status. A group is a
 * snapshot taken at lookup time, so after an action changes the entries it has to be looked up
 * again before the next action can accept it.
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

// The marked flag is part of the lookup because a live and a deleted file may share a display
// name. A miss records a non-fatal failure and returns an empty group, so the calling test runs
// on.
CpmFileGroup GroupNamed(const CpmDirectory& dir, const char* display, bool marked) {
  for (const CpmFileGroup& g : GroupCpmDirectory(dir)) {
    if (g.marked() == marked && CpmDisplayName(g.Key()) == display) return g;
  }
  ADD_FAILURE() << display;
  return {};
}

TEST(CpmActionsTest, MarkAndUnmarkChangeExactlyTheGroup) {
  // Entry takes the user byte, the 11-character name, extent, record count and block numbers.
  // OTHER.TXT sits at position 1 so that the group's entries are not adjacent.
  CpmDirectory dir =
      Dir({Entry(0, "BIG     COM", 1, 128, {16, 17, 18, 19, 20, 21, 22, 23}),
           Entry(0, "OTHER   TXT", 0, 1, {26}), Entry(0, "BIG     COM", 2, 44, {24, 25}),
           Entry(0, "BIG     COM", 0, 1, {27})});  // a stray third entry
  const CpmDirectory original = dir;
  const CpmFileGroup big = GroupNamed(dir, "BIG.COM", false);
  CpmActionResult r = MarkCpmGroup(dir, big);
  ASSERT_EQ(r.status, CpmActionStatus::kDone);
  EXPECT_EQ(r.changed, (std::vector<size_t>{0, 2, 3}));
  for (size_t pos = 0; pos < dir.size(); ++pos) {
    const bool in_group = pos == 0 || pos == 2 || pos == 3;
    // 0xE5 in the user byte is CP/M's deletion mark. Nothing else in the entry changes, which is
    // what lets unmarking restore it exactly.
    EXPECT_EQ(dir[pos].user(), in_group ? 0xE5 : original[pos].user()) << pos;
  }
  const auto lines = CpmListLines(GroupCpmDirectory(dir));
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_EQ(lines[0].substr(0, 18), "001 * BIG     .COM");

  // The snapshot still describes live entries, while the directory now holds marked ones, so the
  // stale group is refused.
  EXPECT_EQ(MarkCpmGroup(dir, big).status, CpmActionStatus::kGroupChanged);
  const CpmFileGroup marked = GroupNamed(dir, "BIG.COM", true);
  EXPECT_EQ(MarkCpmGroup(dir, marked).status, CpmActionStatus::kAlreadyMarked);
  r = UnmarkCpmGroup(dir, marked);
  ASSERT_EQ(r.status, CpmActionStatus::kDone);
  EXPECT_EQ(dir, original);
  EXPECT_EQ(UnmarkCpmGroup(dir, big).status, CpmActionStatus::kNotMarked);
}

TEST(CpmActionsTest, UnmarkRefusals) {
  // A live file of the same name (case ignored): refused, nothing changed.
  CpmDirectory dir =
      Dir({Entry(0xE5, "A       COM", 0, 1, {16}), Entry(0, "a       com", 0, 1, {17})});
  const CpmDirectory before = dir;
  CpmActionResult r = UnmarkCpmGroup(dir, GroupNamed(dir, "A.COM", true));
  EXPECT_EQ(r.status, CpmActionStatus::kLiveFileExists);
  EXPECT_TRUE(r.changed.empty());
  EXPECT_EQ(dir, before);
  EXPECT_FALSE(CpmActionText(r.status).empty());

  // Its blocks belong to a file added since: refused.
  dir = Dir(
      {Entry(0xE5, "A       COM", 0, 16, {16, 17}), Entry(0, "B       COM", 0, 1, {17})});
  // One shared block is enough: A.COM claims 16 and 17, and the live B.COM holds 17.
  EXPECT_EQ(UnmarkCpmGroup(dir, GroupNamed(dir, "A.COM", true)).status,
            CpmActionStatus::kBlocksInUse);
  // Another user's namesake is no live file of user 0, but user 3 unmarks to 0.
  dir =
      Dir({Entry(3, "A       COM", 0, 1, {16}), Entry(0xE5, "A       COM", 0, 1, {17})});
  // The user 3 entry counts as marked too and is the group found first, so position 0 becomes user
  // 0 and the deleted namesake at position 1 keeps its mark.
  EXPECT_EQ(UnmarkCpmGroup(dir, GroupNamed(dir, "A.COM", true)).status,
            CpmActionStatus::kDone);
  EXPECT_EQ(dir[0].user(), 0);
  EXPECT_EQ(dir[1].user(), 0xE5);
}

TEST(CpmActionsTest, Rename) {
  CpmDirectory dir = Dir(
      {Entry(0, "BIG     COM", 1, 128, {16, 17, 18, 19, 20, 21, 22, 23}),
       Entry(0, "BIG     COM", 2, 44, {24, 25}), Entry(0xE5, "GONE    TXT", 0, 1, {26})});
  const CpmFileGroup big = GroupNamed(dir, "BIG.COM", false);
  EXPECT_EQ(RenameCpmGroup(dir, big, "BIG     COM").status, CpmActionStatus::kNameExists);
  // A marked file's name is taken as well, and case does not matter.
  EXPECT_EQ(RenameCpmGroup(dir, big, "gone    txt").status, CpmActionStatus::kNameExists);
  EXPECT_EQ(RenameCpmGroup(dir, big, "SHORT").status, CpmActionStatus::kBadName);
  const CpmActionResult r = RenameCpmGroup(dir, big, "NEW        ");
  ASSERT_EQ(r.status, CpmActionStatus::kDone);
  EXPECT_EQ(r.changed, (std::vector<size_t>{0, 1}));
  const auto lines = CpmListLines(GroupCpmDirectory(dir));
  EXPECT_EQ(lines[0].substr(6, 12), "NEW     .   ");
  EXPECT_EQ(ParseCpmListLine(lines[0])->display_name, "NEW.");
  EXPECT_EQ(dir[0].extent(), 1u);  // only the name changed
  EXPECT_EQ(dir[1].block(1), 25);
}

TEST(CpmActionsTest, ValidateName) {
  const CpmDirectory dir =
      Dir({Entry(0xE5, "OLD     TXT", 0, 1, {16}), Entry(0, "TEST    COM", 0, 1, {17})});
  // Blanks and tabs around both parts are dropped, letters become capitals, and the parts are
  // padded to 8 and 3 characters.
  CpmNameCheck c = ValidateCpmName("  new\t ", " c ", dir);
  EXPECT_TRUE(c.ok);
  EXPECT_EQ(c.name11, "NEW     C  ");
  c = ValidateCpmName("prog", "", dir);
  EXPECT_EQ(c.name11, "PROG       ");
  // Overlong parts are cut without an error: ten characters become eight, COMX becomes COM.
  c = ValidateCpmName("ABCDEFGHIJ", "COMX", dir);
  EXPECT_EQ(c.name11, "ABCDEFGHCOM");
  // An extension alone is not enough; a base of only blanks or control characters counts as empty.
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
