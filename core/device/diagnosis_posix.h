// The diagnosis on Linux (core/device/diagnosis.h), over a sysfs tree and
// a mount table given by path so that the tests can use a fake tree: the
// kernel and the process's rights, every block device of sysfs with
// discovery's verdict, and for `medium` (a block device or an image file)
// what sysfs, stat and the block ioctls say, its mounted partitions and a
// read of it; an image file as `medium` is looked at alone (no disk is
// listed then). Opens for reading only, never exclusively.
#ifndef SEKTORIX_CORE_DEVICE_DIAGNOSIS_POSIX_H_
#define SEKTORIX_CORE_DEVICE_DIAGNOSIS_POSIX_H_

#include <string>

#include "core/device/diagnosis.h"

namespace sektorix {

Diagnosis DiagnosePosix(const std::string& sysfs_root, const std::string& dev_root,
                        const std::string& mounts, const std::string& medium);

}  // namespace sektorix

#endif  // SEKTORIX_CORE_DEVICE_DIAGNOSIS_POSIX_H_
