// The default opener of the Session (declared in app/session.h:
// OpenMediumPath), the read-only opener, the opener that waits for an image
// file's lock, and the lister of removable drives the window offers.
#ifndef SEKTORIX_APP_DEVICE_OPEN_H_
#define SEKTORIX_APP_DEVICE_OPEN_H_

#include <string>
#include <vector>

#include "app/session.h"
#include "core/device/lock_wait.h"

namespace sektorix {

// Declared in app/session.h:
//   OpenedDevice OpenMediumPath(const std::string& path);
//     A block device node or an image file, for reading and writing; when
//     writing is refused (EACCES, EPERM, EROFS) for reading only, with
//     read_only set. Other failures: error set, no device.

// A drive the window offers in its drive list.
struct DriveEntry {
  std::string friendly_name;  // UTF-8
  std::string path;
  // Not offered: the log line that says why ("ausgeschlossen: ..."); the
  // window logs it and leaves the drive out of its list.
  std::string left_out{};
  // The combobox text: friendly name, twelve blanks, device path.
  std::string Text() const { return friendly_name + std::string(12, ' ') + path; }
};
// The discovered module-sized removable drives, sorted by kernel name, and
// where discovery keeps them (Windows: ExamineDisks), those it left out with
// the reason.
std::vector<DriveEntry> ListRemovableDrives();

// Opens a device path or an image file for reading only.
OpenedDevice OpenMediumPathReadOnly(const std::string& path);

// The window's opener: for writing on demand (MediumAccess::kOnDemand), so
// that the medium is held as a reader holds it while it is shown and other
// programs may read it; the Session takes write access for each writing
// flow. Where writing is refused, for reading only, with read_only set.
OpenedDevice OpenMediumPathOnDemand(const std::string& path);

// Either of the two with the wait for an image file's lock given (the two
// above wait a few seconds without a notice). When another program holds
// the image, the open fails with EWOULDBLOCK.
OpenedDevice OpenMediumPathWaiting(const std::string& path, bool read_only,
                                   const LockWait& wait);

}  // namespace sektorix

#endif  // SEKTORIX_APP_DEVICE_OPEN_H_
