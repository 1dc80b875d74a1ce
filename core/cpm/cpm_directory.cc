/*
 * Answers questions about a directory image without changing it: which files it lists, how full
 * the drive is, and where a key or name is found. Listed entries with the same first 12 bytes form
 * a file, whereas live entries, those with a user byte other than 0xE5, decide where new blocks
 * and entries go. A deleted file can therefore stay in the list while its space is already open to
 * new data. FindCpmEntry and CpmLiveNameExists scan the raw entries; the group searches build on
 * GroupCpmDirectory.
 */
#include "core/cpm/cpm_directory.h"

#include <algorithm>
#include <cstdio>
#include <map>

#include "core/util/text.h"

namespace sektorix {
namespace {

uint8_t Fold(uint8_t c) {
  return (c >= 'a' && c <= 'z') ? static_cast<uint8_t>(c - ('a' - 'A')) : c;
}

// A name or type piece as the list shows it: a 0 byte ends it early.
std::string Piece(const std::array<uint8_t, 11>& name, size_t from, size_t count) {
  std::string out;
  for (size_t i = from; i < from + count; ++i) {
    if (name[i] == 0) break;
    out.push_back(static_cast<char>(name[i]));
  }
  return out;
}

bool EqualNoCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    if (Fold(static_cast<uint8_t>(a[i])) != Fold(static_cast<uint8_t>(b[i])))
      return false;
  }
  return true;
}

}  // namespace

// A 0 byte in the name or type shortens the key below 12 characters. FindCpmGroup still matches
// such a key, but FindCpmEntry answers it with kBadKeyLength.
std::string CpmFileGroup::Key() const {
  return Piece(name, 0, 8) + "." + Piece(name, 8, 3);
}

namespace {

// Adds the listed entry at `pos` to its group (the first entry starts it):
// records the highest of its entries, the first block that of the entry with
// the lowest extent (the first such in directory order).
void AddToGroup(const CpmDirectory& dir, size_t pos, CpmFileGroup& group,
                uint32_t& lowest_extent) {
  const CpmDirEntry& entry = dir[pos];
  const uint32_t records = entry.extent() * kCpmRecordSize + entry.rc();
  // The first entry sets lowest_extent itself, so the value the caller starts with has no effect.
  if (group.entries.empty()) {
    group.user = entry.user();
    group.name = entry.name11();
    group.records = records;
    group.first_block = entry.block(0);
    lowest_extent = entry.extent();
  } else {
    group.records = std::max(group.records, records);
    if (entry.extent() < lowest_extent) {
      lowest_extent = entry.extent();
      group.first_block = entry.block(0);
    }
  }
  group.entries.push_back(pos);
}

bool SameId(const CpmDirEntry& a, const CpmDirEntry& b) {
  return std::equal(a.bytes.begin(), a.bytes.begin() + 12, b.bytes.begin());
}

}  // namespace

std::vector<CpmFileGroup> GroupCpmDirectory(const CpmDirectory& dir) {
  std::vector<CpmFileGroup> groups;
  std::vector<uint32_t> lowest_extent;
  std::map<std::array<uint8_t, 12>, size_t> index;
  for (size_t pos = 0; pos < dir.size(); ++pos) {
    const CpmDirEntry& entry = dir[pos];
    if (!entry.listed()) continue;
    std::array<uint8_t, 12> id{};
    std::copy(entry.bytes.begin(), entry.bytes.begin() + 12, id.begin());
    // groups.size() is the index the new group is about to get. lowest_extent must grow in step
    // with groups, as both are read with the same index.
    auto [it, inserted] = index.try_emplace(id, groups.size());
    if (inserted) {
      groups.emplace_back();
      lowest_extent.push_back(0);
    }
    AddToGroup(dir, pos, groups[it->second], lowest_extent[it->second]);
  }
  return groups;
}

CpmFileGroup CpmGroupAt(const CpmDirectory& dir, size_t pos) {
  CpmFileGroup group;
  if (pos >= dir.size() || !dir[pos].listed()) return group;
  uint32_t lowest_extent = 0;
  // Starts at 0 rather than at pos, so the group is complete even when pos is one of its later
  // entries.
  for (size_t p = 0; p < dir.size(); ++p) {
    if (SameId(dir[p], dir[pos])) AddToGroup(dir, p, group, lowest_extent);
  }
  return group;
}

