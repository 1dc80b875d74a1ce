// The texts of the medium as a whole: the drive list, the opening sequence's
// log lines and fields, the initialization, renaming the disk, erasing, the
// refusals of the write guard and of a medium open for reading only. UTF-8.
#ifndef SEKTORIX_APP_TEXTS_MEDIUM_TEXTS_H_
#define SEKTORIX_APP_TEXTS_MEDIUM_TEXTS_H_

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/cpm/cpm_drive.h"
#include "core/device/sector_device.h"
#include "core/medium/disk_id.h"
#include "core/medium/erase.h"
#include "core/medium/geometry.h"

namespace sektorix {

// --- Refusals ---------------------------------------------------------------
inline constexpr char kReadOnlyRefusal[] =
    "Der Datenträger ist schreibgeschützt (nur zum Lesen geöffnet); es wird nichts "
    "geschrieben.";
inline constexpr char kNoMediumOpen[] = "Kein Datenträger geöffnet.";
inline constexpr char kNotRecognizedRefusal[] =
    "Kein erkanntes Medium im Zugriff; es wird nichts geschrieben.";
// Write access could not be had (Session::TakeWriteAccess): "Der Datenträger
// kann jetzt nicht beschrieben werden: CAUSE\r\nEin anderes Programm liest
// oder beschreibt ihn gerade; es wird nichts geschrieben." (the second
// sentence where another program holds it).
std::string WriteAccessRefusal(int error, uint32_t native = 0);
// The window's log line while it waits for write access.
std::string WriteAccessWaitLine(int seconds);

// --- The drive list ----------------------------------------------------------
// "Gültige Laufwerke (128MB-512MB): N" and what follows for 1, 2 or more.
std::vector<std::string> DriveListLines(int count);
inline constexpr char kNoMediumHint[] = "Kein gültiges Medium im Zugriff.";
// "AC1-Medium anschließen!" / "LLC2-Medium anschließen!"
std::string ConnectMediumLine(MachineType type);
inline constexpr char kChooseDriveFirst[] = "Zuerst ein Laufwerk auswählen!";

// --- The opening sequence ----------------------------------------------------
// "Kann PATH nicht öffnen: CAUSE", with a hint for missing permission and,
// where the system gave one, its own code (`native`).
std::string CannotOpenLine(const std::string& path, int error, uint32_t native = 0);
inline constexpr char kRestartLine[] = "Programm neu starten!";
// The offer after a drive was refused for want of administrator rights.
inline constexpr char kRestartAsAdministratorQuestion[] =
    "Windows gibt das Laufwerk nur Programmen mit Administratorrechten.\r\n"
    "Als Administrator neu starten?";
inline constexpr char kRestartAsAdministratorRefusedLine[] =
    "Neustart als Administrator abgelehnt.";
inline constexpr char kDriveFoundLine[] = "Laufwerk erkannt";
inline constexpr char kLciBackupLine[] = "Komplett-Image (LCI): nur zum Lesen geöffnet.";
inline constexpr char kWriteProtectedLine[] =
    "Datenträger ist schreibgeschützt und nur zum Lesen geöffnet.";
// The line shown while taking write access on a drive waits for a volume in
// use or another program writing the drive.
std::string DriveBusyWaitLine();
// The line for a medium whose writing was refused (Session::refusal): in use
// by another program ("belegt") or write-protected; with the system's own
// code where it gave one.
std::string WriteRefusedLine(int refusal, uint32_t native);
inline constexpr char kNoMediumLine[] = "kein Datenträger vorhanden";
inline constexpr char kGeometryLine[] = "Geometrie erkannt";
inline constexpr char kSearchingLine[] = "suchen...";
// "kein gültiges AC1-Medium" / "kein gültiges LLC2-Medium"
std::string NoValidMediumLine(MachineType type);
inline constexpr char kDataOkLine[] = "Daten ok.";
inline constexpr char kDvhdNotFoundLine[] = "'DVHD' nicht gefunden";
inline constexpr char kCpmFoundLine[] = "CP/M-Daten gefunden";
// "Inhaltsverzeichnis von Laufwerk C: nicht lesbar"
std::string CpmDirectoryUnreadableLine(char drive_letter);
inline constexpr char kNothingToSeeHint[] =
    "Hier gibt es nichts zu sehen, da kein eingerichtetes Medium";

// The fields of the "Datenträger:" group.
std::string MediaTypeText(uint32_t media_type);
std::string DriveChsText(const DriveGeometry& geometry);      // "248/16/63 (log.)"
std::string LogicalChsText(const LogicalGeometry& geometry);  // "500/16/32"
// "ca. 122 MB", "unbekannt" (nullopt) or "> 4 GB!".
std::string CapacityText(std::optional<uint64_t> length);
// "LLC2 D/RWT"
std::string KennungText(MachineType type);
// "DiskID-Sektor=1031" (status part 1), "akt. Sektor=2016" (part 2).
std::string DiskIdSectorStatus(uint32_t sector);
std::string CurrentSectorStatus(uint32_t sector);

// --- Initialization -------------------------------------------------------------
// "Der Datenträger ist nicht für LLC2 eingerichtet/formatiert.\n\rSoll dies
// jetzt erfolgen?"
std::string InitializeOfferText(MachineType type);
inline constexpr char kInitializeSecondQuestion[] = "Wirklich einrichten?";

// --- A change that was not written wholly --------------------------------------
inline constexpr char kWriteFailureBox[] =
    "Beim Schreiben auf den Datenträger ist ein Fehler aufgetreten.\r\n"
    "Die Änderung wurde nicht vollständig geschrieben.";
inline constexpr char kWriteFailureLine[] =
    "Schreibfehler: Die Änderung wurde nicht vollständig geschrieben.";
// The two with the cause of the failed transfer where the system gave its
// own code besides errno (Windows): the box gets a line "Ursache: CAUSE", the
// log line the cause in brackets. Without one they are the texts above.
std::string WriteFailureBoxText(const IoResult& cause);
std::string WriteFailureLineText(const IoResult& cause);
// Windows could not be told that the partition table may have changed (the
// writes are done): the module is best unplugged and plugged in again.
std::string LayoutNoticeFailureLine(uint32_t native);
// "Schreiben nicht abgeschlossen: CAUSE" (a failed flush).
std::string FlushFailureLine(int error);

// --- Renaming the disk -----------------------------------------------------------
// "Alter Name: NAME" (the 24 name bytes shown as text).
std::string OldDiskNameCaption(const SectorBytes& disk_id);
inline constexpr char kNewDiskNamePrompt[] = "Neuer Diskname:";
inline constexpr char kDiskIdUnreadableRefusal[] =
    "Der DiskID-Sektor kann nicht gelesen werden; es wird nichts geschrieben.";

// --- Erasing -----------------------------------------------------------------
inline constexpr char kEraseDvhdWarning[] =
    "Diese Funktion löscht den DVHD-Bereich des Datenträgers.";
inline constexpr char kEraseCpmWarning[] =
    "Diese Funktion löscht den CP/M-Bereich des Datenträgers.";
inline constexpr char kEraseAllWarning[] =
    "Diese Funktion löscht den Datenträger komplett.";
// The two questions before an erasure.
std::string EraseWarningText(std::string_view warning);
inline constexpr char kEraseSecondQuestion[] = "Wirklich löschen?";
inline constexpr char kEraseCpmStatus[] = "CP/M-Bereich löschen...";
inline constexpr char kEraseAllStatus[] = "Komplettlöschung...";
// "noch N MB zu schreiben"
std::string RemainingToWriteStatus(uint32_t mb);
// "Löschen abgebrochen: Schreibfehler bei MB N (CAUSE)"
std::string EraseFailureText(const EraseResult& result);
// The name the command line's progress line gives an erasure.
inline constexpr char kEraseProgressName[] = "Löschen";

// No medium is open for an action that needs one.
inline constexpr char kNoMediumOpenText[] = "Kein Datenträger im Zugriff.";
// A sector that is to be written back cannot be read first.
std::string UnreadableBeforeWriteText(uint32_t sector);

// --- The sector view -----------------------------------------------------------
inline constexpr char kGotoSectorCaption[] = "gehe zu Sektor:";
inline constexpr char kGotoSectorPrompt[] = "logische Sektornummer:";

}  // namespace sektorix

#endif  // SEKTORIX_APP_TEXTS_MEDIUM_TEXTS_H_
