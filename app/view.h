// The abstract view the flows talk to. The GUI, the command line and the
// tests each answer it.
#ifndef SEKTORIX_APP_VIEW_H_
#define SEKTORIX_APP_VIEW_H_

#include <optional>
#include <string>
#include <vector>

#include "app/dialog.h"
#include "app/ui_state.h"

namespace sektorix {

enum class Icon { kNone, kInformation, kExclamation, kQuestion, kStop };
enum class Buttons { kOk, kYesNo, kYesNoCancel };
enum class Answer { kOk, kYes, kNo, kCancel };

// What a question decides, so that a non-interactive front end can answer it:
// the command line takes kConfirmsNewFile as Yes, asks --yes for the rest and
// --force in addition for kOverridesRecognition.
enum class Question {
  kNone,             // a notice or a refusal (OK button)
  kFirstOfTwo,       // the first of two questions before a change; Yes only
                     // leads to the second one
  kGuardsMedium,     // answering Yes changes the medium
  kReplacesFile,     // answering Yes replaces an existing PC file
  kConfirmsNewFile,  // only confirms writing a new PC file
  // Answering Yes changes the medium although the check before found
  // nothing it knows (an unrecognized image written back anyway).
  kOverridesRecognition,
};

struct MessageBox {
  std::string caption;  // UTF-8
  std::string text;     // UTF-8; line breaks as in the original ("\r\n", "\n\r")
  Buttons buttons = Buttons::kOk;
  Icon icon = Icon::kNone;
  Answer default_answer = Answer::kOk;
  Question question = Question::kNone;
};

// A message box's text with its line breaks ("\r\n", "\n\r", "\r") as "\n".
std::string PlainLines(const std::string& text);

struct FileFilter {
  std::string description;  // "AC1/LLC2-Imagedateien (*.LCI)"
  std::string pattern;      // "*.LCI"
};

class View {
 public:
  virtual ~View() = default;

  // A part of the UiState changed. The log is shown at once (repainted).
  virtual void Update(UiPart /*part*/) {}
  // Called between the steps of a long operation: repaint, take no commands.
  virtual void Repaint() {}

  virtual Answer Show(const MessageBox& box) = 0;
  // The input box: the entered text, or "" when cancelled.
  virtual std::string InputBox(const std::string& caption, const std::string& prompt) = 0;
  // File and folder choosers: the chosen path, or nullopt when cancelled.
  virtual std::optional<std::string> ChooseOpenFile(
      const std::string& title, const std::vector<FileFilter>& filters) = 0;
  virtual std::optional<std::string> ChooseSaveFile(
      const std::string& title, const std::vector<FileFilter>& filters,
      const std::string& proposed) = 0;
  virtual std::optional<std::string> ChooseFolder(const std::string& title,
                                                  const std::string& prompt) = 0;
  // Shows a dialog modally until model.closed() (see app/dialog.h). The
  // command line and the tests drive models directly and need no window.
  virtual void RunDialog(DialogModel& /*model*/) {}
  // The help and about dialogs (their texts are in app/help_texts.h).
  virtual void ShowHelp() {}
  virtual void ShowAbout() {}
};

}  // namespace sektorix

#endif  // SEKTORIX_APP_VIEW_H_
