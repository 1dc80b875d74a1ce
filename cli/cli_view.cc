/*
 * Stands in for the window: message boxes are answered from the flags, while the choosers and the
 * input box hand out values queued beforehand. Show tests silence first, then the declined offer
 * to initialize, and only then prints and decides by the kind of question.
 */
#include "cli/cli_view.h"

#include <ostream>

#include "cli/command.h"
#include "cli/terminal_text.h"

namespace sektorix {

// The captions are compared exactly, so rewording one in the texts stops it from counting as a
// failure.
bool CliView::IsFailure(const MessageBox& box) {
  if (box.buttons != Buttons::kOk) return false;
  return box.caption == "Fehler" || box.caption == "Problem" ||
         box.caption == "Längenfehler" || box.caption == "Eintrag nicht gefunden";
}

void CliView::Refused() {
  refused_ = true;
  // The report is optional; refused() works without it.
  if (report_ != nullptr) report_->refused = true;
}

Answer CliView::Show(const MessageBox& box) {
  const bool yes_no = box.buttons != Buttons::kOk;
  if (silent_) return yes_no ? Answer::kNo : Answer::kOk;
  // The offer is known only by its wording: rfind with position 0 tests for a prefix. It returns
  // before printing and without Refused(), so declining does not affect the exit status.
  if (decline_initialization_ && box.caption == "Anfrage" &&
      (box.text.rfind("Der Datenträger ist nicht für ", 0) == 0 ||
       box.text == "Wirklich einrichten?")) {
    return Answer::kNo;
  }
  err_ << TerminalLine(box.caption) << ": " << TerminalText(PlainLines(box.text)) << "\n";
  if (IsFailure(box) && report_ != nullptr) report_->failure_shown = true;
  if (!yes_no) return Answer::kOk;
  const Answer no = box.buttons == Buttons::kYesNoCancel ? Answer::kCancel : Answer::kNo;
  switch (box.question) {
    case Question::kFirstOfTwo:
    case Question::kConfirmsNewFile:
      return Answer::kYes;
    case Question::kOverridesRecognition:
      if (!force_) {
        err_ << "Fehler: Ein nicht erkanntes Image wird nur mit --yes und --force "
                "zurückgeschrieben."
             << "\n";
        Refused();
        return no;
      }
      [[fallthrough]];
    case Question::kGuardsMedium:
    case Question::kReplacesFile:
      // Entries are not cleared during the life of this object, so each caption and text gets Yes
      // once.
      if (yes_ && answered_.insert(box.caption + "\n" + box.text).second) {
        ++confirmed_;
        return Answer::kYes;
      }
      // With --yes the refusal comes from a repeated question, and this hint would mislead.
      if (box.question == Question::kReplacesFile && !yes_) {
        err_
            << "Fehler: Unter diesem Namen steht schon etwas (eine Datei oder ein Link); "
               "ersetzt wird es nur mit --yes."
            << "\n";
      }
      Refused();
      return no;
    case Question::kNone:
      break;
  }
  return no;
}

std::string CliView::InputBox(const std::string& /*caption*/,
                              const std::string& /*prompt*/) {
  if (inputs.empty()) return "";
  std::string s = inputs.front();
  inputs.pop_front();
  return s;
}

// Takes from the same queue as ChooseSaveFile, so `files` must be in the order the flow asks: with
// "a", "b", an open followed by a save gets "a", then "b".
std::optional<std::string> CliView::ChooseOpenFile(
    const std::string& /*title*/, const std::vector<FileFilter>& /*filters*/) {
  if (files.empty()) return std::nullopt;
  std::string s = files.front();
  files.pop_front();
  return s;
}

std::optional<std::string> CliView::ChooseSaveFile(
    const std::string& /*title*/, const std::vector<FileFilter>& /*filters*/,
    const std::string& /*proposed*/) {
  // The proposed name is not used as a fallback; an empty queue cancels.
  if (files.empty()) return std::nullopt;
  std::string s = files.front();
  files.pop_front();
  return s;
}

std::optional<std::string> CliView::ChooseFolder(const std::string& /*title*/,
                                                 const std::string& /*prompt*/) {
  if (folders.empty()) return std::nullopt;
  std::string s = folders.front();
  folders.pop_front();
  return s;
}

}  // namespace sektorix
