// Prints its arguments (taken through the console helpers), one a line, a
// line rewritten in place as the progress line does, and then the code page
// of the narrow calls: what tests/windows/console_test.sh compares. Writes
// through std::cout, as sektorix-cli.exe does.
#include <windows.h>

#include <iostream>
#include <string>
#include <vector>

#include "cli/windows/console_win32.h"

int main() {
  sektorix::Utf8Console console;
  std::vector<std::string> arguments = sektorix::Utf8Arguments();
  for (size_t i = 1; i < arguments.size(); ++i) std::cout << "[" << arguments[i] << "]\n";
  // A character split between two writes, then the line rewritten.
  std::cout << "Pr\xC3" << std::flush
            << "\xBC"
               "fen:1/2"
            << std::flush << "\rPrüfen:2/2\n";
  std::cout << "ACP " << GetACP() << "\n";
  return 0;
}
