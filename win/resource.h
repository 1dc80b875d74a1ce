// Resource ids of the Windows window (win/sektorix.rc): the dialog templates
// by name, menu 200, the icon and pictures, the media-type texts and every
// control id the window procedures address.
//
// One id may serve several dialogs in the same role (3001 is the action
// button of every file dialog, 3002 the button that closes it); the names
// below say the role and, where it differs, the dialog. Labels that nothing
// addresses have IDC_STATIC.
//
//   #include "win/resource.h"
//   HWND main = CreateDialogParamW(instance, kTemplateMain, nullptr, MainProc, 0);
//   HMENU menu = LoadMenuW(instance, MAKEINTRESOURCEW(IDR_MAIN_MENU));
//   SetDlgItemTextW(main, IDC_FIELD_FILES, L"4");
#ifndef SEKTORIX_WIN_RESOURCE_H_
#define SEKTORIX_WIN_RESOURCE_H_

#ifndef IDC_STATIC
#define IDC_STATIC (-1)
#endif

// --- Resources ----------------------------------------------------------------

#define IDI_SEKTORIX 100        // program icon (16, 32, 48, 64, 256 pixels)
#define IDB_LLC2 101            // picture of the LLC2 (main window, LLC2 mode)
#define IDB_AC1 102             // picture of the AC1 (main window, AC1 mode)
#define IDB_ABOUT 111           // picture of the about dialog
#define IDR_MAIN_MENU 200       // the main window's menu
#define IDS_MEDIA_TYPE_0 16000  // media-type texts: IDS_MEDIA_TYPE_0 + media type
#define IDS_MEDIA_TYPE_LAST 16025

// --- Menu commands (menu 200) -------------------------------------------------

#define IDM_AC1 1001          // "AC1"
#define IDM_LLC2 1002         // "LLC2"
#define IDM_REREAD 1010       // "Neu einlesen"
#define IDM_RENAME_DISK 1020  // "Umbenennen"
#define IDM_ERASE_DVHD 1030   // "Löschen" > "DVHD-Bereich"
#define IDM_ERASE_CPM 1031    // "Löschen" > "CP/M-Bereich"
#define IDM_ERASE_ALL 1032    // "Löschen" > "komplett"
#define IDM_CHECK 1040        // "Prüfen..."
#define IDM_OPEN_IMAGE 1998   // "Imagedatei öffnen..."
#define IDM_QUIT 1999         // "B&eenden"
#define IDM_BACKUP_DVHD 2010  // "Sichern" > "DVHD-Bereich"
#define IDM_BACKUP_C 2011     // "Sichern" > "CP/M-Bereich" > "Laufwerk C:"
#define IDM_BACKUP_D 2012
#define IDM_BACKUP_E 2013
#define IDM_BACKUP_FULL 2014   // "Sichern" > "Komplett-Image (128/256/512MB)"
#define IDM_RESTORE_DVHD 2020  // "Rückschreiben" > "DVHD-Bereich"
#define IDM_RESTORE_C 2021     // "Rückschreiben" > "CP/M-Bereich" > "Laufwerk C:"
#define IDM_RESTORE_D 2022
#define IDM_RESTORE_E 2023
#define IDM_RESTORE_FULL 2024  // "Rückschreiben" > "Komplett-Image (128/256/512MB)"
#define IDM_ABOUT 8888         // "über..."
#define IDM_HELP 9999          // "&Kurzanleitung"

// --- Buttons, lists and combo boxes (3001-3083) -------------------------------

