// sektorix-cli: the program's commands for scripts, with the same texts as
// the window. Results go to `out`, messages (and message boxes as
// "CAPTION: TEXT") to `err`. Exit status 0 done, 1 refused or failed, 2 usage.
#ifndef SEKTORIX_CLI_CLI_H_
#define SEKTORIX_CLI_CLI_H_

#include <iosfwd>

namespace sektorix {

int RunCli(int argc, const char* const* argv, std::ostream& out, std::ostream& err);

}  // namespace sektorix

#endif  // SEKTORIX_CLI_CLI_H_
