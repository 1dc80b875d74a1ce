// The dialog shells over fake models: each shows its model, hands the
// buttons and typed texts to it, follows its changes and ends when it is
// closed.
#include "win/ui/dialogs.h"

#include <gtest/gtest.h>

#include <cctype>
#include <string>
#include <utility>
#include <vector>

#include "tests/windows/ui/harness.h"
#include "win/resource.h"
#include "win/ui/text.h"

namespace sektorix::win::test {
namespace {

// The common part of the fake models: caption, closed state, listener and
// the calls made.
template <typename Interface>
class Fake : public Interface {
 public:
  std::string caption = "Titel";
  bool closed = false;
  // Names of the calls in the order they came in. Tests compare the whole list, so an extra,
  // missing or swapped call fails them.
  std::vector<std::string> calls;

  std::string Caption() const override { return caption; }
  bool Closed() const override { return closed; }
  // The state is set before the listener runs, because the listener may ask Closed() at once and
  // must already get true.
  void Close() override {
    calls.push_back("Close");
    closed = true;
    Changed();
  }
  // Holds one listener; a new one replaces the old, and an empty function takes it away.
  void SetChangeListener(std::function<void()> listener) override {
    listener_ = std::move(listener);
  }
  // Does nothing without a listener, so a model can change before a dialog is attached or after it
  // has ended.
  void Changed() {
    if (listener_) listener_();
  }
  // Lets a test check that a dialog took its listener back.
  bool listening() const { return static_cast<bool>(listener_); }

 private:
  std::function<void()> listener_;
};

// Works byte by byte on its own copy. The cast to unsigned char is needed because toupper is
// undefined for negative values, which bytes of UTF-8 letters have where char is signed.
std::string Upper(std::string text) {
  for (char& c : text) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return text;
}

// The mark decides both button states, which are always opposite: unmarked allows setting, marked
// allows removing.
struct FakeAction : Fake<ActionShellModel> {
  bool marked = false;
  std::string Name() const override { return "LIESMICH"; }
  bool DeleteEnabled() const override { return !marked; }
  bool UndeleteEnabled() const override { return marked; }
  void ShowDump() override { calls.push_back("ShowDump"); }
  void Extract() override { calls.push_back("Extract"); }
  // The flag changes before Changed(), so a dialog that asks for the button states from its
  // listener gets the new ones.
  void SetMark() override {
    calls.push_back("SetMark");
    marked = true;
    Changed();
  }
  void RemoveMark() override { calls.push_back("RemoveMark"); }
  // The model ends itself here, so one click on the button leaves two entries, "Rename" and then
  // "Close".
  void Rename() override {
    calls.push_back("Rename");
    Close();
  }
};

// Gives the dialogs a real, visible main window as owner. The events are declared before the
// window that is created with them, so they outlive it.
class DialogTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(window_.Create(Instance(), events_));
    ShowWindow(window_.hwnd(), SW_SHOW);
    Pump();
  }
  HWND owner() const { return window_.hwnd(); }

  RecordingEvents events_;
  MainWindow window_;
};

using DialogShellTest = DialogTest;

