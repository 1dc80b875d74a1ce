// info, dump, init, erase and rename-disk.
#include <ostream>

#include "cli/command.h"
#include "cli/json_output.h"
#include "cli/progress_line.h"
#include "cli/terminal_text.h"
#include "core/device/terminal.h"
#include "core/util/text.h"
#include "core/viewer/dump.h"

namespace sektorix {
namespace {

std::string TrimRight(std::string s) {
  while (!s.empty() && static_cast<unsigned char>(s.back()) <= ' ') s.pop_back();
  return s;
}

int RunInfo(const GlobalOptions& global, CliIo io, const std::string& medium) {
  Session session(global, medium, io, /*read_only=*/true);
  session.Open(/*silent=*/true);
  const UiState& ui = session.app().ui();
  if (global.json) {
    io.out << EscapeJsonControls(InfoJson(session.app()).dump(2)) << "\n";
    return session.app().recognized() ? 0 : 1;
  }
  for (const std::string& line : ui.log) io.out << TerminalLine(line) << "\n";
  io.out << "\n";
  static constexpr std::pair<Field, const char*> kFields[] = {
      {Field::kType, "Typ:"},
      {Field::kChs, "C/H/S:"},
      {Field::kBytesPerSector, "Bytes/Sektor:"},
      {Field::kCapacity, "Kapazität:"},
      {Field::kKennung, "Kennung:"},
      {Field::kDiskName, "Disk-Name:"},
      {Field::kStartTrack, "Startspur:"},
      {Field::kFiles, "Dateien:"},
      {Field::kDeleted, "gelöscht:"},
      {Field::kFree, "kByte frei:"},
      {Field::kCpmC, "C:"},
      {Field::kCpmD, "D:"},
      {Field::kCpmE, "E:"}};
  for (const auto& [field, label] : kFields) {
    io.out << label << " " << TerminalLine(TrimRight(ui.FieldText(field))) << "\n";
  }
  if (ui.status[1] != " ") io.out << TerminalLine(ui.status[1]) << "\n";
  return session.app().recognized() ? 0 : 1;
}

int RunDump(const GlobalOptions& global, CliIo io, const std::string& medium,
            const std::string& first_text, const std::string& count_text) {
  Session session(global, medium, io, /*read_only=*/true);
  session.Open(/*silent=*/true);
  App& app = session.app();
  if (!app.drive_open()) {
    session.PrintLog();
    return 1;
  }
  // Sector numbers are 32 bits: a number or count beyond never wraps.
  constexpr uint64_t kLimit = uint64_t{1} << 32;
  const uint64_t first = DecimalValue(first_text);
  const uint64_t count = DecimalValue(count_text);
  if (first >= kLimit || count >= kLimit) {
    io.err << "Kann Sektor nicht setzen"
           << "\n";
    io.out << "Disk zuende."
           << "\n";
    return 1;
  }
  for (uint64_t i = 0; i < count; ++i) {
    if (first + i >= kLimit) {
      io.err << "Kann Sektor nicht setzen"
             << "\n";
      io.out << "Disk zuende."
             << "\n";
      return 1;
    }
    app.ReadSector(static_cast<uint32_t>(first + i));
    session.PrintNewLog();
    if (!app.sector_io_ok()) {
      io.out << "Disk zuende."
             << "\n";
      return 1;
    }
    io.out << kDumpHeader << "\n";
    for (uint32_t line = 0; line < 32; ++line) {
      io.out << DumpLine(app.sector_buffer().data() + 16 * line, 16 * line) << "\n";
    }
  }
  return 0;
}

int RunInit(const GlobalOptions& global, CliIo io, const std::string& medium) {
  Session session(global, medium, io, /*read_only=*/false);
  session.Open(/*silent=*/false, /*decline_initialization=*/false);
  App& app = session.app();
  CliView& view = session.view();
  if (app.recognized() && view.confirmed() == 0 && !view.refused()) {
    // A medium that is set up already: initializing it again is the erasure
    // of the DVHD area, with its two questions.
    app.Command(menu::kEraseDvhd);
  }
  for (const std::string& line : app.ui().log) io.out << TerminalLine(line) << "\n";
  return session.Status(app.recognized());
}

int RunErase(const GlobalOptions& global, CliIo io, const std::string& medium,
             const std::string& area) {
  Session session(global, medium, io, /*read_only=*/false);
  if (!session.OpenRecognized() && area != "all") return 1;
  if (area == "all") session.set_expects_unrecognized();
  App& app = session.app();
  ProgressLine progress(io.err);
  if (StandardErrorIsTerminal()) {
    app.set_progress_listener(
        [&progress](const char* what, uint32_t done, uint32_t total) {
          progress.Show(what, done, total);
        });
  }
  app.Command(area == "dvhd"  ? menu::kEraseDvhd
              : area == "cpm" ? menu::kEraseCpm
                              : menu::kEraseAll);
  session.PrintNewLog();
  for (const std::string& line : app.ui().log) {
    if (line.rfind("Löschen abgebrochen", 0) == 0) return 1;
  }
  return session.Status(session.view().confirmed() > 0);
}

int RunRenameDisk(const GlobalOptions& global, CliIo io, const std::string& medium,
                  const std::string& name) {
  if (name.empty()) {
    io.err << "Fehler: Der neue Name fehlt."
           << "\n";
    return 1;
  }
  Session session(global, medium, io, /*read_only=*/false);
  if (!session.OpenRecognized()) return 1;
  App& app = session.app();
  session.view().inputs.push_back(name);
  app.Command(menu::kRenameDisk);
  io.out << "Disk-Name: " << TerminalLine(TrimRight(app.ui().FieldText(Field::kDiskName)))
         << "\n";
  return app.recognized() ? 0 : 1;
}

}  // namespace

void AddMediumCommands(CLI::App& cli, CommandList& commands) {
  struct Args {
    std::string medium, first, count = "1", area, name;
  };
  auto args = std::make_shared<Args>();

  commands.emplace_back(
      AddCommand(cli, "info", "Datenträger öffnen und erkennen, Angaben ausgeben",
                 &args->medium),
      [args](const GlobalOptions& g, CliIo io) { return RunInfo(g, io, args->medium); });

  CLI::App* dump =
      AddCommand(cli, "dump", "Sektoren als HEX-DUMP ausgeben", &args->medium);
  dump->add_option("SECTOR", args->first, "logische Sektornummer")
      ->required()
      ->check(DecimalNumber());
  dump->add_option("COUNT", args->count, "Anzahl Sektoren (1)")->check(DecimalNumber());
  commands.emplace_back(dump, [args](const GlobalOptions& g, CliIo io) {
    return RunDump(g, io, args->medium, args->first, args->count);
  });

  commands.emplace_back(
      AddCommand(cli, "init", "Datenträger für den Rechnertyp einrichten", &args->medium),
      [args](const GlobalOptions& g, CliIo io) { return RunInit(g, io, args->medium); });

  CLI::App* erase = AddCommand(
      cli, "erase", "DVHD-Bereich, CP/M-Bereich oder alles löschen", &args->medium);
  erase->add_option("AREA", args->area, "dvhd, cpm oder all")
      ->required()
      ->check(CLI::IsMember({"dvhd", "cpm", "all"}));
  commands.emplace_back(erase, [args](const GlobalOptions& g, CliIo io) {
    return RunErase(g, io, args->medium, args->area);
  });

  CLI::App* rename = AddCommand(cli, "rename-disk", "Disk-Name ändern", &args->medium);
  rename->add_option("NAME", args->name, "neuer Name (bis 24 Zeichen)")->required();
  commands.emplace_back(rename, [args](const GlobalOptions& g, CliIo io) {
    return RunRenameDisk(g, io, args->medium, args->name);
  });
}

}  // namespace sektorix
