// Adding a PC file to a CP/M drive: the proposed CP/M name and the plan
// (entry layout, position, blocks, refusals). CpmVolume::Add carries it out
// (data first, then the directory sectors of the entries).
//
//   CpmNameProposal p = ProposeCpmName("test.com", CpmLiveNameExists(dir, key));
//   // p.needs_dialog: open the name dialog with p.key and p.message_state
//   std::vector<uint8_t> data = ...;               // the whole PC file, read first
//   CpmAddPlan plan = PlanCpmAdd(dir, layout, data.size(), name11);
//   if (plan.status != CpmAddStatus::kOk) refuse, naming plan.status;
#ifndef SEKTORIX_CORE_CPM_CPM_ADD_H_
#define SEKTORIX_CORE_CPM_CPM_ADD_H_

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "core/cpm/cpm_drive.h"

namespace sektorix {

inline constexpr uint64_t kCpmMaxAddSize = 65535;

// Either a 12-character CpmNameKey to use, or the name dialog to open with
// `key` as its key text and message state 0 (none), 1 (name exists) or 2
// (PC name too long).
struct CpmNameProposal {
  bool needs_dialog = false;
  std::string key;
  int message_state = 0;
};
// PC name longer than 12 characters, or a part before the first point longer
// than 8: dialog, state 2, key text = the PC name. No point, a leading point
// or fewer than 3 characters: dialog, state 0, key text = the PC name.
// Otherwise base (before the first point, blank-padded to 8) + "." + the last
// 3 characters, a-z in capitals; with `name_exists` set that proposal goes to
// the dialog with state 1.
CpmNameProposal ProposeCpmName(std::string_view pc_name, bool name_exists = false);
// The key of an 11-character dialog result: first 8 + "." + last 3.
std::string CpmKeyOfName11(std::string_view name11);

enum class CpmAddStatus {
  kOk,
  kTooLong,        // more than 65535 bytes
  kEmpty,          // 0 bytes
  kBadName,        // name11 not 11 characters
  kDirectoryFull,  // the entries would lie behind the directory's end
  kDriveFull,      // the blocks would lie outside the 16 MB drive
  kNameExists,     // a file of that name without the mark exists (CpmVolume)
  kUnformatted,    // the drive was never formatted (CpmVolume)
};

struct CpmPlannedEntry {
  size_t position = 0;
  CpmDirEntry entry;
};
struct CpmAddPlan {
  CpmAddStatus status = CpmAddStatus::kOk;
  uint64_t size = 0;
  uint32_t records = 0;                  // size / 128 rounded up
  uint32_t first_block = 0;              // LastUsedBlock + 1
  uint32_t block_count = 0;              // size / BlockSize rounded up
  std::vector<CpmPlannedEntry> entries;  // one, or two on C: from 256 records
  uint64_t DataBytes(const CpmDriveLayout& drive) const {
    return uint64_t{block_count} * drive.block_size;
  }
};
// Entry layout: D:/E: one entry, EX = records / 128, RC = records % 128, except
// 512 records: EX 3, RC 128. C: up to 255 records one entry as on D:; 256-383
// EX 1/RC 128 (8 blocks) + EX 2/RC records-256; 384-512 EX 1/RC 128 + EX 3/RC
// records-384. Entries go after the last live entry, blocks run on from
// LastUsedBlock + 1.
CpmAddPlan PlanCpmAdd(const CpmDirectory& dir, const CpmDriveLayout& drive, uint64_t size,
                      std::string_view name11);

}  // namespace sektorix

#endif  // SEKTORIX_CORE_CPM_CPM_ADD_H_
