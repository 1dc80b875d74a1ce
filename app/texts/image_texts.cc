/*
 * Composes the German UTF-8 messages for saving, restoring and verifying LCI images. Before a
 * restore, RestoreMessageText takes the decision from ComposeRestoreMessage and builds the box
 * around it from the image, medium, target and rule texts. After a copy, the status in CopyResult
 * selects the sentence, Where adds how far it got, and WithErrno or WithFileErrno adds the cause
 * in brackets. The functions hold no state and do no I/O; callers must pass results that are
 * already final.
 */
#include "app/texts/image_texts.h"

#include "app/texts/pc_file_texts.h"
#include "app/texts/system_texts.h"
#include "core/medium/module_class.h"
#include "core/util/text.h"

namespace sektorix {

// kComplete leaves the switch and shares the last return with any value outside the enumerators,
// so "Komplettkopie" is also the fallback.
std::string_view BackupQuestionSubject(ImageTarget target) {
  switch (target) {
    case ImageTarget::kDvhd:
      return "DVHD-Bereich (Spur 2-9)";
    case ImageTarget::kDriveC:
      return "CPM-Bereich LW C: (ab Spur 11)";
    case ImageTarget::kDriveD:
      return "CPM-Bereich LW D: (ab Spur 150)";
    case ImageTarget::kDriveE:
      return "CPM-Bereich LW E: (ab Spur 300)";
    case ImageTarget::kComplete:
      break;
  }
  return "Komplettkopie";
}

std::string BackupQuestion(ImageTarget target, std::string_view shown_path) {
  std::string text(BackupQuestionSubject(target));
  text += " unter:\r\n\r\n";
  text += shown_path;
  text += "\r\n\r\nsichern?";
  return text;
}

std::string MediumText(uint32_t capacity_mb) {
  // Shows the nominal size of the layout class, not capacity_mb itself, so the number can differ
  // from the measured capacity.
  return "Medium " + FormatUnsigned(LayoutClassOf(capacity_mb).nominal_mb) + " MB";
}

std::string TargetText(ImageTarget target) {
  switch (target) {
    case ImageTarget::kDvhd:
      return "DVHD-Bereich";
    case ImageTarget::kComplete:
      return "Komplett-Image";
    default:
      break;
  }
  std::string text = " Laufwerk ";
  // The enumerator's value is the offset from 'A', so the drive targets must keep their values: 2
  // gives 'C', 3 gives 'D'. Renumbering ImageTarget would silently rename the drives here and in
  // ImageDescription.
  text += static_cast<char>('A' + static_cast<int>(target));
  text += ':';
  return text;
}

std::string_view FitRuleText(FitRule rule) {
  switch (rule) {
    case FitRule::kCpmImageOnDvhd:
      return "Ein CP/M-Image kann nicht in den DVHD-Bereich geschrieben werden.";
    case FitRule::kDvhdImageOnCpm:
      return "Ein DVHD-Image kann nicht in den CPM-Bereich geschrieben werden.";
    case FitRule::kSectorsPerTrack:
      return "Medium und Image haben unterschiedliche Anzahl Sect/Spur.";
    case FitRule::kDriveCNeedsC:
      return "Laufwerk C: kann nur mit einem C:-Image beschrieben werden.";
    case FitRule::kCOnDOrE:
      return "Ein C:-Image kann nicht auf D: oder E: geschrieben.";
    case FitRule::kNotComplete:
      return "Das Image ist keine Komplettkopie.";
    case FitRule::kClass:
      return "Die Größe des Komplettimages passt nicht zur Mediengröße.";
  }
  return "";
}

// The sentences are joined as they stand, each closed by its own full stop. With no rule in `fit`
// the result is empty and adds nothing to the restore box.
std::string FitRuleTexts(const FitResult& fit) {
  std::string texts;
  for (FitRule rule : fit.rules) texts += FitRuleText(rule);
  return texts;
}

std::string ImageDescription(const ImageRecognition& recognition) {
  // `kind` is optional and is dereferenced below, so the unrecognized case has to leave first.
  if (!recognition.kind) return "unbekannt";
  switch (*recognition.kind) {
    case ImageTarget::kDvhd:
      // Integer division drops a remainder: a file of four and a half times kMegabyte is still
      // called "4MB-DVHD-Laufwerk".
      return FormatUnsigned(recognition.size / kMegabyte) + "MB-DVHD-Laufwerk";
    case ImageTarget::kComplete:
      return "Komplett-Image";
    default:
      break;
  }
  std::string text = "16MB-CP/M-Laufwerk ";
  // Same offset from 'A' as in TargetText.
  text += static_cast<char>('A' + static_cast<int>(*recognition.kind));
  text += ':';
  return text;
}

// The line break belongs to the appended part, so `message` should come without one at its end.
std::string AppendNotPossible(std::string_view message) {
  std::string text(message);
  text += "\r\nRückschreiben nicht möglich";
  return text;
}

std::string RestoreMessageText(std::string_view shown_path,
                               const ImageRecognition& recognition, ImageTarget target,
                               uint32_t capacity_mb) {
  // The decision is made once, here; the code below just words msg.state and msg.fit and doesn't
  // judge the image again.
  const RestoreMessage msg =
      ComposeRestoreMessage(shown_path, recognition, target, capacity_mb);
  std::string text(shown_path);
  text += "\r\n\r\nAusgewähltes Image: \t";
  text += ImageDescription(recognition);
  text += "\r\nAktuelles Ziel-Laufwerk:\t";
  text += MediumText(capacity_mb);
  text += "; ";
  // TargetText starts its drive names with a space, so "; " and " Laufwerk C:" leave two spaces
  // between them.
  text += TargetText(target);
  text += "\r\n\r\n";
  // Comes before the state's sentence, so the reasons stand above the question or the refusal.
  text += FitRuleTexts(msg.fit);
  // Two states ask a question and return at once. The others leave the switch and get the refusal,
  // so a new state that allows writing must return here as well.
  switch (msg.state) {
    case ImageState::kFits:
      return text + "Image auf Medium zurückschreiben?";
    case ImageState::kUnrecognized:
      return text +
             "Kein von diesem Tool erzeugtes Image.\r\nRückschreiben trotzdem versuchen?";
    case ImageState::kOtherMachine:
      text += "Passt nicht: AC1-Image und LLC2-Medium oder umgekehrt.";
      break;
    // These add no sentence of their own; whatever rule texts msg.fit gave already stand in the
    // box.
    case ImageState::kDoesNotFit:
    case ImageState::kCannotOpen:
      break;
  }
  return AppendNotPossible(text);
}

namespace {

// `error` decides whether a bracket appears: with 0 the text stays as it is, even if `native` is
// set. `native` belongs to the medium's last transfer, so callers leave it out for failures of the
// image file.
std::string WithErrno(std::string text, int error, uint32_t native = 0) {
  if (error != 0) text += " (" + SystemErrorText(error, native) + ")";
  return text;
}

// The same for a failure of the image file on the PC.
std::string WithFileErrno(std::string text, int error) {
  if (error != 0) text += " (" + PcFileErrorText(error) + ")";
  return text;
}

// "nach 3 von 16 MB": where a copy stopped.
std::string Where(const CopyResult& r) {
  // Starts with a space, so it can follow a sentence directly: mb_done 3 and mb_total 16 give "
  // nach 3 von 16 MB".
  return " nach " + FormatUnsigned(r.mb_done) + " von " + FormatUnsigned(r.mb_total) +
         " MB";
}

}  // namespace

std::string BackupFailureText(const CopyResult& r, uint32_t native) {
  // Just the medium's branch passes `native` on; with a file error it would name the code of an
  // unrelated transfer.
  switch (r.status) {
    case CopyStatus::kMediumReadFailed:
      return WithErrno("Sicherung abgebrochen: Lesefehler auf dem Medium" + Where(r),
                       r.error, native);
    case CopyStatus::kFileWriteFailed:
      return WithFileErrno(
          "Sicherung abgebrochen: Schreibfehler in der Imagedatei" + Where(r), r.error);
    // Statuses without a sentence of their own still report how far the copy got, and the cause if
    // there is one.
    default:
      return WithErrno("Sicherung abgebrochen" + Where(r), r.error);
  }
}

std::string RestoreFailureText(const CopyResult& r, uint32_t native) {
  switch (r.status) {
    case CopyStatus::kFileReadFailed:
      return WithErrno(
          "Rückschreiben abgebrochen: Lesefehler in der Imagedatei" + Where(r), r.error);
    // A file that ended early is no system error, so no cause is added, just the position.
    case CopyStatus::kFileShort:
      return "Rückschreiben abgebrochen: Die Imagedatei ist kürzer geworden, seit sie "
             "erkannt wurde" +
             Where(r);
    case CopyStatus::kMediumWriteFailed:
      return WithErrno(
          "Rückschreiben abgebrochen: Schreibfehler auf dem Medium" + Where(r), r.error,
          native);
    // Without Where, because the image could not be opened and there is no progress to tell.
    case CopyStatus::kOpenFailed:
      return WithErrno("Rückschreiben abgebrochen: kann Imagedatei nicht öffnen",
                       r.error);
    default:
      return WithErrno("Rückschreiben abgebrochen" + Where(r), r.error);
  }
}

// A failed verification; `backup` names what differs from what.
std::string VerifyFailureText(const CopyResult& r, bool backup, uint32_t native) {
  switch (r.status) {
    // Both sides were readable but differ, so the text names the first differing sector instead of
    // a cause. `backup` tells which side is the copy: the file after a backup, the medium after a
    // restore.
    case CopyStatus::kMismatch:
      return std::string(backup
                             ? "Prüfung fehlgeschlagen: Imagedatei weicht vom Medium ab"
                             : "Prüfung fehlgeschlagen: Medium weicht vom Image ab") +
             ", erster abweichender Sektor " + FormatUnsigned(r.sector);
    case CopyStatus::kMediumReadFailed:
      return WithErrno("Prüfung abgebrochen: Lesefehler auf dem Medium" + Where(r),
                       r.error, native);
    case CopyStatus::kFileReadFailed:
      return WithFileErrno("Prüfung abgebrochen: Lesefehler in der Imagedatei" + Where(r),
                           r.error);
    case CopyStatus::kOpenFailed:
      return WithErrno("Prüfung abgebrochen: kann Imagedatei nicht öffnen", r.error);
    // In a verification this status means that the writing before it was not completed, hence a
    // sentence about writing rather than about comparing.
    case CopyStatus::kMediumWriteFailed:
      return WithErrno("Prüfung abgebrochen: Schreiben nicht abgeschlossen", r.error,
                       native);
    default:
      return WithErrno("Prüfung abgebrochen" + Where(r), r.error);
  }
}

// `what` brings its own leading space, as kToWrite and kToCheck do: 12 and " MB zu prüfen" give
// "noch 12 MB zu prüfen". It must not be null.
std::string RemainingStatus(uint32_t mb, const char* what) {
  return "noch " + FormatUnsigned(mb) + what;
}

// Both numbers are printed as given. In the header's example, 11088-43855, the range is inclusive:
// 43855 - 11088 + 1 = 32768 sectors of 512 bytes, which is 16 MB. So `end` is the last sector, not
// the one behind it.
std::string BackupRangeStatus(uint32_t first, uint32_t end) {
  return "Sichern " + FormatUnsigned(first) + "-" + FormatUnsigned(end);
}

std::string RestoreRangeStatus(uint32_t first, uint32_t end) {
  return "Schreiben " + FormatUnsigned(first) + "-" + FormatUnsigned(end);
}

// For callers that have just an error number; the overload with the path can also word the reasons
// carried by PcFileStatus.
std::string CannotWriteImageText(int error) {
  return WithFileErrno("Kann Image-Datei nicht schreiben", error);
}

std::string CannotWriteImageText(const std::string& path, const PcFileStatus& status) {
  return PcFileFailureText("Kann Image-Datei nicht schreiben", path, status);
}

// Concerns the last step of a backup, completing the file, not the copying; no position is given
// therefore.
std::string BackupNotCommittedText(int error) {
  return WithFileErrno("Sicherung abgebrochen: Imagedatei nicht abgeschlossen", error);
}

std::string BackupNotCommittedText(const std::string& path, const PcFileStatus& status) {
  return PcFileFailureText("Sicherung abgebrochen: Imagedatei nicht abgeschlossen", path,
                           status);
}

std::string ImageNotWrittenLine(const std::string& path) {
  return "Imagedatei nicht geschrieben: " + path;
}

// Promises that an existing file of that name is unchanged, so it may be used just where the
// backup has not replaced the target file.
std::string BackupFailureBox(const std::string& failure) {
  return failure +
         "\r\n\r\nDie Imagedatei wurde nicht geschrieben; eine vorhandene Datei dieses "
         "Namens ist unverändert.";
}

std::string TrailerOverDataLine(uint32_t sector) {
  return "Achtung: Die letzten 5 Bytes von Sektor " + FormatUnsigned(sector) +
         " enthielten Daten; im Image steht dort die Kennung 'RWT', beim Rückschreiben "
         "werden sie mit Füllbytes beschrieben.";
}

std::string RestoreTallyStatus(uint32_t mb_written, uint32_t mb_unchanged) {
  return std::to_string(mb_written) + " MB geschrieben / " +
         std::to_string(mb_unchanged) + " MB übersprungen";
}

// mb_unread is presented as a share of what was written and is not added to it: 12, 476 and 2 give
// "12 MB geschrieben, 476 MB unverändert (davon 2 MB ohne Vergleich geschrieben: Lesefehler)".
// With 0 the bracket is left out.
std::string RestoreCountsLine(uint32_t mb_written, uint32_t mb_unchanged,
                              uint32_t mb_unread) {
  std::string line = std::to_string(mb_written) + " MB geschrieben, " +
                     std::to_string(mb_unchanged) + " MB unverändert";
  if (mb_unread > 0) {
    line += " (davon " + std::to_string(mb_unread) +
            " MB ohne Vergleich geschrieben: Lesefehler)";
  }
  return line;
}

// Words the refusal; that `path` and the open medium are the same has to be established by the
// caller.
std::string ImageIsMediumText(const std::string& path) {
  return "Die Imagedatei " + path +
         " ist der geöffnete Datenträger selbst; er wird nicht aus sich selbst "
         "zurückgeschrieben. Bitte eine andere Imagedatei wählen.";
}

}  // namespace sektorix
