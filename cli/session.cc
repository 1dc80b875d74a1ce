#include <ostream>

#include "app/device_open.h"
#include "cli/command.h"
#include "core/util/text.h"

namespace sektorix {
namespace {

std::vector<DriveEntry> NoDrives() { return {}; }

}  // namespace

Session::Session(const GlobalOptions& options, const std::string& medium, CliIo io,
                 bool read_only)
    : io_(io),
      view_(io.err, options.yes),
      app_(view_, read_only ? OpenMediumPathReadOnly : OpenMediumPath, NoDrives) {
  app_.SetMachineType(options.ac1 ? MachineType::kAc1 : MachineType::kLlc2);
  app_.SetCommandLineMedia({medium});
}

void Session::Open(bool silent, bool decline_initialization) {
  view_.set_silent(silent);
  view_.set_decline_initialization(decline_initialization);
  app_.Start();
  view_.set_silent(false);
  log_mark_ = app_.ui().log.size();
}

void Session::PrintNewLog() {
  const auto& log = app_.ui().log;
  if (log.size() < log_mark_) log_mark_ = 0;
  for (size_t i = log_mark_; i < log.size(); ++i) io_.err << log[i] << "\n";
  log_mark_ = log.size();
}

void Session::PrintLog() {
  for (const std::string& line : app_.ui().log) io_.err << line << "\n";
  log_mark_ = app_.ui().log.size();
}

bool Session::OpenRecognized() {
  Open(/*silent=*/false);
  if (app_.recognized()) return true;
  PrintLog();
  return false;
}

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
  CLI::App* command = cli.add_subcommand(name, description);
  command->fallthrough();
  command->add_option("MEDIUM", *medium, "Gerät oder Imagedatei")->required();
  return command;
}

}  // namespace sektorix
