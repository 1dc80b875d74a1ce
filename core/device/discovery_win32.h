// Finding the candidate media on Windows (the twin of DiscoverDisks of
// discovery.h, which calls this with the system's own calls): the physical
// drives \\.\PhysicalDrive0..63 that sit on USB or hold removable media,
// have a vendor or product name and the size of a 128, 256 or 512 MB
// module, and are neither the disk of the Windows volume nor one holding a
// page file. Windows only.
#ifndef SEKTORIX_CORE_DEVICE_DISCOVERY_WIN32_H_
#define SEKTORIX_CORE_DEVICE_DISCOVERY_WIN32_H_

#include <cstdint>
#include <optional>
#include <set>
#include <vector>

#include "core/device/discovery.h"
#include "core/device/win32_api.h"

namespace sektorix {

inline constexpr uint32_t kMaxPhysicalDrives = 64;

// The disks that hold the Windows volume or a page file; nullopt when one of
// them cannot be told (then no disk is safe to offer).
std::optional<std::set<uint32_t>> SystemDisks(Win32Api& api);

// Each drive is opened with no data access (which needs no administrator):
// IOCTL_STORAGE_QUERY_PROPERTY gives the bus type, the removable flag, the
// vendor and the product; IOCTL_DISK_GET_LENGTH_INFO the size, or, where
// that query needs more access, the disk size of
// IOCTL_DISK_GET_DRIVE_GEOMETRY_EX. Sorted by drive number; drives that do
// not answer are left out silently, and all of them when SystemDisks fails.
std::vector<DiscoveredDisk> DiscoverPhysicalDrives(Win32Api& api);

}  // namespace sektorix

#endif  // SEKTORIX_CORE_DEVICE_DISCOVERY_WIN32_H_
