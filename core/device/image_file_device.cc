#include "core/device/image_file_device.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>

#include "core/device/memory_device.h"
#include "core/device/posix_io.h"

namespace sektorix {
namespace {

int Fd(intptr_t handle) { return static_cast<int>(handle); }

}  // namespace

OpenResult<ImageFileDevice> ImageFileDevice::Open(const std::string& path,
                                                  MediumAccess access,
                                                  const LockWait& wait) {
  // A folder cannot be opened for writing; answer the same for both modes.
  struct stat st;
  if (stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode)) return {nullptr, EISDIR};
  int fd = OpenNoBlock(path, access == MediumAccess::kRead ? O_RDONLY : O_RDWR);
  if (fd < 0) return {nullptr, -fd};
  if (fstat(fd, &st) != 0) {
    int error = errno;
    close(fd);
    return {nullptr, error};
  }
  if (!S_ISREG(st.st_mode)) {
    close(fd);
    return {nullptr, S_ISDIR(st.st_mode) ? EISDIR : EINVAL};
  }
  const FileLock lock =
      access == MediumAccess::kWrite ? FileLock::kExclusive : FileLock::kShared;
  if (int error = LockFd(fd, lock, wait); error != 0) {
    close(fd);
    return {nullptr, error};
  }
  std::unique_ptr<ImageFileDevice> device(
      new ImageFileDevice(fd, static_cast<uint64_t>(st.st_size), access));
  device->claim_ = std::make_unique<MediumFileClaim>(PcFileId{st.st_dev, st.st_ino});
  return {std::move(device), 0};
}

ImageFileDevice::~ImageFileDevice() {
  if (direct_ >= 0) close(direct_);
  close(Fd(handle_));
}

IoResult ImageFileDevice::Read(uint64_t offset, void* buffer, size_t length) {
  if (offset >= length_ || length == 0) return {};
  return PreadFull(Fd(handle_), offset, buffer,
                   std::min<uint64_t>(length, length_ - offset));
}

IoResult ImageFileDevice::Write(uint64_t offset, const void* buffer, size_t length) {
  if (read_only_ || !writing_) return {0, EBADF};
  if (length == 0) return {};
  if (offset >= length_) return {0, ENOSPC};
  return PwriteFull(Fd(handle_), offset, buffer,
                    std::min<uint64_t>(length, length_ - offset));
}

std::optional<DriveGeometry> ImageFileDevice::Geometry() const {
  return DerivedGeometry(length_, kMediaImageFile);
}

int ImageFileDevice::Flush() { return SyncFd(Fd(handle_)); }

void ImageFileDevice::DropCache(uint64_t offset, uint64_t length) {
  DropFdCache(Fd(handle_), offset, length);
}

void ImageFileDevice::Prefetch(uint64_t offset, uint64_t length) {
  PrefetchFd(Fd(handle_), offset, length);
}

bool ImageFileDevice::StartWriteback(uint64_t offset, uint64_t length) {
  return !read_only_ && StartFdWriteback(Fd(handle_), offset, length);
}

IoResult ImageFileDevice::ReadFromMedium(uint64_t offset, void* buffer, size_t length) {
  if (offset >= length_ || length == 0) return {};
  if (direct_ == -1) {
    const int fd = OpenDirectReader(Fd(handle_));
    direct_ = fd >= 0 ? fd : -2;
  }
  if (direct_ < 0) return {0, EOPNOTSUPP};
  return PreadDirect(direct_, offset, buffer,
                     std::min<uint64_t>(length, length_ - offset));
}

int ImageFileDevice::AcquireWrite(const LockWait& wait) {
  if (read_only_) return EBADF;
  if (writing_) return 0;
  if (int error = LockFd(Fd(handle_), FileLock::kExclusive, wait, /*converting=*/true);
      error != 0) {
    return error;
  }
  writing_ = true;
  return 0;
}

void ImageFileDevice::ReleaseWrite() {
  if (!on_demand_ || !writing_) return;
  // What was written is on the disk before others may read it.
  SyncFd(Fd(handle_));
  writing_ = false;
  LockFd(Fd(handle_), FileLock::kShared, LockWait{std::chrono::milliseconds(0), {}},
         /*converting=*/true);
}

}  // namespace sektorix
