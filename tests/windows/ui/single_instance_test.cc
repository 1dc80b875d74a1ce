// One copy per session: a second start of sektorix.exe says so in a box of
// its own, brings the first window to the front and ends with 0.
#include "win/ui/single_instance.h"

#include <gtest/gtest.h>

#include <string>

#include "tests/windows/ui/bound_window.h"

namespace sektorix::win::test {
namespace {

// The first copy's window over an App without media.
using SingleInstanceTest = BoundWindowTest;

TEST_F(SingleInstanceTest, TheFirstHoldsTheNameUntilItEnds) {
  // The process id keeps the name apart from those of other test processes running at the same
  // time.
  const std::wstring name =
      L"Local\\Sektorix.Test." + std::to_wstring(GetCurrentProcessId());
  auto first = std::make_unique<SingleInstance>(name);
  EXPECT_TRUE(first->Acquire());
  SingleInstance second(name);
  EXPECT_FALSE(second.Acquire());
  // Destroying the holder frees the name. `second` is still alive here, so the next Acquire also
  // shows that a refused instance does not keep the name taken.
  first.reset();
  SingleInstance third(name);
  EXPECT_TRUE(third.Acquire());
}

struct Found {
  DWORD process;
  HWND box;
};

// EnumWindows calls this for each top-level window; FALSE ends the search at the first match, and
// without one `box` stays as it was. #32770 is the system's window class for dialogs, message
// boxes included.
BOOL CALLBACK FindBoxOf(HWND window, LPARAM data) {
  auto* found = reinterpret_cast<Found*>(data);
  DWORD process = 0;
  GetWindowThreadProcessId(window, &process);
  if (process == found->process && IsWindowVisible(window) &&
      ClassName(window) == L"#32770") {
    found->box = window;
    return FALSE;
  }
  return TRUE;
}

// The Windows path of a program of this build (Wine's Z: is the Unix root).
std::wstring WindowsPath(const char* unix_path) {
  std::wstring path = L"Z:";
  // "/tmp/a.exe" becomes "Z:\tmp\a.exe".
  for (const char* c = unix_path; *c != '\0'; ++c)
    path += *c == '/' ? L'\\' : wchar_t(*c);
  return path;
}

TEST_F(SingleInstanceTest, ASecondStartIsRefusedAndBringsTheFirstToTheFront) {
  // Held by the test itself, so the program started below finds the name taken; it has to live
  // until that process has ended.
  SingleInstance instance;
  ASSERT_TRUE(instance.Acquire()) << "ein Sektorix läuft schon in diesem Wine";
  Start({});
  MainWindow& window = window_;
  // Another window in front.
  HWND other = CreateWindowExW(0, L"STATIC", L"davor", WS_OVERLAPPEDWINDOW | WS_VISIBLE,
                               40, 40, 200, 100, nullptr, nullptr, Instance(), nullptr);
  SetForegroundWindow(other);
  Pump();
  ASSERT_EQ(GetForegroundWindow(), other);

  // CreateProcessW may write into its command line, hence a string of its own. The quotes keep a
  // path with spaces in one piece.
  std::wstring command = L"\"" + WindowsPath(SEKTORIX_WINDOW_PROGRAM) + L"\" /A";
  STARTUPINFOW startup = {};
  startup.cb = sizeof startup;
  PROCESS_INFORMATION process = {};
  ASSERT_TRUE(CreateProcessW(nullptr, command.data(), nullptr, nullptr, FALSE, 0, nullptr,
                             nullptr, &startup, &process));
  Found found{process.dwProcessId, nullptr};
  EXPECT_TRUE(PumpUntil(
      [&] {
        EnumWindows(FindBoxOf, reinterpret_cast<LPARAM>(&found));
        return found.box != nullptr;
      },
      20000));
  if (found.box != nullptr) {
    EXPECT_EQ(Text(found.box), L"Fehler");
    // 0xFFFF is the id of a message box's text control.
    EXPECT_EQ(ItemText(found.box, 0xFFFF), kAlreadyRunningText);
    EXPECT_EQ(GetWindow(found.box, GW_OWNER), nullptr);
    EXPECT_NE(GetDlgItem(found.box, IDOK), nullptr);
    EXPECT_EQ(GetDlgItem(found.box, IDCANCEL), nullptr);
    PostMessageW(found.box, WM_COMMAND, IDOK, 0);
  }
  // A zero timeout only asks for the state, so this window's messages are still handled between
  // the checks.
  EXPECT_TRUE(PumpUntil(
      [&] { return WaitForSingleObject(process.hProcess, 0) == WAIT_OBJECT_0; }, 20000));
  // Preset to a value other than 0, so a failed query cannot pass as success.
  DWORD exit_code = 99;
  GetExitCodeProcess(process.hProcess, &exit_code);
  EXPECT_EQ(exit_code, 0u);
  if (exit_code == STILL_ACTIVE) TerminateProcess(process.hProcess, 1);
  CloseHandle(process.hThread);
  CloseHandle(process.hProcess);
  EXPECT_TRUE(PumpUntil([&] { return GetForegroundWindow() == window.hwnd(); }, 5000));
  DestroyWindow(other);
}

}  // namespace
}  // namespace sektorix::win::test
