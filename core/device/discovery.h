// Finding the candidate media: removable or USB-attached whole disks with a
// name and the size of a 128, 256 or 512 MB module. One implementation per
// platform (discovery_posix.cc: sysfs; discovery_win32.cc).
#ifndef SEKTORIX_CORE_DEVICE_DISCOVERY_H_
#define SEKTORIX_CORE_DEVICE_DISCOVERY_H_

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace sektorix {

struct DiscoveredDisk {
  std::string friendly_name;  // vendor and model, trimmed, one blank between
  std::string device_path;    // dev_root + "/" + kernel name
  uint64_t size_bytes = 0;
};

// Why a disk is offered or not.
enum class DiskVerdict : uint8_t {
  kOffered,
  kSystemDisk,     // holds Windows or a page file
  kSystemUnknown,  // the system's disks cannot be told: nothing is offered
  kNoAnswer,       // the open with no data access failed
  kTimedOut,       // no answer within the time limit
  kNoDescriptor,   // the device's description could not be read
  kNotRemovable,   // neither on USB nor removable media
  kNoName,         // neither vendor nor product
  kNoSize,         // no size known
  kNotModuleSize,  // not 101 to 599 MiB
  kNotWholeDisk,   // a partition or a device of another kind (Linux)
  kVirtual,        // loop, RAM, device-mapper, RAID or optical (Linux)
};
// The verdict as an identifier for machine-read output ("not_removable").
const char* DiskVerdictName(DiskVerdict verdict);

// What discovery learned of one disk.
struct DiskFacts {
  std::string device_path;
  DiskVerdict verdict = DiskVerdict::kNoAnswer;
  uint32_t native = 0;  // the system's own code of the call the verdict rests on
  bool usb = false;
  bool removable = false;
  std::string friendly_name;
  std::optional<uint64_t> size_bytes;
};

// Whether a medium of `bytes` fits a module: more than 100 and less than 600
// whole MiB (105,906,176 to 629,145,599 bytes).
bool IsModuleSize(uint64_t bytes);

// The verdict of the facts a disk's answers gave: on USB or removable,
// named, of module size (kOffered), or the first of these it fails.
DiskVerdict ModuleVerdict(const DiskFacts& facts);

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

// The disks the window's drive list is made of, in its order: on Windows
// every drive that is there with its verdict (ExamineDrives), so that the
// window can say why it left one out; on Linux the offered ones of
// DiscoverDisks (the window names only those).
std::vector<DiskFacts> ExamineDisks();

#ifndef _WIN32
// Every entry of <sysfs_root>/block with the verdict DiscoverDisks comes to,
// sorted by kernel name (Linux).
std::vector<DiskFacts> ExamineBlockDisks(const std::string& sysfs_root = "/sys",
                                         const std::string& dev_root = "/dev");
#endif

}  // namespace sektorix

#endif  // SEKTORIX_CORE_DEVICE_DISCOVERY_H_
