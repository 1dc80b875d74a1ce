// What the command files of sektorix-cli share: the options every command
// has, the session that runs the program's flows on the medium, and the
// registration of subcommands.
#ifndef SEKTORIX_CLI_COMMAND_H_
#define SEKTORIX_CLI_COMMAND_H_

#include <CLI/CLI.hpp>
#include <functional>
#include <iosfwd>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "app/app.h"
#include "cli/cli_view.h"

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

// One run of the program's flows on the medium named on the command line.
// The medium stays open (an image file locked) for the whole run. When
// another program holds an image file, the open waits a few seconds (with a
// line on a terminal) and then fails with the program's message.
class Session {
 public:
  Session(const GlobalOptions& options, const std::string& medium, CliIo io,
          bool read_only);
  // After a run that wrote to a medium recognized at its opening, the opening
  // sequence runs once more (silently): a medium that is no longer
  // recognized is reported and makes the command fail.
  ~Session();
  Session(const Session&) = delete;
  Session& operator=(const Session&) = delete;

  App& app() { return app_; }
  CliView& view() { return view_; }

  // Runs the opening sequence. `silent`: nothing is asked or printed. With
  // `decline_initialization` the offer to set up an unrecognized medium is
  // declined without a word.
  void Open(bool silent, bool decline_initialization = true);
  // The run erases the medium on purpose (erase all): it is not expected to
  // be recognized afterwards.
  void set_expects_unrecognized() { expects_unrecognized_ = true; }
  // Log lines added since Open or the last call, to stderr.
  void PrintNewLog();
  // The whole MessageLog, to stderr (why a medium could not be used).
  void PrintLog();
  // Opens and requires a recognized medium; prints the log and returns false
  // otherwise.
  bool OpenRecognized();
  // Exit status after a flow: 1 when a question was refused for want of --yes.
  int Status(bool done) const { return done && !view_.refused() ? 0 : 1; }

 private:
  CliIo io_;
  CliView view_;
  uint64_t writes_ = 0;  // writes to the medium that moved bytes
  App app_;
  size_t log_mark_ = 0;
  bool was_recognized_ = false;
  bool expects_unrecognized_ = false;
};

// A non-negative decimal integer (digits only): the check of sector numbers,
// counts and file numbers on the command line.
CLI::Validator DecimalNumber();
// The value of a text DecimalNumber accepted; values beyond 64 bits stay at
// the largest one (they are refused as past the 32-bit limit anyway).
uint64_t DecimalValue(const std::string& digits);

// The index of the list line with running number `nr` ("1" or "001"), or -1.
int FindLineByNumber(const std::vector<std::string>& lines, const std::string& nr);

using Runner = std::function<int(const GlobalOptions&, CliIo)>;
using CommandList = std::vector<std::pair<CLI::App*, Runner>>;

// Adds a subcommand with the MEDIUM argument (stored in *medium).
CLI::App* AddCommand(CLI::App& cli, const char* name, const char* description,
                     std::string* medium);

void AddMediumCommands(CLI::App& cli, CommandList& commands);
void AddDvhdCommands(CLI::App& cli, CommandList& commands);
void AddCpmCommands(CLI::App& cli, CommandList& commands);
void AddImageCommands(CLI::App& cli, CommandList& commands);
void AddCheckCommand(CLI::App& cli, CommandList& commands);

}  // namespace sektorix

#endif  // SEKTORIX_CLI_COMMAND_H_
