// What the test fixtures take from POSIX and the Windows C library lacks;
// included before every source of the Windows tests.
#ifndef SEKTORIX_TESTS_SUPPORT_WINDOWS_POSIX_COMPAT_WIN32_H_
#define SEKTORIX_TESTS_SUPPORT_WINDOWS_POSIX_COMPAT_WIN32_H_

#ifdef __cplusplus
extern "C" {
#endif

// Replaces the trailing "XXXXXX" of `pattern` (a UTF-8 path) and creates
// that folder; returns `pattern`, or null with errno set.
char* mkdtemp(char* pattern);

#ifdef __cplusplus
}
#endif

#endif  // SEKTORIX_TESTS_SUPPORT_WINDOWS_POSIX_COMPAT_WIN32_H_
