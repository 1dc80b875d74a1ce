#include "core/device/image_file_device.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <thread>

#include "core/device/memory_device.h"
#include "core/device/posix_io.h"

namespace sektorix {
namespace {

int Fd(intptr_t handle) { return static_cast<int>(handle); }

enum class LockTry { kTaken, kHeld, kUnsupported, kFailed };

// One attempt at the lock of the whole file: an open-file-description lock,
// or flock where the kernel has no OFD locks. Both belong to this open file
// description: a second open of the same file, also in this process,
// conflicts with it, and closing the descriptor releases it.
LockTry TryLock(int fd, bool exclusive, int& error) {
  struct flock lock {};
  lock.l_type = exclusive ? F_WRLCK : F_RDLCK;
  lock.l_whence = SEEK_SET;
  lock.l_start = 0;
  lock.l_len = 0;  // to the end, however long
  int result;
  do {
    result = fcntl(fd, F_OFD_SETLK, &lock);
  } while (result != 0 && errno == EINTR);
  if (result == 0) return LockTry::kTaken;
  error = errno;
  if (error == EAGAIN || error == EACCES) return LockTry::kHeld;
  if (error != EINVAL && error != ENOLCK && error != EOPNOTSUPP && error != ENOSYS) {
    return LockTry::kFailed;
  }
  do {
    result = flock(fd, (exclusive ? LOCK_EX : LOCK_SH) | LOCK_NB);
  } while (result != 0 && errno == EINTR);
  if (result == 0) return LockTry::kTaken;
  error = errno;
  if (error == EWOULDBLOCK) return LockTry::kHeld;
  if (error == ENOLCK || error == EOPNOTSUPP || error == ENOSYS || error == EINVAL) {
    return LockTry::kUnsupported;
  }
  return LockTry::kFailed;
}

// Takes the lock, trying again every 20 ms up to the timeout; 0, or
// EWOULDBLOCK when another holder kept it, or the errno of a failure. A
// file system that supports no locks at all is used without one.
int LockImage(int fd, bool exclusive, const LockWait& wait) {
  using Clock = std::chrono::steady_clock;
  const Clock::time_point deadline = Clock::now() + wait.timeout;
  bool told = false;
  for (;;) {
    int error = 0;
    switch (TryLock(fd, exclusive, error)) {
      case LockTry::kTaken:
      case LockTry::kUnsupported:
        return 0;
      case LockTry::kFailed:
        return error;
      case LockTry::kHeld:
        break;
    }
    if (Clock::now() >= deadline) return EWOULDBLOCK;
    if (!told) {
      told = true;
      if (wait.on_wait) wait.on_wait();
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
}

}  // namespace

OpenResult<ImageFileDevice> ImageFileDevice::Open(const std::string& path, bool read_only,
                                                  const LockWait& wait) {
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
  if (int error = LockImage(fd, !read_only, wait); error != 0) {
    close(fd);
    return {nullptr, error};
  }
  return {std::unique_ptr<ImageFileDevice>(
              new ImageFileDevice(fd, static_cast<uint64_t>(st.st_size), read_only)),
          0};
}

ImageFileDevice::~ImageFileDevice() { close(Fd(handle_)); }

IoResult ImageFileDevice::Read(uint64_t offset, void* buffer, size_t length) {
  if (offset >= length_ || length == 0) return {};
  return PreadFull(Fd(handle_), offset, buffer,
                   std::min<uint64_t>(length, length_ - offset));
}

IoResult ImageFileDevice::Write(uint64_t offset, const void* buffer, size_t length) {
  if (read_only_) return {0, EBADF};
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

bool ImageFileDevice::RefetchFromMedium(uint64_t offset, uint64_t length) {
  return !read_only_ && RefetchFdRange(Fd(handle_), offset, length);
}

}  // namespace sektorix
