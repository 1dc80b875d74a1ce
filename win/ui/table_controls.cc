#include "win/ui/table_controls.h"

#include <algorithm>
#include <string>
#include <vector>

#include "win/picture.h"

namespace sektorix::win {
namespace {

using GetDpiForWindowFn = UINT(WINAPI*)(HWND);

GetDpiForWindowFn DpiFunction() {
  static const auto function =
      reinterpret_cast<GetDpiForWindowFn>(reinterpret_cast<void*>(
          GetProcAddress(GetModuleHandleW(L"user32.dll"), "GetDpiForWindow")));
  return function;
}

void SetFontOf(HWND control, HFONT font) {
  SendMessageW(control, WM_SETFONT, reinterpret_cast<WPARAM>(font), TRUE);
}

}  // namespace

int WindowDpi(HWND window) {
  if (GetDpiForWindowFn function = DpiFunction()) {
    const UINT dpi = function(window);
    if (dpi != 0) return static_cast<int>(dpi);
  }
  HDC dc = GetDC(window);
  const int dpi = GetDeviceCaps(dc, LOGPIXELSY);
  ReleaseDC(window, dc);
  return dpi > 0 ? dpi : 96;
}

int ButtonFontHeight(int dpi) { return -MulDiv(8, dpi, 72); }

RECT RowRect(HWND dialog, const ControlRow& row) {
  // Place and size apart, as the dialog manager maps a template's control.
  RECT place = {row.rect.x, row.rect.y, 0, 0};
  RECT size = {0, 0, row.rect.w, row.rect.h};
  MapDialogRect(dialog, &place);
  MapDialogRect(dialog, &size);
  return {place.left, place.top, place.left + size.right, place.top + size.bottom};
}

void FitSidewaysScroll(HWND list) {
  HDC dc = GetDC(list);
  HGDIOBJ old =
      SelectObject(dc, reinterpret_cast<HFONT>(SendMessageW(list, WM_GETFONT, 0, 0)));
  int widest = 0;
  const int count = static_cast<int>(SendMessageW(list, LB_GETCOUNT, 0, 0));
  std::wstring line;
  for (int i = 0; i < count; ++i) {
    const int length = static_cast<int>(SendMessageW(list, LB_GETTEXTLEN, i, 0));
    if (length <= 0) continue;
    line.assign(static_cast<size_t>(length) + 1, L'\0');
    SendMessageW(list, LB_GETTEXT, i, reinterpret_cast<LPARAM>(line.data()));
    SIZE size = {};
    GetTextExtentPoint32W(dc, line.c_str(), length, &size);
    widest = std::max(widest, static_cast<int>(size.cx));
  }
  SelectObject(dc, old);
  ReleaseDC(list, dc);
  SendMessageW(list, LB_SETHORIZONTALEXTENT, static_cast<WPARAM>(widest + 8), 0);
}

void DrawLink(HDC dc, const RECT& rect, const std::wstring& text, HFONT font,
              COLORREF colour) {
  FillRect(dc, &rect, GetSysColorBrush(COLOR_3DFACE));
  HGDIOBJ old = SelectObject(dc, font);
  SetTextColor(dc, colour);
  SetBkMode(dc, TRANSPARENT);
  // The underline runs as far as the font's advances say; the letters are
  // placed at those advances too, so that the line ends with the last letter
  // (left to itself, a screen driver may set the letters closer).
  const int count = static_cast<int>(text.size());
  std::vector<int> ends(text.size());
  SIZE extent = {};
  std::vector<INT> advances;
  if (count > 0 &&
      GetTextExtentExPointW(dc, text.c_str(), count, 0, nullptr, ends.data(), &extent)) {
    advances.resize(text.size());
    for (int i = 0; i < count; ++i)
      advances[static_cast<size_t>(i)] =
          ends[static_cast<size_t>(i)] - (i > 0 ? ends[static_cast<size_t>(i) - 1] : 0);
  }
  ExtTextOutW(dc, rect.left, rect.top, ETO_CLIPPED, &rect, text.c_str(),
              static_cast<UINT>(count), advances.empty() ? nullptr : advances.data());
  SelectObject(dc, old);
}

TableControls::TableControls(HWND dialog, const DialogTemplate& dialog_template,
                             HINSTANCE instance)
    : dialog_(dialog), template_(dialog_template), instance_(instance) {
  for (size_t i = 0; i < template_.controls.size(); ++i) {
    const ControlRow& row = template_.controls[i];
    if (row.kind == ControlKind::kPicture) shown_[static_cast<int>(i)] = row.picture;
  }
  Rescale();
}

TableControls::~TableControls() {
  for (const auto& [index, bitmap] : pictures_) {
    const ControlRow& row = template_.controls[static_cast<size_t>(index)];
    if (HWND control = GetDlgItem(dialog_, row.id)) {
      if (reinterpret_cast<HBITMAP>(
              SendMessageW(control, STM_GETIMAGE, IMAGE_BITMAP, 0)) == bitmap)
        SendMessageW(control, STM_SETIMAGE, IMAGE_BITMAP, 0);
    }
    DeleteObject(bitmap);
  }
  if (button_font_ != nullptr) DeleteObject(button_font_);
  if (list_font_ != nullptr) DeleteObject(list_font_);
}

void TableControls::Rescale() {
  ApplyFonts();
  for (const auto& [index, picture] : shown_)
    SetPicture(template_.controls[static_cast<size_t>(index)], picture);
}

void TableControls::ApplyFonts() {
  const int dpi = WindowDpi(dialog_);
  HFONT old_button = button_font_;
  HFONT old_list = list_font_;
  // The stock font is made for 96 dpi and does not grow with the screen's:
  // at other dpi a copy of it at 8 points there.
  auto* stock = static_cast<HFONT>(GetStockObject(ANSI_VAR_FONT));
  button_font_ = nullptr;
  if (dpi != 96) {
    LOGFONTW font = {};
    GetObjectW(stock, sizeof font, &font);
    font.lfHeight = ButtonFontHeight(dpi);
    font.lfWidth = 0;
    button_font_ = CreateFontIndirectW(&font);
  }
  list_font_ = nullptr;
  for (const ControlRow& row : template_.controls) {
    if (!row.Has(kListFont)) continue;
    list_font_ =
        CreateFontW(-MulDiv(10, dpi, 72), 0, 0, 0, FW_NORMAL, FALSE, FALSE, FALSE,
                    DEFAULT_CHARSET, OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS,
                    DEFAULT_QUALITY, FIXED_PITCH | FF_MODERN, L"Courier New");
    break;
  }
  for (const ControlRow& row : template_.controls) {
    HWND control = row.id != ctl::kNone ? GetDlgItem(dialog_, row.id) : nullptr;
    if (control == nullptr) continue;
    if (row.Has(kButtonFont))
      SetFontOf(control, button_font_ != nullptr ? button_font_ : stock);
    if (row.Has(kListFont)) SetFontOf(control, list_font_);
  }
  if (old_button != nullptr) DeleteObject(old_button);
  if (old_list != nullptr) DeleteObject(old_list);
}

void TableControls::ShowPicture(int id, Picture picture) {
  for (size_t i = 0; i < template_.controls.size(); ++i) {
    const ControlRow& row = template_.controls[i];
    if (row.id != id || row.kind != ControlKind::kPicture) continue;
    if (shown_[static_cast<int>(i)] == picture &&
        pictures_.count(static_cast<int>(i)) != 0)
      return;
    shown_[static_cast<int>(i)] = picture;
    SetPicture(row, picture);
  }
}

void TableControls::SetPicture(const ControlRow& row, Picture picture) {
  const int index = static_cast<int>(&row - template_.controls.data());
  // Without an id the row's static is the one showing the row's picture.
  HWND control = nullptr;
  if (row.id != ctl::kNone) {
    control = GetDlgItem(dialog_, row.id);
  } else {
    for (HWND child = GetWindow(dialog_, GW_CHILD); child != nullptr;
         child = GetWindow(child, GW_HWNDNEXT)) {
      if (GetDlgCtrlID(child) == ctl::kNone &&
          (GetWindowLongW(child, GWL_STYLE) & SS_TYPEMASK) == SS_BITMAP) {
        control = child;
        break;
      }
    }
  }
  if (control == nullptr) return;
  const RECT rect = RowRect(dialog_, row);
  // The computers stand on the dialog's face; the about picture is whole.
  HBITMAP bitmap =
      LoadPictureAt(instance_, static_cast<int>(picture), rect.right - rect.left,
                    rect.bottom - rect.top, picture != Picture::kAbout);
  if (bitmap == nullptr) return;
  auto old = reinterpret_cast<HBITMAP>(SendMessageW(control, STM_SETIMAGE, IMAGE_BITMAP,
                                                    reinterpret_cast<LPARAM>(bitmap)));
  // The static's own first bitmap and the one set before are ours to free.
  auto it = pictures_.find(index);
  if (old != nullptr && old != bitmap && (it == pictures_.end() || old != it->second))
    DeleteObject(old);
  if (it != pictures_.end() && it->second != bitmap) DeleteObject(it->second);
  pictures_[index] = bitmap;
  // The picture fills the static inside its edge.
  RECT window, client;
  GetWindowRect(control, &window);
  GetClientRect(control, &client);
  SetWindowPos(control, nullptr, 0, 0,
               rect.right - rect.left + (window.right - window.left) - client.right,
               rect.bottom - rect.top + (window.bottom - window.top) - client.bottom,
               SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
}

}  // namespace sektorix::win
