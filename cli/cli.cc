#include "cli/cli.h"

#include <ostream>

#include "cli/command.h"
#include "cli/help.h"

namespace sektorix {

int RunCli(int argc, const char* const* argv, std::ostream& out, std::ostream& err) {
  CLI::App cli{"Sektorix: Datenaustausch mit AC1/LLC2-DiskOnModule", "sektorix-cli"};
  PrepareHelp(cli);
  cli.require_subcommand(1);
  GlobalOptions options;
  cli.add_flag("--ac1", options.ac1, "AC1-Modus statt LLC2");
  cli.add_flag("--yes,-y", options.yes, "jede Frage mit Ja beantworten");
  cli.add_flag("--json", options.json,
               "Ausgabe als ein JSON-Dokument (info, dir, cpm-dir, check)");

  CommandList commands;
  AddMediumCommands(cli, commands);
  AddDvhdCommands(cli, commands);
  AddCpmCommands(cli, commands);
  AddImageCommands(cli, commands);
  AddCheckCommand(cli, commands);
  AddHelpTexts(cli);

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
    if (command->parsed()) return run(options, CliIo{out, err});
  }
  return 2;
}

}  // namespace sektorix
