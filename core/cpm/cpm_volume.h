// One CP/M drive of a medium as a volume over its device, in the shape of
// DvhdVolume: the directory image read in one transfer, the listed files as
// rows, the summary figures, and the changes (mark, unmark, rename, add),
// which find their file again by its row in the directory as it is on the
// medium, change the entries in the image and write only the 512-byte
// directory sectors that hold a changed entry, each through the write guard
// of the drive's area and a fresh read of that sector (WriteOwnedSector).
// Nothing is shown or asked here; every result is a value the caller turns
// into texts.
//
// Usage, one change:
//   CpmVolume c(device, CpmLayoutFor(geometry, kCpmDriveC), area_map);
//   c.Read();                                  // if false: "nicht lesbar"
//   for (const CpmRow& row : c.Rows()) ...     // row.number, row.group
//   CpmChange m = c.Mark(row);                 // read again, found, written
//   CpmChange a = c.Add("NAME    TXT", bytes); // data first, then the entries
//
// Usage, several changes on one directory image (a batch):
//   c.Read();                                  // once
//   for (...) c.StageMark(row);  c.StageAdd(name11, bytes);  // data written now
//   CpmCommit done = c.Commit();               // each changed sector once
//
// A staged add writes its data blocks at once; its entries reach the medium
// with the commit, after the data (flushed first), so that no entry ever
// names a block that was not written. The commit writes the changed sectors
// in ascending order: the entries of one file lie in one sector or in
// consecutive ones, and the earlier part of a file comes first.
#ifndef SEKTORIX_CORE_CPM_CPM_VOLUME_H_
#define SEKTORIX_CORE_CPM_CPM_VOLUME_H_

#include <cstdint>
#include <map>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "core/cpm/cpm_actions.h"
#include "core/cpm/cpm_add.h"
#include "core/cpm/cpm_directory.h"
#include "core/cpm/cpm_drive.h"
#include "core/cpm/cpm_file.h"
#include "core/device/sector_device.h"
#include "core/medium/area_map.h"
#include "core/medium/sector_io.h"

namespace sektorix {

// One listed file: its running number in the list (from 1) and its group.
struct CpmRow {
  uint32_t number = 0;
  CpmFileGroup group;
  // The 12-character CpmNameKey and the DisplayName (Windows-1252).
  std::string Key() const { return group.Key(); }
  std::string DisplayName() const { return CpmDisplayName(group.Key()); }
  bool marked() const { return group.marked(); }
  // The file in a directory read again: the group of that key and mark, the
  // one with this running number when several match (FindCpmGroup). One
  // pass when the group's first entry still stands where it stood and no
  // other group carries its key and mark; a batch finds each of its files so.
  std::optional<CpmFileGroup> FindIn(const CpmDirectory& dir) const;
};
// The rows of a listing, numbered in list order.
std::vector<CpmRow> CpmRowsOf(const std::vector<CpmFileGroup>& groups);

// A drive area that holds no valid entry (a user byte of 0 to 31 with a
// listed name) and no free one (0xE5): zeros, or a fresh flash module's
// 0xFF. It was never formatted; nothing can be added until it is (the CP/M
// erase).
bool CpmDirectoryUnformatted(const CpmDirectory& dir);

// What the commit wrote: the directory sectors changed, in ascending order,
// and the first that was not written.
struct CpmCommit {
  std::vector<uint32_t> sectors;     // sectors written (logical sector numbers)
  std::optional<OwnedWrite> failed;  // the write that was refused or failed
  int flush_error = 0;               // errno of a failed flush
  IoResult data_flush;               // the data's flush before the entries
  bool written() const { return !failed && flush_error == 0; }
};

enum class CpmChangeStatus : uint8_t {
  kDone,            // written (staged: in the image, waiting for the commit)
  kUnreadable,      // the directory was not read wholly: nothing is written
  kNotFound,        // the row's file is not in the directory read
  kRefused,         // the change is refused; `action` or `add` says why
  kGuardRefused,    // add: the data blocks lie outside the drive's area (refusal)
  kDataNotWritten,  // add: the data did not reach the medium (io); no entry made
  kNotWritten,      // the directory sectors were not all written (commit)
};

struct CpmChange {
  CpmChangeStatus status = CpmChangeStatus::kDone;
  CpmActionStatus action = CpmActionStatus::kDone;  // kRefused: mark, unmark, rename
  CpmAddStatus add = CpmAddStatus::kOk;             // kRefused: add
  CpmAddPlan plan;                                  // add
  std::vector<size_t> changed;                      // directory positions changed
  std::vector<size_t> kept;  // unmark: entries of an older file left marked
  WriteCheck refusal;        // kGuardRefused
  IoResult io;               // kDataNotWritten
  CpmCommit commit;          // the one-change forms: what was written
  bool done() const { return status == CpmChangeStatus::kDone; }
};

class CpmVolume {
 public:
  // `device` may be null (nothing can be read then); `map` is the area map
  // of the medium the layout belongs to.
  CpmVolume(SectorDevice* device, const CpmDriveLayout& layout, const AreaMap& map)
      : device_(device), layout_(layout), map_(map) {}

