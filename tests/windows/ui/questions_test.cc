// The real questions: MessageBoxW with the box's caption, text, buttons,
// default button and owner; the input box; the choosers (under Wine's
// IFileDialog, whose name field and type list are standard controls).
#include "win/ui/questions.h"

#include <gtest/gtest.h>

#include <string>

#include "tests/windows/ui/bound_window.h"
#include "win/resource.h"
#include "win/ui/input_box.h"
#include "win/ui/text.h"

namespace sektorix::win::test {
namespace {

// Checks both directions of the translation: from a box to the flags for MessageBoxW, and from the
// number MessageBoxW returns back to an Answer.
TEST(MessageBoxFlagsTest, ButtonsIconAndDefaultButton) {
  struct Case {
    Buttons buttons;
    Icon icon;
    Answer default_answer;
    // The complete expected value, not just the bits of interest. A default on the first button
    // adds nothing, because MB_DEFBUTTON1 is zero. No is the second button and gives
    // MB_DEFBUTTON2, while Cancel is the third and gives MB_DEFBUTTON3.
    UINT flags;
  } cases[] = {
      {Buttons::kOk, Icon::kNone, Answer::kOk, MB_OK},
      {Buttons::kOk, Icon::kStop, Answer::kOk, MB_OK | MB_ICONSTOP},
      {Buttons::kOk, Icon::kInformation, Answer::kOk, MB_OK | MB_ICONINFORMATION},
      {Buttons::kYesNo, Icon::kQuestion, Answer::kYes, MB_YESNO | MB_ICONQUESTION},
      {Buttons::kYesNo, Icon::kExclamation, Answer::kNo,
       MB_YESNO | MB_ICONEXCLAMATION | MB_DEFBUTTON2},
      {Buttons::kYesNoCancel, Icon::kQuestion, Answer::kNo,
       MB_YESNOCANCEL | MB_ICONQUESTION | MB_DEFBUTTON2},
      {Buttons::kYesNoCancel, Icon::kNone, Answer::kCancel,
       MB_YESNOCANCEL | MB_DEFBUTTON3},
  };
  for (const Case& c : cases) {
    const MessageBox box =
        QuestionBox("c", "t", c.buttons, c.icon, c.default_answer, Question::kNone);
    // Compared for equality, so a surplus bit fails as well as a missing one.
    EXPECT_EQ(MessageBoxFlags(box), c.flags);
  }
  // A box that failed or was closed otherwise: its last button.
  auto box = [](Buttons buttons) {
    // The default stays No for each button set, so the Cancel and Yes expected below cannot come
    // from the default button.
    return QuestionBox("c", "t", buttons, Icon::kNone, Answer::kNo, Question::kNone);
  };
  EXPECT_EQ(AnswerOf(0, NoticeBox("c", "t")), Answer::kOk);
  EXPECT_EQ(AnswerOf(0, box(Buttons::kYesNo)), Answer::kNo);
  EXPECT_EQ(AnswerOf(IDCANCEL, box(Buttons::kYesNoCancel)), Answer::kCancel);
  EXPECT_EQ(AnswerOf(IDYES, box(Buttons::kYesNoCancel)), Answer::kYes);
}

// Runs the real questions over a started main window, which must own the boxes they open.
class QuestionsTest : public BoundWindowTest {
 protected:
  // The module is added before the window starts. The window is brought to the foreground and its
  // messages are run before a test opens a dialog, because the tests compare GetFocus with the
  // dialogs' controls.
  void SetUp() override {
    AddModule();
    Start();
    SetForegroundWindow(window_.hwnd());
    Pump();
  }

