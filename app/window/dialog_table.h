// The windows of the system as data: each dialog template (the main window,
// its two tab pages, every dialog, the input box) is one table of controls,
// each control one row {id, kind, style, text, rectangle in dialog units of
// the template's font}, and the menu is one table of items. Both windows are
// made from these tables alone: the Win32 resources are generated from them
// at build time (win/rc/), and the Qt window places its widgets from them
// (gui/table_dialog.h). A frontend adds to a row only what the row cannot
// say: which model call a button makes (its hook).
//
//   const DialogTemplate& action = Dialog(DialogId::kAction);
//   for (const ControlRow& row : action.controls) ...  // id, kind, style, text, rect
//   const ControlRow* extract = FindControl(action, ctl::kAction);
//
// The texts are UTF-8 from app/texts/window_texts.h and the models' own
// texts; a text set at run time (a field's value, a caption) stands here as
// the template shows it before.
#ifndef SEKTORIX_APP_WINDOW_DIALOG_TABLE_H_
#define SEKTORIX_APP_WINDOW_DIALOG_TABLE_H_

#include <array>
#include <cstdint>
#include <span>
#include <string_view>

#include "app/window/ui_state.h"

namespace sektorix {

// Ids of the dialogs' controls (the main window's fields, buttons and menu
// items have theirs in ui_state.h: Field, ButtonId, MenuId). One id may serve
// several dialogs in the same role: 3001 is the action button of every file
// dialog, 3002 the button that closes a dialog.
namespace ctl {
inline constexpr int kNone = -1;   // a label nothing addresses
inline constexpr int kOk = 1;      // the input box's OK (the system's IDOK)
inline constexpr int kCancel = 2;  // and its Cancel (IDCANCEL)
inline constexpr int kInputPrompt = 100;
inline constexpr int kInputEdit = 101;
inline constexpr int kAction = 3001;      // "&extrahieren", "&hinzufügen", "&umbenennen"
inline constexpr int kClose = 3002;       // "&abbrechen", "OK", "&schließen"
inline constexpr int kSetMark = 3003;     // action dialog
inline constexpr int kHelpOk = 3003;      // short help: "ok"
inline constexpr int kLog = 3004;         // main window: the message log
inline constexpr int kRemoveMark = 3006;  // action dialog
inline constexpr int kHelpList = 3006;    // short help: its lines
inline constexpr int kCheckList = 3006;   // check dialog: the findings
inline constexpr int kDrives = 3007;      // main window: "Datenträger wählen:"
inline constexpr int kPageList = 3008;    // tab pages: the list
inline constexpr int kPageHeader = 3013;  // tab pages: the column header
inline constexpr int kShowDump = 3019;    // action dialog
inline constexpr int kRename = 3020;      // action dialog
inline constexpr int kChoose = 3020;      // add and extract dialogs: "..."
inline constexpr int kViewerList = 3021;
inline constexpr int kFormat = 3022;   // extract dialogs: "Speicherformat:"
inline constexpr int kAddType = 3022;  // add dialog: "Dateityp:"
inline constexpr int kPath = 3023;  // add dialog: the file; extract dialogs: the folder
inline constexpr int kRenameType = 3024;     // DVHD rename: "Dateityp:"
inline constexpr int kAcceptAll = 3025;      // add dialog in a drop of several files
inline constexpr int kBatchPosition = 3026;  // and its "Datei 2 von 5"
inline constexpr int kViewerHeader = 3027;
inline constexpr int kViewLabel = 3028;   // viewer: "Ansicht:"
inline constexpr int kViewChoice = 3029;  // viewer: the view choice
inline constexpr int kPrompt = 3030;      // extract dialog of several files
inline constexpr int kTabs = 3041;        // main window: the tab control
// The viewer's choices beside its view choice, as the view needs them, and
// the picture it draws in place of its list.
inline constexpr int kCharsetLabel = 3060;       // "Zeichensatz:"
inline constexpr int kCharsetChoice = 3061;      // LLC2, AC1, ASCII
inline constexpr int kInterpreterChoice = 3062;  // the BASIC interpreters
inline constexpr int kSizeChoice = 3063;         // the picture: "1:1", "einpassen"
inline constexpr int kInverted = 3064;           // the picture: "invertiert"
inline constexpr int kViewerPicture = 3065;
// The add dialog: how a picture from the PC becomes black and white, and the
// preview of the picture a file is.
inline constexpr int kDitherLabel = 3066;  // "Umwandlung:"
inline constexpr int kDitherChoice = 3067;
inline constexpr int kPreviewLabel = 3068;  // "Vorschau:"
inline constexpr int kPreview = 3069;
inline constexpr int kAboutTitle = 3080;
inline constexpr int kMailLink = 3081;
inline constexpr int kWebLink1 = 3082;
inline constexpr int kWebLink2 = 3083;
inline constexpr int kName =
    4001;  // a file's name (edit, or static in the action dialog)
inline constexpr int kLoad = 4002;          // "Anfangsadresse:"
inline constexpr int kCpmType = 4002;       // CP/M name: "neuer Dateityp:"
inline constexpr int kEnd = 4003;           // "Endadresse:"
inline constexpr int kMessage = 4003;       // CP/M name: the message line
inline constexpr int kRenameUnused = 4003;  // DVHD rename: a blank static, not used
inline constexpr int kStart = 4004;         // "Startadresse:"
inline constexpr int kCrc = 4005;           // add dialog: "CRC:"
inline constexpr int kExportType = 4005;    // extract dialog: "Dateityp:"
inline constexpr int kPicture = 5001;       // main window: the computer
}  // namespace ctl

// The pictures a picture row shows (bitmap resources 101, 102 and 111).
enum class Picture : int { kNone = 0, kLlc2 = 101, kAc1 = 102, kAbout = 111 };

// A rectangle in dialog units of the template's font.
struct DluRect {
  int x = 0;
  int y = 0;
  int w = 0;
  int h = 0;
  friend bool operator==(const DluRect&, const DluRect&) = default;
};

enum class ControlKind : uint8_t {
  kLabel,          // a fixed text
  kField,          // a text that shows a value set at run time
  kGroup,          // a group box with its title
  kButton,         // a push button
  kDefaultButton,  // the push button Enter presses
  kDriveButton,    // a radio button drawn as a push button (one group: kGroupStart)
  kEdit,           // a one-line text field
  kDropDown,       // a drop-down list; its height is that of the open list
  kList,           // a list box
  kPicture,        // a picture (ControlRow::picture) that fills its rectangle
  kTabs,           // the tab control of the main window; the pages stand on it
  kLine,           // a black line (kEtched: an etched one), one unit high
  kLink,      // a text that behaves as a link: underlined, coloured, a click opens it
  kCheckBox,  // a check box with its text, ticked and unticked by a click
  kCanvas,    // an area the window draws itself (a HiRes picture)
};

// What a row's control does beyond its kind, as bits.
enum ControlStyle : uint32_t {
  kPlain = 0,
  kDisabled = 1u << 0,      // starts disabled
  kHidden = 1u << 1,        // starts hidden
  kGroupStart = 1u << 2,    // begins a group: the keyboard's arrow keys stay in it
  kTabStop = 1u << 3,       // Tab stops here (where the kind does not already)
  kNoPrefix = 1u << 4,      // "&" shows as it is (texts from the medium or the PC)
  kNoWrap = 1u << 5,        // one line, cut at the right edge
  kWrapAnywhere = 1u << 6,  // wraps at blanks, and inside a word that does not fit
  kPathText = 1u << 7,      // a sunken path, shortened in the middle, whole as a tooltip
  kCentered = 1u << 8,      // the text centred
  kUppercase = 1u << 9,     // an edit's letters become capitals as typed
  kAutoScroll = 1u << 10,   // an edit scrolls sideways with the text
  kVScroll = 1u << 11,
  kHScroll = 1u << 12,
  kBorder = 1u << 13,
  kNotify = 1u << 14,             // a list reports clicks and double-clicks
  kExtendedSelection = 1u << 15,  // a list selects several lines (Shift, Ctrl, Ctrl+A)
  kNoIntegralHeight = 1u << 16,   // a list keeps its height exactly
  kClipChildren = 1u << 17,
  kEtched = 1u << 18,      // a line drawn etched instead of black
  kStaticEdge = 1u << 19,  // a picture in a sunken frame
  // The system's variable-pitch button font instead of the template's (the
  // tab pages' buttons, the viewer's button and view choice), at the
  // window's dpi.
  kButtonFont = 1u << 21,
  // The fixed-pitch font of the tab pages' lists in a template of the
  // dialog font (the check dialog's list).
  kListFont = 1u << 22,
  // The whole text as a tooltip: a control that may cut it (the drive list).
  kWholeTextTip = 1u << 23,
};
constexpr ControlStyle operator|(ControlStyle a, ControlStyle b) {
  return static_cast<ControlStyle>(static_cast<uint32_t>(a) | static_cast<uint32_t>(b));
}

struct ControlRow {
  int id;
  ControlKind kind;
  ControlStyle style;
  std::string_view text;
  DluRect rect;
  Picture picture = Picture::kNone;

