#include "core/device/image_file_device.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>

#include "core/device/memory_device.h"
#include "core/device/posix_io.h"

namespace sektorix {

OpenResult<ImageFileDevice> ImageFileDevice::Open(const std::string& path,
                                                  bool read_only) {
  // A folder cannot be opened for writing; answer the same for both modes.
  struct stat st;
  if (stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode)) return {nullptr, EISDIR};
  int fd = OpenNoBlock(path, read_only ? O_RDONLY : O_RDWR);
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
  return {std::unique_ptr<ImageFileDevice>(
              new ImageFileDevice(fd, static_cast<uint64_t>(st.st_size), read_only)),
          0};
}

ImageFileDevice::~ImageFileDevice() { close(fd_); }

IoResult ImageFileDevice::Read(uint64_t offset, void* buffer, size_t length) {
  if (offset >= length_ || length == 0) return {};
  return PreadFull(fd_, offset, buffer, std::min<uint64_t>(length, length_ - offset));
}

IoResult ImageFileDevice::Write(uint64_t offset, const void* buffer, size_t length) {
  if (read_only_) return {0, EBADF};
  if (length == 0) return {};
  if (offset >= length_) return {0, ENOSPC};
  return PwriteFull(fd_, offset, buffer, std::min<uint64_t>(length, length_ - offset));
}

std::optional<DriveGeometry> ImageFileDevice::Geometry() const {
  return DerivedGeometry(length_, kMediaImageFile);
}

int ImageFileDevice::Flush() { return SyncFd(fd_); }

void ImageFileDevice::DropCache(uint64_t offset, uint64_t length) {
  DropFdCache(fd_, offset, length);
}

}  // namespace sektorix
