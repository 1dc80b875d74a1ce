/*
 * Saves areas of the open medium as LCI files and writes such files back. Both commands run as one
 * long call: they clear outcome_, ask their questions, check areas and sizes, hand a span of
 * sectors to the copy, compare the copy in a second pass if verify_ is set, and leave the result
 * in outcome_. ProgressShown links the copying code to the progress bar, the status line and the
 * listener. The save and open choosers share file_name_buffer_, so the file picked for a restore
 * is the next name proposed for a backup.
 */
#include "app/image_commands.h"

#include <optional>
#include <span>
#include <string>
#include <vector>

#include "app/app.h"
#include "app/pc_file_text.h"
#include "app/system_error.h"
#include "app/texts/area_texts.h"
#include "app/texts/image_texts.h"
#include "core/device/pc_files.h"
#include "core/formats/pc_file.h"
#include "core/image/copy.h"
#include "core/image/lci.h"
#include "core/util/text.h"

namespace sektorix {
namespace {

constexpr char kSaveTitle[] =
    "Datei für die Ablage des Image wählen, Endung 'LCI' wird ggf. ergänzt.";
constexpr char kOpenTitle[] = "Imagedatei auswählen:";
// Stands in both file lists while a restore overwrites the medium, because the rows shown until
// then no longer describe what is on it.
constexpr char kWaitLine[] = "Bitte warten, Inhalt wird neu geschrieben...";

// Shared by the save and the open chooser, so both offer the same file pattern.
std::vector<FileFilter> LciFilters() {
  return {{"AC1/LLC2-Imagedateien (*.LCI)", "*.LCI"}};
}

// Compares the start track with exact values: 0 is the complete medium and the three CP/M
// constants are the drives. Any other track counts as the DVHD area and is not refused here, so a
// caller passing a wrong track gets a DVHD backup.
ImageTarget BackupTarget(uint32_t start_track) {
  switch (start_track) {
    case 0:
      return ImageTarget::kComplete;
    case kCpmFirstTrackC:
      return ImageTarget::kDriveC;
    case kCpmFirstTrackD:
      return ImageTarget::kDriveD;
    case kCpmFirstTrackE:
      return ImageTarget::kDriveE;
    default:
      return ImageTarget::kDvhd;
  }
}

// An error of 0 means that there is no system code to explain, and the text stays as it is;
// otherwise the system's wording follows in brackets.
std::string WithErrno(std::string text, int error) {
  if (error != 0) text += " (" + SystemErrorText(error) + ")";
  return text;
}

// The same for a failure of the image file on the PC.
std::string WithFileErrno(std::string text, int error) {
  if (error != 0) text += " (" + PcFileErrorText(error) + ")";
  return text;
}

// "nach 3 von 16 MB": where a copy stopped.
std::string Where(const CopyResult& r) {
  return " nach " + FormatUnsigned(r.mb_done) + " von " + FormatUnsigned(r.mb_total) +
         " MB";
}

// Errors of the medium and of the image file are worded by different functions, so the status
// decides which one may interpret r.error. Statuses without a sentence of their own still report
// how far the copy came.
std::string BackupFailureText(const CopyResult& r) {
  switch (r.status) {
    case CopyStatus::kMediumReadFailed:
      return WithErrno("Sicherung abgebrochen: Lesefehler auf dem Medium" + Where(r),
                       r.error);
    case CopyStatus::kFileWriteFailed:
      return WithFileErrno(
          "Sicherung abgebrochen: Schreibfehler in der Imagedatei" + Where(r), r.error);
    default:
      return WithErrno("Sicherung abgebrochen" + Where(r), r.error);
  }
}

std::string RestoreFailureText(const CopyResult& r) {
  switch (r.status) {
    case CopyStatus::kFileReadFailed:
      return WithErrno(
          "Rückschreiben abgebrochen: Lesefehler in der Imagedatei" + Where(r), r.error);
    case CopyStatus::kMediumWriteFailed:
      return WithErrno(
          "Rückschreiben abgebrochen: Schreibfehler auf dem Medium" + Where(r), r.error);
    // The one case without a position, since a copy whose image file did not open has no megabyte
    // count worth naming.
    case CopyStatus::kOpenFailed:
      return WithErrno("Rückschreiben abgebrochen: kann Imagedatei nicht öffnen",
                       r.error);
    default:
      return WithErrno("Rückschreiben abgebrochen" + Where(r), r.error);
  }
}

// A failed verification; `backup` names what differs from what.
std::string VerifyFailureText(const CopyResult& r, bool backup) {
  switch (r.status) {
    // A difference is not a system error: the text names the sector in r.sector and leaves r.error
    // out. `backup` tells which side was the copy and is therefore blamed for the difference.
    case CopyStatus::kMismatch:
      return std::string(backup
                             ? "Prüfung fehlgeschlagen: Imagedatei weicht vom Medium ab"
                             : "Prüfung fehlgeschlagen: Medium weicht vom Image ab") +
             ", erster abweichender Sektor " + FormatUnsigned(r.sector);
    case CopyStatus::kMediumReadFailed:
      return WithErrno("Prüfung abgebrochen: Lesefehler auf dem Medium" + Where(r),
                       r.error);
    case CopyStatus::kFileReadFailed:
      return WithFileErrno("Prüfung abgebrochen: Lesefehler in der Imagedatei" + Where(r),
                           r.error);
    case CopyStatus::kOpenFailed:
      return WithErrno("Prüfung abgebrochen: kann Imagedatei nicht öffnen", r.error);
    // A verification can also end with a write status. The text then says that the writing was not
    // completed, instead of reporting a difference.
    case CopyStatus::kMediumWriteFailed:
      return WithErrno("Prüfung abgebrochen: Schreiben nicht abgeschlossen", r.error);
    default:
      return WithErrno("Prüfung abgebrochen" + Where(r), r.error);
  }
}

}  // namespace

namespace {

// The ProgressBar, the remaining megabytes in status part 2 (when
// `remaining_text` is given: "noch %lu MB zu ..."), a repaint after every
// megabyte, and the listener.
class ProgressShown {
 public:
  // The bar gets one step per megabyte, so the callback has to run `total` times to fill it. The
  // full amount is shown and painted at once, before the first megabyte is through.
  ProgressShown(App& app, uint32_t total, const char* remaining_text,
                ImageCommands::Phase phase,
                const ImageCommands::ProgressListener& listener)
      : app_(app), remaining_text_(remaining_text), phase_(phase), listener_(listener) {
    app_.CreateProgressBar(static_cast<int>(total), 1);
    ShowRemaining(total);
    app_.Repaint();
  }
  // The bar lives as long as the object. The callers therefore put it in a block of its own, which
  // ends before the next bar is created and before a message box reports the result.
  ~ProgressShown() { app_.DestroyProgressBar(); }
  // A copy would destroy the same bar a second time, and the callback holds the address of this
  // one object.
  ProgressShown(const ProgressShown&) = delete;
  ProgressShown& operator=(const ProgressShown&) = delete;

