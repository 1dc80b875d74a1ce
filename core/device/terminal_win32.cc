// A console is a terminal; a pipe, a file or the NUL device is not (the C
// library's _isatty takes NUL for one).
#include "core/device/terminal.h"
#include "core/device/win32_api.h"

namespace sektorix {

bool StandardErrorIsTerminal() {
  HANDLE handle = ::GetStdHandle(STD_ERROR_HANDLE);
  DWORD mode = 0;
  return handle != nullptr && handle != INVALID_HANDLE_VALUE &&
         ::GetConsoleMode(handle, &mode) != 0;
}

}  // namespace sektorix
