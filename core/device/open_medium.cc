// The platform-neutral part of core/device/open_medium.h: the read-only
// fallback and the two ways of opening. The backend for a path comes from
// MediumOpenerFor (open_medium_posix.cc, open_medium_win32.cc).
#include "core/device/open_medium.h"

#include <cerrno>
#include <utility>

namespace sektorix {

// Turns a path and a wanted access into an open device. The OpenMedium variants narrow down to the
// one taking an access, which gets an opener from MediumOpenerFor and runs it through
// OpenWithReadOnlyFallback. There a refused open for writing is followed by one more for reading,
// through the same opener, and the last try decides between device and error.
bool IsWriteRefusal(int error) {
  return error == EACCES || error == EPERM || error == EROFS;
}

OpenedMedium OpenWithReadOnlyFallback(const MediumOpener& open, MediumAccess access) {
  OpenResult<SectorDevice> result = open(access);
  OpenedMedium opened;
  opened.read_only = access == MediumAccess::kRead;
  // A first try with kRead never gets here, as read_only is already set; so the opener runs twice
  // at most.
  if (!result.device && !opened.read_only &&
      (IsWriteRefusal(result.error) || result.only_writing_refused)) {
    opened.read_only = true;
    opened.write_refused = true;
    opened.refusal = result.error;
    opened.refusal_native = result.native;
    result = open(MediumAccess::kRead);
  }
  // Failure returns a fresh value, so read_only and write_refused from the first try are not
  // carried along. EIO stands in for a missing errno: a null device never comes with error 0.
  if (!result.device) {
    OpenedMedium failed;
    failed.error = result.error != 0 ? result.error : EIO;
    failed.native = result.native;
    return failed;
  }
  opened.device = std::move(result.device);
  return opened;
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
