// The Win32 side of the windows' description (app/window/dialog_table.h)
// beyond the resource templates generated from it: what a template's rows
// say that a template cannot hold, applied to a dialog made from it, and
// made anew when its dpi changes.
//   - kButtonFont: the system's variable-pitch button font (MS Sans Serif)
//     at 8 points at the dialog's dpi (at 96 dpi the stock font itself);
//   - kListFont: the pages' Courier New 10 at the dialog's dpi;
//   - kPicture: the row's picture as a 24-bit bitmap of the row's rectangle
//     in pixels (MapDialogRect), so that it grows with the dpi and keeps its
//     colours; the static's client area is that rectangle (an edge around
//     it);
//   - kLink: an owner-drawn static; the dialog draws it with DrawLink;
//   - kHScroll on a list: the sideways extent of its lines
//     (FitSidewaysScroll), set by the window that fills it.
//
//   TableControls controls(dialog, Dialog(DialogId::kViewer), instance);
//   ...                    // the fonts and pictures live as long as it does
//   controls.Rescale();    // after WM_DPICHANGED
#ifndef SEKTORIX_WIN_UI_TABLE_CONTROLS_H_
#define SEKTORIX_WIN_UI_TABLE_CONTROLS_H_

#include "win/ui/windows_first.h"
// The app layer after windows.h and its macros.
#include <map>
#include <string>

#include "app/window/dialog_table.h"

namespace sektorix::win {

// The dpi `window` is shown at (96 without a per-window answer).
int WindowDpi(HWND window);
// The button font's height (lfHeight) at `dpi`: 8 points.
int ButtonFontHeight(int dpi);
// The row's rectangle in pixels of `dialog`, as the dialog manager places
// the row's control.
RECT RowRect(HWND dialog, const ControlRow& row);

// A list of a kHScroll row scrolls sideways as far as its widest line in
// its font, plus a margin (LB_SETHORIZONTALEXTENT; the bar shows only when a
// line is wider than the list). Called after its lines change.
void FitSidewaysScroll(HWND list);

// A link's face: `text` in `colour` on the dialog's face, in its underlined
// `font`, the underline as long as the text.
void DrawLink(HDC dc, const RECT& rect, const std::wstring& text, HFONT font,
              COLORREF colour);

class TableControls {
 public:
  TableControls(HWND dialog, const DialogTemplate& dialog_template, HINSTANCE instance);
  ~TableControls();
  TableControls(const TableControls&) = delete;
  TableControls& operator=(const TableControls&) = delete;

  // The fonts and pictures for the dialog's current dpi.
  void Rescale();
  // Picture row `id` shows `picture` from now on.
  void ShowPicture(int id, Picture picture);

 private:
  void ApplyFonts();
  void SetPicture(const ControlRow& row, Picture picture);

  HWND dialog_;
  const DialogTemplate& template_;
  HINSTANCE instance_;
  HFONT button_font_ = nullptr;  // null: the stock font
  HFONT list_font_ = nullptr;
  std::map<int, Picture> shown_;     // by row index
  std::map<int, HBITMAP> pictures_;  // by row index, ours to free
};

}  // namespace sektorix::win

#endif  // SEKTORIX_WIN_UI_TABLE_CONTROLS_H_
