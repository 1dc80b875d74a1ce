// What the window asks of the shell and the security system, through a
// recording Shell: the messages of programs with lower rights let through
// (drops from Explorer, a second start's activation), "Fehler melden"'s
// folder shown, and the restart as administrator with the same arguments.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "app/texts/diagnosis_texts.h"
#include "tests/support/core/fixtures.h"
#include "tests/windows/ui/bound_window.h"
#include "win/ui/shell.h"
#include "win/ui/single_instance.h"
#include "win/ui/text.h"

namespace sektorix::win::test {
namespace {

using ElevationTest = BoundWindowTest;

bool Allowed(const RecordingShell& shell, HWND window, UINT message) {
  for (const auto& [w, m] : shell.allowed) {
    if (w == window && m == message) return true;
  }
  return false;
}

TEST_F(ElevationTest, DropsAndTheActivationPassFromLowerRights) {
  AddModule();
  Start();
  for (HWND window :
       {window_.hwnd(), window_.page_list(Page::kDvhd), window_.page_list(Page::kCpm)}) {
    for (UINT message : {UINT{WM_DROPFILES}, UINT{WM_COPYDATA}, kCopyGlobalData}) {
      EXPECT_TRUE(Allowed(shell_, window, message)) << message;
    }
  }
  EXPECT_TRUE(Allowed(shell_, window_.hwnd(), ActivationMessage()));
  EXPECT_EQ(shell_.allowed.size(), 10u);
}

TEST_F(ElevationTest, FehlerMeldenShowsTheReportsFolder) {
  AddModule();
  Start();
  app_->set_system_diagnosis([](const std::string&) { return Diagnosis{}; });
  Menu(static_cast<int>(MenuId::kReportProblem));
  ASSERT_EQ(shell_.opened_folders.size(), 1u);
  const std::string folder = Utf8(shell_.opened_folders[0]);
  EXPECT_EQ(Log().back(), Wide(ReportWrittenLine(folder)));
  EXPECT_TRUE(sektorix::FileExists(folder + "\\" + kReportJsonName));
  std::filesystem::remove_all(sektorix::FsPath(folder));
}

// Started anew through the elevation prompt with this program's own
// arguments, giving up the single-instance claim, and closing; a refused
// prompt keeps the window and takes the claim back.
TEST_F(ElevationTest, TheRestartAsAdministratorStartsThisProgramAnew) {
  AddModule();
  Start();
  const std::wstring name =
      L"Local\\Sektorix.Neustart." + std::to_wstring(GetCurrentProcessId());
  SingleInstance single(name);
  ASSERT_TRUE(single.Acquire());
  view_.set_single_instance(&single);
  EXPECT_TRUE(view_.OffersRestartAsAdministrator());
  shell_.elevated = true;
  EXPECT_FALSE(view_.OffersRestartAsAdministrator());

  shell_.run_starts = false;
  EXPECT_FALSE(view_.RestartAsAdministrator());
  EXPECT_FALSE(SingleInstance(name).Acquire());  // taken back
  Pump();
  EXPECT_TRUE(IsWindow(window_.hwnd()));

  shell_.run_starts = true;
  EXPECT_TRUE(view_.RestartAsAdministrator());
  ASSERT_EQ(shell_.elevated_runs.size(), 2u);
  EXPECT_EQ(shell_.elevated_runs[1].first, ProgramPath());
  EXPECT_EQ(shell_.elevated_runs[1].second, QuotedArguments(ProgramArgumentsWide()));
  EXPECT_TRUE(SingleInstance(name).Acquire());  // free for the new start
  Pump();
  EXPECT_FALSE(IsWindowVisible(window_.hwnd()));
}

// The arguments come back word for word from the joined command line.
TEST(QuotedArgumentsTest, CommandLineToArgvSplitsThemBackAlike) {
  const std::vector<std::vector<std::wstring>> cases = {
      {},
      {L"/A"},
      {L"\\\\.\\PhysicalDrive1"},
      {L"C:\\Module\\mit Leer zeichen.img", L"/A"},
      {L"Grüße.img", L""},
      {L"C:\\Ordner mit \\", L"a\"b", L"\\\\\"x"},
  };
  for (const std::vector<std::wstring>& arguments : cases) {
    const std::wstring line = L"sektorix.exe " + QuotedArguments(arguments);
    int count = 0;
    LPWSTR* words = CommandLineToArgvW(line.c_str(), &count);
    ASSERT_NE(words, nullptr);
    std::vector<std::wstring> back(words + 1, words + count);
    LocalFree(words);
    EXPECT_EQ(back, arguments) << Utf8(line);
  }
}

}  // namespace
}  // namespace sektorix::win::test
