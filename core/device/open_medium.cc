// The platform-neutral part of core/device/open_medium.h: the read-only
// fallback and the two ways of opening. The backend for a path comes from
// MediumOpenerFor (open_medium_posix.cc, open_medium_win32.cc).
#include "core/device/open_medium.h"

#include <cerrno>
#include <utility>

namespace sektorix {

bool IsWriteRefusal(int error) {
  return error == EACCES || error == EPERM || error == EROFS;
}

OpenedMedium OpenWithReadOnlyFallback(const MediumOpener& open, MediumAccess access) {
  OpenResult<SectorDevice> result = open(access);
  bool read_only = access == MediumAccess::kRead;
  if (!result.device && !read_only && IsWriteRefusal(result.error)) {
    result = open(MediumAccess::kRead);
    read_only = true;
  }
  if (!result.device) return {nullptr, result.error != 0 ? result.error : EIO};
  const bool refused = read_only && access != MediumAccess::kRead;
  return {std::move(result.device), 0, read_only, refused};
}

OpenedMedium OpenWithReadOnlyFallback(
    const std::function<OpenResult<SectorDevice>(bool read_only)>& open) {
  return OpenWithReadOnlyFallback(
      [&](MediumAccess access) { return open(access == MediumAccess::kRead); });
}

OpenedMedium OpenMedium(const std::string& path, MediumAccess access,
                        const LockWait& wait) {
  int error = 0;
  MediumOpener open = MediumOpenerFor(path, wait, error);
  if (!open) return {nullptr, error};
  return OpenWithReadOnlyFallback(open, access);
}

OpenedMedium OpenMedium(const std::string& path, const LockWait& wait) {
  return OpenMedium(path, MediumAccess::kWrite, wait);
}

OpenedMedium OpenMediumReadOnly(const std::string& path, const LockWait& wait) {
  return OpenMedium(path, MediumAccess::kRead, wait);
}

}  // namespace sektorix
