// dir, add, extract, delete, undelete and rename for the DVHD area. Each
// command names a file by its running number in the list the opening made,
// and runs the use case of app/ops/dvhd_ops.h on that row.
#include <algorithm>
#include <ostream>

#include "app/ops/dvhd_ops.h"
#include "app/ops/typed_fields.h"
#include "app/texts/dvhd_texts.h"
#include "cli/command.h"
#include "cli/json_output.h"
#include "cli/terminal_text.h"
#include "core/dvhd/extract.h"
#include "core/util/text.h"

namespace sektorix {
namespace {

struct DvhdArgs {
  std::string medium, file, nr, new_name, format, output_dir = ".";
  std::optional<std::string> name, load, end, start, type;
};

// --type P, B, T, Q, H or ? as the index of the type choices.
int TypeIndexOfOption(const std::string& letter) {
  for (int i = 0; i < kTypeCount; ++i) {
    if (letter.size() == 1 && TypeLetterOfIndex(i) == letter[0]) return i;
  }
  return 0;
}

int RunDir(const GlobalOptions& global, CliIo io, const DvhdArgs& args) {
  CliSession run(global, args.medium, io, /*read_only=*/true);
  const ops::OpenOutcome& opened = run.Open(/*silent=*/true);
  if (!run.recognized()) {
    run.PrintLog();
    return 1;
  }
  if (global.json) {
    io.out << EscapeJsonControls(
                  DvhdDirJson(opened.dvhd, run.session().geometry()).dump(2))
           << "\n";
  } else {
    for (const std::string& line : DvhdListLines(opened.dvhd.status, opened.dvhd.rows)) {
      io.out << DisplayText(line) << "\n";
    }
  }
  return opened.dvhd.status == ListStatus::kDiskEnd ? 1 : 0;
}

int RunAdd(const GlobalOptions& global, CliIo io, const DvhdArgs& args) {
  CliSession run(global, args.medium, io, /*read_only=*/false);
  if (!run.OpenRecognized()) return 1;
  Session& session = run.session();
  // As the add dialog opens: the area listed again, the refusals.
  const ops::DvhdListed listed = ops::ListDvhdArea(session, run.talk().log);
  if (ops::RefuseDvhdAdd(session, run.confirm(), listed)) {
    run.FinishWrites();
    run.PrintNewLog();
    return 1;
  }
  // The file analysed as the dialog does, the proposals overridden by the
  // options as typed into the fields.
  ops::DvhdAddProposal proposal =
      ops::AnalyseDvhdAdd(args.file, session.listed_free_kbyte(), run.talk());
  ops::DvhdAddFields& fields = proposal.fields;
  if (args.name) fields.name = *args.name;
  if (args.load) fields.load_text = ops::TypedHexField(*args.load);
  if (args.end) fields.end_text = ops::TypedHexField(*args.end);
  if (args.start) fields.start_text = ops::TypedHexField(*args.start);
  if (args.type) fields.type_index = TypeIndexOfOption(*args.type);
  bool added = false;
  if (proposal.accepted) {
    // AddDvhdFile refuses, with its message, what the window's disabled
    // button would.
    const ops::DvhdAddOutcome done =
        ops::AddDvhdFile(session, run.talk(), run.reopen(), fields);
    added = done.attempted && done.added;
    run.FinishWrites();
    run.PrintNewLog();
    if (added && done.reopened->opened.recognized) {
      const ops::OpenOutcome& now = done.reopened->opened;
      const std::vector<std::string> lines =
          DvhdListLines(now.dvhd.status, now.dvhd.rows);
      if (!lines.empty()) io.out << DisplayText(lines.back()) << "\n";
    }
    return added ? 0 : 1;
  }
  run.FinishWrites();
  run.PrintNewLog();
  return 1;
}

// The row of running number NR in the list the opening made, found again on
// the medium as the action dialog finds it, handed to `act`.
int WithRow(CliSession& run, CliIo io, const std::string& nr,
            const std::function<bool(const DvhdRow&, const ops::DvhdFound&)>& act) {
  const std::optional<uint32_t> number = RunningNumber(nr);
  const ops::DvhdListed& listed = run.opened().dvhd;
  const DvhdRow* row = nullptr;
  if (number && listed.status == ListStatus::kFiles) {
    const auto it = std::find_if(listed.rows.begin(), listed.rows.end(),
                                 [&](const DvhdRow& r) { return r.number == *number; });
    if (it != listed.rows.end()) row = &*it;
  }
  if (row == nullptr) {
    io.err << "Fehler: Keine Datei mit der Nummer " << TerminalLine(nr)
           << " im DVHD-Bereich.\n";
    return 1;
  }
  const DvhdRow chosen = *row;
  const ops::DvhdFound found = ops::FindDvhdFile(run.session(), run.talk().log, chosen);
  const bool done = act(chosen, found);
  run.FinishWrites();
  run.PrintNewLog();
  return run.Status(done);
}

int RunExtract(const GlobalOptions& global, CliIo io, const DvhdArgs& args) {
  CliSession run(global, args.medium, io, /*read_only=*/true);
  if (!run.OpenRecognized()) return 1;
  static const std::vector<std::string> kFormats = {"bin", "hex", "z80", "pix"};
  const int format = static_cast<int>(
      std::find(kFormats.begin(), kFormats.end(), args.format) - kFormats.begin());
  return WithRow(run, io, args.nr, [&](const DvhdRow& row, const ops::DvhdFound&) {
    const FileInfo info = FileInfoOf(row.entry, run.session().geometry());
    std::optional<std::vector<uint8_t>> data =
        ops::ReadDvhdFile(run.session(), run.talk(), info);
    if (CheckExtractable(info) != ExtractCheck::kOk || !data) return false;
    const std::string name = args.name ? *args.name : ops::ProposeDvhdExport(info).name;
    const ops::DvhdExportOutcome done =
        ops::WriteDvhdExport(run.talk(), args.output_dir, format, name, info, *data);
    if (!done.closes || !done.written) return false;
    io.out << TerminalLine(ops::ExportPath(
                  args.output_dir, static_cast<ExportFormat>(std::clamp(format, 0, 3)),
                  name, info))
           << "\n";
    return true;
  });
}

int RunMark(const GlobalOptions& global, CliIo io, const DvhdArgs& args, bool set) {
  CliSession run(global, args.medium, io, /*read_only=*/false);
  if (!run.OpenRecognized()) return 1;
  return WithRow(run, io, args.nr, [&](const DvhdRow& row, const ops::DvhdFound& found) {
    // The action dialog's buttons: both offered when the file was not found.
    const bool offered = !found.at || (set ? found.live : !found.live);
    if (!offered) {
      io.err << "Fehler: "
             << (set ? "Die Datei trägt schon die Löschmarkierung."
                     : "Die Datei trägt keine Löschmarkierung.")
             << "\n";
      return false;
    }
    const ops::DvhdChangeOutcome done =
        set ? ops::MarkDvhdFile(run.session(), run.talk(), run.reopen(), row)
            : ops::UnmarkDvhdFile(run.session(), run.talk(), run.reopen(), row);
    return done.attempted;
  });
}

int RunRename(const GlobalOptions& global, CliIo io, const DvhdArgs& args) {
  CliSession run(global, args.medium, io, /*read_only=*/false);
  if (!run.OpenRecognized()) return 1;
  return WithRow(run, io, args.nr, [&](const DvhdRow& row, const ops::DvhdFound&) {
    if (ops::RefuseDvhdChange(run.session(), run.confirm())) return false;
    // The rename dialog opens with the file's type; the options are typed in.
    int type_index =
        TypeIndexOfLetter(static_cast<uint8_t>(ListedTypeLetter(row.entry.type)));
    if (args.type) type_index = TypeIndexOfOption(*args.type);
    const ops::DvhdChangeOutcome done = ops::RenameDvhdFile(
        run.session(), run.talk(), run.reopen(), row, ops::TypedDvhdName(args.new_name),
        TypeLetterOfIndex(type_index));
    return done.written;
  });
}

}  // namespace

void AddDvhdCommands(CLI::App& cli, CommandList& commands) {
  auto args = std::make_shared<DvhdArgs>();
  const auto type_check = CLI::IsMember({"P", "B", "T", "Q", "H", "?"});
  auto hex4 = [](CLI::App* c, const char* name, std::optional<std::string>* target,
                 const char* what) {
    c->add_option(name, *target, what)
        ->check(CLI::Validator(
            [](std::string& v) {
              return v.size() <= 4 && v.find_first_not_of("0123456789abcdefABCDEF") ==
                                          std::string::npos
                         ? std::string()
                         : std::string("bis zu 4 Hex-Ziffern erwartet");
            },
            "HHHH"));
  };

  commands.emplace_back(
      AddCommand(cli, "dir", "Dateien des DVHD-Bereichs auflisten", &args->medium),
      [args](const GlobalOptions& g, CliIo io) { return RunDir(g, io, *args); });

  CLI::App* add =
      AddCommand(cli, "add", "PC-Datei dem DVHD-Bereich hinzufügen", &args->medium);
  add->add_option("FILE", args->file, "PC-Datei (.z80, .bin, .PIX oder andere)")
      ->required();
  add->add_option("--name", args->name, "Dateiname (bis 16 Zeichen)");
  hex4(add, "--load", &args->load, "Anfangsadresse");
  hex4(add, "--end", &args->end, "Endadresse");
  hex4(add, "--start", &args->start, "Startadresse");
  add->add_option("--type", args->type, "Dateityp P, B, T, Q, H oder ?")
      ->check(type_check);
  commands.emplace_back(
      add, [args](const GlobalOptions& g, CliIo io) { return RunAdd(g, io, *args); });

  CLI::App* extract =
      AddCommand(cli, "extract", "DVHD-Datei als PC-Datei speichern", &args->medium);
  extract->add_option("NR", args->nr, "laufende Nummer der Datei")
      ->required()
      ->check(DecimalNumber());
  extract->add_option("--format", args->format, "bin, hex, z80 oder pix")
      ->required()
      ->check(CLI::IsMember({"bin", "hex", "z80", "pix"}));
  extract->add_option("--name", args->name, "Name der PC-Datei (ohne Endung)");
  extract->add_option("-o,--output", args->output_dir, "Zielordner (.)");
  commands.emplace_back(extract, [args](const GlobalOptions& g, CliIo io) {
    return RunExtract(g, io, *args);
  });

  CLI::App* del = AddCommand(cli, "delete", "Löschmarkierung setzen", &args->medium);
  del->add_option("NR", args->nr, "laufende Nummer der Datei")
      ->required()
      ->check(DecimalNumber());
  commands.emplace_back(del, [args](const GlobalOptions& g, CliIo io) {
    return RunMark(g, io, *args, true);
  });

  CLI::App* undel =
      AddCommand(cli, "undelete", "Löschmarkierung entfernen", &args->medium);
  undel->add_option("NR", args->nr, "laufende Nummer der Datei")
      ->required()
      ->check(DecimalNumber());
  commands.emplace_back(undel, [args](const GlobalOptions& g, CliIo io) {
    return RunMark(g, io, *args, false);
  });

  CLI::App* rename = AddCommand(cli, "rename", "DVHD-Datei umbenennen", &args->medium);
  rename->add_option("NR", args->nr, "laufende Nummer der Datei")
      ->required()
      ->check(DecimalNumber());
  rename->add_option("NEWNAME", args->new_name, "neuer Name (bis 16 Zeichen)")
      ->required();
  rename->add_option("--type", args->type, "neuer Dateityp P, B, T, Q, H oder ?")
      ->check(type_check);
  commands.emplace_back(rename, [args](const GlobalOptions& g, CliIo io) {
    return RunRename(g, io, *args);
  });
}

}  // namespace sektorix
