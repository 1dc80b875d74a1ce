#include "cli/cli.h"

#include <memory>
#include <ostream>

#include "cli/help.h"
#include "cli/registration.h"
#include "cli/terminal_text.h"

namespace sektorix {
namespace {

int Run(int argc, const char* const* argv, std::ostream& out, std::ostream& err) {
  GlobalOptions options;
  CommandList commands;
  const std::unique_ptr<CLI::App> app = MakeCommandLine(options, commands);
  CLI::App& cli = *app;
  try {
    cli.parse(argc, argv);
  } catch (const CLI::CallForHelp&) {
    out << cli.help();
    return 0;
  } catch (const CLI::CallForVersion& e) {
    out << e.what() << "\n";
    return 0;
  } catch (const CLI::ParseError& e) {
    err << UsageHint(cli, e);
    return 2;
  }
  for (const auto& [command, run] : commands) {
    if (!command->parsed()) continue;
    CommandReport report;
    const int status = run(options, CliIo{out, err, report});
    // The rule of every command: a failure or refusal shown, a question
    // refused or a medium lost to a write is never "done".
    return status == 0 && report.any() ? 1 : status;
  }
  return 2;
}

}  // namespace

std::unique_ptr<CLI::App> MakeCommandLine(GlobalOptions& options, CommandList& commands) {
  auto cli = std::make_unique<CLI::App>(
      "Sektorix: Datenaustausch mit AC1/LLC2-DiskOnModule", "sektorix-cli");
  PrepareHelp(*cli);
  cli->require_subcommand(1);
  // Options are written with - and --, on Windows too: a word that begins
  // with "/" is an argument (a root-relative path such as /Module/m.img).
  cli->allow_windows_style_options(false);
  cli->add_flag("--ac1", options.ac1, "AC1-Modus statt LLC2");
  cli->add_flag("--yes,-y", options.yes, "jede Frage mit Ja beantworten");
  cli->add_flag("--json", options.json,
                "Ausgabe als ein JSON-Dokument (info, dir, cpm-dir, check, view, "
                "diagnose und die Befehle mit mehreren Dateien)");
  AddMediumCommands(*cli, commands);
  AddDvhdCommands(*cli, commands);
  AddCpmCommands(*cli, commands);
  AddImageCommands(*cli, commands);
  AddCheckCommand(*cli, commands);
  AddViewCommand(*cli, commands);
  AddDiagnoseCommand(*cli, commands);
  AddHelpTexts(*cli);
  return cli;
}

int RunCli(int argc, const char* const* argv, std::ostream& out, std::ostream& err) {
  // Nothing that is printed can drive the terminal (cli/terminal_text.h).
  TerminalFilter out_filter(out);
  TerminalFilter err_filter(err, /*flush_lines=*/true);
  std::ostream safe_out(&out_filter);
  std::ostream safe_err(&err_filter);
  const int status = Run(argc, argv, safe_out, safe_err);
  safe_out.flush();
  safe_err.flush();
  return status;
}

}  // namespace sektorix
