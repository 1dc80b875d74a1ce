// Finding the candidate media: removable or USB-attached whole disks with a
// name and the size of a 128, 256 or 512 MB module. One implementation per
// platform (discovery_posix.cc: sysfs; discovery_win32.cc).
#ifndef SEKTORIX_CORE_DEVICE_DISCOVERY_H_
#define SEKTORIX_CORE_DEVICE_DISCOVERY_H_

#include <cstdint>
#include <string>
#include <vector>

namespace sektorix {

struct DiscoveredDisk {
  std::string friendly_name;  // vendor and model, trimmed, one blank between
  std::string device_path;    // dev_root + "/" + kernel name
  uint64_t size_bytes = 0;
};

// Whether a medium of `bytes` fits a module: more than 100 and less than 600
// whole MiB (105,906,176 to 629,145,599 bytes).
bool IsModuleSize(uint64_t bytes);

// A vendor, model or product text as the system reports it: control
// characters become blanks, blanks around the text are removed.
std::string CleanDeviceText(std::string text);

// The disks of <sysfs_root>/block that are whole disks (a `device` entry;
// loop, ram, zram, dm-, md and sr devices left out), removable ("1" in
// `removable`) or attached through USB, named by device/vendor and
// device/model, and of module size (`size` counts 512-byte units). Sorted by
// kernel name. Unreadable entries are left out silently.
std::vector<DiscoveredDisk> DiscoverDisks(const std::string& sysfs_root = "/sys",
                                          const std::string& dev_root = "/dev");

}  // namespace sektorix

#endif  // SEKTORIX_CORE_DEVICE_DISCOVERY_H_
