// A physical drive of Windows, \\.\PhysicalDriveN: the module in its USB
// adapter. Windows only; the Linux twin is BlockDevice.
//
// Reading needs a handle with read access only and touches no volume. Write
// access is taken on top of it (at opening for writing, or later through
// TakeWriteAccess) and given back again (DropWriteAccess, or when the object
// goes):
// - The drive is opened for writing exclusively (others may read, nobody
//   else may write, as O_EXCL does on Linux); another program that has it
//   open for writing is waited for a few seconds, then refused with EBUSY
//   (native ERROR_SHARING_VIOLATION).
// - A write-protected drive (IOCTL_DISK_IS_WRITABLE, the read-only disk
//   attribute) refuses with EROFS before anything is locked.
// - Every volume on the disk is locked and dismounted, so that Windows lets
//   the sectors be written and no file system caches them. A volume in use
//   (Explorer, the indexer and virus scanners touch a freshly plugged module
//   for seconds) is tried again until DriveWait::volumes has passed. A
//   volume that has no mounted file system (RAW, or not mounted) does not
//   block the writes, which Windows allows there; a mounted one that stays
//   busy refuses with EBUSY and only_writing_refused, so that the medium can
//   still be opened for reading.
// - Giving write access back tells Windows the partition table may have
//   changed (IOCTL_DISK_UPDATE_PROPERTIES) when a write touched sectors 0-63
//   or the last 33 sectors, before the volume handles close and their locks
//   end.
//
// The drive moves whole sectors at sector-aligned offsets from aligned
// buffers only, unbuffered. The object serves any offset and length through
// an aligned bounce buffer, reading the partly covered sectors first when it
// writes (read-modify-write); one transfer at a time, as everywhere in the
// program. A transfer that fails with an error USB bridges give for a moment
// (not ready, semaphore timeout, lock violation, device not connected; an
// access denied right after the volumes were locked) is tried again up to
// four times with growing waits (0.25 to 2 s); a medium error, a missing
// sector or write protection never. When the tries are used up and the
// drive no longer answers, the transfer fails with ENXIO.
#ifndef SEKTORIX_CORE_DEVICE_PHYSICAL_DRIVE_WIN32_H_
#define SEKTORIX_CORE_DEVICE_PHYSICAL_DRIVE_WIN32_H_

#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/device/lock_wait.h"
#include "core/device/open_result.h"
#include "core/device/sector_device.h"
#include "core/device/win32_api.h"

namespace sektorix {

// How long taking write access waits, and whom it tells that it waits.
struct DriveWait {
  // For a volume of the disk that is in use.
  std::chrono::milliseconds volumes{15000};
  // For another program that has the drive open for writing.
  std::chrono::milliseconds writers{5000};
  // Called once when taking write access starts to wait (not at all when
  // nothing is busy).
  std::function<void()> on_wait;
};

// The wait of a LockWait for a drive: for other writers as long, for busy
// volumes at least the 15 s above; the same notice.
DriveWait DriveWaitFor(const LockWait& wait);

// What taking write access came to; error 0 when it is held.
struct WriteAccess {
  int error = 0;
  uint32_t native = 0;
  // The drive can still be read (a volume in use, write protection).
  bool only_writing_refused = false;
  bool ok() const { return error == 0; }
};

// What giving write access back did.
struct WriteRelease {
  // IOCTL_DISK_UPDATE_PROPERTIES was sent (a write touched the partition
  // table's sectors) and, when it failed, its Win32 error.
  bool layout_refreshed = false;
  uint32_t refresh_error = 0;
};

class PhysicalDrive : public SectorDevice {
 public:
  // Opens "\\.\PhysicalDriveN" through `api`, which must outlive the object,
  // as `access` asks: for reading only; for writing, taking write access at
  // once; on demand, for reading until AcquireWrite (refused with EROFS at
  // once when the drive says it is write-protected, as an open for writing
  // would be). Fails with EINVAL for a path
  // of another form, ENOENT for a drive that is not there, EACCES when
  // Windows refuses the access to a program that does not run as
  // administrator, EPERM when it refuses one that does (security software,
  // a policy), else as TakeWriteAccess or with the errno of the Win32 error;
  // `native` holds the Win32 error. Transfers map access denied the same
  // way.
  static OpenResult<PhysicalDrive> Open(Win32Api& api, const std::string& path,
                                        MediumAccess access, const DriveWait& wait = {});
  // kRead when `read_only`, else kWrite.
  static OpenResult<PhysicalDrive> Open(Win32Api& api, const std::string& path,
                                        bool read_only, const DriveWait& wait = {}) {
    return Open(api, path, read_only ? MediumAccess::kRead : MediumAccess::kWrite, wait);
  }

  ~PhysicalDrive() override;
  PhysicalDrive(const PhysicalDrive&) = delete;
  PhysicalDrive& operator=(const PhysicalDrive&) = delete;

  // Takes write access as the header says; nothing changes on a refusal.
  // Already held: ok at once; opened for reading only: EBADF.
  WriteAccess TakeWriteAccess(const DriveWait& wait = {});
  // Gives write access back; the drive stays open for reading (or, when it
  // can no longer be opened so, keeps the writer's handle and refuses
  // writes). Nothing to give back: nothing done.
  WriteRelease DropWriteAccess();

