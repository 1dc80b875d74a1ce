// The description of the windows (app/window/dialog_table.h) against the
// system's own control tables: every control they name with its id, kind,
// text and, where they give it, its place and size; the menu's tree. Both
// windows are made from these rows (the Win32 resources generated, the Qt
// window placed), so this is the one comparison for both. Where the rows
// differ from the system's tables on purpose, the expected value says so.
#include "app/window/dialog_table.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "app/texts/cpm_texts.h"
#include "app/texts/dvhd_texts.h"
#include "core/util/text.h"

namespace sektorix {
namespace {

// Negative on purpose: EveryTemplateIsWellFormed requires x and y of at least 0 and sizes above 0,
// so no valid figure can be mistaken for it.
constexpr int kAny = -1;  // the system's table does not give this figure

// One control as a test expects it. Width and height may be left out and are then not compared:
// {4001, kField, "-", 60, 62} checks the position alone. x and y have no such default. Left out,
// they would become 0 and be compared as 0, so a row without a place has to spell out kAny twice.
struct Expected {
  int id;  // ctl::kNone: found by its text
  ControlKind kind;
  std::string_view text;
  int x, y, w = kAny, h = kAny;
};

using K = ControlKind;

// Finds the row of `e` in `dialog`: by id, or for a label nothing addresses
// by its kind and text.
const ControlRow* RowOf(const DialogTemplate& dialog, const Expected& e) {
  // The first match in table order is returned, as a pointer into the template's own rows. Nothing
  // here notices a second control with the same id; EveryTemplateIsWellFormed does.
  for (const ControlRow& row : dialog.controls) {
    // With an id, kind and text are left out of the search, so a control with a wrong text is
    // still found and ExpectRows can report the difference. Without one, the row itself must have
    // no id either: a label such as "C/H/S:" that is later given an id is no longer found by its
    // text, and its expected row needs that id too.
    if (e.id != ctl::kNone
            ? row.id == e.id
            : row.id == ctl::kNone && row.kind == e.kind && row.text == e.text)
      return &row;
  }
  return nullptr;
}

// Checks in one direction only: each expected row must be in the template, but further rows in the
// template go unnoticed. That allows a dialog to be checked in two calls, as the import dialog and
// the viewer are, and it means that a newly added control is not covered until a row is written
// for it.
void ExpectRows(DialogId id, const std::vector<Expected>& expected) {
  const DialogTemplate& dialog = Dialog(id);
  for (const Expected& e : expected) {
    // All templates fail on the same few lines below, so the trace has to say which dialog and
    // which control was being compared.
    SCOPED_TRACE(std::string(dialog.name) + " " + std::to_string(e.id) + " \"" +
                 std::string(e.text) + "\"");
    const ControlRow* row = RowOf(dialog, e);
    // Ends this function, not the test that called it: the remaining rows of this call are
    // skipped, while the caller goes on with its next statement.
    ASSERT_NE(row, nullptr);
    EXPECT_EQ(row->kind, e.kind);
    EXPECT_EQ(row->text, e.text);
    // Each figure is tested for kAny by itself, so that a row can give its place without its size.
    if (e.x != kAny) {
      EXPECT_EQ(row->rect.x, e.x);
    }
    if (e.y != kAny) {
      EXPECT_EQ(row->rect.y, e.y);
    }
    if (e.w != kAny) {
      EXPECT_EQ(row->rect.w, e.w);
    }
    if (e.h != kAny) {
      EXPECT_EQ(row->rect.h, e.h);
    }
  }
}

TEST(DialogTableTest, MainWindowAsTheSystemsTableGivesIt) {
  const DialogTemplate& main = Dialog(DialogId::kMain);
  EXPECT_EQ(main.name, "Hauptdialog");
  EXPECT_EQ(main.caption, "-");
  EXPECT_EQ(main.font, TemplateFont::kDialog);
  // The parentheses keep the macro from taking the commas inside the braces as separators between
  // its own arguments. The same holds for the other rectangles compared in this way.
  EXPECT_EQ(main.rect, (DluRect{0, 0, 600, 400}));
  ExpectRows(
      DialogId::kMain,
      {{ctl::kNone, K::kLabel, "Datenträger wählen:", 10, 10, 140, 12},
       {3007, K::kDropDown, "", 10, 25, 140, 100},
       {ctl::kNone, K::kGroup, "Datenträger:", 10, 50, 140, 65},
       {ctl::kNone, K::kLabel, "Typ:", 12, 62},
       {4001, K::kField, "-", 60, 62},
       {ctl::kNone, K::kLabel, "C/H/S:", 12, 74},
       {4002, K::kField, "-", 60, 74},
       {ctl::kNone, K::kLabel, "Bytes/Sektor:", 12, 86},
       {4006, K::kField, "-", 60, 86},
       {ctl::kNone, K::kLabel, "Kapazität:", 12, 98},
       {4007, K::kField, "-", 60, 98},
       {ctl::kNone, K::kGroup, "DVHD-Modus:", 10, 122, 140, 88},
       {ctl::kNone, K::kLabel, "Kennung:", 12, 134},
       {4010, K::kField, "-", 60, 134},
       {ctl::kNone, K::kLabel, "Disk-Name:", 12, 146},
       {4011, K::kField, "-", 60, 146, 85, 24},
       {ctl::kNone, K::kLabel, "Startspur:", 12, 158},
       {4012, K::kField, "-", 60, 158},
       {ctl::kNone, K::kLabel, "Dateien:", 12, 170},
       {4013, K::kField, "-", 60, 170},
       {ctl::kNone, K::kLabel, "gelöscht:", 12, 182},
       {4014, K::kField, "-", 60, 182},
       {ctl::kNone, K::kLabel, "kByte frei:", 12, 194},
       {4015, K::kField, "-", 60, 194},
       {ctl::kNone, K::kGroup, "CP/M-Modus:", 10, 215, 140, 60},
       {ctl::kNone, K::kLabel, "LW Kapazität  belegt        Dateien", 12, 224, 120, 10},
       {ctl::kNone, K::kLabel, "C:", 12, 236},
       {4019, K::kField, "---", 25, 236, 115, 10},
       {ctl::kNone, K::kLabel, "D:", 12, 248},
       {4020, K::kField, "---", 25, 248},
       {ctl::kNone, K::kLabel, "E:", 12, 260},
       {4021, K::kField, "---", 25, 260},
       {5001, K::kPicture, "", 30, 282},
       {3004, K::kList, "", 10, 310, 140, 70},
       {3041, K::kTabs, "", 154, 25, 438, 345}});
  // ExpectRows compares kind, text and rectangle, but neither the picture shown nor the style
  // flags, so these are asked for separately.
  EXPECT_EQ(FindControl(main, ctl::kPicture)->picture, Picture::kLlc2);
  EXPECT_TRUE(FindControl(main, 3004)->Has(kVScroll));
  // The blanks around the words belong to the tab's text and are compared with it.
  EXPECT_EQ(PageTabText(Page::kDvhd), " DVHD-Bereich  ");
  EXPECT_EQ(PageTabText(Page::kCpm), " CP/M-Bereich  ");
}

TEST(DialogTableTest, TabPagesHoldTheirControls) {
  // The pages must agree in font and rectangle, so a page that is resized alone fails here.
  for (DialogId page : kPageTemplates) {
    const DialogTemplate& dialog = Dialog(page);
    EXPECT_EQ(dialog.font, TemplateFont::kPage);  // Courier New 10
    EXPECT_EQ(dialog.rect, (DluRect{1, 11, 324, 265}));
    // Every button of a page is drawn in the variable-pitch button font.
    for (const ControlRow& row : dialog.controls) {
      // Ordinary buttons and the drive buttons are separate kinds, and both need the flag because
      // the page's own font is the fixed-pitch one. A default button on a page would not be caught
      // by this condition.
      if (row.kind == K::kButton || row.kind == K::kDriveButton) {
        EXPECT_TRUE(row.Has(kButtonFont)) << row.text;
      }
    }
  }
  EXPECT_EQ(Dialog(DialogId::kDvhdPage).name, "TabDialog1");
  EXPECT_EQ(Dialog(DialogId::kCpmPage).name, "TabDialog2");
  // No places are given for the pages, only id, kind and text. The ids 3008 to 3014 and 3018 occur
  // on the CP/M page as well, so an id identifies a control only together with its template.
  ExpectRows(DialogId::kDvhdPage,
             {{3013, K::kField,
               "Nr.   Dateiname        von  bis  Start CRC  Typ         Blöcke+Lage",
               kAny, kAny},
              {3008, K::kList, "", kAny, kAny},
              {3018, K::kButton, "Neue Datei hinzufügen", kAny, kAny},
              {3005, K::kButton, "Zeige Dateien", kAny, kAny},
              {ctl::kNone, K::kGroup, "Zeige HEX-DUMP", kAny, kAny},
              {3009, K::kButton, "Sektor Inhaltsverz.", kAny, kAny},
              {3010, K::kButton, "Sektor Diskinfo", kAny, kAny},
              {3011, K::kButton, "< Sektor", kAny, kAny},
              {3014, K::kButton, "gehe zu...", kAny, kAny},
              {3012, K::kButton, "Sektor >", kAny, kAny}});
  // The texts are compared letter by letter and differ from the DVHD page in places: "neue Datei
  // hinzufügen" begins with a small letter here, and 3010 leads to the first data block instead of
  // the disk info.
  ExpectRows(DialogId::kCpmPage, {{3013, K::kField,
                                   "Nr.   Filename Typ   Größe            Lage           "
                                   "Records a 128 Byte",
                                   kAny, kAny},
                                  {3008, K::kList, "", kAny, kAny},
                                  {3018, K::kButton, "neue Datei hinzufügen", kAny, kAny},
                                  {ctl::kNone, K::kGroup, "Zeige Dateien:", kAny, kAny},
                                  {3033, K::kDriveButton, "C:", kAny, kAny},
                                  {3034, K::kDriveButton, "D:", kAny, kAny},
                                  {3035, K::kDriveButton, "E:", kAny, kAny},
                                  {ctl::kNone, K::kGroup, "Zeige HEX-DUMP", kAny, kAny},
                                  {3009, K::kButton, "Sektor Inhaltsverz.", kAny, kAny},
                                  {3010, K::kButton, "Sektor 1. Datenblock", kAny, kAny},
                                  {3011, K::kButton, "< Sektor", kAny, kAny},
                                  {3014, K::kButton, "gehe zu...", kAny, kAny},
                                  {3012, K::kButton, "Sektor >", kAny, kAny}});
  // The headers the window sets after each listing read the same.
  EXPECT_EQ(Cp1252ToUtf8(std::string(kListingHeading)),
            FindControl(Dialog(DialogId::kDvhdPage), 3013)->text);
  // The header is converted first because the template's text is UTF-8. In "Größe" the ö is the
  // single byte F6 in Windows-1252 but C3 B6 in UTF-8, and the ß is DF against C3 9F, so the
  // unconverted strings would never be equal.
  EXPECT_EQ(Cp1252ToUtf8(CpmListHeader()),
            FindControl(Dialog(DialogId::kCpmPage), 3013)->text);
  // The drive buttons are one group.
  EXPECT_TRUE(FindControl(Dialog(DialogId::kCpmPage), 3033)->Has(kGroupStart));
  // Only the first button may carry the flag; a second start here would separate D: from C:.
  EXPECT_FALSE(FindControl(Dialog(DialogId::kCpmPage), 3034)->Has(kGroupStart));
}

TEST(DialogTableTest, FileDialogsHoldTheirControls) {
  EXPECT_EQ(Dialog(DialogId::kAction).name, "Aktiondialog");
  // The ampersand is part of the compared text and marks the letter that reaches the button from
  // the keyboard. The letters D, e, l, w, u and a are all different, which a new button should
  // keep to. The default button is "abbrechen", unlike in the dialogs below, where it is the one
  // that carries out the action.
  ExpectRows(DialogId::kAction,
             {{ctl::kNone, K::kLabel, "mit Datei:", kAny, kAny},
              {4001, K::kField, "", kAny, kAny},
              {3019, K::kButton, "&DUMP zeigen", kAny, kAny},
              {3001, K::kButton, "&extrahieren", kAny, kAny},
              {3003, K::kButton, "&löschen (Markierung setzen)", kAny, kAny},
              {3006, K::kButton, "&wiederherstellen", kAny, kAny},
              {3020, K::kButton, "&umbenennen", kAny, kAny},
              {3002, K::kDefaultButton, "&abbrechen", kAny, kAny}});
  EXPECT_EQ(Dialog(DialogId::kDvhdRename).name, "UmbenennDialog2");
  // 4003 is a label with an id of its own, so it is found by that id and its text, a single blank,
  // is compared afterwards.
  ExpectRows(DialogId::kDvhdRename, {{ctl::kNone, K::kLabel, "Dateiname:", kAny, kAny},
                                     {4001, K::kEdit, "", kAny, kAny},
                                     {ctl::kNone, K::kLabel, "Dateityp:", kAny, kAny},
                                     {3024, K::kDropDown, "", kAny, kAny},
                                     {4003, K::kLabel, " ", kAny, kAny},
                                     {3001, K::kDefaultButton, "&umbenennen", kAny, kAny},
                                     {3002, K::kButton, "&abbrechen", kAny, kAny}});
  EXPECT_EQ(Dialog(DialogId::kCpmName).name, "UmbenennDialog");
  // The same ids serve other purposes from dialog to dialog: 4002 is an edit here, a field in the
  // main window and an address in the import dialog. The "." is a label without an id and is found
  // by its text alone.
  ExpectRows(DialogId::kCpmName, {{ctl::kNone, K::kLabel, "neuer Dateiname:", kAny, kAny},
                                  {ctl::kNone, K::kLabel, "neuer Dateityp:", kAny, kAny},
                                  {ctl::kNone, K::kLabel, ".", kAny, kAny},
                                  {4001, K::kEdit, "", kAny, kAny},
                                  {4002, K::kEdit, "", kAny, kAny},
                                  {4003, K::kField, "", kAny, kAny},
                                  {3001, K::kDefaultButton, "&umbenennen", kAny, kAny},
                                  {3002, K::kButton, "&abbrechen", kAny, kAny}});
  EXPECT_EQ(Dialog(DialogId::kImport).name, "Importdialog");
  // 3020 is the "..." button here but "umbenennen" in the action dialog. Addresses, type and name
  // can be changed by the user, so they are edits and a drop-down, while the CRC is a plain field.
  ExpectRows(DialogId::kImport, {{ctl::kNone, K::kLabel, "Datei wählen:", kAny, kAny},
                                 {3023, K::kEdit, "", kAny, kAny},
                                 {3020, K::kButton, "...", kAny, kAny},
                                 {ctl::kNone, K::kLabel, "CRC:", kAny, kAny},
                                 {4005, K::kField, "", kAny, kAny},
                                 {ctl::kNone, K::kLabel, "Anfangsadresse:", kAny, kAny},
                                 {4002, K::kEdit, "", kAny, kAny},
                                 {ctl::kNone, K::kLabel, "Endadresse:", kAny, kAny},
                                 {4003, K::kEdit, "", kAny, kAny},
                                 {ctl::kNone, K::kLabel, "Startadresse:", kAny, kAny},
                                 {4004, K::kEdit, "", kAny, kAny},
                                 {ctl::kNone, K::kLabel, "Dateityp:", kAny, kAny},
                                 {3022, K::kDropDown, "", kAny, kAny},
                                 {ctl::kNone, K::kLabel, "Dateiname:", kAny, kAny},
                                 {4001, K::kEdit, "", kAny, kAny},
                                 {ctl::kNone, K::kLabel,
                                  "Angaben bei Bedarf ändern/korrigieren!", kAny, kAny},
                                 {3001, K::kDefaultButton, "&hinzufügen", kAny, kAny},
                                 {3002, K::kButton, "&abbrechen", kAny, kAny}});
  const DialogTemplate& import = Dialog(DialogId::kImport);
  EXPECT_TRUE(FindControl(import, 3023)->Has(kDisabled));  // filled by "..." only
  EXPECT_TRUE(FindControl(import, 3001)->Has(kDisabled));  // until a file is accepted
  // Beyond it: the preview and the dithering of a picture from the PC.
  ExpectRows(DialogId::kImport,
             {{ctl::kPreviewLabel, K::kLabel, "Vorschau:", kAny, kAny},
              {ctl::kPreview, K::kCanvas, "", kAny, kAny},
              {ctl::kDitherLabel, K::kLabel, "Umwandlung:", kAny, kAny},
              {ctl::kDitherChoice, K::kDropDown, "", kAny, kAny}});
  // These are the start, end and entry address of the file, in the order in which the dialog lists
  // them.
  for (int address : {4002, 4003, 4004}) {
    EXPECT_TRUE(FindControl(import, address)->Has(kCentered | kUppercase));
  }
  EXPECT_EQ(Dialog(DialogId::kExport).name, "Exportdialog");
  // Addresses and file type carry nearly the same ids as in the import dialog but are fields here,
  // not edits: what is extracted already has these values. Only the format and the file name can
  // be entered directly, and the comparison of kinds keeps it that way.
  ExpectRows(DialogId::kExport, {{ctl::kNone, K::kLabel, "Speicherformat:", kAny, kAny},
                                 {3022, K::kDropDown, "", kAny, kAny},
                                 {ctl::kNone, K::kLabel, "Anfangsadresse:", kAny, kAny},
                                 {4002, K::kField, "", kAny, kAny},
                                 {ctl::kNone, K::kLabel, "Endadresse:", kAny, kAny},
                                 {4003, K::kField, "", kAny, kAny},
                                 {ctl::kNone, K::kLabel, "Startadresse:", kAny, kAny},
                                 {4004, K::kField, "", kAny, kAny},
                                 {ctl::kNone, K::kLabel, "Dateityp:", kAny, kAny},
                                 {4005, K::kField, "", kAny, kAny},
                                 {ctl::kNone, K::kLabel, "Dateiname:", kAny, kAny},
                                 {4001, K::kEdit, "", kAny, kAny},
                                 {ctl::kNone, K::kLabel, "Ablage in:", kAny, kAny},
                                 {3023, K::kField, "", kAny, kAny},
                                 {3020, K::kButton, "...", kAny, kAny},
                                 {3001, K::kDefaultButton, "&extrahieren", kAny, kAny},
                                 {3002, K::kButton, "&abbrechen", kAny, kAny}});
}

TEST(DialogTableTest, ViewerHelpAboutAndInputBoxAtTheirPlaces) {
  const DialogTemplate& viewer = Dialog(DialogId::kViewer);
  EXPECT_EQ(viewer.name, "Viewerdialog");
  EXPECT_EQ(viewer.rect, (DluRect{0, 0, 320, 300}));
  EXPECT_EQ(viewer.frame, TemplateFrame::kDialogNoMenu);  // a title bar, no system menu
  EXPECT_EQ(viewer.font, TemplateFont::kPage);
  // The heading ends at 38 + 276 = 314, exactly where the list below it ends with 4 + 310. The
  // list reaches down to 20 + 260 = 280, which is where the button begins.
  ExpectRows(DialogId::kViewer,
             // 276 wide rather than 320: from x 38 it ends 6 units before the
             // dialog's edge instead of 38 beyond it.
             {{3027, K::kField, "0  1  2  3  4  5  6  7  8  9  A  B  C  D  E  F", 38, 10,
               276, 10},
              {3021, K::kList, "", 4, 20, 310, 260},
              {3002, K::kDefaultButton, "&schließen", 230, 280, 80, 16}});
  // The viewer uses the page font too but has a different rectangle from the tab pages, so the
  // loop over the pages does not cover its button.
  EXPECT_TRUE(FindControl(viewer, 3002)->Has(kButtonFont));
  // Beyond the system's table: the choices beside the view choice and the
  // picture, which stands where the list does; all hidden until a view
  // needs them.
  ExpectRows(DialogId::kViewer,
             {{ctl::kCharsetLabel, K::kLabel, "Zeichensatz:", 104, 284, 34, 10},
              {ctl::kCharsetChoice, K::kDropDown, "", kAny, kAny},
              {ctl::kInterpreterChoice, K::kDropDown, "", kAny, kAny},
              {ctl::kSizeChoice, K::kDropDown, "", kAny, kAny},
              {ctl::kInverted, K::kCheckBox, "invertiert", kAny, kAny},
              {ctl::kViewerPicture, K::kCanvas, "", 4, 20, 310, 260}});
  // The picture takes the very rectangle of list 3021, so one of them has to be hidden at any
  // time, and the viewer starts with the list. The label has an id, unlike most labels, because it
  // must be addressed to be shown.
  for (int id : {ctl::kCharsetLabel, ctl::kCharsetChoice, ctl::kInterpreterChoice,
                 ctl::kSizeChoice, ctl::kInverted, ctl::kViewerPicture}) {
    EXPECT_TRUE(FindControl(viewer, id)->Has(kHidden)) << id;
  }

  // Deliberately 350 wide (the system's table: 320, the list 300, "ok" at
  // 140): the lines fit whole.
  const DialogTemplate& help = Dialog(DialogId::kHelp);
  EXPECT_EQ(help.name, "INFODIALOG");
  EXPECT_EQ(help.caption, "Kurzanleitung Sektorix");
  EXPECT_EQ(help.rect, (DluRect{0, 0, 350, 300}));
  // The figures depend on the width of 350: the list leaves 10 units on either side (10 + 330 +
  // 10), and the button's middle, 150 + 25 = 175, is the middle of the dialog. A new width means
  // new figures for both.
  ExpectRows(DialogId::kHelp, {{3006, K::kList, "", 10, 10, 330, 260},
                               {3003, K::kButton, "ok", 150, 275, 50, 18}});

  const DialogTemplate& about = Dialog(DialogId::kAbout);
  EXPECT_EQ(about.name, "AUTOR");
  EXPECT_EQ(about.caption, "Autor und Download");
  EXPECT_EQ(about.rect, (DluRect{0, 0, 195, 120}));
  // The widened texts still fit side by side: "Email:" ends at 8 + 24 = 32, before the link at 35,
  // and the link ends at 117, left of the picture at 125. Line and picture have neither id nor
  // text, so they are found by kind alone; a second one of either kind without an id would be
  // ambiguous.
  ExpectRows(DialogId::kAbout,
             {{3080, K::kField, " ", 8, 5, 140, 15},
              {ctl::kNone, K::kLine, "", 8, 18, 180, 1},
              {ctl::kNone, K::kLabel, "Das Sektorix-Team", 8, 25, 105, 15},
              // "Email:" 24 wide (20 in the system's table) and the mail link 82
              // (74): both texts fit in the dialog font.
              {ctl::kNone, K::kLabel, "Email:", 8, 40, 24, 10},
              {3081, K::kLink, " ", 35, 40, 82, 10},
              {ctl::kNone, K::kGroup, "Download (Danke!) bei:", 8, 55, 110, 42},
              {3082, K::kLink, " ", 18, 65, 90, 10},
              {ctl::kNone, K::kLabel, "oder", 18, 75, 20, 10},
              {3083, K::kLink, " ", 18, 85, 90, 10},
              // The picture's 92 x 111 pixels at 96 dpi, in units.
              {ctl::kNone, K::kPicture, "", 125, 28, 61, 68},
              {3002, K::kDefaultButton, "OK", 70, 100, 53, 15}});

  const DialogTemplate& input = Dialog(DialogId::kInputBox);
  EXPECT_EQ(input.rect, (DluRect{0, 0, 270, 50}));
  EXPECT_EQ(input.caption, "0");
  // The ids 1 and 2 are those of IDOK and IDCANCEL in Win32. The edit and the label end at 210,
  // ten units before the buttons.
  ExpectRows(DialogId::kInputBox, {{101, K::kEdit, "", 10, 12, 200, 12},
                                   {1, K::kButton, "OK", 220, 5, 40, 12},
                                   {2, K::kButton, "Cancel", 220, 19, 40, 12},
                                   {100, K::kLabel, "0", 10, 3, 200, 9}});
  EXPECT_TRUE(FindControl(input, 100)->Has(kCentered));
}

// Faults no single comparison shows: two controls of one id in a template,
// a control outside its template, a drive button group that does not begin.
TEST(DialogTableTest, EveryTemplateIsWellFormed) {
  // Collected over all templates, in contrast to the ids further down, which start afresh for each
  // one.
  std::set<std::string_view> names;
  for (const DialogTemplate& dialog : AllDialogs()) {
    SCOPED_TRACE(std::string(dialog.name));
    // Compares addresses, not contents: looking up a template's id has to lead back to this very
    // entry. Two templates with one id would fail, since the lookup can return only one of them.
    EXPECT_EQ(&Dialog(dialog.id), &dialog);
    // Templates without a name are passed over, as a second empty name would otherwise count as a
    // duplicate.
    if (!dialog.name.empty()) {
      EXPECT_TRUE(names.insert(dialog.name).second);
    }
    std::set<int> ids;
    for (const ControlRow& row : dialog.controls) {
      SCOPED_TRACE(std::to_string(row.id) + " \"" + std::string(row.text) + "\"");
      // kNone is shared by all the controls that nothing addresses, so it may repeat; any other id
      // has to be new in this template, or a lookup by id would find the wrong control.
      if (row.id != ctl::kNone) {
        EXPECT_TRUE(ids.insert(row.id).second);
      }
      EXPECT_GE(row.rect.x, 0);
      EXPECT_GE(row.rect.y, 0);
      EXPECT_GT(row.rect.w, 0);
      EXPECT_GT(row.rect.h, 0);
      // Touching the edge is allowed, going past it is not. The tabs of the main window, for
      // example, end at 154 + 438 = 592 of 600.
      EXPECT_LE(row.rect.x + row.rect.w, dialog.rect.w);
      // A drop-down's height is that of its open list, which may reach below.
      if (row.kind != K::kDropDown) {
        EXPECT_LE(row.rect.y + row.rect.h, dialog.rect.h);
      }
      // Works both ways: a picture control without a picture fails, and so does any other kind of
      // control that names one. A canvas therefore has to stay at kNone.
      EXPECT_EQ(row.kind == K::kPicture, row.picture != Picture::kNone);
    }
  }
}

// One line of the menu written as a flat list. A popup's entries follow it directly, one level
// deeper, and the first entry of a smaller depth closes it: after "Laufwerk E:" at depth 3, the
// separator at depth 2 belongs to "Sichern" again.
struct ExpectedItem {
  int depth;
  MenuKind kind;
  int id;  // 0 for popups and separators
  std::string_view text;
};

TEST(DialogTableTest, MenuTreeAsTheSystemsMenu) {
  using M = MenuKind;
  // The system's menu 200, and the window's items more: "Imagedatei
  // öffnen..." (1998) with its separator, "Prüfen..." (1040) and "Fehler
  // melden" (9998).
  const std::vector<ExpectedItem> expected = {
      {0, M::kPopup, 0, "&Datei"},
      {1, M::kItem, 1998, "Imagedatei öffnen..."},
      {1, M::kSeparator, 0, ""},
      {1, M::kItem, 1999, "B&eenden"},
      {0, M::kPopup, 0, "&Rechnertyp"},
      {1, M::kItem, 1001, "AC1"},
      {1, M::kSeparator, 0, ""},
      {1, M::kItem, 1002, "LLC2"},
      {0, M::kPopup, 0, "Daten&träger"},
      {1, M::kItem, 1010, "Neu einlesen"},
      {1, M::kItem, 1040, "Prüfen..."},
      {1, M::kSeparator, 0, ""},
      {1, M::kItem, 1020, "Umbenennen"},
      {1, M::kSeparator, 0, ""},
      {1, M::kPopup, 0, "Löschen"},
      {2, M::kItem, 1030, "DVHD-Bereich"},
      {2, M::kSeparator, 0, ""},
      {2, M::kItem, 1031, "CP/M-Bereich"},
      {2, M::kSeparator, 0, ""},
      {2, M::kItem, 1032, "komplett"},
      {0, M::kPopup, 0, "&Image"},
      {1, M::kPopup, 0, "Sichern"},
      {2, M::kItem, 2010, "DVHD-Bereich"},
      {2, M::kSeparator, 0, ""},
      {2, M::kPopup, 0, "CP/M-Bereich"},
      {3, M::kItem, 2011, "Laufwerk C:"},
      {3, M::kItem, 2012, "Laufwerk D:"},
      {3, M::kItem, 2013, "Laufwerk E:"},
      {2, M::kSeparator, 0, ""},
      {2, M::kItem, 2014, "Komplett-Image (128/256/512MB)"},
      {1, M::kSeparator, 0, ""},
      {1, M::kPopup, 0, "Rückschreiben"},
      {2, M::kItem, 2020, "DVHD-Bereich"},
      {2, M::kSeparator, 0, ""},
      {2, M::kPopup, 0, "CP/M-Bereich"},
      {3, M::kItem, 2021, "Laufwerk C:"},
      {3, M::kItem, 2022, "Laufwerk D:"},
      {3, M::kItem, 2023, "Laufwerk E:"},
      {2, M::kSeparator, 0, ""},
      {2, M::kItem, 2024, "Komplett-Image (128/256/512MB)"},
      {0, M::kPopup, 0, "&Hilfe"},
      {1, M::kItem, 9999, "&Kurzanleitung"},
      {1, M::kItem, 9998, "Fehler melden"},
      {1, M::kSeparator, 0, ""},
      {1, M::kItem, 8888, "über..."}};
  const std::span<const MenuRow> rows = MainMenu();
  // Has to stop the test when it fails, because the loop uses the same index for both lists and
  // would otherwise read past the end of the shorter one.
  ASSERT_EQ(rows.size(), expected.size());
  for (size_t i = 0; i < rows.size(); ++i) {
    SCOPED_TRACE(std::string(expected[i].text));
    EXPECT_EQ(rows[i].depth, expected[i].depth);
    EXPECT_EQ(rows[i].kind, expected[i].kind);
    EXPECT_EQ(rows[i].text, expected[i].text);
    // Popups and separators are expected with 0 merely as a filler; whatever id their rows hold is
    // not compared.
    if (expected[i].kind == M::kItem) {
      EXPECT_EQ(static_cast<int>(rows[i].id), expected[i].id);
    }
    // Only the machine types show a check mark.
    EXPECT_EQ(rows[i].checkable, expected[i].id == 1001 || expected[i].id == 1002);
  }
}

}  // namespace
}  // namespace sektorix
