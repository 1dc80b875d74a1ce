// dir, add, extract, delete, undelete and rename for the DVHD area. Each
// command names a file by its running number in the list the opening made,
// and runs the use case of app/ops/dvhd_ops.h on that row. add, extract,
// delete and undelete also take several files (extract also "all") and then
// run the batch of app/ops/batch_ops.h.
#include <algorithm>
#include <ostream>
#include <string>
#include <vector>

#include "app/ops/batch_ops.h"
#include "app/ops/dvhd_ops.h"
#include "app/ops/file_actions.h"
#include "app/ops/guard.h"
#include "app/ops/typed_fields.h"
#include "app/texts/batch_texts.h"
#include "app/texts/cli_texts.h"
#include "app/texts/dvhd_texts.h"
#include "cli/batch_output.h"
#include "cli/cli_session.h"
#include "cli/json_output.h"
#include "cli/registration.h"
#include "cli/terminal_text.h"
#include "core/device/terminal.h"
#include "core/dvhd/entry.h"
#include "core/dvhd/extract.h"
#include "core/formats/picture_file.h"
#include "core/util/text.h"

namespace sektorix {
namespace {

// Turns the command lines for the DVHD area into calls on the use cases of app/ops and their
// results into output and an exit status. AddDvhdCommands binds one shared DvhdArgs to the options
// of all six subcommands; the parser fills it, and the stored callback hands it to a Run function.
// That function opens the medium through a CliSession, picks rows from the listing made by the
// opening, acts on them, finishes pending writes and only then prints the log. Single files go
// through WithRow or the body of RunAdd, several go through RowsOf and BatchPrinter. Status 1
// means a failure, kUsage a wrong form.
struct DvhdArgs {
  // The initial values of output_dir and dither are the defaults: they stay when the parser finds
  // no such option. An empty format means that none was named, which extract tests for.
  std::string medium, file, nr, new_name, format, output_dir = ".", dither = "threshold";
  // Optional, so that "not given" stays distinct from a typed value; add overrides a proposal only
  // for the options present here.
  std::optional<std::string> name, load, end, start, type;
  // These positionals are declared required, so the callers of front() find at least one element.
  std::vector<std::string> files, nrs;  // DATEI... and NR...
};

// Returned before a session is opened, so a wrong form leaves the medium untouched.
constexpr int kUsage = 2;

// A call the command's form does not allow, as the parser reports one.
int WrongUsage(CliIo io, const char* command, const std::string& hint) {
  io.err << WrongUsageText(hint, command);
  return kUsage;
}

// The result is a position in ExportFormatNames, the same list the parser checks --format against.
// An unknown or empty name would give names.size(), one past the last format, so callers test for
// an empty format first.
int FormatIndex(const std::string& format) {
  const std::vector<std::string>& names = ExportFormatNames();
  return static_cast<int>(std::find(names.begin(), names.end(), format) - names.begin());
}

// The rows the numbers name, in the order given, each once; "all" names
// every listed file. A number without a file is a refused item.
std::vector<DvhdRow> RowsOf(const ops::DvhdListed& listed,
                            const std::vector<std::string>& numbers,
                            std::vector<ops::Refusal>& refused) {
  std::vector<DvhdRow> rows;
  // Runs parallel to listed.rows and keeps a row from being picked twice. With files 1 to 3
  // listed, "3 all 3" gives 3, 1, 2: "all" skips the row already taken, and the last 3 adds
  // nothing.
  std::vector<bool> taken(listed.rows.size(), false);
  for (const std::string& nr : numbers) {
    // With an empty listing "all" picks nothing and records no refusal, unlike a number that finds
    // no file.
    if (ToUpperAscii(nr) == "ALL") {
      for (size_t i = 0; i < listed.rows.size(); ++i) {
        if (!taken[i]) rows.push_back(listed.rows[i]);
        taken[i] = true;
      }
      continue;
    }
    // Text that is no running number leaves this empty; the loop below then does not run and the
    // item ends up refused.
    const std::optional<uint32_t> number = RunningNumber(nr);
    bool found = false;
    for (size_t i = 0;
         number && listed.status == ListStatus::kFiles && i < listed.rows.size(); ++i) {
      if (listed.rows[i].number != *number) continue;
      // Set before the test of taken, so a number given twice counts as found and is dropped
      // quietly instead of being refused.
      found = true;
      if (!taken[i]) rows.push_back(listed.rows[i]);
      taken[i] = true;
    }
    if (!found) {
      ops::Refusal refusal;
      refusal.item.name = nr;
      refusal.item.reason = NoDvhdFileText(nr);
      // Remembers how many accepted rows precede the refusal, so its place in the typed order is
      // kept. For "1 99 2" without a file 99, the refusal gets before = 1, between the two rows.
      refusal.before = rows.size();
      refused.push_back(std::move(refusal));
    }
  }
  return rows;
}

// --type, a letter of the type table, as the index of the type choices.
int TypeIndexOfOption(const std::string& letter) {
  // Searches the type table backwards from letter to index with an exact, case-sensitive match.
  // The parser's check is built from the same table, so a letter that passed it is found here, and
  // the 0 at the end is just the fallback.
  for (int i = 0; i < kTypeCount; ++i) {
    if (letter.size() == 1 && TypeLetterOfIndex(i) == letter[0]) return i;
  }
  return 0;
}

int RunDir(const GlobalOptions& global, CliIo io, const DvhdArgs& args) {
  CliSession run(global, args.medium, io, /*read_only=*/true);
  // Opened silently, with recognized() asked separately: the log appears only when the medium was
  // not recognized, and otherwise the output holds nothing but the listing or the JSON.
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
  // The rows are printed in any case; the status alone tells a script that the listing ended with
  // kDiskEnd. An area without files still counts as success.
  return opened.dvhd.status == ListStatus::kDiskEnd ? 1 : 0;
}

int RunAddBatch(const GlobalOptions& global, CliIo io, const DvhdArgs& args) {
  // These values describe one particular file, so they are refused for several. --dither is not in
  // the test because it applies to each picture of the batch alike.
  if (args.name || args.load || args.end || args.start || args.type) {
    return WrongUsage(io, "add", kOnlyOneFileOptionsText);
  }
  CliSession run(global, args.medium, io, /*read_only=*/false);
  if (!run.OpenRecognized()) return 1;
  BatchPrinter print(io, global, BatchKind::kAddDvhd, StandardErrorIsTerminal());
  // Each file with the add dialog's proposals as they stand.
  ops::BatchOutcome done = ops::AddDvhdFiles(
      run.session(), run.talk(), run.reopen(), args.files,
      [](const std::string&, const ops::DvhdAddProposal& proposal) {
        return std::optional<ops::DvhdAddFields>(proposal.fields);
      },
      print.Events(run.confirm()),
      DitherOfName(args.dither).value_or(Dither::kThreshold));
  // Writes are finished before the printer closes the batch and derives the exit status.
  run.FinishWrites();
  return print.Finish(done);
}

int RunAdd(const GlobalOptions& global, CliIo io, DvhdArgs args) {
  // Several files leave here before a session exists, since RunAddBatch opens its own.
  if (args.files.size() > 1) return RunAddBatch(global, io, args);
  args.file = args.files.front();
  CliSession run(global, args.medium, io, /*read_only=*/false);
  if (!run.OpenRecognized()) return 1;
  Session& session = run.session();
  // The refusals of the add dialog, on the listing this command's opening
  // made (the window lists the area again as the dialog opens; here nothing
  // happened in between).
  const ops::DvhdListed& listed = run.opened().dvhd;
  // Asked before the PC file is analysed, so a medium that cannot take a file costs no analysis.
  // This exit also finishes the writes before it prints the log, as the later ones do.
  if (ops::RefuseDvhdAdd(session, run.confirm(), listed)) {
    run.FinishWrites();
    run.PrintNewLog();
    return 1;
  }
  // The file analysed as the dialog does, the proposals overridden by the
  // options as typed into the fields.
  ops::DvhdAddProposal proposal =
      ops::AnalyseDvhdAdd(args.file, session.listed_free_kbyte(), run.talk(),
                          DitherOfName(args.dither).value_or(Dither::kThreshold));
  run.PrintNewLog();  // the analysis's lines (a picture scaled) before the add's
  ops::DvhdAddFields& fields = proposal.fields;
  if (args.name) fields.name = *args.name;
  // Has to come before the end address, which is computed from load_text when --end is missing.
  if (args.load) fields.load_text = ops::TypedHexField(*args.load);
  // A typed --end wins. Otherwise an end is derived only if --load was given, the analysis
  // proposed none and there are bytes; without bytes the "- 1" would put the end before the start.
  if (args.end) {
    fields.end_text = ops::TypedHexField(*args.end);
  } else if (args.load && fields.end_text.empty() && !fields.data.empty()) {
    // A file without addresses ends where its bytes end.
    const uint32_t end = ParseHex(Utf8ToCp1252(fields.load_text)) +
                         static_cast<uint32_t>(fields.data.size()) - 1;
    // The end is inclusive: --load 8000 with 256 bytes gives 8000 + 100 - 1 = 80FF in hex. With
    // --load FF00 and 512 bytes the sum is 100FF, beyond four digits, so the field stays empty.
    if (end <= 0xFFFF) fields.end_text = FormatHex(end, 4);
  }
  if (args.start) fields.start_text = ops::TypedHexField(*args.start);
  if (args.type) fields.type_index = TypeIndexOfOption(*args.type);
  bool added = false;
  // A file the analysis did not accept skips the add and ends below with status 1; the lines of
  // the analysis are already printed by then.
  if (proposal.accepted) {
    // AddDvhdFile refuses, with its message, what the window's disabled
    // button would.
    const ops::DvhdAddOutcome done =
        ops::AddDvhdFile(session, run.talk(), run.reopen(), fields);
    added = done.attempted && done.added;
    run.FinishWrites();
    run.PrintNewLog();
    // Testing added first matters, because reopened is dereferenced right after it. The status
    // returned below depends on added alone, so a medium not recognized on reopening costs the
    // output line, not the success.
    if (added && done.reopened->opened.recognized) {
      const ops::OpenOutcome& now = done.reopened->opened;
      const std::vector<std::string> lines =
          DvhdListLines(now.dvhd.status, now.dvhd.rows);
      // Taken from the listing made after the write, so the line shows what is now on the medium
      // and not what was typed.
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
  // Without a valid number or a listing with files, row stays null and the message below covers
  // these cases together with an unknown number.
  if (number && listed.status == ListStatus::kFiles) {
    const auto it = std::find_if(listed.rows.begin(), listed.rows.end(),
                                 [&](const DvhdRow& r) { return r.number == *number; });
    if (it != listed.rows.end()) row = &*it;
  }
  if (row == nullptr) {
    io.err << "Fehler: " << TerminalLine(NoDvhdFileText(nr)) << "\n";
    return 1;
  }
  // A copy, because row points into the session's listing and the action may reopen the medium
  // while it still needs the row.
  const DvhdRow chosen = *row;
  // The search uses the copied row and reports through the session's log, which is printed after
  // the action.
  const ops::DvhdFound found = ops::FindDvhdFile(run.session(), run.talk().log, chosen);
  const bool done = act(chosen, found);
  // Runs whether or not the action succeeded, and before the log is printed, so messages from
  // finishing the writes can still appear there.
  run.FinishWrites();
  run.PrintNewLog();
  return run.Status(done);
}

// NR of extract: a running number or "all" (any letter case).
CLI::Validator NumberOrAll() {
  return CLI::Validator(
      [](std::string& v) {
        // In CLI11 an empty result accepts the value and any other text becomes the error message.
        // "ALL" and "All" pass here as well, matching the comparisons in IsBatch and RowsOf.
        if (ToUpperAscii(v) == "ALL") return std::string();
        // CLI11 hands validators a modifiable string, so the number check works on a copy and the
        // typed value stays as it is.
        std::string copy = v;
        return DecimalNumber()(copy).empty() ? std::string()
                                             : std::string(kDecimalOrAllExpectedText);
      },
      "ZAHL|all");
}

bool IsBatch(const std::vector<std::string>& numbers) {
  // A lone "all" is a batch even if the area holds a single file, and so is "3 3", although RowsOf
  // then yields one row.
  return numbers.size() > 1 || ToUpperAscii(numbers.front()) == "ALL";
}

int RunExtractBatch(const GlobalOptions& global, CliIo io, const DvhdArgs& args) {
  // One name cannot serve several files; this also holds for "all", whatever number of files it
  // turns out to name.
  if (args.name) return WrongUsage(io, "extract", kNameOnlyOneFileText);
  CliSession run(global, args.medium, io, /*read_only=*/true);
  if (!run.OpenRecognized()) return 1;
  std::vector<ops::Refusal> refused;
  const std::vector<DvhdRow> rows = RowsOf(run.opened().dvhd, args.nrs, refused);
  BatchPrinter print(io, global, BatchKind::kExtractDvhd, StandardErrorIsTerminal());
  print.Refused(std::move(refused));
  // Left empty when --format is missing, which lets the batch use the proposal for each file; a
  // single file has to name its format instead.
  std::optional<int> format;
  if (!args.format.empty()) format = FormatIndex(args.format);
  // Checked once before the batch, so a folder that cannot be used ends the command before a file
  // is read. The log is printed on both paths, which is why the result is kept first.
  const bool no_folder = ops::RefuseOutputFolder(run.talk(), args.output_dir);
  run.PrintNewLog();
  if (no_folder) return 1;
  ops::BatchOutcome done =
      ops::ExtractDvhdFiles(run.session(), run.talk(), rows, args.output_dir, format,
                            print.Events(run.confirm()));
  return print.Finish(done);
}

int RunExtract(const GlobalOptions& global, CliIo io, DvhdArgs args) {
  if (IsBatch(args.nrs)) return RunExtractBatch(global, io, args);
  // One file: the format is named, as the extract dialog's choice.
  if (args.format.empty()) return WrongUsage(io, "extract", kFormatMissingText);
  args.nr = args.nrs.front();
  CliSession run(global, args.medium, io, /*read_only=*/true);
  if (!run.OpenRecognized()) return 1;
  const int format = FormatIndex(args.format);
  return WithRow(run, io, args.nr, [&](const DvhdRow& row, const ops::DvhdFound&) {
    const FileInfo info = FileInfoOf(row.entry, run.session().geometry());
    std::optional<std::vector<uint8_t>> data =
        ops::ReadDvhdFile(run.session(), run.talk(), info);
    // Both tests stand before *data is used: the entry must be extractable and the read must have
    // delivered bytes.
    if (CheckExtractable(info) != ExtractCheck::kOk || !data) return false;
    // Comes after the read, so a file that cannot be extracted ends the command before the output
    // folder is looked at.
    if (ops::RefuseOutputFolder(run.talk(), args.output_dir)) return false;
    const std::string name = args.name ? *args.name : ops::ProposeDvhdExport(info).name;
    const ops::DvhdExportOutcome done =
        ops::WriteDvhdExport(run.talk(), args.output_dir, format, name, info, *data);
    // Both flags are needed before a path is printed, so a path on the output stands for a written
    // file.
    if (!done.closes || !done.written) return false;
    // The clamp keeps the cast inside the range of ExportFormat, since FormatIndex can return one
    // past the last format.
    io.out << TerminalLine(ops::ExportPath(
                  args.output_dir,
                  static_cast<ExportFormat>(std::clamp(format, 0, kExportFormats - 1)),
                  name, info))
           << "\n";
    return true;
  });
}

int RunMarkBatch(const GlobalOptions& global, CliIo io, const DvhdArgs& args, bool set) {
  CliSession run(global, args.medium, io, /*read_only=*/false);
  if (!run.OpenRecognized()) return 1;
  std::vector<ops::Refusal> refused;
  // "all" does not reach this call: the parser admits only decimal numbers for delete and
  // undelete.
  const std::vector<DvhdRow> rows = RowsOf(run.opened().dvhd, args.nrs, refused);
  BatchPrinter print(io, global, set ? BatchKind::kMark : BatchKind::kUnmark,
                     StandardErrorIsTerminal());
  print.Refused(std::move(refused));
  ops::BatchOutcome done = ops::MarkDvhdFiles(run.session(), run.talk(), run.reopen(),
                                              rows, set, print.Events(run.confirm()));
  run.FinishWrites();
  return print.Finish(done);
}

int RunMark(const GlobalOptions& global, CliIo io, DvhdArgs args, bool set) {
  // One number takes the path of the action dialog with its offer check; several go to the batch,
  // which gets the same set flag.
  if (args.nrs.size() > 1) return RunMarkBatch(global, io, args, set);
  args.nr = args.nrs.front();
  CliSession run(global, args.medium, io, /*read_only=*/false);
  if (!run.OpenRecognized()) return 1;
  return WithRow(run, io, args.nr, [&](const DvhdRow& row, const ops::DvhdFound& found) {
    // The action dialog's buttons.
    const ops::MarkOffer offer =
        ops::OfferMarks(found.at ? std::optional<bool>(!found.live) : std::nullopt);
    // The offer rests on what FindDvhdFile saw on the medium: a live file passes false for
    // "marked", a found but not live one true, and a file not found passes no value. The request
    // in set must match that offer, or nothing is written.
    if (!offer.Offers(set)) {
      io.err << "Fehler: " << ops::MarkNotOfferedText(set) << "\n";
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
    // Asked before any change, so a refusal leaves the entry as it is and the command fails.
    if (ops::RefuseDvhdChange(run.session(), run.confirm())) return false;
    // The rename dialog opens with the file's type; the options are typed in.
    int type_index =
        TypeIndexOfLetter(static_cast<uint8_t>(ListedTypeLetter(row.entry.type)));
    // Without --type the file keeps its listed type, because the rename below always passes a type
    // letter along with the name.
    if (args.type) type_index = TypeIndexOfOption(*args.type);
    const ops::DvhdChangeOutcome done = ops::RenameDvhdFile(
        run.session(), run.talk(), run.reopen(), row, ops::TypedDvhdName(args.new_name),
        TypeLetterOfIndex(type_index));
    // Success here means that the entry was written, not merely that a rename was tried.
    return done.written;
  });
}

}  // namespace

// The callbacks run after this function has returned, so each holds the shared pointer by value.
// Several subcommands bind the same fields, for example type and nrs, so a field added for one
// command must not change its meaning for another.
void AddDvhdCommands(CLI::App& cli, CommandList& commands) {
  auto args = std::make_shared<DvhdArgs>();
  // The letters of the type table, so a new type is offered here too.
  std::vector<std::string> type_letters;
  // The pair (1, letter) builds a string of one character, the form the parser's membership check
  // compares with.
  for (int i = 0; i < kTypeCount; ++i) type_letters.emplace_back(1, TypeLetterOfIndex(i));
  std::string letter_list;
  for (size_t i = 0; i < type_letters.size(); ++i) {
    // Joins the letters for the help text: A, B, C becomes "A, B oder C". A single letter gets no
    // separator, since the first case is tested before the last.
    letter_list += (i == 0                         ? ""
                    : i + 1 == type_letters.size() ? " oder "
                                                   : ", ") +
                   type_letters[i];
  }
  const auto type_check = CLI::IsMember(type_letters);
  // Shared by the three address options. Up to four hex digits pass, so "8000" is accepted, while
  // "0x80" fails on the x and "10000" on its length; a typed address therefore cannot exceed FFFF.
  auto hex4 = [](CLI::App* c, const char* name, std::optional<std::string>* target,
                 const char* what) {
    c->add_option(name, *target, what)
        ->check(CLI::Validator(
            [](std::string& v) {
              return v.size() <= 4 && v.find_first_not_of("0123456789abcdefABCDEF") ==
                                          std::string::npos
                         ? std::string()
                         : std::string(kHexExpectedText);
            },
            "HHHH"));
  };

  commands.emplace_back(
      AddCommand(cli, "dir", "Dateien des DVHD-Bereichs auflisten", &args->medium),
      [args](const GlobalOptions& g, CliIo io) { return RunDir(g, io, *args); });

  CLI::App* add =
      AddCommand(cli, "add", "PC-Datei dem DVHD-Bereich hinzufügen", &args->medium);
  add->add_option(
         "DATEI", args->files,
         "PC-Datei(en) (.z80, .bin, .PIX, Bilder .png, .bmp, .gif oder andere), in "
         "dieser Reihenfolge")
      ->required();
  add->add_option("--name", args->name, "Dateiname (bis 16 Zeichen)")
      ->check(AtMostCharacters(kDvhdNameLength));
  hex4(add, "--load", &args->load, "Anfangsadresse");
  hex4(add, "--end", &args->end, "Endadresse");
  hex4(add, "--start", &args->start, "Startadresse");
  add->add_option("--type", args->type, "Dateityp " + letter_list)->check(type_check);
  // Case is ignored here, unlike for --type and --format, whose values must match exactly.
  add->add_option("--dither", args->dither,
                  "Bilder schwarz-weiß: threshold (Schwelle 50 %, Vorgabe), ordered oder "
                  "floyd")
      ->check(CLI::IsMember({"threshold", "ordered", "floyd"}, CLI::ignore_case));
  commands.emplace_back(
      add, [args](const GlobalOptions& g, CliIo io) { return RunAdd(g, io, *args); });

  CLI::App* extract =
      AddCommand(cli, "extract", "DVHD-Datei als PC-Datei speichern", &args->medium);
  extract->add_option("NR", args->nrs, "laufende Nummer(n) der Datei(en) oder all")
      ->required()
      ->check(NumberOrAll());
  // Checked against the list FormatIndex searches, so a format accepted here also has an index
  // there.
  extract
      ->add_option("--format", args->format,
                   "bin, hex, z80, pix oder png (das Bild; mehrere Dateien: ohne Angabe "
                   "je Datei der Vorschlag)")
      ->check(CLI::IsMember(ExportFormatNames()));
  extract->add_option("--name", args->name, "Name der PC-Datei (ohne Endung)");
  extract->add_option("-o,--output", args->output_dir,
                      "Zielordner (.), wird angelegt, wenn er fehlt");
  commands.emplace_back(extract, [args](const GlobalOptions& g, CliIo io) {
    return RunExtract(g, io, *args);
  });

  CLI::App* del = AddCommand(cli, "delete", "Löschmarkierung setzen", &args->medium);
  del->add_option("NR", args->nrs, "laufende Nummer(n) der Datei(en)")
      ->required()
      ->check(DecimalNumber());
  commands.emplace_back(del, [args](const GlobalOptions& g, CliIo io) {
    // True sets the deletion mark; undelete shares RunMark and passes false.
    return RunMark(g, io, *args, true);
  });

  CLI::App* undel =
      AddCommand(cli, "undelete", "Löschmarkierung entfernen", &args->medium);
  undel->add_option("NR", args->nrs, "laufende Nummer(n) der Datei(en)")
      ->required()
      ->check(DecimalNumber());
  commands.emplace_back(undel, [args](const GlobalOptions& g, CliIo io) {
    return RunMark(g, io, *args, false);
  });

  CLI::App* rename = AddCommand(cli, "rename", "DVHD-Datei umbenennen", &args->medium);
  // Bound to the single nr and not to the list nrs, since one new name fits one file; rename
  // therefore has no batch form.
  rename->add_option("NR", args->nr, "laufende Nummer der Datei")
      ->required()
      ->check(DecimalNumber());
  rename->add_option("NEUNAME", args->new_name, "neuer Name (bis 16 Zeichen)")
      ->check(AtMostCharacters(kDvhdNameLength))
      ->required();
  rename->add_option("--type", args->type, "neuer Dateityp " + letter_list)
      ->check(type_check);
  commands.emplace_back(rename, [args](const GlobalOptions& g, CliIo io) {
    return RunRename(g, io, *args);
  });
}

}  // namespace sektorix
