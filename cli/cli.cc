#include "cli/cli.h"

#include <CLI/CLI.hpp>

#include <ostream>
#include <string>
#include <vector>

#include "app/app.h"
#include "app/device_open.h"
#include "cli/cli_view.h"
#include "core/util/text.h"
#include "core/viewer/dump.h"

namespace sektorix {
namespace {

// What every command gets from the command line.
struct Options {
  bool ac1 = false;
  bool yes = false;
  std::string medium;
  // dump
  std::string first_sector;
  std::string count = "1";
};

std::vector<DriveEntry> NoDrives() { return {}; }

// One run of the program's flows on the medium named on the command line:
// the window's opening sequence, with questions answered by the CliView.
class Session {
 public:
  Session(const Options& options, std::ostream& err, bool read_only)
      : view_(err, options.yes),
        app_(view_, read_only ? OpenMediumPathReadOnly : OpenMediumPath, NoDrives) {
    app_.SetMachineType(options.ac1 ? MachineType::kAc1 : MachineType::kLlc2);
    app_.SetCommandLineMedia({options.medium});
  }
  App& app() { return app_; }
  CliView& view() { return view_; }

  // Runs the opening sequence; with `silent` nothing is asked or printed.
  void Open(bool silent) {
    view_.set_silent(silent);
    app_.Start();
    view_.set_silent(false);
    log_mark_ = app_.ui().log.size();
  }
  // Log lines added since Open (or the last call), for stderr.
  void PrintNewLog(std::ostream& err) {
    const auto& log = app_.ui().log;
    if (log.size() < log_mark_) log_mark_ = 0;
    for (size_t i = log_mark_; i < log.size(); ++i) err << log[i] << "\n";
    log_mark_ = log.size();
  }

 private:
  CliView view_;
  App app_;
  size_t log_mark_ = 0;
};

std::string TrimRight(std::string s) {
  while (!s.empty() && static_cast<unsigned char>(s.back()) <= ' ') s.pop_back();
  return s;
}

int RunInfo(const Options& options, std::ostream& out, std::ostream& err) {
  Session session(options, err, /*read_only=*/true);
  session.Open(/*silent=*/true);
  const UiState& ui = session.app().ui();
  for (const std::string& line : ui.log) out << line << "\n";
  out << "\n";
  static constexpr std::pair<Field, const char*> kFields[] = {
      {Field::kType, "Typ:"},          {Field::kChs, "C/H/S:"},
      {Field::kBytesPerSector, "Bytes/Sektor:"}, {Field::kCapacity, "Kapazität:"},
      {Field::kKennung, "Kennung:"},   {Field::kDiskName, "Disk-Name:"},
      {Field::kStartTrack, "Startspur:"}, {Field::kFiles, "Dateien:"},
      {Field::kDeleted, "gelöscht:"},  {Field::kFree, "kByte frei:"},
      {Field::kCpmC, "C:"},            {Field::kCpmD, "D:"},
      {Field::kCpmE, "E:"}};
  for (const auto& [field, label] : kFields) {
    out << label << " " << TrimRight(ui.FieldText(field)) << "\n";
  }
  if (ui.status[1] != " ") out << ui.status[1] << "\n";
  return session.app().recognized() ? 0 : 1;
}

int RunDump(const Options& options, std::ostream& out, std::ostream& err) {
  Session session(options, err, /*read_only=*/true);
  session.Open(/*silent=*/true);
  App& app = session.app();
  if (!app.drive_open()) {
    session.PrintNewLog(err);
    for (const std::string& line : app.ui().log) err << line << "\n";
    return 1;
  }
  const uint32_t first = ParseDecimal(options.first_sector);
  const uint32_t count = ParseDecimal(options.count);
  for (uint32_t i = 0; i < count; ++i) {
    app.ReadSector(first + i);
    session.PrintNewLog(err);
    if (!app.sector_io_ok()) {
      out << "Disk zuende." << "\n";
      return 1;
    }
    out << kDumpHeader << "\n";
    for (uint32_t line = 0; line < 32; ++line) {
      out << DumpLine(app.sector_buffer().data() + 16 * line, 16 * line) << "\n";
    }
  }
  return 0;
}

int RunInit(const Options& options, std::ostream& out, std::ostream& err) {
  Session session(options, err, /*read_only=*/false);
  session.Open(/*silent=*/false);
  App& app = session.app();
  CliView& view = session.view();
  if (app.recognized() && view.confirmed() == 0 && !view.refused()) {
    // A medium that is already set up: initializing it again is the erasure
    // of the DVHD area, with its two questions.
    const bool go =
        app.Ask({"Warnung!",
                 "Diese Funktion löscht den DVHD-Bereich des Datenträgers.\r\n"
                 "Soll das ausgeführt werden?",
                 Buttons::kYesNo, Icon::kExclamation, Answer::kNo,
                 Question::kFirstOfTwo}) == Answer::kYes &&
        app.Ask({"Anfrage", "Wirklich löschen?", Buttons::kYesNo, Icon::kQuestion,
                 Answer::kNo, Question::kGuardsMedium}) == Answer::kYes;
    if (go) {
      app.InitializeMedium();
      app.FinishWrites();
    }
  }
  for (const std::string& line : app.ui().log) out << line << "\n";
  if (view.refused()) return 1;
  return app.recognized() ? 0 : 1;
}

}  // namespace

int RunCli(int argc, const char* const* argv, std::ostream& out, std::ostream& err) {
  CLI::App cli{"Sektorix: Datenaustausch mit AC1/LLC2-DiskOnModule", "sektorix-cli"};
  cli.require_subcommand(1);
  Options options;
  cli.add_flag("--ac1", options.ac1, "AC1-Modus statt LLC2");
  cli.add_flag("--yes,-y", options.yes, "jede Frage mit Ja beantworten");

  auto add_command = [&](const char* name, const char* description) {
    CLI::App* command = cli.add_subcommand(name, description);
    command->fallthrough();
    command->add_option("MEDIUM", options.medium, "Gerät oder Imagedatei")->required();
    return command;
  };
  CLI::App* info = add_command("info", "Datenträger öffnen und erkennen, Angaben ausgeben");
  CLI::App* dump = add_command("dump", "Sektoren als HEX-DUMP ausgeben");
  dump->add_option("SECTOR", options.first_sector, "logische Sektornummer")->required();
  dump->add_option("COUNT", options.count, "Anzahl Sektoren");
  CLI::App* init = add_command("init", "Datenträger für den Rechnertyp einrichten");

  try {
    cli.parse(argc, argv);
  } catch (const CLI::CallForHelp&) {
    out << cli.help();
    return 0;
  } catch (const CLI::ParseError& e) {
    err << "Falscher Aufruf: " << e.what() << "\n"
        << "Hilfe: sektorix-cli --help" << "\n";
    return 2;
  }
  if (info->parsed()) return RunInfo(options, out, err);
  if (dump->parsed()) return RunDump(options, out, err);
  if (init->parsed()) return RunInit(options, out, err);
  return 2;
}

}  // namespace sektorix
