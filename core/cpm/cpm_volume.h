// One CP/M drive of a medium as a volume over its device: the directory
// image read and written in one transfer each, the listed files, the summary
// figures, and the changes. The changes themselves are the pure functions
// of cpm_actions.h and cpm_add.h over the image; the volume moves the image
// and the data, after the write guard of the drive's area.
//
// Usage:
//   CpmVolume c(device, CpmLayoutFor(geometry, kCpmDriveC), area_map);
//   if (!c.Read()) -> "nicht lesbar"; the image lists as an empty drive
//   for (const CpmFileGroup& g : c.Groups()) ...
//   CpmSummary s = c.Summary();               // 16 MB, used kB, files
//   if (MarkCpmGroup(c.directory(), group).status == kDone) c.Write();
//   CpmFileData f = c.ReadFile(group);
#ifndef SEKTORIX_CORE_CPM_CPM_VOLUME_H_
#define SEKTORIX_CORE_CPM_CPM_VOLUME_H_

#include <cstdint>
#include <span>
#include <vector>

#include "core/cpm/cpm_add.h"
#include "core/cpm/cpm_directory.h"
#include "core/cpm/cpm_drive.h"
#include "core/cpm/cpm_file.h"
#include "core/device/sector_device.h"
#include "core/medium/area_map.h"

namespace sektorix {

enum class CpmWriteStatus : uint8_t {
  kWritten,
  kRefused,  // the write guard refused it (refusal); nothing written
  kFailed,   // the transfer or the flush after it failed
  kNotRead,  // the image was not read wholly: it is never written back
};

struct CpmWrite {
  CpmWriteStatus status = CpmWriteStatus::kWritten;
  WriteCheck refusal;
  bool written() const { return status == CpmWriteStatus::kWritten; }
};

struct CpmAddWrite {
  CpmWriteStatus guard = CpmWriteStatus::kWritten;  // kRefused: nothing written
  WriteCheck refusal;
  CpmAddOutcome outcome;  // when the guard let it pass
};

class CpmVolume {
 public:
  CpmVolume(SectorDevice* device, const CpmDriveLayout& layout, const AreaMap& map)
      : device_(device), layout_(layout), map_(map) {}

  const CpmDriveLayout& layout() const { return layout_; }
  // The directory's sectors on the medium.
  SectorRange DirectorySectors() const {
    return {layout_.first_sector, layout_.DirectoryBytes() / kSectorSize};
  }

  // Reads the directory image (dir_entries entries) in one transfer; false
  // when it did not come wholly. What was not read stays zero and lists as
  // an empty drive.
  bool Read();
  bool read_ok() const { return read_ok_; }
  const CpmDirectory& directory() const { return dir_; }
  CpmDirectory& directory() { return dir_; }

  std::vector<CpmFileGroup> Groups() const { return GroupCpmDirectory(dir_); }
  CpmSummary Summary() const { return CpmSummaryOf(layout_, dir_); }

  // Writes the image back in one transfer and flushes, after the write
  // guard; an image that was not read wholly is refused (kNotRead).
  CpmWrite Write();
  // The file's bytes (ReadCpmFile), at most `limit` of them.
  CpmFileData ReadFile(const CpmFileGroup& group, uint64_t limit = UINT64_MAX) const;
  // The guard for the planned data blocks and the directory, then
  // ExecuteCpmAdd (data first, then the directory).
  CpmAddWrite Add(const CpmAddPlan& plan, std::span<const uint8_t> data);

 private:
  SectorDevice* device_;
  CpmDriveLayout layout_;
  AreaMap map_;
  CpmDirectory dir_;
  bool read_ok_ = false;
};

}  // namespace sektorix

#endif  // SEKTORIX_CORE_CPM_CPM_VOLUME_H_
