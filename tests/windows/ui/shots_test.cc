// Screenshots of the window over the demo model and of its dialogs and
// questions, as the user sees them. Not part of the test run: scripts/win-shots
// runs it (--gtest_also_run_disabled_tests) with SEKTORIX_SHOT_DIR set to
// the folder the BMP files go to.
#include <windows.h>
// The common controls' header needs windows.h before it.
#include <commctrl.h>
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "tests/windows/ui/harness.h"
#include "win/demo/demo_model.h"
#include "win/resource.h"
#include "win/ui/dialogs.h"
#include "win/ui/text.h"

namespace sektorix::win::test {
namespace {

std::wstring ShotFolder() {
  const wchar_t* folder = _wgetenv(L"SEKTORIX_SHOT_DIR");
  return folder == nullptr ? std::wstring() : std::wstring(folder);
}

// Copies the window's rectangle of the screen into OUT/name.bmp (24 bits).
void Shoot(HWND window, const std::wstring& name) {
  RedrawWindow(window, nullptr, nullptr,
               RDW_INVALIDATE | RDW_ERASE | RDW_FRAME | RDW_ALLCHILDREN | RDW_UPDATENOW);
  Pump(300);
  RECT r;
  GetWindowRect(window, &r);
  const int w = r.right - r.left;
  const int h = r.bottom - r.top;
  HDC screen = GetDC(nullptr);
  HDC memory = CreateCompatibleDC(screen);
  BITMAPINFO info = {};
  info.bmiHeader.biSize = sizeof info.bmiHeader;
  info.bmiHeader.biWidth = w;
  info.bmiHeader.biHeight = h;
  info.bmiHeader.biPlanes = 1;
  info.bmiHeader.biBitCount = 24;
  info.bmiHeader.biCompression = BI_RGB;
  void* bits = nullptr;
  HBITMAP bitmap = CreateDIBSection(screen, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
  HGDIOBJ old = SelectObject(memory, bitmap);
  BitBlt(memory, 0, 0, w, h, screen, r.left, r.top, SRCCOPY);
  GdiFlush();
  const DWORD stride = static_cast<DWORD>((w * 3 + 3) & ~3);
  const DWORD image_bytes = stride * static_cast<DWORD>(h);
  BITMAPFILEHEADER file = {};
  file.bfType = 0x4D42;
  file.bfOffBits = sizeof file + sizeof info.bmiHeader;
  file.bfSize = file.bfOffBits + image_bytes;
  FILE* out = _wfopen((ShotFolder() + L"\\" + name + L".bmp").c_str(), L"wb");
  ASSERT_NE(out, nullptr) << Utf8(name);
  std::fwrite(&file, sizeof file, 1, out);
  std::fwrite(&info.bmiHeader, sizeof info.bmiHeader, 1, out);
  std::fwrite(bits, image_bytes, 1, out);
  std::fclose(out);
  SelectObject(memory, old);
  DeleteObject(bitmap);
  DeleteDC(memory);
  ReleaseDC(nullptr, screen);
}

// Shoots the modal window `caption` that `open` shows, then closes it with
// `close` (a control id posted as a click, or WM_CLOSE for 0).
void ShootModal(const std::function<void()>& open, const std::wstring& caption,
                const std::wstring& name, int close,
                const std::function<void(HWND)>& fill = {}) {
  HWND shown = nullptr;
  RunModal(open, {[&] { return (shown = FindDialog(caption)) != nullptr; },
                  [&] {
                    if (fill) fill(shown);
                    Shoot(shown, name);
                    if (close == 0) {
                      PostMessageW(shown, WM_CLOSE, 0, 0);
                    } else {
                      PostMessageW(shown, WM_COMMAND, close, 0);
                    }
                    return true;
                  }});
}

TEST(ShotTest, DISABLED_MainWindowAndDialogs) {
  ASSERT_FALSE(ShotFolder().empty()) << "SEKTORIX_SHOT_DIR fehlt";
  MainWindow window;
  SystemQuestions questions;
  DemoModel model(Instance(), window, questions);
  ASSERT_TRUE(window.Create(Instance(), model));
  questions.set_main(window.hwnd());
  model.Start({Machine::kLlc2, {}});
  ShowWindow(window.hwnd(), SW_SHOW);
  SetForegroundWindow(window.hwnd());
  SetFocus(window.page_list(PageId::kDvhd));
  Shoot(window.hwnd(), L"main-dvhd");

  // The CP/M page, as the user picks it.
  HWND tabs = window.tabs();
  SendMessageW(tabs, TCM_SETCURSEL, 1, 0);
  NMHDR header = {tabs, static_cast<UINT_PTR>(IDC_TABS),
                  static_cast<UINT>(TCN_SELCHANGE)};
  SendMessageW(window.hwnd(), WM_NOTIFY, IDC_TABS, reinterpret_cast<LPARAM>(&header));
  Shoot(window.hwnd(), L"main-cpm");
  window.SetCurrentPage(PageId::kDvhd);

  // AC1 with the DiskID sector's dump, a long name on two lines.
  SendMessageW(window.hwnd(), WM_COMMAND, IDM_AC1, 0);
  HWND page = window.page(PageId::kDvhd);
  SendMessageW(page, WM_COMMAND, MAKEWPARAM(IDC_SECTOR_INFO, BN_CLICKED),
               reinterpret_cast<LPARAM>(GetDlgItem(page, IDC_SECTOR_INFO)));
  window.SetField(IDC_FIELD_DISK_NAME, "AC1SPIELEUNDWERKZEUGE&CO");
  Shoot(window.hwnd(), L"main-hexdump-ac1");

  // Long work: the progress bar over status part 3.
  window.SetStatus(0, "Komplettlöschung...");
  window.SetStatus(2, "noch 77 MB zu schreiben");
  window.SetProgress({true, 122, 45});
  Shoot(window.hwnd(), L"main-progress");
  window.SetProgress({});

  HWND list = window.page_list(PageId::kDvhd);
  SendMessageW(page, WM_COMMAND, MAKEWPARAM(IDC_SHOW_FILES, BN_CLICKED),
               reinterpret_cast<LPARAM>(GetDlgItem(page, IDC_SHOW_FILES)));
  SendMessageW(list, LB_SETCURSEL, 1, 0);
  ShootModal(
      [&] {
        SendMessageW(page, WM_COMMAND, MAKEWPARAM(IDC_PAGE_LIST, LBN_DBLCLK),
                     reinterpret_cast<LPARAM>(list));
      },
      L"Welche Aktion?", L"action", IDC_CLOSE);
  ShootModal([&] { SendMessageW(window.hwnd(), WM_COMMAND, IDM_ERASE_ALL, 0); },
             L"Komplett l\u00f6schen", L"messagebox-yes-no", IDNO);
  ShootModal([&] { questions.InputBox("gehe zu Sektor:", "logische Sektornummer:"); },
             L"gehe zu Sektor:", L"inputbox", IDCANCEL,
             [](HWND box) { SetDlgItemTextW(box, IDC_INPUT_EDIT, L"1031"); });
  ShootModal(
      [&] {
        questions.ChooseFolder("Ablageort wählen",
                               "Verzeichnis zur Ablage der zu extrahierenden Datei:");
      },
      L"Ablageort w\u00e4hlen", L"folder-chooser", IDCANCEL);
  ShootModal(
      [&] {
        questions.ChooseOpenFile(
            "Image zurückschreiben",
            {{"AC1/LLC2-Imagedateien", "*.LCI"}, {"Alle Dateien", "*.*"}});
      },
      L"Image zur\u00fcckschreiben", L"open-chooser", IDCANCEL);
  ShootModal([&] { SendMessageW(window.hwnd(), WM_COMMAND, IDM_CHECK, 0); },
             L"Pr\u00fcfen", L"check", IDC_CLOSE);
  ShootModal([&] { SendMessageW(window.hwnd(), WM_COMMAND, IDM_ABOUT, 0); },
             L"Autor und Download", L"about", IDC_CLOSE);
}

}  // namespace
}  // namespace sektorix::win::test
