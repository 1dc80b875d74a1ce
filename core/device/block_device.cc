#include "core/device/block_device.h"

#include <fcntl.h>
#include <linux/fs.h>
#include <linux/hdreg.h>
#include <linux/loop.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <memory>

#include "core/device/memory_device.h"
#include "core/device/pc_files.h"
#include "core/device/posix_io.h"

namespace sektorix {
namespace {

std::string SysfsOf(dev_t rdev) {
  return "/sys/dev/block/" + std::to_string(major(rdev)) + ":" +
         std::to_string(minor(rdev));
}

// "1" in the removable attribute of the disk (of the whole disk for a
// partition).
uint32_t MediaTypeOf(dev_t rdev) {
  const std::string base = SysfsOf(rdev);
  for (const char* name : {"/removable", "/../removable"}) {
    std::ifstream in(base + name);
    char c = 0;
    if (in.get(c)) return c == '1' ? kMediaRemovable : kMediaFixed;
  }
  return kMediaFixed;
}

// The image behind a loop device, as the loop driver names it and knows it.
struct LoopBacking {
  std::string path;  // empty when the driver names none (or a deleted file)
  PcFileId id;
};

std::optional<LoopBacking> BackingOf(int fd, dev_t rdev) {
  loop_info64 info{};
  if (ioctl(fd, LOOP_GET_STATUS64, &info) != 0) return std::nullopt;  // no loop device
  LoopBacking backing;
  backing.id = {info.lo_device, info.lo_inode};
  std::ifstream in(SysfsOf(rdev) + "/loop/backing_file");
  std::getline(in, backing.path);
  return backing;
}

// Opens the image behind a loop device (for writing where allowed: an
// exclusive lock needs it) and locks it as `lock` says. -1 when there is
// nothing to lock: the driver names no file, or the file under that name is
// another one now (renamed, replaced), which no other program reaches by
// the name either. -errno of a failure; -EBUSY when another program holds
// the image.
int LockBacking(const LoopBacking& backing, bool writable, FileLock lock,
                const LockWait& wait) {
  if (backing.path.empty() || backing.path[0] != '/') return -1;
  int fd = writable ? OpenNoBlock(backing.path, O_RDWR) : -EACCES;
  if (fd < 0) fd = OpenNoBlock(backing.path, O_RDONLY);
  if (fd < 0) return -1;
  struct stat st {};
  if (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode) ||
      PcFileId{st.st_dev, st.st_ino} != backing.id) {
    close(fd);
    return -1;
  }
  if (int error = LockFd(fd, lock, wait); error != 0) {
    close(fd);
    return error == EWOULDBLOCK ? -EBUSY : -error;
  }
  return fd;
}

}  // namespace

OpenResult<BlockDevice> BlockDevice::Open(const std::string& path, MediumAccess access,
                                          const LockWait& wait) {
  struct stat st;
  if (stat(path.c_str(), &st) != 0) return {nullptr, errno};
  if (!S_ISBLK(st.st_mode)) return {nullptr, ENOTBLK};
  // Only a writer opens exclusively: readers and the window, which writes
  // on demand, share the device with other readers.
  const int flags = access == MediumAccess::kRead    ? O_RDONLY
                    : access == MediumAccess::kWrite ? O_RDWR | O_EXCL
                                                     : O_RDWR;
  int fd = OpenNoBlock(path, flags);
  if (fd < 0) return {nullptr, -fd};
  if (fstat(fd, &st) != 0 || !S_ISBLK(st.st_mode)) {
    int error = S_ISBLK(st.st_mode) ? errno : ENOTBLK;
    close(fd);
    return {nullptr, error};
  }
  const FileLock lock =
      access == MediumAccess::kWrite ? FileLock::kExclusive : FileLock::kShared;
  if (int error = FlockFd(fd, lock, wait); error != 0) {
    close(fd);
    return {nullptr, error == EWOULDBLOCK ? EBUSY : error};
  }
  std::unique_ptr<BlockDevice> device(
      new BlockDevice(fd, access, MediaTypeOf(st.st_rdev)));
  if (std::optional<LoopBacking> backing = BackingOf(fd, st.st_rdev)) {
    device->backing_claim_ = std::make_unique<MediumFileClaim>(backing->id);
    const int locked = LockBacking(*backing, access != MediumAccess::kRead, lock, wait);
    if (locked < -1) return {nullptr, -locked};
    device->backing_fd_ = locked;
  }
  return {std::move(device), 0};
}

BlockDevice::~BlockDevice() {
  if (claim_fd_ >= 0) close(claim_fd_);
  if (backing_fd_ >= 0) close(backing_fd_);
  if (direct_fd_ >= 0) close(direct_fd_);
  close(fd_);
}

IoResult BlockDevice::Read(uint64_t offset, void* buffer, size_t length) {
  if (length == 0) return {};
  return PreadFull(fd_, offset, buffer, length);
}

IoResult BlockDevice::Write(uint64_t offset, const void* buffer, size_t length) {
  if (read_only_ || !writing_) return {0, EBADF};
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
  // Zero heads or sectors would make the division below fail, so such an answer keeps the derived
  // values. With 16 heads and 63 sectors a cylinder has 516,096 bytes, and 256,000,000 bytes give
  // 496 whole cylinders.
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

IoResult BlockDevice::ReadFromMedium(uint64_t offset, void* buffer, size_t length) {
  if (direct_fd_ == -1) {
    const int fd = OpenDirectReader(fd_);
    direct_fd_ = fd >= 0 ? fd : -2;
  }
  if (direct_fd_ < 0) return {0, EOPNOTSUPP};
  return PreadDirect(direct_fd_, offset, buffer, length);
}

int BlockDevice::AcquireWrite(const LockWait& wait) {
  if (read_only_) return EBADF;
  if (writing_) return 0;
  char proc[32];
  std::snprintf(proc, sizeof proc, "/proc/self/fd/%d", fd_);
  const int claim = OpenNoBlock(proc, O_RDWR | O_EXCL);
  if (claim < 0) return -claim;
  if (int error = FlockFd(fd_, FileLock::kExclusive, wait, /*converting=*/true);
      error != 0) {
    close(claim);
    return error == EWOULDBLOCK ? EBUSY : error;
  }
  if (backing_fd_ >= 0) {
    if (int error = LockFd(backing_fd_, FileLock::kExclusive, wait, /*converting=*/true);
        error != 0) {
      FlockFd(fd_, FileLock::kShared, LockWait{std::chrono::milliseconds(0), {}},
              /*converting=*/true);
      close(claim);
      return error == EWOULDBLOCK ? EBUSY : error;
    }
  }
  claim_fd_ = claim;
  writing_ = true;
  return 0;
}

void BlockDevice::ReleaseWrite() {
  if (!on_demand_ || !writing_) return;
  SyncFd(fd_);
  writing_ = false;
  const LockWait now{std::chrono::milliseconds(0), {}};
  if (backing_fd_ >= 0) LockFd(backing_fd_, FileLock::kShared, now, /*converting=*/true);
  FlockFd(fd_, FileLock::kShared, now, /*converting=*/true);
  close(claim_fd_);
  claim_fd_ = -1;
}

}  // namespace sektorix
