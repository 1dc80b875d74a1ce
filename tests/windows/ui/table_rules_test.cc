// The Win32 window against the windows' description, at the screen's dpi
// (this suite also runs at 144 dpi, windows_ui_144dpi): every control of
// every template stands at its row's rectangle, the button-font rows' texts
// and the pictures grow with the dpi, the about picture keeps its colours
// and a link's underline ends with its text.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

#include "app/window/dialog_table.h"
#include "tests/windows/ui/harness.h"
#include "win/input_box_template.h"
#include "win/resource.h"
#include "win/ui/dialogs.h"
#include "win/ui/table_controls.h"

namespace sektorix::win::test {
namespace {

INT_PTR CALLBACK NoProc(HWND, UINT message, WPARAM, LPARAM) {
  return message == WM_INITDIALOG ? TRUE : FALSE;
}

// The control of a row: by id, or for the about picture (no id) the bitmap
// static.
HWND ControlOf(HWND dialog, const ControlRow& row) {
  if (row.id != ctl::kNone) return GetDlgItem(dialog, row.id);
  if (row.kind != ControlKind::kPicture) return nullptr;
  for (HWND child = GetWindow(dialog, GW_CHILD); child != nullptr;
       child = GetWindow(child, GW_HWNDNEXT)) {
    if ((GetWindowLongW(child, GWL_STYLE) & SS_TYPEMASK) == SS_BITMAP) return child;
  }
  return nullptr;
}

RECT PlaceIn(HWND dialog, HWND control) {
  RECT rect;
  GetWindowRect(control, &rect);
  MapWindowPoints(nullptr, dialog, reinterpret_cast<POINT*>(&rect), 2);
  return rect;
}

int TextHeight(HWND control) {
  HDC dc = GetDC(control);
  HGDIOBJ old =
      SelectObject(dc, reinterpret_cast<HFONT>(SendMessageW(control, WM_GETFONT, 0, 0)));
  TEXTMETRICW metrics = {};
  GetTextMetricsW(dc, &metrics);
  SelectObject(dc, old);
  ReleaseDC(control, dc);
  return metrics.tmHeight;
}

// Makes `dialog_template` (pages as children of a tab control) with the
// rows' fonts and pictures applied, checks it and destroys it.
void CheckTemplate(const DialogTemplate& dialog_template, HWND parent) {
  SCOPED_TRACE(std::string(dialog_template.name));
  HWND dialog;
  std::vector<DWORD> in_memory;
  if (dialog_template.frame == TemplateFrame::kInputBox) {
    in_memory = InputBoxTemplate();
    dialog = CreateDialogIndirectParamW(
        Instance(), reinterpret_cast<LPCDLGTEMPLATEW>(in_memory.data()), parent, NoProc,
        0);
  } else {
    const std::wstring name(dialog_template.name.begin(), dialog_template.name.end());
    dialog = CreateDialogParamW(Instance(), name.c_str(), parent, NoProc, 0);
  }
  ASSERT_NE(dialog, nullptr);
  const int dpi = WindowDpi(dialog);
  {
    TableControls controls(dialog, dialog_template, Instance());
    for (const ControlRow& row : dialog_template.controls) {
      HWND control = ControlOf(dialog, row);
      if (control == nullptr) continue;  // a label nothing addresses
      SCOPED_TRACE(std::to_string(row.id) + " \"" + std::string(row.text) + "\"");
      const RECT want = RowRect(dialog, row);
      RECT is = PlaceIn(dialog, control);
      if (row.kind == ControlKind::kPicture) {
        // The picture fills the client area, an edge stands around it.
        RECT client;
        GetClientRect(control, &client);
        is.right = is.left + client.right;
        is.bottom = is.top + client.bottom;
      }
      EXPECT_EQ(is.left, want.left);
      EXPECT_EQ(is.top, want.top);
      EXPECT_EQ(is.right, want.right);
      // A drop-down's height is its open list's, the box takes its own; a
      // list without kNoIntegralHeight ends after its last whole line.
      if (row.kind == ControlKind::kList && !row.Has(kNoIntegralHeight)) {
        const int line = static_cast<int>(SendMessageW(control, LB_GETITEMHEIGHT, 0, 0));
        EXPECT_LE(is.bottom, want.bottom);
        EXPECT_GT(is.bottom, want.bottom - 2 * line);
      } else if (row.kind != ControlKind::kDropDown) {
        EXPECT_EQ(is.bottom, want.bottom);
      }
      // The button font's texts are 13 pixels high at 96 dpi and grow with it.
      if (row.Has(kButtonFont)) {
        EXPECT_LE(std::abs(TextHeight(control) - MulDiv(13, dpi, 96)), 1);
      }
    }
  }
  DestroyWindow(dialog);
}

TEST(WindowRulesTest, EveryTemplateStandsAtItsRowsAtTheScreensDpi) {
  HWND owner = CreateWindowExW(0, L"STATIC", L"", WS_POPUP, 0, 0, 10, 10, nullptr,
                               nullptr, Instance(), nullptr);
  HWND tabs = CreateWindowExW(0, L"SysTabControl32", L"", WS_CHILD, 0, 0, 900, 700, owner,
                              nullptr, Instance(), nullptr);
  for (const DialogTemplate& dialog_template : AllDialogs()) {
    CheckTemplate(dialog_template,
                  dialog_template.frame == TemplateFrame::kPage ? tabs : owner);
  }
  DestroyWindow(owner);
}

// The pixels of `window`'s client area as the screen shows them, top row
// first.
std::vector<COLORREF> ScreenPixels(HWND window, int* width) {
  RECT client;
  GetClientRect(window, &client);
  POINT origin = {0, 0};
  ClientToScreen(window, &origin);
  *width = client.right;
  HDC screen = GetDC(nullptr);
  std::vector<COLORREF> pixels;
  for (int y = 0; y < client.bottom; ++y) {
    for (int x = 0; x < client.right; ++x)
      pixels.push_back(GetPixel(screen, origin.x + x, origin.y + y));
  }
  ReleaseDC(nullptr, screen);
  return pixels;
}

// The about picture as the resource holds it (a 256-colour bitmap): where
// the screen's conversion of it made one row of its sky cyan, the screen
// shows every pixel in the resource's own colour (at 96 dpi; scaled at
// other dpi).
TEST(WindowRulesTest, TheAboutPictureKeepsItsColours) {
  auto own = static_cast<HBITMAP>(LoadImageW(Instance(), MAKEINTRESOURCEW(IDB_ABOUT),
                                             IMAGE_BITMAP, 0, 0, LR_CREATEDIBSECTION));
  ASSERT_NE(own, nullptr);
  HDC memory = CreateCompatibleDC(nullptr);
  HGDIOBJ old = SelectObject(memory, own);
  const AboutTexts texts = AboutTextsOfProgram();
  HWND dialog = nullptr;
  RunModal(
      [&] { ShowAboutDialog(Instance(), nullptr, texts, [](const std::wstring&) {}); },
      {[&] { return (dialog = FindDialog(L"Autor und Download")) != nullptr; },
       [&] {
         UpdateWindow(dialog);
         Pump(200);
         if (WindowDpi(dialog) == 96) {
           const ControlRow* row = nullptr;
           for (const ControlRow& r : Dialog(DialogId::kAbout).controls) {
             if (r.kind == ControlKind::kPicture) row = &r;
           }
           int width = 0;
           const std::vector<COLORREF> shown =
               ScreenPixels(ControlOf(dialog, *row), &width);
           EXPECT_EQ(shown.size(), 92u * 111u);
           int wrong = 0;
           for (size_t i = 0; i < shown.size(); ++i) {
             const int x = static_cast<int>(i) % width;
             const int y = static_cast<int>(i) / width;
             if (shown[i] != GetPixel(memory, x, y)) ++wrong;
           }
           EXPECT_EQ(wrong, 0);
         }
         PostMessageW(dialog, WM_COMMAND, IDOK, 0);
         return true;
       }});
  SelectObject(memory, old);
  DeleteDC(memory);
  DeleteObject(own);
}

// The link as the screen shows it: the underline ends where its last
// letter's ink ends, not a letter's width behind it.
TEST(WindowRulesTest, ALinksUnderlineEndsWithItsText) {
  const AboutTexts texts = AboutTextsOfProgram();
  HWND dialog = nullptr;
  RunModal(
      [&] { ShowAboutDialog(Instance(), nullptr, texts, [](const std::wstring&) {}); },
      {[&] { return (dialog = FindDialog(L"Autor und Download")) != nullptr; },
       [&] {
         UpdateWindow(dialog);
         Pump(200);
         int w = 0;
         const std::vector<COLORREF> shown =
             ScreenPixels(GetDlgItem(dialog, IDC_MAIL_LINK), &w);
         const int h = w == 0 ? 0 : static_cast<int>(shown.size()) / w;
         const auto pixel = [&](int x, int y) {
           return shown[static_cast<size_t>(y) * w + x];
         };
         // The underline: the row with the most pixels of the link's
         // blue; the ink: the bluish pixels above it.
         int line_row = -1, line_count = 0, line_end = -1, ink_end = -1;
         for (int y = 0; y < h; ++y) {
           int count = 0, end = -1;
           for (int x = 0; x < w; ++x) {
             if (pixel(x, y) == RGB(0, 0, 255)) {
               ++count;
               end = x;
             }
           }
           if (count > line_count) {
             line_count = count;
             line_row = y;
             line_end = end;
           }
         }
         for (int y = 0; y < line_row; ++y) {
           for (int x = 0; x < w; ++x) {
             const COLORREF c = pixel(x, y);
             if (GetBValue(c) > GetRValue(c) + 60) ink_end = std::max(ink_end, x);
           }
         }
         EXPECT_GT(line_count, 40);  // a line, not letters
         EXPECT_GT(ink_end, 0);
         EXPECT_LE(line_end - ink_end, 2)
             << "Linie bis " << line_end << ", Text bis " << ink_end;
         PostMessageW(dialog, WM_COMMAND, IDOK, 0);
         return true;
       }});
}

}  // namespace
}  // namespace sektorix::win::test
