// The window's "Fehler melden" and its offer to start anew as
// administrator, driven through a recording view.
#include <gtest/gtest.h>

#include <cerrno>
#include <filesystem>
#include <nlohmann/json.hpp>

#include "app/texts/diagnosis_texts.h"
#include "app/texts/medium_texts.h"
#include "app/window/app.h"
#include "tests/support/app/media.h"
#include "tests/support/app/recording_view.h"
#include "tests/support/core/fixtures.h"

namespace sektorix::testing {
namespace {

namespace fs = std::filesystem;

Diagnosis NoSystem(const std::string& /*medium*/) {
  Diagnosis d;
  d.Add("system").Text("kernel", "Test");
  return d;
}

std::string Text(const std::string& path) {
  const std::vector<uint8_t> bytes = ReadFile(path);
  return std::string(bytes.begin(), bytes.end());
}

// The report of the medium shown: the diagnosis (read through the window's
// own hold, for both machine types) and the log in a new folder, which the
// view shows; the medium stays as it was.
TEST(ReportTest, FehlerMeldenWritesTheDiagnosisAndTheLogIntoANewFolder) {
  MediaStore store;
  MemoryDevice& medium = store.Add("/m/llc2.img", 128000000);
  InitializeStandard(medium, MachineType::kLlc2);
  const std::vector<uint8_t> before = medium.data();
  RecordingView view;
  App app(view, store.Opener(), NoDrives);
  app.set_system_diagnosis(NoSystem);
  app.SetCommandLineMedia({"/m/llc2.img"});
  app.Start();
  ASSERT_TRUE(app.recognized());
  const std::vector<std::string> log = app.ui().log;

  for (bool shown : {true, false}) {
    SCOPED_TRACE(shown);
    view.folders_shown_ok = shown;
    view.opened_folders.clear();
    view.boxes.clear();
    app.Command(menu::kReportProblem);
    ASSERT_EQ(view.opened_folders.size(), 1u);
    const std::string folder = view.opened_folders[0];
    EXPECT_NE(folder.find("Sektorix-Fehlerbericht-"), std::string::npos);
    EXPECT_EQ(Text(folder + "/" + kReportLogName).substr(0, log[0].size()), log[0]);
    const nlohmann::json json =
        nlohmann::json::parse(Text(folder + "/" + kReportJsonName));
    EXPECT_EQ(json["medium"], "/m/llc2.img");
    EXPECT_EQ(json["groups"][0]["facts"]["kernel"], "Test");
    EXPECT_TRUE(json["openings"][0]["recognized"].get<bool>());
    EXPECT_EQ(Text(folder + "/" + kReportTextName).rfind(kDiagnosisTitle, 0), 0u);
    EXPECT_EQ(app.ui().log.back(), ReportWrittenLine(folder));
    // Where the view cannot show the folder, a box names it.
    if (shown) {
      EXPECT_TRUE(view.boxes.empty());
    } else {
      ASSERT_EQ(view.boxes.size(), 1u);
      EXPECT_EQ(view.boxes[0].text, ReportWrittenText(folder));
    }
    fs::remove_all(FsPath(folder));
  }
  EXPECT_EQ(medium.data(), before);
  // The medium is still the window's and still recognized.
  EXPECT_TRUE(app.recognized());
  EXPECT_EQ(store.opens(), 1);
}

// A raw drive refused for want of rights is offered a restart as
// administrator where the view can start one; nothing else is.
TEST(ReportTest, ARefusedRawDriveIsOfferedARestartAsAdministrator) {
  struct Case {
    const char* path;
    int error;
    bool offers;
    Answer answer;
    bool starts;
    int restarts;
    bool asked;
  };
  const Case cases[] = {
      {"\\\\.\\PhysicalDrive1", EACCES, true, Answer::kYes, true, 1, true},
      {"\\\\.\\PhysicalDrive1", EACCES, true, Answer::kYes, false, 1, true},
      {"\\\\.\\PhysicalDrive1", EACCES, true, Answer::kNo, true, 0, true},
      {"\\\\.\\PhysicalDrive1", EACCES, false, Answer::kYes, true, 0, false},
      {"\\\\.\\PhysicalDrive1", EPERM, true, Answer::kYes, true, 0, false},
      {"/m/readonly.img", EACCES, true, Answer::kYes, true, 0, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.path) + " " + std::to_string(c.error));
    RecordingView view;
    view.offers_restart = c.offers;
    view.restart_starts = c.starts;
    view.answers = {c.answer};
    const int error = c.error;
    App app(
        view,
        [error](const std::string&) {
          OpenedDevice refused;
          refused.error = error;
          return refused;
        },
        NoDrives);
    app.SetCommandLineMedia({c.path});
    app.Start();
    EXPECT_EQ(view.restarts, c.restarts);
    const bool asked =
        !view.boxes.empty() && view.boxes.back().text == kRestartAsAdministratorQuestion;
    EXPECT_EQ(asked, c.asked);
    const bool refused_line = app.ui().log.back() == kRestartAsAdministratorRefusedLine;
    EXPECT_EQ(refused_line, c.restarts == 1 && !c.starts);
  }
}

}  // namespace
}  // namespace sektorix::testing
