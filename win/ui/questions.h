// Every question the window asks the user: message boxes, the input box and
// the file and folder choosers. The window and its dialogs ask only through
// a Questions object, so that tests answer with a scripted one; the program
// uses SystemQuestions, which shows the system's boxes and choosers.
//
// The boxes are the app layer's MessageBox (app/ops/talk.h), the choosers'
// file types its FileFilter (app/window/view.h).
//
//   SystemQuestions questions(main_window);
//   MessageBox box = QuestionBox("Achtung", "Wirklich löschen?", Buttons::kYesNo,
//                                Icon::kQuestion, Answer::kNo, Question::kGuardsMedium);
//   if (questions.Show(box) == Answer::kYes) ...
#ifndef SEKTORIX_WIN_UI_QUESTIONS_H_
#define SEKTORIX_WIN_UI_QUESTIONS_H_

#include "win/ui/windows_first.h"
// The app layer after windows.h and its macros.
#include <optional>
#include <string>
#include <vector>

#include "app/ops/talk.h"
#include "app/window/view.h"

namespace sektorix::win {

class Questions {
 public:
  virtual ~Questions() = default;

  // The button pressed; a box closed otherwise gives the answer of its
  // last button (OK, No, Cancel).
  // A box's texts are UTF-8; its line breaks may be "\r\n", "\n\r", "\r" or
  // "\n" (see MessageLines in win/ui/text.h).
  virtual Answer Show(const MessageBox& box) = 0;
  // A Yes/No box of a batch with one button more, `all_text` ("Alle
  // übernehmen") between Yes and No: that button answers Yes and sets
  // *for_all. By default the box as Show asks it (*for_all stays false).
  virtual Answer ShowWithAll(const MessageBox& box, const std::string& all_text,
                             bool* for_all) {
    (void)all_text;
    *for_all = false;
    return Show(box);
  }
  // The entered text, or "" when cancelled.
  virtual std::string InputBox(const std::string& caption, const std::string& prompt) = 0;
  // The chosen path (UTF-8), or nullopt when cancelled. A file type's
  // patterns are separated by blanks ("*.img *.raw"), as the app gives them.
  virtual std::optional<std::string> ChooseOpenFile(
      const std::string& title, const std::vector<FileFilter>& filters) = 0;
  // `proposed`: a file name, or a path whose folder the chooser opens in. No
  // question when the file exists: the callers ask themselves.
  virtual std::optional<std::string> ChooseSaveFile(
      const std::string& title, const std::vector<FileFilter>& filters,
      const std::string& proposed) = 0;
  // A folder; the prompt is shown in the chooser.
  virtual std::optional<std::string> ChooseFolder(const std::string& title,
                                                  const std::string& prompt) = 0;
};

// The flags of MessageBoxW for a box: its buttons, its icon and its default
// button (No of Yes/No is MB_DEFBUTTON2, Cancel of Yes/No/Cancel
// MB_DEFBUTTON3).
UINT MessageBoxFlags(const MessageBox& box);
// The answer for MessageBoxW's result; 0 (the box failed) gives the answer of
// the box's last button.
Answer AnswerOf(int result, const MessageBox& box);
// A file type's patterns as the system's choosers take them: separated by
// ";" ("*.img;*.raw") where the app separates them by blanks.
std::wstring ChooserPattern(const std::string& pattern);

// The owner of a new modal window: the active window of this thread (the
// modal dialog on top, else the main window); when another program is in
// front, the dialog last active over `fallback`, else `fallback`.
HWND ActiveOwner(HWND fallback);

// The id of the "Alle übernehmen" button in the task dialog of ShowWithAll
// (Yes and No are IDYES and IDNO).
inline constexpr int kAcceptAllButton = 100;

// The text of the folder chooser's prompt as the chooser shows it: broken at
// blanks into lines of at most `width` pixels in the system's message font.
std::wstring PromptLines(const std::wstring& prompt, int width);

// The real questions, owned by the active window (else `main`).
class SystemQuestions : public Questions {
 public:
  explicit SystemQuestions(HWND main = nullptr) : main_(main) {}
  void set_main(HWND main) { main_ = main; }

  Answer Show(const MessageBox& box) override;
  // A task dialog (win/ui/batch_question.cc): it sizes itself to the text as
  // MessageBoxW does and takes a button of its own; where the system has
  // none, the box of Show.
  Answer ShowWithAll(const MessageBox& box, const std::string& all_text,
                     bool* for_all) override;
  std::string InputBox(const std::string& caption, const std::string& prompt) override;
  std::optional<std::string> ChooseOpenFile(
      const std::string& title, const std::vector<FileFilter>& filters) override;
  std::optional<std::string> ChooseSaveFile(const std::string& title,
                                            const std::vector<FileFilter>& filters,
                                            const std::string& proposed) override;
  // Opens in the folder chosen last in this run, else on the desktop, else
  // in the user's profile folder.
  std::optional<std::string> ChooseFolder(const std::string& title,
                                          const std::string& prompt) override;

  // The folder the next folder chooser opens in.
  std::wstring FolderToPropose() const;

 private:
  HWND main_;
  std::wstring last_folder_;
};

}  // namespace sektorix::win

#endif  // SEKTORIX_WIN_UI_QUESTIONS_H_