TEST_F(DialogShellTest, ActionDialogShowsItsModelAndHandsOnTheButtons) {
  FakeAction model;
  model.caption = "Welche Aktion?";
  HWND dialog = nullptr;
  // The dialog call blocks until the dialog is closed, so the steps look at it and work it from
  // inside its run.
  RunModal([&] { RunActionDialog(Instance(), owner(), model); },
           {[&] { return (dialog = FindDialog(L"Welche Aktion?")) != nullptr; },
            [&] {
              EXPECT_EQ(ItemText(dialog, IDC_NAME), L"LIESMICH");
              EXPECT_EQ(GetFocus(), GetDlgItem(dialog, IDC_CLOSE));
              EXPECT_EQ(GetWindow(dialog, GW_OWNER), owner());
              EXPECT_TRUE(IsWindowEnabled(GetDlgItem(dialog, IDC_SET_MARK)));
              EXPECT_FALSE(IsWindowEnabled(GetDlgItem(dialog, IDC_REMOVE_MARK)));
              Click(dialog, IDC_REMOVE_MARK);  // disabled: nothing
              // This click and the next make two recorded calls, Extract and SetMark. The click
              // before them hits a disabled button and must leave none, so the next step waits for
              // a count of 2.
              Click(dialog, IDC_ACTION);
              Click(dialog, IDC_SET_MARK);
              return true;
            },
            [&] {
              if (model.calls.size() < 2) return false;
              // The model changed: the buttons follow.
              EXPECT_FALSE(IsWindowEnabled(GetDlgItem(dialog, IDC_SET_MARK)));
              EXPECT_TRUE(IsWindowEnabled(GetDlgItem(dialog, IDC_REMOVE_MARK)));
              Click(dialog, IDC_SHOW_DUMP);
              Click(dialog, IDC_RENAME);  // the model closes itself
              return true;
            }});
  // RemoveMark is missing from the list, which shows that the disabled button passed nothing on.
  EXPECT_EQ(model.calls, (std::vector<std::string>{"Extract", "SetMark", "ShowDump",
                                                   "Rename", "Close"}));
  // The dialog must take its listener back when it ends, or a later Changed() would call into a
  // window that is gone.
  EXPECT_FALSE(model.listening());

  // Escape and the close box close the model.
  for (UINT message : {static_cast<UINT>(WM_COMMAND), static_cast<UINT>(WM_CLOSE)}) {
    // A new model for each round, because a closed one stays closed and would not be shown again.
    FakeAction again;
    again.caption = "Welche Aktion?";
    RunModal([&] { RunActionDialog(Instance(), owner(), again); },
             {[&] { return (dialog = FindDialog(L"Welche Aktion?")) != nullptr; },
              [&] {
                // Windows turns Escape in a dialog into WM_COMMAND with IDCANCEL. The message is
                // posted, so this step returns before the dialog handles it and goes away.
                PostMessageW(dialog, message, message == WM_COMMAND ? IDCANCEL : 0, 0);
                return true;
              }});
    // Exactly one Close: ending the dialog must not close the model a second time.
    EXPECT_EQ(again.calls, std::vector<std::string>{"Close"});
  }

  // A model closed already is not shown.
  FakeAction closed;
  // The flag is set directly and not through Close(), so the model is closed before any dialog has
  // seen it.
  closed.closed = true;
  EXPECT_FALSE(ShowsAWindow([&] { RunActionDialog(Instance(), owner(), closed); }));
}

// Stands for a model that does not keep a name as typed but corrects it, so the dialog has to show
// the model's version again.
struct FakeDvhdRename : Fake<DvhdRenameShellModel> {
  std::string name = "LIESMICH";
  int type = 2;
  std::string Name() const override { return name; }
  // Records the text as it arrived and then keeps it in capitals and cut to 16. From
  // "NEUER_NAME_ZU_LANG" with 18 characters it keeps "NEUER_NAME_ZU_LA", and Changed() lets the
  // dialog fetch that.
  void SetName(const std::string& text) override {
    calls.push_back("SetName " + text);
    name = Upper(text).substr(0, 16);
    Changed();
  }
  std::vector<std::string> TypeChoices() const override {
    return {"P = ausführbares Programm", "B = Basic-Programm", "T = Text"};
  }
  int TypeIndex() const override { return type; }
  // Sends no change: the combo box already shows the entry the user chose.
  void SetTypeIndex(int index) override {
    calls.push_back("SetTypeIndex " + std::to_string(index));
    type = index;
  }
  void Apply() override {
    calls.push_back("Apply");
    Close();
  }
};

