// Several lines at once in the bound window, driven by messages as a user
// would: Ctrl and Shift clicks and Ctrl+A reach the App's selection, the
// context menu (right click, the menu key) shows what fits the selection,
// two files get their marks after one question, a drop of several files runs
// the add dialog with "Alle übernehmen" and ends in a summary that gives the
// refusal, "Alle extrahieren..." writes every file into the chosen folder,
// the viewer switches between its views, and the CP/M add question offers
// "Alle übernehmen" in the system's task dialog.
#include "tests/windows/ui/bound_window.h"
// The common controls' header after windows.h.
#include <commctrl.h>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <tuple>

#include "app/texts/cpm_texts.h"
#include "app/texts/window_batch_texts.h"
#include "app/window/dvhd_dialogs.h"
#include "core/util/text.h"
#include "tests/support/core/fixtures.h"
#include "win/ui/text.h"

namespace sektorix::win::test {
namespace {

using WideLines = std::vector<std::wstring>;

// A program: JP 1000h, then zeros and a name.
std::vector<uint8_t> Program() {
  std::vector<uint8_t> bytes(256, 0);
  bytes[0] = 0xC3;
  bytes[1] = 0x00;
  bytes[2] = 0x10;
  std::copy_n("HALLO", 5, bytes.begin() + 16);
  return bytes;
}

std::vector<uint8_t> Bytes(const std::string& text) {
  return std::vector<uint8_t>(text.begin(), text.end());
}

// A box text with its line breaks as "\n" (the Windows texts have "\r\n").
std::string UnixLines(std::string text) {
  for (size_t at = text.find("\r\n"); at != std::string::npos; at = text.find("\r\n", at))
    text.erase(at, 1);
  return text;
}

struct MenuItemShown {
  std::wstring text;
  bool grayed;
  bool operator==(const MenuItemShown&) const = default;
};
std::ostream& operator<<(std::ostream& out, const MenuItemShown& item) {
  return out << Utf8(item.text) << (item.grayed ? " (grau)" : "");
}

class BatchTest : public BoundWindowTest {
 protected:
  std::string PcFile(const std::string& name, const std::vector<uint8_t>& bytes) {
    const std::string path = dir_ + "\\" + name;
    EXPECT_TRUE(WriteFile(path, bytes));
    return path;
  }
  // A module with the files added to its DVHD area, shown in the window.
  void StartWith(const std::vector<std::string>& files) {
    AddModule();
    Start();
    for (const std::string& file : files) {
      ImportDialog add(*app_);
      add.SetPath(file);
      ASSERT_TRUE(add.Add()) << file;
    }
    window_.UpdateAll();
  }
  void StartWithThreeFiles() {
    StartWith({PcFile("A_1000_10FF_1000.BIN", Program()),
               PcFile("B_2000_20FF_2000.BIN", std::vector<uint8_t>(256, 'b')),
               PcFile("C_3000_30FF_3000.BIN", std::vector<uint8_t>(256, 'c'))});
  }

  HWND List(Page page = Page::kDvhd) { return window_.page_list(page); }
  // A click on a line, with MK_SHIFT or MK_CONTROL in `keys`; of the right
  // button only its press.
  void ClickLine(int line, WPARAM keys = 0, bool right = false) {
    RECT rect;
    SendMessageW(List(), LB_GETITEMRECT, static_cast<WPARAM>(line),
                 reinterpret_cast<LPARAM>(&rect));
    const LPARAM at = MAKELPARAM(rect.left + 20, (rect.top + rect.bottom) / 2);
    SendMessageW(List(), right ? WM_RBUTTONDOWN : WM_LBUTTONDOWN,
                 keys | (right ? MK_RBUTTON : MK_LBUTTON), at);
    // (The right button's release would open the context menu.)
    if (!right) SendMessageW(List(), WM_LBUTTONUP, keys, at);
  }
  const std::vector<int>& Selection() { return app_->ui().page(Page::kDvhd).selection; }
  // An item of the context menu chosen, as the menu hands it to the list.
  void ChooseItem(ContextId id, Page page = Page::kDvhd) {
    SendMessageW(List(page), WM_COMMAND, MAKEWPARAM(static_cast<int>(id), 0), 0);
  }

