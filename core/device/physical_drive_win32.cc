#include "core/device/physical_drive_win32.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstring>
#include <iterator>
#include <utility>

namespace sektorix {
namespace {

// The bounce buffer: the most one transfer on the drive moves.
constexpr size_t kBounceSize = size_t{1} << 20;
constexpr DWORD kShareAll = FILE_SHARE_READ | FILE_SHARE_WRITE;
// The waits before the second to fifth try of a transfer.
constexpr DWORD kRetryWaits[] = {250, 500, 1000, 2000};
// Between two tries of a busy volume lock or of an open others block.
constexpr DWORD kBusyPoll = 250;
// The sectors that hold partition tables: an MBR and the GPT header and
// entries at the start, the backup GPT at the end.
constexpr uint64_t kLayoutHead = 64 * 512;
constexpr uint64_t kLayoutTail = 33 * 512;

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

std::wstring WithoutTrailingBackslash(std::wstring name) {
  if (!name.empty() && name.back() == L'\\') name.pop_back();
  return name;
}

void CloseAll(Win32Api& api, std::vector<HANDLE>& handles) {
  for (HANDLE handle : handles) api.Close(handle);
  handles.clear();
}

// The errors a USB bridge gives for a moment and that are worth another
// try.
bool Transient(DWORD error) {
  return error == ERROR_NOT_READY || error == ERROR_SEM_TIMEOUT ||
         error == ERROR_LOCK_VIOLATION || error == ERROR_DEVICE_NOT_CONNECTED;
}

// Whether a volume (opened as `handle`) has a file system mounted, which
// Windows guards against direct writes unless it is locked. Not mounted, or
// mounted by no file system (RAW): writes pass.
bool HasMountedFileSystem(Win32Api& api, const std::wstring& volume, HANDLE handle) {
  DWORD returned = 0;
  if (!api.Ioctl(handle, FSCTL_IS_VOLUME_MOUNTED, nullptr, 0, nullptr, 0, &returned)) {
    return false;
  }
  std::wstring file_system;
  if (!api.VolumeFileSystem(volume, &file_system, nullptr)) {
    return api.LastError() != ERROR_UNRECOGNIZED_VOLUME;
  }
  return file_system != L"RAW";
}

// Locks and dismounts every volume on disk `number`, trying a busy one again
// until `wait.volumes` has passed (`tell` once when it starts to wait); the
// handles that hold the locks go to `locked`. A volume without a mounted
// file system that cannot be locked is left as it is. On a failure every
// handle is closed again.
WriteAccess LockVolumesOfDisk(Win32Api& api, uint32_t number, const DriveWait& wait,
                              const std::function<void()>& tell,
                              std::vector<HANDLE>& locked) {
  struct Pending {
    std::wstring name;
    HANDLE handle = INVALID_HANDLE_VALUE;
    DWORD error = 0;
  };
  std::vector<Pending> pending;
  for (const std::wstring& volume : VolumesOfDisk(api, number)) {
    pending.push_back({WithoutTrailingBackslash(volume)});
  }
  auto close_pending = [&] {
    for (Pending& p : pending) {
      if (p.handle != INVALID_HANDLE_VALUE) api.Close(p.handle);
    }
    pending.clear();
  };
  const uint64_t start = api.TickCount();
  const auto limit = static_cast<uint64_t>(std::max<int64_t>(wait.volumes.count(), 0));
  while (!pending.empty()) {
    for (auto it = pending.begin(); it != pending.end();) {
      if (it->handle == INVALID_HANDLE_VALUE) {
        it->handle =
            api.Open(it->name, GENERIC_READ | GENERIC_WRITE, kShareAll, OPEN_EXISTING, 0);
        if (it->handle == INVALID_HANDLE_VALUE) {
          it->error = api.LastError();
          ++it;
          continue;
        }
      }
      DWORD returned = 0;
      if (api.Ioctl(it->handle, FSCTL_LOCK_VOLUME, nullptr, 0, nullptr, 0, &returned)) {
        locked.push_back(it->handle);
        it = pending.erase(it);
        continue;
      }
      it->error = api.LastError();
      if (!HasMountedFileSystem(api, it->name, it->handle)) {
        api.Close(it->handle);
        it = pending.erase(it);
        continue;
      }
      ++it;
    }
    if (pending.empty()) break;
    const uint64_t waited = api.TickCount() - start;
    if (waited >= limit) {
      const DWORD error = pending.front().error;
      close_pending();
      CloseAll(api, locked);
      return {EBUSY, error, true};
    }
    tell();
    api.Sleep(static_cast<DWORD>(std::min<uint64_t>(kBusyPoll, limit - waited)));
  }
  for (HANDLE handle : locked) {
    DWORD returned = 0;
    if (!api.Ioctl(handle, FSCTL_DISMOUNT_VOLUME, nullptr, 0, nullptr, 0, &returned)) {
      const DWORD error = api.LastError();
      CloseAll(api, locked);
      return {EBUSY, error, true};
    }
  }
  return {};
}

}  // namespace

int DriveErrno(Win32Api& api, DWORD error) {
  if (error == ERROR_ACCESS_DENIED && api.IsElevated()) return EPERM;
  if (error == ERROR_LOCK_VIOLATION) return EBUSY;
  return ErrnoFromWin32(error);
}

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

std::optional<std::vector<VolumeExtent>> ExtentsOfVolume(Win32Api& api,
                                                         std::wstring volume) {
  volume = WithoutTrailingBackslash(std::move(volume));
  if (volume.empty()) return std::nullopt;
  HANDLE handle = api.Open(volume, 0, kShareAll, OPEN_EXISTING, 0);
  if (handle == INVALID_HANDLE_VALUE) return std::nullopt;
  // Room for 64 extents at first, for as many as the volume has then.
  std::vector<uint8_t> buffer(sizeof(VOLUME_DISK_EXTENTS) + 63 * sizeof(DISK_EXTENT));
  DWORD returned = 0;
  bool ok = false;
  for (int attempt = 0; attempt < 2 && !ok; ++attempt) {
    ok = api.Ioctl(handle, IOCTL_VOLUME_GET_VOLUME_DISK_EXTENTS, nullptr, 0,
                   buffer.data(), static_cast<DWORD>(buffer.size()), &returned);
    if (!ok && api.LastError() == ERROR_MORE_DATA && returned >= sizeof(DWORD) &&
        attempt == 0) {
      DWORD count;
      std::memcpy(&count, buffer.data(), sizeof(count));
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
  if (count == 0 || first + count * sizeof(DISK_EXTENT) > returned) return std::nullopt;
  std::vector<VolumeExtent> extents;
  for (DWORD i = 0; i < count; ++i) {
    DISK_EXTENT extent;
    std::memcpy(&extent, buffer.data() + first + i * sizeof(DISK_EXTENT), sizeof(extent));
    extents.push_back(
        {extent.DiskNumber,
         static_cast<uint64_t>(std::max<LONGLONG>(extent.StartingOffset.QuadPart, 0)),
         static_cast<uint64_t>(std::max<LONGLONG>(extent.ExtentLength.QuadPart, 0))});
  }
  return extents;
}

std::optional<std::vector<uint32_t>> DisksOfVolume(Win32Api& api, std::wstring volume) {
  std::optional<std::vector<VolumeExtent>> extents =
      ExtentsOfVolume(api, std::move(volume));
  if (!extents) return std::nullopt;
  std::vector<uint32_t> disks;
  for (const VolumeExtent& extent : *extents) disks.push_back(extent.disk);
  return disks;
}

std::vector<std::wstring> VolumesOfDisk(Win32Api& api, uint32_t number) {
  std::vector<std::wstring> volumes;
  for (const std::wstring& volume : api.VolumeNames()) {
    std::optional<std::vector<uint32_t>> disks = DisksOfVolume(api, volume);
    if (disks && std::find(disks->begin(), disks->end(), number) != disks->end()) {
      volumes.push_back(volume);
    }
  }
  return volumes;
}

PhysicalDrive::PhysicalDrive(Win32Api& api, std::wstring path, HANDLE handle,
                             MediumAccess access)
    : api_(api), path_(std::move(path)), handle_(handle), access_(access) {}

DriveWait DriveWaitFor(const LockWait& wait) {
  DriveWait drive;
  drive.writers = wait.timeout;
  drive.volumes = std::max(drive.volumes, wait.timeout);
  drive.on_wait = wait.on_wait;
  return drive;
}

int PhysicalDrive::AcquireWrite(const LockWait& wait) {
  const WriteAccess taken = TakeWriteAccess(DriveWaitFor(wait));
  refusal_native_ = taken.native;
  return taken.error;
}

void PhysicalDrive::ReleaseWrite() {
  layout_notice_failure_ = 0;
  if (access_ == MediumAccess::kOnDemand) {
    layout_notice_failure_ = DropWriteAccess().refresh_error;
    return;
  }
  // Opened for writing: the writer keeps its hold, and Windows hears of a
  // changed partition table now rather than only when the drive closes.
  if (writing_ && layout_touched_) {
    DWORD returned = 0;
    if (!api_.Ioctl(handle_, IOCTL_DISK_UPDATE_PROPERTIES, nullptr, 0, nullptr, 0,
                    &returned)) {
      layout_notice_failure_ = api_.LastError();
    }
    layout_touched_ = false;
  }
}

OpenResult<PhysicalDrive> PhysicalDrive::Open(Win32Api& api, const std::string& path,
                                              MediumAccess access,
                                              const DriveWait& wait) {
  std::optional<uint32_t> number = PhysicalDriveNumber(path);
  if (!number) return {nullptr, EINVAL};
  std::optional<std::wstring> wide = WidePath(PhysicalDrivePath(*number));
  HANDLE handle =
      api.Open(*wide, GENERIC_READ, kShareAll, OPEN_EXISTING, FILE_FLAG_NO_BUFFERING);
  if (handle == INVALID_HANDLE_VALUE) {
    const DWORD error = api.LastError();
    return {nullptr, DriveErrno(api, error), error};
  }
  std::unique_ptr<PhysicalDrive> drive(new PhysicalDrive(api, *wide, handle, access));

  DISK_GEOMETRY_EX geometry{};
  DWORD returned = 0;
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
  // Both questions need no write access, so a drive opened for reading knows
  // too whether writing it could work.
  if (!api.Ioctl(handle, IOCTL_DISK_IS_WRITABLE, nullptr, 0, nullptr, 0, &returned) &&
      api.LastError() == ERROR_WRITE_PROTECT) {
    drive->write_protected_ = true;
  }
  DiskAttributesAnswer attributes{};
  if (api.Ioctl(handle, kIoctlDiskGetDiskAttributes, nullptr, 0, &attributes,
                sizeof(attributes), &returned) &&
      returned >= sizeof(attributes) &&
      (attributes.attributes & kDiskAttributeReadOnly) != 0) {
    drive->write_protected_ = true;
  }

  drive->bounce_storage_ = std::make_unique<uint8_t[]>(kBounceSize + drive->sector_size_);
  auto address = reinterpret_cast<uintptr_t>(drive->bounce_storage_.get());
  drive->bounce_ =
      drive->bounce_storage_.get() + (RoundUp(address, drive->sector_size_) - address);

  WriteAccess taken;
  if (access == MediumAccess::kWrite) {
    taken = drive->TakeWriteAccess(wait);
  } else if (access == MediumAccess::kOnDemand && drive->write_protected_) {
    // Refused as an open for writing is, so that the medium is opened for
    // reading and says why.
    taken = {EROFS, ERROR_WRITE_PROTECT, false};
  }
  if (!taken.ok()) {
    OpenResult<PhysicalDrive> refused;
    refused.error = taken.error;
    refused.native = taken.native;
    refused.only_writing_refused = taken.only_writing_refused;
    return refused;
  }
  return {std::move(drive), 0};
}

WriteAccess PhysicalDrive::TakeWriteAccess(const DriveWait& wait) {
  if (writing_) return {};
  if (access_ == MediumAccess::kRead) return {EBADF, 0, false};
  if (write_protected_) return {EROFS, ERROR_WRITE_PROTECT, false};
  bool waited = false;
  auto tell = [&] {
    if (waited) return;
    waited = true;
    if (wait.on_wait) wait.on_wait();
  };
  // Others may read meanwhile; nobody else may write, and Windows' volume
  // manager does not mount a partition table while it is being written.
  const uint64_t start = api_.TickCount();
  const auto limit = static_cast<uint64_t>(std::max<int64_t>(wait.writers.count(), 0));
  HANDLE writer = INVALID_HANDLE_VALUE;
  for (;;) {
    writer = api_.Open(path_, GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ,
                       OPEN_EXISTING, FILE_FLAG_NO_BUFFERING);
    if (writer != INVALID_HANDLE_VALUE) break;
    const DWORD error = api_.LastError();
    if (error != ERROR_SHARING_VIOLATION) return {DriveErrno(api_, error), error, false};
    const uint64_t waited_ms = api_.TickCount() - start;
    if (waited_ms >= limit) return {EBUSY, error, false};
    tell();
    api_.Sleep(static_cast<DWORD>(std::min<uint64_t>(kBusyPoll, limit - waited_ms)));
  }
  DWORD returned = 0;
  if (!api_.Ioctl(writer, IOCTL_DISK_IS_WRITABLE, nullptr, 0, nullptr, 0, &returned) &&
      api_.LastError() == ERROR_WRITE_PROTECT) {
    api_.Close(writer);
    write_protected_ = true;
    return {EROFS, ERROR_WRITE_PROTECT, false};
  }
  std::vector<HANDLE> locked;
  const uint32_t number = *PhysicalDriveNumber(Utf8FromWide(path_));
  WriteAccess locking = LockVolumesOfDisk(api_, number, wait, tell, locked);
  if (!locking.ok()) {
    api_.Close(writer);
    return locking;
  }
  api_.Close(handle_);
  handle_ = writer;
  locked_volumes_ = std::move(locked);
  writing_ = true;
  fresh_writer_ = true;
  return {};
}

WriteRelease PhysicalDrive::DropWriteAccess() {
  WriteRelease release;
  if (!writing_) return release;
  if (layout_touched_) {
    // Windows reads a changed partition table only when told; the volume
    // handles are still open, so it mounts nothing in between.
    release.layout_refreshed = true;
    DWORD returned = 0;
    if (!api_.Ioctl(handle_, IOCTL_DISK_UPDATE_PROPERTIES, nullptr, 0, nullptr, 0,
                    &returned)) {
      release.refresh_error = api_.LastError();
    }
    layout_touched_ = false;
  }
  HANDLE reader =
      api_.Open(path_, GENERIC_READ, kShareAll, OPEN_EXISTING, FILE_FLAG_NO_BUFFERING);
  if (reader != INVALID_HANDLE_VALUE) {
    api_.Close(handle_);
    handle_ = reader;
  }
  writing_ = false;
  fresh_writer_ = false;
  CloseVolumes();
  return release;
}

void PhysicalDrive::CloseVolumes() {
  // Closing the volume handles releases the locks; Windows mounts the
  // volumes again on their next use.
  CloseAll(api_, locked_volumes_);
}

PhysicalDrive::~PhysicalDrive() {
  if (writing_ && layout_touched_) {
    DWORD returned = 0;
    api_.Ioctl(handle_, IOCTL_DISK_UPDATE_PROPERTIES, nullptr, 0, nullptr, 0, &returned);
  }
  api_.Close(handle_);
  CloseVolumes();
}

bool PhysicalDrive::TryAgain(DWORD error, bool write, int attempt) const {
  if (attempt >= static_cast<int>(std::size(kRetryWaits))) return false;
  return Transient(error) || (write && fresh_writer_ && error == ERROR_ACCESS_DENIED);
}

IoResult PhysicalDrive::Move(bool write, uint64_t offset, uint8_t* buffer,
                             size_t length) {
  size_t done = 0;
  while (done < length) {
    const auto chunk = static_cast<DWORD>(length - done);
    DWORD moved = 0;
    DWORD error = 0;
    for (int attempt = 0;; ++attempt) {
      const bool ok =
          write ? api_.WriteAt(handle_, offset + done, buffer + done, chunk, &moved)
                : api_.ReadAt(handle_, offset + done, buffer + done, chunk, &moved);
      if (ok) {
        error = 0;
        break;
      }
      error = api_.LastError();
      if (!TryAgain(error, write, attempt)) break;
      api_.Sleep(kRetryWaits[attempt]);
    }
    if (error != 0) {
      if (done > 0 || (!write && error == ERROR_HANDLE_EOF)) break;
      int code = DriveErrno(api_, error);
      if (Transient(error)) {
        // Still there? A drive that no longer tells its geometry is gone.
        DISK_GEOMETRY_EX geometry{};
        DWORD returned = 0;
        if (!api_.Ioctl(handle_, IOCTL_DISK_GET_DRIVE_GEOMETRY_EX, nullptr, 0, &geometry,
                        sizeof(geometry), &returned)) {
          code = ENXIO;
        }
      }
      return {0, code, error};
    }
    if (write && moved > 0) fresh_writer_ = false;
    if (moved == 0) break;
    done += std::min<size_t>(moved, chunk);
  }
  return {done, 0};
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
  if (!length_ || offset >= *length_ || length == 0) return {};
  const size_t total = static_cast<size_t>(std::min<uint64_t>(length, *length_ - offset));
  auto* bytes = static_cast<uint8_t*>(buffer);
  size_t done = 0;
  while (done < total) {
    const auto [aligned, head, span] = PieceAt(offset + done, total - done);
    IoResult result = Move(false, aligned, bounce_, span);
    if (!result.ok()) {
      if (done > 0) break;
      return result;
    }
    if (result.bytes <= head) break;
    const size_t take = std::min(result.bytes - head, total - done);
    std::memcpy(bytes + done, bounce_ + head, take);
    done += take;
    if (result.bytes < span) break;
  }
  return {done, 0};
}

IoResult PhysicalDrive::Write(uint64_t offset, const void* buffer, size_t length) {
  if (!writing_) return {0, EBADF};
  if (length == 0) return {};
  if (!length_ || offset >= *length_) return {0, ENOSPC};
  const size_t total = static_cast<size_t>(std::min<uint64_t>(length, *length_ - offset));
  if (offset < kLayoutHead ||
      offset + total > *length_ - std::min(*length_, kLayoutTail)) {
    layout_touched_ = true;
  }
  const auto* bytes = static_cast<const uint8_t*>(buffer);
  size_t done = 0;
  while (done < total) {
    const auto [aligned, head, span] = PieceAt(offset + done, total - done);
    const size_t take = std::min(span - head, total - done);
    // The sectors the data cover only in part keep the rest of their bytes.
    IoResult kept{sector_size_, 0};
    if (head != 0 || take < sector_size_) {
      kept = Move(false, aligned, bounce_, sector_size_);
    }
    const size_t last = span - sector_size_;
    if (kept.ok() && kept.bytes == sector_size_ && last > 0 &&
        (head + take) % sector_size_ != 0) {
      kept = Move(false, aligned + last, bounce_ + last, sector_size_);
    }
    if (!kept.ok() || kept.bytes != sector_size_) {
      if (done > 0) break;
      return {0, kept.ok() ? EIO : kept.error, kept.native};
    }
    std::memcpy(bounce_ + head, bytes + done, take);
    IoResult result = Move(true, aligned, bounce_, span);
    if (!result.ok()) {
      if (done > 0) break;
      return result;
    }
    if (result.bytes < span) {
      if (result.bytes > head) done += std::min(result.bytes - head, take);
      break;
    }
    done += take;
  }
  return {done, 0};
}

int PhysicalDrive::Flush() {
  if (!writing_) return 0;
  return api_.Flush(handle_) ? 0 : ErrnoFromWin32(api_.LastError());
}

}  // namespace sektorix
