// The real main window over the real App, as the program makes them
// (win/ui/program.h), on media of a MediaStore and with the questions
// answered by a ScriptedQuestions: what the window's tests drive by messages.
#ifndef SEKTORIX_TESTS_WINDOWS_UI_BOUND_WINDOW_H_
#define SEKTORIX_TESTS_WINDOWS_UI_BOUND_WINDOW_H_

#include "win/ui/windows_first.h"
// The app layer after windows.h and its macros.
#include <gtest/gtest.h>

#include <cstring>
#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/window/app.h"
#include "core/cpm/cpm_drive.h"
#include "tests/support/app/media.h"
#include "tests/windows/ui/harness.h"
#include "win/resource.h"
#include "win/ui/main_window.h"
#include "win/ui/shell.h"
#include "win/ui/window_view.h"

namespace sektorix::win::test {

// The size of the media: a 128 MB module (122 MiB).
inline constexpr uint64_t kModuleSize = 128000000;
inline constexpr LogicalGeometry kModuleGeometry = {500, 16, 32};
// Where the tests' medium is listed (and found in the store).
inline constexpr char kMediumPath[] = "Z:\\Module\\llc2.img";

// One CP/M file of one entry and one block on drive C: of a kModuleGeometry
// medium whose CP/M directories were emptied (EmptyCpmDirectories); its data
// bytes are i * 3 + fill.
struct CpmFile {
  std::string name11;  // 8 name + 3 type characters
  uint8_t rc;          // records of 128 bytes
  uint16_t block;
  uint8_t fill;
};
void EmptyCpmDirectories(MemoryDevice& medium);
void PutCpmFile(MemoryDevice& medium, size_t position, const CpmFile& file);
// The data bytes PutCpmFile writes for `file`.
std::vector<uint8_t> CpmFileBytes(const CpmFile& file);

// The script's answers, but message boxes from the system (MessageBoxW)
// while `system` is set; every box is recorded.
struct TestQuestions : ScriptedQuestions {
  SystemQuestions* system = nullptr;
  // How the boxes of ShowWithAll are answered: true presses "Alle
  // übernehmen", false answers from `answers` as Show does.
  std::deque<bool> for_all;
  Answer Show(const MessageBox& box) override {
    const Answer scripted = ScriptedQuestions::Show(box);
    return system != nullptr ? system->Show(box) : scripted;
  }
  Answer ShowWithAll(const MessageBox& box, const std::string& all_text,
                     bool* all) override {
    ++shown_with_all;
    const bool press_all = !for_all.empty() && for_all.front();
    if (!for_all.empty()) for_all.pop_front();
    const Answer answer = Questions::ShowWithAll(box, all_text, all);
    if (!press_all) return answer;
    *all = true;
    return Answer::kYes;
  }
  int shown_with_all = 0;
};

// The shell's calls, recorded; none reaches the system.
struct RecordingShell : Shell {
  bool OpenFolder(const std::wstring& folder) override {
    opened_folders.push_back(folder);
    return true;
  }
  bool IsElevated() override { return elevated; }
  bool RunElevated(const std::wstring& program, const std::wstring& arguments) override {
    elevated_runs.push_back({program, arguments});
    return run_starts;
  }
  bool AllowMessage(HWND window, UINT message) override {
    allowed.push_back({window, message});
    return true;
  }
  std::vector<std::wstring> opened_folders;
  bool elevated = false;
  bool run_starts = true;
  std::vector<std::pair<std::wstring, std::wstring>> elevated_runs;
  std::vector<std::pair<HWND, UINT>> allowed;
};

class BoundWindowTest : public ::testing::Test {
 protected:
  BoundWindowTest() : view_(Instance(), window_, questions_) { view_.set_shell(&shell_); }
  ~BoundWindowTest() override {
    window_.Close();  // as the user closes it: the drive is closed first
  }

  // An LLC2 medium as a fresh initialization leaves it, under kMediumPath.
  MemoryDevice& AddModule(MachineType type = MachineType::kLlc2);
  // The App over the store's media named on the command line, its window
  // created, shown and filled by the opening sequence.
  void Start(std::vector<std::string> media = {kMediumPath},
             MachineType type = MachineType::kLlc2);

  // A module like the demo module under `path`, started from the command
  // line: three DVHD files (HALLO 1000-101E, LIESMICH 0000-0227, MUSTER
  // 8000-BFFF), three CP/M files on drive C: (HELLO.COM, README.TXT,
  // DATA.DAT), drives D: and E: without a directory.
  MemoryDevice& StartDemoModule(const std::string& path,
                                MachineType type = MachineType::kLlc2);
  // A PC file of `bytes` in a fresh folder.
  static std::string MakePcFile(const std::string& name,
                                const std::vector<uint8_t>& bytes);
  // The files added to the DVHD area as the add dialog's "&hinzufügen" adds
  // them, and the window shown again.
  void AddToDvhd(const std::vector<std::string>& paths);

  // What the user does, as messages to the window.
  void Menu(int id);
  void Button(Page page, int id);
  void DoubleClick(Page page, int index);
  void SwitchTab(Page page);
  // A file dropped onto `target` (a list or the window).
  void Drop(HWND target, const std::vector<std::wstring>& paths);

  // What the window shows.
  std::wstring Field(int id) { return ItemText(window_.hwnd(), id); }
  std::vector<std::wstring> Lines(Page page) {
    return ListLines(window_.page_list(page));
  }
  std::vector<std::wstring> Log() { return ListLines(window_.log()); }
  UINT MenuState(int id) {
    return GetMenuState(GetMenu(window_.hwnd()), static_cast<UINT>(id), MF_BYCOMMAND);
  }
  bool MenuGrayed(int id) { return (MenuState(id) & MF_GRAYED) != 0; }
  bool MenuChecked(int id) { return (MenuState(id) & MF_CHECKED) != 0; }
  bool ButtonEnabled(Page page, int id) {
    return IsWindowEnabled(GetDlgItem(window_.page(page), id)) != 0;
  }
  // Every field, menu command, status part and list line of the window
  // equals the App's UiState.
  void ExpectWindowMirrorsUiState();

  // Whether `call` opened a dialog over the main window (which is then
  // closed) while the thread's messages were handled for `milliseconds`.
  bool OpensADialog(const std::function<void()>& call, DWORD milliseconds = 300);

  testing::MediaStore store_;
  RecordingShell shell_;
  SystemQuestions system_questions_;
  TestQuestions questions_;
  MainWindow window_;
  WindowView view_;
  std::unique_ptr<App> app_;
};

}  // namespace sektorix::win::test

#endif  // SEKTORIX_TESTS_WINDOWS_UI_BOUND_WINDOW_H_