  // The popup menu the list opens on WM_CONTEXTMENU at `at` (-1: the menu
  // key), read and closed.
  std::vector<MenuItemShown> ContextMenuShown(LPARAM at) {
    return ContextMenuShownBy([&] {
      SendMessageW(List(), WM_CONTEXTMENU, reinterpret_cast<WPARAM>(List()), at);
    });
  }
  // The popup menu `open` shows, read and closed.
  std::vector<MenuItemShown> ContextMenuShownBy(const std::function<void()>& open) {
    std::vector<MenuItemShown> shown;
    HWND popup = nullptr;
    EXPECT_TRUE(RunModal(
        open, {[&] { return (popup = FindWindowW(L"#32768", nullptr)) != nullptr; },
               [&] {
                 auto menu =
                     reinterpret_cast<HMENU>(SendMessageW(popup, MN_GETHMENU, 0, 0));
                 for (int i = 0; i < GetMenuItemCount(menu); ++i) {
                   const UINT state =
                       GetMenuState(menu, static_cast<UINT>(i), MF_BYPOSITION);
                   if ((state & MF_SEPARATOR) != 0) {
                     shown.push_back({L"-", false});
                     continue;
                   }
                   wchar_t text[64] = {};
                   GetMenuStringW(menu, static_cast<UINT>(i), text, 64, MF_BYPOSITION);
                   shown.push_back({text, (state & MF_GRAYED) != 0});
                 }
                 EndMenu();
                 return true;
               }}));
    return shown;
  }
  // The items the App offers, as the menu should show them ("-" a separator).
  std::vector<MenuItemShown> ContextMenuOfApp() {
    std::vector<MenuItemShown> items;
    for (const ContextItem& item : app_->ContextMenu(Page::kDvhd)) {
      if (item.separated) items.push_back({L"-", false});
      items.push_back({Wide(item.text), !item.enabled});
    }
    return items;
  }

  static std::function<bool()> Find(const std::wstring& caption, HWND& dialog) {
    return [&dialog, caption] { return (dialog = FindDialog(caption)) != nullptr; };
  }
  // The visible dialog of the thread that has a control `id`.
  static HWND DialogWith(int id) {
    struct Search {
      int id;
      HWND found;
    } search{id, nullptr};
    EnumThreadWindows(
        GetCurrentThreadId(),
        [](HWND window, LPARAM data) -> BOOL {
          auto* s = reinterpret_cast<Search*>(data);
          if (IsWindowVisible(window) && ClassName(window) == L"#32770" &&
              GetDlgItem(window, s->id) != nullptr) {
            s->found = window;
            return FALSE;
          }
          return TRUE;
        },
        reinterpret_cast<LPARAM>(&search));
    return search.found;
  }

