// The View of the Win32 window: each part of the App's UiState that changes
// is shown by the MainWindow, the questions are asked through a Questions
// (the system's boxes and choosers in the program, a scripted one in the
// tests), each dialog model runs in its shell (win/ui/dialogs.h). It holds no
// flow of its own: what happens is the App's.
//
//   MainWindow window;
//   SystemQuestions questions;
//   WindowView view(instance, window, questions);
//   App app(view);
//   window.Create(instance, app);
//   app.Start();
//   window.UpdateAll();
#ifndef SEKTORIX_WIN_UI_WINDOW_VIEW_H_
#define SEKTORIX_WIN_UI_WINDOW_VIEW_H_

#include "win/ui/windows_first.h"
// The app layer after windows.h and its macros.
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "app/window/view.h"
#include "win/ui/dialogs.h"
#include "win/ui/main_window.h"
#include "win/ui/questions.h"
#include "win/ui/shell.h"
#include "win/ui/single_instance.h"

namespace sektorix::win {

class WindowView : public View {
 public:
  WindowView(HINSTANCE instance, MainWindow& window, Questions& questions)
      : instance_(instance), window_(window), questions_(questions) {}

  // The part shown by the window (nothing while it has no App).
  void Update(UiPart part) override { window_.Update(part); }
  // Paints the windows during long work (RepaintWindows); takes no input.
  void Repaint() override;
  Answer Show(const MessageBox& box) override { return questions_.Show(box); }
  std::string InputBox(const std::string& caption, const std::string& prompt) override {
    return questions_.InputBox(caption, prompt);
  }
  std::optional<std::string> ChooseOpenFile(
      const std::string& title, const std::vector<FileFilter>& filters) override {
    return questions_.ChooseOpenFile(title, filters);
  }
  std::optional<std::string> ChooseSaveFile(const std::string& title,
                                            const std::vector<FileFilter>& filters,
                                            const std::string& proposed) override {
    return questions_.ChooseSaveFile(title, filters, proposed);
  }
  std::optional<std::string> ChooseFolder(const std::string& title,
                                          const std::string& prompt) override {
    return questions_.ChooseFolder(title, prompt);
  }
  // Each dialog in its shell, owned by the active window (the modal dialog
  // on top, else the main window).
  void Run(DvhdActionDialog& dialog) override {
    win::RunDialog(instance_, Owner(), dialog);
  }
  void Run(DvhdRenameDialog& dialog) override {
    win::RunDialog(instance_, Owner(), dialog);
  }
  void Run(ImportDialog& dialog) override { win::RunDialog(instance_, Owner(), dialog); }
  void Run(ExportDialog& dialog) override { win::RunDialog(instance_, Owner(), dialog); }
  void Run(ViewerDialog& dialog) override { win::RunDialog(instance_, Owner(), dialog); }
  void Run(CpmActionDialog& dialog) override {
    win::RunDialog(instance_, Owner(), dialog);
  }
  void Run(CpmNameDialog& dialog) override { win::RunDialog(instance_, Owner(), dialog); }
  void Run(CheckDialog& dialog) override { win::RunDialog(instance_, Owner(), dialog); }
  void Run(BatchExportDialog& dialog) override {
    win::RunDialog(instance_, Owner(), dialog);
  }
  // The CP/M add question of a drop of several files: Questions::ShowWithAll
  // (a task dialog in the program).
  Answer ShowWithAll(const MessageBox& box, const std::string& all_text,
                     bool* for_all) override {
    return questions_.ShowWithAll(box, all_text, for_all);
  }
  // The texts of app/texts/help_texts.h.
  void ShowHelp() override;
  void ShowAbout() override;

  // The folder in Explorer (Shell::OpenFolder).
  bool OpenFolder(const std::string& folder) override;
  // Offered while the program does not run elevated; the restart gives up
  // the single-instance claim (`single`, when set) so that the new start is
  // not refused as a second one, starts this program with its arguments
  // through the elevation prompt and closes the window, or takes the claim
  // back when the prompt was refused.
  bool OffersRestartAsAdministrator() override;
  bool RestartAsAdministrator() override;
  // The shell's calls (the system's when null) and the program's single
  // instance.
  void set_shell(Shell* shell) { shell_ = shell; }
  void set_single_instance(SingleInstance* single) { single_ = single; }

 private:
  HWND Owner() const { return ActiveOwner(window_.hwnd()); }
  Shell& shell() const { return shell_ != nullptr ? *shell_ : SystemShell(); }

  HINSTANCE instance_;
  MainWindow& window_;
  Questions& questions_;
  Shell* shell_ = nullptr;
  SingleInstance* single_ = nullptr;
};

}  // namespace sektorix::win

#endif  // SEKTORIX_WIN_UI_WINDOW_VIEW_H_
