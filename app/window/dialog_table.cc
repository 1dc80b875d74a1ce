/*
 * Holds the layout of the main window, its tab pages, the dialogs and the menu as compile-time
 * tables, and hands them out read-only. Each window has its own array of control rows, and
 * kDialogs ties that array to a caption, a frame, a font and a size. Callers take a whole table
 * from AllDialogs or MainMenu, or one template from Dialog, and can then look up a single control
 * with FindControl. Nothing here changes at run time, so no set-up call is needed, and the
 * references and spans handed out stay valid for the whole run. What does matter is order:
 * templates are found by position, and menu lines get their parent from the lines before them.
 */
#include "app/window/dialog_table.h"

#include <iterator>

#include "app/texts/check_texts.h"
#include "app/texts/common_texts.h"
#include "app/texts/dvhd_box_texts.h"
#include "app/texts/help_texts.h"
#include "app/texts/viewer_texts.h"
#include "app/texts/window_batch_texts.h"
#include "app/texts/window_texts.h"

namespace sektorix {
namespace {

// Brings a Field value into the int id column of ControlRow, which the ctl constants use as well.
// In kMainRows both sorts stand in one table, so a Field value there must differ from
// ctl::kDrives, ctl::kPicture, ctl::kLog and ctl::kTabs; otherwise FindControl would stop at
// whichever row comes first.
constexpr int Id(Field field) { return static_cast<int>(field); }
// The same conversion for the tab pages' buttons. Both pages use the same ButtonId values, so such
// an id names one control only together with its template: the kAddFile button starts enabled in
// kDvhdPageRows but disabled, and with another text, in kCpmPageRows.
constexpr int Id(ButtonId button) { return static_cast<int>(button); }

using K = ControlKind;

// A field that shows what comes from the medium or the PC: "&" as it is.
constexpr ControlStyle kValue = kNoPrefix | kGroupStart;
// The value style plus kNoWrap: a heading that wrapped would lose its place over the list's
// columns, so a heading that is too long is cut instead. A horizontal dialog unit is a quarter of
// the font's average character width, so in the pages' fixed-pitch font the header's 316 units
// hold 316 / 4 = 79 characters. Check a longer heading against that number.
constexpr ControlStyle kPageHeaderStyle = kNoWrap | kNoPrefix | kGroupStart;
// Shared by the lists of both tab pages, so a change here reaches both. kExtendedSelection lets
// one action take several files. kNoIntegralHeight matters for the layout: a Win32 list box
// otherwise shrinks to a whole number of lines, while this one fills its 198 units, from y 14 to
// 212, and ends just above the group boxes at 214.
constexpr ControlStyle kPageListStyle =
    kNotify | kExtendedSelection | kNoIntegralHeight | kVScroll | kBorder | kTabStop;
// Rows with this style give the height of the opened list, not of the closed box, so their
// rectangles may overlap the rows below and even leave the dialog. The file type list in
// kImportRows starts at y 86 and is 80 high, which takes it to 166 in a template only 160 high.
// Reducing that height to fit would shorten the opened list.
constexpr ControlStyle kDropDownStyle = kVScroll | kTabStop;
// For the target folder in both extract dialogs, a path of unknown length in a box 172 units wide.
// kPathText shortens it in the middle, so that the drive and the last folder tend to stay
// readable, and kNoWrap keeps it on one line. kNoPrefix is needed because a folder name may
// contain "&", which would otherwise vanish and underline the next letter.
constexpr ControlStyle kFolderStyle = kNoWrap | kPathText | kNoPrefix | kGroupStart;
// For the mail and web links of the about dialog. A Win32 static text tells its parent about
// clicks only when it has the notify style, and without the click a link could not open anything.
constexpr ControlStyle kLinkStyle = kNotify;

// --- Main window -------------------------------------------------------------------

// The fields stand in rows 12 units apart: labels at x 12, values at x 60
// (the CP/M lines at 25, after their drive letter).
constexpr ControlRow kMainRows[] = {
    {ctl::kNone, K::kLabel, kPlain, kDriveChoiceLabel, {10, 10, 140, 12}},
    {ctl::kDrives,
     K::kDropDown,
     kDropDownStyle | kWholeTextTip,
     kNoText,
     {10, 25, 140, 100}},

    {ctl::kNone, K::kGroup, kPlain, kMediumGroup, {10, 50, 140, 65}},
    {ctl::kNone, K::kLabel, kPlain, kMediumTypeLabel, {12, 62, 46, 10}},
    {Id(Field::kType), K::kField, kValue, kEmptyField, {60, 62, 88, 10}},
    {ctl::kNone, K::kLabel, kPlain, kChsLabel, {12, 74, 46, 10}},
    {Id(Field::kChs), K::kField, kValue, kEmptyField, {60, 74, 88, 10}},
    {ctl::kNone, K::kLabel, kPlain, kBytesPerSectorLabel, {12, 86, 46, 10}},
    {Id(Field::kBytesPerSector), K::kField, kValue, kEmptyField, {60, 86, 88, 10}},
    {ctl::kNone, K::kLabel, kPlain, kCapacityLabel, {12, 98, 46, 10}},
    {Id(Field::kCapacity), K::kField, kValue, kEmptyField, {60, 98, 88, 10}},

    {ctl::kNone, K::kGroup, kPlain, kDvhdGroup, {10, 122, 140, 88}},
    {ctl::kNone, K::kLabel, kPlain, kKennungLabel, {12, 134, 46, 10}},
    {Id(Field::kKennung), K::kField, kValue, kEmptyField, {60, 134, 88, 10}},
    {ctl::kNone, K::kLabel, kPlain, kDiskNameLabel, {12, 146, 46, 10}},
    // Two lines high; two lines of a name stand 4 units higher, so that they
    // end where the "Startspur:" row begins.
    {Id(Field::kDiskName),
     K::kField,
     kValue | kWrapAnywhere,
     kEmptyField,
     {60, 146, 85, 24}},
    {ctl::kNone, K::kLabel, kPlain, kStartTrackLabel, {12, 158, 46, 10}},
    {Id(Field::kStartTrack), K::kField, kValue, kEmptyField, {60, 158, 88, 10}},
    {ctl::kNone, K::kLabel, kPlain, kFilesLabel, {12, 170, 46, 10}},
    {Id(Field::kFiles), K::kField, kValue, kEmptyField, {60, 170, 88, 10}},
    {ctl::kNone, K::kLabel, kPlain, kDeletedLabel, {12, 182, 46, 10}},
    {Id(Field::kDeleted), K::kField, kValue, kEmptyField, {60, 182, 88, 10}},
    {ctl::kNone, K::kLabel, kPlain, kFreeLabel, {12, 194, 46, 10}},
    {Id(Field::kFree), K::kField, kValue, kEmptyField, {60, 194, 88, 10}},

    {ctl::kNone, K::kGroup, kPlain, kCpmGroup, {10, 215, 140, 60}},
    {ctl::kNone, K::kLabel, kPlain, kCpmColumnsLabel, {12, 224, 120, 10}},
    {ctl::kNone, K::kLabel, kPlain, kDriveCLabel, {12, 236, 12, 10}},
    {Id(Field::kCpmC), K::kField, kValue, kEmptyCpmField, {25, 236, 115, 10}},
    {ctl::kNone, K::kLabel, kPlain, kDriveDLabel, {12, 248, 12, 10}},
    {Id(Field::kCpmD), K::kField, kValue, kEmptyCpmField, {25, 248, 115, 10}},
    {ctl::kNone, K::kLabel, kPlain, kDriveELabel, {12, 260, 12, 10}},
    {Id(Field::kCpmE), K::kField, kValue, kEmptyCpmField, {25, 260, 115, 10}},

    // Between the CP/M group and the log: the 150 x 42 pixels of the
    // pictures at 96 dpi.
    {ctl::kPicture, K::kPicture, kPlain, kNoText, {30, 282, 100, 26}, Picture::kLlc2},
    // Scrolls sideways too (the system's has a vertical bar only): lines
    // longer than the log is wide (a drive left out and why, a report's
    // folder) can be read to their end.
    {ctl::kLog,
     K::kList,
     kNotify | kVScroll | kHScroll | kBorder | kTabStop,
     kNoText,
     {10, 310, 140, 70}},
    {ctl::kTabs, K::kTabs, kTabStop | kClipChildren, kNoText, {154, 25, 438, 345}},
};

// --- Tab pages ----------------------------------------------------------------------

// In units of Courier New 10 (2 pixels wide at 96 dpi). The header's
// columns stand over the lines' columns.
constexpr ControlRow kDvhdPageRows[] = {
    {ctl::kPageHeader, K::kField, kPageHeaderStyle, kDvhdPageHeading, {5, 4, 316, 9}},
    {ctl::kPageList, K::kList, kPageListStyle, kNoText, {3, 14, 318, 198}},
    {Id(ButtonId::kAddFile), K::kButton, kButtonFont, kDvhdAddButton, {4, 222, 74, 12}},
    {Id(ButtonId::kShowFiles),
     K::kButton,
     kButtonFont,
     kShowFilesButton,
     {4, 238, 74, 12}},
    {ctl::kNone, K::kGroup, kGroupStart, kHexDumpGroup, {160, 214, 161, 47}},
    {Id(ButtonId::kSectorDir),
     K::kButton,
     kButtonFont,
     kSectorDirButton,
     {166, 226, 73, 12}},
    {Id(ButtonId::kSectorInfo),
     K::kButton,
     kButtonFont,
     kSectorDiskInfoButton,
     {243, 226, 72, 12}},
    {Id(ButtonId::kPrevSector),
     K::kButton,
     kButtonFont,
     kPrevSectorButton,
     {166, 243, 47, 12}},
    {Id(ButtonId::kGotoSector),
     K::kButton,
     kButtonFont,
     kGotoSectorButton,
     {217, 243, 47, 12}},
    {Id(ButtonId::kNextSector),
     K::kButton,
     kButtonFont,
     kNextSectorButton,
     {268, 243, 47, 12}},
};

// The buttons that need a drive start disabled: the CP/M detection enables
// what applies.
constexpr ControlRow kCpmPageRows[] = {
    {ctl::kPageHeader, K::kField, kPageHeaderStyle, kCpmPageHeading, {5, 4, 316, 9}},
    {ctl::kPageList, K::kList, kPageListStyle, kNoText, {3, 14, 318, 198}},
    {Id(ButtonId::kAddFile),
     K::kButton,
     kButtonFont | kDisabled,
     kCpmAddButton,
     {4, 222, 74, 12}},
    {ctl::kNone, K::kGroup, kGroupStart, kShowFilesGroup, {84, 214, 70, 30}},
    {Id(ButtonId::kDriveC),
     K::kDriveButton,
     kButtonFont | kGroupStart | kTabStop,
     kDriveCLabel,
     {89, 226, 18, 12}},
    {Id(ButtonId::kDriveD),
     K::kDriveButton,
     kButtonFont,
     kDriveDLabel,
     {110, 226, 18, 12}},
    {Id(ButtonId::kDriveE),
     K::kDriveButton,
     kButtonFont,
     kDriveELabel,
     {131, 226, 18, 12}},
    {ctl::kNone, K::kGroup, kGroupStart, kHexDumpGroup, {160, 214, 161, 47}},
    {Id(ButtonId::kSectorDir),
     K::kButton,
     kButtonFont | kGroupStart | kTabStop | kDisabled,
     kSectorDirButton,
     {166, 226, 73, 12}},
    {Id(ButtonId::kSectorInfo),
     K::kButton,
     kButtonFont | kDisabled,
     kSectorDataBlockButton,
     {243, 226, 72, 12}},
    {Id(ButtonId::kPrevSector),
     K::kButton,
     kButtonFont | kDisabled,
     kPrevSectorButton,
     {166, 243, 47, 12}},
    {Id(ButtonId::kGotoSector),
     K::kButton,
     kButtonFont | kDisabled,
     kGotoSectorButton,
     {217, 243, 47, 12}},
    {Id(ButtonId::kNextSector),
     K::kButton,
     kButtonFont | kDisabled,
     kNextSectorButton,
     {268, 243, 47, 12}},
};

// --- File dialogs ------------------------------------------------------------------

// Both areas: 4001 shows the DVHD name or the CP/M name. The focus starts
// on "&abbrechen".
constexpr ControlRow kActionRows[] = {
    {ctl::kNone, K::kLabel, kPlain, kWithFileLabel, {7, 9, 36, 8}},
    {ctl::kName, K::kField, kValue, kNoText, {45, 9, 102, 8}},
    {ctl::kShowDump, K::kButton, kPlain, kShowDumpButton, {7, 24, 140, 14}},
    {ctl::kAction, K::kButton, kPlain, kExtractButton, {7, 41, 140, 14}},
    {ctl::kSetMark, K::kButton, kPlain, kSetMarkButton, {7, 58, 140, 14}},
    {ctl::kRemoveMark, K::kButton, kPlain, kRemoveMarkButton, {7, 75, 140, 14}},
    {ctl::kRename, K::kButton, kPlain, kRenameButton, {7, 92, 140, 14}},
    {ctl::kNone, K::kLine, kEtched, kNoText, {7, 111, 140, 1}},
    {ctl::kClose, K::kDefaultButton, kPlain, kCancelButton, {7, 117, 140, 14}},
};

// The name takes 16 characters in capitals.
constexpr ControlRow kDvhdRenameRows[] = {
    {ctl::kNone, K::kLabel, kPlain, kFileNameLabel, {7, 9, 44, 8}},
    {ctl::kName, K::kEdit, kUppercase | kAutoScroll, kNoText, {53, 7, 115, 12}},
    {ctl::kNone, K::kLabel, kPlain, kFileTypeLabel, {7, 25, 44, 8}},
    {ctl::kRenameType, K::kDropDown, kDropDownStyle, kNoText, {53, 23, 115, 80}},
    {ctl::kRenameUnused, K::kLabel, kPlain, kBlankText, {7, 40, 161, 8}},
    {ctl::kAction, K::kDefaultButton, kPlain, kRenameButton, {52, 55, 56, 14}},
    {ctl::kClose, K::kButton, kPlain, kCancelButton, {112, 55, 56, 14}},
};

// Name "." type over the message line; the caption names the file at start.
constexpr ControlRow kCpmNameRows[] = {
    {ctl::kNone, K::kLabel, kPlain, kNewNameLabel, {7, 7, 64, 8}},
    {ctl::kNone, K::kLabel, kPlain, kNewTypeLabel, {80, 7, 60, 8}},
    {ctl::kName, K::kEdit, kUppercase | kAutoScroll, kNoText, {7, 17, 64, 12}},
    {ctl::kNone, K::kLabel, kPlain, kNameTypePoint, {74, 20, 4, 8}},
    {ctl::kCpmType, K::kEdit, kUppercase | kAutoScroll, kNoText, {80, 17, 30, 12}},
    {ctl::kMessage, K::kField, kValue, kNoText, {7, 35, 173, 8}},
    {ctl::kAction, K::kDefaultButton, kPlain, kRenameButton, {64, 50, 56, 14}},
    {ctl::kClose, K::kButton, kPlain, kCancelButton, {124, 50, 56, 14}},
};

// The path is filled only by "..."; "&hinzufügen" stays disabled until a
// file is accepted. The position and "Alle übernehmen" show in a drop of
// several files only.
constexpr ControlRow kImportRows[] = {
    {ctl::kNone, K::kLabel, kPlain, kChooseFileLabel, {7, 9, 62, 8}},
    {ctl::kPath,
     K::kEdit,
     kAutoScroll | kDisabled | kWholeTextTip,
     kNoText,
     {71, 7, 172, 12}},
    {ctl::kChoose, K::kButton, kPlain, kChooseButton, {246, 7, 17, 12}},
    {ctl::kNone, K::kLabel, kPlain, kCrcLabel, {7, 25, 62, 8}},
    {ctl::kCrc, K::kField, kValue, kNoText, {71, 25, 30, 8}},
    {ctl::kNone, K::kLabel, kPlain, kLoadAddressLabel, {7, 40, 62, 8}},
    {ctl::kLoad, K::kEdit, kCentered | kUppercase, kNoText, {71, 38, 30, 12}},
    {ctl::kNone, K::kLabel, kPlain, kHexLabel, {105, 40, 20, 8}},
    {ctl::kNone, K::kLabel, kPlain, kEndAddressLabel, {7, 56, 62, 8}},
    {ctl::kEnd, K::kEdit, kCentered | kUppercase, kNoText, {71, 54, 30, 12}},
    {ctl::kNone, K::kLabel, kPlain, kHexLabel, {105, 56, 20, 8}},
    {ctl::kNone, K::kLabel, kPlain, kStartAddressLabel, {7, 72, 62, 8}},
    {ctl::kStart, K::kEdit, kCentered | kUppercase, kNoText, {71, 70, 30, 12}},
    {ctl::kNone, K::kLabel, kPlain, kHexLabel, {105, 72, 20, 8}},
    {ctl::kNone, K::kLabel, kPlain, kFileTypeLabel, {7, 88, 62, 8}},
    {ctl::kAddType, K::kDropDown, kDropDownStyle, kNoText, {71, 86, 120, 80}},
    {ctl::kNone, K::kLabel, kPlain, kFileNameLabel, {7, 104, 62, 8}},
    {ctl::kName, K::kEdit, kAutoScroll, kNoText, {71, 102, 90, 12}},
    {ctl::kNone, K::kLabel, kPlain, kCorrectHint, {7, 121, 256, 8}},
    // Beside the fields: the picture a PIX or a picture from the PC becomes
    // (half its size), and how a picture's colours become black and white.
    {ctl::kPreviewLabel, K::kLabel, kPlain, kPreviewLabel, {272, 9, 60, 8}},
    {ctl::kPreview, K::kCanvas, kStaticEdge, kNoText, {272, 20, 173, 81}},
    {ctl::kDitherLabel, K::kLabel, kPlain, kDitherLabel, {272, 107, 48, 8}},
    {ctl::kDitherChoice, K::kDropDown, kDropDownStyle, kNoText, {322, 105, 123, 60}},
    {ctl::kBatchPosition, K::kField, kValue | kHidden, kNoText, {7, 142, 72, 8}},
    {ctl::kAcceptAll, K::kButton, kDisabled | kHidden, kAcceptAll, {263, 139, 68, 14}},
    {ctl::kAction, K::kDefaultButton, kDisabled, kAddButton, {338, 139, 50, 14}},
    {ctl::kClose, K::kButton, kPlain, kCancelButton, {395, 139, 50, 14}},
};

// Addresses and type are shown only; the folder comes from "...".
constexpr ControlRow kExportRows[] = {
    {ctl::kNone, K::kLabel, kPlain, kFormatLabel, {7, 9, 62, 8}},
    {ctl::kFormat, K::kDropDown, kDropDownStyle, kNoText, {71, 7, 192, 80}},
    {ctl::kNone, K::kLabel, kPlain, kLoadAddressLabel, {7, 28, 62, 8}},
    {ctl::kLoad, K::kField, kValue, kNoText, {71, 28, 20, 8}},
    {ctl::kNone, K::kLabel, kPlain, kHexLabel, {93, 28, 20, 8}},
    {ctl::kNone, K::kLabel, kPlain, kEndAddressLabel, {7, 40, 62, 8}},
    {ctl::kEnd, K::kField, kValue, kNoText, {71, 40, 20, 8}},
    {ctl::kNone, K::kLabel, kPlain, kHexLabel, {93, 40, 20, 8}},
    {ctl::kNone, K::kLabel, kPlain, kStartAddressLabel, {7, 52, 62, 8}},
    {ctl::kStart, K::kField, kValue, kNoText, {71, 52, 20, 8}},
    {ctl::kNone, K::kLabel, kPlain, kHexLabel, {93, 52, 20, 8}},
    {ctl::kNone, K::kLabel, kPlain, kFileTypeLabel, {7, 64, 62, 8}},
    {ctl::kExportType, K::kField, kValue, kNoText, {71, 64, 20, 8}},
    {ctl::kNone, K::kLabel, kPlain, kFileNameLabel, {7, 82, 62, 8}},
    {ctl::kName, K::kEdit, kAutoScroll, kNoText, {71, 80, 100, 12}},
    {ctl::kNone, K::kLabel, kPlain, kFolderLabel, {7, 100, 62, 8}},
    {ctl::kPath, K::kField, kFolderStyle, kNoText, {71, 98, 172, 12}},
    {ctl::kChoose, K::kButton, kPlain, kChooseButton, {246, 98, 17, 12}},
    {ctl::kAction, K::kDefaultButton, kPlain, kExtractButton, {156, 121, 50, 14}},
    {ctl::kClose, K::kButton, kPlain, kCancelButton, {213, 121, 50, 14}},
};

// Several DVHD files: the format ("wie vorgeschlagen" first) and the folder.
constexpr ControlRow kBatchExportRows[] = {
    {ctl::kPrompt, K::kField, kValue, kNoText, {7, 7, 256, 8}},
    {ctl::kNone, K::kLabel, kPlain, kFormatLabel, {7, 24, 62, 8}},
    {ctl::kFormat, K::kDropDown, kDropDownStyle, kNoText, {71, 22, 192, 80}},
    {ctl::kNone, K::kLabel, kPlain, kFolderLabel, {7, 41, 62, 8}},
    {ctl::kPath, K::kField, kFolderStyle, kNoText, {71, 39, 172, 12}},
    {ctl::kChoose, K::kButton, kPlain, kChooseButton, {246, 39, 17, 12}},
    {ctl::kAction, K::kDefaultButton, kPlain, kExtractButton, {156, 57, 50, 14}},
    {ctl::kClose, K::kButton, kPlain, kCancelButton, {213, 57, 50, 14}},
};

// The caption becomes the file's name; the view choice shows only for a
// file's bytes.
constexpr ControlRow kViewerRows[] = {
    {ctl::kViewerHeader, K::kField, kNoWrap, kViewerHeaderText, {38, 10, 276, 10}},
    // Sideways too, for the long lines of a BASIC listing.
    {ctl::kViewerList,
     K::kList,
     kVScroll | kHScroll | kBorder | kTabStop,
     kNoText,
     {4, 20, 310, 260}},
    {ctl::kViewLabel,
     K::kLabel,
     kButtonFont | kHidden,
     kViewChoiceLabel,
     {4, 284, 24, 10}},
    {ctl::kViewChoice,
     K::kDropDown,
     kDropDownStyle | kButtonFont | kHidden,
     kNoText,
     {30, 282, 70, 60}},
    // Text and BASIC: the character set; BASIC: the interpreter; the picture:
    // its size and "invertiert". The picture stands where the list does.
    {ctl::kCharsetLabel,
     K::kLabel,
     kButtonFont | kHidden,
     kCharsetLabel,
     {104, 284, 34, 10}},
    {ctl::kCharsetChoice,
     K::kDropDown,
     kDropDownStyle | kButtonFont | kHidden,
     kNoText,
     {138, 282, 34, 60}},
    {ctl::kInterpreterChoice,
     K::kDropDown,
     kDropDownStyle | kButtonFont | kHidden,
     kNoText,
     {174, 282, 52, 80}},
    {ctl::kSizeChoice,
     K::kDropDown,
     kDropDownStyle | kButtonFont | kHidden,
     kNoText,
     {104, 282, 44, 60}},
    {ctl::kInverted,
     K::kCheckBox,
     kButtonFont | kHidden | kTabStop,
     kInvertedLabel,
     {152, 283, 60, 12}},
    {ctl::kViewerPicture, K::kCanvas, kHidden, kNoText, {4, 20, 310, 260}},
    {ctl::kClose, K::kDefaultButton, kButtonFont, kCloseViewerButton, {230, 280, 80, 16}},
};

// "Datenträger" > "Prüfen...": the findings, one a line.
constexpr ControlRow kCheckRows[] = {
    {ctl::kCheckList,
     K::kList,
     kNoIntegralHeight | kVScroll | kHScroll | kBorder | kTabStop | kListFont,
     kNoText,
     {7, 7, 466, 200}},
    {ctl::kClose, K::kDefaultButton, kPlain, kOkButton, {423, 213, 50, 14}},
};

// --- Short help and about ----------------------------------------------------------

// Wider than 320 units, so that the lines fit; "ok" is no default button:
// Enter and Escape do nothing.
constexpr ControlRow kHelpRows[] = {
    {ctl::kHelpList,
     K::kList,
     kNotify | kVScroll | kBorder | kTabStop,
     kNoText,
     {10, 10, 330, 260}},
    {ctl::kHelpOk, K::kButton, kPlain, kHelpOkButton, {150, 275, 50, 18}},
};

// The three links are drawn underlined and blue; the picture keeps its
// 92 x 111 pixels at 96 dpi.
constexpr ControlRow kAboutRows[] = {
    {ctl::kAboutTitle, K::kField, kValue, kBlankText, {8, 5, 140, 15}},
    {ctl::kNone, K::kLine, kPlain, kNoText, {8, 18, 180, 1}},
    {ctl::kNone, K::kLabel, kPlain, kAuthorText, {8, 25, 105, 15}},
    {ctl::kNone, K::kLabel, kPlain, kMailLabel, {8, 40, 24, 10}},
    {ctl::kMailLink, K::kLink, kLinkStyle, kBlankText, {35, 40, 82, 10}},
    {ctl::kNone, K::kGroup, kPlain, kDownloadGroup, {8, 55, 110, 42}},
    {ctl::kWebLink1, K::kLink, kLinkStyle, kBlankText, {18, 65, 90, 10}},
    {ctl::kNone, K::kLabel, kPlain, kOrLabel, {18, 75, 20, 10}},
    {ctl::kWebLink2, K::kLink, kLinkStyle, kBlankText, {18, 85, 90, 10}},
    {ctl::kNone, K::kPicture, kStaticEdge, kNoText, {125, 28, 61, 68}, Picture::kAbout},
    {ctl::kClose, K::kDefaultButton, kPlain, kOkButton, {70, 100, 53, 15}},
};

// --- Input box -----------------------------------------------------------------------

// Built in memory, in this order: field, OK, Cancel (the tab order), then
// the prompt.
constexpr ControlRow kInputBoxRows[] = {
    {ctl::kInputEdit, K::kEdit, kBorder | kTabStop, kNoText, {10, 12, 200, 12}},
    {ctl::kOk, K::kButton, kTabStop, kOkButton, {220, 5, 40, 12}},
    {ctl::kCancel, K::kButton, kTabStop, kInputBoxCancelButton, {220, 19, 40, 12}},
    {ctl::kInputPrompt, K::kLabel, kCentered, kInputBoxPlaceholder, {10, 3, 200, 9}},
};

using F = TemplateFrame;
using T = TemplateFont;

// The position of an entry must equal the number of its DialogId, because Dialog() indexes this
// array directly: kAction is 3, so its entry is the fourth. Insert a new template at the same
// place in both lists. Rectangles count in units of the template's own font and cannot be compared
// across fonts. At 96 dpi a page's 324 units are 324 * 2 = 648 pixels, while the tab control's 438
// units in the dialog font are 438 * 1.5 = 657, so the page fits although the numbers alone do not
// show by how much.
constexpr DialogTemplate kDialogs[] = {
    {DialogId::kMain,
     "Hauptdialog",
     kMainTemplateCaption,
     F::kMainWindow,
     T::kDialog,
     {0, 0, 600, 400},
     kMainRows},
    {DialogId::kDvhdPage,
     "TabDialog1",
     kNoText,
     F::kPage,
     T::kPage,
     {1, 11, 324, 265},
     kDvhdPageRows},
    {DialogId::kCpmPage,
     "TabDialog2",
     kNoText,
     F::kPage,
     T::kPage,
     {1, 11, 324, 265},
     kCpmPageRows},
    {DialogId::kAction,
     "Aktiondialog",
     kActionDialogCaption,
     F::kDialog,
     T::kDialog,
     {0, 0, 154, 138},
     kActionRows},
    {DialogId::kDvhdRename,
     "UmbenennDialog2",
     kDvhdRenameCaption,
     F::kDialog,
     T::kDialog,
     {0, 0, 175, 76},
     kDvhdRenameRows},
    {DialogId::kCpmName,
     "UmbenennDialog",
     kCpmNameTemplateCaption,
     F::kDialog,
     T::kDialog,
     {0, 0, 187, 71},
     kCpmNameRows},
    {DialogId::kImport,
     "Importdialog",
     kAddDialogCaption,
     F::kDialog,
     T::kDialog,
     {0, 0, 452, 160},
     kImportRows},
    {DialogId::kExport,
     "Exportdialog",
     kExtractDialogCaption,
     F::kDialog,
     T::kDialog,
     {0, 0, 270, 142},
     kExportRows},
    {DialogId::kBatchExport,
     "BatchExportdialog",
     kBatchExportCaption,
     F::kDialog,
     T::kDialog,
     {0, 0, 270, 78},
     kBatchExportRows},
    {DialogId::kViewer,
     "Viewerdialog",
     kViewerTemplateCaption,
     F::kDialogNoMenu,
     T::kPage,
     {0, 0, 320, 300},
     kViewerRows},
    {DialogId::kCheck,
     "Pruefdialog",
     kCheckDialogCaption,
     F::kDialog,
     T::kDialog,
     {0, 0, 480, 234},
     kCheckRows},
    {DialogId::kHelp,
     "INFODIALOG",
     kHelpCaption,
     F::kDialog,
     T::kDialog,
     {0, 0, 350, 300},
     kHelpRows},
    {DialogId::kAbout,
     "AUTOR",
     kAboutCaption,
     F::kDialog,
     T::kDialog,
     {0, 0, 195, 120},
     kAboutRows},
    {DialogId::kInputBox,
     "",
     kInputBoxPlaceholder,
     F::kInputBox,
     T::kDialog,
     {0, 0, 270, 50},
     kInputBoxRows},
};

// --- Menu 200 -----------------------------------------------------------------------

using M = MenuKind;
// Fills the id column of popups and separators, which trigger no command. It is simply a
// value-initialised MenuId, so look at a row's kind before its id: the value by itself is no
// reliable sign that a row has no command.
constexpr MenuId kNoItem{};

// The menu tree written out parent first, with depth as the only link between a popup and its
// contents. A popup ends at the next row of its own depth or a smaller one: kEraseMenu at depth 1
// holds the five rows of depth 2 after it and ends at kImageMenu, depth 0. Depth may therefore
// grow by one at most, and only right after a popup; moving a popup means moving its whole block.
// Texts repeat, since kDvhdAreaItem stands under erase, backup and restore, so tell commands apart
// by id. The CP/M text is even an item in one place and a popup in two others.
constexpr MenuRow kMenuRows[] = {
    {0, M::kPopup, kNoItem, kFileMenu},
    {1, M::kItem, MenuId::kOpenImage, kOpenImageItem},
    {1, M::kSeparator, kNoItem, kNoText},
    {1, M::kItem, MenuId::kQuit, kQuitItem},
    {0, M::kPopup, kNoItem, kMachineMenu},
    {1, M::kItem, MenuId::kAc1, kAc1Item, true},
    {1, M::kSeparator, kNoItem, kNoText},
    {1, M::kItem, MenuId::kLlc2, kLlc2Item, true},
    {0, M::kPopup, kNoItem, kMediumMenu},
    {1, M::kItem, MenuId::kReread, kRereadItem},
    {1, M::kItem, MenuId::kCheck, kCheckItem},
    {1, M::kSeparator, kNoItem, kNoText},
    {1, M::kItem, MenuId::kRenameDisk, kRenameDiskItem},
    {1, M::kSeparator, kNoItem, kNoText},
    {1, M::kPopup, kNoItem, kEraseMenu},
    {2, M::kItem, MenuId::kEraseDvhd, kDvhdAreaItem},
    {2, M::kSeparator, kNoItem, kNoText},
    {2, M::kItem, MenuId::kEraseCpm, kCpmAreaItem},
    {2, M::kSeparator, kNoItem, kNoText},
    {2, M::kItem, MenuId::kEraseAll, kEraseAllItem},
    {0, M::kPopup, kNoItem, kImageMenu},
    {1, M::kPopup, kNoItem, kBackupMenu},
    {2, M::kItem, MenuId::kBackupDvhd, kDvhdAreaItem},
    {2, M::kSeparator, kNoItem, kNoText},
    {2, M::kPopup, kNoItem, kCpmAreaItem},
    {3, M::kItem, MenuId::kBackupC, kDriveCItem},
    {3, M::kItem, MenuId::kBackupD, kDriveDItem},
    {3, M::kItem, MenuId::kBackupE, kDriveEItem},
    {2, M::kSeparator, kNoItem, kNoText},
    {2, M::kItem, MenuId::kBackupFull, kFullImageItem},
    {1, M::kSeparator, kNoItem, kNoText},
    {1, M::kPopup, kNoItem, kRestoreMenu},
    {2, M::kItem, MenuId::kRestoreDvhd, kDvhdAreaItem},
    {2, M::kSeparator, kNoItem, kNoText},
    {2, M::kPopup, kNoItem, kCpmAreaItem},
    {3, M::kItem, MenuId::kRestoreC, kDriveCItem},
    {3, M::kItem, MenuId::kRestoreD, kDriveDItem},
    {3, M::kItem, MenuId::kRestoreE, kDriveEItem},
    {2, M::kSeparator, kNoItem, kNoText},
    {2, M::kItem, MenuId::kRestoreFull, kFullImageItem},
    {0, M::kPopup, kNoItem, kHelpMenu},
    {1, M::kItem, MenuId::kHelp, kHelpItem},
    {1, M::kItem, MenuId::kReportProblem, kReportProblemItem},
    {1, M::kSeparator, kNoItem, kNoText},
    {1, M::kItem, MenuId::kAbout, kAboutItem},
};

}  // namespace

// Covers the main window, the two tab pages and the input box as well as the modal dialogs, so a
// caller that wants only one sort has to filter by frame. The span looks straight into the static
// table and copies nothing; index i is the template whose DialogId has the value i.
std::span<const DialogTemplate> AllDialogs() { return kDialogs; }

// A plain array access without a search or a range check, so `id` must be one of the named
// DialogId values; a number cast from elsewhere has to be checked first. DialogId::kViewer, for
// example, has the value 9 and reads the tenth entry. The reference may be kept, since the table
// lives as long as the program.
const DialogTemplate& Dialog(DialogId id) { return kDialogs[static_cast<size_t>(id)]; }

// Ids are unique only within a dialog, so the result depends on passing the right template.
// ctl::kAddType and ctl::kFormat are both 3022: asking the import template for kFormat yields its
// file type list, not null. The returned pointer leads into the array behind dialog.controls and
// stays valid as long as that array does; for the templates of this table that is the whole run.
const ControlRow* FindControl(const DialogTemplate& dialog, int id) {
  // kNone is shared by the many rows that nothing addresses, so it cannot identify one. Without
  // this test, a search for -1 in the action dialog would return its first label as if it had been
  // meant.
  if (id == ctl::kNone) return nullptr;
  // The row has to be taken by reference, because its address is returned below: the address of a
  // copy would be dead once the function ends. The tables are short, so a search from the front is
  // enough and they need no sorting by id, which leaves their order free for the layout.
  for (const ControlRow& row : dialog.controls) {
    // The first match wins, so a second row with the same id in one template could never be found
    // here. Give a new control an id that its own template does not use yet; sharing one with
    // another dialog does no harm.
    if (row.id == id) return &row;
  }
  // Reached when the template has no such control, as with ctl::kCrc (4005) in the action dialog,
  // and also for a template without rows. Callers have to test for null before they use the row,
  // unless they know that the table contains it.
  return nullptr;
}

// The captions are kept apart from the page templates, whose own caption is kNoText: a page is a
// child window without a frame, and its title appears on the tab control instead.
std::string_view PageTabText(Page page) {
  // Only kCpm is tested, and every other value gets the DVHD text. A further page would therefore
  // need its own case here, besides its template and its entry in kPageTemplates; otherwise its
  // tab would silently carry the DVHD title.
  return page == Page::kCpm ? kCpmTabText : kDvhdTabText;
}

// Read the rows from front to back and keep track of the open popups by depth. A part cut out of
// the middle loses its parents: the three drive items of the backup menu look just like those of
// the restore menu, except for their ids.
std::span<const MenuRow> MainMenu() { return kMenuRows; }

}  // namespace sektorix
