// A small stand-in for the flows behind the Windows window: the demo
// module's contents (the same as in the screenshots of the Qt window), and
// answers to the user's actions that show each part of the window at work —
// the machine type with its picture and menu checks, the hex dump of a
// sector, the CP/M drive buttons, a question before a long erasure with the
// progress bar, the input box, the choosers, the action, check, help and
// about dialogs, drops and lines dragged out. It touches no medium. The
// window program shows it until the window is bound to the app layer, and
// the window's tests drive it.
//
//   MainWindow window;
//   SystemQuestions questions;
//   DemoModel model(instance, window, questions);
//   window.Create(instance, model);
//   questions.set_main(window.hwnd());
//   model.Start(ParseCommandLine(ProgramArguments()));
//   return window.Run();
#ifndef SEKTORIX_WIN_DEMO_DEMO_MODEL_H_
#define SEKTORIX_WIN_DEMO_DEMO_MODEL_H_

#include <windows.h>

#include <string>
#include <vector>

#include "win/ui/command_line.h"
#include "win/ui/main_window.h"
#include "win/ui/questions.h"

namespace sektorix::win {

class DemoModel : public MainWindowEvents {
 public:
  DemoModel(HINSTANCE instance, MainWindow& window, Questions& questions);

  // Fills the window with the demo module (machine type and media from the
  // command line).
  void Start(const CommandLine& line);

  void MenuCommand(int id) override;
  void DriveSelected(int index) override;
  void PageSelected(PageId page) override;
  void PageButton(PageId page, int id) override;
  void LineDoubleClicked(PageId page, int index) override;
  void FilesDropped(DropTarget target, const std::vector<std::string>& paths) override;
  std::string DragOutLine(PageId page, int index, const std::string& folder) override;
  void Closing() override {}

  const MainWindowState& state() const { return state_; }
  // The steps of the demo erasure's progress bar.
  static constexpr int kEraseSteps = 122;

 private:
  void Log(const std::string& line);
  void ShowFiles();
  void ShowSectorDump(uint32_t sector);
  void SetMachine(Machine machine);
  void Erase();
  void OpenImage();
  void RenameDisk();
  void GotoSector();

  HINSTANCE instance_;
  MainWindow& window_;
  Questions& questions_;
  MainWindowState state_;
  uint32_t sector_ = 1031;
};

// The demo module's DVHD list (as the list shows it).
std::vector<std::string> DemoDvhdLines();

}  // namespace sektorix::win

#endif  // SEKTORIX_WIN_DEMO_DEMO_MODEL_H_
