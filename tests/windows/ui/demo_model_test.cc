// The main window over the demo model, driven by messages as a user would:
// the opening fills fields, log and lists; the menu's machine type moves
// checks and picture; a question answered through the seam decides whether
// the long erasure runs, which keeps the window painted and its progress
// bar moving; double-clicks open the action dialog; drops and drags reach
// the model.
#include "win/demo/demo_model.h"

#include <commctrl.h>
#include <gtest/gtest.h>

#include <atomic>
#include <thread>

#include "tests/windows/ui/harness.h"
#include "win/resource.h"
#include "win/ui/drop.h"
#include "win/ui/text.h"

namespace sektorix::win::test {
namespace {

// Declaration order matters here: the model takes references to the window and the questions, so
// both are declared before it and are alive when it is built and when it goes. The window in turn
// gets the model as its event receiver in SetUp.
class DemoModelTest : public ::testing::Test {
 protected:
  // The window must exist before Start, which fills its controls. Tests therefore begin with the
  // LLC2 machine and no media. A failed Create ends SetUp through ASSERT_TRUE, and googletest then
  // skips the test body.
  void SetUp() override {
    ASSERT_TRUE(window_.Create(Instance(), model_));
    ShowWindow(window_.hwnd(), SW_SHOW);
    model_.Start({Machine::kLlc2, {}});
    Pump();
  }
  // A menu choice is WM_COMMAND with a zero high word and no control handle. SendMessageW returns
  // after the handler is done, so results can be checked right after the call.
  void Menu(int id) { SendMessageW(window_.hwnd(), WM_COMMAND, MAKEWPARAM(id, 0), 0); }
  // The notification goes to the page and the button itself gets no click. A check mark seen
  // afterwards was thus set by the code that handled the command, not by the control.
  void Button(PageId page, int id) {
    HWND dialog = window_.page(page);
    SendMessageW(dialog, WM_COMMAND, MAKEWPARAM(id, BN_CLICKED),
                 reinterpret_cast<LPARAM>(GetDlgItem(dialog, id)));
  }
  // An empty log gives an empty string, since back() on an empty vector is undefined.
  std::wstring LastLog() {
    const std::vector<std::wstring> lines = ListLines(window_.log());
    return lines.empty() ? L"" : lines.back();
  }

