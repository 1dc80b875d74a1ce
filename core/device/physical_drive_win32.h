// A physical drive of Windows, \\.\PhysicalDriveN: the module in its USB
// adapter. Windows only; the Linux twin is BlockDevice.
//
// Opening for writing locks and dismounts every volume that lies on the disk
// and holds the locks for the lifetime of the object, so that Windows lets
// the sectors be written and no file system caches them; a volume that
// cannot be locked (in use) refuses the open with EBUSY, as O_EXCL does on
// Linux. Opening for reading touches no volume.
//
// The drive moves whole sectors at sector-aligned offsets from aligned
// buffers only, unbuffered. The object serves any offset and length through
// an aligned bounce buffer, reading the partly covered sectors first when it
// writes (read-modify-write); one transfer at a time, as everywhere in the
// program.
#ifndef SEKTORIX_CORE_DEVICE_PHYSICAL_DRIVE_WIN32_H_
#define SEKTORIX_CORE_DEVICE_PHYSICAL_DRIVE_WIN32_H_

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/device/open_result.h"
#include "core/device/sector_device.h"
#include "core/device/win32_api.h"

namespace sektorix {

class PhysicalDrive : public SectorDevice {
 public:
  // Opens "\\.\PhysicalDriveN" through `api`, which must outlive the object.
  // Fails with EINVAL for a path of another form, ENOENT for a drive that is
  // not there, EACCES when Windows refuses the access (the program does not
  // run as administrator), EBUSY when a volume of the disk cannot be opened,
  // locked or dismounted, else with the errno of the Win32 error.
  static OpenResult<PhysicalDrive> Open(Win32Api& api, const std::string& path,
                                        bool read_only);

  ~PhysicalDrive() override;
  PhysicalDrive(const PhysicalDrive&) = delete;
  PhysicalDrive& operator=(const PhysicalDrive&) = delete;

  // Transfers stop at the end of the drive (short, then 0 bytes); a write at
  // or behind the end fails with ENOSPC, any write when read-only with EBADF.
  IoResult Read(uint64_t offset, void* buffer, size_t length) override;
  IoResult Write(uint64_t offset, const void* buffer, size_t length) override;
  // IOCTL_DISK_GET_LENGTH_INFO at opening, else the disk size of the
  // geometry; nullopt when neither answers (no medium).
  std::optional<uint64_t> Length() const override { return length_; }
  // IOCTL_DISK_GET_DRIVE_GEOMETRY_EX at opening; nullopt when it fails.
  std::optional<DriveGeometry> Geometry() const override { return geometry_; }
  int Flush() override;
  bool ReadOnly() const override { return read_only_; }
  // The drive is opened unbuffered: reads come from the medium anyway.
  void DropCache(uint64_t /*offset*/, uint64_t /*length*/) override {}

 private:
  PhysicalDrive(Win32Api& api, HANDLE handle, bool read_only);

  // The part of a transfer at `position`, `remaining` bytes long, that one
  // bounce buffer holds: `span` bytes of whole sectors from `aligned`, the
  // transfer's own bytes from `head` on.
  struct Piece {
    uint64_t aligned;
    size_t head;
    size_t span;
  };
  Piece PieceAt(uint64_t position, size_t remaining) const;

  Win32Api& api_;
  HANDLE handle_;
  std::vector<HANDLE> locked_volumes_;
  bool read_only_;
  std::optional<uint64_t> length_;
  std::optional<DriveGeometry> geometry_;
  uint32_t sector_size_ = kSectorSize;
  std::unique_ptr<uint8_t[]> bounce_storage_;
  uint8_t* bounce_ = nullptr;  // aligned to the sector size inside bounce_storage_
};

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

}  // namespace sektorix

#endif  // SEKTORIX_CORE_DEVICE_PHYSICAL_DRIVE_WIN32_H_
