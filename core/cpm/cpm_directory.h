// The CP/M directory as the user sees it: entries grouped into files, the
// summary figures and the lookup by key or name.
//
//   std::vector<CpmFileGroup> files = GroupCpmDirectory(dir);
//   CpmSummary summary = CpmSummaryOf(layout, dir);
//   // the list lines are the app's (app/texts/cpm_texts.h: CpmListLines)
//   auto group = FindCpmGroup(dir, row.Key(), row.marked(), row.number);
#ifndef SEKTORIX_CORE_CPM_CPM_DIRECTORY_H_
#define SEKTORIX_CORE_CPM_CPM_DIRECTORY_H_

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/cpm/cpm_drive.h"

namespace sektorix {

// One listed file: the entries with the same user byte and the same 11 name
// and type bytes (only entries whose first name byte is neither 0xE5 nor 0).
struct CpmFileGroup {
  std::vector<size_t> entries;  // directory positions, in directory order
  uint8_t user = 0;
  std::array<uint8_t, 11> name{};
  uint32_t records = 0;      // max over the entries of extent * 128 + RC
  uint32_t first_block = 0;  // first block of the lowest-extent entry
  bool marked() const { return user != 0; }
  uint64_t size() const { return uint64_t{records} * kCpmRecordSize; }
  // The 12-character CpmNameKey: name, ".", type, as the list line shows it.
  std::string Key() const;
};

// The groups in the order of their first entries.
std::vector<CpmFileGroup> GroupCpmDirectory(const CpmDirectory& dir);
// The group of the listed entry at `pos`, as GroupCpmDirectory makes it (an
// empty group for a position that lists nothing), in one pass.
CpmFileGroup CpmGroupAt(const CpmDirectory& dir, size_t pos);

// The highest block number of any live entry (user byte not 0xE5; every
// non-zero block word counts); 15 when no live entry holds a block. New data
// go behind it. For files this program writes it equals the last block of the
// last occupied entry.
uint32_t LastUsedBlock(const CpmDirectory& dir);
// Directory position after the last live entry (0 when there is none); new
// entries go there.
size_t NextFreeEntryPosition(const CpmDirectory& dir);

// The figures of the summary line: capacity, (LastUsedBlock - 15) *
// BlockSize / 1024, number of listed files.
struct CpmSummary {
  uint32_t capacity_mb = 0;
  uint64_t used_kb = 0;
  uint32_t files = 0;
};
CpmSummary CpmSummaryOf(const CpmDriveLayout& drive, const CpmDirectory& dir);

enum class CpmFindStatus { kFound, kNotFound, kBadKeyLength };
struct CpmFindResult {
  CpmFindStatus status = CpmFindStatus::kNotFound;
  size_t position = 0;
  uint8_t user = 0;
};
// The first entry at or after `start` (any user byte) whose bytes 1-11 equal
// the key without its point (characters 1-8 and 10-12), A-Z/a-z case ignored.
// A key of other than 12 characters gives kBadKeyLength.
CpmFindResult FindCpmEntry(const CpmDirectory& dir, std::string_view key12,
                           size_t start = 0);
// True when an entry of that name with a user byte other than 0xE5 exists.
bool CpmLiveNameExists(const CpmDirectory& dir, std::string_view key12);

// The group of a key (exact bytes) and mark; the group with the list number
// `number` wins when several match.
std::optional<CpmFileGroup> FindCpmGroup(const CpmDirectory& dir, std::string_view key12,
                                         bool marked, uint32_t number = 0);
// A group by DisplayName ("TEST.COM", case-insensitive); unmarked groups are
// preferred over marked ones. For the command line.
std::optional<CpmFileGroup> FindCpmGroupByDisplayName(const CpmDirectory& dir,
                                                      std::string_view display_name);

// DisplayName: the key with every blank removed.
std::string CpmDisplayName(std::string_view key12);

}  // namespace sektorix

#endif  // SEKTORIX_CORE_CPM_CPM_DIRECTORY_H_