  std::string dir_ = TempDir();
};

TEST_F(BatchTest, SelectionReachesTheAppAndTheContextMenuFollowsIt) {
  StartWithThreeFiles();
  ASSERT_EQ(Lines(Page::kDvhd).size(), 3u);

  // A click, a Ctrl click; a click and a Shift click.
  ClickLine(0);
  EXPECT_EQ(Selection(), (std::vector<int>{0}));
  ClickLine(2, MK_CONTROL);
  EXPECT_EQ(Selection(), (std::vector<int>{0, 2}));
  EXPECT_EQ(app_->ui().page(Page::kDvhd).selected, 2);
  ClickLine(0);
  ClickLine(1, MK_SHIFT);
  EXPECT_EQ(Selection(), (std::vector<int>{0, 1}));

  // The menu key: several files, so neither "Anzeigen" nor "Umbenennen...".
  const std::vector<MenuItemShown> several = {
      {L"Anzeigen", true},
      {L"Extrahieren...", false},
      {L"Als PNG speichern...", false},
      {L"Als Text speichern...", false},
      {L"L\u00f6schen (Markierung setzen)", false},
      {L"Wiederherstellen", true},
      {L"Umbenennen...", true},
      {L"-", false},
      {L"Alle extrahieren...", false}};
  EXPECT_EQ(ContextMenuShown(-1), several);
  // The selection stays as it was after showing it.
  EXPECT_EQ(SendMessageW(List(), LB_GETSELCOUNT, 0, 0), 2);

  // Ctrl+A: every line.
  BYTE keys[256] = {};
  GetKeyboardState(keys);
  keys[VK_CONTROL] = 0x80;
  SetKeyboardState(keys);
  SendMessageW(List(), WM_KEYDOWN, 'A', 0);
  keys[VK_CONTROL] = 0;
  SetKeyboardState(keys);
  EXPECT_EQ(Selection(), (std::vector<int>{0, 1, 2}));
  EXPECT_EQ(SendMessageW(List(), LB_GETSELCOUNT, 0, 0), 3);

  // A press on a line of the selection keeps it, for dragging them all out;
  // released without a drag, it selects its line alone.
  RECT line1;
  SendMessageW(List(), LB_GETITEMRECT, 1, reinterpret_cast<LPARAM>(&line1));
  const LPARAM on1 = MAKELPARAM(line1.left + 20, (line1.top + line1.bottom) / 2);
  SendMessageW(List(), WM_LBUTTONDOWN, MK_LBUTTON, on1);
  EXPECT_EQ(SendMessageW(List(), LB_GETSELCOUNT, 0, 0), 3);
  SendMessageW(List(), WM_LBUTTONUP, 0, on1);
  EXPECT_EQ(Selection(), (std::vector<int>{1}));
  EXPECT_EQ(SendMessageW(List(), LB_GETSELCOUNT, 0, 0), 1);
  SendMessageW(List(), LB_SETSEL, TRUE, -1);
  SendMessageW(window_.page(Page::kDvhd), WM_COMMAND,
               MAKEWPARAM(IDC_PAGE_LIST, LBN_SELCHANGE),
               reinterpret_cast<LPARAM>(List()));
  EXPECT_EQ(Selection(), (std::vector<int>{0, 1, 2}));

  // A right click on a selected line keeps the selection; on one outside it
  // selects that line alone, which then may be shown and renamed.
  ClickLine(1, 0, true);
  EXPECT_EQ(Selection(), (std::vector<int>{0, 1, 2}));
  ClickLine(0);
  ClickLine(2, 0, true);
  EXPECT_EQ(Selection(), (std::vector<int>{2}));
  // The right button's release opens the menu.
  RECT rect;
  SendMessageW(List(), LB_GETITEMRECT, 2, reinterpret_cast<LPARAM>(&rect));
  const std::vector<MenuItemShown> one = ContextMenuShownBy([&] {
    SendMessageW(List(), WM_RBUTTONUP, 0, MAKELPARAM(rect.left + 20, rect.top + 2));
  });
  EXPECT_EQ(one, ContextMenuOfApp());
  ASSERT_EQ(one.size(), 9u);    // eight items and the line before the last
  EXPECT_FALSE(one[0].grayed);  // Anzeigen
  EXPECT_FALSE(one[6].grayed);  // Umbenennen...
  EXPECT_TRUE(one[5].grayed);   // Wiederherstellen: no mark set
  ExpectWindowMirrorsUiState();
}

TEST_F(BatchTest, TwoFilesGetTheirMarksAfterOneQuestion) {
  StartWithThreeFiles();
  ClickLine(0);
  ClickLine(1, MK_SHIFT);
  // A disabled item does nothing.
  ChooseItem(ContextId::kUnmark);
  EXPECT_TRUE(questions_.asked.empty());

  questions_.answers = {Answer::kYes, Answer::kOk};
  ChooseItem(ContextId::kMark);
  ASSERT_EQ(questions_.asked.size(), 2u);
  EXPECT_EQ(questions_.asked[0].text,
            "F\u00fcr 2 Dateien die L\u00f6schmarkierung setzen?");
  EXPECT_EQ(questions_.asked[0].box.buttons, Buttons::kYesNo);
  EXPECT_EQ(
      questions_.asked[1].text.rfind("2 Dateien mit L\u00f6schmarkierung versehen", 0),
      0u)
      << questions_.asked[1].text;
  const WideLines lines = Lines(Page::kDvhd);
  ASSERT_EQ(lines.size(), 3u);
  EXPECT_EQ(lines[0].substr(4, 1), L"*");
  EXPECT_EQ(lines[1].substr(4, 1), L"*");
  EXPECT_EQ(lines[2].substr(4, 1), L" ");
  // The marked ones may be restored now.
  ClickLine(0);
  EXPECT_FALSE(ContextMenuOfApp()[3].grayed);
  ExpectWindowMirrorsUiState();
}

TEST_F(BatchTest, ADropOfSeveralFilesWithARefusalEndsInASummary) {
  StartWith({});
  const std::vector<std::wstring> paths = {
      Wide(PcFile("A_1000_10FF_1000.BIN", Program())),
      Wide(PcFile("X.HEX", Bytes(":00000001FF\r\n"))),
      Wide(PcFile("C_3000_30FF_3000.BIN", std::vector<uint8_t>(256, 'c')))};
  HWND add = nullptr;
  bool done = false;
  EXPECT_TRUE(RunModal(
      [&] {
        Drop(List(), paths);
        PumpUntil([&] { return done; }, 10000);
      },
      {Find(L"Hinzuf\u00fcgen ...", add), [&] {
         EXPECT_EQ(ItemText(add, IDC_BATCH_POSITION), L"Datei 1 von 3");
         EXPECT_TRUE(IsWindowVisible(GetDlgItem(add, IDC_ACCEPT_ALL)));
         EXPECT_TRUE(IsWindowEnabled(GetDlgItem(add, IDC_ACCEPT_ALL)));
         EXPECT_EQ(ItemText(add, IDC_PATH), paths[0]);
         Click(add, IDC_ACCEPT_ALL);
         done = true;
         return true;
       }}));
  EXPECT_TRUE(PumpUntil([&] { return questions_.asked.size() >= 2; }, 5000));
  ASSERT_EQ(questions_.asked.size(), 2u);
  // The refusal when it came, then the summary: what was skipped and why,
  // then what was added.
  EXPECT_EQ(questions_.asked[0].text,
            "Intel-HEX-Dateien k\u00f6nnen nicht hinzugef\u00fcgt werden.");
  EXPECT_EQ(UnixLines(questions_.asked[1].text),
            "2 Dateien hinzugef\u00fcgt, 1 \u00fcbersprungen\n\n"
            "X.HEX: \u00fcbersprungen: Intel-HEX-Dateien k\u00f6nnen nicht "
            "hinzugef\u00fcgt werden.\n"
            "A_1000_10FF_1000.BIN: hinzugef\u00fcgt\n"
            "C_3000_30FF_3000.BIN: hinzugef\u00fcgt");
  const WideLines lines = Lines(Page::kDvhd);
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_NE(lines[0].find(L"A "), std::wstring::npos);
  EXPECT_EQ(lines[1].substr(6, 2), L"C ");
  ExpectWindowMirrorsUiState();

  // The add dialog of a single file shows neither position nor the button.
  EXPECT_TRUE(RunModal([&] { Button(Page::kDvhd, IDC_ADD_FILE); },
                       {Find(L"Hinzuf\u00fcgen ...", add), [&] {
                          EXPECT_FALSE(IsWindowVisible(GetDlgItem(add, IDC_ACCEPT_ALL)));
                          EXPECT_FALSE(
                              IsWindowVisible(GetDlgItem(add, IDC_BATCH_POSITION)));
                          Click(add, IDC_CLOSE);
                          return true;
                        }}));
}

TEST_F(BatchTest, ExtractAllWritesEveryFileIntoTheChosenFolder) {
  StartWith({PcFile("A_1000_10FF_1000.BIN", Program()),
             PcFile("B_2000_20FF_2000.BIN", std::vector<uint8_t>(256, 'b'))});
  const std::string out = TempDir();
  questions_.paths = {out};
  HWND dialog = nullptr;
  EXPECT_TRUE(
      RunModal([&] { ChooseItem(ContextId::kExtractAll); },
               {[&] { return (dialog = DialogWith(IDC_PROMPT)) != nullptr; },
                [&] {
                  EXPECT_EQ(Text(dialog), L"Extrahieren ...");
                  EXPECT_EQ(ItemText(dialog, IDC_PROMPT), L"2 Dateien extrahieren nach:");
                  EXPECT_EQ(ComboTexts(GetDlgItem(dialog, IDC_FORMAT)).size(), 5u);
                  EXPECT_EQ(ItemText(dialog, IDC_FORMAT), L"wie vorgeschlagen");
                  EXPECT_EQ(GetFocus(), GetDlgItem(dialog, IDC_FORMAT));
                  Click(dialog, IDC_CHOOSE);
                  return true;
                },
                [&] { return ItemText(dialog, IDC_PATH) == Wide(out); },
                [&] {
                  Click(dialog, IDC_ACTION);
                  return true;
                }}));
  ASSERT_EQ(questions_.asked.size(), 2u);
  EXPECT_EQ(questions_.asked[0].kind, "folder");
  EXPECT_EQ(UnixLines(questions_.asked[1].text).rfind("2 Dateien extrahiert\n", 0), 0u)
      << questions_.asked[1].text;
  EXPECT_EQ(ReadFile(out + "\\A_1000_10FF_1000.BIN"), Program());
  EXPECT_EQ(ReadFile(out + "\\B_2000_20FF_2000.BIN"), std::vector<uint8_t>(256, 'b'));

  // Both lines dragged out together, and a dump line among them left out.
  const std::vector<std::string> written =
      app_->DragOutLines(Page::kDvhd, {0, 1, 5}, TempDir());
  ASSERT_EQ(written.size(), 2u);
  EXPECT_EQ(FileNameOfPath(written[1]), "B_2000_20FF_2000.BIN");
  EXPECT_EQ(ReadFile(written[0]), Program());
}

TEST_F(BatchTest, TheViewerSwitchesBetweenItsViews) {
  StartWith({PcFile("A_1000_10FF_1000.BIN", Program())});
  ClickLine(0);
  HWND viewer = nullptr;
  WideLines hex, z80, text;
  EXPECT_TRUE(RunModal(
      [&] { ChooseItem(ContextId::kView); },
      {[&] { return (viewer = DialogWith(IDC_VIEW_CHOICE)) != nullptr; },
       [&] {
         HWND choice = GetDlgItem(viewer, IDC_VIEW_CHOICE);
         EXPECT_TRUE(IsWindowVisible(choice));
         EXPECT_EQ(ItemText(viewer, IDC_VIEW_LABEL), L"Ansicht:");
         EXPECT_EQ(ComboTexts(choice),
                   (WideLines{L"Hex", L"Z80-Code", L"Text", L"BASIC", L"Bild"}));
         // A program opens as Z80 code, without the hex dump's header.
         EXPECT_EQ(ItemText(viewer, IDC_VIEW_CHOICE), L"Z80-Code");
         EXPECT_EQ(ItemText(viewer, IDC_VIEWER_HEADER), L"");
         z80 = ListLines(GetDlgItem(viewer, IDC_VIEWER_LIST));
         Choose(viewer, IDC_VIEW_CHOICE, 0);
         EXPECT_EQ(ItemText(viewer, IDC_VIEWER_HEADER), Wide(ViewerDialog::kHeader));
         hex = ListLines(GetDlgItem(viewer, IDC_VIEWER_LIST));
         Choose(viewer, IDC_VIEW_CHOICE, 2);
         text = ListLines(GetDlgItem(viewer, IDC_VIEWER_LIST));
         Click(viewer, IDC_CLOSE);
         return true;
       }}));
  ASSERT_FALSE(z80.empty());
  EXPECT_EQ(z80[0].rfind(L"1000  C3 00 10", 0), 0u) << Utf8(z80[0]);
  EXPECT_NE(z80[0].find(L"JP   1000h"), std::wstring::npos) << Utf8(z80[0]);
  ASSERT_FALSE(hex.empty());
  EXPECT_NE(hex[0].find(L"C3 00 10"), std::wstring::npos) << Utf8(hex[0]);
  ASSERT_FALSE(text.empty());
  EXPECT_NE(text, hex);
  EXPECT_NE(text, z80);
}

TEST_F(BatchTest, TheCpmAddQuestionTakesAcceptAllForTheRest) {
  MemoryDevice& medium = AddModule();
  EmptyCpmDirectories(medium);
  PutCpmFile(medium, 0, {"HELLO   COM", 10, 16, 1});
  Start();
  SwitchTab(Page::kCpm);
  Button(Page::kCpm, IDC_DRIVE_C);
  ASSERT_EQ(Lines(Page::kCpm).size(), 1u);
  questions_.for_all = {true};
  Drop(List(Page::kCpm), {Wide(PcFile("EINS.DAT", std::vector<uint8_t>(300, '1'))),
                          Wide(PcFile("ZWEI.DAT", std::vector<uint8_t>(200, '2')))});
  EXPECT_TRUE(PumpUntil([&] { return questions_.asked.size() >= 2; }, 5000));
  // One question with the button, none for ZWEI.DAT: the next box is the
  // summary.
  EXPECT_EQ(questions_.shown_with_all, 1);
  ASSERT_EQ(questions_.asked.size(), 2u);
  EXPECT_NE(questions_.asked[0].text.find("EINS    DAT"), std::string::npos)
      << questions_.asked[0].text;
  EXPECT_EQ(UnixLines(questions_.asked[1].text).rfind("2 Dateien hinzugef\u00fcgt\n", 0),
            0u)
      << questions_.asked[1].text;
  EXPECT_EQ(Lines(Page::kCpm).size(), 3u);
  ExpectWindowMirrorsUiState();
}

TEST_F(BatchTest, TheTaskDialogOffersAcceptAllBesideYesAndNo) {
  AddModule();
  Start();
  const MessageBox box =
      QuestionBox("Achtung", "Datei EINS.DAT hinzuf\u00fcgen?\r\nZweite Zeile",
                  Buttons::kYesNo, Icon::kQuestion, Answer::kNo, Question::kGuardsMedium);
  for (const auto& [button, answer, all] :
       {std::tuple{kAcceptAllButton, Answer::kYes, true},
        std::tuple{static_cast<int>(IDNO), Answer::kNo, false},
        std::tuple{static_cast<int>(IDYES), Answer::kYes, false}}) {
    Answer got = Answer::kCancel;
    bool for_all = !all;
    HWND dialog = nullptr;
    EXPECT_TRUE(RunModal(
        [&] { got = system_questions_.ShowWithAll(box, kAcceptAll, &for_all); },
        {Find(L"Achtung", dialog), [&] {
           EXPECT_NE(FindChildWithText(dialog, L"Alle \u00fcbernehmen"), nullptr);
           EXPECT_NE(FindChildWithText(dialog, L"&Ja"), nullptr);
           EXPECT_NE(FindChildWithText(dialog, L"&Nein"), nullptr);
           Click(dialog, button);
           return true;
         }}));
    EXPECT_EQ(got, answer) << button;
    EXPECT_EQ(for_all, all) << button;
  }
}

// Screenshots of the batches (not part of the test run: win/tools/shots
// runs it with SEKTORIX_SHOT_DIR set): the context menu of two selected
// files, the extract dialog of several files, the add dialog in a drop of
// several, the task dialog with "Alle übernehmen", the viewer in its Z80 and
// Text views.
class BatchShotTest : public BatchTest {};

TEST_F(BatchShotTest, DISABLED_Batches) {
  if (ShotFolder().empty()) GTEST_SKIP() << "SEKTORIX_SHOT_DIR fehlt";
  std::vector<uint8_t> text = Bytes(
      "Sektorix liest Z80-Code und Text.\r\n\r\nZeile 3\tmit Tabulator\r\n"
      "Zeile 4 endet mit CR\rZeile 5 endet mit LF\n\x01 ein Steuerzeichen\r\n");
  std::vector<uint8_t> program = {0x31, 0x00, 0x20, 0x21, 0x23, 0x10, 0x7E, 0xB7, 0x28,
                                  0x06, 0xCD, 0x18, 0x10, 0x23, 0x18, 0xF6, 0x3E, 0x0D,
                                  0xCD, 0x18, 0x10, 0xC3, 0x00, 0x00, 0xF5, 0xDB, 0x02,
                                  0xE6, 0x01, 0x28, 0xFA, 0xF1, 0xD3, 0x03, 0xC9};
  for (char c : std::string("HALLO WELT")) program.push_back(static_cast<uint8_t>(c));
  program.push_back(0);
  char end[5];
  std::snprintf(end, sizeof end, "%04zX", 0x1000 + program.size() - 1);
  StartWith({PcFile(std::string("HALLO_1000_") + end + "_1000.BIN", program),
             PcFile("B_2000_20FF_2000.BIN", std::vector<uint8_t>(256, 'b')),
             PcFile("C_3000_30FF_3000.BIN", std::vector<uint8_t>(256, 'c'))});
  {
    ImportDialog add(*app_);
    std::snprintf(end, sizeof end, "%04zX", 0x2000 + text.size() - 1);
    add.SetPath(PcFile(std::string("LIESMICH_2000_") + end + "_2000.BIN", text));
    add.SetTypeIndex(2);  // T
    ASSERT_TRUE(add.Add());
    window_.UpdateAll();
  }
  SetWindowPos(window_.hwnd(), nullptr, 20, 20, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
  SetForegroundWindow(window_.hwnd());

  // The context menu of two selected files, opened by the menu key.
  ClickLine(1);
  ClickLine(2, MK_SHIFT);
  SetFocus(List());
  HWND popup = nullptr;
  RunModal(
      [&] { SendMessageW(List(), WM_CONTEXTMENU, reinterpret_cast<WPARAM>(List()), -1); },
      {[&] { return (popup = FindWindowW(L"#32768", nullptr)) != nullptr; },
       [&] {
         Shoot(popup, L"context-menu");
         Shoot(window_.hwnd(), L"context-menu-window");
         EndMenu();
         return true;
       }});

  // "Extrahieren..." of the two: format and folder.
  questions_.paths = {TempDir()};
  HWND dialog = nullptr;
  RunModal([&] { ChooseItem(ContextId::kExtract); },
           {[&] { return (dialog = DialogWith(IDC_PROMPT)) != nullptr; },
            [&] {
              Click(dialog, IDC_CHOOSE);
              return true;
            },
            [&] { return !ItemText(dialog, IDC_PATH).empty(); },
            [&] {
              Shoot(dialog, L"extract-several");
              Click(dialog, IDC_CLOSE);
              return true;
            }});

  // The viewer of the program (Z80-Code) and of the text (Text).
  for (const auto& [line, name] :
       {std::pair{0, L"viewer-z80"}, std::pair{3, L"viewer-text"}}) {
    ClickLine(line);
    RunModal([&] { ChooseItem(ContextId::kView); },
             {[&] { return (dialog = DialogWith(IDC_VIEW_CHOICE)) != nullptr; },
              [&] {
                Shoot(dialog, name);
                Click(dialog, IDC_CLOSE);
                return true;
              }});
  }

  // A drop of two files: the add dialog of the first, in the batch.
  const std::vector<std::wstring> paths = {
      Wide(PcFile("D_4000_40FF_4000.BIN", std::vector<uint8_t>(256, 'd'))),
      Wide(PcFile("E_5000_50FF_5000.BIN", std::vector<uint8_t>(256, 'e')))};
  bool done = false;
  RunModal(
      [&] {
        Drop(List(), paths);
        PumpUntil([&] { return done; }, 10000);
      },
      {Find(L"Hinzuf\u00fcgen ...", dialog),
       [&] {
         Shoot(dialog, L"add-dialog-batch");
         Click(dialog, IDC_CLOSE);
         return true;
       },
       [&] {
         dialog = FindDialog(L"Hinzuf\u00fcgen ...");
         return dialog != nullptr &&
                ItemText(dialog, IDC_BATCH_POSITION) == L"Datei 2 von 2";
       },
       [&] {
         Click(dialog, IDC_CLOSE);
         done = true;
         return true;
       }});
  Pump(300);

  // The CP/M add question with "Alle übernehmen" (the task dialog).
  // Its box as the CP/M add asks it.
  const MessageBox box =
      QuestionBox("Anfrage", CpmAddQuestion("EINS    DAT", 'C'), Buttons::kYesNo,
                  Icon::kQuestion, Answer::kNo, Question::kGuardsMedium);
  bool for_all = false;
  RunModal([&] { system_questions_.ShowWithAll(box, kAcceptAll, &for_all); },
           {Find(L"Anfrage", dialog), [&] {
              Shoot(dialog, L"task-dialog-accept-all");
              Click(dialog, IDNO);
              return true;
            }});
}

}  // namespace
}  // namespace sektorix::win::test
