// A Linux block device (the module in its USB adapter). Its node is flocked
// as every program that writes whole disks does it: shared while it is only
// read, exclusive while it may be written; a writer also opens it
// exclusively (O_EXCL), so that a device that is mounted or held by another
// writer refuses (EBUSY). A loop device also locks the image file behind it
// as an ImageFileDevice locks an image, so that the image is not written
// through its own path and through the loop device at the same time.
#ifndef SEKTORIX_CORE_DEVICE_BLOCK_DEVICE_H_
#define SEKTORIX_CORE_DEVICE_BLOCK_DEVICE_H_

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "core/device/lock_wait.h"
#include "core/device/open_result.h"
#include "core/device/pc_files.h"
#include "core/device/sector_device.h"

namespace sektorix {

class BlockDevice : public SectorDevice {
 public:
  // Opens a block device node as `access` asks, waiting for the locks as
  // `wait` says. Fails with the open's errno (on demand: of the open for
  // writing), ENOTBLK for anything but a block device, EBUSY when a lock
  // cannot be had in time. The media type comes from sysfs ("removable").
  static OpenResult<BlockDevice> Open(const std::string& path, MediumAccess access,
                                      const LockWait& wait = LockWait{});
  // kRead when `read_only`, else kWrite.
  static OpenResult<BlockDevice> Open(const std::string& path, bool read_only,
                                      const LockWait& wait = LockWait{}) {
    return Open(path, read_only ? MediumAccess::kRead : MediumAccess::kWrite, wait);
  }

  ~BlockDevice() override;
  BlockDevice(const BlockDevice&) = delete;
  BlockDevice& operator=(const BlockDevice&) = delete;

  IoResult Read(uint64_t offset, void* buffer, size_t length) override;
  // EBADF when opened for reading only, or on demand without write access.
  IoResult Write(uint64_t offset, const void* buffer, size_t length) override;
  // BLKGETSIZE64; nullopt when the query fails.
  std::optional<uint64_t> Length() const override;
  // HDIO_GETGEO and BLKSSZGET; without HDIO_GETGEO the CHS is derived from
  // the length (16 heads, 63 sectors). nullopt when the sector size query
  // fails (no medium).
  std::optional<DriveGeometry> Geometry() const override;
  int Flush() override;
  bool ReadOnly() const override { return read_only_; }
  void DropCache(uint64_t offset, uint64_t length) override;
  void Prefetch(uint64_t offset, uint64_t length) override;
  bool StartWriteback(uint64_t offset, uint64_t length) override;
  IoResult ReadFromMedium(uint64_t offset, void* buffer, size_t length) override;
  // On demand: the exclusive open is made for the time of the writes (EBUSY
  // while the device is mounted) and the locks become exclusive.
  int AcquireWrite(const LockWait& wait) override;
  void ReleaseWrite() override;

 private:
  BlockDevice(int fd, MediumAccess access, uint32_t media_type)
      : fd_(fd),
        read_only_(access == MediumAccess::kRead),
        on_demand_(access == MediumAccess::kOnDemand),
        writing_(access == MediumAccess::kWrite),
        media_type_(media_type) {}

  int fd_;
  int backing_fd_ = -1;
  // For ReadFromMedium, opened by its first call: -1 not yet, -2 not possible.
  int direct_fd_ = -1;  // the image behind a loop device, locked; -1: none
  // That image, kept from PC files the program writes (core/device/pc_files.h).
  std::unique_ptr<MediumFileClaim> backing_claim_;
  int claim_fd_ = -1;  // on demand while writing: the exclusive open
  bool read_only_;
  bool on_demand_;
  bool writing_;  // holds the exclusive locks
  uint32_t media_type_;
};

}  // namespace sektorix

#endif  // SEKTORIX_CORE_DEVICE_BLOCK_DEVICE_H_
