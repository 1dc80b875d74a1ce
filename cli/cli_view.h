// The command line's answer to the flows' questions: message boxes are
// printed to stderr; a question that guards a change of the medium or the
// replacing of a PC file is answered Yes only with --yes, one that writes
// against the recognition (an unrecognized image) only with --yes and
// --force, one that only confirms a new PC file is taken as Yes. Failure
// and refusal boxes are told to the command's report (exit status 1).
#ifndef SEKTORIX_CLI_CLI_VIEW_H_
#define SEKTORIX_CLI_CLI_VIEW_H_

#include <deque>
#include <functional>
#include <iosfwd>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "app/view.h"

namespace sektorix {

struct CommandReport;

class CliView : public View {
 public:
  CliView(std::ostream& err, bool yes, CommandReport* report = nullptr)
      : err_(err), yes_(yes), report_(report) {}

  // --force: questions of kind kOverridesRecognition may be answered Yes.
  void set_force(bool force) { force_ = force; }

  // A box that reports a failure or a refusal: an OK box captioned "Fehler",
  // "Problem", "Längenfehler" or "Eintrag nicht gefunden".
  static bool IsFailure(const MessageBox& box);

  // While silent, nothing is printed and every question is answered No (the
  // opening sequence of a command that only reads asks nothing).
  void set_silent(bool silent) { silent_ = silent; }

  Answer Show(const MessageBox& box) override;
  std::string InputBox(const std::string& caption, const std::string& prompt) override;
  std::optional<std::string> ChooseOpenFile(
      const std::string& title, const std::vector<FileFilter>& filters) override;
  std::optional<std::string> ChooseSaveFile(const std::string& title,
                                            const std::vector<FileFilter>& filters,
                                            const std::string& proposed) override;
  std::optional<std::string> ChooseFolder(const std::string& title,
                                          const std::string& prompt) override;

  // What the choosers and the input box return next (given by the command's
  // arguments); an empty queue cancels.
  std::deque<std::string> files;
  std::deque<std::string> folders;
  std::deque<std::string> inputs;

  // Dialogs opened by the flows are handed to `on_dialog`, which fills them
  // from the command's arguments and presses their buttons.
  void RunDialog(DialogModel& model) override {
    if (on_dialog) on_dialog(model);
  }
  std::function<void(DialogModel&)> on_dialog;
  // The offer to initialize an unrecognized medium is declined without a
  // word (commands other than init never initialize).
  void set_decline_initialization(bool decline) { decline_initialization_ = decline; }

  // A guarding question was answered No for want of --yes.
  bool refused() const { return refused_; }
  // Guarding questions answered Yes so far.
  int confirmed() const { return confirmed_; }

 private:
  void Refused();

  std::ostream& err_;
  bool yes_;
  CommandReport* report_;
  bool force_ = false;
  bool silent_ = false;
  bool decline_initialization_ = false;
  bool refused_ = false;
  int confirmed_ = 0;
  // --yes answers each guarding question once; asked again in the same run
  // (a medium that cannot be initialized asks again) it is answered No.
  std::set<std::string> answered_;
};

}  // namespace sektorix

#endif  // SEKTORIX_CLI_CLI_VIEW_H_
