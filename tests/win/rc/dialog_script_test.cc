// The resource statements made from the windows' description: each kind and
// style bit as the Win32 templates need it, and menu 200's popups closed in
// their order. The templates themselves are compared with the system's
// tables in tests/app/dialog_table_test.cc and looked at under Wine.
#include "win/rc/dialog_script.h"

#include <gtest/gtest.h>

#include <string>

namespace sektorix {
namespace {

// The comparison is exact, so the order of the style words counts as much as their presence. The
// same bit can give different words by kind: kCentered turns a label into CTEXT but adds ES_CENTER
// to an edit field, and kNotify is LBS_NOTIFY on a list and SS_NOTIFY on a link.
TEST(DialogScriptTest, ControlStatementsCarryEveryStyle) {
  using K = ControlKind;
  struct Case {
    ControlRow row;
    const char* statement;
  };
  // Quotes are doubled and backslashes escaped inside the text. EDITTEXT, COMBOBOX and LISTBOX
  // take no text at all, and the CONTROL form has its styles before the coordinates, where the
  // others have them after. The hidden rows expect NOT WS_VISIBLE as the last style.
  const Case cases[] = {
      {{-1, K::kLabel, kPlain, "Say \"hi\" \\", {1, 2, 3, 4}},
       "LTEXT \"Say \"\"hi\"\" \\\\\", -1, 1, 2, 3, 4"},
      {{3026, K::kField, kNoPrefix | kGroupStart | kHidden, "", {7, 142, 72, 8}},
       "LTEXT \"\", 3026, 7, 142, 72, 8, SS_NOPREFIX | WS_GROUP | NOT WS_VISIBLE"},
      {{3023,
        K::kField,
        kNoWrap | kPathText | kNoPrefix | kGroupStart,
        "",
        {71, 98, 172, 12}},
       "LTEXT \"\", 3023, 71, 98, 172, 12, SS_LEFTNOWORDWRAP | SS_PATHELLIPSIS | "
       "SS_CENTERIMAGE | SS_SUNKEN | SS_NOPREFIX | WS_GROUP"},
      {{100, K::kLabel, kCentered, "0", {10, 3, 200, 9}},
       "CTEXT \"0\", 100, 10, 3, 200, 9"},
      {{3025, K::kButton, kDisabled | kHidden, "Alle", {82, 139, 68, 14}},
       "PUSHBUTTON \"Alle\", 3025, 82, 139, 68, 14, WS_DISABLED | NOT WS_VISIBLE"},
      {{3033,
        K::kDriveButton,
        kButtonFont | kGroupStart | kTabStop,
        "C:",
        {89, 226, 18, 12}},
       "CONTROL \"C:\", 3033, \"Button\", BS_AUTORADIOBUTTON | BS_PUSHLIKE | WS_GROUP | "
       "WS_TABSTOP, 89, 226, 18, 12"},
      {{4002, K::kEdit, kCentered | kUppercase, "", {71, 38, 30, 12}},
       "EDITTEXT 4002, 71, 38, 30, 12, ES_CENTER | ES_UPPERCASE"},
      {{3029, K::kDropDown, kVScroll | kTabStop | kHidden, "", {30, 282, 70, 60}},
       "COMBOBOX 3029, 30, 282, 70, 60, CBS_DROPDOWNLIST | WS_VSCROLL | WS_TABSTOP | NOT "
       "WS_VISIBLE"},
      {{3008,
        K::kList,
        kNotify | kExtendedSelection | kNoIntegralHeight | kVScroll,
        "",
        {3, 14, 318, 198}},
       "LISTBOX 3008, 3, 14, 318, 198, LBS_NOTIFY | LBS_EXTENDEDSEL | "
       "LBS_NOINTEGRALHEIGHT | "
       "WS_VSCROLL"},
      {{-1, K::kPicture, kStaticEdge, "", {125, 28, 61, 68}, Picture::kAbout},
       "CONTROL 111, -1, \"Static\", SS_BITMAP | WS_CHILD | WS_VISIBLE, 125, 28, 61, 68, "
       "WS_EX_STATICEDGE"},
      {{-1, K::kLine, kEtched, "", {7, 111, 140, 1}},
       "CONTROL \"\", -1, \"Static\", SS_ETCHEDHORZ, 7, 111, 140, 1"},
      {{3081, K::kLink, kNotify, " ", {35, 40, 82, 10}},
       "CONTROL \" \", 3081, \"Static\", SS_OWNERDRAW | SS_NOTIFY | WS_CHILD | "
       "WS_VISIBLE, "
       "35, 40, 82, 10"},
  };
  // EXPECT lets the remaining rows run after a mismatch.
  for (const Case& c : cases) EXPECT_EQ(ControlStatement(c.row), c.statement);
}

TEST(DialogScriptTest, TemplatesAndMenuAreComplete) {
  const std::string script = DialogScript();
  for (const DialogTemplate& dialog : AllDialogs()) {
    if (dialog.frame == TemplateFrame::kInputBox) {
      continue;  // built in memory
    }
    // Looks for the whole statement as one piece of the script; neither the order of the dialogs
    // nor a repeated one would be noticed.
    EXPECT_NE(script.find(DialogStatement(dialog)), std::string::npos) << dialog.name;
  }
  // 65001 is UTF-8, the encoding of the umlauts in the texts.
  EXPECT_NE(script.find("#pragma code_page(65001)"), std::string::npos);
  // Every BEGIN has its END, and the popups close in their order: "Löschen"
  // inside "Daten&träger" ends before "&Image" begins.
  const std::string menu = MenuStatement();
  int depth = 0;
  size_t at = 0;
  // Stops at each capital B or E and moves on by one character. The E inside BEGIN starts "EGI"
  // and the one in MENUITEM "ENU", so neither counts as an END.
  while ((at = menu.find_first_of("BE", at)) != std::string::npos) {
    if (menu.compare(at, 5, "BEGIN") == 0) ++depth;
    if (menu.compare(at, 3, "END") == 0) --depth;
    // Checked at each step, since an END ahead of its BEGIN would still bring the total back to 0.
    EXPECT_GE(depth, 0);
    ++at;
  }
  EXPECT_EQ(depth, 0);
  // The depth alone would accept a popup closed at the wrong place, so the exact lines are
  // compared too: the END indented by four closes the inner popup, the one by two the outer, and
  // only then the next begins.
  EXPECT_NE(
      menu.find("      MENUITEM \"komplett\", 1032\n    END\n  END\n  POPUP \"&Image\""),
      std::string::npos)
      << menu;
  EXPECT_NE(menu.find("MENUITEM \"über...\", 8888"), std::string::npos);
}

}  // namespace
}  // namespace sektorix
