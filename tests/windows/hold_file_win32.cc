// Holds a file as a running program holds its own .exe (it cannot be deleted
// meanwhile) until another file is gone, and a second longer: the uninstaller
// the user started, still ending while its copy in %TEMP% already deletes
// the folder's files, the last of them its own file.
//   hold_file FILE UNTIL_GONE
// Prints "gehalten" once FILE is held. Exit status 0 when it was held and
// let go; 1 when FILE cannot be opened; 124 when UNTIL_GONE is still there
// after two minutes.
#include <windows.h>

#include <cstdio>

int wmain(int argc, wchar_t** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "Aufruf: hold_file DATEI BIS_GELOESCHT\n");
    return 2;
  }
  // Shared for reading and executing, not for deleting.
  HANDLE file = CreateFileW(argv[1], GENERIC_READ, FILE_SHARE_READ, nullptr,
                            OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE) {
    std::fprintf(stderr, "%ls: Fehler %lu\n", argv[1], GetLastError());
    return 1;
  }
  std::printf("gehalten\n");
  std::fflush(stdout);
  const DWORD deadline = GetTickCount() + 120000;
  while (GetFileAttributesW(argv[2]) != INVALID_FILE_ATTRIBUTES) {
    if (static_cast<LONG>(GetTickCount() - deadline) >= 0) {
      CloseHandle(file);
      std::fprintf(stderr, "%ls ist nach zwei Minuten noch da\n", argv[2]);
      return 124;
    }
    Sleep(10);
  }
  // The first copy ends a while after its copy began deleting.
  Sleep(1000);
  CloseHandle(file);
  return 0;
}
