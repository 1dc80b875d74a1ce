// Changes to one listed CP/M file in a directory image: setting and removing
// the deletion mark and renaming. Each changes exactly the entries of the
// group and nothing else; the caller writes the image back with
// WriteCpmDirectory. Also the check of the name dialog's two fields.
//
//   auto group = FindCpmGroupForLine(dir, line);
//   CpmActionResult r = MarkCpmGroup(dir, *group);
//   if (r.status == CpmActionStatus::kDone) WriteCpmDirectory(device, layout, dir);
//   else refuse, naming r.status (app/texts/cpm_texts.h);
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
  kBlocksInUse,     // unmark: a live entry now uses one of the group's blocks
  kBadName,         // rename: not 11 characters
  kNameExists,      // rename: an entry of that name exists
};
struct CpmActionResult {
  CpmActionStatus status = CpmActionStatus::kDone;
  std::vector<size_t> changed;  // directory positions written in the image
};

// User byte 0xE5 on every entry of the group (a group without mark only).
CpmActionResult MarkCpmGroup(CpmDirectory& dir, const CpmFileGroup& group);
// User byte 0 on every entry of the group; refused while a file of the same
// name (case ignored) without mark exists, or while a live entry uses one of
// the group's blocks (their contents belong to that file now).
CpmActionResult UnmarkCpmGroup(CpmDirectory& dir, const CpmFileGroup& group);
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
