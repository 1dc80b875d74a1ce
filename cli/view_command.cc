// view: a DVHD file (by its running number) or a CP/M file (DRIVE:NAME) in
// the file viewer's views, through the viewer use case (app/ops/viewer_ops.h).
// Without --as, the view the viewer offers first for the file, in the
// interpreter and character set it offers. -o writes the view to a PC file:
// the picture as PNG, every other view as a UTF-8 text.
#include <nlohmann/json.hpp>
#include <ostream>
#include <utility>

#include "app/ops/batch_ops.h"
#include "app/ops/viewer_ops.h"
#include "app/texts/batch_texts.h"
#include "app/texts/cli_texts.h"
#include "app/texts/viewer_texts.h"
#include "cli/cli_session.h"
#include "cli/registration.h"
#include "cli/terminal_text.h"
#include "core/util/text.h"
#include "core/viewer/dump.h"

namespace sektorix {
namespace {

// Filled by the command line parser through the addresses that AddViewCommand hands out. An option
// that was not given leaves its string empty: without output the view is printed, and without as
// the file's first view is taken.
struct ViewArgs {
  std::string medium, file, as, basic, charset, output;
  bool inverted = false;
};

// Both the names --as accepts and the search in ViewOf run over this table, so a view left out
// here cannot be chosen by name.
constexpr FileView kViews[] = {FileView::kHex, FileView::kZ80, FileView::kText,
                               FileView::kBasic, FileView::kPicture};

// The names serve twice, as values of --as and as "view" and "first_view" in the JSON output, so
// renaming one changes both interfaces.
const char* ViewName(FileView view) {
  switch (view) {
    case FileView::kHex:
      return "hex";
    case FileView::kZ80:
      return "z80";
    case FileView::kText:
      return "text";
    case FileView::kBasic:
      return "basic";
    case FileView::kPicture:
      return "picture";
  }
  return "";
}

// Compares without regard to ASCII letter case, so "HEX" finds kHex. Without --as the name is
// empty, matches no view, and the result is first.
FileView ViewOf(const std::string& name, FileView first) {
  for (FileView view : kViews) {
    if (ToUpperAscii(name) == ToUpperAscii(ViewName(view))) return view;
  }
  return first;
}

const char* ChainName(BasicChainEnd end) {
  switch (end) {
    case BasicChainEnd::kEnd:
      return "end";
    case BasicChainEnd::kNoLineEnd:
      return "no_line_end";
    case BasicChainEnd::kLeavesFile:
      // Leaves the switch for the return at the end, which so also covers a value outside the
      // enumerators.
      break;
  }
  return "leaves_file";
}

// A hex dump line as the window draws it; the views' other lines are UTF-8.
std::string ShownLine(const std::string& line) {
  return IsDumpLine(line) ? DumpLineForWindow(line) : line;
}

// The settings offered for the file, as --basic and --charset change them.
ops::ViewSettings SettingsOf(const ViewArgs& args, const ops::ViewedFile& file) {
  // The offered values come first and an option replaces its own only when its name resolves; the
  // other settings stay as offered for this file.
  ops::ViewSettings s = ops::OfferedSettings(file);
  if (const auto basic = BasicDialectOfName(args.basic)) s.basic = *basic;
  for (Charset set : kCharsets) {
    if (ToUpperAscii(args.charset) == ToUpperAscii(CharsetName(set))) s.charset = set;
  }
  s.inverted = args.inverted;
  return s;
}

// -o: the view as a PC file, after "Speichern?" as an extraction asks it.
int Save(CliSession& run, CliIo io, const ViewArgs& args, const ops::ViewedFile& file,
         FileView view, const ops::ViewSettings& settings) {
  // The bytes are an argument of the call, so the whole view is built before SaveViewFile starts.
  // Without a result the command ends with exit code 1, and no success line is printed.
  const std::optional<std::string> written = ops::SaveViewFile(
      run.talk(), args.output, ops::ViewFileBytes(file, view, settings));
  if (!written) return 1;
  io.out << TerminalLine(*written) << "\n";
  return run.Status(true);
}

// Prints the view as one JSON document or as plain lines, and returns 0 in both cases. The shape
// of "lines" depends on the view: objects with number and text for BASIC, plain strings for the
// others, so a reader has to look at "view" first.
int Print(CliIo io, const GlobalOptions& global, const ops::ViewedFile& file,
          FileView view, const ops::ViewSettings& settings) {
  const std::vector<std::string> lines = ops::ViewLines(file, view, settings);
  if (global.json) {
    nlohmann::json doc = {{"file", file.title},
                          {"view", ViewName(view)},
                          {"first_view", ViewName(file.choice.first)},
                          {"code_address", file.choice.code_address},
                          {"complete", file.complete && !ops::ViewIsCut(file, view)},
                          {"lines", nlohmann::json::array()}};
    if (view == FileView::kText || view == FileView::kBasic) {
      doc["charset"] = CharsetName(settings.charset);
    }
    if (view == FileView::kBasic) {
      // Each program line with its number; where the chain stopped.
      const BasicListing listing = ops::ViewBasic(file, settings);
      doc["interpreter"] = BasicTable(settings.basic).name;
      doc["load_address"] = file.choice.basic_address;
      doc["chain"] = ChainName(listing.end);
      doc["chain_end_address"] = listing.end_address;
      for (const BasicLine& line : listing.lines) {
        doc["lines"].push_back({{"number", line.number}, {"text", line.text}});
      }
    } else {
      if (view == FileView::kPicture) doc["inverted"] = settings.inverted;
      for (const std::string& line : lines) {
        doc["lines"].push_back(ShownLine(line));
      }
    }
    // The escaping works on the finished dump, so it covers every string in the document, titles
    // and program text included.
    io.out << EscapeJsonControls(doc.dump(2)) << "\n";
    return 0;
  }
  for (const std::string& line : lines) {
    // ShownLine comes first because it has to recognize a dump line in the form ViewLines gave it;
    // TerminalLine then works on the converted text.
    io.out << TerminalLine(ShownLine(line)) << "\n";
  }
  return 0;
}

// The common end of both ways through RunView, for CP/M and DVHD files alike. With -o the view
// goes to the PC file and the JSON option is not looked at here.
int Show(CliSession& run, CliIo io, const GlobalOptions& global, const ViewArgs& args,
         const ops::ViewedFile& file) {
  const FileView view = ViewOf(args.as, file.choice.first);
  const ops::ViewSettings settings = SettingsOf(args, file);
  if (!args.output.empty()) return Save(run, io, args, file, view, settings);
  return Print(io, global, file, view, settings);
}

// "C:NAME.TYP" (any letter case): the drive index and the name; nullopt for
// a running number.
std::optional<std::pair<int, std::string>> CpmFileOf(const std::string& text) {
  // At least one character must follow the colon, so "C:" alone is treated as a running number and
  // not as an empty file name.
  if (text.size() < 3 || text[1] != ':') return std::nullopt;
  const char letter = static_cast<char>(ToUpperAscii(text.substr(0, 1))[0]);
  if (letter < 'C' || letter > 'E') return std::nullopt;
  // "d:ws.com" gives drive index 1 and "ws.com": only the letter is raised to upper case, the name
  // keeps its spelling for SelectCpmFiles to match.
  return std::make_pair(letter - 'C', text.substr(2));
}

// Tries the argument as DRIVE:NAME first and as a running number of the DVHD list otherwise. Each
// path prints the new log entries after reading and before it tests the result, so that messages
// about a failed read still appear ahead of the exit.
int RunView(const GlobalOptions& global, CliIo io, const ViewArgs& args) {
  CliSession run(global, args.medium, io, /*read_only=*/true);
  // Has to succeed before anything below runs, since the drive flags, the directories and the DVHD
  // list all come from this opening.
  if (!run.OpenRecognized()) return 1;
  if (const auto cpm = CpmFileOf(args.file)) {
    const auto [drive, name] = *cpm;
    const char letter = static_cast<char>('C' + drive);
    if (!run.session().cpm_found()[static_cast<size_t>(drive)]) {
      io.err << "Fehler: " << DriveNotFoundText(std::string(1, letter)) << "\n";
      return 1;
    }
    // Only the first selected row is shown further down, so a pattern is turned away here instead
    // of silently showing one of several matches.
    if (name.find_first_of("*?") != std::string::npos) {
      io.err << "Fehler: " << kViewOneFileText << "\n";
      return 1;
    }
    // The opening has read the drive's directory a moment ago.
    const ops::CpmListed listed =
        ops::ListCpmDrive(run.session(), run.talk().log, drive,
                          run.opened().cpm.directories[static_cast<size_t>(drive)].get());
    run.PrintNewLog();
    if (!listed.read_ok) return 1;
    const ops::CpmSelection chosen =
        ops::SelectCpmFiles(listed, {name}, ops::CpmPick::kSave);
    // An empty selection has two causes. If the file was found but refused, the reason of the
    // first refusal is printed; otherwise the message says that the drive has no such file.
    if (chosen.rows.empty()) {
      io.err << "Fehler: "
             << TerminalLine(chosen.refused.empty() ? NoCpmFileText(name, letter)
                                                    : chosen.refused.front().item.reason)
             << "\n";
      return 1;
    }
    // Found in the listing's image: nothing was written since.
    const CpmVolume volume =
        ops::CpmBatchVolume(run.session(), run.talk().log, drive, &listed);
    const std::optional<ops::ViewedFile> file = ops::ReadCpmForView(
        volume, run.talk(), chosen.rows.front(), run.session().machine_type());
    run.PrintNewLog();
    if (!file) return 1;
    return Show(run, io, global, args, *file);
  }
  const std::optional<uint32_t> number = RunningNumber(args.file);
  const ops::DvhdListed& listed = run.opened().dvhd;
  for (const DvhdRow& row : listed.rows) {
    // An argument that is no number, a list without files and a number not in the list all pass
    // through the loop without a match and end in the same message below it.
    if (!number || listed.status != ListStatus::kFiles || row.number != *number) continue;
    const ops::ViewedFile file = ops::ReadDvhdForView(run.session(), run.talk().log, row);
    run.PrintNewLog();
    return Show(run, io, global, args, file);
  }
  io.err << "Fehler: " << TerminalLine(NoDvhdFileText(args.file)) << "\n";
  return 1;
}

}  // namespace

void AddViewCommand(CLI::App& cli, CommandList& commands) {
  // The parser writes into this object after the function has returned. The callback stored in
  // commands holds a shared copy and keeps it alive, so commands must not be dropped before
  // parsing is done.
  auto args = std::make_shared<ViewArgs>();
  CLI::App* view = AddCommand(
      cli, "view", "Datei als Hex-Dump, Z80-Code, Text, BASIC-Listing oder Bild zeigen",
      &args->medium);
  view->add_option("DATEI", args->file,
                   "laufende Nummer einer DVHD-Datei oder LAUFWERK:NAME.TYP (C:WS.COM)")
      ->required();
  // Built from kViews, so every name accepted here is one that ViewOf can find.
  std::vector<std::string> views;
  for (FileView v : kViews) views.emplace_back(ViewName(v));
  view->add_option("--as", args->as,
                   "hex, z80, text, basic oder picture (ohne Angabe die für die Datei "
                   "vorgeschlagene Ansicht)")
      ->check(CLI::IsMember(views, CLI::ignore_case));
  std::string interpreter_list;
  for (BasicDialect d : kBasicDialects) {
    interpreter_list +=
        std::string(interpreter_list.empty() ? "" : ",") + BasicTable(d).key;
  }
  view->add_option("--basic", args->basic,
                   "Interpreter des BASIC-Listings (Kurzname oder Name, z. B. \"BACOBAS "
                   "3\"; ohne Angabe der zum Rechnertyp passende, der das Programm ohne "
                   "unbekannte Wörter listet)")
      ->check(CLI::Validator(
          [](std::string& v) {
            // For a CLI11 validator an empty result means the value is accepted, and any other
            // text is the error message. A value that passes is therefore one that SettingsOf can
            // resolve.
            return BasicDialectOfName(v) ? std::string()
                                         : std::string("unbekannter Interpreter: ") + v;
          },
          "{" + interpreter_list + "}"));
  view->add_option(
          "--charset", args->charset,
          "Zeichensatz für text und basic: llc2, ac1 oder ascii (ohne Angabe der "
          "des Rechnertyps, für CP/M-Dateien ascii)")
      ->check(CLI::IsMember({"llc2", "ac1", "ascii"}, CLI::ignore_case));
  view->add_flag("--inverted", args->inverted, "Bild invertiert");
  view->add_option(
      "-o,--output", args->output,
      "in eine PC-Datei schreiben: das Bild als PNG, sonst als Text (UTF-8)");
  commands.emplace_back(
      view, [args](const GlobalOptions& g, CliIo io) { return RunView(g, io, *args); });
}

}  // namespace sektorix
