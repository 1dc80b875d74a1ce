// Opening a medium by path: a block device node or an image file, for
// reading and writing where allowed, else for reading only.
#ifndef SEKTORIX_CORE_DEVICE_OPEN_MEDIUM_H_
#define SEKTORIX_CORE_DEVICE_OPEN_MEDIUM_H_

#include <chrono>
#include <functional>
#include <memory>
#include <string>

#include "core/device/lock_wait.h"
#include "core/device/open_result.h"
#include "core/device/sector_device.h"

namespace sektorix {

struct OpenedMedium {
  std::unique_ptr<SectorDevice> device;  // null when the open failed
  int error = 0;                         // errno of the failure
  bool read_only = false;                // opened for reading only
  // Writing was refused, so the medium was opened for reading only.
  bool write_refused = false;
  uint32_t native = 0;  // the system's own code of the failure (Win32), 0 if none
  // Why writing was refused: the errno (EACCES, EPERM, EROFS, or EBUSY for a
  // medium in use that may be read) and the system's own code.
  int refusal = 0;
  uint32_t refusal_native = 0;
};

// The refusals after which opening for reading only is worth a try: EACCES,
// EPERM, EROFS, and any failure the backend marked only_writing_refused.
bool IsWriteRefusal(int error);

// Opens one backend's device as asked.
using MediumOpener = std::function<OpenResult<SectorDevice>(MediumAccess access)>;

// Calls open(access) (kWrite or kOnDemand); on a write refusal calls
// open(kRead) and marks the result read-only and write-refused, with the
// refusal's error. Other errors are returned as they are.
OpenedMedium OpenWithReadOnlyFallback(const MediumOpener& open,
                                      MediumAccess access = MediumAccess::kWrite);
// The same with an opener that only tells reading (true) from writing.
OpenedMedium OpenWithReadOnlyFallback(
    const std::function<OpenResult<SectorDevice>(bool read_only)>& open);

// The longest a writer of `path` waits for others with `wait`: a Windows
// drive waits longer for its busy volumes (DriveWaitFor), everything else
// wait.timeout.
std::chrono::milliseconds WriteAccessWait(const std::string& path, const LockWait& wait);

// The opener of the backend for what stands at `path` (one per platform);
// null with `error` set when there is none: EISDIR for a folder, EINVAL for
// any other kind of file, else the errno of examining the path.
MediumOpener MediumOpenerFor(const std::string& path, const LockWait& wait, int& error);

// A block device node becomes a BlockDevice (EBUSY while another program
// holds it), a regular file an ImageFileDevice (EWOULDBLOCK while another
// program holds it), both held as `access` asks, waiting as `wait` says;
// kWrite and kOnDemand through OpenWithReadOnlyFallback. A folder fails with
// EISDIR, any other kind of file with EINVAL; a missing path with the errno
// of stat.
OpenedMedium OpenMedium(const std::string& path, MediumAccess access,
                        const LockWait& wait = LockWait{});
// For writing (kWrite), and for reading only.
OpenedMedium OpenMedium(const std::string& path, const LockWait& wait = LockWait{});
OpenedMedium OpenMediumReadOnly(const std::string& path,
                                const LockWait& wait = LockWait{});

}  // namespace sektorix

#endif  // SEKTORIX_CORE_DEVICE_OPEN_MEDIUM_H_
