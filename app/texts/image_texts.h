// The texts of the LCI images (core/image/lci.h): the backup question, the
// restore box with its fit rules, and the medium and target names in it.
// UTF-8.
#ifndef SEKTORIX_APP_TEXTS_IMAGE_TEXTS_H_
#define SEKTORIX_APP_TEXTS_IMAGE_TEXTS_H_

#include <cstdint>
#include <string>
#include <string_view>

#include "core/device/pc_files.h"
#include "core/image/copy.h"
#include "core/image/lci.h"

namespace sektorix {

// The subject of the backup question: "DVHD-Bereich (Spur 2-9)",
// "CPM-Bereich LW C: (ab Spur 11)", ..., "Komplettkopie".
std::string_view BackupQuestionSubject(ImageTarget target);
// "<subject> unter:\r\n\r\n<path>\r\n\r\nsichern?"
std::string BackupQuestion(ImageTarget target, std::string_view shown_path);

// "Medium 512 MB", "Medium 256 MB" or "Medium 128 MB": the module class of
// the layout window (core/medium/module_class.h).
std::string MediumText(uint32_t capacity_mb);
// "DVHD-Bereich", "Komplett-Image", " Laufwerk C:", " Laufwerk D:", ...
std::string TargetText(ImageTarget target);

// The sentence of one fit rule, and those of every rule that applied, in
// order and without a separator.
std::string_view FitRuleText(FitRule rule);
std::string FitRuleTexts(const FitResult& fit);

// What a recognized image is (ImageRecognition::kind): "16MB-CP/M-Laufwerk
// C:" (D:, E:), "Komplett-Image", "4MB-DVHD-Laufwerk" or "2MB-DVHD-Laufwerk"
// (by the file's size); "unbekannt" while it is not recognized.
std::string ImageDescription(const ImageRecognition& recognition);

// The whole restore box ("\r\n" line breaks): path, description, medium text,
// target text, the rule texts, then the question (states 0 and 2) or
// "Rückschreiben nicht möglich".
std::string RestoreMessageText(std::string_view shown_path,
                               const ImageRecognition& recognition, ImageTarget target,
                               uint32_t capacity_mb);
// The refusal a confirmed complete image gets when it turns out larger than
// the medium: the message gets "\r\nRückschreiben nicht möglich".
std::string AppendNotPossible(std::string_view message);

// --- The image menu's use cases ------------------------------------------------
inline constexpr char kSaveImageTitle[] =
    "Datei für die Ablage des Image wählen, Endung 'LCI' wird ggf. ergänzt.";
inline constexpr char kOpenImageTitle[] = "Imagedatei auswählen:";
inline constexpr char kLciFilterText[] = "AC1/LLC2-Imagedateien (*.LCI)";
// The chooser that opens an image file as the medium, and its own file type.
inline constexpr char kOpenMediumImageTitle[] = "Imagedatei öffnen";
inline constexpr char kModuleImagesFilterText[] = "Modul-Images (*.img *.raw *.bin)";
inline constexpr char kWaitLine[] = "Bitte warten, Inhalt wird neu geschrieben...";
inline constexpr char kNothingToSave[] = "Nichts zum sichern da...";
inline constexpr char kBackupDone[] = "Sicherung erfolgreich beendet";
inline constexpr char kReady[] = "Bereit";
inline constexpr char kCompleteCopyStatus[] = "Erzeuge Komplettkopie...";
inline constexpr char kWriteImageStatus[] = "Schreibe Imagedatei...";
inline constexpr char kCheckImageStatus[] = "Prüfe Imagedatei...";
inline constexpr char kRestoreCompleteStatus[] = "Rückschreiben Komplett-Image...";
inline constexpr char kRestoreStatus[] = "Rückschreiben Image...";
inline constexpr char kCheckMediumStatus[] = "Prüfe Medium...";
inline constexpr char kToWrite[] = " MB zu schreiben";
inline constexpr char kToCheck[] = " MB zu prüfen";
// A restore's progress beside the remaining megabytes: "12 MB geschrieben /
// 476 MB übersprungen" (übersprungen: the medium held them already).
std::string RestoreTallyStatus(uint32_t mb_written, uint32_t mb_unchanged);
// The restore's last log line: "12 MB geschrieben, 476 MB unverändert", and
// when comparison reads failed, "(davon 2 MB ohne Vergleich geschrieben:
// Lesefehler)" behind it.
std::string RestoreCountsLine(uint32_t mb_written, uint32_t mb_unchanged,
                              uint32_t mb_unread);
// "noch N<what>" ("noch 12 MB zu schreiben").
std::string RemainingStatus(uint32_t mb, const char* what);
// "Sichern 11088-43855", "Schreiben 1008-5039" (first and end sector).
std::string BackupRangeStatus(uint32_t first, uint32_t end);
std::string RestoreRangeStatus(uint32_t first, uint32_t end);
// "Kann Image-Datei nicht schreiben (CAUSE)"
std::string CannotWriteImageText(int error);
// The same for what the writer of `path` reported; a name that is the
// medium itself says so (PcTargetIsMediumText), a protected folder too.
std::string CannotWriteImageText(const std::string& path, const PcFileStatus& status);
// `native`: the system's own code of a failed transfer on the medium (the
// session's last transfer), named beside the cause; 0 for none.
std::string BackupFailureText(const CopyResult& r, uint32_t native = 0);
std::string RestoreFailureText(const CopyResult& r, uint32_t native = 0);
// A failed verification; `backup` names what differs from what.
std::string VerifyFailureText(const CopyResult& r, bool backup, uint32_t native = 0);
// "Sicherung abgebrochen: Imagedatei nicht abgeschlossen (CAUSE)"
std::string BackupNotCommittedText(int error);
std::string BackupNotCommittedText(const std::string& path, const PcFileStatus& status);
// "Imagedatei nicht geschrieben: PATH"
std::string ImageNotWrittenLine(const std::string& path);
// The box after a failed backup.
std::string BackupFailureBox(const std::string& failure);
// The log line of a backup whose trailer lay over data.
std::string TrailerOverDataLine(uint32_t sector);
inline constexpr char kCannotOpenImageLine[] = "kann Imagedatei nicht öffnen";
// "Die Imagedatei PATH ist der geöffnete Datenträger selbst; ..."
std::string ImageIsMediumText(const std::string& path);
inline constexpr char kNotAnImageLine[] = "Kein korrektes Image";
inline constexpr char kImageDoesNotFitLine[] = "Image passt nicht";
// The names the command line's progress line gives the phases.
inline constexpr char kBackupProgressName[] = "Sichern";
inline constexpr char kRestoreProgressName[] = "Schreiben";
inline constexpr char kVerifyProgressName[] = "Prüfen";

}  // namespace sektorix

#endif  // SEKTORIX_APP_TEXTS_IMAGE_TEXTS_H_
