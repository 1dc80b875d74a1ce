// main() of sektorix-cli.exe: the arguments from the UTF-16 command line as
// UTF-8, the console's output code page UTF-8 while the program runs; the
// rest is the command line of every platform (cli/cli.h).
#include <iostream>
#include <string>
#include <vector>

#include "cli/cli.h"
#include "cli/windows/console_win32.h"

int main() {
  sektorix::Utf8Console console;
  const std::vector<std::string> arguments = sektorix::Utf8Arguments();
  if (arguments.empty()) {
    std::cerr << "Fehler: Die Befehlszeile lässt sich nicht lesen.\n";
    return 2;
  }
  std::vector<const char*> argv;
  for (const std::string& argument : arguments) argv.push_back(argument.c_str());
  argv.push_back(nullptr);
  return sektorix::RunCli(static_cast<int>(arguments.size()), argv.data(), std::cout,
                          std::cerr);
}
