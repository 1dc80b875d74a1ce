// The dialog shells over the App's dialog models on an in-memory module:
// each shows its model, hands the buttons and typed texts to it (seen by
// what the model then does), follows its changes and ends when it is closed.
#include "win/ui/dialogs.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "app/ops/dvhd_ops.h"
#include "core/cpm/cpm_volume.h"
#include "core/dvhd/listing.h"
#include "core/viewer/dump.h"
#include "tests/support/core/fixtures.h"
#include "tests/windows/ui/bound_window.h"
#include "win/resource.h"
#include "win/ui/text.h"

namespace sektorix::win::test {
namespace {

// Leaves each test with a running App, a shown window and one DVHD file, so that dialog models can
// be built from Row() at once. A fatal failure in SetUp keeps the test body from running.
class DialogTest : public BoundWindowTest {
 protected:
  // A recognized module with one DVHD file, LIESMICH (a text from 0000h),
  // shown in the window.
  void SetUp() override {
    // The medium is prepared in full before Start, because the App reads it in the opening
    // sequence.
    medium_ = &AddModule();
    EmptyCpmDirectories(*medium_);
    Start();
    ImportDialog add(*app_);
    add.SetPath(MakePcFile("LIESMICH_0000_00FF_0000.BIN", PatternBytes(256, 4)));
    // Choice 2 is the type T: the rename test finds it preselected and the export test sees the
    // letter.
    add.SetTypeIndex(2);
    ASSERT_TRUE(add.Add());
    window_.UpdateAll();
    ASSERT_EQ(app_->dvhd_rows().size(), 1u);
  }
  HWND owner() const { return window_.hwnd(); }
  // Returns a copy of the row as it is now, so a model built after a change to the medium's file
  // has to call it again. at(0) throws when no file is listed.
  DvhdRow Row() const { return app_->dvhd_rows().at(0); }

