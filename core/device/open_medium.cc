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

OpenedMedium OpenWithReadOnlyFallback(const MediumOpener& open) {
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
  MediumOpener open = MediumOpenerFor(path, wait, error);
  if (!open) return {nullptr, error};
  return OpenWithReadOnlyFallback(open);
}

OpenedMedium OpenMediumReadOnly(const std::string& path, const LockWait& wait) {
  int error = 0;
  MediumOpener open = MediumOpenerFor(path, wait, error);
  if (!open) return {nullptr, error};
  OpenResult<SectorDevice> result = open(true);
  if (!result.device) return {nullptr, result.error != 0 ? result.error : EIO};
  return {std::move(result.device), 0, true, false};
}

}  // namespace sektorix
