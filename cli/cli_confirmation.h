// The command line's answer to the use cases' questions (app/ops/talk.h):
// every box is printed to stderr; a question that guards a change of the
// medium or the replacing of a PC file, and the first of two before a
// change, are answered Yes only with --yes (without it the second is never
// asked), one that writes against the recognition (an unrecognized image)
// only with --yes and --force; one that only confirms a new PC file is taken
// as Yes. Failure and refusal boxes are told to the command's report (exit
// status 1).
//
// Usage:
//   CliConfirmation confirm(err, options.yes, report);
//   confirm.set_force(args.force);
//   ops::MarkDvhdFile(session, Talk{confirm, log}, reopen, row);
//   for (const auto& file : batch) { confirm.NextItem(); ... }  // a batch
#ifndef SEKTORIX_CLI_CLI_CONFIRMATION_H_
#define SEKTORIX_CLI_CLI_CONFIRMATION_H_

#include <iosfwd>
#include <set>
#include <string>

#include "app/ops/talk.h"

namespace sektorix {

struct CommandReport;

class CliConfirmation : public Confirmation {
 public:
  CliConfirmation(std::ostream& err, bool yes, CommandReport& report)
      : err_(err), yes_(yes), report_(report) {}

  // --force: questions of kind kOverridesRecognition may be answered Yes.
  void set_force(bool force) { force_ = force; }
  // While silent, nothing is printed and every question is answered No (the
  // opening sequence of a command that only reads asks nothing).
  void set_silent(bool silent) { silent_ = silent; }
  // While quiet, the boxes are answered as usual but not printed (a batch
  // prints one line per file instead, with the reason of a refusal).
  void set_quiet(bool quiet) { quiet_ = quiet; }

  Answer Confirm(const MessageBox& box) override;

  // --yes answers each guarding question once; asked again (a medium that
  // cannot be initialized asks again) it is answered No. A batch starts
  // every further item with NextItem(), so that --yes answers the same
  // question for each item once: yes to all.
  void NextItem() { answered_.clear(); }

  // A guarding question was answered No for want of --yes.
  bool refused() const { return refused_; }
  // Guarding questions answered Yes so far.
  int confirmed() const { return confirmed_; }

 private:
  void Refused();

  std::ostream& err_;
  bool yes_;
  CommandReport& report_;
  bool force_ = false;
  bool silent_ = false;
  bool quiet_ = false;
  bool refused_ = false;
  int confirmed_ = 0;
  std::set<std::string> answered_;
};

}  // namespace sektorix

#endif  // SEKTORIX_CLI_CLI_CONFIRMATION_H_
