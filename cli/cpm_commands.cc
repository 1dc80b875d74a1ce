// cpm-dir, cpm-get, cpm-put, cpm-delete, cpm-undelete and cpm-rename for the
// three CP/M drives. Each command presses the drive's button, finds the file's
// list line by its DisplayName and drives the page's dialogs as a user would.
#include <ostream>

#include "app/texts/cpm_texts.h"
#include "app/cpm_area.h"
#include "app/cpm_dialogs.h"
#include "cli/command.h"
#include "cli/json_output.h"
#include "cli/terminal_text.h"
#include "core/cpm/cpm_directory.h"
#include "core/util/text.h"

namespace sektorix {
namespace {

struct CpmArgs {
  std::string medium, drive, name, new_name, file, output_dir = ".";
  std::optional<std::string> put_name;
};

// DRIVE has been checked to be "C", "D" or "E".
int DriveIndex(const std::string& drive) {
  return drive == "D" ? kCpmDriveD : drive == "E" ? kCpmDriveE : kCpmDriveC;
}
std::string DriveText(const std::string& drive) { return drive + ":"; }

// Opens the medium (for reading only when `read_only`) and lists the drive.
bool OpenDrive(Session& session, const CpmArgs& args, bool silent) {
  if (silent) {
    session.Open(/*silent=*/true);
    if (!session.app().recognized()) {
      session.PrintLog();
      return false;
    }
  } else if (!session.OpenRecognized()) {
    return false;
  }
  session.app().PressButton(Page::kCpm, button::kDriveC + DriveIndex(args.drive));
  session.PrintNewLog();
  return session.app().cpm().directory_ok();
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

// The index of the list line whose DisplayName is `name` (case ignored): a
// line without mark first, or only marked lines; -1 when none. A name is
// found as it stands on the medium or, failing that, in the form the list
// shows it (control bytes as '.'); kAmbiguous when that form stands for
// more than one name.
int FindLineByName(const std::vector<std::string>& lines, const std::string& name,
                   Want want, bool* other_found = nullptr) {
  const std::string wanted = ToUpperAscii(Utf8ToCp1252(name));
  for (bool listed : {false, true}) {
    int marked = -1;
    int live = -1;
    std::string matched;
    bool several = false;
    for (size_t i = 0; i < lines.size(); ++i) {
      std::optional<CpmListLineInfo> info = ParseCpmListLine(lines[i]);
      if (!info) continue;
      const std::string shown =
          ToUpperAscii(listed ? ListedName(info->display_name) : info->display_name);
      if (shown != wanted) continue;
      const std::string actual = ToUpperAscii(info->display_name);
      if (!matched.empty() && matched != actual) several = true;
      matched = actual;
      int& slot = info->marked ? marked : live;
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

int NoSuchFile(CliIo io, const CpmArgs& args, const std::string& name) {
  io.err << "Fehler: Keine Datei " << TerminalLine(name) << " auf Laufwerk "
         << DriveText(args.drive) << "."
         << "\n";
  return 1;
}

// -1 and kAmbiguous as a message; exit status 1.
int NotFound(CliIo io, const CpmArgs& args, const std::string& name, int index) {
  if (index == kAmbiguous) {
    io.err << "Fehler: Mehrere Dateien auf Laufwerk " << DriveText(args.drive)
           << " werden als " << TerminalLine(name)
           << " angezeigt; der Name ist nicht eindeutig."
           << "\n";
    return 1;
  }
  return NoSuchFile(io, args, name);
}

// Fills the name dialog from NAME.TYP and presses "&umbenennen"; a refusal
// is printed and the dialog cancelled.
void FillNameDialog(CpmNameDialog& dialog, const std::string& name_typ, CliIo io) {
  const size_t point = name_typ.find('.');
  const std::string name = name_typ.substr(0, point);
  const std::string type = point == std::string::npos ? "" : name_typ.substr(point + 1);
  if (Utf8ToCp1252(name).size() > 8 || Utf8ToCp1252(type).size() > 3) {
    io.err
        << "Fehler: Ein CP/M-Name hat höchstens 8 Zeichen und einen Typ von höchstens 3 "
           "Zeichen: "
        << name_typ << "\n";
    dialog.Close();
    return;
  }
  dialog.SetName(name);
  dialog.SetType(type);
  dialog.Apply();
  if (!dialog.closed()) {
    io.err << "Fehler: " << dialog.message() << "\n";
    dialog.Close();
  }
}

// Opens the action dialog of list line `index` and hands it to `act`; name
// dialogs opened meanwhile go to `names` (or are cancelled).
int WithActionDialog(Session& session, int index,
                     const std::function<bool(CpmActionDialog&)>& act,
                     const std::function<void(CpmNameDialog&)>& names = nullptr) {
  bool done = false;
  session.view().on_dialog = [&](DialogModel& model) {
    if (auto* action = dynamic_cast<CpmActionDialog*>(&model)) {
      done = act(*action);
    } else if (auto* dialog = dynamic_cast<CpmNameDialog*>(&model)) {
      if (names) {
        names(*dialog);
      } else {
        dialog->Close();
      }
    }
  };
  session.app().DoubleClickLine(Page::kCpm, index);
  session.view().on_dialog = nullptr;
  session.PrintNewLog();
  return session.Status(done);
}

const std::vector<std::string>& CpmLines(Session& session) {
  return session.app().ui().page(Page::kCpm).lines;
}

int RunDir(const GlobalOptions& global, CliIo io, const CpmArgs& args) {
  Session session(global, args.medium, io, /*read_only=*/true);
  if (!OpenDrive(session, args, /*silent=*/true)) return 1;
  if (global.json) {
    const int drive = session.app().cpm().selected_drive();
    io.out << EscapeJsonControls(
                  CpmDirJson(session.app(), static_cast<char>('C' + std::max(drive, 0)))
                      .dump(2))
           << "\n";
    return 0;
  }
  for (const std::string& line : CpmLines(session)) io.out << DisplayText(line) << "\n";
  return 0;
}

int RunGet(const GlobalOptions& global, CliIo io, const CpmArgs& args) {
  Session session(global, args.medium, io, /*read_only=*/true);
  if (!OpenDrive(session, args, /*silent=*/false)) return 1;
  const int index = FindLineByName(CpmLines(session), args.name, Want::kPreferLive);
  if (index < 0) return NotFound(io, args, args.name, index);
  return WithActionDialog(session, index, [&](CpmActionDialog& action) {
    session.view().folders = {args.output_dir};
    action.Extract();
    session.view().folders.clear();
    if (action.done()) io.out << TerminalLine(action.written_path()) << "\n";
    return action.done();
  });
}

int RunPut(const GlobalOptions& global, CliIo io, const CpmArgs& args) {
  Session session(global, args.medium, io, /*read_only=*/false);
  if (!OpenDrive(session, args, /*silent=*/false)) return 1;
  CpmArea& cpm = session.app().cpm();
  cpm.set_always_ask_name(args.put_name.has_value());
  session.view().files = {args.file};
  session.view().on_dialog = [&](DialogModel& model) {
    auto* dialog = dynamic_cast<CpmNameDialog*>(&model);
    if (!dialog) return;
    if (args.put_name) {
      FillNameDialog(*dialog, *args.put_name, io);
      return;
    }
    // Where a user would be asked for a name, the command needs --name.
    io.err << "Fehler: "
           << (dialog->message().empty()
                   ? std::string("Aus dem Dateinamen lässt sich kein CP/M-Name bilden.")
                   : dialog->message())
           << " (--name NAME.TYP)"
           << "\n";
    dialog->Close();
  };
  session.app().PressButton(Page::kCpm, button::kAddFile);
  session.view().on_dialog = nullptr;
  session.PrintNewLog();
  const bool added = cpm.last_add_ok();
  if (added) {
    // The new file's line: the last group without mark of that name.
    const auto& lines = CpmLines(session);
    for (auto it = lines.rbegin(); it != lines.rend(); ++it) {
      std::optional<CpmListLineInfo> info = ParseCpmListLine(*it);
      if (info && !info->marked) {
        io.out << DisplayText(*it) << "\n";
        break;
      }
    }
  }
  return session.Status(added);
}

int RunMark(const GlobalOptions& global, CliIo io, const CpmArgs& args, bool set) {
  Session session(global, args.medium, io, /*read_only=*/false);
  if (!OpenDrive(session, args, /*silent=*/false)) return 1;
  bool live_found = false;
  const int index = FindLineByName(CpmLines(session), args.name,
                                   set ? Want::kPreferLive : Want::kMarked, &live_found);
  if (index == kAmbiguous) return NotFound(io, args, args.name, index);
  if (index < 0) {
    if (!set && live_found) {
      io.err << "Fehler: Die Datei trägt keine Löschmarkierung."
             << "\n";
      return 1;
    }
    return NoSuchFile(io, args, args.name);
  }
  return WithActionDialog(session, index, [&](CpmActionDialog& action) {
    if (set && !action.delete_enabled()) {
      io.err << "Fehler: Die Datei trägt schon die Löschmarkierung."
             << "\n";
      return false;
    }
    set ? action.SetMark() : action.RemoveMark();
    return action.done();
  });
}

int RunRename(const GlobalOptions& global, CliIo io, const CpmArgs& args) {
  Session session(global, args.medium, io, /*read_only=*/false);
  if (!OpenDrive(session, args, /*silent=*/false)) return 1;
  const int index = FindLineByName(CpmLines(session), args.name, Want::kPreferLive);
  if (index < 0) return NotFound(io, args, args.name, index);
  return WithActionDialog(
      session, index,
      [&](CpmActionDialog& action) {
        action.Rename();
        return action.done();
      },
      [&](CpmNameDialog& dialog) { FillNameDialog(dialog, args.new_name, io); });
}

CLI::Validator DriveLetter() {
  return CLI::Validator(
      [](std::string& v) {
        v = ToUpperAscii(v);
        return v == "C" || v == "D" || v == "E"
                   ? std::string()
                   : std::string("Laufwerk C, D oder E erwartet");
      },
      "C|D|E");
}

}  // namespace

void AddCpmCommands(CLI::App& cli, CommandList& commands) {
  auto args = std::make_shared<CpmArgs>();
  auto add = [&](const char* name, const char* description) {
    CLI::App* command = AddCommand(cli, name, description, &args->medium);
    command->add_option("DRIVE", args->drive, "CP/M-Laufwerk C, D oder E")
        ->required()
        ->transform(DriveLetter());
    return command;
  };

  commands.emplace_back(
      add("cpm-dir", "Dateien eines CP/M-Laufwerks auflisten"),
      [args](const GlobalOptions& g, CliIo io) { return RunDir(g, io, *args); });

  CLI::App* get = add("cpm-get", "CP/M-Datei als PC-Datei speichern");
  get->add_option("NAME", args->name, "Dateiname NAME.TYP")->required();
  get->add_option("-o,--output", args->output_dir, "Zielordner (.)");
  commands.emplace_back(
      get, [args](const GlobalOptions& g, CliIo io) { return RunGet(g, io, *args); });

  CLI::App* put = add("cpm-put", "PC-Datei auf ein CP/M-Laufwerk schreiben");
  put->add_option("FILE", args->file, "PC-Datei (1 bis 65535 Bytes)")->required();
  put->add_option("--name", args->put_name, "CP/M-Name NAME.TYP");
  commands.emplace_back(
      put, [args](const GlobalOptions& g, CliIo io) { return RunPut(g, io, *args); });

  CLI::App* del = add("cpm-delete", "Löschmarkierung setzen");
  del->add_option("NAME", args->name, "Dateiname NAME.TYP")->required();
  commands.emplace_back(del, [args](const GlobalOptions& g, CliIo io) {
    return RunMark(g, io, *args, true);
  });

  CLI::App* undel = add("cpm-undelete", "Löschmarkierung entfernen");
  undel->add_option("NAME", args->name, "Dateiname NAME.TYP")->required();
  commands.emplace_back(undel, [args](const GlobalOptions& g, CliIo io) {
    return RunMark(g, io, *args, false);
  });

  CLI::App* rename = add("cpm-rename", "CP/M-Datei umbenennen");
  rename->add_option("OLD", args->name, "bisheriger Name NAME.TYP")->required();
  rename->add_option("NEW", args->new_name, "neuer Name NAME.TYP")->required();
  commands.emplace_back(rename, [args](const GlobalOptions& g, CliIo io) {
    return RunRename(g, io, *args);
  });
}

}  // namespace sektorix
