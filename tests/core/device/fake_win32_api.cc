#include "tests/core/device/fake_win32_api.h"

#include <algorithm>
#include <cstring>
#include <cwctype>

namespace sektorix {
namespace {

constexpr DWORD kDataAccess = GENERIC_READ | GENERIC_WRITE;
constexpr wchar_t kDrivePrefix[] = L"\\\\.\\PhysicalDrive";

std::wstring WithoutTrailingBackslash(std::wstring name) {
  if (!name.empty() && name.back() == L'\\') name.pop_back();
  return name;
}

}  // namespace

FakeWin32Api::FakeWin32Api() {
  FakeDisk system;
  system.bus = BusTypeSata;
  system.vendor = "";
  system.product = "Samsung SSD 870";
  system.length = uint64_t{500} << 30;
  system.media_type = FixedMedia;
  disks[0] = system;
  AddVolume({0}, L'C');
}

size_t FakeWin32Api::AddVolume(std::vector<uint32_t> on_disks, wchar_t letter) {
  FakeVolume volume;
  volume.name = L"\\\\?\\Volume{" + std::to_wstring(volumes.size() + 1) + L"}\\";
  volume.disks = std::move(on_disks);
  volumes.push_back(volume);
  if (letter != 0) drive_letters[letter] = volumes.size() - 1;
  return volumes.size() - 1;
}

bool FakeWin32Api::Fail(DWORD error) {
  last_error_ = error;
  return false;
}

FakeWin32Api::Handle* FakeWin32Api::Find(HANDLE handle) {
  auto it = handles_.find(reinterpret_cast<intptr_t>(handle));
  return it == handles_.end() ? nullptr : &it->second;
}

HANDLE FakeWin32Api::Open(const std::wstring& path, DWORD access, DWORD /*share*/,
                          DWORD /*disposition*/, DWORD flags) {
  opens_.push_back({path, access, flags});
  Handle handle{};
  handle.access = access;
  handle.flags = flags;
  const std::wstring prefix = kDrivePrefix;
  bool found = false;
  if (path.compare(0, prefix.size(), prefix) == 0 && path.size() > prefix.size()) {
    std::wstring digits = path.substr(prefix.size());
    if (digits.size() <= 9 && std::all_of(digits.begin(), digits.end(),
                                          [](wchar_t c) { return std::iswdigit(c); })) {
      auto number = static_cast<uint32_t>(std::stoul(digits));
      auto it = disks.find(number);
      if (it != disks.end()) {
        const FakeDisk& disk = it->second;
        if ((access & kDataAccess) && disk.data_access_error != 0) {
          last_error_ = disk.data_access_error;
          return INVALID_HANDLE_VALUE;
        }
        if ((access & GENERIC_WRITE) && disk.write_access_error != 0) {
          last_error_ = disk.write_access_error;
          return INVALID_HANDLE_VALUE;
        }
        handle.is_disk = true;
        handle.index = number;
        found = true;
      }
    }
  } else {
    for (size_t i = 0; i < volumes.size(); ++i) {
      if (WithoutTrailingBackslash(volumes[i].name) != path) continue;
      if ((access & kDataAccess) && volumes[i].open_error != 0) {
        last_error_ = volumes[i].open_error;
        return INVALID_HANDLE_VALUE;
      }
      handle.is_disk = false;
      handle.index = static_cast<uint32_t>(i);
      found = true;
    }
  }
  if (!found) {
    last_error_ = ERROR_FILE_NOT_FOUND;
    return INVALID_HANDLE_VALUE;
  }
  intptr_t value = next_handle_;
  next_handle_ += 4;
  handles_[value] = handle;
  return reinterpret_cast<HANDLE>(value);
}

bool FakeWin32Api::Close(HANDLE value) {
  Handle* handle = Find(value);
  if (handle == nullptr) return Fail(ERROR_INVALID_HANDLE);
  if (handle->holds_lock) volumes[handle->index].locked = false;
  handles_.erase(reinterpret_cast<intptr_t>(value));
  return true;
}

bool FakeWin32Api::Transfer(Handle& handle, uint64_t offset, void* read_buffer,
                            const void* write_buffer, DWORD length, DWORD* done) {
  *done = 0;
  if (!handle.is_disk) return Fail(ERROR_INVALID_FUNCTION);
  FakeDisk& disk = disks[handle.index];
  const bool writing = write_buffer != nullptr;
  if (!(handle.access & (writing ? GENERIC_WRITE : GENERIC_READ))) {
    return Fail(ERROR_ACCESS_DENIED);
  }
  // A disk moves whole sectors only; unbuffered, from aligned memory only.
  const uint32_t sector = disk.bytes_per_sector;
  const auto address = reinterpret_cast<uintptr_t>(
      writing ? write_buffer : static_cast<const void*>(read_buffer));
  if (offset % sector != 0 || length % sector != 0 ||
      ((handle.flags & FILE_FLAG_NO_BUFFERING) && address % sector != 0)) {
    return Fail(ERROR_INVALID_PARAMETER);
  }
  if (writing) {
    if (disk.write_error != 0) return Fail(disk.write_error);
    // Windows refuses writes to a disk with a mounted volume on it.
    for (const FakeVolume& volume : volumes) {
      bool on_disk = std::find(volume.disks.begin(), volume.disks.end(), handle.index) !=
                     volume.disks.end();
      if (on_disk && !volume.locked && !volume.dismounted)
        return Fail(ERROR_ACCESS_DENIED);
    }
  }
  if (offset >= disk.data.size()) return Fail(ERROR_SECTOR_NOT_FOUND);
  size_t count = std::min<uint64_t>(length, disk.data.size() - offset);
  if (disk.max_transfer != 0) count = std::min<size_t>(count, disk.max_transfer);
  if (disk.bad_sector_at && *disk.bad_sector_at >= offset &&
      *disk.bad_sector_at < offset + count) {
    return Fail(ERROR_CRC);
  }
  if (writing) {
    std::memcpy(disk.data.data() + offset, write_buffer, count);
  } else {
    std::memcpy(read_buffer, disk.data.data() + offset, count);
  }
  *done = static_cast<DWORD>(count);
  return true;
}

bool FakeWin32Api::ReadAt(HANDLE value, uint64_t offset, void* buffer, DWORD length,
                          DWORD* done) {
  Handle* handle = Find(value);
  if (handle == nullptr) return Fail(ERROR_INVALID_HANDLE);
  return Transfer(*handle, offset, buffer, nullptr, length, done);
}

bool FakeWin32Api::WriteAt(HANDLE value, uint64_t offset, const void* buffer,
                           DWORD length, DWORD* done) {
  Handle* handle = Find(value);
  if (handle == nullptr) return Fail(ERROR_INVALID_HANDLE);
  return Transfer(*handle, offset, nullptr, buffer, length, done);
}

bool FakeWin32Api::FileSize(HANDLE /*handle*/, uint64_t* /*size*/) {
  return Fail(ERROR_INVALID_PARAMETER);
}

DWORD FakeWin32Api::FileType(HANDLE handle) {
  return Find(handle) ? FILE_TYPE_DISK : FILE_TYPE_UNKNOWN;
}

DWORD FakeWin32Api::FileAttributes(const std::wstring& /*path*/) {
  last_error_ = ERROR_FILE_NOT_FOUND;
  return INVALID_FILE_ATTRIBUTES;
}

bool FakeWin32Api::Flush(HANDLE handle) {
  if (Find(handle) == nullptr) return Fail(ERROR_INVALID_HANDLE);
  ++flush_count_;
  return true;
}

bool FakeWin32Api::Lock(HANDLE, DWORD, uint64_t, uint64_t) {
  return Fail(ERROR_INVALID_FUNCTION);
}

bool FakeWin32Api::Unlock(HANDLE, uint64_t, uint64_t) {
  return Fail(ERROR_INVALID_FUNCTION);
}

bool FakeWin32Api::Ioctl(HANDLE value, DWORD code, const void* in, DWORD in_size,
                         void* out, DWORD out_size, DWORD* returned) {
  *returned = 0;
  Handle* handle = Find(value);
  if (handle == nullptr) return Fail(ERROR_INVALID_HANDLE);
  if (handle->is_disk) {
    return DiskIoctl(disks[handle->index], *handle, code, in, in_size, out, out_size,
                     returned);
  }
  return VolumeIoctl(volumes[handle->index], *handle, code, out, out_size, returned);
}

bool FakeWin32Api::DiskIoctl(FakeDisk& disk, const Handle& handle, DWORD code,
                             const void* in, DWORD in_size, void* out, DWORD out_size,
                             DWORD* returned) {
  switch (code) {
    case IOCTL_STORAGE_QUERY_PROPERTY: {
      STORAGE_PROPERTY_QUERY query;
      if (in_size < sizeof(query)) return Fail(ERROR_INVALID_PARAMETER);
      std::memcpy(&query, in, sizeof(query));
      if (query.PropertyId != StorageDeviceProperty ||
          query.QueryType != PropertyStandardQuery || disk.descriptor_fails) {
        return Fail(ERROR_INVALID_FUNCTION);
      }
      std::vector<uint8_t> bytes(sizeof(STORAGE_DEVICE_DESCRIPTOR));
      STORAGE_DEVICE_DESCRIPTOR descriptor{};
      descriptor.Version = sizeof(descriptor);
      descriptor.RemovableMedia = disk.removable_media;
      descriptor.BusType = disk.bus;
      auto append = [&](const std::string& text) -> DWORD {
        if (text.empty()) return 0;
        auto at = static_cast<DWORD>(bytes.size());
        bytes.insert(bytes.end(), text.begin(), text.end());
        bytes.push_back(0);
        return at;
      };
      descriptor.VendorIdOffset = append(disk.vendor);
      descriptor.ProductIdOffset = append(disk.product);
      descriptor.Size = static_cast<DWORD>(bytes.size());
      std::memcpy(bytes.data(), &descriptor, sizeof(descriptor));
      if (out_size < 8) return Fail(ERROR_INSUFFICIENT_BUFFER);
      // Windows fills as much as there is room for.
      *returned = std::min<DWORD>(out_size, static_cast<DWORD>(bytes.size()));
      std::memcpy(out, bytes.data(), *returned);
      return true;
    }
    case IOCTL_DISK_GET_LENGTH_INFO: {
      if (!(handle.access & GENERIC_READ)) return Fail(ERROR_ACCESS_DENIED);
      if (!disk.length) return Fail(ERROR_NOT_READY);
      if (out_size < sizeof(GET_LENGTH_INFORMATION))
        return Fail(ERROR_INSUFFICIENT_BUFFER);
      GET_LENGTH_INFORMATION length{};
      length.Length.QuadPart = static_cast<LONGLONG>(*disk.length);
      std::memcpy(out, &length, sizeof(length));
      *returned = sizeof(length);
      return true;
    }
    case IOCTL_DISK_GET_DRIVE_GEOMETRY_EX: {
      if (disk.geometry_fails || !disk.length) return Fail(ERROR_NOT_READY);
      const DWORD size = offsetof(DISK_GEOMETRY_EX, Data);
      if (out_size < size) return Fail(ERROR_INSUFFICIENT_BUFFER);
      DISK_GEOMETRY_EX geometry{};
      geometry.Geometry.Cylinders.QuadPart = static_cast<LONGLONG>(
          *disk.length /
          (uint64_t{disk.heads} * disk.sectors_per_track * disk.bytes_per_sector));
      geometry.Geometry.MediaType = disk.media_type;
      geometry.Geometry.TracksPerCylinder = disk.heads;
      geometry.Geometry.SectorsPerTrack = disk.sectors_per_track;
      geometry.Geometry.BytesPerSector = disk.bytes_per_sector;
      geometry.DiskSize.QuadPart = static_cast<LONGLONG>(*disk.length);
      std::memcpy(out, &geometry, size);
      *returned = size;
      return true;
    }
    default:
      return Fail(ERROR_INVALID_FUNCTION);
  }
}

bool FakeWin32Api::VolumeIoctl(FakeVolume& volume, Handle& handle, DWORD code, void* out,
                               DWORD out_size, DWORD* returned) {
  switch (code) {
    case IOCTL_VOLUME_GET_VOLUME_DISK_EXTENTS: {
      if (volume.extents_fail) return Fail(ERROR_INVALID_FUNCTION);
      if (out_size < sizeof(VOLUME_DISK_EXTENTS)) return Fail(ERROR_INSUFFICIENT_BUFFER);
      const auto count = static_cast<DWORD>(volume.disks.size());
      const size_t first = offsetof(VOLUME_DISK_EXTENTS, Extents);
      const size_t needed = first + count * sizeof(DISK_EXTENT);
      const size_t room = out_size < needed ? 1 : count;
      auto* bytes = static_cast<uint8_t*>(out);
      std::memcpy(bytes, &count, sizeof(count));
      for (size_t i = 0; i < room && i < count; ++i) {
        DISK_EXTENT extent{};
        extent.DiskNumber = volume.disks[i];
        extent.ExtentLength.QuadPart = 100 << 20;
        std::memcpy(bytes + first + i * sizeof(DISK_EXTENT), &extent, sizeof(extent));
      }
      if (out_size < needed) {
        *returned = sizeof(VOLUME_DISK_EXTENTS);
        return Fail(ERROR_MORE_DATA);
      }
      *returned = static_cast<DWORD>(needed);
      return true;
    }
    case FSCTL_LOCK_VOLUME:
      if (!(handle.access & kDataAccess) || !volume.lockable || volume.locked) {
        return Fail(ERROR_ACCESS_DENIED);
      }
      volume.locked = true;
      handle.holds_lock = true;
      return true;
    case FSCTL_DISMOUNT_VOLUME:
      if (!(handle.access & kDataAccess) || !volume.dismountable) {
        return Fail(ERROR_ACCESS_DENIED);
      }
      volume.dismounted = true;
      return true;
    default:
      return Fail(ERROR_INVALID_FUNCTION);
  }
}

std::vector<std::wstring> FakeWin32Api::VolumeNames() {
  std::vector<std::wstring> names;
  for (const FakeVolume& volume : volumes) names.push_back(volume.name);
  return names;
}

std::wstring FakeWin32Api::VolumeOfPath(const std::wstring& path) {
  if (path.size() < 2 || path[1] != L':') return {};
  auto it = drive_letters.find(static_cast<wchar_t>(std::towupper(path[0])));
  return it == drive_letters.end() ? std::wstring() : volumes[it->second].name;
}

bool FakeWin32Api::MoveFile(const std::wstring& from, const std::wstring& to,
                            DWORD flags) {
  ++move_calls;
  if (!move_errors.empty()) {
    const DWORD error = move_errors.front();
    move_errors.erase(move_errors.begin());
    return Fail(error);
  }
  if (::MoveFileExW(from.c_str(), to.c_str(), flags)) return true;
  return Fail(::GetLastError());
}

}  // namespace sektorix
