// The texts that differ between the platforms: how a program gets at a raw
// drive and what keeps a drive busy. One file per platform
// (platform_texts_posix.cc, platform_texts_win32.cc). UTF-8.
#ifndef SEKTORIX_APP_TEXTS_PLATFORM_TEXTS_H_
#define SEKTORIX_APP_TEXTS_PLATFORM_TEXTS_H_

#include <cstdint>
#include <string>

namespace sektorix {

// What to add to "Zugriff verweigert" when `path` cannot be opened (`error`
// EACCES or EPERM), with its leading space; empty where no hint helps (an
// image file on Windows).
std::string AccessDeniedHint(const std::string& path, int error);

// The text for `error` where the system's own code `native` tells more than
// errno does (on Windows: a device that is not ready or was removed, another
// program writing the drive, security software refusing an administrator);
// empty where it does not.
std::string NativeErrorText(int error, uint32_t native);
// The note that names the system's own code, "Windows-Fehler 5"; empty for
// 0 and where the system has none besides errno.
std::string NativeCodeNote(uint32_t native);

// The text for EBUSY: the drive is mounted (Linux) or a volume on it is in
// use (Windows), or another program holds it.
std::string BusyText();

// A module's name as the examples of the help show it: /dev/sdb,
// \\.\PhysicalDrive1.
std::string ExampleDriveName();

}  // namespace sektorix

#endif  // SEKTORIX_APP_TEXTS_PLATFORM_TEXTS_H_
