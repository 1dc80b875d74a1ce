// dir, add, extract, delete, undelete and rename for the DVHD area.
#include <ostream>

#include "app/texts/dvhd_texts.h"

#include "app/dvhd_dialogs.h"
#include "cli/command.h"
#include "cli/json_output.h"
#include "cli/terminal_text.h"
#include "core/util/text.h"

namespace sektorix {
namespace {

struct DvhdArgs {
  std::string medium, file, nr, new_name, format, output_dir = ".";
  std::optional<std::string> name, load, end, start, type;
};

int TypeIndexOfOption(const std::string& letter) {
  static const std::string kLetters = "PBTQH?";
  const size_t at = kLetters.find(letter);
  return at == std::string::npos ? 0 : static_cast<int>(at);
}

int RunDir(const GlobalOptions& global, CliIo io, const DvhdArgs& args) {
  Session session(global, args.medium, io, /*read_only=*/true);
  session.Open(/*silent=*/true);
  if (!session.app().recognized()) {
    session.PrintLog();
    return 1;
  }
  const auto& lines = session.app().ui().page(Page::kDvhd).lines;
  if (global.json) {
    io.out << EscapeJsonControls(DvhdDirJson(session.app()).dump(2)) << "\n";
  } else {
    for (const std::string& line : lines) io.out << DisplayText(line) << "\n";
  }
  return lines.size() == 1 && lines[0] == "Disk zuende." ? 1 : 0;
}

int RunAdd(const GlobalOptions& global, CliIo io, const DvhdArgs& args) {
  Session session(global, args.medium, io, /*read_only=*/false);
  if (!session.OpenRecognized()) return 1;
  bool added = false;
  bool opened = false;
  session.view().on_dialog = [&](DialogModel& model) {
    auto* dialog = dynamic_cast<ImportDialog*>(&model);
    if (!dialog) return;
    opened = true;
    dialog->SetPath(args.file);
    if (args.name) dialog->SetName(*args.name);
    if (args.load) dialog->SetLoadText(*args.load);
    if (args.end) dialog->SetEndText(*args.end);
    if (args.start) dialog->SetStartText(*args.start);
    if (args.type) dialog->SetTypeIndex(TypeIndexOfOption(*args.type));
    // Add() refuses, with its message, what the window's disabled button would.
    added = dialog->Add();
  };
  session.app().PressButton(Page::kDvhd, button::kAddFile);
  session.PrintNewLog();
  if (added) {
    const auto& lines = session.app().ui().page(Page::kDvhd).lines;
    if (!lines.empty()) io.out << DisplayText(lines.back()) << "\n";
  }
  return added && opened ? 0 : 1;
}

// Opens the action dialog of line NR and hands it to `act`.
int WithActionDialog(Session& session, CliIo io, const std::string& nr,
                     const std::function<bool(DvhdActionDialog&)>& act) {
  App& app = session.app();
  const int index = FindLineByNumber(app.ui().page(Page::kDvhd).lines, nr);
  if (index < 0) {
    io.err << "Fehler: Keine Datei mit der Nummer " << TerminalLine(nr)
           << " im DVHD-Bereich."
           << "\n";
    return 1;
  }
  bool done = false;
  session.view().on_dialog = [&](DialogModel& model) {
    if (auto* action = dynamic_cast<DvhdActionDialog*>(&model)) {
      done = act(*action);
    }
  };
  app.DoubleClickLine(Page::kDvhd, index);
  session.view().on_dialog = nullptr;
  session.PrintNewLog();
  return session.Status(done);
}

int RunExtract(const GlobalOptions& global, CliIo io, const DvhdArgs& args) {
  Session session(global, args.medium, io, /*read_only=*/true);
  if (!session.OpenRecognized()) return 1;
  static const std::vector<std::string> kFormats = {"bin", "hex", "z80", "pix"};
  const int format = static_cast<int>(
      std::find(kFormats.begin(), kFormats.end(), args.format) - kFormats.begin());
  return WithActionDialog(session, io, args.nr, [&](DvhdActionDialog& action) {
    bool written = false;
    auto outer = session.view().on_dialog;
    session.view().on_dialog = [&](DialogModel& model) {
      auto* dialog = dynamic_cast<ExportDialog*>(&model);
      if (!dialog) return;
      dialog->SetFormatIndex(format);
      if (args.name) dialog->SetName(*args.name);
      dialog->SetFolder(args.output_dir);
      dialog->Extract();
      written = dialog->written();
      if (written) io.out << TerminalLine(dialog->TargetPath()) << "\n";
    };
    action.Extract();
    session.view().on_dialog = outer;
    return written;
  });
}

int RunMark(const GlobalOptions& global, CliIo io, const DvhdArgs& args, bool set) {
  Session session(global, args.medium, io, /*read_only=*/false);
  if (!session.OpenRecognized()) return 1;
  return WithActionDialog(session, io, args.nr, [&](DvhdActionDialog& action) {
    if (set ? !action.delete_enabled() : !action.undelete_enabled()) {
      io.err << "Fehler: "
             << (set ? "Die Datei trägt schon die Löschmarkierung."
                     : "Die Datei trägt keine Löschmarkierung.")
             << "\n";
      return false;
    }
    set ? action.SetMark() : action.RemoveMark();
    return action.closed();
  });
}

int RunRename(const GlobalOptions& global, CliIo io, const DvhdArgs& args) {
  Session session(global, args.medium, io, /*read_only=*/false);
  if (!session.OpenRecognized()) return 1;
  return WithActionDialog(session, io, args.nr, [&](DvhdActionDialog& action) {
    bool applied = false;
    session.view().on_dialog = [&](DialogModel& model) {
      auto* dialog = dynamic_cast<DvhdRenameDialog*>(&model);
      if (!dialog) return;
      dialog->SetName(args.new_name);
      if (args.type) dialog->SetTypeIndex(TypeIndexOfOption(*args.type));
      dialog->Apply();
      applied = dialog->applied();
    };
    action.Rename();
    return applied;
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
