// check: the medium's check, read-only, one line per finding and a summary.
#include <memory>
#include <ostream>

#include "app/ops/check_ops.h"
#include "app/texts/check_texts.h"
#include "cli/cli_session.h"
#include "cli/json_output.h"
#include "cli/registration.h"
#include "cli/terminal_text.h"

namespace sektorix {
namespace {

// Exit status 0 without findings (notes are none), 1 with findings or when
// the medium could not be opened at all.
int RunCheckCommand(const GlobalOptions& global, CliIo io, const std::string& medium) {
  CliSession run(global, medium, io, /*read_only=*/true);
  run.Open(/*silent=*/true);
  if (!run.session().open()) {
    run.PrintLog();
    return 1;
  }
  const std::optional<std::vector<CheckFinding>> findings =
      ops::CheckOpenMedium(run.session(), run.talk());
  if (!findings) return 1;
  if (global.json) {
    io.out << EscapeJsonControls(CheckJson(*findings).dump(2)) << "\n";
  } else {
    for (const CheckFinding& finding : *findings) {
      io.out << TerminalLine(CheckFindingText(finding)) << "\n";
    }
    io.out << TerminalLine(CheckSummaryLine(*findings)) << "\n";
  }
  return CountFindings(*findings) == 0 ? 0 : 1;
}

}  // namespace

void AddCheckCommand(CLI::App& cli, CommandList& commands) {
  auto medium = std::make_shared<std::string>();
  commands.emplace_back(
      AddCommand(cli, "check", "Datenträger prüfen (nur lesend)", medium.get()),
      [medium](const GlobalOptions& g, CliIo io) {
        return RunCheckCommand(g, io, *medium);
      });
}

}  // namespace sektorix
