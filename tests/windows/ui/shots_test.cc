// Screenshots of the window over the demo model and of its dialogs and
// questions, as the user sees them. Not part of the test run: win/tools/shots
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
