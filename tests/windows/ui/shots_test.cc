// Screenshots of the window over the real App on an in-memory module like the
// demo module, and of its dialogs and questions, as the user sees them. Not
// part of the test run: win/tools/shots runs it
// (--gtest_also_run_disabled_tests) with SEKTORIX_SHOT_DIR set to the folder
// the BMP files go to.
#include <gtest/gtest.h>

#include <string>

#include "tests/windows/ui/bound_window.h"
#include "win/resource.h"
#include "win/ui/dialogs.h"
#include "win/ui/text.h"
// The common controls' header after windows.h.
#include <commctrl.h>

namespace sektorix::win::test {
namespace {

using ShotTest = BoundWindowTest;

TEST_F(ShotTest, DISABLED_MainWindowAndDialogs) {
  ASSERT_FALSE(ShotFolder().empty()) << "SEKTORIX_SHOT_DIR fehlt";
  StartDemoModule("Z:\\tmp\\shot-demo.img");
  questions_.system = &system_questions_;  // the system's message boxes from now on
  SetForegroundWindow(window_.hwnd());
  SetFocus(window_.page_list(Page::kDvhd));
  Shoot(window_.hwnd(), L"main-dvhd");

  // The CP/M page with drive C:, as the user picks them.
  SwitchTab(Page::kCpm);
  Button(Page::kCpm, IDC_DRIVE_C);
  Shoot(window_.hwnd(), L"main-cpm");
  SwitchTab(Page::kDvhd);

  // The DiskID sector's dump; the AC1's picture and a long name on two
  // lines, as the window shows them.
  Button(Page::kDvhd, IDC_SECTOR_INFO);
  app_->ui().picture = MachineType::kAc1;
  app_->ui().fields[sektorix::Field::kDiskName] = "AC1SPIELEUNDWERKZEUGE&CO";
  window_.UpdateAll();
  Shoot(window_.hwnd(), L"main-hexdump-ac1");
  app_->ApplyMachineType();
  window_.UpdateAll();

  // Long work: the progress bar over status part 3.
  app_->SetStatus(StatusPart::kActivity, "Komplettlöschung...");
  app_->SetStatus(StatusPart::kSector, "noch 77 MB zu schreiben");
  app_->CreateProgressBar(122, 1);
  for (int step = 0; step < 45; ++step) app_->StepProgressBar();
  Shoot(window_.hwnd(), L"main-progress");
  app_->DestroyProgressBar();
  app_->SetStatus(StatusPart::kActivity, "Bereit");

  Button(Page::kDvhd, IDC_SHOW_FILES);
  ShootModal([&] { DoubleClick(Page::kDvhd, 1); }, L"Welche Aktion?", L"action",
             IDC_CLOSE);
  ShootModal([&] { Menu(IDM_ERASE_ALL); }, L"Warnung!", L"messagebox-yes-no", IDNO);
  ShootModal(
      [&] { system_questions_.InputBox("gehe zu Sektor:", "logische Sektornummer:"); },
      L"gehe zu Sektor:", L"inputbox", IDCANCEL,
      [](HWND box) { SetDlgItemTextW(box, IDC_INPUT_EDIT, L"1031"); });
  ShootModal(
      [&] {
        system_questions_.ChooseFolder(
            "Ablageort wählen", "Verzeichnis zur Ablage der zu extrahierenden Datei:");
      },
      L"Ablageort w\u00e4hlen", L"folder-chooser", IDCANCEL);
  ShootModal(
      [&] {
        system_questions_.ChooseOpenFile(
            "Image zurückschreiben",
            {{"AC1/LLC2-Imagedateien", "*.LCI"}, {"Alle Dateien", "*.*"}});
      },
      L"Image zur\u00fcckschreiben", L"open-chooser", IDCANCEL);
  ShootModal([&] { Menu(IDM_CHECK); }, L"Pr\u00fcfen", L"check", IDC_CLOSE);
  ShootModal([&] { Menu(IDM_ABOUT); }, L"Autor und Download", L"about", IDC_CLOSE);
}

}  // namespace
}  // namespace sektorix::win::test
