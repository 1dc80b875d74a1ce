// check: the medium's check, read-only, one line per finding and a summary.
#include <memory>
#include <ostream>

#include "app/check.h"
#include "cli/command.h"
#include "cli/json_output.h"
#include "cli/terminal_text.h"

namespace sektorix {
namespace {

// Exit status 0 without findings, 1 with findings or when the medium could
// not be opened at all.
int RunCheckCommand(const GlobalOptions& global, CliIo io, const std::string& medium) {
  Session session(global, medium, io, /*read_only=*/true);
  session.Open(/*silent=*/true);
  if (!session.app().drive_open()) {
    session.PrintLog();
    return 1;
  }
  bool shown = false;
  size_t findings = 0;
  session.view().on_dialog = [&](DialogModel& model) {
    auto* dialog = dynamic_cast<CheckDialog*>(&model);
    if (!dialog) return;
    shown = true;
    findings = dialog->finding_count();
    if (global.json) {
      io.out << EscapeJsonControls(CheckJson(*dialog).dump(2)) << "\n";
    } else {
      for (const std::string& line : dialog->lines())
        io.out << TerminalLine(line) << "\n";
    }
    dialog->Close();
  };
  session.app().Command(menu::kCheck);  // the menu item "Prüfen..."
  session.view().on_dialog = nullptr;
  return shown && findings == 0 ? 0 : 1;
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
