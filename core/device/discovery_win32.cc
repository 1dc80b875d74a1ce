#include "core/device/discovery_win32.h"

#include <algorithm>
#include <condition_variable>
#include <cstddef>
#include <cstring>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <utility>

#include "core/device/physical_drive_win32.h"

namespace sektorix {
namespace {

constexpr DWORD kShareAll = FILE_SHARE_READ | FILE_SHARE_WRITE;

// The NUL-terminated text at `offset` of the descriptor's `size` bytes;
// empty for offset 0 or one outside them.
std::string DescriptorText(const uint8_t* descriptor, size_t size, DWORD offset) {
  if (offset == 0 || offset >= size) return {};
  const auto* begin = reinterpret_cast<const char*>(descriptor + offset);
  // The search is bounded by the bytes returned, so a text without its NUL ends where they end.
  const void* end = std::memchr(begin, '\0', size - offset);
  size_t length =
      end ? static_cast<size_t>(static_cast<const char*>(end) - begin) : size - offset;
  return CleanDeviceText(std::string(begin, length));
}

// Asks the open drive what it is and decides whether it is offered (the
// system disks aside).
void Query(Win32Api& api, HANDLE handle, DriveFacts& facts) {
  STORAGE_PROPERTY_QUERY query{};
  query.PropertyId = StorageDeviceProperty;
  query.QueryType = PropertyStandardQuery;
  // DWORD-aligned room for the descriptor and its texts.
  alignas(STORAGE_DEVICE_DESCRIPTOR) uint8_t buffer[1024] = {};
  DWORD returned = 0;
  if (!api.Ioctl(handle, IOCTL_STORAGE_QUERY_PROPERTY, &query, sizeof(query), buffer,
                 sizeof(buffer), &returned) ||
      returned < offsetof(STORAGE_DEVICE_DESCRIPTOR, RawPropertiesLength)) {
    facts.verdict = DiskVerdict::kNoDescriptor;
    facts.native = api.LastError();
    return;
  }
  const size_t size = std::min<size_t>(returned, sizeof(buffer));
  STORAGE_DEVICE_DESCRIPTOR descriptor;
  std::memcpy(&descriptor, buffer, std::min(size, sizeof(descriptor)));
  facts.bus = descriptor.BusType;
  facts.usb = descriptor.BusType == BusTypeUsb;
  facts.removable = descriptor.RemovableMedia != 0;
  std::string vendor = DescriptorText(buffer, size, descriptor.VendorIdOffset);
  std::string product = DescriptorText(buffer, size, descriptor.ProductIdOffset);
  facts.friendly_name = vendor;
  if (!vendor.empty() && !product.empty()) facts.friendly_name += ' ';
  facts.friendly_name += product;

  GET_LENGTH_INFORMATION length{};
  DISK_GEOMETRY_EX geometry{};
  if (api.Ioctl(handle, IOCTL_DISK_GET_LENGTH_INFO, nullptr, 0, &length, sizeof(length),
                &returned) &&
      returned >= sizeof(length) && length.Length.QuadPart >= 0) {
    facts.size_bytes = static_cast<uint64_t>(length.Length.QuadPart);
  } else if (api.Ioctl(handle, IOCTL_DISK_GET_DRIVE_GEOMETRY_EX, nullptr, 0, &geometry,
                       sizeof(geometry), &returned) &&
             returned >= offsetof(DISK_GEOMETRY_EX, Data) &&
             geometry.DiskSize.QuadPart >= 0) {
    facts.size_bytes = static_cast<uint64_t>(geometry.DiskSize.QuadPart);
  }
  if (!facts.size_bytes) facts.native = api.LastError();

  facts.verdict = ModuleVerdict(facts);
}

// Drive `number`, opened with no data access; nullopt when there is none.
std::optional<DriveFacts> Ask(Win32Api& api, uint32_t number) {
  DriveFacts facts;
  facts.number = number;
  facts.device_path = PhysicalDrivePath(number);
  HANDLE handle = api.Open(*WidePath(facts.device_path), 0, kShareAll, OPEN_EXISTING, 0);
  if (handle == INVALID_HANDLE_VALUE) {
    const DWORD error = api.LastError();
    if (error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND) {
      return std::nullopt;
    }
    facts.verdict = DiskVerdict::kNoAnswer;
    facts.native = error;
    return facts;
  }
  Query(api, handle, facts);
  api.Close(handle);
  return facts;
}

// One pass over the drive numbers from `first` on, on a thread of its own,
// so that the caller can leave it behind at a drive that does not answer.
struct Pass {
  std::mutex mutex;
  std::condition_variable moved;
  uint32_t current = 0;  // the drive being asked
  std::chrono::steady_clock::time_point since;
  std::vector<DriveFacts> found;
  bool done = false;
  bool left = false;  // the caller went on without it
};

void RunPass(Win32Api& api, const std::shared_ptr<Pass>& pass, uint32_t first) {
  for (uint32_t number = first; number < kMaxPhysicalDrives; ++number) {
    {
      std::lock_guard<std::mutex> lock(pass->mutex);
      if (pass->left) return;
      pass->current = number;
      pass->since = std::chrono::steady_clock::now();
    }
    pass->moved.notify_all();
    std::optional<DriveFacts> facts = Ask(api, number);
    std::lock_guard<std::mutex> lock(pass->mutex);
    if (pass->left) return;
    if (facts) pass->found.push_back(std::move(*facts));
  }
  {
    std::lock_guard<std::mutex> lock(pass->mutex);
    pass->done = true;
  }
  pass->moved.notify_all();
}

}  // namespace

// Each path is traced to its volume and that to its disks, of which a spanned volume has several.
// With Windows on disk 0 and a page file on a volume across disks 0 and 1, the set is {0, 1}.
std::optional<std::set<uint32_t>> SystemDisks(Win32Api& api) {
  std::wstring windows = api.WindowsDirectory();
  if (windows.empty()) return std::nullopt;
  std::vector<std::wstring> paths = api.PageFiles();
  paths.insert(paths.begin(), windows);
  std::set<uint32_t> disks;
  for (const std::wstring& path : paths) {
    std::optional<std::vector<uint32_t>> numbers =
        DisksOfVolume(api, api.VolumeOfPath(path));
    if (!numbers) return std::nullopt;
    disks.insert(numbers->begin(), numbers->end());
  }
  return disks;
}

DriveDiscovery ExamineDrives(Win32Api& api, std::chrono::milliseconds limit) {
  DriveDiscovery discovery;
  std::optional<std::set<uint32_t>> system_disks = SystemDisks(api);
  discovery.system_known = system_disks.has_value();
  if (system_disks) discovery.system_disks = *system_disks;

  uint32_t first = 0;
  while (first < kMaxPhysicalDrives) {
    auto pass = std::make_shared<Pass>();
    pass->current = first;
    pass->since = std::chrono::steady_clock::now();
    std::thread(RunPass, std::ref(api), pass, first).detach();
    std::unique_lock<std::mutex> lock(pass->mutex);
    bool stalled = false;
    while (!pass->done) {
      const auto deadline = pass->since + limit;
      if (pass->moved.wait_until(lock, deadline) == std::cv_status::timeout &&
          !pass->done && std::chrono::steady_clock::now() >= pass->since + limit) {
        stalled = true;
        break;
      }
    }
    for (DriveFacts& facts : pass->found) discovery.drives.push_back(std::move(facts));
    if (!stalled) break;
    pass->left = true;
    DriveFacts late;
    late.number = pass->current;
    late.device_path = PhysicalDrivePath(pass->current);
    late.verdict = DiskVerdict::kTimedOut;
    discovery.drives.push_back(late);
    first = pass->current + 1;
  }

  for (DriveFacts& facts : discovery.drives) {
    if (discovery.system_disks.count(facts.number) != 0) {
      facts.verdict = DiskVerdict::kSystemDisk;
    } else if (facts.verdict == DiskVerdict::kOffered && !discovery.system_known) {
      facts.verdict = DiskVerdict::kSystemUnknown;
    }
    if (facts.verdict == DiskVerdict::kOffered) {
      discovery.offered.push_back(
          {facts.friendly_name, facts.device_path, *facts.size_bytes});
    }
  }
  return discovery;
}

std::vector<DiscoveredDisk> DiscoverPhysicalDrives(Win32Api& api) {
  return ExamineDrives(api).offered;
}

std::vector<DiskFacts> ExamineDisks() {
  std::vector<DiskFacts> disks;
  for (DriveFacts& drive : ExamineDrives(RealWin32Api()).drives) {
    disks.push_back(std::move(drive));
  }
  return disks;
}

// The two roots have a meaning for sysfs only and are ignored here.
std::vector<DiscoveredDisk> DiscoverDisks(const std::string& /*sysfs_root*/,
                                          const std::string& /*dev_root*/) {
  return DiscoverPhysicalDrives(RealWin32Api());
}

}  // namespace sektorix
