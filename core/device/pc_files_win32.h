// The Win32 calls of the PC files that tests replace: the final rename
// (tried again while a virus scanner holds a new file for a moment) and the
// folders Controlled Folder Access guards. Windows only.
#ifndef SEKTORIX_CORE_DEVICE_PC_FILES_WIN32_H_
#define SEKTORIX_CORE_DEVICE_PC_FILES_WIN32_H_

#include "core/device/win32_api.h"

namespace sektorix {

// How long a refused rename is tried again, in all.
inline constexpr DWORD kPcRenameRetryMs = 3000;

// The calls go to `api` from now on; nullptr: the system's own again.
void SetPcFilesWin32ApiForTesting(Win32Api* api);

}  // namespace sektorix

#endif  // SEKTORIX_CORE_DEVICE_PC_FILES_WIN32_H_
