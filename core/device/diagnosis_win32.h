// The diagnosis on Windows (core/device/diagnosis.h), through the Win32
// calls of `api` so that the tests can use the fake: the program and
// Windows (version, language, elevation), the policies that block writes,
// the system disks, every \\.\PhysicalDriveN with each IOCTL answer the
// program relies on and discovery's verdict, the volumes of the chosen
// drives, and, with administrator rights, a read of the chosen drives.
// Only handles without data access or for reading are opened; nothing is
// locked or dismounted. Windows only.
#ifndef SEKTORIX_CORE_DEVICE_DIAGNOSIS_WIN32_H_
#define SEKTORIX_CORE_DEVICE_DIAGNOSIS_WIN32_H_

#include <chrono>
#include <string>

#include "core/device/diagnosis.h"
#include "core/device/discovery_win32.h"
#include "core/device/win32_api.h"

namespace sektorix {

// The chosen drives are `medium` when it names a drive, else the drives
// discovery offers. A drive that does not answer within `limit` is left out
// of the details (its verdict says so). An image file as `medium` is looked
// at alone: no drive is asked then.
Diagnosis DiagnoseWin32(Win32Api& api, const std::string& medium,
                        std::chrono::milliseconds limit = kDriveAnswerLimit);

}  // namespace sektorix

#endif  // SEKTORIX_CORE_DEVICE_DIAGNOSIS_WIN32_H_
