/*
 * Builds and runs a popup menu from a vector of items and reads or sets the selection of a list
 * box by messages. ShowContextMenu creates the menu with MakeContextMenu, blocks until it closes
 * and maps the returned command id back to an item, so the menu handle lives only for that call.
 * ContextMenuPoint places a keyboard-opened menu with FocusLine, and SelectLines compares with
 * SelectedLines before it touches the list.
 */
#include "win/ui/context_menu.h"

#include <algorithm>

#include "win/ui/text.h"

namespace sektorix::win {
namespace {

// Menu texts take "&" as the mark of a mnemonic; an item's text shows it.
std::wstring MenuText(const std::string& text) {
  std::wstring out;
  for (wchar_t c : Wide(text)) {
    // "Ein & Aus" becomes "Ein && Aus", which the menu draws with a single "&".
    if (c == L'&') out += L'&';
    out += c;
  }
  return out;
}

}  // namespace

HMENU MakeContextMenu(const std::vector<ContextItem>& items) {
  HMENU menu = CreatePopupMenu();
  if (menu == nullptr) return nullptr;
  for (const ContextItem& item : items) {
    const std::wstring text = MenuText(item.text);
    // The separator goes above its item and has no command id.
    if (item.separated) AppendMenuW(menu, MF_SEPARATOR, 0, nullptr);
    AppendMenuW(menu, MF_STRING | (item.enabled ? MF_ENABLED : MF_GRAYED),
                static_cast<UINT_PTR>(item.id), text.c_str());
  }
  return menu;
}

std::optional<ContextId> ShowContextMenu(HWND owner, POINT at,
                                         const std::vector<ContextItem>& items) {
  if (items.empty()) return std::nullopt;
  HMENU menu = MakeContextMenu(items);
  if (menu == nullptr) return std::nullopt;
  // The owner in front, so that a click elsewhere closes the menu.
  SetForegroundWindow(GetAncestor(owner, GA_ROOT));
  // TPM_RETURNCMD makes the call return the chosen id, 0 when cancelled; an item of id 0 could not
  // be told from that.
  const int chosen = static_cast<int>(
      TrackPopupMenu(menu, TPM_RETURNCMD | TPM_RIGHTBUTTON | TPM_LEFTALIGN | TPM_TOPALIGN,
                     at.x, at.y, 0, owner, nullptr));
  DestroyMenu(menu);
  const auto it = std::find_if(items.begin(), items.end(), [chosen](const auto& item) {
    return static_cast<int>(item.id) == chosen;
  });
  if (it == items.end() || !it->enabled) return std::nullopt;
  return it->id;
}

POINT ContextMenuPoint(HWND list, LPARAM lparam) {
  if (lparam != -1) {
    // Screen coordinates are signed: left of the primary monitor 0xFFF6 means -10, which LOWORD
    // alone would give as 65526.
    return {static_cast<short>(LOWORD(lparam)), static_cast<short>(HIWORD(lparam))};
  }
  POINT at = {0, 0};
  RECT line;
  RECT client;
  GetClientRect(list, &client);
  const int focus = FocusLine(list);
  if (focus >= 0 &&
      SendMessageW(list, LB_GETITEMRECT, static_cast<WPARAM>(focus),
                   reinterpret_cast<LPARAM>(&line)) != LB_ERR &&
      line.bottom > client.top && line.top < client.bottom) {
    at = {line.left + 8, line.bottom};
  }
  ClientToScreen(list, &at);
  return at;
}

std::vector<int> SelectedLines(HWND list) {
  const LRESULT count = SendMessageW(list, LB_GETSELCOUNT, 0, 0);
  if (count <= 0) return {};
  std::vector<int> lines(static_cast<size_t>(count));
  const LRESULT got = SendMessageW(list, LB_GETSELITEMS, static_cast<WPARAM>(count),
                                   reinterpret_cast<LPARAM>(lines.data()));
  // LB_ERR is negative and leaves the vector empty.
  lines.resize(got > 0 ? static_cast<size_t>(got) : 0);
  std::sort(lines.begin(), lines.end());
  return lines;
}

int FocusLine(HWND list) {
  if (SendMessageW(list, LB_GETCOUNT, 0, 0) <= 0) return -1;
  const LRESULT focus = SendMessageW(list, LB_GETCARETINDEX, 0, 0);
  return focus == LB_ERR ? -1 : static_cast<int>(focus);
}

void SelectLines(HWND list, const std::vector<int>& lines, int focus) {
  const int count = static_cast<int>(SendMessageW(list, LB_GETCOUNT, 0, 0));
  std::vector<int> wanted;
  for (int line : lines) {
    if (line >= 0 && line < count) wanted.push_back(line);
  }
  std::sort(wanted.begin(), wanted.end());
  wanted.erase(std::unique(wanted.begin(), wanted.end()), wanted.end());
  // `wanted` has to be sorted and without duplicates here, as SelectedLines returns ascending
  // lines: {3, 1, 3} has become {1, 3}.
  if (SelectedLines(list) != wanted) {
    SendMessageW(list, LB_SETSEL, FALSE, -1);
    for (int line : wanted) SendMessageW(list, LB_SETSEL, TRUE, line);
  }
  if (focus >= 0 && focus < count) {
    SendMessageW(list, LB_SETCARETINDEX, static_cast<WPARAM>(focus), FALSE);
  }
}

}  // namespace sektorix::win
