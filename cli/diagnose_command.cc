// diagnose: what the system answers about itself, its drives and the named
// medium, and what the program makes of the medium, for a bug report;
// reads only (cli/registration.h, app/ops/diagnose_ops.h).
#include <memory>
#include <ostream>
#include <string>

#include "app/ops/diagnose_ops.h"
#include "cli/json_output.h"
#include "cli/registration.h"
#include "cli/terminal_text.h"

namespace sektorix {
namespace {

int RunDiagnoseCommand(const GlobalOptions& global, CliIo io, const std::string& medium) {
  const ops::DiagnoseOutcome outcome = ops::Diagnose(medium, SEKTORIX_VERSION);
  if (global.json) {
    io.out << EscapeJsonControls(ops::DiagnosisJson(outcome));
    return 0;
  }
  for (const std::string& line : ops::DiagnosisLines(outcome)) {
    io.out << TerminalLine(line) << "\n";
  }
  return 0;
}

}  // namespace

void AddDiagnoseCommand(CLI::App& cli, CommandList& commands) {
  auto medium = std::make_shared<std::string>();
  CLI::App* command = cli.add_subcommand(
      "diagnose",
      "Was System und Laufwerke antworten, für eine Fehlermeldung (nur lesend)");
  command->fallthrough();
  command->add_option("MEDIUM", *medium, "Gerät oder Imagedatei (weglassen: nur System)");
  commands.emplace_back(command, [medium](const GlobalOptions& g, CliIo io) {
    return RunDiagnoseCommand(g, io, *medium);
  });
}

}  // namespace sektorix
