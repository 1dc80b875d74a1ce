// The backend for a path on POSIX: a block device node becomes a
// BlockDevice, a regular file an ImageFileDevice.
#include <sys/stat.h>

#include <cerrno>
#include <utility>

#include "core/device/block_device.h"
#include "core/device/image_file_device.h"
#include "core/device/open_medium.h"

namespace sektorix {

std::chrono::milliseconds WriteAccessWait(const std::string& /*path*/,
                                          const LockWait& wait) {
  return wait.timeout;
}

MediumOpener MediumOpenerFor(const std::string& path, const LockWait& wait, int& error) {
  struct stat st;
  if (stat(path.c_str(), &st) != 0) {
    error = errno;
    return nullptr;
  }
  if (S_ISBLK(st.st_mode)) {
    return [path, wait](MediumAccess access) -> OpenResult<SectorDevice> {
      auto result = BlockDevice::Open(path, access, wait);
      return {std::move(result.device), result.error};
    };
  }
  if (S_ISREG(st.st_mode)) {
    return [path, wait](MediumAccess access) -> OpenResult<SectorDevice> {
      auto result = ImageFileDevice::Open(path, access, wait);
      return {std::move(result.device), result.error};
    };
  }
  error = S_ISDIR(st.st_mode) ? EISDIR : EINVAL;
  return nullptr;
}

}  // namespace sektorix
