// A medium kept in a regular file: the image of a whole module. The file's
// size at opening is the medium length; it never grows. The file is locked
// for as long as the device lives (core/device/lock_wait.h), so that two
// programs never write one image at the same time.
#ifndef SEKTORIX_CORE_DEVICE_IMAGE_FILE_DEVICE_H_
#define SEKTORIX_CORE_DEVICE_IMAGE_FILE_DEVICE_H_

#include <cstdint>
#include <optional>
#include <string>

#include "core/device/lock_wait.h"
#include "core/device/open_result.h"
#include "core/device/sector_device.h"

namespace sektorix {

class ImageFileDevice : public SectorDevice {
 public:
  // Opens an existing regular file for reading and writing, or for reading
  // only, and locks it: exclusively for writing, shared for reading, waiting
  // for the lock as `wait` says. Fails with the open's errno, EISDIR for a
  // folder, EINVAL for any other kind of file and EWOULDBLOCK when another
  // program holds a lock that excludes this one.
  static OpenResult<ImageFileDevice> Open(const std::string& path, bool read_only,
                                          const LockWait& wait = LockWait{});

  ~ImageFileDevice() override;
  ImageFileDevice(const ImageFileDevice&) = delete;
  ImageFileDevice& operator=(const ImageFileDevice&) = delete;

  // Reads stop at the medium end (short, then 0). A write crossing the end
  // is short, one at or behind it fails with ENOSPC; read-only: EBADF.
  IoResult Read(uint64_t offset, void* buffer, size_t length) override;
  IoResult Write(uint64_t offset, const void* buffer, size_t length) override;
  std::optional<uint64_t> Length() const override { return length_; }
  // Media type "Imagedatei", 512 bytes per sector, 16 heads, 63 sectors per
  // track and the whole cylinders of the length.
  std::optional<DriveGeometry> Geometry() const override;
  int Flush() override;
  bool ReadOnly() const override { return read_only_; }
  void DropCache(uint64_t offset, uint64_t length) override;
  void Prefetch(uint64_t offset, uint64_t length) override;
  bool StartWriteback(uint64_t offset, uint64_t length) override;
  bool RefetchFromMedium(uint64_t offset, uint64_t length) override;

 private:
  ImageFileDevice(intptr_t handle, uint64_t length, bool read_only)
      : handle_(handle), length_(length), read_only_(read_only) {}

  // The system's handle of the open file: a POSIX file descriptor, a
  // Windows HANDLE.
  intptr_t handle_;
  uint64_t length_;
  bool read_only_;
};

}  // namespace sektorix

#endif  // SEKTORIX_CORE_DEVICE_IMAGE_FILE_DEVICE_H_