  MainWindow window_;
  ScriptedQuestions questions_;
  DemoModel model_{Instance(), window_, questions_};
};

TEST_F(DemoModelTest, StartFillsTheWindowFromTheCommandLine) {
  // This is the second Start on the same window, after the one in SetUp, so the counts below also
  // show that a new start replaces the old contents instead of adding to them.
  model_.Start({Machine::kAc1, {"Z:\\tmp\\Grüße.img"}});
  HWND main = window_.hwnd();
  const std::vector<std::wstring> drives = ComboTexts(window_.drives());
  ASSERT_EQ(drives.size(), 2u);
  // The entry is the file name, a run of blanks and the full path. The path went in as UTF-8 and
  // must come out as UTF-16.
  EXPECT_EQ(drives[0], L"Gr\u00fc\u00dfe.img            Z:\\tmp\\Gr\u00fc\u00dfe.img");
  EXPECT_EQ(SendMessageW(window_.drives(), CB_GETCURSEL, 0, 0), 1);
  EXPECT_EQ(ItemText(main, IDC_FIELD_CHS), L"500/16/32");
  EXPECT_EQ(ItemText(main, IDC_FIELD_KENNUNG), L"DVHD 3/RWT");
  EXPECT_EQ(LastLog(), L"Befehlszeile: Z:\\tmp\\Gr\u00fc\u00dfe.img");
  EXPECT_EQ(SendMessageW(window_.log(), LB_GETCURSEL, 0, 0), 6);
  EXPECT_EQ(ListLines(window_.page_list(PageId::kDvhd)).size(), 4u);
  EXPECT_EQ(ListLines(window_.page_list(PageId::kCpm)).size(), 3u);
  EXPECT_EQ(StatusText(window_.status_bar(), 1), L"DiskID-Sektor=1031");
  HMENU menu = GetMenu(main);
  EXPECT_TRUE(GetMenuState(menu, IDM_AC1, MF_BYCOMMAND) & MF_CHECKED);
  EXPECT_FALSE(GetMenuState(menu, IDM_LLC2, MF_BYCOMMAND) & MF_CHECKED);
  EXPECT_TRUE(GetMenuState(menu, IDM_RESTORE_E, MF_BYCOMMAND) & MF_GRAYED);
  EXPECT_EQ(
      SendDlgItemMessageW(window_.page(PageId::kCpm), IDC_DRIVE_C, BM_GETCHECK, 0, 0),
      BST_CHECKED);
}

TEST_F(DemoModelTest, MachineTypeMovesChecksPictureAndLog) {
  HMENU menu = GetMenu(window_.hwnd());
  HWND picture = GetDlgItem(window_.hwnd(), IDC_PICTURE);
  // The bitmap handle is kept to compare with the one after the switch; a different handle counts
  // as a different picture.
  const LRESULT llc2 = SendMessageW(picture, STM_GETIMAGE, IMAGE_BITMAP, 0);
  Menu(IDM_AC1);
  EXPECT_TRUE(GetMenuState(menu, IDM_AC1, MF_BYCOMMAND) & MF_CHECKED);
  EXPECT_FALSE(GetMenuState(menu, IDM_LLC2, MF_BYCOMMAND) & MF_CHECKED);
  EXPECT_NE(SendMessageW(picture, STM_GETIMAGE, IMAGE_BITMAP, 0), llc2);
  EXPECT_EQ(LastLog(), L"Rechnertyp: AC1");
  // The newest log line is the selected one. Indexes start at 0, so with 8 lines the selection
  // must be 7.
  EXPECT_EQ(SendMessageW(window_.log(), LB_GETCURSEL, 0, 0),
            SendMessageW(window_.log(), LB_GETCOUNT, 0, 0) - 1);
  Menu(IDM_LLC2);
  EXPECT_TRUE(GetMenuState(menu, IDM_LLC2, MF_BYCOMMAND) & MF_CHECKED);
  Menu(IDM_RESTORE_E);  // grayed in the demo: never reaches the model
  EXPECT_EQ(LastLog(), L"Rechnertyp: LLC2");
}

TEST_F(DemoModelTest, ANoThroughTheSeamKeepsTheMediumAndAYesRunsTheErasure) {
  // One scripted answer for the one question the erasure asks. It is set again before the second
  // run below, this time with a yes.
  questions_.answers = {BoxAnswer::kNo};
  Menu(IDM_ERASE_ALL);
  ASSERT_EQ(questions_.asked.size(), 1u);
  const Box& box = questions_.asked[0].box;
  EXPECT_EQ(box.caption, "Komplett löschen");
  EXPECT_EQ(box.buttons, BoxButtons::kYesNo);
  EXPECT_EQ(box.default_answer, BoxAnswer::kNo);
  EXPECT_EQ(box.icon, BoxIcon::kExclamation);
  EXPECT_EQ(LastLog(), L"L\u00f6schen abgebrochen");
  EXPECT_EQ(window_.progress_bar(), nullptr);

  // While the erasure runs, another thread asks the progress bar for its
  // position: the window answers between the steps, as it paints.
  std::atomic<bool> stop{false};
  // Starts below 0, the lowest position, so that any reading replaces it. The observer is its sole
  // writer while it runs, so comparing and then storing needs no further lock.
  std::atomic<int> highest{-1};
  HWND status = window_.status_bar();
  // The bar is looked up anew in each round because it exists just while the erasure runs. A
  // message sent from another thread is answered when the window's thread handles messages, so a
  // position read here shows that the erasure lets them through. The timeout keeps the observer
  // from waiting forever while the main thread sits in join().
  std::thread observer([&] {
    while (!stop) {
      HWND bar = FindWindowExW(status, nullptr, PROGRESS_CLASSW, nullptr);
      DWORD_PTR position = 0;
      if (bar != nullptr &&
          SendMessageTimeoutW(bar, PBM_GETPOS, 0, 0, SMTO_ABORTIFHUNG, 1000, &position)) {
        if (static_cast<int>(position) > highest) highest = static_cast<int>(position);
      }
      Sleep(1);
    }
  });
  questions_.answers = {BoxAnswer::kYes};
  Menu(IDM_ERASE_ALL);
  // Menu returned after the erasure had ended, so the observer can stop. It must be joined before
  // its result is judged and before the thread object is destroyed, which would otherwise end the
  // program.
  stop = true;
  observer.join();
  // A value above 0 needs at least one answer from the middle of the run; the start position alone
  // would not do.
  EXPECT_GT(highest, 0);
  EXPECT_LE(highest, DemoModel::kEraseSteps);
  EXPECT_EQ(window_.progress_bar(), nullptr);
  EXPECT_EQ(StatusText(status, 0), L"Bereit");
  EXPECT_EQ(LastLog(), L"Komplettl\u00f6schung beendet (Vorf\u00fchrung)");
}

TEST_F(DemoModelTest, InputBoxAndChooserAnswersThroughTheSeam) {
  questions_.inputs = {"NEUERNAME"};
  Menu(IDM_RENAME_DISK);
  ASSERT_EQ(questions_.asked.size(), 1u);
  EXPECT_EQ(questions_.asked[0].caption, "Alter Name: LLC2-DISK");
  EXPECT_EQ(questions_.asked[0].text, "Neuer Diskname:");
  EXPECT_EQ(ItemText(window_.hwnd(), IDC_FIELD_DISK_NAME), L"NEUERNAME");

  questions_.paths = {std::string("Z:\\tmp\\\u00dcbung.LCI")};
  Menu(IDM_OPEN_IMAGE);
  // The list of asked questions grows over the whole test: the rename was entry 0, so the file
  // chooser is entry 1.
  EXPECT_EQ(questions_.asked[1].kind, "open");
  EXPECT_EQ(ComboTexts(window_.drives())[0],
            L"\u00dcbung.LCI            Z:\\tmp\\\u00dcbung.LCI");
  EXPECT_EQ(SendMessageW(window_.drives(), CB_GETCURSEL, 0, 0), 0);
}

TEST_F(DemoModelTest, PageButtonsShowSectorsAndDrives) {
  Button(PageId::kDvhd, IDC_SECTOR_INFO);
  HWND dvhd = window_.page(PageId::kDvhd);
  EXPECT_EQ(ItemText(dvhd, IDC_PAGE_HEADER),
            L"        0  1  2  3  4  5  6  7  8  9  A  B  C  D  E  F");
  const std::vector<std::wstring> dump = ListLines(window_.page_list(PageId::kDvhd));
  // One sector of 512 bytes at 16 bytes a line, as the header's columns 0 to F show, makes 32
  // lines.
  ASSERT_EQ(dump.size(), 32u);
  // Ten characters cover four address digits, the colon, two blanks, the first byte in two digits
  // and a blank.
  EXPECT_EQ(dump[0].substr(0, 10), L"0000:  4C ");
  EXPECT_EQ(StatusText(window_.status_bar(), 2), L"akt. Sektor=1031");
  Button(PageId::kDvhd, IDC_NEXT_SECTOR);
  EXPECT_EQ(StatusText(window_.status_bar(), 2), L"akt. Sektor=1032");
  Button(PageId::kDvhd, IDC_SHOW_FILES);
  EXPECT_EQ(ListLines(window_.page_list(PageId::kDvhd)).size(), 4u);

  HWND cpm = window_.page(PageId::kCpm);
  Button(PageId::kCpm, IDC_DRIVE_D);
  EXPECT_EQ(SendDlgItemMessageW(cpm, IDC_DRIVE_D, BM_GETCHECK, 0, 0), BST_CHECKED);
  EXPECT_EQ(SendDlgItemMessageW(cpm, IDC_DRIVE_C, BM_GETCHECK, 0, 0), BST_UNCHECKED);
  EXPECT_TRUE(ListLines(window_.page_list(PageId::kCpm)).empty());
  Button(PageId::kCpm, IDC_DRIVE_C);
  EXPECT_EQ(ListLines(window_.page_list(PageId::kCpm)).size(), 3u);
}

TEST_F(DemoModelTest, DoubleClickOpensTheActionDialogAndItsViewer) {
  HWND list = window_.page_list(PageId::kDvhd);
  SendMessageW(list, LB_SETCURSEL, 1, 0);
  HWND action = nullptr;
  HWND viewer = nullptr;
  // The first function blocks while the dialog is open, so the checks run as steps from inside it.
  // A step returns false as long as what it waits for has not happened.
  RunModal(
      [&] {
        SendMessageW(window_.page(PageId::kDvhd), WM_COMMAND,
                     MAKEWPARAM(IDC_PAGE_LIST, LBN_DBLCLK),
                     reinterpret_cast<LPARAM>(list));
      },
      {[&] { return (action = FindDialog(L"Welche Aktion?")) != nullptr; },
       [&] {
         EXPECT_EQ(ItemText(action, IDC_NAME), L"LIESMICH");
         EXPECT_FALSE(IsWindowEnabled(window_.hwnd()));  // modal over the window
         Click(action, IDC_SET_MARK);
         return true;
       },
       [&] {
         // The log line shows that the click has reached the model; the button states are checked
         // after that.
         if (LastLog() != L"Markiert: LIESMICH (Vorf\u00fchrung)") return false;
         EXPECT_FALSE(IsWindowEnabled(GetDlgItem(action, IDC_SET_MARK)));
         EXPECT_TRUE(IsWindowEnabled(GetDlgItem(action, IDC_REMOVE_MARK)));
         Click(action, IDC_SHOW_DUMP);
         return true;
       },
       [&] { return (viewer = FindDialog(L"LIESMICH")) != nullptr; },
       [&] {
         EXPECT_FALSE(IsWindowVisible(action));  // closed before the viewer
         EXPECT_EQ(ListLines(GetDlgItem(viewer, IDC_VIEWER_LIST)).size(), 32u);
         Click(viewer, IDC_CLOSE);
         return true;
       }});
  EXPECT_TRUE(IsWindowEnabled(window_.hwnd()));
}

TEST_F(DemoModelTest, DropsReachTheModelAndLinesAreDraggedOutAsFiles) {
  SendMessageW(window_.page_list(PageId::kCpm), WM_DROPFILES,
               reinterpret_cast<WPARAM>(MakeDropFiles({L"Z:\\tmp\\a.com"})), 0);
  ASSERT_TRUE(PumpUntil(
      [this] { return LastLog() == L"Abgelegt (CP/M-Liste): Z:\\tmp\\a.com"; }, 2000));

  // GetTempPathW can return up to MAX_PATH + 1 characters and ends the path with a backslash, so
  // the folder name is appended directly.
  wchar_t base[MAX_PATH + 1] = {};
  GetTempPathW(MAX_PATH + 1, base);
  const std::wstring folder = std::wstring(base) + L"sektorix-ziehen";
  // The result is not checked, so a folder left by an earlier run does no harm.
  CreateDirectoryW(folder.c_str(), nullptr);
  const std::string written = model_.DragOutLine(PageId::kDvhd, 0, Utf8(folder));
  EXPECT_EQ(written, Utf8(folder) + "\\HALLO.BIN");
  WIN32_FILE_ATTRIBUTE_DATA data = {};
  ASSERT_TRUE(GetFileAttributesExW(Wide(written).c_str(), GetFileExInfoStandard, &data));
  EXPECT_EQ(data.nFileSizeLow, 512u);
  // The file goes first, because RemoveDirectoryW takes empty folders alone.
  DeleteFileW(Wide(written).c_str());
  RemoveDirectoryW(folder.c_str());
  // The gesture: the model writes the line's file into the window's folder
  // and OLE's drag runs (with no button held it ends at once, dropped
  // nowhere).
  HWND list = window_.page_list(PageId::kDvhd);
  // Press and move stay on the first line (y 5) and go 40 pixels sideways, far enough to count as
  // a drag. The move returns after the drag has ended, so the log can be read at once.
  SendMessageW(list, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(20, 5));
  SendMessageW(list, WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(60, 5));
  const std::wstring dragged = LastLog();
  // rfind with position 0 tests for a prefix. It is an ASSERT because the path is cut off behind
  // it: "Herausgezogen: " has 15 characters.
  ASSERT_EQ(dragged.rfind(L"Herausgezogen: ", 0), 0u) << Utf8(dragged);
  const std::wstring path = dragged.substr(15);
  EXPECT_NE(path.find(L"\\HALLO.BIN"), std::wstring::npos);
  EXPECT_NE(GetFileAttributesW(path.c_str()), INVALID_FILE_ATTRIBUTES);
  window_.Close();  // the window's folder goes with it
  EXPECT_EQ(GetFileAttributesW(path.c_str()), INVALID_FILE_ATTRIBUTES);
}

TEST_F(DemoModelTest, DumpLinesAreNoFiles) {
  const std::string folder = "Z:\\tmp";
  Button(PageId::kDvhd, IDC_SECTOR_DIR);
  EXPECT_EQ(model_.DragOutLine(PageId::kDvhd, 0, folder), "");
}

}  // namespace
}  // namespace sektorix::win::test
