// OpenMedium on Windows: "\\.\PhysicalDriveN" becomes a PhysicalDrive, a
// regular file an ImageFileDevice.
#include <cerrno>
#include <functional>
#include <utility>

#include "core/device/image_file_device.h"
#include "core/device/open_medium.h"
#include "core/device/physical_drive_win32.h"
#include "core/device/win32_api.h"

namespace sektorix {
namespace {

using Opener = std::function<OpenResult<SectorDevice>(bool read_only)>;

// The backend for the kind of file at `path`; sets `error` when there is
// none.
Opener OpenerFor(const std::string& path, const LockWait& wait, int& error) {
  if (PhysicalDriveNumber(path)) {
    return [path](bool read_only) -> OpenResult<SectorDevice> {
      auto result = PhysicalDrive::Open(RealWin32Api(), path, read_only);
      return {std::move(result.device), result.error};
    };
  }
  std::optional<std::wstring> wide = WidePath(path);
  if (!wide || IsDevicePath(path)) {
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
  return [path, wait](bool read_only) -> OpenResult<SectorDevice> {
    auto result = ImageFileDevice::Open(path, read_only, wait);
    return {std::move(result.device), result.error};
  };
}

}  // namespace

bool IsWriteRefusal(int error) {
  return error == EACCES || error == EPERM || error == EROFS;
}

OpenedMedium OpenWithReadOnlyFallback(const Opener& open) {
  OpenResult<SectorDevice> result = open(false);
  bool read_only = false;
  if (!result.device && IsWriteRefusal(result.error)) {
    result = open(true);
    read_only = true;
  }
  if (!result.device) return {nullptr, result.error != 0 ? result.error : EIO};
  return {std::move(result.device), 0, read_only, read_only};
}

OpenedMedium OpenMedium(const std::string& path, const LockWait& wait) {
  int error = 0;
  Opener open = OpenerFor(path, wait, error);
  if (!open) return {nullptr, error};
  return OpenWithReadOnlyFallback(open);
}

OpenedMedium OpenMediumReadOnly(const std::string& path, const LockWait& wait) {
  int error = 0;
  Opener open = OpenerFor(path, wait, error);
  if (!open) return {nullptr, error};
  OpenResult<SectorDevice> result = open(true);
  if (!result.device) return {nullptr, result.error != 0 ? result.error : EIO};
  return {std::move(result.device), 0, true, false};
}

}  // namespace sektorix
