// The sentences of the DVHD area's use cases: refusals, notices, questions
// and hints of listing, marking, renaming, adding and extracting. UTF-8.
#ifndef SEKTORIX_APP_TEXTS_DVHD_BOX_TEXTS_H_
#define SEKTORIX_APP_TEXTS_DVHD_BOX_TEXTS_H_

#include <cstdint>
#include <string>

#include "core/dvhd/actions.h"
#include "core/dvhd/extract.h"
#include "core/formats/pc_file.h"

namespace sektorix {

inline constexpr char kDvhdListHint[] =
    "Doppelklick auf Eintrag für Aktionen oder 'neue Datei hinzufügen'...";
inline constexpr char kDvhdOpenHint[] =
    "Doppelklick auf Eintrag öffnet diesen für Aktionen...";
inline constexpr char kNotFoundLine[] = "nicht gefunden";
inline constexpr char kFullDirectory[] =
    "Hinzufügen weiterer Dateien nicht möglich,\n\res ist das Maximum von 112 "
    "Einträgen erreicht!";
inline constexpr char kNoSpaceText[] =
    "Die gewählte Datei kann nicht hinzugefügt werden,\n\rder Platz auf dem Medium ist "
    "nicht ausreichend!";
inline constexpr char kDirectoryUnreadableNothingWritten[] =
    "Das Inhaltsverzeichnis kann nicht gelesen werden; es wird nichts geschrieben.";
inline constexpr char kSetMarkQuestionCaption[] = "Löschmarkierung setzen?";
// "Die Sektoren der Datei sind neu belegt: Datei 003 \"NAME\" belegt ..."
std::string RunConflictText(const RunConflict& conflict);
// "Der Platz hinter der letzten Datei ist belegt: Datei 003 \"NAME\" belegt ..."
std::string AddRunConflictText(const RunConflict& conflict);

// --- Extracting and viewing -----------------------------------------------------
// The refusal of an entry that cannot be extracted ("" for kOk).
std::string ExtractRefusalText(ExtractCheck check);
// Extracting refuses a file with unreadable parts altogether, whereas kViewIncompleteLine belongs
// to a view that goes on and shows 00 for each missing byte.
inline constexpr char kExtractIncomplete[] =
    "Die Datei kann nicht vollständig gelesen werden; es wird nichts extrahiert.";
inline constexpr char kViewIncompleteLine[] =
    "Datei nicht vollständig lesbar, fehlende Bytes als 00 gezeigt";
// The two drag lines keep separate causes apart: this one blames the directory entry, the next one
// the reading of the data.
inline constexpr char kDragDamagedLine[] =
    "Datei kann nicht extrahiert werden: Eintrag beschädigt";
inline constexpr char kDragIncompleteLine[] =
    "Datei nicht vollständig lesbar, nichts gespeichert";
inline constexpr char kNoFolder[] = "Speicherort fehlt.";
inline constexpr char kUnknownFormat[] = "Speicherformat unbekannt.";
// IsFailureCaption does not list this caption, so a box under it does not count as a refusal or
// failure.
inline constexpr char kSaveQuestionCaption[] = "Speichern?";
inline constexpr char kExtracted[] = "Datei wurde erfolgreich extrahiert.";
inline constexpr char kChooseFolderTitle[] = "Ablageort wählen";
inline constexpr char kChooseFolderPrompt[] =
    "Verzeichnis zur Ablage der zu extrahierenden Datei:";

// --- Adding ---------------------------------------------------------------------
// The DVHD dialogs' captions.
inline constexpr char kDvhdRenameCaption[] = "Umbenennen DVHD-File";
inline constexpr char kAddDialogCaption[] = "Hinzufügen ...";
inline constexpr char kExtractDialogCaption[] = "Extrahieren ...";
inline constexpr char kChooseAddFileTitle[] = "Datei auswählen:";
// The add chooser's file types.
inline constexpr char kBinFilterText[] = "Binärdateien (*.bin)";
inline constexpr char kHeadersaveFilterText[] = "Headersave-Dateien (*.z80)";
inline constexpr char kPixFilterText[] = "HiRes-Bilder LLC2 (*.PIX)";
// "Datei mit diesem Namen ist schon vorhanden: NAME\r\n\r\nTrotzdem
// hinzufügen?" (UTF-8): the question before a second file of one name.
std::string SameNameQuestion(const std::string& name);

// The message of a PC file the readers refuse: for kCannotOpen the path,
// and below it the cause when `os_error` (an errno value) names one; for
// kReadError "Lesefehler", with the cause after it.
std::string ReadErrorText(ReadError error, const std::string& path, int os_error = 0);
inline constexpr char kHexNotAddable[] =
    "Intel-HEX-Dateien können nicht hinzugefügt werden.";
inline constexpr char kAddressesIncompleteCaption[] = "Adressangaben unvollständig";
inline constexpr char kAddressesIncompleteText[] =
    "Angaben prüfen und ggf. händisch eintragen ";
inline constexpr char kPixSizeCaption[] = "Längenfehler";
// "Soll: 16384 Bytes\rIst:  N Bytes\r..."
std::string PixSizeText(uint64_t size);
inline constexpr char kNoAddressesCaption[] = "keine Adressangaben verfügbar";
inline constexpr char kNoAddressesText[] = "Alle Angaben händisch eintragen ";
inline constexpr char kNameMissing[] =
    "Der Dateiname fehlt; die Datei wird nicht hinzugefügt.";
std::string EndBeforeLoadText(uint16_t load, uint16_t end);
std::string RangeBeyondBlocksText(uint16_t load, uint16_t end, uint64_t data_length);
inline constexpr char kAddLength[] = "Die Datei kann nicht hinzugefügt werden (Länge).";
inline constexpr char kAddDataNotWritten[] =
    "Die Daten konnten nicht geschrieben werden; der Eintrag wurde nicht angelegt.";
inline constexpr char kAddEntryUnreadable[] =
    "Das Inhaltsverzeichnis kann nicht gelesen werden; der Eintrag wurde nicht angelegt.";
inline constexpr char kAddFigureNotStored[] =
    "Die Datei wurde hinzugefügt, die freie Kapazität im DiskID-Sektor konnte aber nicht "
    "eingetragen werden.";

}  // namespace sektorix

#endif  // SEKTORIX_APP_TEXTS_DVHD_BOX_TEXTS_H_