// File dialogs (Aktiondialog, Importdialog, Exportdialog, UmbenennDialog,
// UmbenennDialog2): the button that does the dialog's work and the one that
// closes it. 3002 is also "OK" of the about and check dialogs and
// "&schließen" of the viewer.
#define IDC_ACTION 3001       // "&extrahieren", "&hinzufügen", "&umbenennen"
#define IDC_CLOSE 3002        // "&abbrechen", "OK", "&schließen"
#define IDC_SET_MARK 3003     // Aktiondialog: "&löschen (Markierung setzen)"
#define IDC_HELP_OK 3003      // INFODIALOG: "ok"
#define IDC_LOG 3004          // main window: the message log
#define IDC_SHOW_FILES 3005   // TabDialog1: "Zeige Dateien"
#define IDC_REMOVE_MARK 3006  // Aktiondialog: "&wiederherstellen"
#define IDC_HELP_LIST 3006    // INFODIALOG: the help lines
#define IDC_CHECK_LIST 3006   // Pruefdialog: the findings
#define IDC_DRIVES 3007       // main window: "Datenträger wählen:"
#define IDC_PAGE_LIST 3008    // TabDialog1/2: the file list or hex dump
#define IDC_SECTOR_DIR 3009   // TabDialog1/2: "Sektor Inhaltsverz."
#define IDC_SECTOR_INFO 3010  // "Sektor Diskinfo" / "Sektor 1. Datenblock"
#define IDC_PREV_SECTOR 3011  // "< Sektor"
#define IDC_NEXT_SECTOR 3012  // "Sektor >"
#define IDC_PAGE_HEADER 3013  // TabDialog1/2: the column header
#define IDC_GOTO_SECTOR 3014  // "gehe zu..."
#define IDC_ADD_FILE 3018     // "Neue Datei hinzufügen" / "neue Datei hinzufügen"
#define IDC_SHOW_DUMP 3019    // Aktiondialog: "&DUMP zeigen"
#define IDC_RENAME 3020       // Aktiondialog: "&umbenennen"
#define IDC_CHOOSE 3020       // Importdialog, Exportdialog: "..."
#define IDC_VIEWER_LIST 3021  // Viewerdialog: the dump lines
#define IDC_FORMAT 3022       // Exportdialog: "Speicherformat:"
#define IDC_ADD_TYPE 3022     // Importdialog: "Dateityp:"
#define IDC_PATH 3023         // Importdialog: the file; Exportdialog: the folder
#define IDC_RENAME_TYPE 3024  // UmbenennDialog2: "Dateityp:"
// Importdialog in a drop of several files: "Alle übernehmen", "Datei 1 von 3".
#define IDC_ACCEPT_ALL 3025
#define IDC_BATCH_POSITION 3026
// Viewerdialog: the column header, "Ansicht:" and the view choice.
#define IDC_VIEWER_HEADER 3027
#define IDC_VIEW_LABEL 3028
#define IDC_VIEW_CHOICE 3029
// BatchExportdialog: "3 Dateien extrahieren nach:".
#define IDC_PROMPT 3030
// Viewerdialog: the choices beside the view choice, as the view needs them
// ("Zeichensatz:", the interpreter, the picture's size, "invertiert"), and
// the picture drawn in place of the list.
#define IDC_CHARSET_LABEL 3060
#define IDC_CHARSET_CHOICE 3061
#define IDC_INTERPRETER_CHOICE 3062
#define IDC_SIZE_CHOICE 3063
#define IDC_INVERTED 3064
#define IDC_VIEWER_PICTURE 3065
// Importdialog: "Umwandlung:" and its choice, "Vorschau:" and the preview.
#define IDC_DITHER_LABEL 3066
#define IDC_DITHER_CHOICE 3067
#define IDC_PREVIEW_LABEL 3068
#define IDC_PREVIEW 3069
#define IDC_DRIVE_C 3033      // TabDialog2: "C:"
#define IDC_DRIVE_D 3034      // "D:"
#define IDC_DRIVE_E 3035      // "E:"
#define IDC_TABS 3041         // main window: the tab control
#define IDC_ABOUT_TITLE 3080  // AUTOR: the program title
#define IDC_MAIL_LINK 3081    // AUTOR: the mail address
#define IDC_WEB_LINK1 3082    // AUTOR: the first web link
#define IDC_WEB_LINK2 3083    // AUTOR: the second web link

// --- Fields (4001-4021) -------------------------------------------------------

// Main window.
#define IDC_FIELD_TYPE 4001              // "Typ:"
#define IDC_FIELD_CHS 4002               // "C/H/S:"
#define IDC_FIELD_BYTES_PER_SECTOR 4006  // "Bytes/Sektor:"
#define IDC_FIELD_CAPACITY 4007          // "Kapazität:"
#define IDC_FIELD_KENNUNG 4010           // "Kennung:"
#define IDC_FIELD_DISK_NAME 4011         // "Disk-Name:"
#define IDC_FIELD_START_TRACK 4012       // "Startspur:"
#define IDC_FIELD_FILES 4013             // "Dateien:"
#define IDC_FIELD_DELETED 4014           // "gelöscht:"
#define IDC_FIELD_FREE 4015              // "kByte frei:"
#define IDC_FIELD_CPM_C 4019             // "C:"
#define IDC_FIELD_CPM_D 4020             // "D:"
#define IDC_FIELD_CPM_E 4021             // "E:"

// File dialogs.
#define IDC_NAME 4001           // the file name (edit or, in Aktiondialog, static)
#define IDC_LOAD 4002           // "Anfangsadresse:"
#define IDC_END 4003            // "Endadresse:"
#define IDC_START 4004          // "Startadresse:"
#define IDC_CRC 4005            // Importdialog: "CRC:"
#define IDC_EXPORT_TYPE 4005    // Exportdialog: "Dateityp:"
#define IDC_CPM_TYPE 4002       // UmbenennDialog: "neuer Dateityp:"
#define IDC_MESSAGE 4003        // UmbenennDialog: the message line
#define IDC_RENAME_UNUSED 4003  // UmbenennDialog2: a blank static, not used

// --- Picture ------------------------------------------------------------------

#define IDC_PICTURE 5001  // main window: the picture of the computer

// --- Built at run time --------------------------------------------------------

#define IDC_STATUS_BAR 200    // the status bar (four parts) of the main window
#define IDC_INPUT_PROMPT 100  // input box: the prompt
#define IDC_INPUT_EDIT 101    // input box: the text field (OK = IDOK, Cancel = IDCANCEL)

// --- Dialog templates ---------------------------------------------------------

#if !defined(RC_INVOKED) && defined(__cplusplus)
inline constexpr const wchar_t* kTemplateMain = L"Hauptdialog";
inline constexpr const wchar_t* kTemplateDvhdPage = L"TabDialog1";
inline constexpr const wchar_t* kTemplateCpmPage = L"TabDialog2";
inline constexpr const wchar_t* kTemplateAction = L"Aktiondialog";
inline constexpr const wchar_t* kTemplateImport = L"Importdialog";
inline constexpr const wchar_t* kTemplateExport = L"Exportdialog";
inline constexpr const wchar_t* kTemplateViewer = L"Viewerdialog";
inline constexpr const wchar_t* kTemplateCpmName = L"UmbenennDialog";
inline constexpr const wchar_t* kTemplateDvhdRename = L"UmbenennDialog2";
inline constexpr const wchar_t* kTemplateHelp = L"INFODIALOG";
inline constexpr const wchar_t* kTemplateAbout = L"AUTOR";
inline constexpr const wchar_t* kTemplateCheck = L"Pruefdialog";
inline constexpr const wchar_t* kTemplateBatchExport = L"BatchExportdialog";
#endif

#endif  // SEKTORIX_WIN_RESOURCE_H_
