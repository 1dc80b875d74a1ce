// A medium kept in a regular file: the image of a whole module. The file's
// size at opening is the medium length; it never grows. The file is locked
// for as long as the device lives (core/device/lock_wait.h), so that two
// programs never write one image at the same time: shared while it is only
// read, exclusive while it may be written. No PC file the program writes
// replaces it while it is open (MediumFileClaim).
#ifndef SEKTORIX_CORE_DEVICE_IMAGE_FILE_DEVICE_H_
#define SEKTORIX_CORE_DEVICE_IMAGE_FILE_DEVICE_H_

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "core/device/lock_wait.h"
#include "core/device/open_result.h"
#include "core/device/pc_files.h"
#include "core/device/sector_device.h"

namespace sektorix {

class ImageFileDevice : public SectorDevice {
 public:
  // Opens an existing regular file as `access` asks and locks it:
  // exclusively for writing, shared for reading and on demand (until
  // AcquireWrite), waiting for the lock as `wait` says. Fails with the
  // open's errno (on demand: of the open for writing, so that a refusal
  // falls back to reading as for kWrite), EISDIR for a folder, EINVAL for
  // any other kind of file and EWOULDBLOCK when another program holds a
  // lock that excludes this one.
  static OpenResult<ImageFileDevice> Open(const std::string& path, MediumAccess access,
                                          const LockWait& wait = LockWait{});
  // kRead when `read_only`, else kWrite.
  static OpenResult<ImageFileDevice> Open(const std::string& path, bool read_only,
                                          const LockWait& wait = LockWait{}) {
    return Open(path, read_only ? MediumAccess::kRead : MediumAccess::kWrite, wait);
  }

  ~ImageFileDevice() override;
  ImageFileDevice(const ImageFileDevice&) = delete;
  ImageFileDevice& operator=(const ImageFileDevice&) = delete;

  // Reads stop at the medium end (short, then 0). A write crossing the end
  // is short, one at or behind it fails with ENOSPC; read-only, or on demand
  // without write access: EBADF.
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
  IoResult ReadFromMedium(uint64_t offset, void* buffer, size_t length) override;
  // On demand: the shared lock becomes exclusive and back (the lock is
  // converted in place on POSIX, so no other writer comes in between).
  int AcquireWrite(const LockWait& wait) override;
  void ReleaseWrite() override;

 private:
  ImageFileDevice(intptr_t handle, uint64_t length, MediumAccess access)
      : handle_(handle),
        length_(length),
        read_only_(access == MediumAccess::kRead),
        on_demand_(access == MediumAccess::kOnDemand),
        writing_(access == MediumAccess::kWrite) {}

  // The system's handle of the open file: a POSIX file descriptor, a
  // Windows HANDLE.
  intptr_t handle_;
  uint64_t length_;
  bool read_only_;
  bool on_demand_;
  bool writing_;  // holds the exclusive lock
  // The file, kept from PC files the program writes (core/device/pc_files.h).
  std::unique_ptr<MediumFileClaim> claim_;
  // POSIX, for ReadFromMedium, opened by its first call: -1 not yet, -2 not
  // possible.
  int direct_ = -1;
};

}  // namespace sektorix

#endif  // SEKTORIX_CORE_DEVICE_IMAGE_FILE_DEVICE_H_