  // Transfers stop at the end of the drive (short, then 0 bytes); a write at
  // or behind the end fails with ENOSPC, any write without write access with
  // EBADF.
  IoResult Read(uint64_t offset, void* buffer, size_t length) override;
  IoResult Write(uint64_t offset, const void* buffer, size_t length) override;
  // IOCTL_DISK_GET_LENGTH_INFO at opening, else the disk size of the
  // geometry; nullopt when neither answers (no medium).
  std::optional<uint64_t> Length() const override { return length_; }
  // IOCTL_DISK_GET_DRIVE_GEOMETRY_EX at opening; nullopt when it fails.
  std::optional<DriveGeometry> Geometry() const override { return geometry_; }
  int Flush() override;
  bool ReadOnly() const override { return access_ == MediumAccess::kRead; }
  // The drive is opened unbuffered: reads come from the medium anyway.
  void DropCache(uint64_t /*offset*/, uint64_t /*length*/) override {}
  // TakeWriteAccess with DriveWaitFor(wait): 0 or its errno (native in
  // WriteRefusalNative). ReleaseWrite: on demand DropWriteAccess; opened for
  // writing, only the notice of a changed partition table (the drive stays
  // the writer's). A failed notice is in LayoutNoticeFailure.
  int AcquireWrite(const LockWait& wait) override;
  void ReleaseWrite() override;
  uint32_t WriteRefusalNative() const override { return refusal_native_; }
  uint32_t LayoutNoticeFailure() const override { return layout_notice_failure_; }

 private:
  PhysicalDrive(Win32Api& api, std::wstring path, HANDLE handle, MediumAccess access);

  // The part of a transfer at `position`, `remaining` bytes long, that one
  // bounce buffer holds: `span` bytes of whole sectors from `aligned`, the
  // transfer's own bytes from `head` on.
  struct Piece {
    uint64_t aligned;
    size_t head;
    size_t span;
  };
  Piece PieceAt(uint64_t position, size_t remaining) const;
  // ReadFullAt/WriteFullAt with the tries of the header for each call.
  IoResult Move(bool write, uint64_t offset, uint8_t* buffer, size_t length);
  bool TryAgain(DWORD error, bool write, int attempt) const;
  void CloseVolumes();

  Win32Api& api_;
  std::wstring path_;
  HANDLE handle_;
  std::vector<HANDLE> locked_volumes_;
  MediumAccess access_;
  bool writing_ = false;  // holds write access
  // The drive said at opening that it cannot be written
  // (IOCTL_DISK_IS_WRITABLE, the read-only disk attribute).
  bool write_protected_ = false;
  uint32_t refusal_native_ = 0;
  uint32_t layout_notice_failure_ = 0;
  // Write access was just taken: the first write may still meet a volume
  // Windows had not yet let go of.
  bool fresh_writer_ = false;
  bool layout_touched_ = false;
  std::optional<uint64_t> length_;
  std::optional<DriveGeometry> geometry_;
  uint32_t sector_size_ = kSectorSize;
  std::unique_ptr<uint8_t[]> bounce_storage_;
  uint8_t* bounce_ = nullptr;  // aligned to the sector size inside bounce_storage_
};

// The errno of a Win32 error on a drive. Access denied to a process that
// runs elevated is no want of rights but a refusal by policy or security
// software (EPERM); a lock conflict is a busy drive, not a locked image file
// (EBUSY); else ErrnoFromWin32.
int DriveErrno(Win32Api& api, DWORD error);

// The N of "\\.\PhysicalDriveN" (letters in any case, '/' for '\'); nullopt
// for every other path.
std::optional<uint32_t> PhysicalDriveNumber(std::string_view path);
// The device path of drive N.
std::string PhysicalDrivePath(uint32_t number);

// Whether `path` names a device rather than a file: "\\.\…" or "\\?\…"
// that is not a drive-letter or UNC file path ("\\?\C:\…", "\\?\UNC\…").
bool IsDevicePath(std::string_view path);

// The disk numbers a volume ("\\?\Volume{…}\", trailing backslash optional)
// lies on (IOCTL_VOLUME_GET_VOLUME_DISK_EXTENTS); nullopt when the volume
// cannot be opened or has no disk extents (a CD, a network drive).
std::optional<std::vector<uint32_t>> DisksOfVolume(Win32Api& api, std::wstring volume);

// The extents of a volume: disk, first byte and length of each.
struct VolumeExtent {
  uint32_t disk = 0;
  uint64_t offset = 0;
  uint64_t length = 0;
};
std::optional<std::vector<VolumeExtent>> ExtentsOfVolume(Win32Api& api,
                                                         std::wstring volume);

// The volumes ("\\?\Volume{…}\") that lie on disk `number`, in the order
// Windows lists them.
std::vector<std::wstring> VolumesOfDisk(Win32Api& api, uint32_t number);

}  // namespace sektorix

#endif  // SEKTORIX_CORE_DEVICE_PHYSICAL_DRIVE_WIN32_H_