  // The returned function keeps `this`, so it may be called only while the object lives. With a
  // total of 16 and 3 megabytes done it steps the bar once, shows "noch 13 MB zu ..." and passes 3
  // and 16 to the listener.
  CopyProgress Callback() {
    return [this](uint32_t done, uint32_t total) {
      app_.StepProgressBar();
      ShowRemaining(total - done);
      app_.Repaint();
      if (listener_) listener_(phase_, done, total);
    };
  }

 private:
  void ShowRemaining(uint32_t remaining) {
    // Without a text, status part 2 is left alone. A backup of a single area relies on this to
    // keep its sector range on display during the copy.
    if (remaining_text_ != nullptr) {
      app_.SetStatus(2, "noch " + FormatUnsigned(remaining) + remaining_text_);
    }
  }
  App& app_;
  // Held as a bare pointer; the callers pass string literals, which outlive the object. The text
  // starts with a space because it directly follows the number.
  const char* remaining_text_;
  ImageCommands::Phase phase_;
  // A reference to the listener stored in ImageCommands, not a copy, so that member must outlive
  // the object.
  const ImageCommands::ProgressListener& listener_;
};

// A missing buffer becomes an empty span rather than a null pointer with a length.
std::span<uint8_t> Bulk(App& app) {
  if (app.bulk_buffer() == nullptr) return {};
  return std::span<uint8_t>(app.bulk_buffer(), App::kBulkBufferSize);
}

}  // namespace

// The end track is ignored: the start track selects the target, and BackupSpan works out the
// extent from geometry and capacity. Until something is decided outcome_ stays kNone, which is
// what a caller sees after a cancelled chooser.
void ImageCommands::BackupArea(uint32_t start_track, uint32_t /*end_track*/) {
  outcome_ = Outcome::kNone;
  // Has to come first, since the steps below use the geometry and dereference the device.
  if (!app_.drive_open()) {
    app_.Ask(
        {"Fehler", "Kein Datenträger geöffnet.", Buttons::kOk, Icon::kStop, Answer::kOk});
    outcome_ = Outcome::kFailed;
    return;
  }
  const ImageTarget target = BackupTarget(start_track);
  const ImageSpan span = BackupSpan(target, app_.geometry(), app_.capacity_mb());
  // A span of zero megabytes has nothing to copy. The DVHD area and the drives also need a usable
  // geometry to be located, while the complete image is allowed without one.
  if (span.mb_count == 0 ||
      (target != ImageTarget::kComplete && !IsUsableGeometry(app_.geometry()))) {
    app_.Ask(
        {"Fehler", "Nichts zum sichern da...", Buttons::kOk, Icon::kNone, Answer::kOk});
    outcome_ = Outcome::kFailed;
    return;
  }

  // The save chooser, again after No to the overwrite question, proposing
  // the name chosen before.
  std::string path;
  for (;;) {
    std::optional<std::string> chosen =
        app_.view().ChooseSaveFile(kSaveTitle, LciFilters(), file_name_buffer_);
    if (!chosen || chosen->empty()) return;
    // The chooser gets back the name as it was typed, whereas the existence test, the questions
    // and the writer use the name returned by LciFileName.
    file_name_buffer_ = *chosen;
    path = LciFileName(*chosen);
    // Anything under the name counts, a dangling link included.
    if (!PcPathExists(path)) break;
    const Answer answer = app_.Ask({"Fehler",
                                    "Datei schon vorhanden, überschreiben?\r\n\r\n" +
                                        path + "\r\n\r'NEIN' ermöglicht neue Auswahl.",
                                    Buttons::kYesNoCancel, Icon::kStop, Answer::kYes,
                                    Question::kReplacesFile});
    if (answer == Answer::kYes) break;
    // Yes leaves the loop with this path, No goes round to the chooser again, and anything else
    // ends the command with outcome_ still kNone.
    if (answer != Answer::kNo) return;
  }
  // Set before the last question and the copy, so after a declined or failed backup it names a
  // file that may not exist.
  last_path_ = path;

  // The directory sector read at the end moves the current sector; this value puts it back.
  const uint32_t remembered = app_.current_sector();
  const std::string question = std::string(BackupQuestionSubject(target)) +
                               " unter:\r\n\r\n" + path + "\r\n\r\nsichern?";
  if (app_.Ask({"Frage", question, Buttons::kYesNo, Icon::kQuestion, Answer::kNo,
                Question::kConfirmsNewFile}) != Answer::kYes) {
    app_.set_current_sector(remembered);
    outcome_ = Outcome::kDeclined;
    return;
  }
  const bool complete = target == ImageTarget::kComplete;
  if (!complete) {
    app_.SetStatus(2, "Sichern " + FormatUnsigned(span.first_sector) + "-" +
                          FormatUnsigned(span.end_sector));
  }

  // The copy into a new file beside the chosen name, the check of that file
  // against the medium, and only then the file under its name: an
  // interrupted or failed backup leaves a file of that name as it was.
  app_.SetStatus(0, complete ? "Erzeuge Komplettkopie..." : "Schreibe Imagedatei...");
  PcWriterCreate file = PcFileWriter::Create(path);
  if (!file.writer) {
    app_.SetStatus(0, "Bereit");
    app_.LogLine(WithFileErrno("Kann Image-Datei nicht schreiben", file.status.error));
    app_.Ask({"Fehler",
              WithFileErrno("Kann Image-Datei nicht schreiben", file.status.error),
              Buttons::kOk, Icon::kNone, Answer::kOk});
    // No return here: the directory sector is still read and the current sector restored below, as
    // after a successful backup.
    outcome_ = Outcome::kFailed;
  } else {
    CopyResult result;
    {
      ProgressShown shown(app_, span.mb_count, complete ? " MB zu schreiben" : nullptr,
                          Phase::kBackup, listener_);
      result =
          BackupToFile(*app_.device(), span, *file.writer, Bulk(app_), shown.Callback());
    }
    // Doubles as the success flag. Verification needs a good copy, and the commit needs this text
    // to be still empty, so a file with a known error does not get the chosen name.
    std::string failure;
    if (!result.ok()) {
      failure = BackupFailureText(result);
    } else if (verify_) {
      app_.SetStatus(0, "Prüfe Imagedatei...");
      CopyResult check;
      {
        ProgressShown shown(app_, span.mb_count, " MB zu prüfen", Phase::kVerify,
                            listener_);
        // Reads back through the writer and not through the path, because until the commit the
        // chosen name may be absent or still belong to an older file.
        check = VerifyBackup(*app_.device(), span, *file.writer, Bulk(app_),
                             shown.Callback());
      }
      if (!check.ok()) failure = VerifyFailureText(check, /*backup=*/true);
    }
    if (failure.empty()) {
      // Completing the file can fail after a good copy and a good check, and that counts as a
      // failed backup too.
      const PcFileStatus committed = file.writer->Commit();
      if (!committed.ok()) {
        failure = WithFileErrno("Sicherung abgebrochen: Imagedatei nicht abgeschlossen",
                                committed.error);
      }
    }
    // Done before the box below, which tells the user that the image file was not written.
    file.writer.reset();  // an uncommitted file is removed
    app_.SetStatus(0, "Bereit");
    if (!failure.empty()) {
      // A file that is incomplete or differs from the medium is no backup.
      app_.LogLine(failure);
      app_.LogLine("Imagedatei nicht geschrieben: " + path);
      app_.Ask({"Fehler",
                failure +
                    "\r\n\r\nDie Imagedatei wurde nicht geschrieben; eine vorhandene "
                    "Datei dieses Namens ist unverändert.",
                Buttons::kOk, Icon::kStop, Answer::kOk});
      outcome_ = Outcome::kFailed;
    } else {
      if (result.trailer_over_data) {
        // A megabyte is 2048 sectors of 512 bytes. A span of 16 MB starting at sector 63 ends with
        // sector 63 + 32768 - 1 = 32830.
        const uint32_t last = span.first_sector + span.mb_count * 2048u - 1u;
        app_.LogLine("Achtung: Die letzten 5 Bytes von Sektor " + FormatUnsigned(last) +
                     " enthielten Daten; im Image steht dort die Kennung 'RWT', "
                     "beim Rückschreiben werden sie mit Füllbytes beschrieben.");
      }
      app_.Ask({path, "Sicherung erfolgreich beendet", Buttons::kOk, Icon::kNone,
                Answer::kOk});
      outcome_ = Outcome::kDone;
    }
  }

  // The first DVHD directory sector in the SectorBuffer and status part 2;
  // CurrentSector as before the command.
  const uint32_t directory = app_.disk_id_sector() - kDvhdDirectorySectors;
  app_.set_current_sector(directory);
  app_.ReadSector(directory);
  app_.set_current_sector(remembered);
}

void ImageCommands::RestoreImage(int target_code) { RestoreImageFile(target_code, ""); }

// Works from the cheap checks to the irreversible step: write protection and overlapping areas
// come before the chooser, recognition before the question, and the size test before the first
// write. A file passed in goes through the same checks and questions as a chosen one.
void ImageCommands::RestoreImageFile(int target_code, const std::string& dropped) {
  outcome_ = Outcome::kNone;
  if (target_code < 0 || target_code > 4) return;
  if (app_.RefuseIfReadOnly()) {
    outcome_ = Outcome::kRefused;
    return;
  }
  // The cast needs the enumerators numbered like the menu codes, and the range test above keeps
  // other values out. Further down, codes 2 to 4 become drive indexes 0 to 2, so code 3 asks about
  // the second drive.
  const auto target = static_cast<ImageTarget>(target_code);
  // The write guard: a CP/M drive is written back only while it lies apart
  // from every other area, the DVHD area only while its span keeps clear of
  // the drives. (A complete image replaces everything by design; whether a
  // span fits the medium is the fit rules' and the copy's concern.)
  if (target == ImageTarget::kDvhd) {
    const ImageSpan area = RestoreSpan(target, app_.geometry(), 0, false);
    // The area check counts in sectors, so the length in bytes is divided by 512; 1 MB gives 2048
    // sectors.
    const WriteCheck check =
        CheckSpanWrite(app_.area_map(), {area.first_sector, area.DataBytes() / 512},
                       {Area::kCpmC, Area::kCpmD, Area::kCpmE});
    if (check.verdict == WriteVerdict::kTouchesArea) {
      app_.Ask(
          {"Fehler", WriteRefusalText(check), Buttons::kOk, Icon::kStop, Answer::kOk});
      outcome_ = Outcome::kRefused;
      return;
    }
  } else if (target != ImageTarget::kComplete &&
             app_.RefuseOverlappingArea(CpmDriveArea(target_code - 2))) {
    outcome_ = Outcome::kRefused;
    return;
  }
  // Emptied before the chooser opens, so a cancelled restore also leaves the next save chooser
  // without a proposed name.
  file_name_buffer_.clear();
  std::optional<std::string> chosen =
      !dropped.empty() ? std::optional<std::string>(dropped)
                       : app_.view().ChooseOpenFile(kOpenTitle, LciFilters());
  if (!chosen || chosen->empty()) return;
  file_name_buffer_ = *chosen;
  const std::string path = *chosen;
  last_path_ = path;

  const uint32_t capacity_mb = app_.capacity_mb();
  const ImageRecognition recognition =
      RecognizeImage(path, capacity_mb, SignatureKey(app_.machine_type()));
  // Ends before any question is asked, and the lists on the screen stay as they are.
  if (recognition.state == ImageState::kCannotOpen) {
    app_.SetStatus(0, "Bereit");
    app_.LogLine("kann Imagedatei nicht öffnen");
    outcome_ = Outcome::kCannotOpen;
    return;
  }

  // The message names the path as chosen.
  const RestoreMessage message =
      ComposeRestoreMessage(path, recognition, target, capacity_mb);
  const std::string text = RestoreMessageText(path, recognition, target, capacity_mb);
  // A working copy: the size test below may turn it into kDoesNotFit, while message.state keeps
  // what the recognition found.
  ImageState state = message.state;
  std::string failure;
  auto refuse = [&](const std::string& refusal) {
    app_.Ask({"Fehler", refusal, Buttons::kOk, Icon::kStop, Answer::kOk});
    outcome_ = Outcome::kRefused;
  };

  // An image of no known kind is written only against the recognition: the
  // command line asks --force for that in addition to --yes.
  const Question question = message.state == ImageState::kUnrecognized
                                ? Question::kOverridesRecognition
                                : Question::kGuardsMedium;
  // Without a question to ask, the composed text is itself the refusal and is shown with an OK
  // button.
  if (!message.ask) {
    refuse(text);
  } else if (app_.Ask({"Anfrage", text, Buttons::kYesNo, Icon::kQuestion, Answer::kNo,
                       question}) != Answer::kYes) {
    outcome_ = Outcome::kDeclined;
  } else {
    app_.ClearList(Page::kDvhd);
    app_.ClearList(Page::kCpm);
    app_.AppendListLine(Page::kDvhd, kWaitLine);
    app_.AppendListLine(Page::kCpm, kWaitLine);

    const bool complete = target == ImageTarget::kComplete;
    const ImageSpan span = RestoreSpanFor(target, app_.geometry(), recognition);
    const std::optional<uint64_t> length = app_.device()->Length();
    // Nothing is written past the end of the medium.
    const bool fits = complete ? span.mb_count <= capacity_mb
                               : length && span.DeviceOffset() <= *length &&
                                     span.DataBytes() <= *length - span.DeviceOffset();
    if (complete) {
      app_.SetStatus(0, "Rückschreiben Komplett-Image...");
    } else {
      app_.SetStatus(0, "Rückschreiben Image...");
      app_.SetStatus(2, "Schreiben " + FormatUnsigned(span.first_sector) + "-" +
                            FormatUnsigned(span.end_sector));
    }
    CopyResult result;
    // Preset so that a copy skipped here and a copy that itself reports a lack of room end in the
    // same branch below.
    result.status = CopyStatus::kDoesNotFit;
    if (fits) {
      ProgressShown shown(app_, span.mb_count, " MB zu schreiben", Phase::kRestore,
                          listener_);
      result = RestoreFromFile(*app_.device(), span, path, Bulk(app_), shown.Callback());
    }
    if (result.status == CopyStatus::kDoesNotFit) {
      state = ImageState::kDoesNotFit;
      refuse(AppendNotPossible(text));
    } else if (!result.ok()) {
      failure = RestoreFailureText(result);
    } else if (verify_) {
      app_.SetStatus(0, "Prüfe Medium...");
      CopyResult check;
      {
        ProgressShown shown(app_, span.mb_count, " MB zu prüfen", Phase::kVerify,
                            listener_);
        check = VerifyRestore(*app_.device(), span, path, Bulk(app_), shown.Callback());
      }
      if (!check.ok()) failure = VerifyFailureText(check, /*backup=*/false);
    }
    // The refusal for lack of room has already set kRefused, which must not be overwritten by
    // kDone.
    if (state != ImageState::kDoesNotFit) {
      outcome_ = failure.empty() ? Outcome::kDone : Outcome::kFailed;
    }
  }

  app_.SetStatus(0, "Bereit");
  // Decided by the state of the image, not by the outcome: with kFits the drives are detected and
  // opened again after a declined question or a failed copy as well.
  switch (state) {
    case ImageState::kFits:
      app_.ui().cpm_drive_checked = {false, false, false};
      app_.ClearList(Page::kDvhd);
      app_.ClearList(Page::kCpm);
      app_.ClearLog();
      app_.DetectCpmDrives();
      app_.OpenSelectedDrive();
      app_.set_current_sector(app_.disk_id_sector());
      break;
    case ImageState::kUnrecognized:
      app_.LogLine("Kein korrektes Image");
      app_.LogLine("Programm neu starten!");
      break;
    case ImageState::kDoesNotFit:
      app_.LogLine("Image passt nicht");
      break;
    case ImageState::kCannotOpen:
    case ImageState::kOtherMachine:
      break;
  }
  // Comes after the switch because the kFits branch clears the log and would wipe the line.
  if (!failure.empty()) {
    app_.LogLine(failure);
    app_.Ask({"Fehler", failure, Buttons::kOk, Icon::kStop, Answer::kOk});
  }
}

}  // namespace sektorix