  // Points into store_, which owns the medium; PutCpmFile can write through it while the App is
  // running.
  MemoryDevice* medium_ = nullptr;
};

using DialogShellTest = DialogTest;

// RunDialog blocks until the dialog ends, so the checks run as steps inside RunModal. The steps
// alternate between conditions that turn true once a window or an answer is there, and actions
// that return true when done. This walks through the action dialog's buttons, its ways to close, a
// marked file and a model closed beforehand.
TEST_F(DialogShellTest, ActionDialogShowsItsModelAndHandsOnTheButtons) {
  DvhdActionDialog model(*app_, Row());
  // The lambdas capture this by reference: the first step of each run stores the handle, and the
  // later steps use it.
  HWND dialog = nullptr;
  questions_.answers = {Answer::kNo};  // the mark's question
  EXPECT_TRUE(RunModal(
      [&] { RunDialog(Instance(), owner(), model); },
      {[&] { return (dialog = FindDialog(L"Welche Aktion?")) != nullptr; },
       [&] {
         // Names are shown padded to 16 characters: LIESMICH and 8 spaces. The viewer's title
         // further down has the same padding.
         EXPECT_EQ(ItemText(dialog, IDC_NAME), L"LIESMICH        ");
         EXPECT_EQ(GetFocus(), GetDlgItem(dialog, IDC_CLOSE));
         EXPECT_EQ(GetWindow(dialog, GW_OWNER), owner());
         EXPECT_TRUE(IsWindowEnabled(GetDlgItem(dialog, IDC_SET_MARK)));
         EXPECT_FALSE(IsWindowEnabled(GetDlgItem(dialog, IDC_REMOVE_MARK)));
         Click(dialog, IDC_REMOVE_MARK);  // disabled: nothing
         Click(dialog, IDC_ACTION);       // the extract dialog
         return true;
       },
       [&] { return FindDialog(L"Extrahieren ...") != nullptr; },
       [&] {
         // Posted, not sent, so that the step returns before the extract dialog handles its
         // closing.
         PostMessageW(FindDialog(L"Extrahieren ..."), WM_COMMAND, IDC_CLOSE, 0);
         return true;
       },
       [&] { return FindDialog(L"Extrahieren ...") == nullptr; },
       [&] {
         // The answer No also leaves the action dialog open, which the step after the question
         // checks.
         Click(dialog, IDC_SET_MARK);  // its question, answered No: nothing written
         return true;
       },
       [&] { return questions_.asked.size() == 1; },
       [&] {
         EXPECT_TRUE(IsWindowVisible(dialog));
         // The viewer opens while RunDialog is still running, so the next steps look for it by its
         // title and expect the first dialog to be hidden by then.
         Click(dialog, IDC_SHOW_DUMP);  // closes this dialog, opens the viewer
         return true;
       },
       [&] { return FindDialog(L"LIESMICH        ") != nullptr; },
       [&] {
         EXPECT_FALSE(IsWindowVisible(dialog));
         PostMessageW(FindDialog(L"LIESMICH        "), WM_COMMAND, IDC_CLOSE, 0);
         return true;
       }}));
  // The wait for a count of exactly 1 also shows that neither the disabled button nor the extract
  // dialog asked anything; this is the mark's question.
  EXPECT_EQ(questions_.asked[0].caption, "L\u00f6schmarkierung setzen?");
  EXPECT_TRUE(model.closed());
  EXPECT_FALSE(model.on_change);  // the shell gave it back as it found it

  // "&umbenennen": the rename dialog; the action dialog closes after it.
  DvhdActionDialog renaming(*app_, Row());
  EXPECT_TRUE(RunModal(
      [&] { RunDialog(Instance(), owner(), renaming); },
      {[&] { return (dialog = FindDialog(L"Welche Aktion?")) != nullptr; },
       [&] {
         Click(dialog, IDC_RENAME);
         return true;
       },
       [&] { return FindDialog(L"Umbenennen DVHD-File") != nullptr; },
       [&] {
         // Closed without renaming, so the later tests of this body still find LIESMICH. No step
         // clicks the action dialog shut: it has to close by itself for RunDialog to return.
         PostMessageW(FindDialog(L"Umbenennen DVHD-File"), WM_COMMAND, IDC_CLOSE, 0);
         return true;
       }}));
  EXPECT_TRUE(renaming.closed());

  // Escape and the close box close the model.
  for (UINT message : {static_cast<UINT>(WM_COMMAND), static_cast<UINT>(WM_CLOSE)}) {
    DvhdActionDialog again(*app_, Row());
    RunModal([&] { RunDialog(Instance(), owner(), again); },
             {[&] { return (dialog = FindDialog(L"Welche Aktion?")) != nullptr; },
              [&] {
                // The dialog manager turns Escape into WM_COMMAND with IDCANCEL; the close box
                // ends in WM_CLOSE, whose parameters are 0.
                PostMessageW(dialog, message, message == WM_COMMAND ? IDCANCEL : 0, 0);
                return true;
              }});
    EXPECT_TRUE(again.closed());
  }

  // A marked file: only "&wiederherstellen" is offered.
  DvhdActionDialog marking(*app_, Row());
  questions_.answers = {Answer::kYes};
  // Runs on the model alone, without a window. The Yes queued above answers its question, so this
  // time the mark is written.
  marking.SetMark();
  // Must be built after SetMark: a row fetched earlier would still show the file as unmarked, and
  // the two buttons would be enabled the other way round.
  DvhdActionDialog marked(*app_, Row());
  RunModal([&] { RunDialog(Instance(), owner(), marked); },
           {[&] { return (dialog = FindDialog(L"Welche Aktion?")) != nullptr; },
            [&] {
              EXPECT_FALSE(IsWindowEnabled(GetDlgItem(dialog, IDC_SET_MARK)));
              EXPECT_TRUE(IsWindowEnabled(GetDlgItem(dialog, IDC_REMOVE_MARK)));
              Click(dialog, IDC_CLOSE);
              return true;
            }});

  // A model closed already is not shown.
  DvhdActionDialog closed(*app_, Row());
  // RunDialog has to notice this before it creates anything; no step is there to close a window
  // that appeared.
  closed.Close();
  EXPECT_FALSE(ShowsAWindow([&] { RunDialog(Instance(), owner(), closed); }));
}

// Types a name that is too long and picks another type, then follows both from the controls to the
// model and on to the list line in the main window.
TEST_F(DialogShellTest, DvhdRenameTakesTypedNamesAndTypes) {
  DvhdRenameDialog model(*app_, Row());
  HWND dialog = nullptr;
  questions_.answers = {Answer::kYes};
  RunModal([&] { RunDialog(Instance(), owner(), model); },
           {[&] { return (dialog = FindDialog(L"Umbenennen DVHD-File")) != nullptr; },
            [&] {
              HWND name = GetDlgItem(dialog, IDC_NAME);
              EXPECT_EQ(GetFocus(), name);
              EXPECT_EQ(Text(name), L"LIESMICH        ");
              // Selected: typing replaces the name.
              DWORD from = 99, to = 0;
              // EM_GETSEL writes the two ends of the selection through the pointers. The start
              // values 99 and 0 are both wrong for a full selection, which is 0 to 16 here, so a
              // message without effect fails the checks.
              SendMessageW(name, EM_GETSEL, reinterpret_cast<WPARAM>(&from),
                           reinterpret_cast<LPARAM>(&to));
              EXPECT_EQ(from, 0u);
              EXPECT_EQ(to, Text(name).size());
              EXPECT_EQ(SendMessageW(name, EM_GETLIMITTEXT, 0, 0), 16);
              EXPECT_TRUE(GetWindowLongW(name, GWL_STYLE) & ES_UPPERCASE);
              HWND type = GetDlgItem(dialog, IDC_RENAME_TYPE);
              EXPECT_EQ(ComboTexts(type).size(), DvhdTypeChoices().size());
              EXPECT_EQ(ComboTexts(type)[0], L"P = ausf\u00fchrbares Programm");
              // The type T given in SetUp, as an index into the same choices.
              EXPECT_EQ(SendMessageW(type, CB_GETCURSEL, 0, 0), 2);
              // In capitals as the field takes it, cut to 16 as the model keeps it.
              Type(dialog, IDC_NAME, L"neuer_name_zu_lang");
              // 18 characters were typed; the limit of 16 drops the last two, and the field's
              // style makes capitals of the rest.
              EXPECT_EQ(Text(name), L"NEUER_NAME_ZU_LA");
              Choose(dialog, IDC_RENAME_TYPE, 0);
              Click(dialog, IDC_ACTION);
              return true;
            }});
  EXPECT_EQ(model.name(), "NEUER_NAME_ZU_LA");
  EXPECT_EQ(model.type_index(), 0);
  EXPECT_TRUE(model.applied());
  EXPECT_TRUE(model.closed());
  // Renamed on the medium, as a program.
  ASSERT_EQ(Lines(Page::kDvhd).size(), 1u);
  // 22 characters are the number with its gap, 3 + 3, and the 16 of the name, which the new name
  // fills without padding.
  EXPECT_EQ(Lines(Page::kDvhd)[0].substr(0, 22), L"001   NEUER_NAME_ZU_LA");
  EXPECT_NE(Lines(Page::kDvhd)[0].find(L"(P)"), std::wstring::npos);
}

// Tries a name that is taken, then a free one, in a single run of the dialog: the first attempt
// must leave it open with a message, the second must close it.
TEST_F(DialogShellTest, CpmNameShowsTheMessageAndStaysOpenUntilTheNameIsFree) {
  // Written into the medium behind the running App, so the volume is created and read afterwards
  // to get a directory that holds the file.
  PutCpmFile(*medium_, 0, {"README  TXT", 1, 16, 1});
  CpmVolume volume = app_->session().Cpm(kCpmDriveC);
  ASSERT_TRUE(volume.Read());
  // The name comes in padded to 8 characters before the dot; the dialog's title shows it without
  // the padding.
  CpmNameDialog model(volume.directory(), "README  .TXT", 0);
  HWND dialog = nullptr;
  RunModal([&] { RunDialog(Instance(), owner(), model); },
           {[&] { return (dialog = FindDialog(L"Umbenennen: 'README.TXT'")) != nullptr; },
            [&] {
              EXPECT_EQ(SendDlgItemMessageW(dialog, IDC_NAME, EM_GETLIMITTEXT, 0, 0), 8);
              EXPECT_EQ(SendDlgItemMessageW(dialog, IDC_CPM_TYPE, EM_GETLIMITTEXT, 0, 0),
                        3);
              EXPECT_EQ(ItemText(dialog, IDC_CPM_TYPE), L"TXT");
              EXPECT_EQ(ItemText(dialog, IDC_MESSAGE), L"");
              // Moves the focus away from the name field first, so that the check after the
              // message proves that the dialog put it back there.
              SetFocus(GetDlgItem(dialog, IDC_ACTION));
              Click(dialog, IDC_ACTION);  // its own name is taken
              return true;
            },
            [&] { return !model.message().empty(); },
            [&] {
              EXPECT_EQ(ItemText(dialog, IDC_MESSAGE),
                        L"Name bereits vorhanden, anderen verwenden.");
              EXPECT_EQ(GetFocus(), GetDlgItem(dialog, IDC_NAME));
              // Typed in small letters; the model ends up with capitals.
              Type(dialog, IDC_NAME, L"readme2");
              Type(dialog, IDC_CPM_TYPE, L"doc");
              Click(dialog, IDC_ACTION);
              return true;
            }});
  EXPECT_EQ(model.name(), "README2");
  EXPECT_EQ(model.type(), "DOC");
  // The form of a directory entry without the dot: README2 is padded to 8 characters and the 3 of
  // the type follow, 11 in all.
  EXPECT_EQ(model.result(), "README2 DOC");
  EXPECT_TRUE(model.closed());
}

// Follows the add button through its states: disabled without a file, enabled once one is chosen,
// disabled again for a blank name and enabled by a new one. What was typed must then reach the
// DVHD list.
TEST_F(DialogShellTest, ImportShowsTheChosenFileAndEnablesAddWhenTheModelSays) {
  // The umlaut in the folder's name checks that the path survives the way between the model's
  // UTF-8 and the window's UTF-16.
  const std::string folder = TempDir() + "\\\u00dcbertragung";
  ASSERT_TRUE(CreateDirectoryW(Wide(folder).c_str(), nullptr));
  const std::string file = folder + "\\TEST_1000_1FFF_1000.BIN";
  // 1FFF - 1000 + 1 is 4096 bytes, so the content is as long as the addresses in the name say.
  ASSERT_TRUE(WriteFile(file, PatternBytes(4096, 9)));
  // The scripted reply to the file choice that IDC_CHOOSE brings up; without it the wait for a
  // path would not end.
  questions_.paths = {file};
  ImportDialog model(*app_);
  HWND dialog = nullptr;
  RunModal([&] { RunDialog(Instance(), owner(), model); },
           {[&] { return (dialog = FindDialog(L"Hinzuf\u00fcgen ...")) != nullptr; },
            [&] {
              EXPECT_EQ(GetFocus(), GetDlgItem(dialog, IDC_CHOOSE));
              EXPECT_FALSE(IsWindowEnabled(GetDlgItem(dialog, IDC_ACTION)));
              EXPECT_FALSE(IsWindowEnabled(GetDlgItem(dialog, IDC_PATH)));
              // Four characters hold the largest address, FFFF.
              for (int id : {IDC_LOAD, IDC_END, IDC_START})
                EXPECT_EQ(SendDlgItemMessageW(dialog, id, EM_GETLIMITTEXT, 0, 0), 4);
              EXPECT_FALSE(IsWindowVisible(GetDlgItem(dialog, IDC_ACCEPT_ALL)));
              Click(dialog, IDC_CHOOSE);
              return true;
            },
            [&] { return !model.path().empty(); },
            [&] {
              EXPECT_EQ(ItemText(dialog, IDC_PATH), Wide(file));
              DWORD caret = 0;
              // A null second pointer is allowed: just the start of the selection is wanted. With
              // the caret at the end, a path too long for the field shows its file name.
              SendDlgItemMessageW(dialog, IDC_PATH, EM_GETSEL,
                                  reinterpret_cast<WPARAM>(&caret), 0);
              EXPECT_EQ(caret,
                        Text(GetDlgItem(dialog, IDC_PATH)).size());  // its end shows
              EXPECT_EQ(ItemText(dialog, IDC_CRC), Wide(model.crc_text()));
              EXPECT_EQ(ItemText(dialog, IDC_END), L"1FFF");
              EXPECT_EQ(SendDlgItemMessageW(dialog, IDC_ADD_TYPE, CB_GETCURSEL, 0, 0), 0);
              EXPECT_TRUE(IsWindowEnabled(GetDlgItem(dialog, IDC_ACTION)));
              // A name of nothing but spaces counts as empty.
              Type(dialog, IDC_NAME, L"   ");
              EXPECT_FALSE(IsWindowEnabled(GetDlgItem(dialog, IDC_ACTION)));
              Click(dialog, IDC_ACTION);  // disabled: nothing
              // Differs from the 1000 in the file's name, so the list line below shows that the
              // typed address was used.
              Type(dialog, IDC_START, L"1004");
              Choose(dialog, IDC_ADD_TYPE, 2);
              Type(dialog, IDC_NAME, L"HALLO");
              EXPECT_TRUE(IsWindowEnabled(GetDlgItem(dialog, IDC_ACTION)));
              Click(dialog, IDC_ACTION);
              return true;
            }});
  EXPECT_TRUE(model.closed());
  EXPECT_EQ(model.start_text(), "1004");
  EXPECT_EQ(model.type_index(), 2);
  EXPECT_EQ(model.name(), "HALLO");
  // Added as typed.
  const std::vector<std::wstring> lines = Lines(Page::kDvhd);
  ASSERT_EQ(lines.size(), 2u);
  // 37 characters: the number with its gap (6), the name padded to 16, then three addresses of 4
  // digits with a space before each, 15 in all. Number 002 follows LIESMICH.
  EXPECT_EQ(lines[1].substr(0, 37), L"002   HALLO            1000 1FFF 1004");
}

// Reads the file from the medium, hands its bytes to the model and writes them to a PC folder
// under a new name, so the last check covers the whole way from SetUp's import to the exported
// file.
TEST_F(DialogShellTest, ExportShowsTheFileAndTheChosenFolder) {
  const DvhdRow row = Row();
  const FileInfo info = FileInfoOf(row.entry, app_->geometry());
  std::optional<std::vector<uint8_t>> data =
      ops::ReadDvhdFile(app_->session(), app_->talk(), info);
  // Has to come before the dereference below, since a failed read leaves the optional empty.
  ASSERT_TRUE(data.has_value());
  // The bytes move into the model; data must not be used after this line.
  ExportDialog model(*app_, info, std::move(*data));
  const std::string folder = TempDir();
  // The reply to the folder choice, taken when IDC_CHOOSE is clicked.
  questions_.paths = {folder};
  HWND dialog = nullptr;
  RunModal([&] { RunDialog(Instance(), owner(), model); },
           {[&] { return (dialog = FindDialog(L"Extrahieren ...")) != nullptr; },
            [&] {
              EXPECT_EQ(GetFocus(), GetDlgItem(dialog, IDC_NAME));
              EXPECT_EQ(ItemText(dialog, IDC_LOAD), L"0000");
              EXPECT_EQ(ItemText(dialog, IDC_END), L"00FF");
              EXPECT_EQ(ItemText(dialog, IDC_EXPORT_TYPE), L"T");
              // Here the padding is gone: the field proposes a name for a PC file, not the 16
              // characters of the directory.
              EXPECT_EQ(ItemText(dialog, IDC_NAME), L"LIESMICH");
              EXPECT_EQ(ComboTexts(GetDlgItem(dialog, IDC_FORMAT)).size(),
                        ExportDialog::FormatChoices().size());
              EXPECT_EQ(ItemText(dialog, IDC_PATH), L"");
              Choose(dialog, IDC_FORMAT, 0);
              Click(dialog, IDC_CHOOSE);
              return true;
            },
            [&] { return !model.folder().empty(); },
            [&] {
              EXPECT_EQ(ItemText(dialog, IDC_PATH), Wide(folder));
              Type(dialog, IDC_NAME, L"HALLO2");
              Click(dialog, IDC_ACTION);
              return true;
            }});
  EXPECT_EQ(model.format_index(), 0);
  EXPECT_EQ(model.name(), "HALLO2");
  EXPECT_TRUE(model.written());
  EXPECT_TRUE(model.closed());
  // Format 0 writes the plain content: the same 256 bytes that SetUp imported, with no header
  // before them and no padding after.
  EXPECT_EQ(ReadFile(model.TargetPath()), PatternBytes(256, 4));
}

TEST_F(DialogShellTest, ViewerAndCheckShowTheirLines) {
  const std::vector<uint8_t> bytes = PatternBytes(32, 7);
  // 32 bytes make two dump lines of 16, so the second starts at 1000h + 10h = 1010h.
  ViewerDialog viewer("HALLO           ", {DumpLine(bytes.data(), 0x1000),
                                           DumpLine(bytes.data() + 16, 0x1010)});
  HWND dialog = nullptr;
  RunModal([&] { RunDialog(Instance(), owner(), viewer); },
           {[&] { return (dialog = FindDialog(L"HALLO           ")) != nullptr; },
            [&] {
              EXPECT_EQ(ListLines(GetDlgItem(dialog, IDC_VIEWER_LIST)).size(), 2u);
              EXPECT_EQ(ListLines(GetDlgItem(dialog, IDC_VIEWER_LIST))[1],
                        Wide(viewer.shown_lines()[1]));
              EXPECT_FALSE(IsWindowVisible(GetDlgItem(dialog, IDC_VIEW_CHOICE)));
              // No system menu means no close box, which leaves the button and Escape as the ways
              // out tested here.
              EXPECT_FALSE(GetWindowLongW(dialog, GWL_STYLE) & WS_SYSMENU);
              EXPECT_EQ(reinterpret_cast<HFONT>(
                            SendDlgItemMessageW(dialog, IDC_CLOSE, WM_GETFONT, 0, 0)),
                        GetStockObject(ANSI_VAR_FONT));
              EXPECT_EQ(GetFocus(), GetDlgItem(dialog, IDC_CLOSE));
              PostMessageW(dialog, WM_COMMAND, IDCANCEL, 0);  // Escape
              return true;
            }});
  EXPECT_TRUE(viewer.closed());

  // A finding made by hand, so the check dialog can be tested without a damaged medium. The name
  // of 16 letters takes its full width and helps to make the line long.
  CheckFinding outside;
  outside.kind = CheckKind::kDvhdOutsideArea;
  outside.file = CheckFile{3, std::vector<uint8_t>(16, 'M'), false};
  outside.blocks = 32;
  outside.track = 2;
  outside.head = 12;
  outside.sector = 2;
  CheckDialog check({outside});
  RunModal([&] { RunDialog(Instance(), owner(), check); },
           {[&] { return (dialog = FindDialog(L"Pr\u00fcfen")) != nullptr; },
            [&] {
              HWND list = GetDlgItem(dialog, IDC_CHECK_LIST);
              // The single finding takes up two lines in the list.
              EXPECT_EQ(ListLines(list).size(), 2u);
              EXPECT_EQ(FontName(list), L"Courier New");
              RECT client;
              // A client rectangle starts at 0, so right is its width; an extent greater than that
              // makes the list scroll.
              GetClientRect(list, &client);
              // The long line scrolls sideways.
              EXPECT_GT(SendMessageW(list, LB_GETHORIZONTALEXTENT, 0, 0), client.right);
              Click(dialog, IDC_CLOSE);
              return true;
            }});
  EXPECT_TRUE(check.closed());
}

TEST_F(DialogTest, HelpIgnoresEnterAndEscape) {
  std::vector<std::string> lines(32, "Zeile");
  lines[0] =
      "Das Tool dient zum Datenaustausch AC1/LLC2 und PC speziell für DiskOnModule.";
  HWND dialog = nullptr;
  // Two rounds, because a dialog can be closed once: first with its button, then with the close
  // box.
  for (bool close_box : {false, true}) {
    RunModal([&] { ShowHelpDialog(Instance(), owner(), lines); },
             {[&] { return (dialog = FindDialog(L"Kurzanleitung Sektorix")) != nullptr; },
              [&] {
                EXPECT_EQ(ListLines(GetDlgItem(dialog, IDC_HELP_LIST)).size(), 32u);
                // IDOK and IDCANCEL are what the dialog manager makes of Enter and Escape. The
                // button has its own id, IDC_HELP_OK, so the dialog can tell a click from Enter.
                PostMessageW(dialog, WM_COMMAND, IDOK, 0);
                PostMessageW(dialog, WM_COMMAND, IDCANCEL, 0);
                return true;
              },
              [&] {
                // Lets the two posted messages be handled first; without it the dialog would still
                // be visible simply because it had not seen them yet.
                Pump(100);
                EXPECT_TRUE(IsWindowVisible(dialog));
                if (close_box) {
                  PostMessageW(dialog, WM_CLOSE, 0, 0);
                } else {
                  Click(dialog, IDC_HELP_OK);
                }
                return true;
              }});
  }
}

TEST_F(DialogTest, AboutLinksAreUnderlinedBlueAndOpenTheirAddress) {
  const AboutTexts texts{"Sektorix V.1.0",
                         "sektorix@example.org",
                         "mailto:sektorix@example.org?subject=Sektorix%20V.1.0",
                         "example.org/sektorix",
                         "https://example.org/sektorix",
                         "example.net/sektorix",
                         "https://example.net/sektorix"};
  std::vector<std::wstring> opened;
  HWND dialog = nullptr;
  // Asks the dialog as a static control does before it paints: the handler sets the text colour in
  // the given DC, and it is read back from there. A memory DC is enough, as nothing is drawn.
  auto colour = [&](int id) {
    HDC dc = CreateCompatibleDC(nullptr);
    SendMessageW(dialog, WM_CTLCOLORSTATIC, reinterpret_cast<WPARAM>(dc),
                 reinterpret_cast<LPARAM>(GetDlgItem(dialog, id)));
    const COLORREF result = GetTextColor(dc);
    DeleteDC(dc);
    return result;
  };
  RunModal(
      [&] {
        ShowAboutDialog(Instance(), owner(), texts,
                        [&](const std::wstring& url) { opened.push_back(url); });
      },
      {[&] { return (dialog = FindDialog(L"Autor und Download")) != nullptr; },
       [&] {
         EXPECT_EQ(ItemText(dialog, IDC_ABOUT_TITLE), L"Sektorix V.1.0");
         EXPECT_EQ(ItemText(dialog, IDC_MAIL_LINK), L"sektorix@example.org");
         EXPECT_EQ(ItemText(dialog, IDC_WEB_LINK2), L"example.net/sektorix");
         for (int id : {IDC_MAIL_LINK, IDC_WEB_LINK1, IDC_WEB_LINK2}) {
           EXPECT_TRUE(FontUnderlined(GetDlgItem(dialog, id)));
           EXPECT_EQ(colour(id), RGB(0, 0, 255));
         }
         EXPECT_FALSE(FontUnderlined(GetDlgItem(dialog, IDC_ABOUT_TITLE)));
         SetActiveWindow(dialog);
         HWND link = GetDlgItem(dialog, IDC_WEB_LINK1);
         // Sent by hand, so the real mouse pointer need not be over the link. The link under the
         // pointer turns black while the others stay blue.
         SendMessageW(link, WM_MOUSEMOVE, 0, MAKELPARAM(2, 2));
         EXPECT_EQ(colour(IDC_WEB_LINK1), RGB(0, 0, 0));
         EXPECT_EQ(colour(IDC_MAIL_LINK), RGB(0, 0, 255));
         // A nonzero result says that the cursor was set here and default handling must not
         // replace it.
         EXPECT_TRUE(SendMessageW(link, WM_SETCURSOR, reinterpret_cast<WPARAM>(link),
                                  MAKELPARAM(HTCLIENT, WM_MOUSEMOVE)));
         // LoadCursorW returns a shared handle for a system cursor, so comparing handles is
         // enough.
         EXPECT_EQ(GetCursor(), LoadCursorW(nullptr, IDC_HAND));
         SendMessageW(link, WM_MOUSELEAVE, 0, 0);
         EXPECT_EQ(colour(IDC_WEB_LINK1), RGB(0, 0, 255));
         // The order matters: opened is compared as a list, and it holds the full addresses, not
         // the shorter texts shown.
         for (int id : {IDC_WEB_LINK1, IDC_MAIL_LINK}) {
           SendMessageW(dialog, WM_COMMAND, MAKEWPARAM(id, STN_CLICKED),
                        reinterpret_cast<LPARAM>(GetDlgItem(dialog, id)));
         }
         PostMessageW(dialog, WM_COMMAND, IDCANCEL, 0);  // Escape: nothing
         return true;
       },
       [&] {
         Pump(100);
         EXPECT_TRUE(IsWindowVisible(dialog));
         // Unlike the help dialog, this one accepts Enter; Escape, posted in the step before, must
         // have left it open.
         PostMessageW(dialog, WM_COMMAND, IDOK, 0);  // Enter: OK
         return true;
       }});
  EXPECT_EQ(opened, (std::vector<std::wstring>{
                        L"https://example.org/sektorix",
                        L"mailto:sektorix@example.org?subject=Sektorix%20V.1.0"}));
}

}  // namespace
}  // namespace sektorix::win::test
