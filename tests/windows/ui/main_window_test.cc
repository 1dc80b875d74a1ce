// The main window over the real App, driven by messages: what it shows
// mirrors the App's UiState part by part, and what the user does reaches the
// App with the right ids, indexes and paths (seen by what the App then
// does).
#include "win/ui/main_window.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <string>
#include <vector>

#include "app/texts/cpm_texts.h"
#include "app/texts/medium_texts.h"
#include "core/util/text.h"
#include "tests/support/core/fixtures.h"
#include "tests/windows/ui/bound_window.h"
#include "win/resource.h"
#include "win/ui/drop.h"
#include "win/ui/repaint.h"
#include "win/ui/single_instance.h"
#include "win/ui/text.h"
// The common controls' header after windows.h.
#include <commctrl.h>

namespace sektorix::win::test {
namespace {

class MainWindowTest : public BoundWindowTest {
 protected:
  // A recognized module in the window, as the opening leaves it.
  void SetUp() override {
    medium_ = &AddModule();
    EmptyCpmDirectories(*medium_);
    Start();
  }
  UiState& ui() { return app_->ui(); }
  void Show(UiPart part) { window_.Update(part); }
  // The log's lines, the last one selected.
  void ShowLog(const std::vector<std::string>& lines, int selected) {
    ui().log = lines;
    ui().log_selected = selected;
    Show(UiPart::kLog);
  }
  void ShowStatus(StatusPart part, const std::string& text) {
    ui().status[static_cast<size_t>(part)] = text;
    Show(UiPart::kStatus);
  }
  void ShowProgress(const ProgressState& progress) {
    ui().progress = progress;
    Show(UiPart::kProgress);
  }
  void ShowField(sektorix::Field field, const std::string& text) {
    ui().fields[field] = text;
    Show(UiPart::kFields);
  }
  void ShowPage(Page page, const PageState& state) {
    ui().page(page) = state;
    Show(page == Page::kDvhd ? UiPart::kDvhdPage : UiPart::kCpmPage);
  }

