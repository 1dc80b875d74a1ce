// The program's run (win/ui/program.h) as win/main.cc starts it, with the
// tests' media and questions: the command line's machine type and medium
// reach the opening sequence, the window shows it, closing ends the run.
#include "win/ui/program.h"

#include <gtest/gtest.h>

#include "tests/windows/ui/bound_window.h"
#include "win/ui/single_instance.h"

namespace sektorix::win::test {
namespace {

TEST(ProgramTest, CommandLineReachesTheOpeningAndClosingEndsTheRun) {
  testing::MediaStore store;
  testing::InitializeStandard(store.Add(kMediumPath, kModuleSize), MachineType::kAc1);
  ScriptedQuestions questions;
  int status = -1;
  HWND main = nullptr;
  EXPECT_TRUE(RunModal(
      [&] {
        status = RunWindowProgram(Instance(), {MachineType::kAc1, {kMediumPath}},
                                  {store.Opener(), testing::NoDrives, &questions});
      },
      {[&] { return (main = FindDialog(L"Sektorix V.1.0")) != nullptr; },
       [&] {
         HMENU menu = GetMenu(main);
         EXPECT_TRUE(GetMenuState(menu, IDM_AC1, MF_BYCOMMAND) & MF_CHECKED);
         EXPECT_FALSE(GetMenuState(menu, IDM_LLC2, MF_BYCOMMAND) & MF_CHECKED);
         EXPECT_EQ(ItemText(main, IDC_FIELD_KENNUNG), L"DVHD 3/RWT");
         EXPECT_EQ(
             ComboTexts(GetDlgItem(main, IDC_DRIVES)),
             std::vector<std::wstring>{L"llc2.img            Z:\\Module\\llc2.img"});
         const std::vector<std::wstring> log = ListLines(GetDlgItem(main, IDC_LOG));
         EXPECT_FALSE(log.empty());
         if (!log.empty()) {
           EXPECT_EQ(log.back(), L"Daten ok.");
         }
         // The running copy answers a second start's call to the front.
         EXPECT_NE(ActivationMessage(), 0u);
         PostMessageW(main, WM_CLOSE, 0, 0);
         return true;
       }}));
  EXPECT_EQ(status, 0);
  EXPECT_EQ(FindDialog(L"Sektorix V.1.0"), nullptr);
  EXPECT_TRUE(questions.asked.empty());
}

}  // namespace
}  // namespace sektorix::win::test
