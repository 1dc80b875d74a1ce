/*
 * Collects what Windows answers about itself, its policies, its drives and a medium, with each
 * call made through Win32Api. DiagnoseWin32 first asks about the system, then has discovery
 * examine the drives, queries each drive without data access, and finally reads the chosen ones if
 * the process is elevated. The per-drive queries and the read run on threads of their own with a
 * time limit, because a faulty drive can block a call for long. Such a thread fills a group it
 * shares with the caller, and the group's facts enter the diagnosis only once the thread has
 * finished.
 */
#include "core/device/diagnosis_win32.h"

#include <algorithm>
#include <cerrno>
#include <condition_variable>
#include <cstdio>
#include <cstring>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <thread>
#include <utility>
#include <vector>

#include "core/device/physical_drive_win32.h"

namespace sektorix {
namespace {

// Without both share flags an open would fail whenever another program has the drive or volume
// open for reading or writing.
constexpr DWORD kShareAll = FILE_SHARE_READ | FILE_SHARE_WRITE;
// 16 chunks of 1,048,576 bytes make the 16 MiB of the sequential read.
constexpr size_t kProbeChunk = size_t{1} << 20;
constexpr int kProbeChunks = 16;

// The mount manager's automount state (mountmgr.h, not in every SDK).
constexpr DWORD kIoctlMountmgrQueryAutoMount =
    CTL_CODE(0x0000006D, 15, METHOD_BUFFERED, FILE_ANY_ACCESS);

// The registry values that keep Windows from writing to removable disks.
struct Policy {
  // The key of the fact in the report; the two fields after it name the registry key and the value
  // in it.
  const char* key_name;
  const wchar_t* key;
  const wchar_t* value;
};
// The order here is the order of the facts in the report. A value that is not set is reported as
// absent, which is not the same as a value of 0.
constexpr Policy kPolicies[] = {
    {"controlled_folder_access",
     L"SOFTWARE\\Microsoft\\Windows Defender\\Windows Defender Exploit Guard\\"
     L"Controlled Folder Access",
     L"EnableControlledFolderAccess"},
    {"controlled_folder_access_policy",
     L"SOFTWARE\\Policies\\Microsoft\\Windows Defender\\Windows Defender Exploit "
     L"Guard\\Controlled Folder Access",
     L"EnableControlledFolderAccess"},
    {"storage_write_protect",
     L"SYSTEM\\CurrentControlSet\\Control\\StorageDevicePolicies", L"WriteProtect"},
    // The removable disks' device class.
    {"removable_disks_deny_write",
     L"SOFTWARE\\Policies\\Microsoft\\Windows\\RemovableStorageDevices\\"
     L"{53f5630d-b6bf-11d0-94f2-00a0c91efb8b}",
     L"Deny_Write"},
    {"removable_storage_deny_all",
     L"SOFTWARE\\Policies\\Microsoft\\Windows\\RemovableStorageDevices", L"Deny_All"},
    {"bitlocker_removable_deny_write",
     L"SYSTEM\\CurrentControlSet\\Policies\\Microsoft\\FVE", L"RDVDenyWriteAccess"},
};

// Takes the error as a parameter, so a caller must fetch LastError before any further call through
// the API can replace it. The fact gets the errno that DriveErrno derives, the native code and the
// system's message for it.
void Failed(DiagnosisGroup& group, Win32Api& api, std::string key, DWORD error) {
  group.Failed(std::move(key), DriveErrno(api, error), error, api.ErrorMessage(error));
}

// The numbers 0 and 2 give "0, 2"; an empty list gives an empty text.
std::string Joined(const std::vector<uint32_t>& numbers) {
  std::string text;
  for (uint32_t number : numbers) {
    if (!text.empty()) text += ", ";
    text += std::to_string(number);
  }
  return text;
}

// Runs `ask` on a thread of its own and waits up to `limit` for it; true
// when it finished. `ask` writes only into what it owns (by shared pointer),
// so that one left behind harms nothing.
bool AnswersWithin(std::chrono::milliseconds limit, std::function<void()> ask) {
  struct State {
    std::mutex mutex;
    std::condition_variable done_cv;
    bool done = false;
  };
  // Held by both sides: after a timeout this function returns while the detached thread still
  // runs, and the state must live until that thread has set `done`.
  auto state = std::make_shared<State>();
  std::thread([state, ask = std::move(ask)] {
    ask();
    {
      // Set under the mutex, so that the change cannot fall between the waiter's test of `done`
      // and its going to sleep, where the notification would be lost.
      std::lock_guard<std::mutex> lock(state->mutex);
      state->done = true;
    }
    state->done_cv.notify_all();
  }).detach();
  std::unique_lock<std::mutex> lock(state->mutex);
  // The predicate covers an `ask` that finished before the wait began, and wakeups without a
  // notification. The mutex also orders the threads: after true, the caller sees all that `ask`
  // wrote.
  return state->done_cv.wait_for(lock, limit, [&] { return state->done; });
}

void System(Win32Api& api, Diagnosis& diagnosis) {
  DiagnosisGroup& group = diagnosis.Add("system");
  const Win32Api::Version version = api.SystemVersion();
  group.Text("windows_version", std::to_string(version.major) + "." +
                                    std::to_string(version.minor) + "." +
                                    std::to_string(version.build));
  group.Text("ui_language", Utf8FromWide(api.UiLanguage()));
  const Win32Api::Elevation elevation = api.ProcessElevation();
  // Without a known elevation its type and the integrity level mean nothing either, so one failure
  // stands for all three.
  if (!elevation.known) {
    group.Failed("elevated", EIO, 0);
    return;
  }
  group.Flag("elevated", elevation.elevated);
  group.Number("elevation_type", elevation.type);
  group.Number("integrity_level", elevation.integrity, /*hex=*/true);
}

void Policies(Win32Api& api, Diagnosis& diagnosis) {
  DiagnosisGroup& group = diagnosis.Add("policies");
  for (const Policy& policy : kPolicies) {
    std::optional<DWORD> value = api.MachinePolicy(policy.key, policy.value);
    if (value) {
      group.Number(policy.key_name, *value);
    } else {
      group.Absent(policy.key_name);
    }
  }
  // An access of 0 asks for no right to read or write, which is enough for a query.
  HANDLE manager = api.Open(L"\\\\.\\MountPointManager", 0, kShareAll, OPEN_EXISTING, 0);
  if (manager == INVALID_HANDLE_VALUE) {
    Failed(group, api, "automount", api.LastError());
    return;
  }
  DWORD state = 0;
  DWORD returned = 0;
  if (api.Ioctl(manager, kIoctlMountmgrQueryAutoMount, nullptr, 0, &state, sizeof(state),
                &returned)) {
    group.Flag("automount", state != 0);
  } else {
    Failed(group, api, "automount", api.LastError());
  }
  api.Close(manager);
}

void SystemDisksOf(Win32Api& api, Diagnosis& diagnosis) {
  DiagnosisGroup& group = diagnosis.Add("system_disks");
  std::wstring windows = api.WindowsDirectory();
  if (windows.empty()) {
    group.Failed("windows_directory", EIO, 0);
    return;
  }
  // The Windows directory comes first, then each page file. With several page files the keys
  // repeat, so Find gives only the first; a reader who wants them all must go through `facts`.
  std::vector<std::pair<std::string, std::wstring>> paths = {{"windows", windows}};
  for (const std::wstring& file : api.PageFiles()) paths.push_back({"page_file", file});
  for (const auto& [what, path] : paths) {
    group.Text(what, Utf8FromWide(path));
    std::wstring volume = api.VolumeOfPath(path);
    if (volume.empty()) {
      group.Failed(what + "_volume", ENOENT, 0);
      // Goes on with the next path, since one path without a volume says nothing about the others.
      continue;
    }
    group.Text(what + "_volume", Utf8FromWide(volume));
    std::optional<std::vector<uint32_t>> disks = DisksOfVolume(api, volume);
    if (disks) {
      group.Text(what + "_disks", Joined(*disks));
    } else {
      group.Failed(what + "_disks", EIO, 0);
    }
  }
}

// Every answer to the queries that need no data access.
void DriveAnswers(Win32Api& api, const std::string& path, DiagnosisGroup& group) {
  // Opened with an access of 0, so these queries work without administrator rights. Every query
  // below reports its own failure and the next one follows regardless, as bridges in USB adapters
  // often support only some of them.
  HANDLE handle = api.Open(*WidePath(path), 0, kShareAll, OPEN_EXISTING, 0);
  if (handle == INVALID_HANDLE_VALUE) {
    Failed(group, api, "open_query", api.LastError());
    return;
  }
  group.Flag("open_query", true);
  DWORD returned = 0;

  STORAGE_PROPERTY_QUERY query{};
  query.QueryType = PropertyStandardQuery;
  query.PropertyId = StorageDeviceProperty;
  // The descriptor is followed by the strings its offsets point to, so the buffer is larger than
  // the structure and aligned for it.
  alignas(STORAGE_DEVICE_DESCRIPTOR) uint8_t buffer[1024] = {};
  if (api.Ioctl(handle, IOCTL_STORAGE_QUERY_PROPERTY, &query, sizeof(query), buffer,
                sizeof(buffer), &returned) &&
      returned >= offsetof(STORAGE_DEVICE_DESCRIPTOR, RawPropertiesLength)) {
    // Limits all further reading to the bytes that were really returned, and to the buffer.
    const size_t size = std::min<size_t>(returned, sizeof(buffer));
    STORAGE_DEVICE_DESCRIPTOR device;
    std::memcpy(&device, buffer, std::min(size, sizeof(device)));
    // Turns an offset in the descriptor into text. Offset 0 means that the device gives no such
    // string, and an offset at or past the returned bytes gives an empty text too. The search for
    // the terminator stops at `size`, so a string without one is cut there.
    auto text = [&](DWORD offset) -> std::string {
      if (offset == 0 || offset >= size) return {};
      const auto* begin = reinterpret_cast<const char*>(buffer + offset);
      const void* end = std::memchr(begin, '\0', size - offset);
      return CleanDeviceText(std::string(
          begin, end ? static_cast<const char*>(end) - begin : size - offset));
    };
    group.Number("descriptor_version", device.Version);
    group.Number("descriptor_size", device.Size);
    group.Number("device_type", device.DeviceType, /*hex=*/true);
    group.Flag("removable_media", device.RemovableMedia != 0);
    group.Number("bus_type", device.BusType);
    group.Text("vendor", text(device.VendorIdOffset));
    group.Text("product", text(device.ProductIdOffset));
    group.Text("revision", text(device.ProductRevisionOffset));
  } else {
    Failed(group, api, "IOCTL_STORAGE_QUERY_PROPERTY", api.LastError());
  }

  // Reuses the query with another property; QueryType stays the standard query set above.
  query.PropertyId = StorageAdapterProperty;
  STORAGE_ADAPTER_DESCRIPTOR adapter{};
  if (api.Ioctl(handle, IOCTL_STORAGE_QUERY_PROPERTY, &query, sizeof(query), &adapter,
                sizeof(adapter), &returned) &&
      returned >= offsetof(STORAGE_ADAPTER_DESCRIPTOR, BusType) + 1) {
    group.Number("adapter_bus_type", adapter.BusType);
    group.Number("max_transfer_length", adapter.MaximumTransferLength);
    group.Number("alignment_mask", adapter.AlignmentMask, /*hex=*/true);
  } else {
    Failed(group, api, "adapter", api.LastError());
  }

  query.PropertyId = StorageAccessAlignmentProperty;
  STORAGE_ACCESS_ALIGNMENT_DESCRIPTOR alignment{};
  if (api.Ioctl(handle, IOCTL_STORAGE_QUERY_PROPERTY, &query, sizeof(query), &alignment,
                sizeof(alignment), &returned) &&
      returned >= sizeof(alignment)) {
    group.Number("logical_sector_size", alignment.BytesPerLogicalSector);
    group.Number("physical_sector_size", alignment.BytesPerPhysicalSector);
  } else {
    Failed(group, api, "alignment", api.LastError());
  }

  STORAGE_DEVICE_NUMBER number{};
  if (api.Ioctl(handle, IOCTL_STORAGE_GET_DEVICE_NUMBER, nullptr, 0, &number,
                sizeof(number), &returned)) {
    group.Number("device_number", number.DeviceNumber);
  } else {
    Failed(group, api, "IOCTL_STORAGE_GET_DEVICE_NUMBER", api.LastError());
  }

  DISK_GEOMETRY_EX geometry{};
  if (api.Ioctl(handle, IOCTL_DISK_GET_DRIVE_GEOMETRY_EX, nullptr, 0, &geometry,
                sizeof(geometry), &returned)) {
    // The system's value is signed; a negative one is shown as 0 and not as a huge unsigned
    // number. The disk size below is treated alike.
    group.Number("cylinders", static_cast<uint64_t>(std::max<LONGLONG>(
                                  geometry.Geometry.Cylinders.QuadPart, 0)));
    group.Number("media_type", static_cast<uint64_t>(geometry.Geometry.MediaType));
    group.Number("tracks_per_cylinder", geometry.Geometry.TracksPerCylinder);
    group.Number("sectors_per_track", geometry.Geometry.SectorsPerTrack);
    group.Number("bytes_per_sector", geometry.Geometry.BytesPerSector);
    group.Number("disk_size", static_cast<uint64_t>(
                                  std::max<LONGLONG>(geometry.DiskSize.QuadPart, 0)));
    group.Number("geometry_bytes_returned", returned);
  } else {
    Failed(group, api, "IOCTL_DISK_GET_DRIVE_GEOMETRY_EX", api.LastError());
  }

  // The control code returns no data: success itself is the answer, and a write-protected medium
  // shows up as the failure with its native code.
  if (api.Ioctl(handle, IOCTL_DISK_IS_WRITABLE, nullptr, 0, nullptr, 0, &returned)) {
    group.Flag("IOCTL_DISK_IS_WRITABLE", true);
  } else {
    Failed(group, api, "IOCTL_DISK_IS_WRITABLE", api.LastError());
  }

  DiskAttributesAnswer attributes{};
  if (api.Ioctl(handle, kIoctlDiskGetDiskAttributes, nullptr, 0, &attributes,
                sizeof(attributes), &returned) &&
      returned >= sizeof(attributes)) {
    // Each attribute is one bit of the mask, so a disk can be both offline and read-only.
    group.Flag("offline", (attributes.attributes & kDiskAttributeOffline) != 0);
    group.Flag("read_only", (attributes.attributes & kDiskAttributeReadOnly) != 0);
  } else {
    Failed(group, api, "IOCTL_DISK_GET_DISK_ATTRIBUTES", api.LastError());
  }

  STORAGE_HOTPLUG_INFO hotplug{};
  if (api.Ioctl(handle, IOCTL_STORAGE_GET_HOTPLUG_INFO, nullptr, 0, &hotplug,
                sizeof(hotplug), &returned)) {
    group.Flag("media_removable", hotplug.MediaRemovable != 0);
    group.Flag("media_hotplug", hotplug.MediaHotplug != 0);
    group.Flag("device_hotplug", hotplug.DeviceHotplug != 0);
  } else {
    Failed(group, api, "IOCTL_STORAGE_GET_HOTPLUG_INFO", api.LastError());
  }

  // Room for 128 partitions (GPT's usual most).
  const size_t layout_size = offsetof(DRIVE_LAYOUT_INFORMATION_EX, PartitionEntry) +
                             128 * sizeof(PARTITION_INFORMATION_EX);
  // The layout is a header followed by a variable number of entries, so it needs a byte buffer of
  // a computed size.
  std::vector<uint8_t> layout_bytes(layout_size);
  if (api.Ioctl(handle, IOCTL_DISK_GET_DRIVE_LAYOUT_EX, nullptr, 0, layout_bytes.data(),
                static_cast<DWORD>(layout_bytes.size()), &returned) &&
      returned >= offsetof(DRIVE_LAYOUT_INFORMATION_EX, PartitionEntry)) {
    DRIVE_LAYOUT_INFORMATION_EX layout;
    // Copies only the header, up to the first entry; the entries are copied one by one below.
    // Copying also avoids reading structures in place from a byte buffer.
    std::memcpy(&layout, layout_bytes.data(),
                offsetof(DRIVE_LAYOUT_INFORMATION_EX, PartitionEntry));
    group.Number("partition_style", layout.PartitionStyle);
    group.Number("partition_count", layout.PartitionCount);
    // The signature lies in a union with the GPT fields, so it has a meaning only for this style.
    if (layout.PartitionStyle == PARTITION_STYLE_MBR) {
      group.Number("mbr_signature", layout.Mbr.Signature, /*hex=*/true);
    }
    const size_t first = offsetof(DRIVE_LAYOUT_INFORMATION_EX, PartitionEntry);
    // The count comes from the system's answer and is limited to the 128 entries the buffer has
    // room for.
    for (DWORD i = 0; i < layout.PartitionCount && i < 128; ++i) {
      // An entry counts only if all of it was returned. With a count of 4 but bytes for two
      // entries, the loop ends at i = 2.
      if (first + (i + 1) * sizeof(PARTITION_INFORMATION_EX) > returned) break;
      PARTITION_INFORMATION_EX partition;
      std::memcpy(&partition, layout_bytes.data() + first + i * sizeof(partition),
                  sizeof(partition));
      std::string text = "offset " + std::to_string(partition.StartingOffset.QuadPart) +
                         ", length " + std::to_string(partition.PartitionLength.QuadPart);
      if (partition.PartitionStyle == PARTITION_STYLE_MBR) {
        char type[8];
        // Two digits at least, so type 7 is shown as "0x07".
        std::snprintf(type, sizeof(type), "0x%02X", partition.Mbr.PartitionType);
        text = std::string("type ") + type + ", " + text +
               (partition.Mbr.RecognizedPartition ? ", recognized" : "");
      }
      // Numbered from 1 by the place in the layout, where unused MBR entries may be listed as
      // well.
      group.Text("partition_" + std::to_string(i + 1), text);
    }
  } else {
    Failed(group, api, "IOCTL_DISK_GET_DRIVE_LAYOUT_EX", api.LastError());
  }
  api.Close(handle);
}

void Volume(Win32Api& api, const std::wstring& name, Diagnosis& diagnosis) {
  DiagnosisGroup& group = diagnosis.Add("volume", Utf8FromWide(name));
  std::string points;
  for (const std::wstring& point : api.VolumeMountPoints(name)) {
    if (!points.empty()) points += ", ";
    points += Utf8FromWide(point);
  }
  // A volume without a drive letter or folder gives an empty text here, which is an answer and not
  // a failure.
  group.Text("mount_points", points);
  std::optional<std::vector<VolumeExtent>> extents = ExtentsOfVolume(api, name);
  if (extents) {
    std::string text;
    for (const VolumeExtent& extent : *extents) {
      if (!text.empty()) text += "; ";
      text += "disk " + std::to_string(extent.disk) + ", offset " +
              std::to_string(extent.offset) + ", length " + std::to_string(extent.length);
    }
    group.Text("extents", text);
  } else {
    group.Failed("extents", EIO, 0);
  }
  std::wstring file_system;
  std::wstring label;
  if (api.VolumeFileSystem(name, &file_system, &label)) {
    group.Text("file_system", Utf8FromWide(file_system));
    group.Text("label", Utf8FromWide(label));
  } else {
    Failed(group, api, "file_system", api.LastError());
  }
  std::wstring trimmed = name;
  // With the trailing backslash the name would mean the root folder of the file system; without
  // it, the open reaches the volume itself.
  if (!trimmed.empty() && trimmed.back() == L'\\') trimmed.pop_back();
  HANDLE handle = api.Open(trimmed, 0, kShareAll, OPEN_EXISTING, 0);
  if (handle == INVALID_HANDLE_VALUE) {
    Failed(group, api, "FSCTL_IS_VOLUME_MOUNTED", api.LastError());
    return;
  }
  DWORD returned = 0;
  // This control code returns no data either, so the flag is simply whether the call succeeded.
  group.Flag("mounted", api.Ioctl(handle, FSCTL_IS_VOLUME_MOUNTED, nullptr, 0, nullptr, 0,
                                  &returned));
  api.Close(handle);
}

// What reading the drive gives: the length, sector 0, the last sector, and
// 16 MiB read in a row. Needs administrator rights.
void ReadProbe(Win32Api& api, const std::string& path, DiagnosisGroup& group) {
  // Unbuffered, so the reads come from the drive and not from the system's cache. In return,
  // offsets, lengths and the buffer's address must be multiples of the sector size.
  HANDLE handle = api.Open(*WidePath(path), GENERIC_READ, kShareAll, OPEN_EXISTING,
                           FILE_FLAG_NO_BUFFERING);
  if (handle == INVALID_HANDLE_VALUE) {
    Failed(group, api, "open_read", api.LastError());
    return;
  }
  group.Flag("open_read", true);
  DWORD returned = 0;
  std::optional<uint64_t> length;
  GET_LENGTH_INFORMATION info{};
  if (api.Ioctl(handle, IOCTL_DISK_GET_LENGTH_INFO, nullptr, 0, &info, sizeof(info),
                &returned) &&
      info.Length.QuadPart >= 0) {
    length = static_cast<uint64_t>(info.Length.QuadPart);
    group.Number("IOCTL_DISK_GET_LENGTH_INFO", *length);
  } else {
    Failed(group, api, "IOCTL_DISK_GET_LENGTH_INFO", api.LastError());
  }
  // Aligned for unbuffered reads of sectors up to 4 KiB.
  auto storage = std::make_unique<uint8_t[]>(kProbeChunk + 4096);
  auto address = reinterpret_cast<uintptr_t>(storage.get());
  // Moves up to the next multiple of 4096: an address with a remainder of 16 skips 4080 bytes, and
  // one with remainder 0 skips none because of the outer modulo. The 4096 extra bytes of the
  // allocation leave room for a whole chunk after the skip.
  uint8_t* buffer = storage.get() + ((4096 - address % 4096) % 4096);
  // Reads 4096 bytes although 512 are enough for the facts, because an unbuffered read of 512
  // would fail on a drive with 4 KiB sectors.
  IoResult first = ReadFullAt(api, handle, 0, buffer, 4096);
  if (first.ok() && first.bytes >= 512) {
    group.Text("sector0_head", HexBytes(buffer, 16));
    // 446 + 66 = 512, so the tail ends with the two signature bytes.
    group.Text("sector0_tail", HexBytes(buffer + 446, 66));
    group.Flag("boot_signature", buffer[510] == 0x55 && buffer[511] == 0xAA);
  } else {
    Failed(group, api, "sector0", first.native);
  }
  // Below 4096 the subtraction would wrap around, and with an unknown length there is no end to
  // test.
  if (length && *length >= 4096) {
    IoResult last = ReadFullAt(api, handle, *length - 4096, buffer, 4096);
    if (last.ok() && last.bytes == 4096) {
      group.Flag("last_sectors", true);
    } else if (last.ok()) {
      group.Number("last_sectors_bytes", last.bytes);
    } else {
      Failed(group, api, "last_sectors", last.native);
    }
  }
  // Counted in milliseconds by the API's own clock, so an implementation of Win32Api supplies the
  // time as well as the answers.
  const uint64_t start = api.TickCount();
  uint64_t read = 0;
  int short_reads = 0;
  for (int i = 0; i < kProbeChunks; ++i) {
    IoResult r = ReadFullAt(api, handle, uint64_t{static_cast<uint32_t>(i)} * kProbeChunk,
                            buffer, kProbeChunk);
    if (!r.ok()) {
      Failed(group, api, "sequential_read", r.native);
      break;
    }
    read += r.bytes;
    // An incomplete chunk ends the run without counting as a failure; its bytes are included in
    // the total.
    if (r.bytes < kProbeChunk) {
      ++short_reads;
      break;
    }
  }
  const uint64_t elapsed = api.TickCount() - start;
  // Given after a failed read too, so the report shows how far the reading came.
  group.Number("sequential_bytes", read);
  group.Number("sequential_ms", elapsed);
  group.Number("short_reads", static_cast<uint64_t>(short_reads));
  api.Close(handle);
}

}  // namespace

Diagnosis DiagnoseWin32(Win32Api& api, const std::string& medium,
                        std::chrono::milliseconds limit) {
  Diagnosis diagnosis;
  System(api, diagnosis);
  Policies(api, diagnosis);
  SystemDisksOf(api, diagnosis);

  // Empty unless `medium` names a physical drive. Three cases follow from it: a named drive, no
  // medium at all, and any other name, which is taken for an image file.
  std::optional<uint32_t> named = PhysicalDriveNumber(medium);
  if (!medium.empty() && !named) {
    // An image file: no drive is asked.
    DiagnosisGroup& file = diagnosis.Add("medium", medium);
    std::optional<std::wstring> wide = WidePath(medium);
    DWORD attributes = wide ? api.FileAttributes(*wide) : INVALID_FILE_ATTRIBUTES;
    if (attributes == INVALID_FILE_ATTRIBUTES) {
      // A name that cannot be converted never reaches the system, so there is no last error to
      // fetch and ERROR_INVALID_NAME is given instead.
      Failed(file, api, "file_attributes", wide ? api.LastError() : ERROR_INVALID_NAME);
    } else {
      file.Number("file_attributes", attributes, /*hex=*/true);
    }
    return diagnosis;
  }
  const DriveDiscovery discovery = ExamineDrives(api, limit);
  std::vector<std::string> chosen;
  // Decides whose volumes are listed and which drives are read: the named drive alone, or without
  // a medium the drives that discovery offers. The queries without data access still go to every
  // drive in `drives`.
  if (named) {
    chosen.push_back(PhysicalDrivePath(*named));
  } else if (medium.empty()) {
    for (const DiscoveredDisk& disk : discovery.offered)
      chosen.push_back(disk.device_path);
  }
  std::vector<DriveFacts> drives = discovery.drives;
  // A named drive that discovery did not list is added by hand, so that the report shows how the
  // system answers for it. Its other facts keep the defaults of DriveFacts.
  if (named && std::none_of(drives.begin(), drives.end(),
                            [&](const DriveFacts& d) { return d.number == *named; })) {
    DriveFacts missing;
    missing.number = *named;
    missing.device_path = PhysicalDrivePath(*named);
    drives.push_back(missing);
  }
  const bool elevated = api.IsElevated();
  for (const DriveFacts& facts : drives) {
    auto group = std::make_shared<DiagnosisGroup>();
    group->kind = "drive";
    group->name = facts.device_path;
    group->Text("verdict", DiskVerdictName(facts.verdict));
    group->Number("verdict_code", static_cast<uint64_t>(facts.verdict));
    if (facts.native != 0) Failed(*group, api, "verdict_cause", facts.native);
    // A drive that already ran into the time limit during discovery is not asked again, which
    // would probably cost the full wait a second time.
    if (facts.verdict != DiskVerdict::kTimedOut) {
      const std::string path = facts.device_path;
      // Separate from `group`, because after a timeout the thread may go on writing here while
      // `group` is already on its way into the diagnosis.
      auto details = std::make_shared<DiagnosisGroup>();
      if (AnswersWithin(limit,
                        [&api, details, path] { DriveAnswers(api, path, *details); })) {
        // Moving the facts out is allowed only in this branch, where the thread has finished with
        // them.
        for (DiagnosisFact& fact : details->facts)
          group->facts.push_back(std::move(fact));
      } else {
        // No call returned an error here, so the timeout codes are supplied by hand. Partial
        // answers are left out, since the thread may still be adding to them.
        group->Failed("answer", ETIMEDOUT, WAIT_TIMEOUT);
      }
    }
    diagnosis.groups.push_back(std::move(*group));
  }

  for (const std::string& path : chosen) {
    const uint32_t number = *PhysicalDriveNumber(path);
    // Every volume with its mount points and extents gets a group before the drive's "read" group.
    for (const std::wstring& volume : VolumesOfDisk(api, number)) {
      Volume(api, volume, diagnosis);
    }
    // Added after the volumes, whose own Add calls could have moved the vector and left this
    // reference dangling.
    DiagnosisGroup& read = diagnosis.Add("read", path);
    // Opening a drive for reading needs administrator rights, so this is reported as not asked
    // rather than as a failed call.
    if (!elevated) {
      read.NeedsAdministrator("open_read");
      continue;
    }
    auto probe = std::make_shared<DiagnosisGroup>();
    // Four times the limit of the queries, as this step moves up to 16 MiB: a limit of 2 seconds
    // allows 8 here. `path` is captured by value because the thread may outlive this turn of the
    // loop.
    if (AnswersWithin(limit * 4, [&api, probe, path] { ReadProbe(api, path, *probe); })) {
      read.facts = probe->facts;
    } else {
      read.Failed("answer", ETIMEDOUT, WAIT_TIMEOUT);
    }
  }

  return diagnosis;
}

Diagnosis DiagnoseSystem(const std::string& medium) {
  return DiagnoseWin32(RealWin32Api(), medium);
}

}  // namespace sektorix
