#include "core/device/block_device.h"

#include <fcntl.h>
#include <linux/fs.h>
#include <linux/hdreg.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include <cerrno>
#include <fstream>

#include "core/device/memory_device.h"
#include "core/device/posix_io.h"

namespace sektorix {
namespace {

// "1" in the removable attribute of the disk (of the whole disk for a
// partition).
uint32_t MediaTypeOf(dev_t rdev) {
  std::string base =
      "/sys/dev/block/" + std::to_string(major(rdev)) + ":" + std::to_string(minor(rdev));
  for (const char* name : {"/removable", "/../removable"}) {
    std::ifstream in(base + name);
    char c = 0;
    if (in.get(c)) return c == '1' ? kMediaRemovable : kMediaFixed;
  }
  return kMediaFixed;
}

}  // namespace

OpenResult<BlockDevice> BlockDevice::Open(const std::string& path, bool read_only) {
  struct stat st;
  if (stat(path.c_str(), &st) != 0) return {nullptr, errno};
  if (!S_ISBLK(st.st_mode)) return {nullptr, ENOTBLK};
  int fd = OpenNoBlock(path, (read_only ? O_RDONLY : O_RDWR) | O_EXCL);
  if (fd < 0) return {nullptr, -fd};
  if (fstat(fd, &st) != 0 || !S_ISBLK(st.st_mode)) {
    int error = S_ISBLK(st.st_mode) ? errno : ENOTBLK;
    close(fd);
    return {nullptr, error};
  }
  return {std::unique_ptr<BlockDevice>(
              new BlockDevice(fd, read_only, MediaTypeOf(st.st_rdev))),
          0};
}

BlockDevice::~BlockDevice() { close(fd_); }

IoResult BlockDevice::Read(uint64_t offset, void* buffer, size_t length) {
  if (length == 0) return {};
  return PreadFull(fd_, offset, buffer, length);
}

IoResult BlockDevice::Write(uint64_t offset, const void* buffer, size_t length) {
  if (read_only_) return {0, EBADF};
  if (length == 0) return {};
  return PwriteFull(fd_, offset, buffer, length);
}

std::optional<uint64_t> BlockDevice::Length() const {
  uint64_t size = 0;
  if (ioctl(fd_, BLKGETSIZE64, &size) != 0) return std::nullopt;
  return size;
}

std::optional<DriveGeometry> BlockDevice::Geometry() const {
  int sector_size = 0;
  if (ioctl(fd_, BLKSSZGET, &sector_size) != 0 || sector_size <= 0) return std::nullopt;
  std::optional<uint64_t> length = Length();
  DriveGeometry geometry = DerivedGeometry(length.value_or(0), media_type_);
  hd_geometry hd{};
  if (ioctl(fd_, HDIO_GETGEO, &hd) == 0 && hd.heads != 0 && hd.sectors != 0) {
    geometry.tracks_per_cylinder = hd.heads;
    geometry.sectors_per_track = hd.sectors;
    // The ioctl's cylinder count has 16 bits; the length gives all of them.
    geometry.cylinders =
        length ? static_cast<int64_t>(*length / (uint64_t{hd.heads} * hd.sectors * 512))
               : hd.cylinders;
  }
  geometry.bytes_per_sector = static_cast<uint32_t>(sector_size);
  return geometry;
}

int BlockDevice::Flush() { return SyncFd(fd_); }

void BlockDevice::DropCache(uint64_t offset, uint64_t length) {
  DropFdCache(fd_, offset, length);
}

void BlockDevice::Prefetch(uint64_t offset, uint64_t length) {
  PrefetchFd(fd_, offset, length);
}

bool BlockDevice::StartWriteback(uint64_t offset, uint64_t length) {
  return StartFdWriteback(fd_, offset, length);
}

bool BlockDevice::RefetchFromMedium(uint64_t offset, uint64_t length) {
  return RefetchFdRange(fd_, offset, length);
}

}  // namespace sektorix
