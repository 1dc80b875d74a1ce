// What every command of sektorix-cli is given: the global options, the
// streams it prints to and the report of what it showed, and the checks of
// the numbers typed as arguments.
#ifndef SEKTORIX_CLI_OPTIONS_H_
#define SEKTORIX_CLI_OPTIONS_H_

#include <CLI/CLI.hpp>
#include <cstddef>
#include <cstdint>
#include <iosfwd>
#include <optional>
#include <string>

namespace sektorix {

struct GlobalOptions {
  bool ac1 = false;
  bool yes = false;
  bool json = false;  // info, dir, cpm-dir, check: one JSON document on stdout
};

// What a command's run showed besides its own exit status. RunCli makes the
// status 1 when any of it happened: no command exits 0 after a failure or a
// refusal was shown, a question was refused, or a write left the medium
// unrecognized.
struct CommandReport {
  bool failure_shown = false;  // a "Fehler" box (or another refusal box)
  bool refused = false;        // a question refused for want of --yes/--force
  bool medium_lost = false;    // written, and no longer recognized afterwards
  bool any() const { return failure_shown || refused || medium_lost; }
};

struct CliIo {
  std::ostream& out;
  std::ostream& err;
  CommandReport& report;
};

// A non-negative decimal integer (digits only): the check of sector numbers,
// counts and file numbers on the command line.
CLI::Validator DecimalNumber();
// The value of a text DecimalNumber accepted; values beyond 64 bits stay at
// the largest one (they are refused as past the 32-bit limit anyway).
uint64_t DecimalValue(const std::string& digits);

// A name of at most `characters` characters of Windows-1252, the room of its
// field on the medium (16 for a DVHD file, 24 for the disk): a longer one is
// refused, never cut.
CLI::Validator AtMostCharacters(size_t characters);

// A running number as typed ("1" or "001"): at most 9 digits; nullopt
// otherwise.
std::optional<uint32_t> RunningNumber(const std::string& nr);

}  // namespace sektorix

#endif  // SEKTORIX_CLI_OPTIONS_H_