TEST_F(DialogShellTest, DvhdRenameTakesTypedNamesAndTypes) {
  FakeDvhdRename model;
  model.caption = "Umbenennen DVHD-File";
  HWND dialog = nullptr;
  RunModal([&] { RunDvhdRenameDialog(Instance(), owner(), model); },
           {[&] { return (dialog = FindDialog(L"Umbenennen DVHD-File")) != nullptr; },
            [&] {
              HWND name = GetDlgItem(dialog, IDC_NAME);
              EXPECT_EQ(GetFocus(), name);
              EXPECT_EQ(Text(name), L"LIESMICH");
              // Selected: typing replaces the name.
              DWORD from = 99, to = 0;
              // The start values 99 and 0 differ from the expected 0 and 8, so a message that
              // wrote nothing would fail the checks. 8 is the length of LIESMICH.
              SendMessageW(name, EM_GETSEL, reinterpret_cast<WPARAM>(&from),
                           reinterpret_cast<LPARAM>(&to));
              EXPECT_EQ(from, 0u);
              EXPECT_EQ(to, 8u);
              // The limit holds for keys typed by a user, not for text a program sets. That is how
              // the 18 characters further down still reach the model, which then cuts them.
              EXPECT_EQ(SendMessageW(name, EM_GETLIMITTEXT, 0, 0), 16);
              EXPECT_TRUE(GetWindowLongW(name, GWL_STYLE) & ES_UPPERCASE);
              HWND type = GetDlgItem(dialog, IDC_RENAME_TYPE);
              EXPECT_EQ(ComboTexts(type).size(), 3u);
              EXPECT_EQ(ComboTexts(type)[0], L"P = ausf\u00fchrbares Programm");
              EXPECT_EQ(SendMessageW(type, CB_GETCURSEL, 0, 0), 2);
              // In capitals as the field takes it, cut to 16 as the model keeps it.
              Type(dialog, IDC_NAME, L"neuer_name_zu_lang");
              EXPECT_EQ(Text(name), L"NEUER_NAME_ZU_LA");
              // Entry 0 is the program type; the model started with 2, the text type.
              Choose(dialog, IDC_RENAME_TYPE, 0);
              Click(dialog, IDC_ACTION);
              return true;
            }});
  // There is a single SetName, although the dialog wrote the shortened name back into the field.
  // That write must not come back to the model as if it had been typed.
  EXPECT_EQ(model.calls, (std::vector<std::string>{"SetName NEUER_NAME_ZU_LANG",
                                                   "SetTypeIndex 0", "Apply", "Close"}));
}

// Refuses the first Apply with a message and accepts the second, whatever the name is, so the test
// can see the dialog both stay open and close.
struct FakeCpmName : Fake<CpmNameShellModel> {
  std::string name = "README", type = "TXT", message;
  int applies = 0;
  std::string Name() const override { return name; }
  // Keeps capitals but reports no change, so the model's name may differ in case from what was
  // handed over: "readme2" is kept as "README2".
  void SetName(const std::string& text) override { name = Upper(text); }
  std::string Type() const override { return type; }
  void SetType(const std::string& text) override { type = Upper(text); }
  std::string Message() const override { return message; }
  void Apply() override {
    // On the first call the count becomes 1: the message is set, the dialog is told, and the
    // return skips Close(). On the second it is 2 and the model closes.
    if (++applies == 1) {
      message = "Name bereits vorhanden, anderen verwenden.";
      Changed();
      return;
    }
    Close();
  }
};

TEST_F(DialogShellTest, CpmNameShowsTheMessageAndStaysOpenUntilTheNameIsFree) {
  FakeCpmName model;
  model.caption = "Umbenennen: 'README.TXT'";
  HWND dialog = nullptr;
  RunModal([&] { RunCpmNameDialog(Instance(), owner(), model); },
           {[&] { return (dialog = FindDialog(L"Umbenennen: 'README.TXT'")) != nullptr; },
            [&] {
              // CP/M names have up to 8 characters and their types up to 3, and the fields take no
              // more from the keyboard.
              EXPECT_EQ(SendDlgItemMessageW(dialog, IDC_NAME, EM_GETLIMITTEXT, 0, 0), 8);
              EXPECT_EQ(SendDlgItemMessageW(dialog, IDC_CPM_TYPE, EM_GETLIMITTEXT, 0, 0),
                        3);
              EXPECT_EQ(ItemText(dialog, IDC_CPM_TYPE), L"TXT");
              EXPECT_EQ(ItemText(dialog, IDC_MESSAGE), L"");
              // Moves the focus away from the name field first. Finding it there again after the
              // refusal then shows that the dialog put it back.
              SetFocus(GetDlgItem(dialog, IDC_ACTION));
              Click(dialog, IDC_ACTION);
              return true;
            },
            [&] {
              if (model.applies < 1) return false;
              EXPECT_EQ(ItemText(dialog, IDC_MESSAGE),
                        L"Name bereits vorhanden, anderen verwenden.");
              EXPECT_EQ(GetFocus(), GetDlgItem(dialog, IDC_NAME));
              Type(dialog, IDC_NAME, L"readme2");
              Type(dialog, IDC_CPM_TYPE, L"doc");
              Click(dialog, IDC_ACTION);
              return true;
            }});
  EXPECT_EQ(model.name, "README2");
  EXPECT_EQ(model.type, "DOC");
  EXPECT_TRUE(model.closed);
}

