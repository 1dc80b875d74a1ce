// The main window driven by messages: what it shows mirrors what it is
// given, and what the user does reaches its owner with the right ids,
// indexes and paths.
#include "win/ui/main_window.h"

#include <commctrl.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/windows/ui/harness.h"
#include "win/resource.h"
#include "win/ui/drop.h"
#include "win/ui/repaint.h"
#include "win/ui/single_instance.h"
#include "win/ui/text.h"

namespace sektorix::win::test {
namespace {

// Gives each test a real, visible window and a recorder of its own. `events_` is declared before
// `window_` because members are destroyed in reverse order: the window must go first, as it may
// still report to the recorder while closing.
class MainWindowTest : public ::testing::Test {
 protected:
  // A failed ASSERT here keeps the test body from running, so the tests can use the window's
  // handles without checking them. The Pump lets the messages of the first showing be handled
  // before anything is measured.
  void SetUp() override {
    ASSERT_TRUE(window_.Create(Instance(), events_));
    ShowWindow(window_.hwnd(), SW_SHOW);
    Pump();
  }

  UINT MenuState(int id) {
    return GetMenuState(GetMenu(window_.hwnd()), static_cast<UINT>(id), MF_BYCOMMAND);
  }
  // Sent, not posted, so the command has been handled when this returns. The zero high word and
  // zero lParam are what a menu choice carries.
  void Menu(int id) { SendMessageW(window_.hwnd(), WM_COMMAND, MAKEWPARAM(id, 0), 0); }

