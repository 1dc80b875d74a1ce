// The Windows side of ImageFileDevice (image_file_device.h): opening an image
// file by its UTF-8 name and taking the lock that keeps two Sektorix
// programs from using one image at once. Windows only.
//
// The lock is held for the lifetime of the device: shared while opened for
// reading only or on demand, exclusive while opened for writing or while
// write access is held (LockFileEx). It covers one byte far behind the data
// of any image, so it meets only the locks of other Sektorix programs and
// never the reads and writes of other programs (which a Windows byte-range
// lock over the data would refuse). Windows converts no lock, so the byte
// behind it is a gate: whoever takes the lock exclusively holds the gate
// meanwhile, and no other writer comes in between while a shared lock is
// given up to become an exclusive one.
#ifndef SEKTORIX_CORE_DEVICE_IMAGE_FILE_DEVICE_WIN32_H_
#define SEKTORIX_CORE_DEVICE_IMAGE_FILE_DEVICE_WIN32_H_

#include <chrono>
#include <cstdint>
#include <functional>
#include <string>

#include "core/device/lock_wait.h"
#include "core/device/win32_api.h"

namespace sektorix {

inline constexpr std::chrono::milliseconds kImageLockTimeout{5000};
inline constexpr uint64_t kImageLockOffset = uint64_t{1} << 62;
inline constexpr uint64_t kImageGateOffset = kImageLockOffset + 1;

struct OpenedImageFile {
  HANDLE handle = INVALID_HANDLE_VALUE;  // holds the lock; INVALID on failure
  uint64_t size = 0;
  int error = 0;  // errno of the failure
};

// Opens an existing regular file for reading and writing, or for reading
// only, and takes the lock, waiting for it up to `timeout` (`on_wait`, if
// set, is called once when the wait begins). Fails with EISDIR for a folder,
// EINVAL for a device, a name that is not well-formed UTF-8 and any file
// that is not a regular one, EWOULDBLOCK when the lock cannot be had in
// time, EACCES for writing a file marked read-only, else with the errno of
// the Win32 error (ENOENT, EACCES, EBUSY, …). Where the file system keeps no locks, the
// file opens without one.
OpenedImageFile OpenImageFile(Win32Api& api, const std::string& path, bool read_only,
                              std::chrono::milliseconds timeout = kImageLockTimeout,
                              const std::function<void()>& on_wait = {});
// The same as `access` asks: kOnDemand opens for writing with the shared
// lock.
OpenedImageFile OpenImageFile(Win32Api& api, const std::string& path, MediumAccess access,
                              const LockWait& wait);

// The shared lock of an open file becomes exclusive (0, EWOULDBLOCK when
// other readers or a writer keep it, or the errno; the shared lock stays
// then), and back.
int ExclusiveImageLock(Win32Api& api, HANDLE handle, const LockWait& wait);
void SharedImageLock(Win32Api& api, HANDLE handle);

// Releases the lock and closes the handle.
void CloseImageFile(Win32Api& api, HANDLE handle);

}  // namespace sektorix

#endif  // SEKTORIX_CORE_DEVICE_IMAGE_FILE_DEVICE_WIN32_H_
