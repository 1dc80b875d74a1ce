/*
 * Makes a uniquely named folder by trying random names until one is free. CreateDirectoryW both
 * tests and claims the name, so no other process can take it in between.
 */
#include "tests/support/windows/posix_compat_win32.h"

#include <windows.h>

#include <cerrno>
#include <cstring>
#include <random>
#include <string>

#include "core/device/win32_api.h"
#include "core/util/utf16.h"

extern "C" char* mkdtemp(char* pattern) {
  const size_t length = std::strlen(pattern);
  if (length < 6 || std::strcmp(pattern + length - 6, "XXXXXX") != 0) {
    errno = EINVAL;
    return nullptr;
  }
  static constexpr char kLetters[] = "abcdefghijklmnopqrstuvwxyz0123456789";
  std::random_device seed;
  std::mt19937 random(seed());
  for (int attempt = 0; attempt < 100; ++attempt) {
    for (size_t i = length - 6; i < length; ++i) {
      // The subtraction leaves out the terminating zero, giving 36 characters.
      pattern[i] = kLetters[random() % (sizeof(kLetters) - 1)];
    }
    // Converted again in each round, as the letters have changed.
    std::optional<std::wstring> wide = sektorix::WidePath(pattern);
    if (!wide) {
      errno = EILSEQ;
      return nullptr;
    }
    if (CreateDirectoryW(wide->c_str(), nullptr)) return pattern;
    DWORD error = GetLastError();
    // Only a name already taken is worth another try.
    if (error != ERROR_ALREADY_EXISTS) {
      errno = sektorix::ErrnoFromWin32(error);
      return nullptr;
    }
  }
  errno = EEXIST;
  return nullptr;
}
