// The texts of the window's controls as its dialog templates show them
// (app/window/dialog_table.h): labels, group titles, buttons, the fields'
// initial marks, the templates' own captions, the tabs and the menu. UTF-8.
// Captions that a dialog's model sets at start come from the model's own
// texts (kActionDialogCaption, kAddDialogCaption ...); these here are what
// a template shows before.
#ifndef SEKTORIX_APP_TEXTS_WINDOW_TEXTS_H_
#define SEKTORIX_APP_TEXTS_WINDOW_TEXTS_H_

namespace sektorix {

// --- Shared by several dialogs ----------------------------------------------

inline constexpr char kNoText[] = "";
inline constexpr char kBlankText[] = " ";  // a field that starts out blank
inline constexpr char kCancelButton[] = "&abbrechen";
inline constexpr char kRenameButton[] = "&umbenennen";
inline constexpr char kExtractButton[] = "&extrahieren";
inline constexpr char kOkButton[] = "OK";
inline constexpr char kChooseButton[] = "...";
inline constexpr char kHexLabel[] = "hex";
inline constexpr char kFileNameLabel[] = "Dateiname:";
inline constexpr char kFileTypeLabel[] = "Dateityp:";
inline constexpr char kLoadAddressLabel[] = "Anfangsadresse:";
inline constexpr char kEndAddressLabel[] = "Endadresse:";
inline constexpr char kStartAddressLabel[] = "Startadresse:";
inline constexpr char kFormatLabel[] = "Speicherformat:";
inline constexpr char kFolderLabel[] = "Ablage in:";

// --- The main window ("Hauptdialog") ----------------------------------------

// The template's caption; the window sets its title at start.
inline constexpr char kMainTemplateCaption[] = "-";
inline constexpr char kDriveChoiceLabel[] = "Datenträger wählen:";
inline constexpr char kMediumGroup[] = "Datenträger:";
inline constexpr char kMediumTypeLabel[] = "Typ:";
inline constexpr char kChsLabel[] = "C/H/S:";
inline constexpr char kBytesPerSectorLabel[] = "Bytes/Sektor:";
inline constexpr char kCapacityLabel[] = "Kapazität:";
inline constexpr char kDvhdGroup[] = "DVHD-Modus:";
inline constexpr char kKennungLabel[] = "Kennung:";
inline constexpr char kDiskNameLabel[] = "Disk-Name:";
inline constexpr char kStartTrackLabel[] = "Startspur:";
inline constexpr char kFilesLabel[] = "Dateien:";
inline constexpr char kDeletedLabel[] = "gelöscht:";
inline constexpr char kFreeLabel[] = "kByte frei:";
inline constexpr char kCpmGroup[] = "CP/M-Modus:";
inline constexpr char kCpmColumnsLabel[] = "LW Kapazität  belegt        Dateien";
inline constexpr char kDriveCLabel[] = "C:";
inline constexpr char kDriveDLabel[] = "D:";
inline constexpr char kDriveELabel[] = "E:";
// An empty field of the "Datenträger:" and "DVHD-Modus:" groups, and of the
// "CP/M-Modus:" group.
inline constexpr char kEmptyField[] = "-";
inline constexpr char kEmptyCpmField[] = "---";
// The two tabs (one blank before, two after).
inline constexpr char kDvhdTabText[] = " DVHD-Bereich  ";
inline constexpr char kCpmTabText[] = " CP/M-Bereich  ";

// --- The tab pages ("TabDialog1", "TabDialog2") -----------------------------

// The lists' column headers as the templates show them; the window sets
// them at start and after each listing (kListingHeading, CpmListHeader()).
inline constexpr char kDvhdPageHeading[] =
    "Nr.   Dateiname        von  bis  Start CRC  Typ         Blöcke+Lage";
inline constexpr char kCpmPageHeading[] =
    "Nr.   Filename Typ   Größe            Lage           Records a 128 Byte";

inline constexpr char kDvhdAddButton[] = "Neue Datei hinzufügen";
inline constexpr char kCpmAddButton[] = "neue Datei hinzufügen";
inline constexpr char kShowFilesButton[] = "Zeige Dateien";
inline constexpr char kShowFilesGroup[] = "Zeige Dateien:";
inline constexpr char kHexDumpGroup[] = "Zeige HEX-DUMP";
inline constexpr char kSectorDirButton[] = "Sektor Inhaltsverz.";
inline constexpr char kSectorDiskInfoButton[] = "Sektor Diskinfo";
inline constexpr char kSectorDataBlockButton[] = "Sektor 1. Datenblock";
inline constexpr char kPrevSectorButton[] = "< Sektor";
inline constexpr char kGotoSectorButton[] = "gehe zu...";
inline constexpr char kNextSectorButton[] = "Sektor >";

// --- The file dialogs -------------------------------------------------------

// "Aktiondialog".
inline constexpr char kWithFileLabel[] = "mit Datei:";
inline constexpr char kShowDumpButton[] = "&DUMP zeigen";
inline constexpr char kSetMarkButton[] = "&löschen (Markierung setzen)";
inline constexpr char kRemoveMarkButton[] = "&wiederherstellen";
// "UmbenennDialog" (a CP/M name) and its template caption.
inline constexpr char kCpmNameTemplateCaption[] = "Umbenennen";
inline constexpr char kNewNameLabel[] = "neuer Dateiname:";
inline constexpr char kNewTypeLabel[] = "neuer Dateityp:";
inline constexpr char kNameTypePoint[] = ".";
// "Importdialog".
inline constexpr char kChooseFileLabel[] = "Datei wählen:";
inline constexpr char kCrcLabel[] = "CRC:";
inline constexpr char kCorrectHint[] = "Angaben bei Bedarf ändern/korrigieren!";
inline constexpr char kAddButton[] = "&hinzufügen";
// "Viewerdialog": its template caption and its button.
inline constexpr char kViewerTemplateCaption[] = "LLC2-Dateibetrachter";
// The header over the hex dump's byte columns.
inline constexpr char kViewerHeaderText[] =
    "0  1  2  3  4  5  6  7  8  9  A  B  C  D  E  F";
inline constexpr char kCloseViewerButton[] = "&schließen";

// --- Short help and about ("INFODIALOG", "AUTOR") ----------------------------

inline constexpr char kHelpCaption[] = "Kurzanleitung Sektorix";
inline constexpr char kHelpOkButton[] = "ok";
inline constexpr char kAboutCaption[] = "Autor und Download";
inline constexpr char kMailLabel[] = "Email:";
inline constexpr char kDownloadGroup[] = "Download (Danke!) bei:";
inline constexpr char kOrLabel[] = "oder";

// --- Message boxes --------------------------------------------------------------

// The buttons of a message box as the Qt window labels them (the Win32
// window's boxes are the system's, with its own labels).
inline constexpr char kBoxOkButton[] = "OK";
inline constexpr char kBoxYesButton[] = "&Ja";
inline constexpr char kBoxNoButton[] = "&Nein";
inline constexpr char kBoxCancelButton[] = "&Abbrechen";

// --- The input box ------------------------------------------------------------

// The placeholder of its caption and prompt, replaced at start.
inline constexpr char kInputBoxPlaceholder[] = "0";
inline constexpr char kInputBoxCancelButton[] = "Cancel";

// --- Menu 200 -------------------------------------------------------------------

inline constexpr char kFileMenu[] = "&Datei";
inline constexpr char kOpenImageItem[] = "Imagedatei öffnen...";
inline constexpr char kQuitItem[] = "B&eenden";
inline constexpr char kMachineMenu[] = "&Rechnertyp";
inline constexpr char kAc1Item[] = "AC1";
inline constexpr char kLlc2Item[] = "LLC2";
inline constexpr char kMediumMenu[] = "Daten&träger";
inline constexpr char kRereadItem[] = "Neu einlesen";
inline constexpr char kCheckItem[] = "Prüfen...";
inline constexpr char kRenameDiskItem[] = "Umbenennen";
inline constexpr char kEraseMenu[] = "Löschen";
inline constexpr char kDvhdAreaItem[] = "DVHD-Bereich";
inline constexpr char kCpmAreaItem[] = "CP/M-Bereich";
inline constexpr char kEraseAllItem[] = "komplett";
inline constexpr char kImageMenu[] = "&Image";
inline constexpr char kBackupMenu[] = "Sichern";
inline constexpr char kRestoreMenu[] = "Rückschreiben";
inline constexpr char kDriveCItem[] = "Laufwerk C:";
inline constexpr char kDriveDItem[] = "Laufwerk D:";
inline constexpr char kDriveEItem[] = "Laufwerk E:";
inline constexpr char kFullImageItem[] = "Komplett-Image (128/256/512MB)";
inline constexpr char kHelpMenu[] = "&Hilfe";
inline constexpr char kHelpItem[] = "&Kurzanleitung";
inline constexpr char kAboutItem[] = "über...";
inline constexpr char kReportProblemItem[] = "Fehler melden";

}  // namespace sektorix

#endif  // SEKTORIX_APP_TEXTS_WINDOW_TEXTS_H_
