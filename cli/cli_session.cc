/*
 * Carries one command from opening the medium to its exit status. Open fills the log and records
 * whether the medium was recognized, use cases then write through the session, and the destructor
 * compares the final state with that record. The log mark set by Open separates the opening's
 * lines from those PrintNewLog shows later.
 */
#include "cli/cli_session.h"

#include <chrono>
#include <ostream>

#include "app/device_open.h"
#include "app/texts/cli_texts.h"
#include "app/texts/medium_texts.h"
#include "cli/terminal_text.h"
#include "core/device/terminal.h"

namespace sektorix {

// The opener passed to the session captures `this` and uses io_, so the object must stay where it
// was built. The waiting line is set up only when stderr is a terminal.
CliSession::CliSession(const GlobalOptions& options, const std::string& medium, CliIo io,
                       bool read_only)
    : io_(io),
      confirm_(io.err, options.yes, io.report),
      session_([this, read_only](const std::string& path) {
        LockWait wait;
        if (StandardErrorIsTerminal()) {
          const auto seconds =
              std::chrono::duration_cast<std::chrono::seconds>(wait.timeout).count();
          wait.on_wait = [this, path, seconds] {
            // A Windows drive waits for its busy volumes and writers.
            if (path.rfind("\\\\.\\", 0) == 0) {
              io_.err << TerminalLine(DriveBusyWaitLine()) << std::endl;
              return;
            }
            io_.err << LockWaitText(TerminalLine(path), seconds) << std::endl;
          };
        }
        return OpenMediumPathWaiting(path, read_only, wait);
      }),
      medium_(medium) {
  session_.set_machine_type(options.ac1 ? MachineType::kAc1 : MachineType::kLlc2);
}

CliSession::~CliSession() {
  // Without a write, a recognized start or a medium still open there is nothing to compare;
  // was_recognized_ stays false until Open has finished.
  if (session_.writes() == 0 || !was_recognized_ || expects_unrecognized_ ||
      !session_.open()) {
    return;
  }
  // What the writes left is known when an opening or a fresh read of the
  // changed area came after them; otherwise the opening sequence runs once
  // more, silently.
  bool recognized = session_.recognized();
  if (!session_.changes_read()) {
    // Silent mode keeps boxes of this extra opening out of the output and the report, and the
    // scratch log leaves the run's own lines alone.
    confirm_.set_silent(true);
    CliLog scratch;
    recognized = ops::OpenMedium(session_, medium_, Talk{confirm_, scratch}, {},
                                 /*offer_initialization=*/false)
                     .recognized;
  }
  if (!recognized) {
    // The command's status is already computed here, but Run reads the report after this
    // destructor, so a 0 still becomes 1.
    io_.report.medium_lost = true;
    io_.err << "Fehler: " << kMediumLostText << "\n";
  }
}

ops::Reopen CliSession::reopen() const {
  ops::Reopen reopen;
  reopen.path = medium_;
  reopen.offer_initialization = offer_initialization_;
  reopen.changed_area_only = true;
  return reopen;
}

const ops::OpenOutcome& CliSession::Open(bool silent, bool offer_initialization) {
  offer_initialization_ = offer_initialization;
  confirm_.set_silent(silent);
  log_.Clear();
  // The drive list of the window names the one medium of the command line.
  for (const std::string& line : DriveListLines(1)) log_.Log(line);
  opened_ = ops::OpenMedium(session_, medium_, talk(), {}, offer_initialization);
  FinishWrites();
  confirm_.set_silent(false);
  // The opening's lines count as seen; a failed opening shows them through PrintLog, which ignores
  // the mark.
  log_mark_ = log_.lines().size();
  was_recognized_ = session_.recognized();
  return opened_;
}

bool CliSession::OpenRecognized() {
  Open(/*silent=*/false);
  if (recognized()) return true;
  PrintLog();
  return false;
}

void CliSession::FinishWrites() { ops::FinishWrites(session_, log_); }

std::vector<std::string> CliSession::PrintNewLog() {
  const auto& log = log_.lines();
  // A log shorter than the mark was emptied in between: with a mark of 12 and 5 lines now,
  // printing restarts at 0 and shows all 5.
  if (log.size() < log_mark_) log_mark_ = 0;
  std::vector<std::string> printed(log.begin() + static_cast<std::ptrdiff_t>(log_mark_),
                                   log.end());
  for (const std::string& line : printed) io_.err << TerminalLine(line) << "\n";
  log_mark_ = log.size();
  return printed;
}

void CliSession::PrintLog() {
  for (const std::string& line : log_.lines()) io_.err << TerminalLine(line) << "\n";
  log_mark_ = log_.lines().size();
}

}  // namespace sektorix
