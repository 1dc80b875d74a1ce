// The three module classes (128, 256 and 512 MB DiskOnModules) as one
// table, and the rules that pick a class from a medium's length in whole MiB
// (CapacityMB). Every decision that depends on the module's size reads this
// table: the geometry a new medium gets, the DiskID sector probed first, the
// free figure, the sectors-per-track byte of an image trailer, the medium
// text of the restore box, and the size classes the restore compares.
//
// The rules use two windows on purpose, and they do not agree at their edges:
//   - the layout window (initialization, the DiskID candidate, the trailer
//     byte, the medium text): 512 above 400, 256 above 200, else 128;
//   - the restore window (medium class and image class): 128 below 200,
//     256 below 400, else 512.
// So CapacityMB 200 is a 128 MB module for its layout and of class 2 for the
// restore, and 400 a 256 MB module and of class 3. The sectors-per-track fit
// rule of the restore uses a third form: below 400 the medium has 32 sectors
// per track, above 400 63, and at exactly 400 it has neither.
//
// Usage:
//   const ModuleClass& m = LayoutClassOf(capacity_mb);
//   m.layout.geometry, m.layout.disk_id_sector, m.layout.free_kb
//   int cls = RestoreClassOf(capacity_mb).restore_class;     // 1, 2 or 3
//   std::optional<uint32_t> spt = StrictSectorsPerTrack(capacity_mb);
#ifndef SEKTORIX_CORE_MEDIUM_MODULE_CLASS_H_
#define SEKTORIX_CORE_MEDIUM_MODULE_CLASS_H_

#include <array>
#include <cstdint>
#include <limits>
#include <optional>

#include "core/medium/geometry.h"

namespace sektorix {

// The geometry a new medium gets.
struct InitLayout {
  LogicalGeometry geometry;
  uint32_t disk_id_sector;
  uint32_t free_kb;  // the figure stored at DiskID offset 33
};

struct ModuleClass {
  uint32_t nominal_mb;  // 128, 256, 512: the module as it is sold and named
  // Layout window: this class when CapacityMB > layout_above_mb (and not in
  // a larger class).
  uint32_t layout_above_mb;
  // Restore window: this class when CapacityMB < restore_below_mb (and not in
  // a smaller class).
  uint32_t restore_below_mb;
  int restore_class;  // 1, 2, 3: the medium class and image class of the restore
  InitLayout layout;  // written on initialization; its DiskID sector is probed first
  uint8_t trailer_spt_byte;  // byte -2 of an LCI trailer: 0x3F ('?') or 0x20
};

// Smallest first, so that the windows read from top to bottom.
inline constexpr std::array<ModuleClass, 3> kModuleClasses = {{
    {128, 0, 200, 1, {{500, 16, 32}, 1031, 2048}, 0x20},
    {256, 200, 400, 2, {{984, 16, 32}, 1031, 2048}, 0x20},
    {512,
     400,
     std::numeric_limits<uint32_t>::max(),
     3,
     {{1015, 16, 63}, 2023, 4096},
     0x3F},
}};

// The class of the layout window (above 400: 512, above 200: 256, else 128).
constexpr const ModuleClass& LayoutClassOf(uint32_t capacity_mb) {
  for (size_t i = kModuleClasses.size(); i-- > 1;) {
    if (capacity_mb > kModuleClasses[i].layout_above_mb) return kModuleClasses[i];
  }
  return kModuleClasses[0];
}

// The class of the restore window (below 200: 128, below 400: 256, else 512).
constexpr const ModuleClass& RestoreClassOf(uint32_t capacity_mb) {
  for (const ModuleClass& m : kModuleClasses) {
    if (capacity_mb < m.restore_below_mb) return m;
  }
  return kModuleClasses.back();
}

// The geometry a new medium gets, chosen by CapacityMB (layout window).
constexpr InitLayout InitLayoutFor(uint32_t capacity_mb) {
  return LayoutClassOf(capacity_mb).layout;
}

// The sector the recognition probes first: where initialization puts the
// DiskID sector for this CapacityMB, so that a medium set up here is found
// without the search.
constexpr uint32_t CandidateDiskIdSector(uint32_t capacity_mb) {
  return LayoutClassOf(capacity_mb).layout.disk_id_sector;
}

// The sectors per track a medium of this CapacityMB has for the restore's
// fit rule: those of the 256 MB class below 400, of the 512 MB class above
// 400, none at exactly 400 (no image is refused for its sectors per track
// there).
constexpr std::optional<uint32_t> StrictSectorsPerTrack(uint32_t capacity_mb) {
  constexpr uint32_t kEdge = kModuleClasses[1].restore_below_mb;  // 400
  if (capacity_mb < kEdge) return kModuleClasses[1].layout.geometry.sectors_per_track;
  if (capacity_mb > kEdge) return kModuleClasses[2].layout.geometry.sectors_per_track;
  return std::nullopt;
}

// Whether an image taken with `image_sectors_per_track` comes from a module
// of the other geometry than this medium's (the restore's fit rule 3): below
// 400 an image of 63 sectors per track, above 400 one of 32. Other values
// (a damaged DVHD image) are no module's and are not refused for it.
constexpr bool OtherModuleSectorsPerTrack(uint32_t capacity_mb,
                                          uint32_t image_sectors_per_track) {
  const std::optional<uint32_t> strict = StrictSectorsPerTrack(capacity_mb);
  if (!strict || image_sectors_per_track == *strict) return false;
  for (const ModuleClass& m : kModuleClasses) {
    if (m.layout.geometry.sectors_per_track == image_sectors_per_track) return true;
  }
  return false;
}

// The sectors per track an LCI trailer's byte -2 stands for on a medium of
// this CapacityMB: the class's own when the byte is its trailer byte, else
// those of the small modules.
constexpr uint32_t TrailerSectorsPerTrack(uint32_t capacity_mb, uint8_t trailer_byte) {
  const ModuleClass& m = LayoutClassOf(capacity_mb);
  return trailer_byte == m.trailer_spt_byte
             ? m.layout.geometry.sectors_per_track
             : kModuleClasses[0].layout.geometry.sectors_per_track;
}

// Images up to this size (112 MB) are no complete image of any module: their
// image class is 0 and the class rule of the restore leaves them alone.
inline constexpr uint64_t kLargestNonModuleImage = 117440512;

}  // namespace sektorix

#endif  // SEKTORIX_CORE_MEDIUM_MODULE_CLASS_H_
