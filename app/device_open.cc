#include "app/device_open.h"

#include <utility>

#include "core/device/discovery.h"
#include "core/device/open_medium.h"

namespace sektorix {
namespace {

OpenedDevice ToOpenedDevice(OpenedMedium medium) {
  OpenedDevice opened;
  opened.device = std::move(medium.device);
  opened.error = medium.error;
  opened.read_only = medium.read_only;
  opened.write_refused = medium.write_refused;
  return opened;
}

}  // namespace

OpenedDevice OpenMediumPath(const std::string& path) {
  return ToOpenedDevice(OpenMedium(path));
}

OpenedDevice OpenMediumPathReadOnly(const std::string& path) {
  return ToOpenedDevice(OpenMediumReadOnly(path));
}

std::vector<DriveEntry> ListRemovableDrives() {
  std::vector<DriveEntry> drives;
  for (DiscoveredDisk& disk : DiscoverDisks()) {
    drives.push_back({std::move(disk.friendly_name), std::move(disk.device_path)});
  }
  return drives;
}

}  // namespace sektorix
