// The context menu of a list and the lists of several selected lines: the
// popup of the given items (grayed where not enabled) at the pointer, or,
// opened by the keyboard (the menu key, Shift+F10), below the line with the
// focus; the selection of an extended-selection list box read and set.
//
//   const int chosen = ShowContextMenu(list, ContextMenuPoint(list, lparam), items);
//   if (chosen != 0) ...   // an enabled item's id
#ifndef SEKTORIX_WIN_UI_CONTEXT_MENU_H_
#define SEKTORIX_WIN_UI_CONTEXT_MENU_H_

#include <windows.h>

#include <string>
#include <vector>

namespace sektorix::win {

struct ContextMenuItem {
  int id = 0;        // not 0
  std::string text;  // UTF-8; an "&" is shown as it is
  bool enabled = true;
  bool separated = false;  // a separator line above it
};

// The popup menu of `items`, owned by the caller (DestroyMenu).
HMENU MakeContextMenu(const std::vector<ContextMenuItem>& items);
// Shows the items at `at` (screen coordinates) for `owner` until the user
// chooses or cancels; the chosen item's id, 0 when none was chosen.
int ShowContextMenu(HWND owner, POINT at, const std::vector<ContextMenuItem>& items);
// Where the menu of a WM_CONTEXTMENU opens: its point, or for the keyboard
// (lparam -1) below the left end of the line with the focus, the list's top
// left when it has none in view.
POINT ContextMenuPoint(HWND list, LPARAM lparam);

// The selected lines of an extended-selection list box, ascending, and the
// line with the focus (-1 in an empty list).
std::vector<int> SelectedLines(HWND list);
int FocusLine(HWND list);
// Selects exactly `lines`, the focus on `focus` (scrolled into view; -1:
// left where it is). The list reports nothing.
void SelectLines(HWND list, const std::vector<int>& lines, int focus);

}  // namespace sektorix::win

#endif  // SEKTORIX_WIN_UI_CONTEXT_MENU_H_
