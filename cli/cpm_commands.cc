// cpm-dir, cpm-get, cpm-put, cpm-delete, cpm-undelete and cpm-rename for the
// three CP/M drives. Each command lists the drive, finds the file's row by
// its DisplayName and runs the use case of app/ops/cpm_ops.h on that row;
// where the window would open the name dialog, the name comes from the
// command's arguments. cpm-get, cpm-put, cpm-delete and cpm-undelete also
// take several names (CP/M patterns with * and ?, or several PC files) and
// then run the batch of app/ops/batch_ops.h.
#include <ostream>

#include "app/ops/batch_ops.h"
#include "app/ops/cpm_ops.h"
#include "app/ops/file_actions.h"
#include "app/ops/guard.h"
#include "app/ops/typed_fields.h"
#include "app/texts/batch_texts.h"
#include "app/texts/cli_texts.h"
#include "app/texts/cpm_texts.h"
#include "cli/batch_output.h"
#include "cli/cli_session.h"
#include "cli/json_output.h"
#include "cli/registration.h"
#include "cli/terminal_text.h"
#include "core/cpm/cpm_actions.h"
#include "core/cpm/cpm_directory.h"
#include "core/cpm/cpm_pattern.h"
#include "core/device/terminal.h"
#include "core/util/text.h"

