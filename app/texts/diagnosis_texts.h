// The German texts of the diagnosis (core/device/diagnosis.h) and of
// discovery's verdicts: the group titles, the labels of the facts, the
// values as the report shows them, and the lines for failed calls with the
// text the program would show for them. UTF-8.
#ifndef SEKTORIX_APP_TEXTS_DIAGNOSIS_TEXTS_H_
#define SEKTORIX_APP_TEXTS_DIAGNOSIS_TEXTS_H_

#include <string>

#include "core/device/diagnosis.h"
#include "core/device/discovery.h"
#include "core/device/pc_files.h"

namespace sektorix {

// Why a disk is offered or not: "angeboten", "kein USB-Gerät und kein
// Wechseldatenträger" ...
std::string DiskVerdictText(DiskVerdict verdict);
// The line of the window's log for a drive discovery left out:
// "ausgeschlossen: \\.\PhysicalDrive2 Acme Reader (953 MB: falsche Größe, nicht
// 101 bis 599 MB)".
std::string SkippedDriveLine(const DiskFacts& disk);

// "[Laufwerk \\.\PhysicalDrive1]", "[System]".
std::string DiagnosisGroupTitle(const DiagnosisGroup& group);
// "Bustyp", or the key itself where it names a system call.
std::string DiagnosisLabel(const std::string& key);
// The value as the report shows it: "ja", "7 (USB)", "nicht gesetzt",
// "braucht Administratorrechte", and for a failed call "fehlgeschlagen:
// Windows-Fehler 5 (0x5) „…“, errno 13, Meldung: „Zugriff verweigert …“".
std::string DiagnosisValueText(const DiagnosisFact& fact);
// The text the program shows for a failed call (SystemErrorText).
std::string DiagnosisFailureText(const DiagnosisFact& fact);

inline constexpr char kDiagnosisTitle[] = "Sektorix-Diagnose";

// --- "Fehler melden" in the window -------------------------------------------
inline constexpr char kReportCaption[] = "Fehler melden";
inline constexpr char kReportStatus[] = "Diagnose...";
// The report's folder (then "-YYYYMMDD-HHMMSS") and its files.
inline constexpr char kReportFolderName[] = "Sektorix-Fehlerbericht";
inline constexpr char kReportJsonName[] = "diag.json";
inline constexpr char kReportTextName[] = "diag.txt";
inline constexpr char kReportLogName[] = "Protokoll.txt";
// "Fehlerbericht: FOLDER" (the log).
std::string ReportWrittenLine(const std::string& folder);
// The box that names the folder where the view cannot show it.
std::string ReportWrittenText(const std::string& folder);
// The box when the report could not be written: what PcFileFailureText says.
std::string ReportNotWrittenText(const std::string& path, const PcFileStatus& status);
inline constexpr char kDiagnosisOpeningTitle[] = "[Öffnen zum Lesen, wie das Programm]";
// "Erkannt als LLC2-Medium (DiskID-Sektor 2023)" / "Nicht als AC1-Medium erkannt".
std::string DiagnosisRecognitionLine(const char* machine, bool found, uint32_t sector);

}  // namespace sektorix

#endif  // SEKTORIX_APP_TEXTS_DIAGNOSIS_TEXTS_H_
