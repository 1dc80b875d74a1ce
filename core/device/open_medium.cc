#include "core/device/open_medium.h"

#include <sys/stat.h>

#include <cerrno>
#include <functional>
#include <utility>

#include "core/device/block_device.h"
#include "core/device/image_file_device.h"

namespace sektorix {
namespace {

using Opener = std::function<OpenResult<SectorDevice>(bool read_only)>;

// The backend for the kind of file at `path`; sets `error` when there is
// none.
Opener OpenerFor(const std::string& path, const LockWait& wait, int& error) {
  struct stat st;
  if (stat(path.c_str(), &st) != 0) {
    error = errno;
    return nullptr;
  }
  if (S_ISBLK(st.st_mode)) {
    return [path](bool read_only) -> OpenResult<SectorDevice> {
      auto result = BlockDevice::Open(path, read_only);
      return {std::move(result.device), result.error};
    };
  }
  if (S_ISREG(st.st_mode)) {
    return [path, wait](bool read_only) -> OpenResult<SectorDevice> {
      auto result = ImageFileDevice::Open(path, read_only, wait);
      return {std::move(result.device), result.error};
    };
  }
  error = S_ISDIR(st.st_mode) ? EISDIR : EINVAL;
  return nullptr;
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