// Everything is empty until a file is chosen. Type -1 means no entry is selected in the combo box.
struct FakeImport : Fake<ImportShellModel> {
  std::string path, crc, load, end, start, name;
  int type = -1;
  bool accepted = false;
  // Fills all values first and reports once at the end, so the dialog never fetches a half-filled
  // state. The file name carries the three addresses that the fields then show.
  void ChooseFile() override {
    calls.push_back("ChooseFile");
    path = "Z:\\tmp\\\u00dcbertragung\\TEST_1000_1FFF_1000.BIN";
    crc = "3A6F";
    load = "1000";
    end = "1FFF";
    start = "1000";
    name = "TEST";
    type = 0;
    accepted = true;
    Changed();
  }
  std::string Path() const override { return path; }
  std::string CrcText() const override { return crc; }
  std::string LoadText() const override { return load; }
  void SetLoadText(const std::string& text) override { load = text; }
  std::string EndText() const override { return end; }
  void SetEndText(const std::string& text) override { end = text; }
  std::string StartText() const override { return start; }
  void SetStartText(const std::string& text) override { start = text; }
  std::vector<std::string> TypeChoices() const override { return {"P", "B", "T"}; }
  int TypeIndex() const override { return type; }
  void SetTypeIndex(int index) override { type = index; }
  std::string Name() const override { return name; }
  // Reports no change, yet AddEnabled() depends on the name. The dialog therefore has to ask for
  // the button state again after it has handed over typed text.
  void SetName(const std::string& text) override { name = text; }
  // Needs an accepted file and a name with at least one character other than a blank. For "   " or
  // an empty name find_first_not_of gives npos, so the answer is false.
  bool AddEnabled() const override {
    return accepted && name.find_first_not_of(' ') != std::string::npos;
  }
  void Add() override {
    calls.push_back("Add");
    Close();
  }
};

