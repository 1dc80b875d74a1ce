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

// Why a drive is offered or not.
enum class DriveVerdict : uint8_t {
  kOffered,
  kSystemDisk,        // holds Windows or a page file
  kSystemUnknown,     // the system's disks cannot be told: nothing is offered
  kNoAnswer,          // the open with no data access failed (native)
  kTimedOut,          // no answer within kDriveAnswerLimit
  kNoDescriptor,      // IOCTL_STORAGE_QUERY_PROPERTY failed (native)
  kNotRemovable,      // neither on USB nor removable media
  kNoName,            // neither vendor nor product
  kNoSize,            // neither the length nor the geometry answered (native)
  kNotModuleSize,     // not 101 to 599 MiB
};

// What discovery learned of one drive.
struct DriveFacts {
  uint32_t number = 0;
  std::string path;  // "\\.\PhysicalDriveN"
  DriveVerdict verdict = DriveVerdict::kNoAnswer;
  uint32_t native = 0;  // the Win32 error of the call the verdict rests on
  STORAGE_BUS_TYPE bus = BusTypeUnknown;
  bool removable_media = false;
  std::string friendly_name;
  std::optional<uint64_t> size;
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
