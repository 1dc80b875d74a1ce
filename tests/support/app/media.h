// Media for flow tests: in-memory devices that keep their contents across the
// program's reopening, handed out by path through a DeviceOpener.
#ifndef SEKTORIX_TESTS_SUPPORT_APP_MEDIA_H_
#define SEKTORIX_TESTS_SUPPORT_APP_MEDIA_H_

#include <functional>
#include <map>
#include <memory>
#include <string>

#include "app/window/app.h"
#include "core/cpm/cpm_drive.h"
#include "core/device/memory_device.h"
#include "core/medium/disk_id.h"

namespace sektorix::testing {

inline constexpr uint64_t kMiB = 1048576;

class MediaStore {
 public:
  // A zero-filled medium of `size` bytes under `path`.
  MemoryDevice& Add(const std::string& path, uint64_t size);
  MemoryDevice& at(const std::string& path) { return *media_.at(path); }
  // Opens the media of this store; unknown paths fail with ENOENT.
  DeviceOpener Opener();
  int opens() const { return opens_; }

  // When set, every opened device is passed through it (a FaultDevice, say).
  std::function<std::unique_ptr<SectorDevice>(std::unique_ptr<SectorDevice>)> wrap;

 private:
  std::map<std::string, std::shared_ptr<MemoryDevice>> media_;
  int opens_ = 0;
};

// Writes a DiskID sector for `type` at `sector` with the given geometry.
void WriteDiskId(MemoryDevice& medium, MachineType type, uint32_t sector,
                 const LogicalGeometry& geometry);
// A medium as a fresh initialization leaves it: zeroed directory, DiskID
// sector by the capacity rule. Returns the DiskID sector number.
uint32_t InitializeStandard(MemoryDevice& medium, MachineType type);

// Drive `drive`'s directory all 0xE5, as erasing the CP/M area leaves it: an
// empty drive. False (nothing written) where the directory lies beyond the
// medium's end.
bool FormatCpmDrive(MemoryDevice& medium, const LogicalGeometry& geometry, int drive);
// The same for each of the three drives whose directory lies on the medium.
void FormatCpmDrives(MemoryDevice& medium, const LogicalGeometry& geometry);

// A lister that finds no removable drives.
std::vector<DriveEntry> NoDrives();

}  // namespace sektorix::testing

#endif  // SEKTORIX_TESTS_SUPPORT_APP_MEDIA_H_
