// view: a DVHD file (by its running number) or a CP/M file (DRIVE:NAME) in
// the file viewer's views, through the viewer use case (app/ops/viewer_ops.h).
// Without --as, the view the viewer offers first for the file.
#include <nlohmann/json.hpp>
#include <ostream>
#include <utility>

#include "app/ops/batch_ops.h"
#include "app/ops/viewer_ops.h"
#include "app/texts/batch_texts.h"
#include "cli/cli_session.h"
#include "cli/registration.h"
#include "cli/terminal_text.h"
#include "core/util/text.h"
#include "core/viewer/dump.h"

namespace sektorix {
namespace {

struct ViewArgs {
  std::string medium, file, as;
};

const char* ViewName(FileView view) {
  switch (view) {
    case FileView::kHex:
      return "hex";
    case FileView::kZ80:
      return "z80";
    case FileView::kText:
      return "text";
  }
  return "";
}

FileView ViewOf(const std::string& name, FileView first) {
  if (name == "hex") return FileView::kHex;
  if (name == "z80") return FileView::kZ80;
  if (name == "text") return FileView::kText;
  return first;
}

// "C:NAME.TYP" (any letter case): the drive index and the name; nullopt for
// a running number.
std::optional<std::pair<int, std::string>> CpmFileOf(const std::string& text) {
  if (text.size() < 3 || text[1] != ':') return std::nullopt;
  const char letter = static_cast<char>(ToUpperAscii(text.substr(0, 1))[0]);
  if (letter < 'C' || letter > 'E') return std::nullopt;
  return std::make_pair(letter - 'C', text.substr(2));
}

int Print(CliIo io, const GlobalOptions& global, const ops::ViewedFile& file,
          FileView view) {
  const std::vector<std::string> lines = ops::ViewLines(file, view);
  if (global.json) {
    nlohmann::json doc = {{"file", file.title},
                          {"view", ViewName(view)},
                          {"first_view", ViewName(file.choice.first)},
                          {"code_address", file.choice.code_address},
                          {"complete", file.complete},
                          {"lines", nlohmann::json::array()}};
    for (const std::string& line : lines) {
      doc["lines"].push_back(view == FileView::kHex ? DumpLineForWindow(line) : line);
    }
    io.out << EscapeJsonControls(doc.dump(2)) << "\n";
    return 0;
  }
  for (const std::string& line : lines) {
    io.out << TerminalLine(view == FileView::kHex ? DumpLineForWindow(line) : line)
           << "\n";
  }
  return 0;
}

int RunView(const GlobalOptions& global, CliIo io, const ViewArgs& args) {
  CliSession run(global, args.medium, io, /*read_only=*/true);
  if (!run.OpenRecognized()) return 1;
  if (const auto cpm = CpmFileOf(args.file)) {
    const auto [drive, name] = *cpm;
    const char letter = static_cast<char>('C' + drive);
    if (!run.session().cpm_found()[static_cast<size_t>(drive)]) {
      io.err << "Fehler: Laufwerk " << letter << ": nicht gefunden.\n";
      return 1;
    }
    if (name.find_first_of("*?") != std::string::npos) {
      io.err << "Fehler: view zeigt eine Datei; * und ? gelten hier nicht.\n";
      return 1;
    }
    const ops::CpmListed listed = ops::ListCpmDrive(run.session(), run.talk().log, drive);
    run.PrintNewLog();
    if (!listed.read_ok) return 1;
    const ops::CpmSelection chosen =
        ops::SelectCpmFiles(listed, {name}, ops::CpmPick::kSave);
    if (chosen.rows.empty()) {
      io.err << "Fehler: "
             << TerminalLine(chosen.refused.empty() ? NoCpmFileText(name, letter)
                                                    : chosen.refused.front().item.reason)
             << "\n";
      return 1;
    }
    const std::optional<ops::ViewedFile> file =
        ops::ReadCpmForView(run.session(), run.talk(), drive, chosen.rows.front());
    run.PrintNewLog();
    if (!file) return 1;
    return Print(io, global, *file, ViewOf(args.as, file->choice.first));
  }
  const std::optional<uint32_t> number = RunningNumber(args.file);
  const ops::DvhdListed& listed = run.opened().dvhd;
  for (const DvhdRow& row : listed.rows) {
    if (!number || listed.status != ListStatus::kFiles || row.number != *number) continue;
    const ops::ViewedFile file = ops::ReadDvhdForView(run.session(), run.talk().log, row);
    run.PrintNewLog();
    return Print(io, global, file, ViewOf(args.as, file.choice.first));
  }
  io.err << "Fehler: " << TerminalLine(NoDvhdFileText(args.file)) << "\n";
  return 1;
}

}  // namespace

void AddViewCommand(CLI::App& cli, CommandList& commands) {
  auto args = std::make_shared<ViewArgs>();
  CLI::App* view = AddCommand(
      cli, "view", "Datei als Hex-Dump, Z80-Code oder Text zeigen", &args->medium);
  view->add_option("DATEI", args->file,
                   "laufende Nummer einer DVHD-Datei oder LAUFWERK:NAME.TYP (C:WS.COM)")
      ->required();
  view->add_option("--as", args->as,
                   "hex, z80 oder text (ohne Angabe die für die Datei vorgeschlagene "
                   "Ansicht)")
      ->check(CLI::IsMember({"hex", "z80", "text"}, CLI::ignore_case));
  commands.emplace_back(
      view, [args](const GlobalOptions& g, CliIo io) { return RunView(g, io, *args); });
}

}  // namespace sektorix
