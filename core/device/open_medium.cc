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
  OpenedMedium opened;
  if (!result.device && (IsWriteRefusal(result.error) || result.only_writing_refused)) {
    opened.read_only = true;
    opened.write_refused = true;
    opened.refusal = result.error;
    opened.refusal_native = result.native;
    result = open(true);
  }
  if (!result.device) {
    OpenedMedium failed;
    failed.error = result.error != 0 ? result.error : EIO;
    failed.native = result.native;
    return failed;
  }
  opened.device = std::move(result.device);
  return opened;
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
  OpenedMedium opened;
  if (!result.device) {
    opened.error = result.error != 0 ? result.error : EIO;
    opened.native = result.native;
    return opened;
  }
  opened.device = std::move(result.device);
  opened.read_only = true;
  return opened;
}

}  // namespace sektorix
