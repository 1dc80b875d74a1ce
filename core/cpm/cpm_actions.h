// Changes to one listed CP/M file in a directory image: setting and removing
// the deletion mark and renaming. Each changes exactly the entries it names
// in `changed` and nothing else; CpmVolume (core/cpm/cpm_volume.h) writes the
// directory sectors that hold them. Also the check of the name dialog's two
// fields.
//
//   auto group = FindCpmGroup(dir, key12, marked, number);
//   CpmActionResult r = UnmarkCpmGroup(dir, *group, layout);
//   if (r.status != CpmActionStatus::kDone) refuse, naming r.status
//   (app/texts/cpm_texts.h); r.kept: entries of an older file left marked
//   CpmNameCheck n = ValidateCpmName(name_field, type_field, dir);
#ifndef SEKTORIX_CORE_CPM_CPM_ACTIONS_H_
#define SEKTORIX_CORE_CPM_CPM_ACTIONS_H_

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "core/cpm/cpm_directory.h"
#include "core/cpm/cpm_drive.h"

namespace sektorix {

enum class CpmActionStatus {
  kDone,
  kGroupChanged,    // the group no longer matches the image (re-list and retry)
  kAlreadyMarked,   // mark on a group that carries a mark
  kNotMarked,       // unmark on a group without mark
  kLiveFileExists,  // unmark: a file of that name without mark exists
  kBlocksInUse,     // unmark: a live entry now uses one of the file's blocks
  // unmark: the marked entries make no file that can come back whole
  kNoFirstExtent,    // no entry holds the file's beginning
  kSeveralVersions,  // two entries for one part of the file: which is meant is unknown
  kBlocksMissing,    // fewer blocks than the file's records need
  kBlockTwice,       // a block named twice
  kBlockOutside,     // a block number below 16 or past the drive's end
  kRcTooHigh,        // an entry's RC above 128
  kBadName,          // rename: not 11 characters
  kNameExists,       // rename: an entry of that name exists
};
struct CpmActionResult {
  CpmActionStatus status = CpmActionStatus::kDone;
  std::vector<size_t> changed;  // directory positions changed in the image
  // Unmark: the group's entries left with the mark (extents of an older
  // file of the same name that lie behind the revived file's end).
  std::vector<size_t> kept;
};

// User byte 0xE5 on every entry of the group (a group without mark only).
CpmActionResult MarkCpmGroup(CpmDirectory& dir, const CpmFileGroup& group);

// The entries of a marked group that make one whole file again: from the
// entry of the file's first extent on, one entry for each following part
// (an entry holds CpmExtentsPerEntry extents), up to the first entry that is
// not full (its last extent with RC 128) or the last there is. Entries
// behind that end, or of parts the chain does not reach, belong to older
// files of the name (CP/M writes a new file into the first free entries and
// leaves the rest) and stay marked. The chain is refused (status) when two
// entries stand for one part before its end, when it has fewer blocks than
// its records need, names a block twice or outside the drive, has an RC
// above 128, or when a live entry uses one of its blocks.
struct CpmRevival {
  CpmActionStatus status = CpmActionStatus::kDone;
  std::vector<size_t> revive;  // in the order of the file's parts
  std::vector<size_t> kept;
};
CpmRevival PlanCpmRevival(const CpmDirectory& dir, const CpmFileGroup& group,
                          const CpmDriveLayout& drive);
// User byte 0 on the entries PlanCpmRevival revives; refused while a file
// of the same name (case ignored) without mark exists, or with the reason
// the plan refuses.
CpmActionResult UnmarkCpmGroup(CpmDirectory& dir, const CpmFileGroup& group,
                               const CpmDriveLayout& drive);
// Writes the 11 name and type bytes into every entry of the group; refused
// when any entry (also a marked one, also the group's own) has that name.
CpmActionResult RenameCpmGroup(CpmDirectory& dir, const CpmFileGroup& group,
                               std::string_view name11);

enum class CpmNameProblem : uint8_t {
  kNone,
  kInvalid,  // an empty name
  kExists,   // an entry of the directory carries the name
};

struct CpmNameCheck {
  bool ok = false;
  std::string name11;  // 8 name + 3 type characters, blank-padded, no point
  CpmNameProblem problem = CpmNameProblem::kNone;
};
// The name dialog's "&umbenennen": the name field (first 8 characters) and the
// type field (first 3) trimmed (leading blanks/tabs, everything after the last
// character above the blank), a-z turned into capitals (as the fields do
// while typing), padded with blanks. An empty name, or a name any entry of
// the directory carries (case ignored), is refused with its problem.
CpmNameCheck ValidateCpmName(std::string_view name_field, std::string_view type_field,
                             const CpmDirectory& dir);

}  // namespace sektorix

#endif  // SEKTORIX_CORE_CPM_CPM_ACTIONS_H_
