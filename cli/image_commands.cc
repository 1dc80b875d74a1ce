// backup and restore (app/ops/image_ops.h).
#include <algorithm>
#include <ostream>

#include "app/ops/image_ops.h"
#include "app/texts/cli_texts.h"
#include "app/texts/image_texts.h"
#include "cli/cli_session.h"
#include "cli/progress_line.h"
#include "cli/registration.h"
#include "cli/terminal_text.h"
#include "core/device/terminal.h"

namespace sektorix {
namespace {

// Receives the options of both commands; a field that only one of them offers keeps its default
// for the other.
struct ImageArgs {
  std::string medium, area, file;
  // For backup this skips checking the image file, for restore checking the medium.
  bool no_verify = false;
  // Empty without --verify; the check in AddImageCommands lets through no value other than "full".
  std::string verify;      // backup: "full" reads the medium a second time
  bool force = false;      // restore: write an unrecognized image too
  bool write_all = false;  // restore: every megabyte, without comparing
};

// "dvhd", "C", "D", "E", "full" as the image target.
ImageTarget TargetOf(const std::string& area) {
  // Whatever is not matched above the last line becomes the complete medium, not an error. This
  // relies on the list of areas checked in AddImageCommands, so a new area needs a line here too,
  // or it would address the whole medium.
  if (area == "dvhd") return ImageTarget::kDvhd;
  if (area == "C") return ImageTarget::kDriveC;
  if (area == "D") return ImageTarget::kDriveD;
  if (area == "E") return ImageTarget::kDriveE;
  return ImageTarget::kComplete;
}

// The progress line on a terminal.
ops::ImageEvents Shown(ProgressLine& progress) {
  ops::ImageEvents events;
  // Without a terminal the step callback stays empty, which keeps progress out of redirected
  // output. RunRestore uses the empty callback as its test as well.
  if (!StandardErrorIsTerminal()) return events;
  // Holds the progress line by reference, so the events must not be used after it is gone.
  events.step = [&progress](ops::ImagePhase phase, uint32_t done, uint32_t total) {
    progress.Show(phase == ops::ImagePhase::kBackup    ? kBackupProgressName
                  : phase == ops::ImagePhase::kRestore ? kRestoreProgressName
                                                       : kVerifyProgressName,
                  done, total);
  };
  return events;
}

// The chooser answered with FILE, once.
ops::ChooseImageFile FileOnce(const std::string& file) {
  // The first call returns the name, later ones nullopt, so an operation that asks again gets no
  // answer instead of the same name without end. The suggestion passed in is ignored.
  return
      [file, chosen = false](const std::string&) mutable -> std::optional<std::string> {
        if (chosen) return std::nullopt;
        chosen = true;
        return file;
      };
}

int RunBackup(const GlobalOptions& global, CliIo io, const ImageArgs& args) {
  CliSession run(global, args.medium, io, /*read_only=*/true);
  if (!run.OpenRecognized()) return 1;
  const ImageTarget target = TargetOf(args.area);
  // As in the menu: a CP/M drive that was not found cannot be saved.
  const int drive = args.area == "C"   ? kCpmDriveC
                    : args.area == "D" ? kCpmDriveD
                                       : kCpmDriveE;
  if (IsCpmDrive(target) && !run.session().cpm_found()[static_cast<size_t>(drive)]) {
    io.err << "Fehler: " << DriveNotFoundText(args.area) << "\n";
    return 1;
  }
  // The log is printed here because this return skips the printing further down.
  if (target == ImageTarget::kDvhd &&
      ops::RefuseEmptyDvhdBackup(run.session(), run.confirm())) {
    run.PrintNewLog();
    return 1;
  }
  ProgressLine progress(io.err);
  std::string file_name;
  // --no-verify is tested first; with neither option given, the image file is read back once.
  const ops::BackupCheck check = args.no_verify          ? ops::BackupCheck::kNone
                                 : args.verify == "full" ? ops::BackupCheck::kFull
                                                         : ops::BackupCheck::kReadBack;
  const ops::BackupOutcome done =
      ops::BackupImage(run.session(), run.talk(), target, file_name, FileOnce(args.file),
                       check, Shown(progress));
  run.FinishWrites();
  run.PrintNewLog();
  if (done.outcome != ops::ImageOutcome::kDone) return 1;
  // Prints the path reported by the operation, not args.file, since .LCI may have been added. It
  // goes to stdout alone, so a script can read it, while progress and errors use stderr.
  io.out << TerminalLine(done.path) << "\n";
  return 0;
}

int RunRestore(const GlobalOptions& global, CliIo io, const ImageArgs& args) {
  CliSession run(global, args.medium, io, /*read_only=*/false);
  if (!run.OpenRecognized()) return 1;
  // Has to be set before RestoreImage runs, because that is where an unrecognized image is
  // accepted or refused.
  run.confirm().set_force(args.force);
  ProgressLine progress(io.err);
  std::string file_name;
  ops::ImageEvents events = Shown(progress);
  // The tally only decorates the progress line, so it is installed only if Shown supplied a step.
  if (events.step) {
    events.tally = [&progress](const RestoreTally& tally) {
      progress.set_suffix(RestoreTallyStatus(tally.mb_written, tally.mb_unchanged));
    };
    // The suffix is set before the step of the same pass is shown.
    events.step = [&progress, step = events.step](ops::ImagePhase phase, uint32_t done,
                                                  uint32_t total) {
      if (phase != ops::ImagePhase::kRestore) progress.set_suffix("");
      step(phase, done, total);
    };
  }
  // The option says what to leave out, the parameter what to do, hence the negation.
  const ops::RestoreOutcome done = ops::RestoreImage(
      run.session(), run.talk(), run.reopen(), TargetOf(args.area), file_name,
      FileOnce(args.file), !args.no_verify, events, args.write_all);
  run.FinishWrites();
  const std::vector<std::string> printed = run.PrintNewLog();
  // What was written and what the medium held already, also when the lines
  // of the new opening were not printed.
  if (done.counts) {
    // Built with the same function and compared as a whole line with what PrintNewLog returned, so
    // the counts do not appear twice. They are also printed after a failure, if there are any.
    const std::string counts = RestoreCountsLine(
        done.counts->mb_written, done.counts->mb_unchanged, done.counts->mb_unread);
    if (std::find(printed.begin(), printed.end(), counts) == printed.end()) {
      io.err << counts << "\n";
    }
  }
  return done.outcome == ops::ImageOutcome::kDone ? 0 : 1;
}

}  // namespace

void AddImageCommands(CLI::App& cli, CommandList& commands) {
  // CLI11 writes the parsed values through pointers into this object, and the handlers read them
  // later. Both handlers hold a shared pointer, which keeps it alive after this function returns.
  auto args = std::make_shared<ImageArgs>();
  const auto areas = CLI::IsMember({"dvhd", "C", "D", "E", "full"});

  CLI::App* backup =
      AddCommand(cli, "backup",
                 "DVHD-Bereich, CP/M-Laufwerk oder ganzes Medium als LCI-Datei sichern",
                 &args->medium);
  backup->add_option("BEREICH", args->area, "dvhd, C, D, E oder full")
      ->required()
      ->check(areas);
  backup->add_option("DATEI", args->file, "Imagedatei (.LCI wird ggf. ergänzt)")
      ->required();
  // Has to be added before --verify, because excludes() there looks up this flag by its name and
  // throws if it does not exist yet.
  backup->add_flag("--no-verify", args->no_verify, "Imagedatei nicht nachprüfen");
  backup
      ->add_option("--verify", args->verify,
                   "full: Medium ein zweites Mal lesen und Byte für Byte mit der "
                   "Imagedatei vergleichen (sonst wird nur die Imagedatei "
                   "zurückgelesen)")
      ->check(CLI::IsMember({"full"}))
      ->excludes("--no-verify");
  // The values are still defaults at this point; they are read when the handler runs after the
  // parse.
  commands.emplace_back(backup, [args](const GlobalOptions& g, CliIo io) {
    return RunBackup(g, io, *args);
  });

  CLI::App* restore =
      AddCommand(cli, "restore",
                 "LCI-Datei auf DVHD-Bereich, CP/M-Laufwerk oder ganzes Medium schreiben",
                 &args->medium);
  restore->add_option("BEREICH", args->area, "dvhd, C, D, E oder full")
      ->required()
      ->check(areas);
  restore->add_option("DATEI", args->file, "Imagedatei")->required();
  restore->add_flag("--no-verify", args->no_verify,
                    "Medium nach dem Schreiben nicht prüfen");
  restore->add_flag("--write-all", args->write_all,
                    "jedes Megabyte schreiben (sonst nur, was sich vom Medium "
                    "unterscheidet)");
  restore->add_flag("--force", args->force,
                    "mit --yes auch ein nicht erkanntes Image zurückschreiben");
  commands.emplace_back(restore, [args](const GlobalOptions& g, CliIo io) {
    return RunRestore(g, io, *args);
  });
}

}  // namespace sektorix
