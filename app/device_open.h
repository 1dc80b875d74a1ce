// The default opener and drive lister of the App (declared in app/app.h:
// OpenMediumPath and ListRemovableDrives) and the read-only opener.
#ifndef SEKTORIX_APP_DEVICE_OPEN_H_
#define SEKTORIX_APP_DEVICE_OPEN_H_

#include <string>
#include <vector>

#include "app/app.h"
#include "app/ui_state.h"
#include "core/device/lock_wait.h"

namespace sektorix {

// Declared in app/app.h:
//   OpenedDevice OpenMediumPath(const std::string& path);
//     A block device node or an image file, for reading and writing; when
//     writing is refused (EACCES, EPERM, EROFS) for reading only, with
//     read_only set. Other failures: error set, no device.
//   std::vector<DriveEntry> ListRemovableDrives();
//     The discovered module-sized removable drives, sorted by kernel name.

// Opens a device path or an image file for reading only.
OpenedDevice OpenMediumPathReadOnly(const std::string& path);

// Either of the two with the wait for an image file's lock given (the two
// above wait a few seconds without a notice). When another program holds
// the image, the open fails with EWOULDBLOCK.
OpenedDevice OpenMediumPathWaiting(const std::string& path, bool read_only,
                                   const LockWait& wait);

}  // namespace sektorix

#endif  // SEKTORIX_APP_DEVICE_OPEN_H_
