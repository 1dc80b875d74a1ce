// Small builders for the CP/M tests: a medium holding one drive, entries
// from their fields.
#ifndef SEKTORIX_TESTS_CORE_CPM_CPM_TEST_UTIL_H_
#define SEKTORIX_TESTS_CORE_CPM_CPM_TEST_UTIL_H_

#include <algorithm>
#include <cstdint>
#include <initializer_list>
#include <string_view>
#include <vector>

#include "core/cpm/cpm_drive.h"
#include "core/device/memory_device.h"
#include "core/medium/area_map.h"
#include "core/medium/geometry.h"

namespace sektorix::testing {

// One head keeps the media small: C: starts at sector 352, D: at 4800, E: at
// 9600. The medium ends with the drive's 16 MB; the directory is all 0xE5.
// A volume that writes needs the drives apart (Map()): 240 sectors per track
// or more (C: at 2640, D: at 36000).
struct CpmMedium {
  explicit CpmMedium(int drive_index, uint32_t spt = 32)
      : geometry{500, 1, spt},
        drive(CpmLayoutFor(geometry, drive_index)),
        device((size_t{drive.first_sector} + kCpmDriveSectors) * kSectorSize) {
    std::fill_n(device.data().begin() + size_t{drive.first_sector} * kSectorSize,
                drive.DirectoryBytes(), uint8_t{0xE5});
  }
  // The areas of the medium, its DiskID sector where an initialization puts
  // it (track 2, sector 8).
  AreaMap Map() const {
    return AreaMap::Of(2 * geometry.sectors_per_track + 7, geometry, 2,
                       device.data().size());
  }
  CpmDirectory ReadDir() {
    CpmDirectory dir;
    ReadCpmDirectory(device, drive, dir);
    return dir;
  }
  uint8_t* BlockData(uint32_t block) {
    return device.data().data() +
           (drive.first_sector + BlockSectorOffset(drive, block)) * kSectorSize;
  }
  LogicalGeometry geometry;
  CpmDriveLayout drive;
  MemoryDevice device;
};

inline CpmDirEntry Entry(uint8_t user, std::string_view name11, uint32_t extent,
                         uint8_t rc, std::initializer_list<uint16_t> blocks) {
  CpmDirEntry e;
  e.set_user(user);
  std::copy(name11.begin(), name11.end(), e.bytes.begin() + 1);
  e.set_extent(extent);
  e.set_rc(rc);
  int i = 0;
  for (uint16_t b : blocks) e.set_block(i++, b);
  return e;
}

// A directory of `size` free entries (0xE5) with `entries` at its start.
inline CpmDirectory Dir(std::initializer_list<CpmDirEntry> entries, size_t size = 2048) {
  CpmDirEntry free_entry;
  free_entry.bytes.fill(0xE5);
  CpmDirectory dir(size, free_entry);
  std::copy(entries.begin(), entries.end(), dir.begin());
  return dir;
}

}  // namespace sektorix::testing

#endif  // SEKTORIX_TESTS_CORE_CPM_CPM_TEST_UTIL_H_
