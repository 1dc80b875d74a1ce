// ImageFileDevice on Windows: the native handle of image_file_device.h is
// the file's HANDLE.
#include "core/device/image_file_device_win32.h"

#include <algorithm>
#include <cerrno>

#include "core/device/image_file_device.h"
#include "core/device/memory_device.h"
#include "core/device/physical_drive_win32.h"

namespace sektorix {
namespace {

HANDLE HandleOf(intptr_t handle) { return reinterpret_cast<HANDLE>(handle); }

// Whether the file system answered a lock request with "locks are not kept
// here" (some network file systems) rather than with a conflict.
bool LocksUnsupported(DWORD error) {
  return error == ERROR_NOT_SUPPORTED || error == ERROR_INVALID_FUNCTION;
}

// Takes the lock, waiting up to `timeout`; returns 0 or the errno.
int TakeLock(Win32Api& api, HANDLE handle, bool exclusive,
             std::chrono::milliseconds timeout, const std::function<void()>& on_wait) {
  const DWORD flags =
      LOCKFILE_FAIL_IMMEDIATELY | (exclusive ? LOCKFILE_EXCLUSIVE_LOCK : 0);
  const uint64_t start = api.TickCount();
  const auto limit = static_cast<uint64_t>(std::max<int64_t>(timeout.count(), 0));
  bool waiting = false;
  for (;;) {
    if (api.Lock(handle, flags, kImageLockOffset, 1)) return 0;
    DWORD error = api.LastError();
    if (LocksUnsupported(error)) return 0;
    if (error != ERROR_LOCK_VIOLATION && error != ERROR_IO_PENDING) {
      return ErrnoFromWin32(error);
    }
    uint64_t waited = api.TickCount() - start;
    if (waited >= limit) return EWOULDBLOCK;
    if (!waiting) {
      waiting = true;
      if (on_wait) on_wait();
    }
    api.Sleep(static_cast<DWORD>(std::min<uint64_t>(50, limit - waited)));
  }
}

}  // namespace

OpenedImageFile OpenImageFile(Win32Api& api, const std::string& path, bool read_only,
                              std::chrono::milliseconds timeout,
                              const std::function<void()>& on_wait) {
  OpenedImageFile result;
  std::optional<std::wstring> wide = WidePath(path);
  if (!wide || IsDevicePath(path)) {
    result.error = EINVAL;
    return result;
  }
  // A folder cannot be opened as a file at all; answer the same for both
  // modes.
  DWORD attributes = api.FileAttributes(*wide);
  if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY)) {
    result.error = EISDIR;
    return result;
  }
  // A read-only file refuses writing, as Windows does for every user (Wine
  // lets root write it).
  if (!read_only && attributes != INVALID_FILE_ATTRIBUTES &&
      (attributes & FILE_ATTRIBUTE_READONLY)) {
    result.error = EACCES;
    return result;
  }
  DWORD access = read_only ? GENERIC_READ : GENERIC_READ | GENERIC_WRITE;
  HANDLE handle = api.Open(*wide, access, FILE_SHARE_READ | FILE_SHARE_WRITE,
                           OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL);
  if (handle == INVALID_HANDLE_VALUE) {
    result.error = ErrnoFromWin32(api.LastError());
    return result;
  }
  // Devices such as NUL, CON or COM1 open as well; only files are media.
  if (api.FileType(handle) != FILE_TYPE_DISK) {
    api.Close(handle);
    result.error = EINVAL;
    return result;
  }
  if (int error = TakeLock(api, handle, !read_only, timeout, on_wait); error != 0) {
    api.Close(handle);
    result.error = error;
    return result;
  }
  if (!api.FileSize(handle, &result.size)) {
    result.error = ErrnoFromWin32(api.LastError());
    CloseImageFile(api, handle);
    return result;
  }
  result.handle = handle;
  return result;
}

void CloseImageFile(Win32Api& api, HANDLE handle) {
  // Closing releases the lock too, but only at a time the system chooses.
  api.Unlock(handle, kImageLockOffset, 1);
  api.Close(handle);
}

OpenResult<ImageFileDevice> ImageFileDevice::Open(const std::string& path, bool read_only,
                                                  const LockWait& wait) {
  OpenedImageFile file =
      OpenImageFile(RealWin32Api(), path, read_only, wait.timeout, wait.on_wait);
  if (file.handle == INVALID_HANDLE_VALUE) return {nullptr, file.error};
  return {std::unique_ptr<ImageFileDevice>(new ImageFileDevice(
              reinterpret_cast<intptr_t>(file.handle), file.size, read_only)),
          0};
}

ImageFileDevice::~ImageFileDevice() { CloseImageFile(RealWin32Api(), HandleOf(handle_)); }

IoResult ImageFileDevice::Read(uint64_t offset, void* buffer, size_t length) {
  if (offset >= length_ || length == 0) return {};
  return ReadFullAt(RealWin32Api(), HandleOf(handle_), offset, buffer,
                    std::min<uint64_t>(length, length_ - offset));
}

IoResult ImageFileDevice::Write(uint64_t offset, const void* buffer, size_t length) {
  if (read_only_) return {0, EBADF};
  if (length == 0) return {};
  if (offset >= length_) return {0, ENOSPC};
  return WriteFullAt(RealWin32Api(), HandleOf(handle_), offset, buffer,
                     std::min<uint64_t>(length, length_ - offset));
}

std::optional<DriveGeometry> ImageFileDevice::Geometry() const {
  return DerivedGeometry(length_, kMediaImageFile);
}

int ImageFileDevice::Flush() {
  // FlushFileBuffers refuses a handle without write access.
  if (read_only_) return 0;
  Win32Api& api = RealWin32Api();
  return api.Flush(HandleOf(handle_)) ? 0 : ErrnoFromWin32(api.LastError());
}

void ImageFileDevice::DropCache(uint64_t /*offset*/, uint64_t /*length*/) {
  // Windows drops no cached range of a file on request; what is written at
  // least reaches the medium before the following reads.
  Flush();
}

void ImageFileDevice::Prefetch(uint64_t /*offset*/, uint64_t /*length*/) {
  // The system's own read-ahead follows the sequential reads.
}

bool ImageFileDevice::StartWriteback(uint64_t /*offset*/, uint64_t /*length*/) {
  return false;
}

bool ImageFileDevice::RefetchFromMedium(uint64_t /*offset*/, uint64_t /*length*/) {
  return false;
}

}  // namespace sektorix
