/*
 * Lists the physical drives that may be offered as module media on Windows. The disks holding the
 * system or a page file are worked out first, and their numbers are passed over without being
 * opened. Each other drive is opened briefly and queried for its facts, and only then do the
 * filters decide. The system calls go through the Win32Api passed in; DiscoverDisks supplies the
 * real one.
 */
#include "core/device/discovery_win32.h"

#include <algorithm>
#include <cstddef>
#include <cstring>
#include <string>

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

struct DriveFacts {
  bool usb_or_removable = false;
  std::string friendly_name;
  std::optional<uint64_t> size;
};

// Gives nullopt only when the device descriptor cannot be had. A drive whose size stays unknown
// still returns its facts, with size empty, and the caller drops it.
std::optional<DriveFacts> Query(Win32Api& api, HANDLE handle) {
  DriveFacts facts;
  STORAGE_PROPERTY_QUERY query{};
  query.PropertyId = StorageDeviceProperty;
  query.QueryType = PropertyStandardQuery;
  // DWORD-aligned room for the descriptor and its texts.
  alignas(STORAGE_DEVICE_DESCRIPTOR) uint8_t buffer[1024] = {};
  DWORD returned = 0;
  // The answer must reach at least to RawPropertiesLength, since the bus type, the removable flag
  // and the text offsets used below all lie before that field.
  if (!api.Ioctl(handle, IOCTL_STORAGE_QUERY_PROPERTY, &query, sizeof(query), buffer,
                 sizeof(buffer), &returned) ||
      returned < offsetof(STORAGE_DEVICE_DESCRIPTOR, RawPropertiesLength)) {
    return std::nullopt;
  }
  const size_t size = std::min<size_t>(returned, sizeof(buffer));
  STORAGE_DEVICE_DESCRIPTOR descriptor;
  // The answer may be shorter than the structure, so only the bytes present are copied; the fields
  // read afterwards are covered by the length check above.
  std::memcpy(&descriptor, buffer, std::min(size, sizeof(descriptor)));
  facts.usb_or_removable = descriptor.BusType == BusTypeUsb || descriptor.RemovableMedia;
  std::string vendor = DescriptorText(buffer, size, descriptor.VendorIdOffset);
  std::string product = DescriptorText(buffer, size, descriptor.ProductIdOffset);
  facts.friendly_name = vendor;
  if (!vendor.empty() && !product.empty()) facts.friendly_name += ' ';
  facts.friendly_name += product;

  GET_LENGTH_INFORMATION length{};
  DISK_GEOMETRY_EX geometry{};
  // A failed, short or negative answer falls through to the geometry query. That one is accepted
  // without its trailing Data part, as only DiskSize is needed.
  if (api.Ioctl(handle, IOCTL_DISK_GET_LENGTH_INFO, nullptr, 0, &length, sizeof(length),
                &returned) &&
      returned >= sizeof(length) && length.Length.QuadPart >= 0) {
    facts.size = static_cast<uint64_t>(length.Length.QuadPart);
  } else if (api.Ioctl(handle, IOCTL_DISK_GET_DRIVE_GEOMETRY_EX, nullptr, 0, &geometry,
                       sizeof(geometry), &returned) &&
             returned >= offsetof(DISK_GEOMETRY_EX, Data) &&
             geometry.DiskSize.QuadPart >= 0) {
    facts.size = static_cast<uint64_t>(geometry.DiskSize.QuadPart);
  }
  return facts;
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

std::vector<DiscoveredDisk> DiscoverPhysicalDrives(Win32Api& api) {
  std::vector<DiscoveredDisk> disks;
  std::optional<std::set<uint32_t>> system_disks = SystemDisks(api);
  if (!system_disks) return disks;
  for (uint32_t number = 0; number < kMaxPhysicalDrives; ++number) {
    if (system_disks->count(number) != 0) continue;
    std::string path = PhysicalDrivePath(number);
    HANDLE handle = api.Open(*WidePath(path), 0, kShareAll, OPEN_EXISTING, 0);
    if (handle == INVALID_HANDLE_VALUE) continue;
    std::optional<DriveFacts> facts = Query(api, handle);
    // Closed before the filters, so that no path out of the loop body leaves the handle open.
    api.Close(handle);
    if (!facts || !facts->usb_or_removable || facts->friendly_name.empty() ||
        !facts->size || !IsModuleSize(*facts->size)) {
      continue;
    }
    disks.push_back({facts->friendly_name, path, *facts->size});
  }
  // Counting upwards already gives the order by number, with drive 2 before drive 10; sorting the
  // paths as text would reverse those two.
  return disks;
}

// The two roots have a meaning for sysfs only and are ignored here.
std::vector<DiscoveredDisk> DiscoverDisks(const std::string& /*sysfs_root*/,
                                          const std::string& /*dev_root*/) {
  return DiscoverPhysicalDrives(RealWin32Api());
}

}  // namespace sektorix
