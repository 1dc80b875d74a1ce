/*
 * Marks, revives and renames one file in a directory image held in memory, working on the entry
 * positions a CpmFileGroup stores. The three changing functions first have GroupMatches confirm
 * that those positions still carry the group's user byte and name, then settle every refusal
 * before the first write, so a status other than kDone leaves the image as it was. Unmarking
 * leaves the choice of entries to PlanCpmRevival, which only reads. After a success the group
 * passed in no longer matches the image and has to be formed again.
 */
#include "core/cpm/cpm_actions.h"

#include <algorithm>
#include <map>
#include <set>

#include "core/cpm/cpm_file.h"
#include "core/util/text.h"

namespace sektorix {
namespace {

// Every position of the group lies in the image and still carries the
// group's user byte and name.
bool GroupMatches(const CpmDirectory& dir, const CpmFileGroup& group) {
  // CpmGroupAt gives an empty group for a position that lists nothing; the loop alone would accept
  // it, and marking it would report kDone with nothing changed.
  if (group.entries.empty()) return false;
  for (size_t pos : group.entries) {
    if (pos >= dir.size()) return false;
    if (dir[pos].user() != group.user || dir[pos].name11() != group.name) return false;
  }
  return true;
}

bool SameNameNoCase(const std::array<uint8_t, 11>& a, const std::array<uint8_t, 11>& b) {
  for (size_t i = 0; i < 11; ++i) {
    const auto fold = [](uint8_t c) {
      return (c >= 'a' && c <= 'z') ? static_cast<uint8_t>(c - ('a' - 'A')) : c;
    };
    if (fold(a[i]) != fold(b[i])) return false;
  }
  return true;
}

std::string TrimField(std::string_view field, size_t max) {
  // The cut comes before the trim, so leading blanks use up room: three blanks and ABCDEFGH with a
  // max of 8 give ABCDE.
  return TrimInPlace(field.substr(0, std::min(max, field.size())));
}

}  // namespace

CpmActionResult MarkCpmGroup(CpmDirectory& dir, const CpmFileGroup& group) {
  if (!GroupMatches(dir, group)) return {CpmActionStatus::kGroupChanged, {}, {}};
  if (group.marked()) return {CpmActionStatus::kAlreadyMarked, {}, {}};
  for (size_t pos : group.entries) dir[pos].set_user(kCpmFreeUser);
  return {CpmActionStatus::kDone, group.entries, {}};
}

CpmRevival PlanCpmRevival(const CpmDirectory& dir, const CpmFileGroup& group,
                          const CpmDriveLayout& drive) {
  CpmRevival plan;
  const uint32_t per_entry = CpmExtentsPerEntry(drive);
  // The group's entries by the part of the file they hold.
  std::map<uint32_t, std::vector<size_t>> parts;
  for (size_t pos : group.entries) {
    // With two extents per entry, extents 0 and 1 fall into part 0, extents 2 and 3 into part 1.
    // Two positions under one part are rival versions of the same stretch of the file.
    if (pos < dir.size()) parts[dir[pos].extent() / per_entry].push_back(pos);
  }
  auto refuse = [&plan](CpmActionStatus status) {
    plan.status = status;
    plan.revive.clear();
    plan.kept.clear();
    return plan;
  };
  for (uint32_t part = 0;; ++part) {
    const auto it = parts.find(part);
    if (it == parts.end()) break;
    if (it->second.size() > 1) return refuse(CpmActionStatus::kSeveralVersions);
    const CpmDirEntry& entry = dir[it->second.front()];
    plan.revive.push_back(it->second.front());
    // With two extents per entry, extent 1 with RC 128 is full and the chain goes on to part 1,
    // while extent 0 with RC 128 ends the file. Rival entries behind that end are not looked at
    // and do no harm.
    const bool full =
        entry.extent() % per_entry == per_entry - 1 && entry.rc() == kCpmRecordSize;
    if (!full) break;
  }
  if (plan.revive.empty()) return refuse(CpmActionStatus::kNoFirstExtent);

  // The file the chain makes, judged as it would be read (ReadCpmFile).
  CpmFileGroup file = group;
  file.entries = plan.revive;
  // Counted anew from the chain, because group.records may come from a higher extent of an older
  // file and would then demand too many blocks.
  file.records = 0;
  std::set<uint32_t> own;
  for (size_t pos : plan.revive) {
    const CpmDirEntry& entry = dir[pos];
    if (entry.rc() > kCpmRecordSize) return refuse(CpmActionStatus::kRcTooHigh);
    file.records = std::max(file.records, entry.extent() * kCpmRecordSize + entry.rc());
    for (int i = 0; i < 8; ++i) {
      const uint32_t block = entry.block(i);
      if (block == 0) continue;
      if (!CpmBlockInsideDrive(drive, block))
        return refuse(CpmActionStatus::kBlockOutside);
      // The set spans all revived entries, so a block shared by two of them is caught as well as
      // one repeated within an entry.
      if (!own.insert(block).second) return refuse(CpmActionStatus::kBlockTwice);
    }
  }
  if (CpmFileBlocks(drive, dir, file).size() < CpmBlocksNeeded(drive, file)) {
    return refuse(CpmActionStatus::kBlocksMissing);
  }
  // A user byte such as 1 makes a group marked while its entries still count as live. Without this
  // exclusion such a file would clash with its own blocks.
  const std::set<size_t> mine(group.entries.begin(), group.entries.end());
  for (size_t pos = 0; pos < dir.size(); ++pos) {
    if (mine.count(pos) != 0 || !dir[pos].live()) continue;
    for (int i = 0; i < 8; ++i) {
      if (dir[pos].block(i) != 0 && own.count(dir[pos].block(i)) != 0) {
        return refuse(CpmActionStatus::kBlocksInUse);
      }
    }
  }
  const std::set<size_t> revived(plan.revive.begin(), plan.revive.end());
  for (size_t pos : group.entries) {
    if (revived.count(pos) == 0) plan.kept.push_back(pos);
  }
  return plan;
}

CpmActionResult UnmarkCpmGroup(CpmDirectory& dir, const CpmFileGroup& group,
                               const CpmDriveLayout& drive) {
  if (!GroupMatches(dir, group)) return {CpmActionStatus::kGroupChanged, {}, {}};
  if (!group.marked()) return {CpmActionStatus::kNotMarked, {}, {}};
  const std::set<size_t> own(group.entries.begin(), group.entries.end());
  for (size_t pos = 0; pos < dir.size(); ++pos) {
    const CpmDirEntry& entry = dir[pos];
    if (own.count(pos) == 0 && entry.user() == 0 && entry.listed() &&
        SameNameNoCase(entry.name11(), group.name)) {
      return {CpmActionStatus::kLiveFileExists, {}, {}};
    }
  }
  const CpmRevival plan = PlanCpmRevival(dir, group, drive);
  if (plan.status != CpmActionStatus::kDone) return {plan.status, {}, {}};
  std::vector<size_t> changed = plan.revive;
  // The plan lists positions by file part; sorting puts them in directory order, so parts at 9 and
  // 4 are reported as 4 and 9.
  std::sort(changed.begin(), changed.end());
  for (size_t pos : changed) dir[pos].set_user(0);
  return {CpmActionStatus::kDone, changed, plan.kept};
}

CpmActionResult RenameCpmGroup(CpmDirectory& dir, const CpmFileGroup& group,
                               std::string_view name11) {
  if (!GroupMatches(dir, group)) return {CpmActionStatus::kGroupChanged, {}, {}};
  if (name11.size() != 11) return {CpmActionStatus::kBadName, {}, {}};
  std::string key(name11.substr(0, 8));
  key += '.';
  key += name11.substr(8);
  // The search also meets the group's own entries, so a new name that differs from the old one
  // only in case is refused.
  if (FindCpmEntry(dir, key).status == CpmFindStatus::kFound) {
    return {CpmActionStatus::kNameExists, {}, {}};
  }
  std::array<uint8_t, 11> name{};
  std::copy(name11.begin(), name11.end(), name.begin());
  for (size_t pos : group.entries) dir[pos].set_name11(name);
  return {CpmActionStatus::kDone, group.entries, {}};
}

CpmNameCheck ValidateCpmName(std::string_view name_field, std::string_view type_field,
                             const CpmDirectory& dir) {
  CpmNameCheck check;
  std::string name = ToUpperAscii(TrimField(name_field, 8));
  if (name.empty()) {
    check.problem = CpmNameProblem::kInvalid;
    return check;
  }
  std::string type = ToUpperAscii(TrimField(type_field, 3));
  // Padding has to follow the empty test, since a padded name is never empty. An empty type is
  // allowed and becomes three blanks.
  name.resize(8, ' ');
  type.resize(3, ' ');
  if (FindCpmEntry(dir, name + "." + type).status == CpmFindStatus::kFound) {
    check.problem = CpmNameProblem::kExists;
    return check;
  }
  check.ok = true;
  check.name11 = name + type;
  return check;
}

}  // namespace sektorix
