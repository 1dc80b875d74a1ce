/*
 * Runs one command on one medium: opens it through app_, passes log lines to stderr and, at the
 * end, checks that writing has not made it unrecognizable. The devices app_ opens are wrapped so
 * that writes_ counts the writes that moved bytes; Open notes whether the medium was recognized,
 * and the destructor compares against that. Open or OpenRecognized therefore comes before the
 * printing of new lines. The rest are helpers for the commands: finding a numbered line,
 * registering a subcommand and reading decimal arguments.
 */
#include <chrono>
#include <limits>
#include <ostream>

#include "app/device_open.h"
#include "cli/command.h"
#include "cli/terminal_text.h"
#include "core/device/terminal.h"
#include "core/util/text.h"

namespace sektorix {
namespace {

// An empty drive list, so that app_ is offered no drives besides the medium named on the command
// line.
std::vector<DriveEntry> NoDrives() { return {}; }

// Counts the writes that moved bytes, so that the session knows whether the
// run changed the medium.
class WriteCounter : public SectorDevice {
 public:
  // Owns the wrapped device but only refers to the counter, which must outlive it.
  WriteCounter(std::unique_ptr<SectorDevice> inner, uint64_t& writes)
      : inner_(std::move(inner)), writes_(writes) {}
  IoResult Read(uint64_t offset, void* buffer, size_t length) override {
    return inner_->Read(offset, buffer, length);
  }
  IoResult Write(uint64_t offset, const void* buffer, size_t length) override {
    IoResult r = inner_->Write(offset, buffer, length);
    // Counts by bytes, not by success: a write that fails halfway has still changed the medium.
    if (r.bytes > 0) ++writes_;
    return r;
  }
  std::optional<uint64_t> Length() const override { return inner_->Length(); }
  std::optional<DriveGeometry> Geometry() const override { return inner_->Geometry(); }
  int Flush() override { return inner_->Flush(); }
  bool ReadOnly() const override { return inner_->ReadOnly(); }
  void DropCache(uint64_t offset, uint64_t length) override {
    inner_->DropCache(offset, length);
  }

 private:
  std::unique_ptr<SectorDevice> inner_;
  uint64_t& writes_;
};

}  // namespace

// The opener keeps `this`, so the session must stay at its address while app_ exists.
Session::Session(const GlobalOptions& options, const std::string& medium, CliIo io,
                 bool read_only)
    : io_(io),
      view_(io.err, options.yes, &io.report),
      app_(
          view_,
          [this, read_only](const std::string& path) {
            LockWait wait;
            if (StandardErrorIsTerminal()) {
              const auto seconds =
                  std::chrono::duration_cast<std::chrono::seconds>(wait.timeout).count();
              // std::endl flushes, so the message is visible while the program waits.
              wait.on_wait = [this, path, seconds] {
                io_.err << "Die Imagedatei " << TerminalLine(path)
                        << " wird von einem anderen Programm benutzt; warte bis zu "
                        << seconds << " Sekunden..." << std::endl;
              };
            }
            OpenedDevice opened = OpenMediumPathWaiting(path, read_only, wait);
            // A failed opening is passed on unwrapped, so that the caller still sees the missing
            // device.
            if (opened.device) {
              opened.device =
                  std::make_unique<WriteCounter>(std::move(opened.device), writes_);
            }
            return opened;
          },
          NoDrives) {
  app_.SetMachineType(options.ac1 ? MachineType::kAc1 : MachineType::kLlc2);
  app_.SetCommandLineMedia({medium});
}

// Opens the medium once more after writes, silently and with initialization declined, so that the
// check asks nothing. A destructor cannot return a status, so a loss is handed on through
// io_.report. Skipped if the medium was not recognized to begin with or if losing recognition is
// expected.
Session::~Session() {
  if (writes_ == 0 || !was_recognized_ || expects_unrecognized_ || !app_.drive_open()) {
    return;
  }
  view_.set_silent(true);
  view_.set_decline_initialization(true);
  app_.OpenSelectedDrive();
  if (!app_.recognized()) {
    io_.report.medium_lost = true;
    io_.err << "Fehler: Der Datenträger wird nach dem Schreiben nicht mehr erkannt."
            << "\n";
  }
}

// Silence covers the opening alone, while the choice about initialization stays in force. The mark
// is set behind the opening's lines: PrintNewLog leaves them out, and PrintLog shows them.
void Session::Open(bool silent, bool decline_initialization) {
  view_.set_silent(silent);
  view_.set_decline_initialization(decline_initialization);
  app_.Start();
  view_.set_silent(false);
  log_mark_ = app_.ui().log.size();
  was_recognized_ = app_.recognized();
}

void Session::PrintNewLog() {
  const auto& log = app_.ui().log;
  // A log shorter than the mark has been started afresh: with the mark at 12 and 3 lines present,
  // those 3 are printed.
  if (log.size() < log_mark_) log_mark_ = 0;
  for (size_t i = log_mark_; i < log.size(); ++i) io_.err << TerminalLine(log[i]) << "\n";
  log_mark_ = log.size();
}

void Session::PrintLog() {
  for (const std::string& line : app_.ui().log) io_.err << TerminalLine(line) << "\n";
  log_mark_ = app_.ui().log.size();
}

bool Session::OpenRecognized() {
  Open(/*silent=*/false);
  if (app_.recognized()) return true;
  PrintLog();
  return false;
}

// Compares values, not text: "7" finds "007 NAME". Nine digits at most, since 999999999 fits 32
// bits and ten digits may not. The first match wins; -1 means none.
int FindLineByNumber(const std::vector<std::string>& lines, const std::string& nr) {
  if (nr.empty() || nr.size() > 9 ||
      nr.find_first_not_of("0123456789") != std::string::npos) {
    return -1;
  }
  const uint32_t wanted = ParseDecimal(nr);
  for (size_t i = 0; i < lines.size(); ++i) {
    const std::string& line = lines[i];
    const size_t digits = line.find_first_not_of("0123456789");
    if (digits == 0 || digits == std::string::npos || line[digits] != ' ') continue;
    if (ParseDecimal(line.substr(0, digits)) == wanted) return static_cast<int>(i);
  }
  return -1;
}

CLI::App* AddCommand(CLI::App& cli, const char* name, const char* description,
                     std::string* medium) {
  // `medium` is written during parsing, so it must live until then. MEDIUM is added first and thus
  // precedes the positionals a caller adds.
  CLI::App* command = cli.add_subcommand(name, description);
  command->fallthrough();
  command->add_option("MEDIUM", *medium, "Gerät oder Imagedatei")->required();
  return command;
}

CLI::Validator DecimalNumber() {
  return CLI::Validator(
      [](std::string& v) {
        return !v.empty() && v.find_first_not_of("0123456789") == std::string::npos
                   ? std::string()
                   : std::string(
                         "Erwartet: eine nicht-negative ganze Dezimalzahl "
                         "(z. B. 1031)");
      },
      "ZAHL");
}

uint64_t DecimalValue(const std::string& digits) {
  constexpr uint64_t kMax = std::numeric_limits<uint64_t>::max();
  uint64_t value = 0;
  for (char c : digits) {
    const auto digit = static_cast<uint64_t>(c - '0');
    // Tests before multiplying. At 1844674407370955161 a further 5 gives exactly kMax and passes;
    // a further 6 would overflow and returns kMax.
    if (value > (kMax - digit) / 10) return kMax;
    value = value * 10 + digit;
  }
  return value;
}

}  // namespace sektorix