TEST_F(DialogShellTest, ImportShowsTheChosenFileAndEnablesAddWhenTheModelSays) {
  FakeImport model;
  model.caption = "Hinzufügen ...";
  HWND dialog = nullptr;
  RunModal([&] { RunImportDialog(Instance(), owner(), model); },
           {[&] { return (dialog = FindDialog(L"Hinzuf\u00fcgen ...")) != nullptr; },
            [&] {
              EXPECT_EQ(GetFocus(), GetDlgItem(dialog, IDC_CHOOSE));
              EXPECT_FALSE(IsWindowEnabled(GetDlgItem(dialog, IDC_ACTION)));
              // The path can be set through the file chooser but not typed.
              EXPECT_FALSE(IsWindowEnabled(GetDlgItem(dialog, IDC_PATH)));
              // Four characters hold a 16-bit address in hexadecimal, such as 1FFF.
              for (int id : {IDC_LOAD, IDC_END, IDC_START})
                EXPECT_EQ(SendDlgItemMessageW(dialog, id, EM_GETLIMITTEXT, 0, 0), 4);
              Click(dialog, IDC_CHOOSE);
              return true;
            },
            [&] {
              if (model.calls.empty()) return false;
              EXPECT_EQ(ItemText(dialog, IDC_PATH),
                        L"Z:\\tmp\\\u00dcbertragung\\TEST_1000_1FFF_1000.BIN");
              // Without a second pointer EM_GETSEL gives the start of the selection. If it equals
              // the text length, the caret stands behind the last character and a long path is
              // scrolled to its file name.
              DWORD caret = 0;
              SendDlgItemMessageW(dialog, IDC_PATH, EM_GETSEL,
                                  reinterpret_cast<WPARAM>(&caret), 0);
              EXPECT_EQ(caret,
                        Text(GetDlgItem(dialog, IDC_PATH)).size());  // its end shows
              EXPECT_EQ(ItemText(dialog, IDC_CRC), L"3A6F");
              EXPECT_EQ(ItemText(dialog, IDC_END), L"1FFF");
              EXPECT_EQ(SendDlgItemMessageW(dialog, IDC_ADD_TYPE, CB_GETCURSEL, 0, 0), 0);
              EXPECT_TRUE(IsWindowEnabled(GetDlgItem(dialog, IDC_ACTION)));
              // A name of blanks alone must disable the button at once, with no Changed() from the
              // model; the real name further down enables it again.
              Type(dialog, IDC_NAME, L"   ");
              EXPECT_FALSE(IsWindowEnabled(GetDlgItem(dialog, IDC_ACTION)));
              Click(dialog, IDC_ACTION);  // disabled: nothing
              Type(dialog, IDC_START, L"1004");
              Choose(dialog, IDC_ADD_TYPE, 2);
              Type(dialog, IDC_NAME, L"HALLO");
              EXPECT_TRUE(IsWindowEnabled(GetDlgItem(dialog, IDC_ACTION)));
              Click(dialog, IDC_ACTION);
              return true;
            }});
  // One Add for two clicks: the one made while the button was disabled never reached the model.
  EXPECT_EQ(model.calls, (std::vector<std::string>{"ChooseFile", "Add", "Close"}));
  EXPECT_EQ(model.start, "1004");
  EXPECT_EQ(model.type, 2);
  EXPECT_EQ(model.name, "HALLO");
}

// Addresses and type are fixed and have no setters, so the dialog can just show them. Format, name
// and folder can change.
struct FakeExport : Fake<ExportShellModel> {
  int format = 0;
  std::string name = "HALLO", folder;
  std::vector<std::string> FormatChoices() const override {
    return {"BIN - reines Binärformat, Adressen im Dateinamen", "HEX - Intel Hex"};
  }
  int FormatIndex() const override { return format; }
  void SetFormatIndex(int index) override { format = index; }
  std::string LoadText() const override { return "1000"; }
  std::string EndText() const override { return "101E"; }
  std::string StartText() const override { return "1000"; }
  std::string TypeText() const override { return "P"; }
  std::string Name() const override { return name; }
  void SetName(const std::string& text) override { name = text; }
  std::string Folder() const override { return folder; }
  // Answers like a folder chooser in which the user picked a folder: the path is stored first,
  // then the dialog is told to fetch it.
  void ChooseFolder() override {
    folder = "Z:\\home\\benutzer\\Dokumente";
    Changed();
  }
  void Extract() override {
    calls.push_back("Extract");
    Close();
  }
};

