// Finding the candidate media on Windows (the twin of DiscoverDisks of
// discovery.h, which calls this with the system's own calls): the physical
// drives \\.\PhysicalDrive0..N that sit on USB or hold removable media,
// have a vendor or product name and the size of a 128, 256 or 512 MB
// module, and are neither the disk of the Windows volume nor one holding a
// page file. Every drive that is there and not offered keeps the reason.
// Windows only.
#ifndef SEKTORIX_CORE_DEVICE_DISCOVERY_WIN32_H_
#define SEKTORIX_CORE_DEVICE_DISCOVERY_WIN32_H_

#include <chrono>
#include <cstdint>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "core/device/discovery.h"
#include "core/device/win32_api.h"

namespace sektorix {

// Machines with many virtual disks number them beyond 64.
inline constexpr uint32_t kMaxPhysicalDrives = 128;
// How long one drive may take to answer before it is left out (a dying USB
// device, a sleeping external disk).
inline constexpr std::chrono::milliseconds kDriveAnswerLimit{3000};

// The disks that hold the Windows volume or a page file; nullopt when one of
// them cannot be told (then no disk is safe to offer).
std::optional<std::set<uint32_t>> SystemDisks(Win32Api& api);

// What discovery learned of one drive: DiskFacts (device_path
// "\\.\PhysicalDriveN", usb is the bus type USB, removable the removable
// media flag, native the Win32 error of the call the verdict rests on) and
// the drive's number and bus type.
struct DriveFacts : DiskFacts {
  uint32_t number = 0;
  STORAGE_BUS_TYPE bus = BusTypeUnknown;
};

// Every drive that is there (an open that fails with "not found" means no
// drive), in drive-number order, with its verdict; the drives that are
// offered in `offered` as DiscoverDisks gives them. Each drive is opened
// with no data access (which needs no administrator):
// IOCTL_STORAGE_QUERY_PROPERTY gives the bus type, the removable flag, the
// vendor and the product; IOCTL_DISK_GET_LENGTH_INFO the size, or, where
// that query needs more access, the disk size of
// IOCTL_DISK_GET_DRIVE_GEOMETRY_EX. A drive that takes longer than `limit`
// to answer is left behind (kTimedOut) and the next one asked on another
// thread; the one left behind finishes on its own, so `api` must outlive
// it (the system's calls do).
struct DriveDiscovery {
  bool system_known = false;
  std::set<uint32_t> system_disks;
  std::vector<DriveFacts> drives;
  std::vector<DiscoveredDisk> offered;
};
DriveDiscovery ExamineDrives(Win32Api& api,
                             std::chrono::milliseconds limit = kDriveAnswerLimit);

// ExamineDrives(api).offered.
std::vector<DiscoveredDisk> DiscoverPhysicalDrives(Win32Api& api);

}  // namespace sektorix

#endif  // SEKTORIX_CORE_DEVICE_DISCOVERY_WIN32_H_
