// info, dump, init, erase and rename-disk.
#include <ostream>

#include "app/ops/info_fields.h"
#include "app/ops/medium_ops.h"
#include "app/texts/cli_texts.h"
#include "app/texts/dvhd_texts.h"
#include "app/texts/medium_texts.h"
#include "app/texts/sector_texts.h"
#include "app/texts/window_texts.h"
#include "cli/cli_session.h"
#include "cli/json_output.h"
#include "cli/progress_line.h"
#include "cli/registration.h"
#include "cli/terminal_text.h"
#include "core/device/terminal.h"
#include "core/medium/disk_id.h"
#include "core/util/text.h"
#include "core/viewer/dump.h"

namespace sektorix {
namespace {

// Cuts blanks and control characters from the end. Without the cast, bytes from 0x80 up would be
// negative where char is signed, and a name ending in "ä" would lose them.
std::string TrimRight(std::string s) {
  while (!s.empty() && static_cast<unsigned char>(s.back()) <= ' ') s.pop_back();
  return s;
}

int RunInfo(const GlobalOptions& global, CliIo io, const std::string& medium) {
  CliSession run(global, medium, io, /*read_only=*/true);
  const ops::OpenOutcome& opened = run.Open(/*silent=*/true);
  // Comes before the test for an open medium, so --json prints a document even when the opening
  // failed; only the exit status differs then.
  if (global.json) {
    io.out << EscapeJsonControls(InfoJson(run).dump(2)) << "\n";
    return run.recognized() ? 0 : 1;
  }
  // A medium that does not open has nothing to show: why, on stderr.
  if (!opened.opening.opened) {
    run.PrintLog();
    return 1;
  }
  for (const std::string& line : run.log()) io.out << TerminalLine(line) << "\n";
  io.out << "\n";
  // The program's own texts keep their tabs (the CP/M lines); only text from
  // the medium is made safe for the terminal.
  for (const ops::InfoFieldText& field : ops::InfoFields(run.session(), opened)) {
    // Trimmed before TerminalLine, which would turn control characters at the end into '.' and so
    // keep them from being cut.
    const std::string text = TrimRight(field.text);
    io.out << field.label << " " << (field.from_medium ? TerminalLine(text) : text)
           << "\n";
  }
  if (opened.recognized) {
    io.out << TerminalLine(DiskIdSectorStatus(run.session().disk_id_sector())) << "\n";
  }
  return run.recognized() ? 0 : 1;
}

// Ends a dump early: the line goes to stdout, behind the sectors already printed there, and the
// status is 1.
int DiskEnd(CliIo io) {
  io.out << kDiskEndLine << "\n";
  return 1;
}

// The reason goes to stderr, the end line to stdout as after a failed read.
int CannotSetSector(CliIo io) {
  io.err << SectorIoText(SectorIo::kNoSector) << "\n";
  return DiskEnd(io);
}

int RunDump(const GlobalOptions& global, CliIo io, const std::string& medium,
            const std::string& first_text, const std::string& count_text) {
  CliSession run(global, medium, io, /*read_only=*/true);
  run.Open(/*silent=*/true);
  if (!run.session().open()) {
    run.PrintLog();
    return 1;
  }
  // Sector numbers are 32 bits: a number or count beyond never wraps.
  constexpr uint64_t kLimit = uint64_t{1} << 32;
  // DecimalValue stops at the largest 64-bit value, so a number of thirty digits fails the limit
  // test below instead of wrapping to a small sector.
  const uint64_t first = DecimalValue(first_text);
  const uint64_t count = DecimalValue(count_text);
  if (first >= kLimit || count >= kLimit) return CannotSetSector(io);
  // A count of 0 prints nothing and exits 0.
  for (uint64_t i = 0; i < count; ++i) {
    // Both values are below 2^32, so the sum cannot overflow 64 bits. With first 4294967295 and
    // count 2, the first pass still reads a sector; the second reaches 4294967296 and ends here,
    // before the cast could turn it into sector 0.
    if (first + i >= kLimit) return CannotSetSector(io);
    const ops::SectorView sector =
        ops::ReadForView(run.session(), run.talk().log, static_cast<uint32_t>(first + i));
    run.PrintNewLog();
    if (!sector.ok()) return DiskEnd(io);
    io.out << kDumpHeader << "\n";
    // 32 lines of 16 bytes make 512, the last starting at 496; a sector that is ok() has to hold
    // that many bytes.
    for (uint32_t line = 0; line < 32; ++line) {
      io.out << DumpLine(sector.bytes.data() + 16 * line, 16 * line) << "\n";
    }
  }
  return 0;
}

int RunInit(const GlobalOptions& global, CliIo io, const std::string& medium) {
  CliSession run(global, medium, io, /*read_only=*/false);
  run.Open(/*silent=*/false, /*offer_initialization=*/true);
  const CliConfirmation& confirm = run.confirm();
  // A question confirmed while opening means that the medium may just have been set up, and a
  // refused one means that the user's consent is missing; in neither case is the erasure started.
  if (run.recognized() && confirm.confirmed() == 0 && !confirm.refused()) {
    // A medium that is set up already: initializing it again is the erasure
    // of the DVHD area, with its two questions.
    ops::EraseDvhdArea(run.session(), run.talk(), run.reopen());
    run.FinishWrites();
  }
  if (!run.session().open()) {
    run.PrintLog();
    return 1;
  }
  for (const std::string& line : run.log()) io.out << TerminalLine(line) << "\n";
  return run.Status(run.recognized());
}

int RunErase(const GlobalOptions& global, CliIo io, const std::string& medium,
             const std::string& area) {
  CliSession run(global, medium, io, /*read_only=*/false);
  // dvhd and cpm need a recognized medium; "all" goes on without one. OpenRecognized stands first
  // in the condition, so the medium is opened for every area.
  if (!run.OpenRecognized() && area != "all") return 1;
  ProgressLine progress(io.err);
  ops::EraseProgress shown;
  // On a redirected stderr `step` stays empty and no progress line is written. The callback holds
  // a reference to `progress`, which therefore has to outlive the erasure.
  if (StandardErrorIsTerminal()) {
    shown.step = [&progress](uint32_t /*remaining*/, uint32_t done, uint32_t total) {
      progress.Show(kEraseProgressName, done, total);
    };
  }
  Session& session = run.session();
  EraseResult result;
  if (area == "dvhd") {
    ops::EraseDvhdArea(session, run.talk(), run.reopen());
  } else if (area == "cpm") {
    result = ops::EraseCpmArea(session, run.talk(), run.reopen(), shown).result;
  } else {
    // Set before the erasure, since a medium erased as a whole need not be recognized afterwards.
    run.set_expects_unrecognized();
    const ops::EraseOutcome done = ops::EraseWholeMedium(session, run.talk(), shown);
    if (done.cpm) {
      // As after a new machine type: the medium opened again, then the
      // failure told.
      ops::OpenMedium(session, medium, run.talk(), {}, /*offer_initialization=*/false);
      ops::ReportEraseFailure(done.result, run.talk());
    }
    result = done.result;
  }
  run.FinishWrites();
  // After FinishWrites, so that log lines added up to then are shown as well, also when the
  // erasure failed.
  run.PrintNewLog();
  if (!result.ok()) return 1;  // "Löschen abgebrochen: ..."
  // Without a single confirmed question the command does not count as done.
  return run.Status(run.confirm().confirmed() > 0);
}

int RunRenameDisk(const GlobalOptions& global, CliIo io, const std::string& medium,
                  const std::string& name) {
  // AtMostCharacters lets an empty name pass, so it is refused here, before the medium is opened
  // for writing.
  if (name.empty()) {
    io.err << "Fehler: " << kNewNameMissingText << "\n";
    return 1;
  }
  CliSession run(global, medium, io, /*read_only=*/false);
  if (!run.OpenRecognized()) return 1;
  bool asked = false;
  const ops::RenameDiskOutcome done =
      ops::RenameDisk(run.session(), run.talk(), run.reopen(),
                      [&](const std::string& /*caption*/, const std::string& /*prompt*/) {
                        // The name is handed over once; if RenameDisk asks again, it gets an empty
                        // string instead of the same name.
                        if (asked) return std::string();
                        asked = true;
                        return name;
                      });
  run.FinishWrites();
  // Prefers the medium as opened again after the change, so the line shows the name found there
  // and not simply the argument.
  const ops::OpenOutcome& now = done.reopened ? *done.reopened : run.opened();
  io.out << kDiskNameLabel << " " << TerminalLine(TrimRight(ops::DiskNameText(now)))
         << "\n";
  return run.recognized() ? 0 : 1;
}

}  // namespace

void AddMediumCommands(CLI::App& cli, CommandList& commands) {
  struct Args {
    std::string medium, first, count = "1", area, name;
  };
  // The parser writes into these strings after this function has returned. Each runner holds a
  // copy of the pointer, which keeps them alive; the commands share one `medium`.
  auto args = std::make_shared<Args>();

  commands.emplace_back(
      AddCommand(cli, "info", "Datenträger öffnen und erkennen, Angaben ausgeben",
                 &args->medium),
      [args](const GlobalOptions& g, CliIo io) { return RunInfo(g, io, args->medium); });

  CLI::App* dump =
      AddCommand(cli, "dump", "Sektoren als HEX-DUMP ausgeben", &args->medium);
  dump->add_option("SEKTOR", args->first, "logische Sektornummer")
      ->required()
      ->check(DecimalNumber());
  // Without ANZAHL the "1" set in Args stays.
  dump->add_option("ANZAHL", args->count, "Anzahl Sektoren (1)")->check(DecimalNumber());
  commands.emplace_back(dump, [args](const GlobalOptions& g, CliIo io) {
    return RunDump(g, io, args->medium, args->first, args->count);
  });

  commands.emplace_back(
      AddCommand(cli, "init", "Datenträger für den Rechnertyp einrichten", &args->medium),
      [args](const GlobalOptions& g, CliIo io) { return RunInit(g, io, args->medium); });

  CLI::App* erase = AddCommand(
      cli, "erase", "DVHD-Bereich, CP/M-Bereich oder alles löschen", &args->medium);
  erase->add_option("BEREICH", args->area, "dvhd, cpm oder all")
      ->required()
      ->check(CLI::IsMember({"dvhd", "cpm", "all"}));
  commands.emplace_back(erase, [args](const GlobalOptions& g, CliIo io) {
    return RunErase(g, io, args->medium, args->area);
  });

  CLI::App* rename = AddCommand(cli, "rename-disk", "Disk-Name ändern", &args->medium);
  rename->add_option("NAME", args->name, "neuer Name (bis 24 Zeichen)")
      ->required()
      ->check(AtMostCharacters(kDiskNameLength));
  commands.emplace_back(rename, [args](const GlobalOptions& g, CliIo io) {
    return RunRenameDisk(g, io, args->medium, args->name);
  });
}

}  // namespace sektorix