TEST_F(DialogShellTest, ExportShowsTheFileAndTheChosenFolder) {
  FakeExport model;
  model.caption = "Extrahieren ...";
  HWND dialog = nullptr;
  RunModal([&] { RunExportDialog(Instance(), owner(), model); },
           {[&] { return (dialog = FindDialog(L"Extrahieren ...")) != nullptr; },
            [&] {
              EXPECT_EQ(GetFocus(), GetDlgItem(dialog, IDC_NAME));
              EXPECT_EQ(ItemText(dialog, IDC_LOAD), L"1000");
              EXPECT_EQ(ItemText(dialog, IDC_END), L"101E");
              EXPECT_EQ(ItemText(dialog, IDC_EXPORT_TYPE), L"P");
              EXPECT_EQ(ItemText(dialog, IDC_NAME), L"HALLO");
              EXPECT_EQ(ComboTexts(GetDlgItem(dialog, IDC_FORMAT)).size(), 2u);
              EXPECT_EQ(ItemText(dialog, IDC_PATH), L"");
              // Entry 1 is the Intel Hex format. It differs from the model's starting value 0, so
              // the check at the end shows that the choice was handed on.
              Choose(dialog, IDC_FORMAT, 1);
              Click(dialog, IDC_CHOOSE);
              return true;
            },
            [&] {
              if (model.folder.empty()) return false;
              EXPECT_EQ(ItemText(dialog, IDC_PATH), L"Z:\\home\\benutzer\\Dokumente");
              Type(dialog, IDC_NAME, L"HALLO2");
              Click(dialog, IDC_ACTION);
              return true;
            }});
  EXPECT_EQ(model.format, 1);
  EXPECT_EQ(model.name, "HALLO2");
  EXPECT_EQ(model.calls, (std::vector<std::string>{"Extract", "Close"}));
}

struct FakeLines : Fake<ViewerShellModel> {
  std::vector<std::string> lines;
  std::vector<std::string> Lines() const override { return lines; }
};
struct FakeCheck : Fake<CheckShellModel> {
  std::vector<std::string> lines;
  std::vector<std::string> Lines() const override { return lines; }
};

TEST_F(DialogShellTest, ViewerAndCheckShowTheirLines) {
  FakeLines viewer;
  // The blanks after the name belong to the caption and must appear in the window title, where the
  // dialog is searched for with them.
  viewer.caption = "HALLO           ";
  viewer.lines = {"1000:  21 0D 10 7E | !..~", "1010:  00 00 00 00 | ...."};
  HWND dialog = nullptr;
  RunModal([&] { RunViewerDialog(Instance(), owner(), viewer); },
           {[&] { return (dialog = FindDialog(L"HALLO           ")) != nullptr; },
            [&] {
              EXPECT_EQ(ListLines(GetDlgItem(dialog, IDC_VIEWER_LIST)).size(), 2u);
              EXPECT_EQ(ListLines(GetDlgItem(dialog, IDC_VIEWER_LIST))[1],
                        L"1010:  00 00 00 00 | ....");
              // Without WS_SYSMENU the title bar has no close box, so the test ends this dialog
              // with Escape.
              EXPECT_FALSE(GetWindowLongW(dialog, GWL_STYLE) & WS_SYSMENU);
              EXPECT_EQ(reinterpret_cast<HFONT>(
                            SendDlgItemMessageW(dialog, IDC_CLOSE, WM_GETFONT, 0, 0)),
                        GetStockObject(ANSI_VAR_FONT));
              EXPECT_EQ(GetFocus(), GetDlgItem(dialog, IDC_CLOSE));
              PostMessageW(dialog, WM_COMMAND, IDCANCEL, 0);  // Escape
              return true;
            }});
  EXPECT_TRUE(viewer.closed);

  FakeCheck check;
  check.caption = "Prüfen";
  // Two entries from three literals: the first two join into one long line, which the check of the
  // horizontal extent below needs.
  check.lines = {
      "DVHD: Datei 003 MUSTER: 32 Blöcke ab Spur 2, Kopf 12, Sektor 2 liegen "
      "nicht im Datenbereich des DVHD-Bereichs.",
      "Prüfung beendet: 1 Befund."};
  RunModal([&] { RunCheckDialog(Instance(), owner(), check); },
           {[&] { return (dialog = FindDialog(L"Pr\u00fcfen")) != nullptr; },
            [&] {
              HWND list = GetDlgItem(dialog, IDC_CHECK_LIST);
              EXPECT_EQ(ListLines(list).size(), 2u);
              EXPECT_EQ(FontName(list), L"Courier New");
              RECT client;
              // A list box does not work out the width of its lines itself. Unless the program
              // sets an extent wider than the client area, the end of a long line cannot be
              // scrolled into view.
              GetClientRect(list, &client);
              // The long line scrolls sideways.
              EXPECT_GT(SendMessageW(list, LB_GETHORIZONTALEXTENT, 0, 0), client.right);
              Click(dialog, IDC_CLOSE);
              return true;
            }});
  EXPECT_TRUE(check.closed);
}

