// Runs sektorix-cli in the test process: the arguments after the program
// name, the exit status and what went to stdout and stderr.
#ifndef SEKTORIX_TESTS_CLI_CLI_RUN_H_
#define SEKTORIX_TESTS_CLI_CLI_RUN_H_

#include <sstream>
#include <string>
#include <vector>

#include "cli/cli.h"

namespace sektorix {

struct CliRun {
  int status;
  std::string out;
  std::string err;
};

inline CliRun Cli(std::vector<std::string> args) {
  args.insert(args.begin(), "sektorix-cli");
  std::vector<const char*> argv;
  for (const std::string& a : args) argv.push_back(a.c_str());
  std::ostringstream out, err;
  const int status = RunCli(static_cast<int>(argv.size()), argv.data(), out, err);
  return {status, out.str(), err.str()};
}

}  // namespace sektorix

#endif  // SEKTORIX_TESTS_CLI_CLI_RUN_H_
