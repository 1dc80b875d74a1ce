// The run of the use cases on the medium named on the command line: the
// session, the confirmation policy and the message log of one command.
#ifndef SEKTORIX_CLI_CLI_SESSION_H_
#define SEKTORIX_CLI_CLI_SESSION_H_

#include <cstddef>
#include <string>
#include <vector>

#include "app/ops/open_ops.h"
#include "app/ops/talk.h"
#include "app/session.h"
#include "cli/cli_confirmation.h"
#include "cli/options.h"

namespace sektorix {

// The message log of a run: the lines the use cases write, printed when a
// command wants them (a use case empties it before it opens the medium
// again).
class CliLog : public MessageLog {
 public:
  void Log(const std::string& line) override { lines_.push_back(line); }
  // Advice for the window's user is no line of the command line.
  void Advise(const std::string& /*line*/) override {}
  void Clear() override { lines_.clear(); }
  const std::vector<std::string>& lines() const { return lines_; }

 private:
  std::vector<std::string> lines_;
};

// One run of the use cases (app/ops) on the medium named on the command
// line: the Session, the confirmation policy and the log. The medium stays
// open (an image file locked) for the whole run. When another program holds
// an image file, the open waits a few seconds (with a line on a terminal)
// and then fails with the program's message.
//
// Usage:
//   CliSession run(global, medium, io, /*read_only=*/false);
//   if (!run.OpenRecognized()) return 1;
//   const auto done = ops::MarkDvhdFile(run.session(), run.talk(), run.reopen(), row);
//   run.FinishWrites();
//   run.PrintNewLog();
class CliSession {
 public:
  CliSession(const GlobalOptions& options, const std::string& medium, CliIo io,
             bool read_only);
  // After a run that wrote to a medium recognized at its opening: a medium
  // that is no longer recognized is reported and makes the command fail. The
  // last opening or fresh read of the changed area tells; only when neither
  // came after the last write does the opening sequence run once more
  // (silently).
  ~CliSession();
  CliSession(const CliSession&) = delete;
  CliSession& operator=(const CliSession&) = delete;

  Session& session() { return session_; }
  const Session& session() const { return session_; }
  CliConfirmation& confirm() { return confirm_; }
  Talk talk() { return {confirm_, log_}; }
  // How the use cases open the medium again after a change: without
  // progress, and (but for init) declining to set up a medium that is no
  // longer recognized, without a word; after a change of the DVHD directory
  // or the disk name, only that is read again (Reopen::changed_area_only).
  ops::Reopen reopen() const;

  // Runs the opening sequence: the drive list's lines, then the opening.
  // `silent`: nothing is asked or printed. Only with `offer_initialization`
  // is an unrecognized medium offered to be set up.
  const ops::OpenOutcome& Open(bool silent, bool offer_initialization = false);
  // Opens and requires a recognized medium; prints the log and returns false
  // otherwise.
  bool OpenRecognized();
  const ops::OpenOutcome& opened() const { return opened_; }
  bool recognized() const { return session_.recognized(); }
  // The run erases the medium on purpose (erase all): it is not expected to
  // be recognized afterwards.
  void set_expects_unrecognized() { expects_unrecognized_ = true; }

  // Flushes what a use case wrote; a failure in the log.
  void FinishWrites();
  const std::vector<std::string>& log() const { return log_.lines(); }
  // Log lines added since Open or the last call, to stderr; returns them.
  std::vector<std::string> PrintNewLog();
  // The whole log, to stderr (why a medium could not be used).
  void PrintLog();
  // Exit status after a use case: 1 when a question was refused for want of
  // --yes.
  int Status(bool done) const { return done && !confirm_.refused() ? 0 : 1; }

 private:
  CliIo io_;
  CliConfirmation confirm_;
  CliLog log_;
  Session session_;
  std::string medium_;
  ops::OpenOutcome opened_;
  size_t log_mark_ = 0;
  bool offer_initialization_ = false;
  bool was_recognized_ = false;
  bool expects_unrecognized_ = false;
};

}  // namespace sektorix

#endif  // SEKTORIX_CLI_CLI_SESSION_H_