  MemoryDevice* medium_ = nullptr;
};

TEST_F(MainWindowTest, StartsAsTheTemplateSays) {
  HWND main = window_.hwnd();
  EXPECT_EQ(Text(main), L"Sektorix V.1.0");
  EXPECT_NE(SendMessageW(main, WM_GETICON, ICON_BIG, 0), 0);
  EXPECT_NE(GetMenu(main), nullptr);
  EXPECT_EQ(ClassName(window_.tabs()), WC_TABCONTROLW);
  EXPECT_EQ(SendMessageW(window_.tabs(), TCM_GETITEMCOUNT, 0, 0), 2);
  EXPECT_TRUE(IsWindowVisible(window_.page(Page::kDvhd)));
  EXPECT_FALSE(IsWindowVisible(window_.page(Page::kCpm)));
  EXPECT_EQ(GetParent(window_.page(Page::kDvhd)), window_.tabs());
  EXPECT_EQ(StatusText(window_.status_bar(), 0), L"Bereit");
  // The pages' lists in Courier New 10, their buttons in the stock font.
  EXPECT_EQ(FontName(window_.page_list(Page::kDvhd)), L"Courier New");
  HFONT stock = static_cast<HFONT>(GetStockObject(ANSI_VAR_FONT));
  for (auto [page, id] :
       {std::pair{Page::kDvhd, IDC_SHOW_FILES}, std::pair{Page::kCpm, IDC_DRIVE_D},
        std::pair{Page::kCpm, IDC_SECTOR_INFO}}) {
    EXPECT_EQ(reinterpret_cast<HFONT>(
                  SendDlgItemMessageW(window_.page(page), id, WM_GETFONT, 0, 0)),
              stock)
        << id;
  }
  // Lists and window take dropped files.
  for (HWND target :
       {main, window_.page_list(Page::kDvhd), window_.page_list(Page::kCpm)})
    EXPECT_TRUE(GetWindowLongW(target, GWL_EXSTYLE) & WS_EX_ACCEPTFILES);
}

TEST_F(MainWindowTest, MenuStatesMirrorWhatItIsGiven) {
  ui().menu_enabled = {
      {MenuId::kEraseAll, false}, {MenuId::kRestoreE, false}, {MenuId::kLlc2, true}};
  ui().menu_checked = {{MenuId::kAc1, true}, {MenuId::kLlc2, false}};
  Show(UiPart::kMenu);
  EXPECT_TRUE(MenuState(IDM_ERASE_ALL) & MF_GRAYED);
  EXPECT_TRUE(MenuState(IDM_RESTORE_E) & MF_GRAYED);
  EXPECT_FALSE(MenuState(IDM_LLC2) & MF_GRAYED);
  EXPECT_FALSE(MenuState(IDM_BACKUP_FULL) & MF_GRAYED);  // absent: enabled
  EXPECT_TRUE(MenuState(IDM_AC1) & MF_CHECKED);
  EXPECT_FALSE(MenuState(IDM_LLC2) & MF_CHECKED);
  EXPECT_FALSE(MenuState(IDM_HELP) & MF_CHECKED);  // absent: not checked

  // A grayed command cannot be chosen; an enabled one reaches the App: the
  // erasure would ask first, the backup of the empty DVHD area refuses in a
  // box, the machine type changes.
  Menu(IDM_ERASE_ALL);
  EXPECT_TRUE(questions_.asked.empty());
  Menu(IDM_BACKUP_DVHD);
  ASSERT_EQ(questions_.asked.size(), 1u);
  EXPECT_EQ(questions_.asked[0].kind, "box");
  Menu(IDM_AC1);
  EXPECT_EQ(app_->machine_type(), MachineType::kAc1);

  ui().menu_enabled.clear();
  ui().menu_checked.clear();
  Show(UiPart::kMenu);
  EXPECT_FALSE(MenuState(IDM_ERASE_ALL) & MF_GRAYED);
  EXPECT_FALSE(MenuState(IDM_AC1) & MF_CHECKED);
}

TEST_F(MainWindowTest, EnterAndEscapeDoNothingAndTheCloseBoxCloses) {
  HWND main = window_.hwnd();
  const std::vector<std::string> log = ui().log;
  SendMessageW(main, WM_COMMAND, IDOK, 0);
  SendMessageW(main, WM_COMMAND, IDCANCEL, 0);
  EXPECT_TRUE(IsWindow(main));
  EXPECT_TRUE(app_->drive_open());
  EXPECT_EQ(ui().log, log);
  EXPECT_TRUE(questions_.asked.empty());

  SendMessageW(main, WM_CLOSE, 0, 0);
  EXPECT_FALSE(app_->drive_open());  // the App closed its drive
  EXPECT_FALSE(IsWindow(main));
  EXPECT_EQ(window_.hwnd(), nullptr);
  // From now on nothing of the App is shown.
  app_->LogLine("danach");
  window_.UpdateAll();
}

TEST_F(MainWindowTest, QuitClosesAsTheCloseBoxDoes) {
  HWND main = window_.hwnd();
  Menu(IDM_QUIT);
  EXPECT_FALSE(app_->drive_open());
  EXPECT_TRUE(questions_.asked.empty());
  EXPECT_FALSE(IsWindow(main));
}

TEST_F(MainWindowTest, LogLinesAppearAndTheLastIsSelected) {
  HWND log = window_.log();
  ShowLog({"Laufwerk erkannt", "Geometrie erkannt", "Daten ok."}, 2);
  EXPECT_EQ(ListLines(log),
            (std::vector<std::wstring>{L"Laufwerk erkannt", L"Geometrie erkannt",
                                       L"Daten ok."}));
  EXPECT_EQ(SendMessageW(log, LB_GETCURSEL, 0, 0), 2);
  // Painted at once: nothing of the list waits for WM_PAINT.
  EXPECT_FALSE(GetUpdateRect(log, nullptr, FALSE));

  // Many lines: the selected last one is scrolled into view.
  std::vector<std::string> lines;
  for (int i = 0; i < 60; ++i) lines.push_back("Zeile " + std::to_string(i));
  ShowLog(lines, 59);
  EXPECT_EQ(SendMessageW(log, LB_GETCOUNT, 0, 0), 60);
  EXPECT_EQ(SendMessageW(log, LB_GETCURSEL, 0, 0), 59);
  RECT client;
  GetClientRect(log, &client);
  const int row = static_cast<int>(SendMessageW(log, LB_GETITEMHEIGHT, 0, 0));
  const int top = static_cast<int>(SendMessageW(log, LB_GETTOPINDEX, 0, 0));
  EXPECT_GE(top + client.bottom / row, 59);

  // A line changed in the middle and the list shortened; a line shown
  // without selection.
  lines.resize(5);
  lines[2] = "Ä geändert";
  ShowLog(lines, -1);
  EXPECT_EQ(ListLines(log).size(), 5u);
  EXPECT_EQ(ListLines(log)[2], L"\u00c4 ge\u00e4ndert");
  EXPECT_EQ(SendMessageW(log, LB_GETCURSEL, 0, 0), LB_ERR);
  // A line changed in place to one wider than the log scrolls sideways.
  EXPECT_LE(SendMessageW(log, LB_GETHORIZONTALEXTENT, 0, 0), client.right);
  lines[3] = "Fehlerbericht: " + std::string(80, 'W');
  ShowLog(lines, -1);
  EXPECT_GT(SendMessageW(log, LB_GETHORIZONTALEXTENT, 0, 0), client.right);
  ShowLog({}, -1);
  EXPECT_EQ(SendMessageW(log, LB_GETCOUNT, 0, 0), 0);
}

TEST_F(MainWindowTest, StatusPartsAndTheProgressBarOverPartThree) {
  HWND status = window_.status_bar();
  int edges[4] = {};
  ASSERT_EQ(SendMessageW(status, SB_GETPARTS, 4, reinterpret_cast<LPARAM>(edges)), 4);
  HDC dc = GetDC(window_.hwnd());
  const int dpi = GetDeviceCaps(dc, LOGPIXELSX);
  ReleaseDC(window_.hwnd(), dc);
  EXPECT_EQ(edges[0], MulDiv(235, dpi, 96));
  EXPECT_EQ(edges[1], MulDiv(350, dpi, 96));
  EXPECT_EQ(edges[2], MulDiv(490, dpi, 96));
  EXPECT_EQ(edges[3], -1);

  ShowStatus(StatusPart::kDiskId, "DiskID-Sektor=1031");
  ShowStatus(StatusPart::kHint, "Doppelklick auf Eintrag für Aktionen");
  EXPECT_EQ(StatusText(status, 1), L"DiskID-Sektor=1031");
  EXPECT_EQ(StatusText(status, 3), L"Doppelklick auf Eintrag f\u00fcr Aktionen");

  EXPECT_EQ(window_.progress_bar(), nullptr);
  ShowProgress({true, 122, 1, 45});
  HWND bar = window_.progress_bar();
  ASSERT_NE(bar, nullptr);
  EXPECT_EQ(ClassName(bar), PROGRESS_CLASSW);
  EXPECT_EQ(GetParent(bar), status);
  EXPECT_EQ(SendMessageW(bar, PBM_GETRANGE, FALSE, 0), 122);
  EXPECT_EQ(SendMessageW(bar, PBM_GETPOS, 0, 0), 45);
  RECT part;
  SendMessageW(status, SB_GETRECT, 3, reinterpret_cast<LPARAM>(&part));
  RECT placed;
  GetWindowRect(bar, &placed);
  MapWindowPoints(nullptr, status, reinterpret_cast<POINT*>(&placed), 2);
  EXPECT_TRUE(EqualRect(&part, &placed));

  ShowProgress({true, 122, 1, 500});  // beyond its end: full
  EXPECT_EQ(window_.progress_bar(), bar);
  EXPECT_EQ(SendMessageW(bar, PBM_GETPOS, 0, 0), 122);
  ShowProgress({});
  EXPECT_EQ(window_.progress_bar(), nullptr);
  EXPECT_FALSE(IsWindow(bar));
}

TEST_F(MainWindowTest, TabSwitchShowsThePageAndIsForwarded) {
  HWND tabs = window_.tabs();
  // The user picks the second tab: the App shows the CP/M page's hint.
  SwitchTab(Page::kCpm);
  EXPECT_EQ(ui().current_page, Page::kCpm);
  EXPECT_EQ(StatusText(window_.status_bar(), 3), Wide(kCpmChooseDriveHint));
  EXPECT_TRUE(IsWindowVisible(window_.page(Page::kCpm)));
  EXPECT_FALSE(IsWindowVisible(window_.page(Page::kDvhd)));

  // The App sets the page: no report of the window's own.
  ui().current_page = Page::kDvhd;
  Show(UiPart::kCurrentPage);
  EXPECT_EQ(SendMessageW(tabs, TCM_GETCURSEL, 0, 0), 0);
  EXPECT_TRUE(IsWindowVisible(window_.page(Page::kDvhd)));
  EXPECT_FALSE(IsWindowVisible(window_.page(Page::kCpm)));
  EXPECT_EQ(ui().status[static_cast<size_t>(StatusPart::kHint)], kCpmChooseDriveHint);

  ui().tab_visible = false;
  Show(UiPart::kTabVisible);
  EXPECT_FALSE(IsWindowVisible(tabs));
  ui().tab_visible = true;
  Show(UiPart::kTabVisible);
  EXPECT_TRUE(IsWindowVisible(tabs));
}

TEST_F(MainWindowTest, PagesShowHeaderLinesSelectionAndButtonStates) {
  PageState state;
  state.header = "Nr.   Filename Typ   Größe";
  // In the medium's character set: a control byte shows as '.'.
  state.lines = {"001   HELLO   .COM", "002   READ\xDC  .TXT", "003   DATA\x01   .DAT"};
  state.selected = 1;
  state.button_enabled = {{ButtonId::kAddFile, false}, {ButtonId::kSectorDir, true}};
  ShowPage(Page::kCpm, state);
  HWND page = window_.page(Page::kCpm);
  EXPECT_EQ(ItemText(page, IDC_PAGE_HEADER), L"Nr.   Filename Typ   Gr\u00f6\u00dfe");
  EXPECT_EQ(ListLines(window_.page_list(Page::kCpm)),
            (std::vector<std::wstring>{L"001   HELLO   .COM", L"002   READ\u00dc  .TXT",
                                       L"003   DATA.   .DAT"}));
  EXPECT_EQ(SendMessageW(window_.page_list(Page::kCpm), LB_GETCURSEL, 0, 0), 1);
  EXPECT_FALSE(IsWindowEnabled(GetDlgItem(page, IDC_ADD_FILE)));
  EXPECT_TRUE(IsWindowEnabled(GetDlgItem(page, IDC_SECTOR_DIR)));
  EXPECT_TRUE(IsWindowEnabled(GetDlgItem(page, IDC_GOTO_SECTOR)));  // absent: enabled

  ui().cpm_drive_checked = {false, true, false};
  Show(UiPart::kCpmPage);
  EXPECT_EQ(SendDlgItemMessageW(page, IDC_DRIVE_C, BM_GETCHECK, 0, 0), BST_UNCHECKED);
  EXPECT_EQ(SendDlgItemMessageW(page, IDC_DRIVE_D, BM_GETCHECK, 0, 0), BST_CHECKED);
  EXPECT_EQ(SendDlgItemMessageW(page, IDC_DRIVE_E, BM_GETCHECK, 0, 0), BST_UNCHECKED);
}

TEST_F(MainWindowTest, ButtonsAreForwardedWhileEnabled) {
  PageState dvhd = ui().page(Page::kDvhd);
  dvhd.button_enabled[ButtonId::kSectorInfo] = false;
  ShowPage(Page::kDvhd, dvhd);
  // "Sektor Inhaltsverz.": the App shows the directory's first sector.
  Button(Page::kDvhd, IDC_SECTOR_DIR);
  EXPECT_EQ(StatusText(window_.status_bar(), 2), L"akt. Sektor=1024");
  EXPECT_EQ(Lines(Page::kDvhd).size(), 32u);
  // Disabled: nothing happens.
  Button(Page::kDvhd, IDC_SECTOR_INFO);
  EXPECT_EQ(StatusText(window_.status_bar(), 2), L"akt. Sektor=1024");
  // "Neue Datei hinzufügen": the add dialog.
  EXPECT_TRUE(OpensADialog([&] { Button(Page::kDvhd, IDC_ADD_FILE); }));
  // A drive button of the CP/M page: that drive.
  Button(Page::kCpm, IDC_DRIVE_E);
  EXPECT_EQ(SendDlgItemMessageW(window_.page(Page::kCpm), IDC_DRIVE_E, BM_GETCHECK, 0, 0),
            BST_CHECKED);
  EXPECT_EQ(ui().cpm_drive_checked, (std::array<bool, 3>{false, false, true}));
  // The focus goes back to the page's list.
  EXPECT_EQ(GetFocus(), window_.page_list(Page::kCpm));
}

TEST_F(MainWindowTest, DoubleClickIsForwardedWithTheIndex) {
  AddToDvhd({MakePcFile("HALLO_1000_10FF_1000.BIN", PatternBytes(256, 1)),
             MakePcFile("LIESMICH_0000_00FF_0000.BIN", PatternBytes(256, 2)),
             MakePcFile("MUSTER_8000_80FF_0000.BIN", PatternBytes(256, 3))});
  PutCpmFile(*medium_, 0, {"HELLO   COM", 1, 16, 1});
  Button(Page::kCpm, IDC_DRIVE_C);
  // Each line opens the action dialog of its own file.
  const struct {
    Page page;
    int index;
    const wchar_t* name;
  } clicks[] = {{Page::kDvhd, 2, L"MUSTER          "}, {Page::kCpm, 0, L"HELLO.COM"}};
  for (const auto& click : clicks) {
    HWND action = nullptr;
    EXPECT_TRUE(
        RunModal([&] { DoubleClick(click.page, click.index); },
                 {[&] { return (action = FindDialog(L"Welche Aktion?")) != nullptr; },
                  [&] {
                    EXPECT_EQ(ItemText(action, IDC_NAME), click.name);
                    Click(action, IDC_CLOSE);
                    return true;
                  }}));
  }
  // A double-click below the lines selects none and opens nothing.
  PageState state = ui().page(Page::kDvhd);
  state.selected = -1;
  ShowPage(Page::kDvhd, state);
  EXPECT_FALSE(OpensADialog([&] {
    SendMessageW(window_.page(Page::kDvhd), WM_COMMAND,
                 MAKEWPARAM(IDC_PAGE_LIST, LBN_DBLCLK),
                 reinterpret_cast<LPARAM>(window_.page_list(Page::kDvhd)));
  }));
}

TEST_F(MainWindowTest, FieldsAndTheTwoLineDiskName) {
  ShowField(sektorix::Field::kFiles, "4");
  ShowField(sektorix::Field::kCapacity, "ca. 122 MB");
  ShowField(sektorix::Field::kCpmC, " 16 MB\t     12 kB\t  3");
  EXPECT_EQ(ItemText(window_.hwnd(), IDC_FIELD_FILES), L"4");
  EXPECT_EQ(ItemText(window_.hwnd(), IDC_FIELD_CAPACITY), L"ca. 122 MB");
  EXPECT_EQ(ItemText(window_.hwnd(), IDC_FIELD_CPM_C), L" 16 MB\t     12 kB\t  3");

  auto place = [this] {
    RECT r;
    HWND field = GetDlgItem(window_.hwnd(), IDC_FIELD_DISK_NAME);
    GetWindowRect(field, &r);
    MapWindowPoints(nullptr, window_.hwnd(), reinterpret_cast<POINT*>(&r), 2);
    return r;
  };
  ShowField(sektorix::Field::kDiskName, "LLC2-DISK");
  const RECT one = place();
  ShowField(sektorix::Field::kDiskName, "AC1SPIELEUNDWERKZEUGE&CO");
  const RECT two = place();
  EXPECT_EQ(ItemText(window_.hwnd(), IDC_FIELD_DISK_NAME), L"AC1SPIELEUNDWERKZEUGE&CO");
  RECT lift = {0, 0, 0, 4};
  MapDialogRect(window_.hwnd(), &lift);
  EXPECT_EQ(two.top, one.top - lift.bottom);  // two lines begin 4 units higher
  EXPECT_EQ(two.bottom - two.top, 2 * (one.bottom - one.top));

  // Placing the field repaints where it stood, with the labels there, and
  // leaves the tab control alone: its background would cover the page,
  // which its invalidation does not reach.
  UpdateWindow(window_.hwnd());
  ShowField(sektorix::Field::kDiskName, "LLC2-DISK");
  EXPECT_TRUE(
      GetUpdateRect(GetDlgItem(window_.hwnd(), IDC_FIELD_DISK_NAME), nullptr, FALSE));
  EXPECT_FALSE(GetUpdateRect(window_.tabs(), nullptr, FALSE));
  EXPECT_FALSE(GetUpdateRect(window_.page(Page::kDvhd), nullptr, FALSE));
}

TEST_F(MainWindowTest, DriveListWithTooltipsOfLongEntries) {
  ui().drives = {{"a.img", "Z:\\a.img"},
                 {"shot-demo.img", "Z:\\tmp\\ein\\recht\\langer\\Pfad\\shot-demo.img"}};
  ui().drive_selected = 1;
  Show(UiPart::kDrives);
  HWND combo = window_.drives();
  EXPECT_EQ(ComboTexts(combo).size(), 2u);
  EXPECT_EQ(SendMessageW(combo, CB_GETCURSEL, 0, 0), 1);
  // The open list shows the long entry whole.
  HDC dc = GetDC(combo);
  HGDIOBJ old =
      SelectObject(dc, reinterpret_cast<HFONT>(SendMessageW(combo, WM_GETFONT, 0, 0)));
  SIZE size;
  const std::wstring wide = ComboTexts(combo)[1];
  GetTextExtentPoint32W(dc, wide.c_str(), static_cast<int>(wide.size()), &size);
  SelectObject(dc, old);
  ReleaseDC(combo, dc);
  EXPECT_GT(SendMessageW(combo, CB_GETDROPPEDWIDTH, 0, 0), size.cx);

  auto tip = [this, combo] {
    wchar_t text[256] = {};
    TOOLINFOW tool = {};
    tool.cbSize = sizeof tool;
    tool.hwnd = window_.hwnd();
    tool.uId = reinterpret_cast<UINT_PTR>(combo);
    tool.lpszText = text;
    SendMessageW(window_.drive_tooltip(), TTM_GETTEXTW, 256,
                 reinterpret_cast<LPARAM>(&tool));
    return std::wstring(text);
  };
  EXPECT_EQ(tip(), wide);
  // The user picks the short entry: it fits, no tip; the App opens the
  // first medium of its own list again.
  ui().log = {"vorher"};
  Choose(window_.hwnd(), IDC_DRIVES, 0);
  EXPECT_EQ(tip(), L"");
  EXPECT_EQ(ui().drive_selected, 0);
  EXPECT_NE(ui().log, std::vector<std::string>{"vorher"});
  EXPECT_EQ(GetFocus(), window_.page_list(Page::kDvhd));

  ui().drives.clear();
  ui().drive_selected = -1;
  Show(UiPart::kDrives);
  EXPECT_EQ(SendMessageW(combo, CB_GETCOUNT, 0, 0), 0);
}

TEST_F(MainWindowTest, PictureOfTheMachine) {
  HWND picture = GetDlgItem(window_.hwnd(), IDC_PICTURE);
  auto image = [picture] {
    return reinterpret_cast<HBITMAP>(
        SendMessageW(picture, STM_GETIMAGE, IMAGE_BITMAP, 0));
  };
  const HBITMAP llc2 = image();
  ASSERT_NE(llc2, nullptr);
  ui().picture = MachineType::kAc1;
  Show(UiPart::kPicture);
  const HBITMAP ac1 = image();
  EXPECT_NE(ac1, llc2);
  BITMAP info = {};
  GetObjectW(ac1, sizeof info, &info);
  EXPECT_EQ(info.bmWidth, 150);
  EXPECT_EQ(info.bmHeight, 42);
  Show(UiPart::kPicture);  // the same machine: nothing loaded anew
  EXPECT_EQ(image(), ac1);
}

TEST_F(MainWindowTest, DropsAreForwardedWithTheirTarget) {
  const std::string umlaut = MakePcFile("Grüße_1000_100F_1000.bin", PatternBytes(16));
  const std::string a = MakePcFile("a.com", PatternBytes(128, 2));
  const std::string b = MakePcFile("b.txt", PatternBytes(128, 3));
  const std::string image = TempDir() + "\\SICHERUNG.LCI";
  ASSERT_TRUE(WriteSparseFile(image, 16 * testing::kMiB, 16 * testing::kMiB - 5,
                              {'R', 'W', 'T', ' ', 'C'}));
  Button(Page::kCpm, IDC_DRIVE_C);  // the CP/M list takes files once a drive is shown
  Drop(window_.page_list(Page::kDvhd), {Wide(umlaut)});
  Drop(window_.page_list(Page::kCpm), {Wide(a), Wide(b)});
  Drop(window_.hwnd(), {Wide(image)});
  // Handed on once the drop has ended.
  EXPECT_EQ(FindDialog(L"Hinzuf\u00fcgen ..."), nullptr);
  EXPECT_TRUE(questions_.asked.empty());
  // The DVHD list's file in the add dialog, the CP/M list's two files asked
  // about in their order, the window's image by its restore.
  HWND add = nullptr;
  EXPECT_TRUE(
      RunModal([&] { PumpUntil([&] { return questions_.asked.size() >= 4; }, 10000); },
               {[&] { return (add = FindDialog(L"Hinzuf\u00fcgen ...")) != nullptr; },
                [&] {
                  EXPECT_EQ(ItemText(add, IDC_PATH), Wide(umlaut));
                  Click(add, IDC_CLOSE);
                  return true;
                }}));
  ASSERT_GE(questions_.asked.size(), 4u);
  EXPECT_EQ(questions_.asked[0].text, CpmAddQuestion("A       COM", 'C'));
  EXPECT_EQ(questions_.asked[1].text, CpmAddQuestion("B       TXT", 'C'));
  EXPECT_TRUE(
      std::any_of(questions_.asked.begin() + 2, questions_.asked.end(),
                  [&](const auto& asked) { return asked.text.rfind(image, 0) == 0; }));
}

// The visible dialogs of this thread with this caption.
int DialogsWithCaption(const std::wstring& caption) {
  struct Count {
    const std::wstring* caption;
    int found;
  } count{&caption, 0};
  EnumThreadWindows(
      GetCurrentThreadId(),
      [](HWND window, LPARAM data) -> BOOL {
        auto* c = reinterpret_cast<Count*>(data);
        if (IsWindowVisible(window) && ClassName(window) == L"#32770" &&
            Text(window) == *c->caption)
          ++c->found;
        return TRUE;
      },
      reinterpret_cast<LPARAM>(&count));
  return count.found;
}

TEST_F(MainWindowTest, DropsWhileTheWindowAsksAreRefused) {
  const std::string file = MakePcFile("HALLO_1000_100F_1000.BIN", PatternBytes(16));
  // The add dialog is open: a file dropped onto the list or the window
  // starts nothing, not even once the dialog is closed.
  HWND add = nullptr;
  EXPECT_TRUE(
      RunModal([&] { Button(Page::kDvhd, IDC_ADD_FILE); },
               {[&] { return (add = FindDialog(L"Hinzuf\u00fcgen ...")) != nullptr; },
                [&] {
                  Drop(window_.page_list(Page::kDvhd), {Wide(file)});
                  Drop(window_.hwnd(), {Wide(file)});
                  Pump(300);
                  EXPECT_EQ(DialogsWithCaption(L"Hinzuf\u00fcgen ..."), 1);
                  Click(add, IDC_CLOSE);
                  return true;
                }}));
  EXPECT_FALSE(OpensADialog([] {}));
  // The system's question box is up: the same.
  questions_.system = &system_questions_;
  HWND box = nullptr;
  EXPECT_TRUE(RunModal([&] { Menu(IDM_ERASE_ALL); },
                       {[&] { return (box = FindDialog(L"Warnung!")) != nullptr; },
                        [&] {
                          Drop(window_.page_list(Page::kDvhd), {Wide(file)});
                          Pump(300);
                          EXPECT_EQ(DialogsWithCaption(L"Hinzuf\u00fcgen ..."), 0);
                          PostMessageW(box, WM_COMMAND, IDNO, 0);
                          return true;
                        }}));
  questions_.system = nullptr;
  EXPECT_FALSE(OpensADialog([] {}));
  // Nothing open: the drop is taken.
  EXPECT_TRUE(OpensADialog([&] { Drop(window_.page_list(Page::kDvhd), {Wide(file)}); }));
}

// The window's temporary folders of the lines dragged out (one per drag,
// numbered), found under the user's temporary folder by the window's name
// for them.
std::vector<std::wstring> DragFolders() {
  wchar_t base[MAX_PATH + 1] = {};
  GetTempPathW(MAX_PATH + 1, base);
  const std::wstring root_pattern =
      std::wstring(base) + L"sektorix-" + std::to_wstring(GetCurrentProcessId()) + L"-*";
  std::vector<std::wstring> folders;
  WIN32_FIND_DATAW root;
  HANDLE roots = FindFirstFileW(root_pattern.c_str(), &root);
  if (roots == INVALID_HANDLE_VALUE) return folders;
  do {
    const std::wstring path = std::wstring(base) + root.cFileName;
    for (int n = 1; n < 100; ++n) {
      const std::wstring folder = path + L"\\" + std::to_wstring(n);
      if (GetFileAttributesW(folder.c_str()) == INVALID_FILE_ATTRIBUTES) break;
      folders.push_back(folder);
    }
  } while (FindNextFileW(roots, &root));
  FindClose(roots);
  return folders;
}

TEST_F(MainWindowTest, DraggingALineAsksForItsFileInAFreshFolder) {
  PutCpmFile(*medium_, 0, {"HALLO   COM", 1, 16, 1});
  PutCpmFile(*medium_, 1, {"LIESMICHTXT", 1, 17, 2});
  PutCpmFile(*medium_, 2, {"MUSTER  DAT", 1, 18, 3});
  SwitchTab(Page::kCpm);
  Button(Page::kCpm, IDC_DRIVE_C);
  ASSERT_EQ(Lines(Page::kCpm).size(), 3u);
  HWND list = window_.page_list(Page::kCpm);
  const int row = static_cast<int>(SendMessageW(list, LB_GETITEMHEIGHT, 0, 0));
  const int x = 20;
  const int y = row + row / 2;  // on the second line
  auto drag = [&](int dx, int dy) {
    SendMessageW(list, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(x, y));
    SendMessageW(list, WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(x + dx, y + dy));
    SendMessageW(list, WM_LBUTTONUP, 0, MAKELPARAM(x + dx, y + dy));
  };
  drag(1, 1);  // within the drag distance: a click
  EXPECT_TRUE(DragFolders().empty());
  drag(GetSystemMetrics(SM_CXDRAG) + 4, 0);
  drag(0, GetSystemMetrics(SM_CYDRAG) + 4);
  // Each drag has a folder of its own with the second line's file, which is
  // there until the window goes.
  const std::vector<std::wstring> folders = DragFolders();
  ASSERT_EQ(folders.size(), 2u);
  EXPECT_NE(folders[0], folders[1]);
  for (const std::wstring& folder : folders) {
    EXPECT_EQ(ReadFile(Utf8(folder) + "\\LIESMICH.TXT"),
              CpmFileBytes({"LIESMICHTXT", 1, 17, 2}));
  }
  const std::wstring folder = folders[0];
  // A line dragged out and dropped back is no new file: the add dialog
  // shows the other file alone.
  const std::string other = MakePcFile("x_1000_100F_1000.bin", PatternBytes(16));
  HWND add = nullptr;
  EXPECT_TRUE(RunModal(
      [&] {
        SwitchTab(Page::kDvhd);
        Drop(window_.page_list(Page::kDvhd), {folder + L"\\LIESMICH.TXT", Wide(other)});
        PumpUntil(
            [&] {
              return add != nullptr && FindDialog(L"Hinzuf\u00fcgen ...") == nullptr;
            },
            10000);
      },
      {[&] { return (add = FindDialog(L"Hinzuf\u00fcgen ...")) != nullptr; },
       [&] {
         EXPECT_EQ(ItemText(add, IDC_PATH), Wide(other));
         EXPECT_FALSE(IsWindowVisible(GetDlgItem(add, IDC_BATCH_POSITION)));
         Click(add, IDC_CLOSE);
         return true;
       }}));
  window_.Close();
  EXPECT_EQ(GetFileAttributesW(folder.c_str()), INVALID_FILE_ATTRIBUTES);
}

// Tab (or Shift+Tab) pressed where the focus is, as the window's message loop
// hands it to the dialog manager; the control that has the focus then.
HWND PressTab(MainWindow& window, bool shift) {
  MSG message = {GetFocus(), WM_KEYDOWN, VK_TAB, 0, 0, {0, 0}};
  BYTE keys[256] = {};
  GetKeyboardState(keys);
  keys[VK_SHIFT] = shift ? 0x80 : 0;
  SetKeyboardState(keys);
  window.HandleDialogMessage(message);
  keys[VK_SHIFT] = 0;
  SetKeyboardState(keys);
  return GetFocus();
}

TEST_F(MainWindowTest, TabCyclesThroughEveryControlOfThePageShown) {
  HWND main = window_.hwnd();
  HWND page = window_.page(Page::kDvhd);
  SetForegroundWindow(main);
  SetFocus(window_.page_list(Page::kDvhd));
  for (bool shift : {false, true}) {
    std::vector<HWND> visited;
    for (int i = 0; i < 40; ++i) visited.push_back(PressTab(window_, shift));
    // Every enabled control of the page is reached, again and again: the
    // focus comes back into the page after it left it.
    for (int id : {IDC_PAGE_LIST, IDC_ADD_FILE, IDC_SHOW_FILES, IDC_SECTOR_DIR,
                   IDC_SECTOR_INFO, IDC_PREV_SECTOR, IDC_GOTO_SECTOR, IDC_NEXT_SECTOR}) {
      EXPECT_GE(std::count(visited.begin(), visited.end(), GetDlgItem(page, id)), 2)
          << id << (shift ? " (Shift+Tab)" : "");
    }
    EXPECT_NE(std::find(visited.begin(), visited.end(), window_.drives()), visited.end());
    EXPECT_NE(std::find(visited.begin(), visited.end(), window_.tabs()), visited.end());
  }
  // A page button is drawn as the default only while it has the focus: the
  // pages have no default button.
  auto drawn_as_default = [&](int id) {
    return (GetWindowLongW(GetDlgItem(page, id), GWL_STYLE) & 0x0F) == BS_DEFPUSHBUTTON;
  };
  SetFocus(window_.page_list(Page::kDvhd));
  PressTab(window_, false);
  ASSERT_EQ(GetFocus(), GetDlgItem(page, IDC_ADD_FILE));
  EXPECT_TRUE(drawn_as_default(IDC_ADD_FILE));
  PressTab(window_, false);
  EXPECT_FALSE(drawn_as_default(IDC_ADD_FILE));
  // Pressed, the button hands the focus back to the list.
  Button(Page::kDvhd, IDC_SECTOR_DIR);
  for (int id : {IDC_ADD_FILE, IDC_SHOW_FILES, IDC_SECTOR_DIR, IDC_SECTOR_INFO,
                 IDC_PREV_SECTOR, IDC_GOTO_SECTOR, IDC_NEXT_SECTOR})
    EXPECT_FALSE(drawn_as_default(id)) << id;
}

TEST_F(MainWindowTest, RepaintPaintsAndLeavesInputWaiting) {
  HWND log = window_.log();
  ShowLog({"eine Zeile"}, 0);
  InvalidateRect(window_.hwnd(), nullptr, TRUE);
  InvalidateRect(log, nullptr, TRUE);
  PostMessageW(log, WM_KEYDOWN, VK_DOWN, 0);
  PostMessageW(window_.hwnd(), WM_COMMAND, MAKEWPARAM(IDM_REREAD, 0), 0);
  RepaintWindows();
  EXPECT_FALSE(GetUpdateRect(window_.hwnd(), nullptr, FALSE));
  EXPECT_FALSE(GetUpdateRect(log, nullptr, FALSE));
  MSG message;
  EXPECT_TRUE(PeekMessageW(&message, log, WM_KEYDOWN, WM_KEYDOWN, PM_NOREMOVE));
  EXPECT_EQ(ui().log, std::vector<std::string>{"eine Zeile"});  // the command waits too
  Pump();
  // "Neu einlesen" has listed the drives again.
  ASSERT_FALSE(ui().log.empty());
  EXPECT_NE(ui().log, std::vector<std::string>{"eine Zeile"});
}

TEST_F(MainWindowTest, ASecondStartBringsTheWindowToTheFront) {
  // Minimized first, so that the message has to restore the window as well as bring it forward;
  // both are checked below.
  ShowWindow(window_.hwnd(), SW_MINIMIZE);
  ASSERT_TRUE(IsIconic(window_.hwnd()));
  SendMessageW(window_.hwnd(), ActivationMessage(), 0, 0);
  EXPECT_FALSE(IsIconic(window_.hwnd()));
  EXPECT_EQ(GetForegroundWindow(), window_.hwnd());
}

}  // namespace
}  // namespace sektorix::win::test