uint32_t LastUsedBlock(const CpmDirectory& dir) {
  // Starting one below the first data block makes an empty drive hand out that block first. Unused
  // block words are 0 and cannot raise the maximum.
  uint32_t highest = kCpmFirstDataBlock - 1;
  for (const CpmDirEntry& entry : dir) {
    // Blocks of entries with user byte 0xE5 do not count and may be given to a new file, which is
    // why PlanCpmRevival checks for blocks in use.
    if (!entry.live()) continue;
    for (int i = 0; i < 8; ++i) highest = std::max<uint32_t>(highest, entry.block(i));
  }
  return highest;
}

size_t NextFreeEntryPosition(const CpmDirectory& dir) {
  // Free entries in front of the last live one are passed over: with live entries at 0 and 3 the
  // result is 4. When the last entry is live the result is dir.size(), which PlanCpmAdd refuses as
  // a full directory.
  for (size_t pos = dir.size(); pos > 0; --pos) {
    if (dir[pos - 1].live()) return pos;
  }
  return 0;
}

CpmSummary CpmSummaryOf(const CpmDriveLayout& drive, const CpmDirectory& dir) {
  CpmSummary s;
  s.capacity_mb = drive.capacity_mb;
  // Measures up to the highest live block, gaps included: block 20 with 4096-byte blocks gives 5 *
  // 4096 / 1024 = 20 KB. LastUsedBlock is at least 15, so the subtraction cannot wrap.
  s.used_kb =
      uint64_t{LastUsedBlock(dir) - (kCpmFirstDataBlock - 1)} * drive.block_size / 1024;
  s.files = static_cast<uint32_t>(GroupCpmDirectory(dir).size());
  return s;
}

CpmFindResult FindCpmEntry(const CpmDirectory& dir, std::string_view key12,
                           size_t start) {
  CpmFindResult result;
  if (key12.size() != 12) {
    result.status = CpmFindStatus::kBadKeyLength;
    return result;
  }
  std::array<uint8_t, 11> want{};
  for (size_t i = 0; i < 8; ++i) want[i] = Fold(static_cast<uint8_t>(key12[i]));
  // Index 8, the place of the point, is skipped and its character is not checked.
  for (size_t i = 0; i < 3; ++i) want[8 + i] = Fold(static_cast<uint8_t>(key12[9 + i]));
  for (size_t pos = start; pos < dir.size(); ++pos) {
    bool match = true;
    for (size_t i = 0; i < 11 && match; ++i)
      match = Fold(dir[pos].bytes[1 + i]) == want[i];
    if (match) {
      result.status = CpmFindStatus::kFound;
      result.position = pos;
      result.user = dir[pos].user();
      return result;
    }
  }
  return result;
}

bool CpmLiveNameExists(const CpmDirectory& dir, std::string_view key12) {
  size_t start = 0;
  while (true) {
    const CpmFindResult found = FindCpmEntry(dir, key12, start);
    if (found.status != CpmFindStatus::kFound) return false;
    if (found.user != kCpmFreeUser) return true;
    // An entry with user byte 0xE5 may stand in front of a live one of the same name, so the
    // search resumes behind it. A key of the wrong length ends the loop as false.
    start = found.position + 1;
  }
}

std::optional<CpmFileGroup> FindCpmGroup(const CpmDirectory& dir, std::string_view key12,
                                         bool marked, uint32_t number) {
  std::vector<CpmFileGroup> groups = GroupCpmDirectory(dir);
  std::optional<CpmFileGroup> first;
  for (size_t i = 0; i < groups.size(); ++i) {
    if (groups[i].marked() != marked || groups[i].Key() != key12) continue;
    // The number counts all groups from 1, marked or not, and helps only if that group also fits
    // the key and mark. Otherwise, and for 0, the first fitting group is returned.
    if (i + 1 == number) return groups[i];
    if (!first) first = groups[i];
  }
  return first;
}

std::optional<CpmFileGroup> FindCpmGroupByDisplayName(const CpmDirectory& dir,
                                                      std::string_view display_name) {
  std::optional<CpmFileGroup> marked;
  for (CpmFileGroup& group : GroupCpmDirectory(dir)) {
    if (!EqualNoCase(CpmDisplayName(group.Key()), display_name)) continue;
    if (!group.marked()) return group;
    // Kept as a fallback only, since an unmarked group may still follow and would be returned at
    // once.
    if (!marked) marked = std::move(group);
  }
  return marked;
}

std::string CpmDisplayName(std::string_view key12) {
  std::string out;
  for (char c : key12) {
    // Inner blanks go too, so different keys can share one display name: "A B     .C  " and "AB
    // .C  " both give AB.C.
    if (c != ' ') out.push_back(c);
  }
  return out;
}

}  // namespace sektorix