TEST_F(DialogTest, HelpIgnoresEnterAndEscape) {
  std::vector<std::string> lines(32, "Zeile");
  lines[0] =
      "Das Tool dient zum Datenaustausch AC1/LLC2 und PC speziell für DiskOnModule.";
  HWND dialog = nullptr;
  // The first round ends the dialog with its own button, the second with the close box. Enter and
  // Escape are tried before that in both.
  for (bool close_box : {false, true}) {
    RunModal([&] { ShowHelpDialog(Instance(), owner(), lines); },
             {[&] { return (dialog = FindDialog(L"Kurzanleitung Sektorix")) != nullptr; },
              [&] {
                EXPECT_EQ(ListLines(GetDlgItem(dialog, IDC_HELP_LIST)).size(), 32u);
                // Enter and Escape reach a dialog as the commands IDOK and IDCANCEL. The help
                // button has an id of its own, IDC_HELP_OK, so the dialog can tell a click on it
                // from the Enter key.
                PostMessageW(dialog, WM_COMMAND, IDOK, 0);
                PostMessageW(dialog, WM_COMMAND, IDCANCEL, 0);
                return true;
              },
              [&] {
                // No event marks a message that was ignored, so the test gives the posted ones 100
                // ms to be handled and then looks whether the dialog is still there.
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
  // After the title come three pairs, the text a link shows and the address it opens. They differ,
  // so the test can tell which of the two is handed to the opener.
  const AboutTexts texts{"Sektorix V.1.0",
                         "sektorix@example.org",
                         "mailto:sektorix@example.org?subject=Sektorix%20V.1.0",
                         "example.org/sektorix",
                         "https://example.org/sektorix",
                         "example.net/sektorix",
                         "https://example.net/sektorix"};
  std::vector<std::wstring> opened;
  HWND dialog = nullptr;
  // Asks for a label's colour the way the label itself does before painting: the dialog gets
  // WM_CTLCOLORSTATIC with a device context and sets the text colour in it. The colour is read
  // before the context is deleted. No pixels are needed, so a memory context will do.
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
        // The opener is passed in and just notes the address, so no browser or mail program starts
        // during the test.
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
         // Hovering turns the link under the mouse black while the others stay blue; leaving it
         // makes it blue again. Both messages are sent by hand, so the result does not depend on
         // where the real mouse is.
         SendMessageW(link, WM_MOUSEMOVE, 0, MAKELPARAM(2, 2));
         EXPECT_EQ(colour(IDC_WEB_LINK1), RGB(0, 0, 0));
         EXPECT_EQ(colour(IDC_MAIL_LINK), RGB(0, 0, 255));
         // A result of TRUE tells Windows that the cursor has been set. Otherwise default handling
         // would go on and could replace the hand with the arrow.
         EXPECT_TRUE(SendMessageW(link, WM_SETCURSOR, reinterpret_cast<WPARAM>(link),
                                  MAKELPARAM(HTCLIENT, WM_MOUSEMOVE)));
         EXPECT_EQ(GetCursor(), LoadCursorW(nullptr, IDC_HAND));
         SendMessageW(link, WM_MOUSELEAVE, 0, 0);
         EXPECT_EQ(colour(IDC_WEB_LINK1), RGB(0, 0, 255));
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
         // Unlike in the help dialog, IDOK ends this one, so Enter works while Escape is ignored.
         PostMessageW(dialog, WM_COMMAND, IDOK, 0);  // Enter: OK
         return true;
       }});
  // The addresses come in the order of the clicks, web link first and mail second. The hover
  // before them opened nothing, and the second web link was not clicked.
  EXPECT_EQ(opened, (std::vector<std::wstring>{
                        L"https://example.org/sektorix",
                        L"mailto:sektorix@example.org?subject=Sektorix%20V.1.0"}));
}

}  // namespace
}  // namespace sektorix::win::test
