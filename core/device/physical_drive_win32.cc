/*
 * Serves byte-granular reads and writes on a raw Windows disk that accepts whole aligned sectors.
 * Opening reduces the path to a drive number, asks the drive for its sector size and length, locks
 * the disk's volumes if writing is wanted, and then places the bounce buffer, which depends on the
 * sector size found before. Read and Write cut a transfer into pieces and pass each through that
 * one buffer, so two calls on the same object must not overlap. The path helpers and the volume
 * query stand on their own and are used by the opening steps too.
 */
#include "core/device/physical_drive_win32.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstring>

namespace sektorix {
namespace {

// The bounce buffer: the most one transfer on the drive moves.
constexpr size_t kBounceSize = size_t{1} << 20;
// Windows requires write sharing to open a volume, since the system itself holds it open.
constexpr DWORD kShareAll = FILE_SHARE_READ | FILE_SHARE_WRITE;

bool IsSlash(char c) { return c == '\\' || c == '/'; }

bool StartsWithNoCase(std::string_view text, std::string_view prefix) {
  if (text.size() < prefix.size()) return false;
  for (size_t i = 0; i < prefix.size(); ++i) {
    if (std::tolower(static_cast<unsigned char>(text[i])) !=
        std::tolower(static_cast<unsigned char>(prefix[i]))) {
      return false;
    }
  }
  return true;
}

// The "\\." or "\\?" namespace prefix of a path ('/' for '\' allowed); 0
// for none, else the length of the prefix with its trailing slash (4).
size_t NamespacePrefix(std::string_view path, char kind) {
  if (path.size() < 4 || !IsSlash(path[0]) || !IsSlash(path[1]) || path[2] != kind ||
      !IsSlash(path[3])) {
    return 0;
  }
  return 4;
}

// Plain division, so `unit` may be any value but zero: 588 with unit 512 gives 1024, and 1024
// stays 1024.
uint64_t RoundUp(uint64_t value, uint32_t unit) {
  return (value + unit - 1) / unit * unit;
}

// A power of two has a single bit set: 4096 & 4095 is 0, while 1536 & 1535 is 1024 and is refused.
// The upper bound matters as well: each accepted size divides kBounceSize, so a full bounce buffer
// is always a whole number of sectors.
bool ValidSectorSize(DWORD size) {
  return size >= 512 && size <= 65536 && (size & (size - 1)) == 0;
}

void CloseAll(Win32Api& api, std::vector<HANDLE>& handles) {
  for (HANDLE handle : handles) api.Close(handle);
  handles.clear();
}

// Locks and dismounts every volume on disk `number`; the handles that hold
// the locks go to `locked`. Returns 0 or EBUSY (the handles are closed
// again then).
int LockVolumesOfDisk(Win32Api& api, uint32_t number, std::vector<HANDLE>& locked) {
  for (std::wstring volume : api.VolumeNames()) {
    std::optional<std::vector<uint32_t>> disks = DisksOfVolume(api, volume);
    // A volume whose disks cannot be told is passed over, not treated as busy.
    if (!disks || std::find(disks->begin(), disks->end(), number) == disks->end()) {
      continue;
    }
    // With the trailing backslash the name would open the root folder of the volume, not the
    // volume itself.
    if (!volume.empty() && volume.back() == L'\\') volume.pop_back();
    HANDLE handle =
        api.Open(volume, GENERIC_READ | GENERIC_WRITE, kShareAll, OPEN_EXISTING, 0);
    if (handle == INVALID_HANDLE_VALUE) {
      // All or nothing: the locks taken so far are given back, so a failed call leaves `locked`
      // empty.
      CloseAll(api, locked);
      return EBUSY;
    }
    DWORD returned = 0;
    // The lock comes first, because it fails while others have files open on the volume; a
    // dismount without it would cut them off.
    if (!api.Ioctl(handle, FSCTL_LOCK_VOLUME, nullptr, 0, nullptr, 0, &returned) ||
        !api.Ioctl(handle, FSCTL_DISMOUNT_VOLUME, nullptr, 0, nullptr, 0, &returned)) {
      api.Close(handle);
      CloseAll(api, locked);
      return EBUSY;
    }
    // The lock lasts as long as this handle, so it is kept open and handed to the caller.
    locked.push_back(handle);
  }
  return 0;
}

}  // namespace

std::optional<uint32_t> PhysicalDriveNumber(std::string_view path) {
  size_t prefix = NamespacePrefix(path, '.');
  if (prefix == 0) return std::nullopt;
  std::string_view rest = path.substr(prefix);
  constexpr std::string_view kName = "PhysicalDrive";
  if (!StartsWithNoCase(rest, kName)) return std::nullopt;
  std::string_view digits = rest.substr(kName.size());
  // Nine digits at most, so that the sum below cannot overflow: 999999999 fits in 32 bits.
  if (digits.empty() || digits.size() > 9) return std::nullopt;
  uint32_t number = 0;
  for (char c : digits) {
    if (c < '0' || c > '9') return std::nullopt;
    number = number * 10 + static_cast<uint32_t>(c - '0');
  }
  return number;
}

std::string PhysicalDrivePath(uint32_t number) {
  return "\\\\.\\PhysicalDrive" + std::to_string(number);
}

bool IsDevicePath(std::string_view path) {
  if (NamespacePrefix(path, '.') != 0) return true;
  size_t prefix = NamespacePrefix(path, '?');
  if (prefix == 0) return false;
  std::string_view rest = path.substr(prefix);
  // "\\?\C:\x" leaves "C:\x" and is a file path; "\\?\C:" leaves two characters and counts as a
  // device.
  bool drive_letter = rest.size() >= 3 &&
                      std::isalpha(static_cast<unsigned char>(rest[0])) &&
                      rest[1] == ':' && IsSlash(rest[2]);
  bool unc = rest.size() >= 4 && StartsWithNoCase(rest, "UNC") && IsSlash(rest[3]);
  return !drive_letter && !unc;
}

std::optional<std::vector<uint32_t>> DisksOfVolume(Win32Api& api, std::wstring volume) {
  if (!volume.empty() && volume.back() == L'\\') volume.pop_back();
  if (volume.empty()) return std::nullopt;
  // Access 0 suffices for querying the extents and asks for no right to read the volume.
  HANDLE handle = api.Open(volume, 0, kShareAll, OPEN_EXISTING, 0);
  if (handle == INVALID_HANDLE_VALUE) return std::nullopt;
  // Room for 64 extents at first, for as many as the volume has then.
  std::vector<uint8_t> buffer(sizeof(VOLUME_DISK_EXTENTS) + 63 * sizeof(DISK_EXTENT));
  DWORD returned = 0;
  bool ok = false;
  for (int attempt = 0; attempt < 2 && !ok; ++attempt) {
    ok = api.Ioctl(handle, IOCTL_VOLUME_GET_VOLUME_DISK_EXTENTS, nullptr, 0,
                   buffer.data(), static_cast<DWORD>(buffer.size()), &returned);
    // On ERROR_MORE_DATA the buffer already starts with the true number of extents, which sizes
    // the second and last attempt.
    if (!ok && api.LastError() == ERROR_MORE_DATA && returned >= sizeof(DWORD) &&
        attempt == 0) {
      DWORD count;
      std::memcpy(&count, buffer.data(), sizeof(count));
      // Zero would make `count - 1` wrap around, and the upper limit bounds the allocation.
      if (count == 0 || count > 4096) break;
      buffer.assign(sizeof(VOLUME_DISK_EXTENTS) + (count - 1) * sizeof(DISK_EXTENT), 0);
    } else if (!ok) {
      break;
    }
  }
  api.Close(handle);
  if (!ok || returned < sizeof(DWORD)) return std::nullopt;
  DWORD count;
  std::memcpy(&count, buffer.data(), sizeof(count));
  const size_t first = offsetof(VOLUME_DISK_EXTENTS, Extents);
  // The count is believed only as far as the returned bytes really hold that many extents.
  if (count == 0 || first + count * sizeof(DISK_EXTENT) > returned) return std::nullopt;
  std::vector<uint32_t> disks;
  for (DWORD i = 0; i < count; ++i) {
    DISK_EXTENT extent;
    std::memcpy(&extent, buffer.data() + first + i * sizeof(DISK_EXTENT), sizeof(extent));
    // A volume with two extents on one disk lists that disk twice.
    disks.push_back(extent.DiskNumber);
  }
  return disks;
}

PhysicalDrive::PhysicalDrive(Win32Api& api, HANDLE handle, bool read_only)
    : api_(api), handle_(handle), read_only_(read_only) {}

OpenResult<PhysicalDrive> PhysicalDrive::Open(Win32Api& api, const std::string& path,
                                              bool read_only) {
  std::optional<uint32_t> number = PhysicalDriveNumber(path);
  if (!number) return {nullptr, EINVAL};
  // The path is rebuilt from the number, so "//./physicaldrive3" opens as "\\.\PhysicalDrive3".
  std::optional<std::wstring> wide = WidePath(PhysicalDrivePath(*number));
  DWORD access = read_only ? GENERIC_READ : GENERIC_READ | GENERIC_WRITE;
  HANDLE handle =
      api.Open(*wide, access, kShareAll, OPEN_EXISTING, FILE_FLAG_NO_BUFFERING);
  if (handle == INVALID_HANDLE_VALUE) return {nullptr, ErrnoFromWin32(api.LastError())};
  // From here on the object owns the handle, so each early return below closes it through the
  // destructor.
  std::unique_ptr<PhysicalDrive> drive(new PhysicalDrive(api, handle, read_only));

  DISK_GEOMETRY_EX geometry{};
  DWORD returned = 0;
  // A failed query or an odd sector size does not fail the open: the geometry stays empty and
  // sector_size_ keeps its default.
  if (api.Ioctl(handle, IOCTL_DISK_GET_DRIVE_GEOMETRY_EX, nullptr, 0, &geometry,
                sizeof(geometry), &returned) &&
      returned >= offsetof(DISK_GEOMETRY_EX, Data) &&
      ValidSectorSize(geometry.Geometry.BytesPerSector)) {
    drive->geometry_ = DriveGeometry{geometry.Geometry.Cylinders.QuadPart,
                                     static_cast<uint32_t>(geometry.Geometry.MediaType),
                                     geometry.Geometry.TracksPerCylinder,
                                     geometry.Geometry.SectorsPerTrack,
                                     geometry.Geometry.BytesPerSector};
    drive->sector_size_ = geometry.Geometry.BytesPerSector;
  }
  GET_LENGTH_INFORMATION length{};
  if (api.Ioctl(handle, IOCTL_DISK_GET_LENGTH_INFO, nullptr, 0, &length, sizeof(length),
                &returned) &&
      returned >= sizeof(length) && length.Length.QuadPart >= 0) {
    drive->length_ = static_cast<uint64_t>(length.Length.QuadPart);
  } else if (drive->geometry_ && geometry.DiskSize.QuadPart >= 0) {
    drive->length_ = static_cast<uint64_t>(geometry.DiskSize.QuadPart);
  }

  if (!read_only) {
    int error = LockVolumesOfDisk(api, *number, drive->locked_volumes_);
    if (error != 0) return {nullptr, error};
  }

  // One sector more than needed, so that a full kBounceSize remains after the start is moved up to
  // a sector boundary: with 512-byte sectors, address 0x1010 moves 496 bytes to 0x1200.
  drive->bounce_storage_ = std::make_unique<uint8_t[]>(kBounceSize + drive->sector_size_);
  auto address = reinterpret_cast<uintptr_t>(drive->bounce_storage_.get());
  drive->bounce_ =
      drive->bounce_storage_.get() + (RoundUp(address, drive->sector_size_) - address);
  return {std::move(drive), 0};
}

PhysicalDrive::~PhysicalDrive() {
  api_.Close(handle_);
  // Closing the volume handles releases the locks; Windows mounts the
  // volumes again on their next use.
  CloseAll(api_, locked_volumes_);
}

// With 512-byte sectors, 100 bytes at position 1000 give aligned 512, head 488 and span 1024, as
// 588 bytes round up to two sectors.
PhysicalDrive::Piece PhysicalDrive::PieceAt(uint64_t position, size_t remaining) const {
  Piece piece;
  piece.aligned = position - position % sector_size_;
  piece.head = static_cast<size_t>(position - piece.aligned);
  piece.span = static_cast<size_t>(
      std::min<uint64_t>(kBounceSize, RoundUp(piece.head + remaining, sector_size_)));
  return piece;
}

IoResult PhysicalDrive::Read(uint64_t offset, void* buffer, size_t length) {
  // A drive of unknown length reads as empty, without an error.
  if (!length_ || offset >= *length_ || length == 0) return {};
  const size_t total = static_cast<size_t>(std::min<uint64_t>(length, *length_ - offset));
  auto* bytes = static_cast<uint8_t*>(buffer);
  size_t done = 0;
  while (done < total) {
    const auto [aligned, head, span] = PieceAt(offset + done, total - done);
    IoResult result = ReadFullAt(api_, handle_, aligned, bounce_, span);
    if (!result.ok()) {
      // Bytes already delivered win over the error: the caller gets a short count, and the error
      // is dropped.
      if (done > 0) break;
      return result;
    }
    // A short read that ends before `head` holds nothing the caller asked for.
    if (result.bytes <= head) break;
    const size_t take = std::min(result.bytes - head, total - done);
    std::memcpy(bytes + done, bounce_ + head, take);
    done += take;
    if (result.bytes < span) break;
  }
  return {done, 0};
}

IoResult PhysicalDrive::Write(uint64_t offset, const void* buffer, size_t length) {
  if (read_only_) return {0, EBADF};
  if (length == 0) return {};
  if (!length_ || offset >= *length_) return {0, ENOSPC};
  const size_t total = static_cast<size_t>(std::min<uint64_t>(length, *length_ - offset));
  const auto* bytes = static_cast<const uint8_t*>(buffer);
  size_t done = 0;
  while (done < total) {
    const auto [aligned, head, span] = PieceAt(offset + done, total - done);
    const size_t take = std::min(span - head, total - done);
    // The sectors the data cover only in part keep the rest of their bytes.
    IoResult kept{sector_size_, 0};
    // Reads the first sector if the data start inside it or end before its end. A piece starting
    // on a boundary and filling that sector needs no read.
    if (head != 0 || take < sector_size_) {
      kept = ReadFullAt(api_, handle_, aligned, bounce_, sector_size_);
    }
    const size_t last = span - sector_size_;
    // The last sector is read separately if it is another one and the data end inside it. With
    // head 488 and take 100 the end is at 588, so both sectors are read; sectors in between are
    // fully overwritten.
    if (kept.ok() && kept.bytes == sector_size_ && last > 0 &&
        (head + take) % sector_size_ != 0) {
      kept = ReadFullAt(api_, handle_, aligned + last, bounce_ + last, sector_size_);
    }
    if (!kept.ok() || kept.bytes != sector_size_) {
      if (done > 0) break;
      return {0, kept.ok() ? EIO : kept.error};
    }
    // Must follow both reads, which would otherwise overwrite the new data in the buffer.
    std::memcpy(bounce_ + head, bytes + done, take);
    IoResult result = WriteFullAt(api_, handle_, aligned, bounce_, span);
    if (!result.ok()) {
      if (done > 0) break;
      return result;
    }
    if (result.bytes < span) {
      // The bytes before `head` were the drive's own and do not count: 512 bytes written with head
      // 488 are 24 bytes of progress.
      if (result.bytes > head) done += std::min(result.bytes - head, take);
      break;
    }
    done += take;
  }
  return {done, 0};
}

// A read-only drive has nothing to flush and reports success. For a writable one the call still
// matters, since unbuffered writes may sit in the drive's own cache.
int PhysicalDrive::Flush() {
  if (read_only_) return 0;
  return api_.Flush(handle_) ? 0 : ErrnoFromWin32(api_.LastError());
}

}  // namespace sektorix