  bool Has(ControlStyle s) const { return (style & s) == s; }
};

// The font whose dialog units a template's rectangles are in.
enum class TemplateFont : uint8_t {
  kDialog,  // the system's dialog font, 8 points ("MS Shell Dlg")
  kPage,    // the pages' fixed-pitch font, Courier New 10
};

// How a template's window is framed.
enum class TemplateFrame : uint8_t {
  kMainWindow,    // caption, system menu, minimize box; the menu; not resizable
  kPage,          // a child of the tab control, no frame
  kDialog,        // a modal dialog: caption, system menu with its close box
  kDialogNoMenu,  // a modal dialog with a title bar but no system menu (the viewer)
  kInputBox,      // built in memory: system menu, no modal frame
};

enum class DialogId : uint8_t {
  kMain,
  kDvhdPage,
  kCpmPage,
  kAction,
  kDvhdRename,
  kCpmName,
  kImport,
  kExport,
  kBatchExport,
  kViewer,
  kCheck,
  kHelp,
  kAbout,
  kInputBox,
};

struct DialogTemplate {
  DialogId id;
  std::string_view name;  // the template's resource name ("Hauptdialog")
  std::string_view caption;
  TemplateFrame frame;
  TemplateFont font;
  DluRect rect;  // its place (a page: in the tab control; else 0, 0: centred) and size
  std::span<const ControlRow> controls;
};

// Every template, in the order of DialogId.
std::span<const DialogTemplate> AllDialogs();
const DialogTemplate& Dialog(DialogId id);
// The row of `id` in `dialog`, or null.
const ControlRow* FindControl(const DialogTemplate& dialog, int id);

// --- The main window beyond its template ----------------------------------------

// The tabs inserted into the tab control at start, and the page each shows.
inline constexpr std::array<DialogId, 2> kPageTemplates = {DialogId::kDvhdPage,
                                                           DialogId::kCpmPage};
std::string_view PageTabText(Page page);
// Right edges of the status bar's parts 0 to 2 in pixels at 96 dpi; part 3
// runs to the border.
inline constexpr std::array<int, 3> kStatusRightEdges{235, 350, 490};

// --- Menu 200 ----------------------------------------------------------------------

enum class MenuKind : uint8_t { kPopup, kItem, kSeparator };

// One line of the menu; a popup holds the lines below it that are one level
// deeper, up to the next line of its own level.
struct MenuRow {
  int depth;  // 0 for the menu bar's popups
  MenuKind kind;
  MenuId id;  // items only
  std::string_view text;
  bool checkable = false;  // shows a check mark (the machine types)
};

std::span<const MenuRow> MainMenu();

}  // namespace sektorix

#endif  // SEKTORIX_APP_WINDOW_DIALOG_TABLE_H_