namespace sektorix {
namespace {

struct CpmArgs {
  std::string medium, drive, name, new_name, file, output_dir = ".";
  std::optional<std::string> put_name;
  std::vector<std::string> names, files;  // NAME... and DATEI...
};

// One name without wildcards: the one-file form of the command.
bool IsBatch(const std::vector<std::string>& names) {
  return names.size() > 1 || names.front().find_first_of("*?") != std::string::npos;
}

// DRIVE has been checked to be "C", "D" or "E".
int DriveIndex(const std::string& drive) {
  return drive == "D" ? kCpmDriveD : drive == "E" ? kCpmDriveE : kCpmDriveC;
}
std::string DriveText(const std::string& drive) { return drive + ":"; }

// Opens the medium and lists the drive; nullopt (the log printed) when the
// medium is not recognized, or when the drive's directory cannot be read.
std::optional<ops::CpmListed> OpenDrive(CliSession& run, const CpmArgs& args,
                                        bool silent) {
  if (silent) {
    run.Open(/*silent=*/true);
    if (!run.recognized()) {
      run.PrintLog();
      return std::nullopt;
    }
  } else if (!run.OpenRecognized()) {
    return std::nullopt;
  }
  // The opening has read the directory of a drive it detected a moment ago.
  const int drive = DriveIndex(args.drive);
  const std::shared_ptr<const CpmDirectory>& read_now =
      run.opened().cpm.directories[static_cast<size_t>(drive)];
  ops::CpmListed listed =
      ops::ListCpmDrive(run.session(), run.talk().log, drive, read_now.get());
  run.FinishWrites();
  run.PrintNewLog();
  if (!listed.read_ok) return std::nullopt;
  return listed;
}

enum class Want { kPreferLive, kMarked };

// A DisplayName as the list shows it: control bytes as '.'.
std::string ListedName(std::string_view display_name) {
  std::string listed(display_name);
  for (char& c : listed) {
    if (IsControlByte(static_cast<uint8_t>(c))) c = '.';
  }
  return listed;
}

constexpr int kAmbiguous = -2;

// The index of the row whose DisplayName is `name` (case ignored): a row
// without mark first, or only marked rows; -1 when none. A name is found as
// it stands on the medium or, failing that, in the form the list shows it
// (control bytes as '.'); kAmbiguous when that form stands for more than one
// name.
int FindRowByName(const std::vector<CpmRow>& rows, const std::string& name, Want want,
                  bool* other_found = nullptr) {
  const std::string wanted = ToUpperAscii(Utf8ToCp1252(name));
  for (bool listed : {false, true}) {
    int marked = -1;
    int live = -1;
    std::string matched;
    bool several = false;
    for (size_t i = 0; i < rows.size(); ++i) {
      const std::string display_name = rows[i].DisplayName();
      const std::string shown =
          ToUpperAscii(listed ? ListedName(display_name) : display_name);
      if (shown != wanted) continue;
      const std::string actual = ToUpperAscii(display_name);
      if (!matched.empty() && matched != actual) several = true;
      matched = actual;
      int& slot = rows[i].marked() ? marked : live;
      if (slot < 0) slot = static_cast<int>(i);
    }
    if (marked < 0 && live < 0) continue;
    if (several) return kAmbiguous;
    const int found = want == Want::kMarked ? marked : (live >= 0 ? live : marked);
    if (other_found) *other_found = want == Want::kMarked ? live >= 0 : false;
    return found;
  }
  if (other_found) *other_found = false;
  return -1;
}

// A drive never formatted: nothing can be added; the command that formats it.
int Unformatted(CliIo io, const CpmArgs& args, const ops::CpmListed& listed) {
  io.err << "Fehler: " << CpmUnformattedCommandText(listed.layout.letter, args.medium)
         << "\n";
  return 1;
}

int NoSuchFile(CliIo io, const CpmArgs& args, const std::string& name) {
  io.err << "Fehler: " << TerminalLine(NoCpmFileText(name, args.drive.front())) << "\n";
  return 1;
}

// -1 and kAmbiguous as a message; exit status 1.
int NotFound(CliIo io, const CpmArgs& args, const std::string& name, int index) {
  if (index == kAmbiguous) {
    io.err << "Fehler: "
           << TerminalLine(AmbiguousCpmNameText(DriveText(args.drive), name)) << "\n";
    return 1;
  }
  return NoSuchFile(io, args, name);
}

// The name dialog answered with NAME.TYP as typed into its fields; a
// refusal is printed and the dialog cancelled ("").
ops::AskCpmName NameFrom(const std::string& name_typ, CliIo io) {
  return [name_typ, io](const CpmDirectory& dir, const std::string& /*key_text*/,
                        int /*message_state*/) {
    const size_t point = name_typ.find('.');
    const std::string name = name_typ.substr(0, point);
    const std::string type = point == std::string::npos ? "" : name_typ.substr(point + 1);
    if (Utf8ToCp1252(name).size() > 8 || Utf8ToCp1252(type).size() > 3) {
      io.err << "Fehler: " << CpmNameTooLongText(name_typ) << "\n";
      return std::string();
    }
    const CpmNameCheck check =
        ValidateCpmName(Utf8ToCp1252(ops::TypedCpmField(name, 8)),
                        Utf8ToCp1252(ops::TypedCpmField(type, 3)), dir);
    if (!check.ok) {
      io.err << "Fehler: " << CpmNameProblemText(check.problem) << "\n";
      return std::string();
    }
    return check.name11;
  };
}

// Where a user would be asked for a name, the command needs --name.
ops::AskCpmName NameNeeded(CliIo io) {
  return [io](const CpmDirectory& /*dir*/, const std::string& /*key_text*/,
              int message_state) {
    const std::string message = CpmNameMessageText(message_state);
    io.err << "Fehler: "
           << (message.empty() ? std::string(kNoCpmNameFromFileText) : message)
           << kCpmNameOptionHint << "\n";
    return std::string();
  };
}

// Runs `act` on the row (as its action dialog would); then the log and the
// exit status.
int WithRow(CliSession& run, const std::function<bool()>& act) {
  const bool done = act();
  run.FinishWrites();
  run.PrintNewLog();
  return run.Status(done);
}

int RunDir(const GlobalOptions& global, CliIo io, const CpmArgs& args) {
  CliSession run(global, args.medium, io, /*read_only=*/true);
  const std::optional<ops::CpmListed> listed = OpenDrive(run, args, /*silent=*/true);
  if (!listed) return 1;
  if (global.json) {
    io.out << EscapeJsonControls(CpmDirJson(*listed).dump(2)) << "\n";
    return 0;
  }
  if (listed->unformatted) {
    io.out << CpmUnformattedCommandText(listed->layout.letter, args.medium) << "\n";
    return 0;
  }
  std::vector<std::string> lines = CpmListLines(listed->groups);
  if (lines.empty()) lines.emplace_back(kCpmEmptyListText);
  for (const std::string& line : lines) io.out << DisplayText(line) << "\n";
  return 0;
}

// The files the patterns pick on the listed drive; the patterns that pick
// none are printed as refused.
ops::CpmSelection Select(const ops::CpmListed& listed, const CpmArgs& args,
                         ops::CpmPick pick, BatchPrinter& print) {
  ops::CpmSelection selection = ops::SelectCpmFiles(listed, args.names, pick);
  print.Refused(selection.refused);
  return selection;
}

int RunGetBatch(const GlobalOptions& global, CliIo io, const CpmArgs& args) {
  CliSession run(global, args.medium, io, /*read_only=*/true);
  const std::optional<ops::CpmListed> listed = OpenDrive(run, args, /*silent=*/false);
  if (!listed) return 1;
  BatchPrinter print(io, global, BatchKind::kSaveCpm, StandardErrorIsTerminal());
  const ops::CpmSelection chosen = Select(*listed, args, ops::CpmPick::kSave, print);
  const bool no_folder = ops::RefuseOutputFolder(run.talk(), args.output_dir);
  run.PrintNewLog();
  if (no_folder) return 1;
  // The directory as listed: the command holds its lock since.
  const CpmVolume volume =
      ops::CpmBatchVolume(run.session(), run.talk().log, listed->drive, &*listed);
  ops::BatchOutcome done = ops::SaveCpmFiles(
      volume, run.talk(), chosen.rows, args.output_dir, print.Events(run.confirm()));
  return print.Finish(done);
}

int RunGet(const GlobalOptions& global, CliIo io, CpmArgs args) {
  if (IsBatch(args.names)) return RunGetBatch(global, io, args);
  args.name = args.names.front();
  CliSession run(global, args.medium, io, /*read_only=*/true);
  const std::optional<ops::CpmListed> listed = OpenDrive(run, args, /*silent=*/false);
  if (!listed) return 1;
  const std::vector<CpmRow> rows = listed->Rows();
  const int index = FindRowByName(rows, args.name, Want::kPreferLive);
  if (index < 0) return NotFound(io, args, args.name, index);
  return WithRow(run, [&] {
    if (ops::RefuseOutputFolder(run.talk(), args.output_dir)) return false;
    bool chosen = false;
    // Found in the listing's image: nothing was written since.
    const CpmVolume volume =
        ops::CpmBatchVolume(run.session(), run.talk().log, listed->drive, &*listed);
    const ops::CpmSaveOutcome done =
        ops::SaveCpmFileFrom(volume, run.talk(), rows[static_cast<size_t>(index)],
                             [&]() -> std::optional<std::string> {
                               if (chosen)
                                 return std::nullopt;  // the folder is chosen once
                               chosen = true;
                               return args.output_dir;
                             });
    if (!done.closes || !done.written) return false;
    io.out << TerminalLine(done.path) << "\n";
    return true;
  });
}

int RunPutBatch(const GlobalOptions& global, CliIo io, const CpmArgs& args) {
  if (args.put_name) {
    io.err << WrongUsageText(kNameOnlyOneFileText, "cpm-put");
    return 2;
  }
  CliSession run(global, args.medium, io, /*read_only=*/false);
  const std::optional<ops::CpmListed> listed = OpenDrive(run, args, /*silent=*/false);
  if (!listed) return 1;
  if (listed->unformatted) return Unformatted(io, args, *listed);
  BatchPrinter print(io, global, BatchKind::kAddCpm, StandardErrorIsTerminal());
  CpmVolume volume =
      ops::CpmBatchVolume(run.session(), run.talk().log, listed->drive, &*listed);
  // Where the name dialog would open, the file is refused with its message.
  ops::BatchOutcome done = ops::AddCpmFiles(
      run.session(), run.talk(), volume, args.files,
      [](const CpmDirectory&, const std::string&, int) { return std::string(); },
      /*always_ask_name=*/false, print.Events(run.confirm()));
  run.FinishWrites();
  return print.Finish(done);
}

int RunPut(const GlobalOptions& global, CliIo io, CpmArgs args) {
  if (args.files.size() > 1) return RunPutBatch(global, io, args);
  args.file = args.files.front();
  CliSession run(global, args.medium, io, /*read_only=*/false);
  const std::optional<ops::CpmListed> listed = OpenDrive(run, args, /*silent=*/false);
  if (!listed) return 1;
  if (listed->unformatted) return Unformatted(io, args, *listed);
  Session& session = run.session();
  bool added = false;
  if (!ops::RefuseCpmAdd(session, run.confirm(), *listed)) {
    const ops::CpmAddOutcome done =
        ops::AddCpmFile(session, run.talk(), *listed, args.file,
                        args.put_name ? NameFrom(*args.put_name, io) : NameNeeded(io),
                        /*always_ask_name=*/args.put_name.has_value());
    added = done.added;
    run.FinishWrites();
    run.PrintNewLog();
    if (added && done.relisted) {
      // The new file's line: the last row without mark.
      const std::vector<CpmRow> rows = done.relisted->Rows();
      for (auto it = rows.rbegin(); it != rows.rend(); ++it) {
        if (!it->marked()) {
          io.out << DisplayText(CpmListLine(*it)) << "\n";
          break;
        }
      }
    }
    return run.Status(added);
  }
  run.FinishWrites();
  run.PrintNewLog();
  return run.Status(added);
}

int RunMarkBatch(const GlobalOptions& global, CliIo io, const CpmArgs& args, bool set) {
  CliSession run(global, args.medium, io, /*read_only=*/false);
  const std::optional<ops::CpmListed> listed = OpenDrive(run, args, /*silent=*/false);
  if (!listed) return 1;
  BatchPrinter print(io, global, set ? BatchKind::kMark : BatchKind::kUnmark,
                     StandardErrorIsTerminal());
  const ops::CpmSelection chosen =
      Select(*listed, args, set ? ops::CpmPick::kMark : ops::CpmPick::kUnmark, print);
  CpmVolume volume =
      ops::CpmBatchVolume(run.session(), run.talk().log, listed->drive, &*listed);
  ops::BatchOutcome done = ops::MarkCpmFiles(
      run.session(), run.talk(), volume, chosen.rows, set, print.Events(run.confirm()));
  run.FinishWrites();
  return print.Finish(done);
}

int RunMark(const GlobalOptions& global, CliIo io, CpmArgs args, bool set) {
  if (IsBatch(args.names)) return RunMarkBatch(global, io, args, set);
  args.name = args.names.front();
  CliSession run(global, args.medium, io, /*read_only=*/false);
  const std::optional<ops::CpmListed> listed = OpenDrive(run, args, /*silent=*/false);
  if (!listed) return 1;
  const std::vector<CpmRow> rows = listed->Rows();
  bool live_found = false;
  const int index = FindRowByName(rows, args.name,
                                  set ? Want::kPreferLive : Want::kMarked, &live_found);
  if (index == kAmbiguous) return NotFound(io, args, args.name, index);
  if (index < 0) {
    // Only a file the action dialog would not offer the action for.
    if (!set && live_found) {
      io.err << "Fehler: " << ops::MarkNotOfferedText(set) << "\n";
      return 1;
    }
    return NoSuchFile(io, args, args.name);
  }
  const CpmRow& row = rows[static_cast<size_t>(index)];
  return WithRow(run, [&] {
    if (!ops::OfferMarks(row.marked()).Offers(set)) {
      io.err << "Fehler: " << ops::MarkNotOfferedText(set) << "\n";
      return false;
    }
    return ops::MarkCpmFile(run.session(), run.talk(), listed->drive, row, set).done;
  });
}

int RunRename(const GlobalOptions& global, CliIo io, const CpmArgs& args) {
  CliSession run(global, args.medium, io, /*read_only=*/false);
  const std::optional<ops::CpmListed> listed = OpenDrive(run, args, /*silent=*/false);
  if (!listed) return 1;
  const std::vector<CpmRow> rows = listed->Rows();
  const int index = FindRowByName(rows, args.name, Want::kPreferLive);
  if (index < 0) return NotFound(io, args, args.name, index);
  return WithRow(run, [&] {
    return ops::RenameCpmFile(run.session(), run.talk(), listed->drive,
                              rows[static_cast<size_t>(index)],
                              NameFrom(args.new_name, io))
        .done;
  });
}

CLI::Validator DriveLetter() {
  return CLI::Validator(
      [](std::string& v) {
        v = ToUpperAscii(v);
        return v == "C" || v == "D" || v == "E" ? std::string()
                                                : std::string(kDriveExpectedText);
      },
      "C|D|E");
}

}  // namespace

void AddCpmCommands(CLI::App& cli, CommandList& commands) {
  auto args = std::make_shared<CpmArgs>();
  auto add = [&](const char* name, const char* description) {
    CLI::App* command = AddCommand(cli, name, description, &args->medium);
    command->add_option("LAUFWERK", args->drive, "CP/M-Laufwerk C, D oder E")
        ->required()
        ->transform(DriveLetter());
    return command;
  };

  commands.emplace_back(
      add("cpm-dir", "Dateien eines CP/M-Laufwerks auflisten"),
      [args](const GlobalOptions& g, CliIo io) { return RunDir(g, io, *args); });

  CLI::App* get = add("cpm-get", "CP/M-Datei als PC-Datei speichern");
  get->add_option("NAME", args->names,
                  "Dateiname(n) NAME.TYP, auch mit * und ? (in Anführungszeichen)")
      ->required();
  get->add_option("-o,--output", args->output_dir,
                  "Zielordner (.), wird angelegt, wenn er fehlt");
  commands.emplace_back(
      get, [args](const GlobalOptions& g, CliIo io) { return RunGet(g, io, *args); });

  CLI::App* put = add("cpm-put", "PC-Datei auf ein CP/M-Laufwerk schreiben");
  put->add_option("DATEI", args->files,
                  "PC-Datei(en) (1 bis 65535 Bytes), in dieser Reihenfolge")
      ->required();
  put->add_option("--name", args->put_name, "CP/M-Name NAME.TYP (nur bei einer Datei)");
  commands.emplace_back(
      put, [args](const GlobalOptions& g, CliIo io) { return RunPut(g, io, *args); });

  CLI::App* del = add("cpm-delete", "Löschmarkierung setzen");
  del->add_option("NAME", args->names, "Dateiname(n) NAME.TYP, auch mit * und ?")
      ->required();
  commands.emplace_back(del, [args](const GlobalOptions& g, CliIo io) {
    return RunMark(g, io, *args, true);
  });

  CLI::App* undel = add("cpm-undelete", "Löschmarkierung entfernen");
  undel->add_option("NAME", args->names, "Dateiname(n) NAME.TYP, auch mit * und ?")
      ->required();
  commands.emplace_back(undel, [args](const GlobalOptions& g, CliIo io) {
    return RunMark(g, io, *args, false);
  });

  CLI::App* rename = add("cpm-rename", "CP/M-Datei umbenennen");
  rename->add_option("ALT", args->name, "bisheriger Name NAME.TYP")->required();
  rename->add_option("NEU", args->new_name, "neuer Name NAME.TYP")->required();
  commands.emplace_back(rename, [args](const GlobalOptions& g, CliIo io) {
    return RunRename(g, io, *args);
  });
}

}  // namespace sektorix
