// The main window over the real App on a module like the demo module,
// driven by messages as a user would: the opening fills fields, log and
// lists from the command line's medium; the menu's machine type moves checks
// and picture; a question answered through the seam decides whether the
// long erasure runs, which keeps the window painted and its progress bar
// moving; the input box and the chooser answer through the seam;
// double-clicks open the action dialog and its viewer; lines are dragged
// out as files, dump lines are no files.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <thread>

#include "app/texts/common_texts.h"
#include "app/texts/medium_texts.h"
#include "core/medium/erase.h"
#include "core/util/text.h"
#include "tests/support/core/fixtures.h"
#include "tests/windows/ui/bound_window.h"
#include "win/resource.h"
#include "win/ui/drop.h"
#include "win/ui/text.h"
// The common controls' header after windows.h.
#include <commctrl.h>

namespace sektorix::win::test {
namespace {

// The command line's medium, with an umlaut in its path.
constexpr char kModulePath[] = "Z:\\tmp\\Grüße.img";

class ModuleWindowTest : public BoundWindowTest {
 protected:
  void StartWithModule(MachineType type = MachineType::kLlc2) {
    medium_ = &StartDemoModule(kModulePath, type);
  }
  std::wstring LastLog() {
    const std::vector<std::wstring> lines = Log();
    return lines.empty() ? L"" : lines.back();
  }

