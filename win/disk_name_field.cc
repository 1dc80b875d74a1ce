#include "win/disk_name_field.h"

#include <string>

#include "win/resource.h"

namespace sektorix {
namespace {

// The field's place in dialog units (the row of "Disk-Name:") and the lift
// for two lines.
constexpr RECT kField = {60, 146, 60 + 85, 146 + 24};
constexpr int kLift = 4;

}  // namespace

void PlaceDiskNameField(HWND main) {
  HWND field = GetDlgItem(main, IDC_FIELD_DISK_NAME);
  if (field == nullptr) return;
  RECT place = kField;
  MapDialogRect(main, &place);
  const int width = place.right - place.left;

  const int length = GetWindowTextLengthW(field);
  std::wstring text(static_cast<size_t>(length) + 1, L'\0');
  GetWindowTextW(field, text.data(), length + 1);
  text.resize(static_cast<size_t>(length));
  HDC dc = GetDC(field);
  HGDIOBJ old =
      SelectObject(dc, reinterpret_cast<HFONT>(SendMessageW(field, WM_GETFONT, 0, 0)));
  TEXTMETRICW metrics;
  GetTextMetricsW(dc, &metrics);
  RECT need = {0, 0, width, 0};
  DrawTextW(dc, text.c_str(), length, &need,
            DT_CALCRECT | DT_WORDBREAK | DT_EDITCONTROL | DT_NOPREFIX);
  SelectObject(dc, old);
  ReleaseDC(field, dc);

  const int line = metrics.tmHeight;
  if (need.bottom - need.top > line) {
    RECT lift = {0, kLift, 0, 0};
    MapDialogRect(main, &lift);
    place.top -= lift.top;
    place.bottom = place.top + 2 * line;  // two lines, not into the next row
  } else {
    place.bottom = place.top + line;
  }
  // Where the field stood and stands now is painted anew, with the
  // controls there. Only that: the tab control clips its pages, so that an
  // invalidation of the whole window would reach the tab control but not
  // its pages, and the tab control's background would cover them.
  RECT before;
  GetWindowRect(field, &before);
  MapWindowPoints(nullptr, main, reinterpret_cast<POINT*>(&before), 2);
  SetWindowPos(field, nullptr, place.left, place.top, width, place.bottom - place.top,
               SWP_NOZORDER | SWP_NOACTIVATE);
  place.right = place.left + width;
  RECT both;
  UnionRect(&both, &before, &place);
  RedrawWindow(main, &both, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN);
}

}  // namespace sektorix
