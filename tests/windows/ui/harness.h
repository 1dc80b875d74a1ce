// Helpers of the window's tests: reading controls, pumping messages, a
// script that drives a modal window from inside its own message loop, and a
// stand-in for the user's answers (ScriptedQuestions).
//
//   RunModal([&] { RunDialog(instance, main, model); },
//            {[&] { return (dialog = FindDialog(L"Welche Aktion?")) != nullptr; },
//             [&] { Click(dialog, IDC_CLOSE); return true; }});
#ifndef SEKTORIX_TESTS_WINDOWS_UI_HARNESS_H_
#define SEKTORIX_TESTS_WINDOWS_UI_HARNESS_H_

#include "win/ui/windows_first.h"
// The app layer after windows.h and its macros.
#include <deque>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "win/ui/questions.h"

namespace sektorix::win::test {

HINSTANCE Instance();

// Lets the thread's windows handle their messages for `milliseconds`.
void Pump(DWORD milliseconds = 50);
// Pumps until `done` or the time is up; true when done.
bool PumpUntil(const std::function<bool()>& done, DWORD milliseconds = 10000);

std::wstring Text(HWND window);
std::wstring ItemText(HWND dialog, int id);
std::wstring ClassName(HWND window);
std::vector<std::wstring> ListLines(HWND list);
std::vector<std::wstring> ComboTexts(HWND combo);
// A descendant window of `parent` whose text is `text`, else nullptr.
HWND FindChildWithText(HWND parent, const std::wstring& text);
// A visible dialog (#32770) of this thread with this caption, else nullptr.
HWND FindDialog(const std::wstring& caption);
// The text of a status bar part.
std::wstring StatusText(HWND status, int part);
// The face name and underline of a control's font.
std::wstring FontName(HWND control);
bool FontUnderlined(HWND control);

// A click on a button as the button reports it (posted, so that a modal
// window it opens runs in the modal loop of the caller).
void Click(HWND dialog, int id);
// A typed text: the edit's text set (the edit reports EN_CHANGE itself).
void Type(HWND dialog, int id, const std::wstring& text);
// A choice in a combobox as the user makes it (CB_SETCURSEL + CBN_SELCHANGE).
void Choose(HWND dialog, int id, int index);

// Runs `modal`, which shows a modal window and returns when it ends, while
// the steps run one after the other from a timer inside the modal loop: a
// step is called every 20 ms until it returns true. After `timeout` the
// rest is abandoned, a failure is reported, and every window of the thread
// is asked to close. True when every step was done.
bool RunModal(const std::function<void()>& modal,
              const std::vector<std::function<bool()>>& steps, DWORD timeout = 15000);
// True when `call` showed a window of the thread (which is then closed).
bool ShowsAWindow(const std::function<void()>& call);

// Screenshots, for looking at the windows (the disabled ShotTest cases):
// the folder the pictures go to (SEKTORIX_SHOT_DIR, a Windows path), "" when
// none is set.
std::wstring ShotFolder();
// Copies the window's rectangle of the screen into SHOT_DIR/name.bmp (24
// bits), after painting it.
void Shoot(HWND window, const std::wstring& name);
// Shoots the modal window `caption` that `open` shows, then closes it with
// `close` (a control id posted as a command, or WM_CLOSE for 0); `fill` may
// change it before.
void ShootModal(const std::function<void()>& open, const std::wstring& caption,
                const std::wstring& name, int close,
                const std::function<void(HWND)>& fill = {});

// Answers the window's questions from queues and records them. An empty
// queue answers a box with its default, the input box with "" and a chooser
// with "cancelled".
struct ScriptedQuestions : Questions {
  struct Asked {
    std::string kind;  // "box", "input", "open", "save", "folder"
    std::string caption;
    std::string text;
    std::vector<FileFilter> filters;
    MessageBox box;
  };
  std::deque<Answer> answers;
  std::deque<std::string> inputs;
  std::deque<std::optional<std::string>> paths;
  std::vector<Asked> asked;

  Answer Show(const MessageBox& box) override;
  std::string InputBox(const std::string& caption, const std::string& prompt) override;
  std::optional<std::string> ChooseOpenFile(
      const std::string& title, const std::vector<FileFilter>& filters) override;
  std::optional<std::string> ChooseSaveFile(const std::string& title,
                                            const std::vector<FileFilter>& filters,
                                            const std::string& proposed) override;
  std::optional<std::string> ChooseFolder(const std::string& title,
                                          const std::string& prompt) override;

 private:
  std::optional<std::string> NextPath();
};

}  // namespace sektorix::win::test

#endif  // SEKTORIX_TESTS_WINDOWS_UI_HARNESS_H_
