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

// One attempt at one byte: taken (also where the file system keeps no
// locks), held by another, or a failure (its errno in `error`).
enum class LockTry { kTaken, kHeld, kFailed };

LockTry TryByte(Win32Api& api, HANDLE handle, uint64_t offset, bool exclusive,
                int& error) {
  const DWORD flags =
      LOCKFILE_FAIL_IMMEDIATELY | (exclusive ? LOCKFILE_EXCLUSIVE_LOCK : 0);
  if (api.Lock(handle, flags, offset, 1)) return LockTry::kTaken;
  const DWORD code = api.LastError();
  if (LocksUnsupported(code)) {
    error = 0;
    return LockTry::kTaken;
  }
  if (code == ERROR_LOCK_VIOLATION || code == ERROR_IO_PENDING) return LockTry::kHeld;
  error = ErrnoFromWin32(code);
  return LockTry::kFailed;
}

// Calls `attempt` until it is no longer held off, waiting up to `timeout`;
// 0, EWOULDBLOCK or the errno of a failure.
template <typename Attempt>
int Waiting(Win32Api& api, std::chrono::milliseconds timeout,
            const std::function<void()>& on_wait, Attempt attempt) {
  const uint64_t start = api.TickCount();
  const auto limit = static_cast<uint64_t>(std::max<int64_t>(timeout.count(), 0));
  bool waiting = false;
  for (;;) {
    int error = 0;
    switch (attempt(error)) {
      case LockTry::kTaken:
        return 0;
      case LockTry::kFailed:
        return error;
      case LockTry::kHeld:
        break;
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

// The exclusive lock, taken through the gate: gate, lock, gate given back.
// `shared_held`: the shared lock is held and given up for it (and taken
// again when the exclusive one cannot be had).
LockTry TryExclusive(Win32Api& api, HANDLE handle, bool shared_held, int& error) {
  LockTry gate = TryByte(api, handle, kImageGateOffset, true, error);
  if (gate != LockTry::kTaken) return gate;
  if (shared_held) api.Unlock(handle, kImageLockOffset, 1);
  LockTry lock = TryByte(api, handle, kImageLockOffset, true, error);
  if (lock != LockTry::kTaken && shared_held) {
    int ignored = 0;
    TryByte(api, handle, kImageLockOffset, false, ignored);
  }
  api.Unlock(handle, kImageGateOffset, 1);
  return lock;
}

}  // namespace

int ExclusiveImageLock(Win32Api& api, HANDLE handle, const LockWait& wait) {
  return Waiting(api, wait.timeout, wait.on_wait, [&](int& error) {
    return TryExclusive(api, handle, /*shared_held=*/true, error);
  });
}

void SharedImageLock(Win32Api& api, HANDLE handle) {
  // Through the gate as well, so that no writer takes the lock meanwhile.
  int error = 0;
  Waiting(api, std::chrono::milliseconds(1000), {},
          [&](int& e) { return TryByte(api, handle, kImageGateOffset, true, e); });
  api.Unlock(handle, kImageLockOffset, 1);
  TryByte(api, handle, kImageLockOffset, false, error);
  api.Unlock(handle, kImageGateOffset, 1);
}

OpenedImageFile OpenImageFile(Win32Api& api, const std::string& path, bool read_only,
                              std::chrono::milliseconds timeout,
                              const std::function<void()>& on_wait) {
  return OpenImageFile(api, path, read_only ? MediumAccess::kRead : MediumAccess::kWrite,
                       LockWait{timeout, on_wait});
}

OpenedImageFile OpenImageFile(Win32Api& api, const std::string& path, MediumAccess access,
                              const LockWait& wait) {
  const bool read_only = access == MediumAccess::kRead;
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
  const DWORD rights = read_only ? GENERIC_READ : GENERIC_READ | GENERIC_WRITE;
  HANDLE handle = api.Open(*wide, rights, FILE_SHARE_READ | FILE_SHARE_WRITE,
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
  const int error =
      access == MediumAccess::kWrite
          ? Waiting(api, wait.timeout, wait.on_wait,
                    [&](int& e) { return TryExclusive(api, handle, false, e); })
          : Waiting(api, wait.timeout, wait.on_wait, [&](int& e) {
              return TryByte(api, handle, kImageLockOffset, false, e);
            });
  if (error != 0) {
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

OpenResult<ImageFileDevice> ImageFileDevice::Open(const std::string& path,
                                                  MediumAccess access,
                                                  const LockWait& wait) {
  Win32Api& api = RealWin32Api();
  OpenedImageFile file = OpenImageFile(api, path, access, wait);
  if (file.handle == INVALID_HANDLE_VALUE) return {nullptr, file.error};
  std::unique_ptr<ImageFileDevice> device(
      new ImageFileDevice(reinterpret_cast<intptr_t>(file.handle), file.size, access));
  PcFileId id;
  if (api.FileId(file.handle, &id.volume, &id.file)) {
    device->claim_ = std::make_unique<MediumFileClaim>(id);
  }
  return {std::move(device), 0};
}

ImageFileDevice::~ImageFileDevice() { CloseImageFile(RealWin32Api(), HandleOf(handle_)); }

IoResult ImageFileDevice::Read(uint64_t offset, void* buffer, size_t length) {
  if (offset >= length_ || length == 0) return {};
  return ReadFullAt(RealWin32Api(), HandleOf(handle_), offset, buffer,
                    std::min<uint64_t>(length, length_ - offset));
}

IoResult ImageFileDevice::Write(uint64_t offset, const void* buffer, size_t length) {
  if (read_only_ || !writing_) return {0, EBADF};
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

IoResult ImageFileDevice::ReadFromMedium(uint64_t /*offset*/, void* /*buffer*/,
                                         size_t /*length*/) {
  return {0, EOPNOTSUPP};
}

int ImageFileDevice::AcquireWrite(const LockWait& wait) {
  if (read_only_) return EBADF;
  if (writing_) return 0;
  if (int error = ExclusiveImageLock(RealWin32Api(), HandleOf(handle_), wait);
      error != 0) {
    return error;
  }
  writing_ = true;
  return 0;
}

void ImageFileDevice::ReleaseWrite() {
  if (!on_demand_ || !writing_) return;
  Flush();
  writing_ = false;
  SharedImageLock(RealWin32Api(), HandleOf(handle_));
}

}  // namespace sektorix