  MemoryDevice* medium_ = nullptr;
};

TEST_F(ModuleWindowTest, StartFillsTheWindowFromTheCommandLine) {
  StartWithModule(MachineType::kAc1);
  HWND main = window_.hwnd();
  const std::vector<std::wstring> drives = ComboTexts(window_.drives());
  ASSERT_EQ(drives.size(), 1u);
  EXPECT_EQ(drives[0], L"Gr\u00fc\u00dfe.img            Z:\\tmp\\Gr\u00fc\u00dfe.img");
  EXPECT_EQ(SendMessageW(window_.drives(), CB_GETCURSEL, 0, 0), 0);
  EXPECT_EQ(ItemText(main, IDC_FIELD_CHS), L"500/16/32");
  EXPECT_EQ(ItemText(main, IDC_FIELD_KENNUNG), L"DVHD 3/RWT");
  EXPECT_EQ(SendMessageW(window_.log(), LB_GETCURSEL, 0, 0),
            SendMessageW(window_.log(), LB_GETCOUNT, 0, 0) - 1);
  EXPECT_EQ(ListLines(window_.page_list(Page::kDvhd)).size(), 3u);
  EXPECT_EQ(StatusText(window_.status_bar(), 1), L"DiskID-Sektor=1031");
  HMENU menu = GetMenu(main);
  EXPECT_TRUE(GetMenuState(menu, IDM_AC1, MF_BYCOMMAND) & MF_CHECKED);
  EXPECT_FALSE(GetMenuState(menu, IDM_LLC2, MF_BYCOMMAND) & MF_CHECKED);
  EXPECT_TRUE(GetMenuState(menu, IDM_BACKUP_E, MF_BYCOMMAND) & MF_GRAYED);
  EXPECT_EQ(ItemText(main, IDC_FIELD_CPM_E), L"---");
  Button(Page::kCpm, IDC_DRIVE_C);
  EXPECT_EQ(ListLines(window_.page_list(Page::kCpm)).size(), 3u);
  EXPECT_EQ(SendDlgItemMessageW(window_.page(Page::kCpm), IDC_DRIVE_C, BM_GETCHECK, 0, 0),
            BST_CHECKED);
  ExpectWindowMirrorsUiState();
}

TEST_F(ModuleWindowTest, MachineTypeMovesChecksPictureAndLog) {
  Start({});
  HMENU menu = GetMenu(window_.hwnd());
  HWND picture = GetDlgItem(window_.hwnd(), IDC_PICTURE);
  const LRESULT llc2 = SendMessageW(picture, STM_GETIMAGE, IMAGE_BITMAP, 0);
  Menu(IDM_AC1);
  EXPECT_TRUE(GetMenuState(menu, IDM_AC1, MF_BYCOMMAND) & MF_CHECKED);
  EXPECT_FALSE(GetMenuState(menu, IDM_LLC2, MF_BYCOMMAND) & MF_CHECKED);
  EXPECT_NE(SendMessageW(picture, STM_GETIMAGE, IMAGE_BITMAP, 0), llc2);
  EXPECT_EQ(LastLog(), Wide(ConnectMediumLine(MachineType::kAc1)));
  EXPECT_EQ(SendMessageW(window_.log(), LB_GETCURSEL, 0, 0),
            SendMessageW(window_.log(), LB_GETCOUNT, 0, 0) - 1);
  Menu(IDM_LLC2);
  EXPECT_TRUE(GetMenuState(menu, IDM_LLC2, MF_BYCOMMAND) & MF_CHECKED);
  Menu(IDM_RESTORE_E);  // grayed without a medium: never reaches the App
  EXPECT_EQ(LastLog(), Wide(ConnectMediumLine(MachineType::kLlc2)));
  EXPECT_TRUE(questions_.asked.empty());
}

TEST_F(ModuleWindowTest, ANoThroughTheSeamKeepsTheMediumAndAYesRunsTheErasure) {
  StartWithModule();
  const std::vector<uint8_t> before = medium_->data();
  const std::vector<std::wstring> log = Log();
  questions_.answers = {Answer::kNo};
  Menu(IDM_ERASE_ALL);
  ASSERT_EQ(questions_.asked.size(), 1u);
  const MessageBox& box = questions_.asked[0].box;
  EXPECT_EQ(box.caption, kWarningCaption);
  EXPECT_EQ(box.buttons, Buttons::kYesNo);
  EXPECT_EQ(box.default_answer, Answer::kNo);
  EXPECT_EQ(box.icon, Icon::kExclamation);
  EXPECT_EQ(Log(), log);
  EXPECT_TRUE(medium_->data() == before);
  EXPECT_EQ(window_.progress_bar(), nullptr);

  // While the erasure runs, another thread asks the progress bar for its
  // position: the window answers between the steps, as it paints.
  std::atomic<bool> stop{false};
  std::atomic<int> highest{-1};
  std::atomic<int> range{0};
  HWND status = window_.status_bar();
  std::thread observer([&] {
    while (!stop) {
      HWND bar = FindWindowExW(status, nullptr, PROGRESS_CLASSW, nullptr);
      DWORD_PTR position = 0;
      DWORD_PTR top = 0;
      if (bar != nullptr &&
          SendMessageTimeoutW(bar, PBM_GETPOS, 0, 0, SMTO_ABORTIFHUNG, 1000, &position) &&
          SendMessageTimeoutW(bar, PBM_GETRANGE, FALSE, 0, SMTO_ABORTIFHUNG, 1000,
                              &top)) {
        if (static_cast<int>(position) > highest) highest = static_cast<int>(position);
        range = static_cast<int>(top);
      }
      Sleep(1);
    }
  });
  questions_.answers = {Answer::kYes, Answer::kYes, Answer::kNo};  // no initialization
  Menu(IDM_ERASE_ALL);
  stop = true;
  observer.join();
  EXPECT_GT(highest, 0);
  EXPECT_LE(highest, range);
  EXPECT_EQ(window_.progress_bar(), nullptr);
  EXPECT_EQ(StatusText(status, 0), L"Bereit");
  // Every megabyte of the medium's capacity written with the fill byte.
  const auto end = medium_->data().begin() + int64_t{app_->capacity_mb()} * 1048576;
  EXPECT_TRUE(std::all_of(medium_->data().begin(), end,
                          [](uint8_t byte) { return byte == kEraseFill; }));
}

TEST_F(ModuleWindowTest, InputBoxAndChooserAnswersThroughTheSeam) {
  StartWithModule();
  questions_.inputs = {"NEUERNAME"};
  questions_.answers = {Answer::kYes};
  Menu(IDM_RENAME_DISK);
  ASSERT_GE(questions_.asked.size(), 1u);
  EXPECT_EQ(questions_.asked[0].kind, "input");
  EXPECT_EQ(questions_.asked[0].caption.rfind("Alter Name: ", 0), 0u);
  EXPECT_EQ(questions_.asked[0].text, "Neuer Diskname:");
  EXPECT_EQ(ItemText(window_.hwnd(), IDC_FIELD_DISK_NAME),
            L"NEUERNAME" + std::wstring(15, L' '));  // its 24 bytes

  testing::InitializeStandard(store_.Add("Z:\\tmp\\\xC3\x9C"
                                         "bung.img",
                                         kModuleSize),
                              MachineType::kLlc2);
  const size_t asked = questions_.asked.size();
  questions_.paths = {
      std::string("Z:\\tmp\\\xC3\x9C"
                  "bung.img")};
  Menu(IDM_OPEN_IMAGE);
  ASSERT_GT(questions_.asked.size(), asked);
  EXPECT_EQ(questions_.asked[asked].kind, "open");
  EXPECT_EQ(ComboTexts(window_.drives())[1],
            L"\u00dcbung.img            Z:\\tmp\\\u00dcbung.img");
  EXPECT_EQ(SendMessageW(window_.drives(), CB_GETCURSEL, 0, 0), 1);
  ExpectWindowMirrorsUiState();
}

TEST_F(ModuleWindowTest, PageButtonsShowSectorsAndDrives) {
  StartWithModule();
  Button(Page::kDvhd, IDC_SECTOR_INFO);
  HWND dvhd = window_.page(Page::kDvhd);
  EXPECT_EQ(ItemText(dvhd, IDC_PAGE_HEADER),
            L"        0  1  2  3  4  5  6  7  8  9  A  B  C  D  E  F");
  const std::vector<std::wstring> dump = ListLines(window_.page_list(Page::kDvhd));
  ASSERT_EQ(dump.size(), 32u);
  EXPECT_EQ(dump[0].substr(0, 7), L"0000:  ");
  EXPECT_EQ(StatusText(window_.status_bar(), 2), L"akt. Sektor=1031");
  Button(Page::kDvhd, IDC_NEXT_SECTOR);
  EXPECT_EQ(StatusText(window_.status_bar(), 2), L"akt. Sektor=1032");
  Button(Page::kDvhd, IDC_SHOW_FILES);
  EXPECT_EQ(ListLines(window_.page_list(Page::kDvhd)).size(), 3u);

  HWND cpm = window_.page(Page::kCpm);
  Button(Page::kCpm, IDC_DRIVE_C);
  EXPECT_EQ(ListLines(window_.page_list(Page::kCpm)).size(), 3u);
  Button(Page::kCpm, IDC_DRIVE_D);
  EXPECT_EQ(SendDlgItemMessageW(cpm, IDC_DRIVE_D, BM_GETCHECK, 0, 0), BST_CHECKED);
  EXPECT_EQ(SendDlgItemMessageW(cpm, IDC_DRIVE_C, BM_GETCHECK, 0, 0), BST_UNCHECKED);
  EXPECT_NE(ListLines(window_.page_list(Page::kCpm)).size(), 3u);
  Button(Page::kCpm, IDC_DRIVE_C);
  EXPECT_EQ(ListLines(window_.page_list(Page::kCpm)).size(), 3u);
  ExpectWindowMirrorsUiState();
}

TEST_F(ModuleWindowTest, DoubleClickOpensTheActionDialogAndItsViewer) {
  StartWithModule();
  HWND action = nullptr;
  HWND viewer = nullptr;
  questions_.answers = {Answer::kYes};
  EXPECT_TRUE(
      RunModal([&] { DoubleClick(Page::kDvhd, 1); },
               {[&] { return (action = FindDialog(L"Welche Aktion?")) != nullptr; },
                [&] {
                  EXPECT_EQ(ItemText(action, IDC_NAME), L"LIESMICH        ");
                  // Modal over the window.
                  EXPECT_FALSE(IsWindowEnabled(window_.hwnd()));
                  Click(action, IDC_SET_MARK);
                  return true;
                }}));
  // Marked after its question, and shown so.
  ASSERT_EQ(questions_.asked.size(), 1u);
  EXPECT_EQ(Lines(Page::kDvhd)[1].substr(0, 5), L"002 *");
  EXPECT_EQ(FindDialog(L"Welche Aktion?"), nullptr);

  EXPECT_TRUE(
      RunModal([&] { DoubleClick(Page::kDvhd, 1); },
               {[&] { return (action = FindDialog(L"Welche Aktion?")) != nullptr; },
                [&] {
                  EXPECT_FALSE(IsWindowEnabled(GetDlgItem(action, IDC_SET_MARK)));
                  EXPECT_TRUE(IsWindowEnabled(GetDlgItem(action, IDC_REMOVE_MARK)));
                  Click(action, IDC_SHOW_DUMP);
                  return true;
                },
                [&] { return (viewer = FindDialog(L"LIESMICH        ")) != nullptr; },
                [&] {
                  EXPECT_FALSE(IsWindowVisible(action));  // closed before the viewer
                                                          // The file's two blocks.
                  EXPECT_EQ(ListLines(GetDlgItem(viewer, IDC_VIEWER_LIST)).size(), 64u);
                  Click(viewer, IDC_CLOSE);
                  return true;
                }}));
  EXPECT_TRUE(IsWindowEnabled(window_.hwnd()));
}

TEST_F(ModuleWindowTest, LinesAreDraggedOutAsFiles) {
  StartWithModule();
  const std::string folder = TempDir();
  const std::string written = app_->DragOutLine(Page::kDvhd, 0, folder);
  EXPECT_EQ(FileNameOfPath(written), "HALLO_1000_101E_1000.BIN");
  EXPECT_EQ(ReadFile(written), PatternBytes(31, 1));
  // The gesture: the line's file is written into the window's folder and
  // OLE's drag runs (with no button held it ends at once, dropped nowhere).
  HWND list = window_.page_list(Page::kDvhd);
  SendMessageW(list, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(20, 5));
  SendMessageW(list, WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(60, 5));
  wchar_t base[MAX_PATH + 1] = {};
  GetTempPathW(MAX_PATH + 1, base);
  WIN32_FIND_DATAW found;
  HANDLE find = FindFirstFileW(
      (std::wstring(base) + L"sektorix-" + std::to_wstring(GetCurrentProcessId()) + L"-*")
          .c_str(),
      &found);
  ASSERT_NE(find, INVALID_HANDLE_VALUE);
  FindClose(find);
  const std::wstring path =
      std::wstring(base) + found.cFileName + L"\\1\\HALLO_1000_101E_1000.BIN";
  EXPECT_NE(GetFileAttributesW(path.c_str()), INVALID_FILE_ATTRIBUTES);
  window_.Close();  // the window's folder goes with it
  EXPECT_EQ(GetFileAttributesW(path.c_str()), INVALID_FILE_ATTRIBUTES);
}

TEST_F(ModuleWindowTest, DumpLinesAreNoFiles) {
  StartWithModule();
  Button(Page::kDvhd, IDC_SECTOR_DIR);
  ASSERT_EQ(Lines(Page::kDvhd).size(), 32u);
  EXPECT_EQ(app_->DragOutLine(Page::kDvhd, 0, TempDir()), "");
}

}  // namespace
}  // namespace sektorix::win::test