  RecordingEvents events_;
  MainWindow window_;
};

TEST_F(MainWindowTest, StartsAsTheTemplateSays) {
  HWND main = window_.hwnd();
  EXPECT_EQ(Text(main), L"Sektorix V.1.0");
  EXPECT_NE(SendMessageW(main, WM_GETICON, ICON_BIG, 0), 0);
  EXPECT_NE(GetMenu(main), nullptr);
  EXPECT_EQ(ClassName(window_.tabs()), WC_TABCONTROLW);
  EXPECT_EQ(SendMessageW(window_.tabs(), TCM_GETITEMCOUNT, 0, 0), 2);
  EXPECT_TRUE(IsWindowVisible(window_.page(PageId::kDvhd)));
  EXPECT_FALSE(IsWindowVisible(window_.page(PageId::kCpm)));
  // The pages are children of the tab control, not of the main window, so hiding or painting the
  // tabs concerns them as well.
  EXPECT_EQ(GetParent(window_.page(PageId::kDvhd)), window_.tabs());
  EXPECT_EQ(StatusText(window_.status_bar(), 0), L"Bereit");
  // The pages' lists in Courier New 10, their buttons in the stock font.
  EXPECT_EQ(FontName(window_.page_list(PageId::kDvhd)), L"Courier New");
  HFONT stock = static_cast<HFONT>(GetStockObject(ANSI_VAR_FONT));
  // Samples from both pages, compared by handle: a stock font has one handle, so equality shows
  // that this very font was set and not a similar one.
  for (auto [page, id] :
       {std::pair{PageId::kDvhd, IDC_SHOW_FILES}, std::pair{PageId::kCpm, IDC_DRIVE_D},
        std::pair{PageId::kCpm, IDC_SECTOR_INFO}}) {
    EXPECT_EQ(reinterpret_cast<HFONT>(
                  SendDlgItemMessageW(window_.page(page), id, WM_GETFONT, 0, 0)),
              stock)
        << id;
  }
  // Lists and window take dropped files.
  for (HWND target :
       {main, window_.page_list(PageId::kDvhd), window_.page_list(PageId::kCpm)})
    EXPECT_TRUE(GetWindowLongW(target, GWL_EXSTYLE) & WS_EX_ACCEPTFILES);
}

TEST_F(MainWindowTest, MenuStatesMirrorWhatItIsGiven) {
  // The first list gives enabled states, the second check marks. IDM_LLC2 stands in both with
  // opposite values, which would show the two being mixed up.
  window_.SetMenu({{IDM_ERASE_ALL, false}, {IDM_RESTORE_E, false}, {IDM_LLC2, true}},
                  {{IDM_AC1, true}, {IDM_LLC2, false}});
  EXPECT_TRUE(MenuState(IDM_ERASE_ALL) & MF_GRAYED);
  EXPECT_TRUE(MenuState(IDM_RESTORE_E) & MF_GRAYED);
  EXPECT_FALSE(MenuState(IDM_LLC2) & MF_GRAYED);
  EXPECT_FALSE(MenuState(IDM_BACKUP_FULL) & MF_GRAYED);  // absent: enabled
  EXPECT_TRUE(MenuState(IDM_AC1) & MF_CHECKED);
  EXPECT_FALSE(MenuState(IDM_LLC2) & MF_CHECKED);
  EXPECT_FALSE(MenuState(IDM_HELP) & MF_CHECKED);  // absent: not checked

  // A grayed command cannot be chosen; an enabled one reaches the owner.
  Menu(IDM_ERASE_ALL);
  Menu(IDM_BACKUP_DVHD);
  Menu(IDM_AC1);
  // IDM_ERASE_ALL is missing from the expected list. Menu() sends WM_COMMAND directly and so
  // passes by the block Windows puts on grayed items; the window has to look at the state itself.
  EXPECT_EQ(events_.menu_commands, (std::vector<int>{IDM_BACKUP_DVHD, IDM_AC1}));

  // Each call replaces the whole state: with empty lists, what was grayed is enabled and what was
  // checked is cleared, rather than staying as the last call left it.
  window_.SetMenu({}, {});
  EXPECT_FALSE(MenuState(IDM_ERASE_ALL) & MF_GRAYED);
  EXPECT_FALSE(MenuState(IDM_AC1) & MF_CHECKED);
}

TEST_F(MainWindowTest, EnterAndEscapeDoNothingAndTheCloseBoxCloses) {
  HWND main = window_.hwnd();
  // IDOK and IDCANCEL are the commands the dialog manager makes of Enter and Escape. They must
  // neither end the window nor reach the owner as menu commands.
  SendMessageW(main, WM_COMMAND, IDOK, 0);
  SendMessageW(main, WM_COMMAND, IDCANCEL, 0);
  EXPECT_TRUE(IsWindow(main));
  EXPECT_EQ(events_.closings, 0);
  EXPECT_TRUE(events_.menu_commands.empty());

  SendMessageW(main, WM_CLOSE, 0, 0);
  // The owner is told exactly once, the window is destroyed, and the object drops its handle, so
  // hwnd() can be used to ask whether the window still exists.
  EXPECT_EQ(events_.closings, 1);
  EXPECT_FALSE(IsWindow(main));
  EXPECT_EQ(window_.hwnd(), nullptr);
}

// IDM_QUIT is handled by the window itself: the owner sees Closing, as with WM_CLOSE, and no menu
// command.
TEST_F(MainWindowTest, QuitClosesAsTheCloseBoxDoes) {
  HWND main = window_.hwnd();
  Menu(IDM_QUIT);
  EXPECT_EQ(events_.closings, 1);
  EXPECT_TRUE(events_.menu_commands.empty());
  EXPECT_FALSE(IsWindow(main));
}

TEST_F(MainWindowTest, LogLinesAppearAndTheLastIsSelected) {
  HWND log = window_.log();
  window_.SetLog({"Laufwerk erkannt", "Geometrie erkannt", "Daten ok."}, 2);
  EXPECT_EQ(ListLines(log),
            (std::vector<std::wstring>{L"Laufwerk erkannt", L"Geometrie erkannt",
                                       L"Daten ok."}));
  // The second argument of SetLog is the zero-based index of the line to select, here the last of
  // three.
  EXPECT_EQ(SendMessageW(log, LB_GETCURSEL, 0, 0), 2);
  // Painted at once: nothing of the list waits for WM_PAINT.
  EXPECT_FALSE(GetUpdateRect(log, nullptr, FALSE));

  // Many lines: the selected last one is scrolled into view.
  std::vector<std::string> lines;
  for (int i = 0; i < 60; ++i) lines.push_back("Zeile " + std::to_string(i));
  window_.SetLog(lines, 59);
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
  // Written as a narrow string here and compared below as UTF-16 code points, so the conversion of
  // umlauts is checked along with the update.
  lines[2] = "Ä geändert";
  window_.SetLog(lines, -1);
  EXPECT_EQ(ListLines(log).size(), 5u);
  EXPECT_EQ(ListLines(log)[2], L"\u00c4 ge\u00e4ndert");
  // LB_ERR is the listbox's answer for "nothing selected", the result of passing -1. The selection
  // from the previous call must not survive.
  EXPECT_EQ(SendMessageW(log, LB_GETCURSEL, 0, 0), LB_ERR);
  window_.SetLog({}, -1);
  EXPECT_EQ(SendMessageW(log, LB_GETCOUNT, 0, 0), 0);
}

TEST_F(MainWindowTest, StatusPartsAndTheProgressBarOverPartThree) {
  HWND status = window_.status_bar();
  int edges[4] = {};
  // SB_GETPARTS returns the number of parts and fills in the right edge of each, in pixels of the
  // status bar's client area.
  ASSERT_EQ(SendMessageW(status, SB_GETPARTS, 4, reinterpret_cast<LPARAM>(edges)), 4);
  HDC dc = GetDC(window_.hwnd());
  const int dpi = GetDeviceCaps(dc, LOGPIXELSX);
  ReleaseDC(window_.hwnd(), dc);
  // The widths are meant for 96 dpi and scale with the screen. At 120 dpi the first edge is 235 *
  // 120 / 96 = 293.75, which MulDiv rounds to 294.
  EXPECT_EQ(edges[0], MulDiv(235, dpi, 96));
  EXPECT_EQ(edges[1], MulDiv(350, dpi, 96));
  EXPECT_EQ(edges[2], MulDiv(490, dpi, 96));
  // An edge of -1 means that the last part reaches to the right end of the bar.
  EXPECT_EQ(edges[3], -1);

  window_.SetStatus(1, "DiskID-Sektor=1031");
  window_.SetStatus(3, "Doppelklick auf Eintrag für Aktionen");
  EXPECT_EQ(StatusText(status, 1), L"DiskID-Sektor=1031");
  EXPECT_EQ(StatusText(status, 3), L"Doppelklick auf Eintrag f\u00fcr Aktionen");

  // The bar exists only while there is progress to show; before the first SetProgress there is no
  // such window at all.
  EXPECT_EQ(window_.progress_bar(), nullptr);
  // Shown, with an end of 122 and a position of 45, as the range and position read back below
  // confirm.
  window_.SetProgress({true, 122, 45});
  HWND bar = window_.progress_bar();
  ASSERT_NE(bar, nullptr);
  EXPECT_EQ(ClassName(bar), PROGRESS_CLASSW);
  EXPECT_EQ(GetParent(bar), status);
  // With FALSE, PBM_GETRANGE returns the upper limit; with TRUE it would return the lower one.
  EXPECT_EQ(SendMessageW(bar, PBM_GETRANGE, FALSE, 0), 122);
  EXPECT_EQ(SendMessageW(bar, PBM_GETPOS, 0, 0), 45);
  RECT part;
  SendMessageW(status, SB_GETRECT, 3, reinterpret_cast<LPARAM>(&part));
  RECT placed;
  GetWindowRect(bar, &placed);
  // GetWindowRect gives screen coordinates, while SB_GETRECT answers in those of the status bar.
  // Mapping both corners makes the two rectangles comparable.
  MapWindowPoints(nullptr, status, reinterpret_cast<POINT*>(&placed), 2);
  EXPECT_TRUE(EqualRect(&part, &placed));

  window_.SetProgress({true, 122, 500});  // beyond its end: full
  // The same window is kept from update to update; creating a new one each time would make the bar
  // flicker.
  EXPECT_EQ(window_.progress_bar(), bar);
  EXPECT_EQ(SendMessageW(bar, PBM_GETPOS, 0, 0), 122);
  window_.SetProgress({});
  EXPECT_EQ(window_.progress_bar(), nullptr);
  // Ending the progress destroys the bar rather than hiding it, so a handle kept from before is no
  // longer valid.
  EXPECT_FALSE(IsWindow(bar));
}

TEST_F(MainWindowTest, TabSwitchShowsThePageAndIsForwarded) {
  HWND tabs = window_.tabs();
  // The user picks the second tab.
  SendMessageW(tabs, TCM_SETCURSEL, 1, 0);
  // TCM_SETCURSEL changes the tab without sending TCN_SELCHANGE, so the notification a real click
  // would cause is built by hand.
  NMHDR header = {tabs, static_cast<UINT_PTR>(IDC_TABS),
                  static_cast<UINT>(TCN_SELCHANGE)};
  SendMessageW(window_.hwnd(), WM_NOTIFY, IDC_TABS, reinterpret_cast<LPARAM>(&header));
  EXPECT_EQ(events_.pages_selected, std::vector<PageId>{PageId::kCpm});
  EXPECT_TRUE(IsWindowVisible(window_.page(PageId::kCpm)));
  EXPECT_FALSE(IsWindowVisible(window_.page(PageId::kDvhd)));

  // The owner sets the page: no report of its own.
  window_.SetCurrentPage(PageId::kDvhd);
  EXPECT_EQ(SendMessageW(tabs, TCM_GETCURSEL, 0, 0), 0);
  EXPECT_TRUE(IsWindowVisible(window_.page(PageId::kDvhd)));
  EXPECT_FALSE(IsWindowVisible(window_.page(PageId::kCpm)));
  // Still the one report from the user's switch. If SetCurrentPage reported too, an owner that
  // sets the page in answer to a report would be called again by its own change.
  EXPECT_EQ(events_.pages_selected.size(), 1u);

  window_.SetTabVisible(false);
  EXPECT_FALSE(IsWindowVisible(tabs));
  window_.SetTabVisible(true);
  EXPECT_TRUE(IsWindowVisible(tabs));
}

TEST_F(MainWindowTest, PagesShowHeaderLinesSelectionAndButtonStates) {
  PageView view;
  view.header = "Nr.   Filename Typ   Größe";
  view.lines = {"001   HELLO   .COM", "002   README  .TXT", "003   DATA    .DAT"};
  view.selected = 1;
  // Only the listed buttons get a given state. IDC_GOTO_SECTOR is left out on purpose and is
  // checked below.
  view.button_enabled = {{IDC_ADD_FILE, false}, {IDC_SECTOR_DIR, true}};
  window_.SetPage(PageId::kCpm, view);
  HWND page = window_.page(PageId::kCpm);
  EXPECT_EQ(ItemText(page, IDC_PAGE_HEADER), L"Nr.   Filename Typ   Gr\u00f6\u00dfe");
  EXPECT_EQ(ListLines(window_.page_list(PageId::kCpm)),
            (std::vector<std::wstring>{L"001   HELLO   .COM", L"002   README  .TXT",
                                       L"003   DATA    .DAT"}));
  // `selected` counts from zero, so 1 is the line numbered 002; the numbers in the text play no
  // part in it.
  EXPECT_EQ(SendMessageW(window_.page_list(PageId::kCpm), LB_GETCURSEL, 0, 0), 1);
  EXPECT_FALSE(IsWindowEnabled(GetDlgItem(page, IDC_ADD_FILE)));
  EXPECT_TRUE(IsWindowEnabled(GetDlgItem(page, IDC_SECTOR_DIR)));
  EXPECT_TRUE(IsWindowEnabled(GetDlgItem(page, IDC_GOTO_SECTOR)));  // absent: enabled

  // The three flags stand for the drive buttons C, D and E in this order; the pattern with only
  // the middle one set would show a reversed or shifted order less well than it shows a missing
  // one.
  window_.SetCpmDrives({false, true, false});
  EXPECT_EQ(SendDlgItemMessageW(page, IDC_DRIVE_C, BM_GETCHECK, 0, 0), BST_UNCHECKED);
  EXPECT_EQ(SendDlgItemMessageW(page, IDC_DRIVE_D, BM_GETCHECK, 0, 0), BST_CHECKED);
  EXPECT_EQ(SendDlgItemMessageW(page, IDC_DRIVE_E, BM_GETCHECK, 0, 0), BST_UNCHECKED);
}

TEST_F(MainWindowTest, ButtonsAreForwardedWhileEnabled) {
  PageView view;
  view.button_enabled = {{IDC_SECTOR_INFO, false}};
  window_.SetPage(PageId::kDvhd, view);
  HWND dvhd = window_.page(PageId::kDvhd);
  HWND cpm = window_.page(PageId::kCpm);
  // The notifications go to the page, which is the parent of the buttons, and must find their way
  // from there to the owner together with the right page.
  for (auto [page, id] :
       {std::pair{dvhd, IDC_SECTOR_DIR}, std::pair{dvhd, IDC_SECTOR_INFO},
        std::pair{dvhd, IDC_ADD_FILE}, std::pair{cpm, IDC_DRIVE_E}}) {
    SendMessageW(page, WM_COMMAND, MAKEWPARAM(id, BN_CLICKED),
                 reinterpret_cast<LPARAM>(GetDlgItem(page, id)));
  }
  // Four clicks were sent and three arrive. IDC_SECTOR_INFO is disabled, but a notification sent
  // by hand is not stopped by that, so the window has to check it.
  EXPECT_EQ(events_.buttons,
            (std::vector<std::pair<PageId, int>>{{PageId::kDvhd, IDC_SECTOR_DIR},
                                                 {PageId::kDvhd, IDC_ADD_FILE},
                                                 {PageId::kCpm, IDC_DRIVE_E}}));
  // The focus goes back to the page's list.
  EXPECT_EQ(GetFocus(), window_.page_list(PageId::kCpm));
}

TEST_F(MainWindowTest, DoubleClickIsForwardedWithTheIndex) {
  PageView view;
  view.lines = {"001   HALLO", "002   LIESMICH", "003   MUSTER"};
  window_.SetPage(PageId::kDvhd, view);
  window_.SetPage(PageId::kCpm, view);
  for (auto [page, index] : {std::pair{PageId::kDvhd, 2}, std::pair{PageId::kCpm, 0}}) {
    HWND list = window_.page_list(page);
    // LB_SETCURSEL sends no notification, so the selection is in place before the double-click
    // message that follows, as it is after a real first click.
    SendMessageW(list, LB_SETCURSEL, index, 0);  // the click selects the line
    SendMessageW(window_.page(page), WM_COMMAND, MAKEWPARAM(IDC_PAGE_LIST, LBN_DBLCLK),
                 reinterpret_cast<LPARAM>(list));
  }
  // A double-click below the lines selects none and opens nothing.
  view.selected = -1;
  // With -1 the list has no selection left, so the double-click sent next has no line to report
  // and the expected list keeps its two entries.
  window_.SetPage(PageId::kDvhd, view);
  SendMessageW(window_.page(PageId::kDvhd), WM_COMMAND,
               MAKEWPARAM(IDC_PAGE_LIST, LBN_DBLCLK),
               reinterpret_cast<LPARAM>(window_.page_list(PageId::kDvhd)));
  EXPECT_EQ(events_.double_clicks,
            (std::vector<std::pair<PageId, int>>{{PageId::kDvhd, 2}, {PageId::kCpm, 0}}));
}

TEST_F(MainWindowTest, FieldsAndTheTwoLineDiskName) {
  window_.SetField(IDC_FIELD_FILES, "4");
  window_.SetField(IDC_FIELD_CAPACITY, "ca. 122 MB");
  // The tabs and the leading blanks must come back unchanged, since the columns of the field
  // depend on them.
  window_.SetField(IDC_FIELD_CPM_C, " 16 MB\t     12 kB\t  3");
  EXPECT_EQ(ItemText(window_.hwnd(), IDC_FIELD_FILES), L"4");
  EXPECT_EQ(ItemText(window_.hwnd(), IDC_FIELD_CAPACITY), L"ca. 122 MB");
  EXPECT_EQ(ItemText(window_.hwnd(), IDC_FIELD_CPM_C), L" 16 MB\t     12 kB\t  3");

  // Measures the field in client coordinates of the main window, so the result does not depend on
  // where the window stands on the screen.
  auto place = [this] {
    RECT r;
    HWND field = GetDlgItem(window_.hwnd(), IDC_FIELD_DISK_NAME);
    GetWindowRect(field, &r);
    MapWindowPoints(nullptr, window_.hwnd(), reinterpret_cast<POINT*>(&r), 2);
    return r;
  };
  window_.SetField(IDC_FIELD_DISK_NAME, "LLC2-DISK");
  const RECT one = place();
  window_.SetField(IDC_FIELD_DISK_NAME, "AC1SPIELEUNDWERKZEUGE&CO");
  const RECT two = place();
  EXPECT_EQ(ItemText(window_.hwnd(), IDC_FIELD_DISK_NAME), L"AC1SPIELEUNDWERKZEUGE&CO");
  // A height in dialog units. MapDialogRect turns it into pixels by the dialog's font: with a base
  // height of 16 pixels, 4 units become 4 * 16 / 8 = 8.
  RECT lift = {0, 0, 0, 4};
  MapDialogRect(window_.hwnd(), &lift);
  EXPECT_EQ(two.top, one.top - lift.bottom);  // two lines begin 4 units higher
  // The height doubles while the top rises by 4 units, so a long name grows mostly downward from
  // the place of the single line.
  EXPECT_EQ(two.bottom - two.top, 2 * (one.bottom - one.top));

  // Placing the field repaints where it stood, with the labels there, and
  // leaves the tab control alone: its background would cover the page,
  // which its invalidation does not reach.
  UpdateWindow(window_.hwnd());
  // Comes right after the UpdateWindow, so that the update regions read below stem from this
  // change and not from the earlier placings.
  window_.SetField(IDC_FIELD_DISK_NAME, "LLC2-DISK");
  EXPECT_TRUE(
      GetUpdateRect(GetDlgItem(window_.hwnd(), IDC_FIELD_DISK_NAME), nullptr, FALSE));
  EXPECT_FALSE(GetUpdateRect(window_.tabs(), nullptr, FALSE));
  EXPECT_FALSE(GetUpdateRect(window_.page(PageId::kDvhd), nullptr, FALSE));
}

TEST_F(MainWindowTest, DriveListWithTooltipsOfLongEntries) {
  const std::string shorter = "a.img";
  // Long enough not to fit into the closed combobox; the short entry does fit. The tooltip depends
  // on this difference.
  const std::string longer =
      "shot-demo.img            Z:\\tmp\\ein\\recht\\langer\\Pfad\\shot-demo.img";
  window_.SetDrives({shorter, longer}, 1);
  HWND combo = window_.drives();
  EXPECT_EQ(ComboTexts(combo).size(), 2u);
  EXPECT_EQ(SendMessageW(combo, CB_GETCURSEL, 0, 0), 1);
  // The open list shows the long entry whole.
  HDC dc = GetDC(combo);
  // A fresh device context has the system font selected. The text must be measured in the
  // combobox's own font, or the width compared below would mean nothing.
  HGDIOBJ old =
      SelectObject(dc, reinterpret_cast<HFONT>(SendMessageW(combo, WM_GETFONT, 0, 0)));
  SIZE size;
  const std::wstring wide = ComboTexts(combo)[1];
  GetTextExtentPoint32W(dc, wide.c_str(), static_cast<int>(wide.size()), &size);
  SelectObject(dc, old);
  ReleaseDC(combo, dc);
  EXPECT_GT(SendMessageW(combo, CB_GETDROPPEDWIDTH, 0, 0), size.cx);

  // Reads the tip's current text. The tool is identified by the main window together with the
  // combobox's handle as its id; the zeroed buffer makes a missing text come back as "".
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
  // The user picks the short entry: it fits, no tip; the owner is told.
  Choose(window_.hwnd(), IDC_DRIVES, 0);
  EXPECT_EQ(tip(), L"");
  // Holds only the user's choice: SetDrives also selected an entry, index 1, but does not report
  // it.
  EXPECT_EQ(events_.drives_selected, std::vector<int>{0});
  // After the choice the focus goes to the list of the current page, as it does after a page's
  // button.
  EXPECT_EQ(GetFocus(), window_.page_list(PageId::kDvhd));

  window_.SetDrives({}, -1);
  EXPECT_EQ(SendMessageW(combo, CB_GETCOUNT, 0, 0), 0);
}

TEST_F(MainWindowTest, PictureOfTheMachine) {
  HWND picture = GetDlgItem(window_.hwnd(), IDC_PICTURE);
  // Returns the bitmap handle the control holds. Comparing handles shows whether a new picture was
  // set, without looking at pixels.
  auto image = [picture] {
    return reinterpret_cast<HBITMAP>(
        SendMessageW(picture, STM_GETIMAGE, IMAGE_BITMAP, 0));
  };
  // Taken before any SetPicture call, so a new window must already have a picture.
  const HBITMAP llc2 = image();
  ASSERT_NE(llc2, nullptr);
  window_.SetPicture(Machine::kAc1);
  const HBITMAP ac1 = image();
  EXPECT_NE(ac1, llc2);
  BITMAP info = {};
  GetObjectW(ac1, sizeof info, &info);
  EXPECT_EQ(info.bmWidth, 150);
  EXPECT_EQ(info.bmHeight, 42);
  window_.SetPicture(Machine::kAc1);  // the same machine: nothing loaded anew
  EXPECT_EQ(image(), ac1);
}

TEST_F(MainWindowTest, DropsAreForwardedWithTheirTarget) {
  // Sends the message the shell would send for dropped files, with a handle made by MakeDropFiles
  // in place of a real drop.
  auto drop = [](HWND target, std::vector<std::wstring> paths) {
    SendMessageW(target, WM_DROPFILES, reinterpret_cast<WPARAM>(MakeDropFiles(paths)), 0);
  };
  drop(window_.page_list(PageId::kDvhd), {L"Z:\\tmp\\Gr\u00fc\u00dfe.bin"});
  drop(window_.page_list(PageId::kCpm), {L"Z:\\tmp\\a.com", L"Z:\\tmp\\b.txt"});
  drop(window_.hwnd(), {L"Z:\\tmp\\SICHERUNG.LCI"});
  EXPECT_TRUE(events_.drops.empty());  // handed on once the drop has ended
  // Pumping is needed for the reports to arrive at all. They are expected in the order of the
  // drops, which the indexes below rely on.
  ASSERT_TRUE(PumpUntil([this] { return events_.drops.size() == 3; }, 2000));
  EXPECT_EQ(events_.drops[0].target, DropTarget::kDvhdList);
  EXPECT_EQ(events_.drops[0].paths, std::vector<std::string>{"Z:\\tmp\\Grüße.bin"});
  EXPECT_EQ(events_.drops[1].target, DropTarget::kCpmList);
  EXPECT_EQ(events_.drops[1].paths,
            (std::vector<std::string>{"Z:\\tmp\\a.com", "Z:\\tmp\\b.txt"}));
  EXPECT_EQ(events_.drops[2].target, DropTarget::kWindow);
  EXPECT_EQ(events_.drops[2].paths, std::vector<std::string>{"Z:\\tmp\\SICHERUNG.LCI"});
}

TEST_F(MainWindowTest, DraggingALineAsksForItsFileInAFreshFolder) {
  PageView view;
  view.lines = {"001   HALLO", "002   LIESMICH", "003   MUSTER"};
  window_.SetPage(PageId::kCpm, view);
  window_.SetCurrentPage(PageId::kCpm);
  HWND list = window_.page_list(PageId::kCpm);
  const int row = static_cast<int>(SendMessageW(list, LB_GETITEMHEIGHT, 0, 0));
  const int x = 20;
  // The middle of the second row: with rows 16 pixels high, y is 24, inside 16 to 31, and so
  // belongs to index 1.
  const int y = row + row / 2;  // on the second line
  // One complete gesture: press, a single move with the button held, release. The press always
  // falls on the same point, so only the distance differs between calls.
  auto drag = [&](int dx, int dy) {
    SendMessageW(list, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(x, y));
    SendMessageW(list, WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(x + dx, y + dy));
    SendMessageW(list, WM_LBUTTONUP, 0, MAKELPARAM(x + dx, y + dy));
  };
  drag(1, 1);  // within the drag distance: a click
  EXPECT_TRUE(events_.drags.empty());
  // Beyond the system's drag distance in one direction only, first across and then down; either
  // alone must be enough to start a drag.
  drag(GetSystemMetrics(SM_CXDRAG) + 4, 0);
  drag(0, GetSystemMetrics(SM_CYDRAG) + 4);
  // Both report the line under the press. With rows of 16 and a drag distance of 4, the downward
  // move ends at 24 + 8 = 32, already on the third line, yet the index stays 1.
  ASSERT_EQ(events_.drags,
            (std::vector<std::pair<PageId, int>>{{PageId::kCpm, 1}, {PageId::kCpm, 1}}));
  // Each drag has a folder of its own, which is there until the window goes.
  ASSERT_EQ(events_.drag_folders.size(), 2u);
  EXPECT_NE(events_.drag_folders[0], events_.drag_folders[1]);
  const std::wstring folder = Wide(events_.drag_folders[0]);
  EXPECT_TRUE(GetFileAttributesW(folder.c_str()) & FILE_ATTRIBUTE_DIRECTORY);
  // A line dragged out and dropped back is no new file.
  SendMessageW(window_.page_list(PageId::kDvhd), WM_DROPFILES,
               reinterpret_cast<WPARAM>(
                   MakeDropFiles({folder + L"\\HALLO.BIN", L"Z:\\tmp\\x.bin"})),
               0);
  ASSERT_TRUE(PumpUntil([this] { return !events_.drops.empty(); }, 2000));
  // Only the path outside the drag folder gets through. The test creates no HALLO.BIN there, so
  // the folder in the path is what decides.
  EXPECT_EQ(events_.drops[0].paths, std::vector<std::string>{"Z:\\tmp\\x.bin"});
  window_.Close();
  // Closing the window removes the folder, so `folder` must have been read from the recorder as a
  // path and not be used afterwards.
  EXPECT_EQ(GetFileAttributesW(folder.c_str()), INVALID_FILE_ATTRIBUTES);
}

TEST_F(MainWindowTest, RepaintPaintsAndLeavesInputWaiting) {
  HWND log = window_.log();
  window_.SetLog({"eine Zeile"}, 0);
  InvalidateRect(window_.hwnd(), nullptr, TRUE);
  InvalidateRect(log, nullptr, TRUE);
  // Both messages are queued before the repaint: one is input, the other a posted command.
  // RepaintWindows must dispatch neither, or a long operation that repaints could be entered a
  // second time.
  PostMessageW(log, WM_KEYDOWN, VK_DOWN, 0);
  PostMessageW(window_.hwnd(), WM_COMMAND, MAKEWPARAM(IDM_REREAD, 0), 0);
  RepaintWindows();
  EXPECT_FALSE(GetUpdateRect(window_.hwnd(), nullptr, FALSE));
  EXPECT_FALSE(GetUpdateRect(log, nullptr, FALSE));
  MSG message;
  // PM_NOREMOVE only looks: the key stays in the queue for the Pump below.
  EXPECT_TRUE(PeekMessageW(&message, log, WM_KEYDOWN, WM_KEYDOWN, PM_NOREMOVE));
  EXPECT_TRUE(events_.menu_commands.empty());  // the command waits too
  Pump();
  // The command was held back and not lost: ordinary pumping delivers it exactly once.
  EXPECT_EQ(events_.menu_commands, std::vector<int>{IDM_REREAD});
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