  // A folder of the test's own with an umlaut in its name.
  static std::wstring TestFolder() {
    wchar_t base[MAX_PATH + 1] = {};
    // The path comes back with a trailing backslash, so the folder name is appended directly.
    GetTempPathW(MAX_PATH + 1, base);
    std::wstring folder = std::wstring(base) + L"sektorix-fragen-\u00c4";
    // Fails harmlessly when the folder is already there. Both chooser tests call this and get the
    // same path.
    CreateDirectoryW(folder.c_str(), nullptr);
    return folder;
  }
};

TEST_F(QuestionsTest, MessageBoxShowsTheBoxAndAnswers) {
  // Mixes two kinds of line break on purpose: "\n\r" and a lone "\r" must each come out as one
  // "\r\n", without an empty line between.
  const MessageBox box =
      QuestionBox("Achtung", "Zeile eins\n\rZeile zwei\rZeile drei", Buttons::kYesNo,
                  Icon::kQuestion, Answer::kNo, Question::kNone);
  HWND shown = nullptr;
  // Starts with an answer that neither box offers, so the values checked later must have come from
  // Show.
  Answer answer = Answer::kOk;
  // Show blocks until the box is answered, so the checks run as steps while it is open. The first
  // step yields false until the box exists and leaves its handle in shown for the next one.
  RunModal([&] { answer = system_questions_.Show(box); },
           {[&] { return (shown = FindDialog(L"Achtung")) != nullptr; },
            [&] {
              // 0xFFFF is the control id of a message box's text.
              EXPECT_EQ(ItemText(shown, 0xFFFF),
                        L"Zeile eins\r\nZeile zwei\r\nZeile drei");
              EXPECT_EQ(GetWindow(shown, GW_OWNER), window_.hwnd());
              EXPECT_NE(GetDlgItem(shown, IDYES), nullptr);
              EXPECT_NE(GetDlgItem(shown, IDNO), nullptr);
              EXPECT_EQ(GetDlgItem(shown, IDCANCEL), nullptr);
              // No is the default button and has the focus.
              EXPECT_TRUE(GetWindowLongW(GetDlgItem(shown, IDNO), GWL_STYLE) &
                          BS_DEFPUSHBUTTON);
              EXPECT_FALSE(GetWindowLongW(GetDlgItem(shown, IDYES), GWL_STYLE) &
                           BS_DEFPUSHBUTTON);
              EXPECT_EQ(GetFocus(), GetDlgItem(shown, IDNO));
              Click(shown, IDYES);
              return true;
            }});
  EXPECT_EQ(answer, Answer::kYes);

  // Yes/No/Cancel with Cancel as default, answered by Escape.
  const MessageBox three = QuestionBox("Frage", "Speichern?", Buttons::kYesNoCancel,
                                       Icon::kNone, Answer::kCancel, Question::kNone);
  RunModal([&] { answer = system_questions_.Show(three); },
           {[&] { return (shown = FindDialog(L"Frage")) != nullptr; },
            [&] {
              EXPECT_TRUE(GetWindowLongW(GetDlgItem(shown, IDCANCEL), GWL_STYLE) &
                          BS_DEFPUSHBUTTON);
              // Escape reaches a dialog as this IDCANCEL command. It is posted, so the step
              // returns before the box closes.
              PostMessageW(shown, WM_COMMAND, IDCANCEL, 0);
              return true;
            }});
  EXPECT_EQ(answer, Answer::kCancel);
}

// Covers the ways out of the input box: OK with nothing typed, which must not close it, OK with
// text, three kinds of cancelling, and text beyond the length limit.
TEST_F(QuestionsTest, InputBoxKeepsOpenOnEmptyOkAndGivesTheText) {
  HWND box = nullptr;
  std::string result = "x";
  RunModal(
      [&] {
        result = system_questions_.InputBox("gehe zu Sektor:", "logische Sektornummer:");
      },
      {[&] { return (box = FindDialog(L"gehe zu Sektor:")) != nullptr; },
       [&] {
         EXPECT_EQ(ItemText(box, IDC_INPUT_PROMPT), L"logische Sektornummer:");
         EXPECT_EQ(GetWindow(box, GW_OWNER), window_.hwnd());
         Click(box, IDOK);  // empty: stays open
         return true;
       },
       [&] {
         // Messages are run for a while before looking, so that a box closing in response to the
         // empty OK would be noticed.
         Pump(100);
         EXPECT_TRUE(IsWindowVisible(box));
         // The focus has to be back in the edit field, so that the user can type without clicking
         // there first.
         EXPECT_EQ(GetFocus(), GetDlgItem(box, IDC_INPUT_EDIT));
         Type(box, IDC_INPUT_EDIT, L"1031");
         PostMessageW(box, WM_COMMAND, IDOK, 0);  // Enter
         return true;
       }});
  EXPECT_EQ(result, "1031");

  // Cancel, Escape and the close box give "", whatever was typed; a text
  // longer than 255 characters is cut.
  for (UINT how : {0u, 1u, 2u}) {
    // An empty caption makes the box use its default one, by which the step finds it.
    RunModal([&] { result = system_questions_.InputBox("", "Neuer Diskname:"); },
             {[&] { return (box = FindDialog(kInputBoxDefaultCaption)) != nullptr; },
              [&] {
                // Text is entered before each way of cancelling, so the empty result cannot merely
                // reflect an empty field.
                Type(box, IDC_INPUT_EDIT, L"NAME");
                if (how == 0) Click(box, IDCANCEL);
                if (how == 1) PostMessageW(box, WM_COMMAND, IDCANCEL, 0);
                if (how == 2) PostMessageW(box, WM_CLOSE, 0, 0);
                return true;
              }});
    EXPECT_EQ(result, "") << how;
  }
  RunModal([&] { result = system_questions_.InputBox("Lang", "Text:"); },
           {[&] { return (box = FindDialog(L"Lang")) != nullptr; },
            [&] {
              // An umlaut takes two bytes in UTF-8, so this shows that the limit counts
              // characters: 300 are typed, 255 come back, and those fill 510 bytes.
              Type(box, IDC_INPUT_EDIT, std::wstring(300, L'\u00e4'));
              Click(box, IDOK);
              return true;
            }});
  EXPECT_EQ(Wide(result), std::wstring(kInputBoxMaxLength, L'\u00e4'));
}

// The name field of Wine's chooser (its standard id).
constexpr int kNameField = 1152;

// Follows the proposed folder through two calls: a cancelled choice must leave it alone, a
// confirmed one must replace it.
TEST_F(QuestionsTest, FolderChooserShowsItsPromptAndStartsWhereChosenLast) {
  // Taken before anything is chosen, to be compared again after the cancelled call.
  const std::wstring desktop_or_profile = system_questions_.FolderToPropose();
  EXPECT_FALSE(desktop_or_profile.empty());
  const std::wstring folder = TestFolder();
  const std::string prompt = "Verzeichnis zur Ablage der zu extrahierenden Datei:";
  HWND chooser = nullptr;
  std::optional<std::string> chosen;
  RunModal([&] { chosen = system_questions_.ChooseFolder("Ablageort wählen", prompt); },
           {[&] { return (chooser = FindDialog(L"Ablageort w\u00e4hlen")) != nullptr; },
            [&] {
              // The prompt, broken into lines the chooser shows whole.
              const std::wstring lines = PromptLines(Wide(prompt), 150);
              EXPECT_NE(lines.find(L'\n'), std::wstring::npos);
              // The control is looked up by its broken text, so the width given to PromptLines
              // above must match the one the chooser uses. Other line breaks would find no
              // control.
              EXPECT_NE(FindChildWithText(chooser, lines), nullptr);
              Click(chooser, IDCANCEL);
              return true;
            }});
  EXPECT_FALSE(chosen.has_value());
  EXPECT_EQ(system_questions_.FolderToPropose(), desktop_or_profile);

  RunModal([&] { chosen = system_questions_.ChooseFolder("Ablageort wählen", prompt); },
           {[&] { return (chooser = FindDialog(L"Ablageort w\u00e4hlen")) != nullptr; },
            [&] {
              Type(chooser, kNameField, folder);
              Click(chooser, IDOK);
              return true;
            }});
  ASSERT_TRUE(chosen.has_value());
  EXPECT_EQ(Wide(*chosen), folder);
  EXPECT_EQ(system_questions_.FolderToPropose(), folder);
}

// One existing file serves for opening and for saving over; the last call proposes a new name and
// is cancelled.
TEST_F(QuestionsTest, FileChoosersWithTitleFiltersAndProposedName) {
  const std::wstring folder = TestFolder();
  const std::wstring existing = folder + L"\\SICHERUNG.LCI";
  // CREATE_ALWAYS also copes with a file left behind by an earlier run.
  HANDLE file = CreateFileW(existing.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                            FILE_ATTRIBUTE_NORMAL, nullptr);
  ASSERT_NE(file, INVALID_HANDLE_VALUE);
  // Opened without sharing, so the handle must be closed before the chooser deals with the file.
  CloseHandle(file);
  const std::vector<FileFilter> filters = {{"AC1/LLC2-Imagedateien", "*.LCI"},
                                           {"Alle Dateien (*.*)", "*.*"}};

  HWND chooser = nullptr;
  std::optional<std::string> chosen;
  RunModal(
      [&] {
        chosen = system_questions_.ChooseOpenFile("Image zurückschreiben", filters);
      },
      {[&] { return (chooser = FindDialog(L"Image zur\u00fcckschreiben")) != nullptr; },
       [&] {
         // 1136 is the id of the type list. The first filter is shown with its pattern added; the
         // second already carries "*.*" in its name and is not given it twice.
         EXPECT_EQ(ComboTexts(GetDlgItem(chooser, 1136)),
                   (std::vector<std::wstring>{L"AC1/LLC2-Imagedateien (*.LCI)",
                                              L"Alle Dateien (*.*)"}));
         Type(chooser, kNameField, existing);
         Click(chooser, IDOK);
         return true;
       }});
  ASSERT_TRUE(chosen.has_value());
  EXPECT_EQ(Wide(*chosen), existing);

  // Saving over an existing file asks nothing here: the callers ask.
  RunModal(
      [&] {
        // The proposal is a full path here. The name field must show only its last part, yet
        // confirming it must return the whole path, so the folder has to be taken from the
        // proposal too.
        chosen =
            system_questions_.ChooseSaveFile("Image sichern", filters, Utf8(existing));
      },
      {[&] { return (chooser = FindDialog(L"Image sichern")) != nullptr; },
       [&] {
         EXPECT_EQ(ItemText(chooser, kNameField), L"SICHERUNG.LCI");
         // No step follows to answer a question about overwriting, so the chooser has to close on
         // this click alone.
         Click(chooser, IDOK);
         return true;
       }});
  ASSERT_TRUE(chosen.has_value());
  EXPECT_EQ(Wide(*chosen), existing);

  RunModal(
      [&] {
        // A bare name without a folder is proposed as it stands.
        chosen = system_questions_.ChooseSaveFile("Image sichern", filters, "NEU.LCI");
      },
      {[&] { return (chooser = FindDialog(L"Image sichern")) != nullptr; },
       [&] {
         EXPECT_EQ(ItemText(chooser, kNameField), L"NEU.LCI");
         Click(chooser, IDCANCEL);
         return true;
       }});
  // chosen still held the path from the previous call, so cancelling has to return an empty
  // optional rather than leave the old value.
  EXPECT_FALSE(chosen.has_value());
  DeleteFileW(existing.c_str());
}

}  // namespace
}  // namespace sektorix::win::test
