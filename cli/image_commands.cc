// backup and restore.
#include "app/image_commands.h"

#include <ostream>

#include "cli/command.h"
#include "cli/progress_line.h"
#include "cli/terminal_text.h"
#include "core/device/terminal.h"

namespace sektorix {
namespace {

struct ImageArgs {
  std::string medium, area, file;
  bool no_verify = false;
  bool force = false;  // restore: write an unrecognized image too
};

// "dvhd", "C", "D", "E", "full" as backup and restore menu commands.
int BackupMenu(const std::string& area) {
  if (area == "dvhd") return menu::kBackupDvhd;
  if (area == "C") return menu::kBackupC;
  if (area == "D") return menu::kBackupD;
  if (area == "E") return menu::kBackupE;
  return menu::kBackupFull;
}
int RestoreMenu(const std::string& area) {
  if (area == "dvhd") return menu::kRestoreDvhd;
  if (area == "C") return menu::kRestoreC;
  if (area == "D") return menu::kRestoreD;
  if (area == "E") return menu::kRestoreE;
  return menu::kRestoreFull;
}

// Runs one image command of the menu on the opened session.
int RunImage(Session& session, CliIo io, const ImageArgs& args, int menu_id) {
  App& app = session.app();
  ImageCommands& images = app.images();
  images.set_verify(!args.no_verify);
  ProgressLine progress(io.err);
  if (StandardErrorIsTerminal()) {
    images.set_progress_listener(
        [&progress](ImageCommands::Phase phase, uint32_t done, uint32_t total) {
          progress.Show(phase == ImageCommands::Phase::kBackup    ? "Sichern"
                        : phase == ImageCommands::Phase::kRestore ? "Schreiben"
                                                                  : "Prüfen",
                        done, total);
        });
  }
  session.view().files.push_back(args.file);
  app.Command(menu_id);
  images.set_progress_listener(nullptr);
  session.PrintNewLog();
  return images.outcome() == ImageCommands::Outcome::kDone ? 0 : 1;
}

int RunBackup(const GlobalOptions& global, CliIo io, const ImageArgs& args) {
  Session session(global, args.medium, io, /*read_only=*/true);
  if (!session.OpenRecognized()) return 1;
  const int id = BackupMenu(args.area);
  // As in the menu: a CP/M drive that was not found cannot be saved.
  if (!session.app().ui().MenuEnabled(id)) {
    io.err << "Fehler: Laufwerk " << args.area << ": nicht gefunden."
           << "\n";
    return 1;
  }
  const int status = RunImage(session, io, args, id);
  if (status == 0) io.out << TerminalLine(session.app().images().last_path()) << "\n";
  return status;
}

int RunRestore(const GlobalOptions& global, CliIo io, const ImageArgs& args) {
  Session session(global, args.medium, io, /*read_only=*/false);
  if (!session.OpenRecognized()) return 1;
  session.view().set_force(args.force);
  return RunImage(session, io, args, RestoreMenu(args.area));
}

}  // namespace

void AddImageCommands(CLI::App& cli, CommandList& commands) {
  auto args = std::make_shared<ImageArgs>();
  const auto areas = CLI::IsMember({"dvhd", "C", "D", "E", "full"});

  CLI::App* backup =
      AddCommand(cli, "backup",
                 "DVHD-Bereich, CP/M-Laufwerk oder ganzes Medium als LCI-Datei sichern",
                 &args->medium);
  backup->add_option("AREA", args->area, "dvhd, C, D, E oder full")
      ->required()
      ->check(areas);
  backup->add_option("FILE", args->file, "Imagedatei (.LCI wird ggf. ergänzt)")
      ->required();
  backup->add_flag("--no-verify", args->no_verify, "Imagedatei nicht nachprüfen");
  commands.emplace_back(backup, [args](const GlobalOptions& g, CliIo io) {
    return RunBackup(g, io, *args);
  });

  CLI::App* restore =
      AddCommand(cli, "restore",
                 "LCI-Datei auf DVHD-Bereich, CP/M-Laufwerk oder ganzes Medium schreiben",
                 &args->medium);
  restore->add_option("AREA", args->area, "dvhd, C, D, E oder full")
      ->required()
      ->check(areas);
  restore->add_option("FILE", args->file, "Imagedatei")->required();
  restore->add_flag("--no-verify", args->no_verify,
                    "Medium nach dem Schreiben nicht prüfen");
  restore->add_flag("--force", args->force,
                    "mit --yes auch ein nicht erkanntes Image zurückschreiben");
  commands.emplace_back(restore, [args](const GlobalOptions& g, CliIo io) {
    return RunRestore(g, io, *args);
  });
}

}  // namespace sektorix
