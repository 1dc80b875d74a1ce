// Prints its arguments (taken through the console helpers), one a line, and
// then the code page of the narrow calls: what tests/windows/console_test.sh
// compares.
#include <windows.h>

#include <cstdio>
#include <string>
#include <vector>

#include "cli/windows/console_win32.h"

int main() {
  sektorix::Utf8Console console;
  std::vector<std::string> arguments = sektorix::Utf8Arguments();
  for (size_t i = 1; i < arguments.size(); ++i)
    std::printf("[%s]\n", arguments[i].c_str());
  std::printf("ACP %u\n", GetACP());
  return 0;
}
