// The backend for a path on Windows: "\\.\PhysicalDriveN" becomes a
// PhysicalDrive (taking write access as PhysicalDrive::Open says, with the
// notice of `wait`), a regular file an ImageFileDevice.
#include <cerrno>
#include <utility>

#include "core/device/image_file_device.h"
#include "core/device/open_medium.h"
#include "core/device/pc_files.h"
#include "core/device/physical_drive_win32.h"
#include "core/device/win32_api.h"

namespace sektorix {

std::chrono::milliseconds WriteAccessWait(const std::string& path, const LockWait& wait) {
  if (PhysicalDriveNumber(path)) return DriveWaitFor(wait).volumes;
  return wait.timeout;
}

MediumOpener MediumOpenerFor(const std::string& path, const LockWait& wait, int& error) {
  if (PhysicalDriveNumber(path)) {
    const DriveWait drive_wait = DriveWaitFor(wait);
    return [path, drive_wait](MediumAccess access) -> OpenResult<SectorDevice> {
      auto result = PhysicalDrive::Open(RealWin32Api(), path, access, drive_wait);
      return {std::move(result.device), result.error, result.native,
              result.only_writing_refused};
    };
  }
  std::optional<std::wstring> wide = WidePath(path);
  // A device name (NUL, CON, CONIN$, COM1 ...) opens a device in any folder:
  // it is no medium, as a folder or a console is none.
  const size_t slash = path.find_last_of("\\/");
  std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
  if (slash == std::string::npos && name.size() >= 2 && name[1] == ':') name.erase(0, 2);
  if (!wide || IsDevicePath(path) || IsPcDeviceName(name)) {
    error = EINVAL;
    return nullptr;
  }
  Win32Api& api = RealWin32Api();
  DWORD attributes = api.FileAttributes(*wide);
  if (attributes == INVALID_FILE_ATTRIBUTES) {
    error = ErrnoFromWin32(api.LastError());
    return nullptr;
  }
  if (attributes & FILE_ATTRIBUTE_DIRECTORY) {
    error = EISDIR;
    return nullptr;
  }
  return [path, wait](MediumAccess access) -> OpenResult<SectorDevice> {
    auto result = ImageFileDevice::Open(path, access, wait);
    OpenResult<SectorDevice> opened{std::move(result.device), result.error};
    if (opened.error == EBUSY) {
      // Another program has the file open without letting others write it
      // (a sharing violation): the file is busy, as when another copy of
      // this program holds its lock; reading may still be allowed.
      opened.error = EWOULDBLOCK;
      opened.native = ERROR_SHARING_VIOLATION;
      opened.only_writing_refused = access != MediumAccess::kRead;
    }
    return opened;
  };
}

}  // namespace sektorix
