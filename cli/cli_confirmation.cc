/*
 * Confirm takes each box through fixed stages: silent mode answers at once, then the box is
 * printed and a failure is noted, and last the kind of question decides between Yes and refusal. A
 * refusal is kept twice: in this object for CliSession::Status, and in the shared report that Run
 * in cli.cc reads.
 */
#include "cli/cli_confirmation.h"

#include <ostream>

#include "app/texts/cli_texts.h"
#include "app/texts/text_lines.h"
#include "cli/options.h"
#include "cli/terminal_text.h"

namespace sektorix {

void CliConfirmation::Refused() {
  refused_ = true;
  report_.refused = true;
}

Answer CliConfirmation::Confirm(const MessageBox& box) {
  const bool yes_no = box.buttons != Buttons::kOk;
  // Returning here leaves the report untouched, so a failure box met while silent does not change
  // the exit status.
  if (silent_) return yes_no ? Answer::kNo : Answer::kOk;
  if (!quiet_) {
    err_ << TerminalLine(box.caption) << ": " << TerminalText(PlainLines(box.text))
         << "\n";
  }
  if (box.NotDone()) report_.failure_shown = true;
  if (!yes_no) return Answer::kOk;
  const Answer no = box.buttons == Buttons::kYesNoCancel ? Answer::kCancel : Answer::kNo;
  switch (box.question) {
    case Question::kConfirmsNewFile:
      return Answer::kYes;
    case Question::kFirstOfTwo:
      // Without --yes the second question would be refused anyway: it is not
      // asked.
      if (yes_) return Answer::kYes;
      Refused();
      return no;
    case Question::kOverridesRecognition:
      if (!force_) {
        if (!quiet_) err_ << "Fehler: " << kForceNeededText << "\n";
        Refused();
        return no;
      }
      [[fallthrough]];
    case Question::kGuardsMedium:
    case Question::kReplacesFile:
      // insert().second is false for a caption and text already answered, so a repeated question
      // falls through to the refusal even with --yes.
      if (yes_ && answered_.insert(box.caption + "\n" + box.text).second) {
        ++confirmed_;
        return Answer::kYes;
      }
      if (box.question == Question::kReplacesFile && !yes_ && !quiet_) {
        err_ << "Fehler: " << kReplaceNeedsYesText << "\n";
      }
      Refused();
      return no;
    case Question::kNone:
      break;
  }
  return no;
}

}  // namespace sektorix