  const CpmDriveLayout& layout() const { return layout_; }

  // Reads the directory image (dir_entries entries) in one transfer; false
  // when it did not come wholly. What was not read stays zero and lists as
  // an empty drive. Changes staged before are forgotten.
  bool Read();
  // Takes a directory image the caller read from this drive itself, under
  // the same lock and without a write since (a listing just made), instead
  // of reading it again. An image of another size counts as not read.
  void Adopt(CpmDirectory image);
  bool read_ok() const { return read_ok_; }
  const CpmDirectory& directory() const { return dir_; }

  std::vector<CpmFileGroup> Groups() const { return GroupCpmDirectory(dir_); }
  std::vector<CpmRow> Rows() const { return CpmRowsOf(Groups()); }
  CpmSummary Summary() const { return CpmSummaryOf(layout_, dir_); }
  bool Unformatted() const { return read_ok_ && CpmDirectoryUnformatted(dir_); }

  // --- One change: the directory read afresh, the change, its sectors ---
  // The deletion mark on every entry of the row's file.
  CpmChange Mark(const CpmRow& row);
  // The mark removed from the entries that make the file whole again
  // (PlanCpmRevival); the others keep it.
  CpmChange Unmark(const CpmRow& row);
  // The 11 name and type bytes into every entry of the row's file.
  CpmChange Rename(const CpmRow& row, std::string_view name11);
  // A PC file's bytes under `name11`: refused while a file of that name
  // without the mark exists or the drive is unformatted; planned behind the
  // last used block (PlanCpmAdd); the data written and flushed, then the
  // entries.
  CpmChange Add(std::string_view name11, std::span<const uint8_t> data);

  // --- Changes on the image read last, written by Commit() ---
  CpmChange StageMark(const CpmRow& row);
  CpmChange StageUnmark(const CpmRow& row);
  CpmChange StageRename(const CpmRow& row, std::string_view name11);
  // Plans against the image with every change staged before, writes the
  // data blocks now (nothing of the directory), puts the entries into the
  // image.
  CpmChange StageAdd(std::string_view name11, std::span<const uint8_t> data);
  // Whether changes wait for the commit.
  bool pending() const { return !owned_.empty(); }
  // Flushes the data staged adds wrote, writes every changed directory
  // sector once (ascending), flushes. On a failure the sectors before it
  // stay written (each holds whole entries whose data are on the medium);
  // the image is then read again, so that it shows the medium.
  CpmCommit Commit();
  // The commit of a change staged before (or of all that are staged, for
  // an empty CpmChange), with what it wrote in `commit` and the status it
  // ends with: kDataNotWritten (io: the data's flush) or kNotWritten when
  // the commit failed. A change that was not done is returned as it is.
  CpmChange Commit(CpmChange change);

  // The file's bytes (ReadCpmFile), at most `limit` of them.
  CpmFileData ReadFile(const CpmFileGroup& group, uint64_t limit = UINT64_MAX) const;

 private:
  // The group of the row in the image; kUnreadable or kNotFound otherwise.
  std::optional<CpmFileGroup> FindRow(const CpmRow& row, CpmChange& change) const;
  // Takes a staged change's positions and the bytes of each entry it owns.
  void Own(const std::vector<size_t>& positions, size_t offset, size_t length);
  // Mark, unmark, rename: `action(group)` changes the row's group in the
  // image; the changed entries' bytes [offset, offset + length) are owned.
  template <typename Action>
  CpmChange Stage(const CpmRow& row, size_t offset, size_t length, Action action);

  SectorDevice* device_;
  CpmDriveLayout layout_;
  AreaMap map_;
  CpmDirectory dir_;
  bool read_ok_ = false;
  bool data_written_ = false;
  // Directory sector index -> the bytes of it the staged changes own.
  std::map<uint32_t, std::vector<ByteSpan>> owned_;
};

}  // namespace sektorix

#endif  // SEKTORIX_CORE_CPM_CPM_VOLUME_H_
