// The window's parts for a bug report: "Fehler melden" (App::ReportProblem)
// and the offer to start anew as administrator after a raw drive was
// refused for want of rights (App::OfferRestartAsAdministrator).
#include <cerrno>
#include <chrono>
#include <ctime>
#include <filesystem>
#include <memory>
#include <string>
#include <system_error>
#include <vector>

#include "app/ops/diagnose_ops.h"
#include "app/texts/diagnosis_texts.h"
#include "app/texts/image_texts.h"
#include "app/texts/medium_texts.h"
#include "app/texts/window_texts.h"
#include "app/window/app.h"
#include "core/device/pc_files.h"
#include "core/formats/pc_file.h"

namespace sektorix {
namespace {

// The medium the window shows, lent to the diagnosis: read through the
// window's own hold (a second open could be refused by it), never written.
class LentDevice : public SectorDevice {
 public:
  // Holds a reference and owns nothing: the inner device must outlive this object, and destroying
  // the object leaves the window's hold open.
  explicit LentDevice(SectorDevice& inner) : inner_(inner) {}
  IoResult Read(uint64_t offset, void* buffer, size_t length) override {
    return inner_.Read(offset, buffer, length);
  }
  IoResult Write(uint64_t /*offset*/, const void* /*buffer*/,
                 size_t /*length*/) override {
    // Answers with an error and zero bytes without reaching the inner device, whatever that device
    // would allow.
    return {0, EBADF};
  }
  std::optional<uint64_t> Length() const override { return inner_.Length(); }
  std::optional<DriveGeometry> Geometry() const override { return inner_.Geometry(); }
  bool ReadOnly() const override { return true; }

 private:
  SectorDevice& inner_;
};

std::string Utf8(const std::filesystem::path& path) {
  // u8string yields char8_t units, which do not convert to std::string by themselves; the bytes
  // are copied unchanged.
  const std::u8string text = path.u8string();
  return std::string(text.begin(), text.end());
}

// A new folder "Sektorix-Fehlerbericht-YYYYMMDD-HHMMSS" (with "-2", "-3" ...
// when that one is there already) in the system's temporary folder; empty
// when none can be made (`error`).
std::string NewReportFolder(int& error) {
  std::error_code ec;
  const std::filesystem::path temp = std::filesystem::temp_directory_path(ec);
  if (ec) {
    error = ec.value();
    return "";
  }
  const std::time_t now =
      std::chrono::system_clock::to_time_t(std::chrono::system_clock::now());
  char stamp[32] = "";
  // localtime may return null; the stamp then stays empty and the folder name ends in its hyphen.
  if (const std::tm* local = std::localtime(&now)) {
    std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", local);
  }
  const std::string base =
      Utf8(temp / (std::string(kReportFolderName) + "-" + std::string(stamp)));
  // Tries 99 names at most: the plain one for n = 1, then "-2" up to "-99". Anything that exists
  // under a name, file or folder, makes the loop go on.
  for (int n = 1; n < 100; ++n) {
    const std::string folder = n == 1 ? base : base + "-" + std::to_string(n);
    if (PcPathStatus(folder).kind != PcPathKind::kNone) continue;
    bool created = false;
    error = CreatePcFolders(folder, &created);
    if (error != 0) return "";
    // No error but nothing created means the folder appeared after the check above. It is not
    // ours, so the next number is tried.
    if (created) return folder;
  }
  // Set by hand, since the loop can run out with error still 0 and the caller shows this value.
  error = EEXIST;
  return "";
}

std::string Joined(const std::vector<std::string>& lines) {
  std::string text;
  for (const std::string& line : lines) text += line + "\n";
  return text;
}

PcFileStatus WriteReportFile(const std::string& path, const std::string& text) {
  PcWriterCreate file = PcFileWriter::Create(path);
  if (!file.writer) return file.status;
  PcFileStatus status = file.writer->Append(text.data(), text.size());
  // Commit runs only after a complete Append, and the first failure is the status returned.
  if (status.ok()) status = file.writer->Commit();
  return status;
}

bool IsRawDrivePath(const std::string& path) {
  // rfind with position 0 tests the beginning only, so the prefix further inside a path does not
  // count. Both slash spellings of the Windows device prefix match.
  return path.rfind("\\\\.\\", 0) == 0 || path.rfind("//./", 0) == 0;
}

}  // namespace

void App::ReportProblem() {
  SetStatus(StatusPart::kActivity, kReportStatus);
  Repaint();
  // With no medium open, the drive selected in the window is diagnosed, and opener stays empty.
  const std::string medium = session_.open() ? session_.path() : SelectedDevicePath();
  DeviceOpener opener;
  if (session_.open()) {
    SectorDevice* shown = session_.device();
    // The path is ignored: every call wraps the session's device anew. The captured pointer
    // requires the session to stay open until Diagnose returns.
    opener = [shown](const std::string& /*path*/) {
      OpenedDevice lent;
      lent.device = std::make_unique<LentDevice>(*shown);
      lent.read_only = true;
      return lent;
    };
  }
  const ops::DiagnoseOutcome diagnosis =
      ops::Diagnose(medium, SEKTORIX_VERSION, system_diagnosis_, opener);
  SetStatus(StatusPart::kActivity, kReady);

  int error = 0;
  const std::string folder = NewReportFolder(error);
  if (folder.empty()) {
    // No file was involved yet, so a status is put together by hand to let the same failure text
    // serve for the folder.
    PcFileStatus status;
    status.error = error;
    status.step = PcFileStep::kCreate;
    view_.Show(FailureBox(ReportNotWrittenText(kReportCaption, status), Icon::kStop));
    return;
  }
  // All three texts are built before the first file is written, so the saved log does not contain
  // the line about the written report.
  const std::pair<const char*, std::string> files[] = {
      {kReportJsonName, ops::DiagnosisJson(diagnosis)},
      {kReportTextName, Joined(ops::DiagnosisLines(diagnosis))},
      {kReportLogName, Joined(ui_.log)},
  };
  for (const auto& [name, text] : files) {
    const std::string path = JoinPcPath(folder, name);
    const PcFileStatus status = WriteReportFile(path, text);
    if (!status.ok()) {
      view_.Show(FailureBox(ReportNotWrittenText(path, status), Icon::kStop));
      // The first failure ends the report; files written before it stay in the folder.
      return;
    }
  }
  LogLine(ReportWrittenLine(folder));
  if (!view_.OpenFolder(folder)) {
    view_.Show(NoticeBox(kReportCaption, ReportWrittenText(folder), Icon::kInformation));
  }
}

void App::OfferRestartAsAdministrator(const std::string& path, int error) {
  // The view is asked last, only for a raw drive refused with EACCES; other errors and ordinary
  // files never bring up the question.
  if (error != EACCES || !IsRawDrivePath(path) || !view_.OffersRestartAsAdministrator()) {
    return;
  }
  if (view_.Show(QuestionBox(kRequestCaption, kRestartAsAdministratorQuestion,
                             Buttons::kYesNo, Icon::kQuestion, Answer::kYes,
                             Question::kNone)) != Answer::kYes) {
    return;
  }
  if (!view_.RestartAsAdministrator()) LogLine(kRestartAsAdministratorRefusedLine);
}

}  // namespace sektorix
