#include "app/device_open.h"

#include <utility>

#include "core/device/discovery.h"
#include "core/device/open_medium.h"
#include "core/device/window_device.h"

namespace sektorix {
namespace {

OpenedDevice ToOpenedDevice(OpenedMedium medium) {
  OpenedDevice opened;
  opened.device = std::move(medium.device);
  opened.error = medium.error;
  opened.read_only = medium.read_only;
  opened.write_refused = medium.write_refused;
  // A complete LCI backup is a medium too: its data behind the 256 leading
  // bytes, for reading only, so that it can be browsed without writing back.
  if (opened.device && !opened.device->Geometry().has_value()) return opened;
  if (opened.device && opened.device->Geometry()->media_type == kMediaImageFile) {
    const uint64_t size = opened.device->Length().value_or(0);
    uint8_t tail[5] = {};
    if (size >= 5 && opened.device->Read(size - 5, tail, 5).bytes == 5 &&
        IsCompleteLciImage(size, tail)) {
      opened.device =
          std::make_unique<WindowDevice>(std::move(opened.device), 256, size - 256);
      opened.read_only = true;
      opened.lci_backup = true;
    }
  }
  return opened;
}

}  // namespace

OpenedDevice OpenMediumPath(const std::string& path) {
  return ToOpenedDevice(OpenMedium(path));
}

OpenedDevice OpenMediumPathReadOnly(const std::string& path) {
  return ToOpenedDevice(OpenMediumReadOnly(path));
}

OpenedDevice OpenMediumPathWaiting(const std::string& path, bool read_only,
                                   const LockWait& wait) {
  return ToOpenedDevice(read_only ? OpenMediumReadOnly(path, wait)
                                  : OpenMedium(path, wait));
}

std::vector<DriveEntry> ListRemovableDrives() {
  std::vector<DriveEntry> drives;
  for (DiscoveredDisk& disk : DiscoverDisks()) {
    drives.push_back({std::move(disk.friendly_name), std::move(disk.device_path)});
  }
  return drives;
}

}  // namespace sektorix
