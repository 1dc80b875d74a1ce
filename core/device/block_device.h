// A Linux block device (the module in its USB adapter), opened exclusively:
// a device that is mounted or held by another program refuses (EBUSY).
#ifndef SEKTORIX_CORE_DEVICE_BLOCK_DEVICE_H_
#define SEKTORIX_CORE_DEVICE_BLOCK_DEVICE_H_

#include <cstdint>
#include <optional>
#include <string>

#include "core/device/open_result.h"
#include "core/device/sector_device.h"

namespace sektorix {

class BlockDevice : public SectorDevice {
 public:
  // Opens a block device node for reading and writing, or for reading only.
  // Fails with the open's errno, or ENOTBLK for anything but a block device.
  // The media type comes from sysfs ("removable").
  static OpenResult<BlockDevice> Open(const std::string& path, bool read_only);

  ~BlockDevice() override;
  BlockDevice(const BlockDevice&) = delete;
  BlockDevice& operator=(const BlockDevice&) = delete;

  IoResult Read(uint64_t offset, void* buffer, size_t length) override;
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
  bool RefetchFromMedium(uint64_t offset, uint64_t length) override;

 private:
  BlockDevice(int fd, bool read_only, uint32_t media_type)
      : fd_(fd), read_only_(read_only), media_type_(media_type) {}

  int fd_;
  bool read_only_;
  uint32_t media_type_;
};

}  // namespace sektorix

#endif  // SEKTORIX_CORE_DEVICE_BLOCK_DEVICE_H_
