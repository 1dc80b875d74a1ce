/*
 * Turns the dialog and menu tables of the app layer into the text of a Windows resource script.
 * DialogScript writes the header, then a DialogStatement for each dialog not built in memory, then
 * the MenuStatement. DialogStatement sets the frame style and font and asks ControlStatement for
 * one line per row; that picks the statement by the row's kind, either one with its own keyword or
 * the general CONTROL form. Nothing is kept between calls, and rows are written in table order.
 */
#include "win/rc/dialog_script.h"

#include <string>
#include <string_view>
#include <vector>

namespace sektorix {
namespace {

// A text as a quoted resource string: quotes doubled, backslashes escaped.
std::string Quoted(std::string_view text) {
  // The outer quotes are added here, so callers pass the bare text: a"b becomes "a""b".
  std::string out = "\"";
  for (char c : text) {
    if (c == '"') {
      out += "\"\"";
    } else if (c == '\\') {
      out += "\\\\";
    } else {
      out += c;
    }
  }
  return out + "\"";
}

// An empty list gives an empty string, so a caller that puts a comma in front has to check for
// that first.
std::string Joined(const std::vector<std::string>& parts) {
  std::string out;
  for (const std::string& part : parts) {
    if (!out.empty()) out += " | ";
    out += part;
  }
  return out;
}

// Resource statements take position and size, not the right and bottom edges of a Win32 RECT.
std::string Rect(const DluRect& r) {
  return std::to_string(r.x) + ", " + std::to_string(r.y) + ", " + std::to_string(r.w) +
         ", " + std::to_string(r.h);
}

std::string Id(int id) { return std::to_string(id); }

// The styles every kind shares: starting disabled or hidden.
void AddStateStyles(const ControlRow& row, std::vector<std::string>& styles) {
  if (row.Has(kDisabled)) styles.push_back("WS_DISABLED");
  // Control statements are visible by default, so a hidden control needs NOT to take that style
  // away; merely leaving WS_VISIBLE out would still show it.
  if (row.Has(kHidden)) styles.push_back("NOT WS_VISIBLE");
}

std::string WithStyles(std::string statement, const std::vector<std::string>& styles) {
  if (!styles.empty()) statement += ", " + Joined(styles);
  return statement;
}

std::string StaticText(const ControlRow& row) {
  std::vector<std::string> styles;
  if (row.Has(kNoWrap)) styles.push_back("SS_LEFTNOWORDWRAP");
  if (row.Has(kPathText)) {
    styles.insert(styles.end(), {"SS_PATHELLIPSIS", "SS_CENTERIMAGE", "SS_SUNKEN"});
  }
  if (row.Has(kWrapAnywhere)) styles.push_back("SS_EDITCONTROL");
  if (row.Has(kNoPrefix)) styles.push_back("SS_NOPREFIX");
  if (row.Has(kGroupStart)) styles.push_back("WS_GROUP");
  AddStateStyles(row, styles);
  // Centring is chosen by the keyword, unlike in Edit, where it is a style.
  const char* statement = row.Has(kCentered) ? "CTEXT " : "LTEXT ";
  return WithStyles(
      statement + Quoted(row.text) + ", " + Id(row.id) + ", " + Rect(row.rect), styles);
}

// EDITTEXT has no text parameter, so the row's text is not written; the same holds for the
// COMBOBOX and LISTBOX statements.
std::string Edit(const ControlRow& row) {
  std::vector<std::string> styles;
  if (row.Has(kCentered)) styles.push_back("ES_CENTER");
  if (row.Has(kUppercase)) styles.push_back("ES_UPPERCASE");
  if (row.Has(kAutoScroll)) styles.push_back("ES_AUTOHSCROLL");
  AddStateStyles(row, styles);
  return WithStyles("EDITTEXT " + Id(row.id) + ", " + Rect(row.rect), styles);
}

std::string ListStyles(const ControlRow& row) {
  std::vector<std::string> styles;
  if (row.Has(kNotify)) styles.push_back("LBS_NOTIFY");
  if (row.Has(kExtendedSelection)) styles.push_back("LBS_EXTENDEDSEL");
  if (row.Has(kNoIntegralHeight)) styles.push_back("LBS_NOINTEGRALHEIGHT");
  if (row.Has(kVScroll)) styles.push_back("WS_VSCROLL");
  if (row.Has(kHScroll)) styles.push_back("WS_HSCROLL");
  if (row.Has(kBorder)) styles.push_back("WS_BORDER");
  if (row.Has(kTabStop)) styles.push_back("WS_TABSTOP");
  AddStateStyles(row, styles);
  return Joined(styles);
}

// CONTROL "text", id, "class", styles, rect[, extended styles].
std::string Control(std::string_view text, const ControlRow& row,
                    const char* window_class, std::vector<std::string> styles,
                    const std::string& extended = "") {
  // The disabled and hidden styles are added here, to this function's own copy of the list, so
  // callers leave them out.
  AddStateStyles(row, styles);
  // The text goes in as given: callers quote a real text, while a picture passes its bare resource
  // number. The styles stand between two commas, so the list must not be empty; each caller passes
  // at least one.
  std::string statement = "CONTROL " + std::string(text) + ", " + Id(row.id) + ", \"" +
                          window_class + "\", " + Joined(styles) + ", " + Rect(row.rect);
  if (!extended.empty()) statement += ", " + extended;
  return statement;
}

// The number is returned as text because it is pasted into the statement unquoted, which makes it
// a resource id instead of a caption. A picture without a case of its own ends as "0".
const char* PictureResource(Picture picture) {
  switch (picture) {
    case Picture::kLlc2:
      return "101";
    case Picture::kAc1:
      return "102";
    case Picture::kAbout:
      return "111";
    case Picture::kNone:
      break;
  }
  return "0";
}

// A page is a child window that lives inside another dialog, so it gets WS_CHILD and DS_CONTROL
// and no title bar; the other frames are popups with a caption. The font style depends on the same
// field as FontStatement, so the two have to be changed together.
std::string FrameStyle(const DialogTemplate& dialog) {
  const char* font = dialog.font == TemplateFont::kDialog ? "DS_SHELLFONT" : "DS_SETFONT";
  switch (dialog.frame) {
    case TemplateFrame::kMainWindow:
      return std::string(font) + " | DS_CENTER | WS_POPUP | WS_CAPTION | WS_SYSMENU | " +
             "WS_MINIMIZEBOX";
    case TemplateFrame::kPage:
      return std::string(font) + " | DS_CONTROL | WS_CHILD";
    case TemplateFrame::kDialog:
    case TemplateFrame::kInputBox:
      return std::string(font) +
             " | DS_MODALFRAME | DS_CENTER | WS_POPUP | WS_CAPTION | " + "WS_SYSMENU";
    case TemplateFrame::kDialogNoMenu:
      return std::string(font) + " | DS_MODALFRAME | DS_CENTER | WS_POPUP | WS_CAPTION";
  }
  return font;
}

// After the size and face come weight, italic and character set, which a FONT statement accepts
// only in a DIALOGEX.
std::string FontStatement(TemplateFont font) {
  return font == TemplateFont::kDialog ? "FONT 8, \"MS Shell Dlg\", 400, 0, 0x1"
                                       : "FONT 10, \"Courier New\", 400, 0, 0x0";
}

}  // namespace

std::string ControlStatement(const ControlRow& row) {
  switch (row.kind) {
    case ControlKind::kLabel:
    case ControlKind::kField:
      return StaticText(row);
    case ControlKind::kGroup: {
      std::vector<std::string> styles;
      if (row.Has(kGroupStart)) styles.push_back("WS_GROUP");
      AddStateStyles(row, styles);
      return WithStyles(
          "GROUPBOX " + Quoted(row.text) + ", " + Id(row.id) + ", " + Rect(row.rect),
          styles);
    }
    case ControlKind::kButton:
    case ControlKind::kDefaultButton: {
      std::vector<std::string> styles;
      if (row.Has(kGroupStart)) styles.push_back("WS_GROUP");
      if (row.Has(kTabStop)) styles.push_back("WS_TABSTOP");
      AddStateStyles(row, styles);
      const char* statement =
          row.kind == ControlKind::kDefaultButton ? "DEFPUSHBUTTON " : "PUSHBUTTON ";
      return WithStyles(
          statement + Quoted(row.text) + ", " + Id(row.id) + ", " + Rect(row.rect),
          styles);
    }
    case ControlKind::kDriveButton: {
      // Auto radio buttons that look like push buttons: pressing one releases the others of its
      // group. A group runs from one WS_GROUP control to the next, so the flag has to be on the
      // first button for the buttons to exclude just each other.
      std::vector<std::string> styles = {"BS_AUTORADIOBUTTON", "BS_PUSHLIKE"};
      if (row.Has(kGroupStart)) styles.push_back("WS_GROUP");
      if (row.Has(kTabStop)) styles.push_back("WS_TABSTOP");
      return Control(Quoted(row.text), row, "Button", styles);
    }
    case ControlKind::kEdit:
      return Edit(row);
    case ControlKind::kDropDown: {
      // For a drop-down list the height in the rectangle includes the opened list, not just the
      // closed field.
      std::vector<std::string> styles = {"CBS_DROPDOWNLIST"};
      if (row.Has(kVScroll)) styles.push_back("WS_VSCROLL");
      if (row.Has(kTabStop)) styles.push_back("WS_TABSTOP");
      AddStateStyles(row, styles);
      return WithStyles("COMBOBOX " + Id(row.id) + ", " + Rect(row.rect), styles);
    }
    case ControlKind::kList: {
      std::string statement = "LISTBOX " + Id(row.id) + ", " + Rect(row.rect);
      const std::string styles = ListStyles(row);
      // ListStyles has already joined its styles, so WithStyles cannot be used and the comma is
      // guarded here.
      if (!styles.empty()) statement += ", " + styles;
      return statement;
    }
    case ControlKind::kPicture:
      // A bitmap static takes its bitmap's size; the window sets the
      // picture at the size of the row's rectangle.
      return Control(PictureResource(row.picture), row, "Static",
                     {"SS_BITMAP", "WS_CHILD", "WS_VISIBLE"},
                     row.Has(kStaticEdge) ? "WS_EX_STATICEDGE" : "");
    case ControlKind::kTabs: {
      std::vector<std::string> styles = {"WS_CHILD", "WS_VISIBLE"};
      if (row.Has(kTabStop)) styles.push_back("WS_TABSTOP");
      // Keeps the tab control from painting its background over its child windows.
      if (row.Has(kClipChildren)) styles.push_back("WS_CLIPCHILDREN");
      return Control(Quoted(row.text), row, "SysTabControl32", styles);
    }
    case ControlKind::kLine:
      return Control(Quoted(row.text), row, "Static",
                     {row.Has(kEtched) ? "SS_ETCHEDHORZ" : "SS_BLACKFRAME"});
    case ControlKind::kCheckBox: {
      std::vector<std::string> styles;
      if (row.Has(kGroupStart)) styles.push_back("WS_GROUP");
      if (row.Has(kTabStop)) styles.push_back("WS_TABSTOP");
      AddStateStyles(row, styles);
      return WithStyles(
          "AUTOCHECKBOX " + Quoted(row.text) + ", " + Id(row.id) + ", " + Rect(row.rect),
          styles);
    }
    case ControlKind::kCanvas:
      // Drawn by the window (WM_DRAWITEM).
      return Control("\"\"", row, "Static", {"SS_OWNERDRAW", "WS_CHILD", "WS_VISIBLE"},
                     row.Has(kStaticEdge) ? "WS_EX_STATICEDGE" : "");
    case ControlKind::kLink: {
      // The window draws a link itself (win/ui/table_controls.h).
      std::vector<std::string> styles = {"SS_OWNERDRAW"};
      // Without SS_NOTIFY a static control does not report clicks to its parent.
      if (row.Has(kNotify)) styles.push_back("SS_NOTIFY");
      styles.insert(styles.end(), {"WS_CHILD", "WS_VISIBLE"});
      return Control(Quoted(row.text), row, "Static", styles);
    }
  }
  // A kind without a case gives an empty text, which DialogStatement writes as a line of two
  // blanks.
  return "";
}

std::string DialogStatement(const DialogTemplate& dialog) {
  std::string out = std::string(dialog.name) + " DIALOGEX " + Rect(dialog.rect) + "\n";
  out += "STYLE " + FrameStyle(dialog) + "\n";
  // A page has no title bar to show a caption in.
  if (dialog.frame != TemplateFrame::kPage)
    out += "CAPTION " + Quoted(dialog.caption) + "\n";
  // The number must stay the one that MenuStatement gives its menu.
  if (dialog.frame == TemplateFrame::kMainWindow) out += "MENU 200\n";
  out += FontStatement(dialog.font) + "\nBEGIN\n";
  // The order of the rows becomes the tab order, and it also decides which controls a WS_GROUP
  // covers.
  for (const ControlRow& row : dialog.controls)
    out += "  " + ControlStatement(row) + "\n";
  return out + "END\n";
}

std::string MenuStatement() {
  std::string out = "200 MENU\nBEGIN\n";
  int open = 0;  // popups whose BEGIN is written and END not yet
  // Depth 0 is indented by two blanks, since it already stands inside the menu's own BEGIN.
  auto indent = [](int depth) { return std::string(2 * (depth + 1), ' '); };
  // Popups that the new row no longer belongs to are closed before it is written. After a popup at
  // depth 0, open is 1: an item at depth 1 leaves it open, while a next popup at depth 0 first
  // lowers open to 0 and writes END at the indent of the matching BEGIN.
  for (const MenuRow& row : MainMenu()) {
    while (open > row.depth) out += indent(--open) + "END\n";
    switch (row.kind) {
      case MenuKind::kPopup:
        out += indent(row.depth) + "POPUP " + Quoted(row.text) + "\n";
        out += indent(row.depth) + "BEGIN\n";
        open = row.depth + 1;
        break;
      case MenuKind::kItem:
        out += indent(row.depth) + "MENUITEM " + Quoted(row.text) + ", " +
               std::to_string(static_cast<int>(row.id)) + "\n";
        break;
      case MenuKind::kSeparator:
        out += indent(row.depth) + "MENUITEM SEPARATOR\n";
        break;
    }
  }
  while (open > 0) out += indent(--open) + "END\n";
  // The loop above closes the popups still open after the last row; this END closes the menu
  // itself.
  return out + "END\n";
}

std::string DialogScript() {
  // The code page stands before all texts, so the resource compiler reads the strings after it as
  // UTF-8.
  std::string out =
      "// Made by win/rc/make_dialogs_rc from app/window/dialog_table.cc; not to be\n"
      "// edited.\n"
      "#pragma code_page(65001)\n\n"
      "#include <windows.h>\n"
      "#include <commctrl.h>\n\n"
      "LANGUAGE LANG_GERMAN, SUBLANG_GERMAN\n\n";
  for (const DialogTemplate& dialog : AllDialogs()) {
    if (dialog.frame == TemplateFrame::kInputBox) continue;  // built in memory
    out += DialogStatement(dialog) + "\n";
  }
  return out + MenuStatement();
}

}  // namespace sektorix
