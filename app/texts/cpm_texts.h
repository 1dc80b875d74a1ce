// The texts of the CP/M drives (core/cpm/): the list's lines and header, the
// summary line of a drive, and the sentences of the refusals.
//
// The list lines and the header are in the list's own character set,
// Windows-1252, like the names in them (UiState keeps list lines so; the
// frontends draw them with DisplayText). Every other text here is UTF-8.
#ifndef SEKTORIX_APP_TEXTS_CPM_TEXTS_H_
#define SEKTORIX_APP_TEXTS_CPM_TEXTS_H_

#include <string>
#include <string_view>
#include <vector>

#include "core/cpm/cpm_actions.h"
#include "core/cpm/cpm_add.h"
#include "core/cpm/cpm_directory.h"
#include "core/cpm/cpm_file.h"
#include "core/cpm/cpm_pattern.h"
#include "core/cpm/cpm_volume.h"

namespace sektorix {

// --- The list (Windows-1252) ----------------------------------------------

// The list's only line when the drive holds no file.
inline constexpr char kCpmEmptyListText[] = "Disk nicht belegt.";
// The header line over the listing.
std::string CpmListHeader();
// List line number `number` (from 1): "%03d   " or "%03d * ", name "." type
// (a 0 byte ends a piece early), "%8lu" size, 11 blanks,
// " ab Block %3lu : %3lu" with first block and records. The line only
// shows the file: it is found again by its group's key, never by its line.
std::string CpmListLine(int number, const CpmFileGroup& group);
std::string CpmListLine(const CpmRow& row);
std::vector<std::string> CpmListLines(const std::vector<CpmFileGroup>& groups);
// The list's only line when the drive was never formatted
// (CpmDirectoryUnformatted): "Laufwerk C: nicht formatiert (Datenträger >
// Löschen > CP/M-Bereich)".
std::string CpmUnformattedListLine(char drive_letter);

// --- UTF-8 --------------------------------------------------------------------

// "%3lu MB\t   %4lu kB\t%3lu": the summary figures of a drive.
std::string CpmSummaryLine(const CpmDriveLayout& drive, const CpmDirectory& dir);
std::string CpmSummaryText(const CpmSummary& summary);

// "Dateiname nicht korrekt (Länge)", for CpmFindStatus::kBadKeyLength.
std::string CpmBadKeyText();
// A refused change; "" for kDone.
std::string CpmActionText(CpmActionStatus status);
// An undelete that left entries of an older file marked: "A.COM: 1 Eintrag
// wiederhergestellt; 1 weiterer Eintrag gehört zu einer älteren gelöschten
// Datei gleichen Namens und bleibt gelöscht." (`display_name` UTF-8).
std::string CpmKeptMarkedLine(const std::string& display_name, size_t revived,
                              size_t kept);
// A drive never formatted: the window's refusal names the menu item that
// formats it, the command line's the command (with `medium` as given).
std::string CpmUnformattedRefusal(char drive_letter);
std::string CpmUnformattedCommandText(char drive_letter, const std::string& medium);
// The name dialog's message lines.
inline constexpr char kCpmNameInvalidText[] = "Kein korrekter Name, Eingabe korrigieren.";
inline constexpr char kCpmNameExistsText[] = "Name bereits vorhanden, anderen verwenden.";
std::string CpmNameTooLongText();  // "Originalname zu lang, ändern."
// The name dialog's message for a proposal's message state (core/cpm/cpm_add.h):
// 0 none, 1 kCpmNameExistsText, 2 CpmNameTooLongText().
std::string CpmNameMessageText(int message_state);
// The message of a name the dialog refuses; "" for kNone.
std::string CpmNameProblemText(CpmNameProblem problem);
// A refused add; "" for kOk.
std::string CpmAddText(CpmAddStatus status);
// A file that cannot be read; "" for kOk.
std::string CpmReadText(CpmReadStatus status);
// A pattern that cannot name a file; `text` is the pattern as given
// (Windows-1252), shown with control bytes as '.'. "" for kOk.
std::string CpmPatternText(CpmPatternError error, std::string_view text);

// --- The CP/M page's use cases (UTF-8) -----------------------------------------
inline constexpr char kCpmPageHint[] =
    "Laufwerk wählen oder Doppelklick auf Eintrag für Aktionen...";
inline constexpr char kCpmChooseDriveHint[] = "Laufwerk auswählen...";
// "Das Inhaltsverzeichnis von Laufwerk C: kann nicht gelesen werden; es wird
// nichts geschrieben."
std::string CpmDirectoryUnreadableRefusal(char drive_letter);
// "Das Inhaltsverzeichnis von Laufwerk C: konnte nicht geschrieben werden."
std::string CpmDirectoryNotWritten(char drive_letter);
inline constexpr char kCpmDirectoryFull[] =
    "Hinzufügen weiterer Dateien nicht möglich,\n\rdas Inhaltsverzeichnis hat die "
    "maximale Anzahl von Einträgen erreicht!";
inline constexpr char kCpmNotFoundCaption[] = "Eintrag nicht gefunden";
inline constexpr char kCpmChooseFileTitle[] = "CP/M-Datei auswählen:";
// "Die Datei kann nicht gelesen werden: PATH", and below it the cause when
// `os_error` (an errno value) names one.
std::string CpmPcFileUnreadable(const std::string& path, int os_error = 0);
// "NAME    TXT\r\n\r\nablegen auf Laufwerk C:?" (the 11 name bytes)
std::string CpmAddQuestion(const std::string& name11, char drive_letter);
inline constexpr char kCpmAddNothingWritten[] =
    "Die Datei kann nicht hinzugefügt werden; es wurde nichts geschrieben.";
inline constexpr char kCpmAddDataNotWritten[] =
    "Die Daten konnten nicht geschrieben werden; der Eintrag wurde nicht angelegt.";
inline constexpr char kCpmAddDirectoryNotWritten[] =
    "Das Inhaltsverzeichnis konnte nicht geschrieben werden; die Datei wurde nicht "
    "angelegt.";
// "Datei schon vorhanden, überschreiben?\r\n\r\nPATH\r\n\r'NEIN' ermöglicht
// neue Auswahl." (also for a backup's image file)
std::string ReplaceFileQuestion(const std::string& path);
inline constexpr char kSaveAsCaption[] = "Speichern unter";
// "N Bytes geschrieben."
std::string BytesWrittenText(uint64_t bytes);
inline constexpr char kSetMarkCaption[] = "Löschmarkierung setzen?";
inline constexpr char kRemoveMarkCaption[] = "Löschmarkierung entfernen?";
// "Umbenennen: 'NAME.TYP'" (the key text without blanks, Windows-1252)
std::string CpmRenameCaption(const std::string& key_text);

}  // namespace sektorix

#endif  // SEKTORIX_APP_TEXTS_CPM_TEXTS_H_
