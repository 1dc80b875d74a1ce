// The context menu of a list and the lists of several selected lines: the
// popup of the App's items (App::ContextMenu; grayed where not enabled) at
// the pointer, or, opened by the keyboard (the menu key, Shift+F10), below
// the line with the focus; the selection of an extended-selection list box
// read and set.
//
//   std::optional<ContextId> chosen =
//       ShowContextMenu(list, ContextMenuPoint(list, lparam), app.ContextMenu(page));
//   if (chosen) app.ContextAction(page, *chosen);
#ifndef SEKTORIX_WIN_UI_CONTEXT_MENU_H_
#define SEKTORIX_WIN_UI_CONTEXT_MENU_H_

#include "win/ui/windows_first.h"
// The app layer after windows.h and its macros.
#include <optional>
#include <vector>

#include "app/window/ui_state.h"

namespace sektorix::win {

// The popup menu of `items` (their ids as the menu's command ids, an "&" of
// a text shown as it is), owned by the caller (DestroyMenu).
HMENU MakeContextMenu(const std::vector<ContextItem>& items);
// Shows the items at `at` (screen coordinates) for `owner` until the user
// chooses or cancels; the chosen enabled item, nullopt when none was chosen.
std::optional<ContextId> ShowContextMenu(HWND owner, POINT at,
                                         const std::vector<ContextItem>& items);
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
