// The View of the Win32 window: the App's UiState shown by the MainWindow,
// the questions asked through a Questions (the system's boxes and choosers
// in the program, a scripted one in the tests), each dialog model run in its
// shell (win/ui/dialogs.h) over an adapter (win/bind/shell_models.h). It
// holds no flow of its own: what happens is the App's.
//
//   MainWindow window;
//   SystemQuestions questions;
//   WindowView view(instance, window, questions);
//   App app(view);
//   WindowEvents events(app, view);        // win/bind/window_events.h
//   window.Create(instance, events);
//   view.SetApp(&app);
//   app.Start();
//   view.ShowAll();
#ifndef SEKTORIX_WIN_BIND_WINDOW_VIEW_H_
#define SEKTORIX_WIN_BIND_WINDOW_VIEW_H_

#include "win/bind/windows_first.h"
// The app layer after windows.h and its macros.
#include <optional>
#include <string>
#include <vector>

#include "app/window/ui_state.h"
#include "app/window/view.h"
#include "win/ui/dialogs.h"
#include "win/ui/main_window.h"
#include "win/ui/questions.h"

namespace sektorix {
class App;
}

namespace sektorix::win {

class WindowView : public View {
 public:
  WindowView(HINSTANCE instance, MainWindow& window, Questions& questions)
      : instance_(instance), window_(window), questions_(questions) {}

  // The App whose UiState is shown, or nullptr (nothing is shown then, as
  // when the window has closed).
  void SetApp(App* app) { app_ = app; }
  App* app() const { return app_; }
  // Every part of the UiState, as after each user action.
  void ShowAll();

  void Update(UiPart part) override;
  // Paints the windows during long work (RepaintWindows); takes no input.
  void Repaint() override;
  Answer Show(const MessageBox& box) override;
  std::string InputBox(const std::string& caption, const std::string& prompt) override;
  std::optional<std::string> ChooseOpenFile(
      const std::string& title, const std::vector<FileFilter>& filters) override;
  std::optional<std::string> ChooseSaveFile(const std::string& title,
                                            const std::vector<FileFilter>& filters,
                                            const std::string& proposed) override;
  std::optional<std::string> ChooseFolder(const std::string& title,
                                          const std::string& prompt) override;
  // Each dialog in its shell, owned by the active window (the modal dialog
  // on top, else the main window).
  void Run(DvhdActionDialog& dialog) override;
  void Run(DvhdRenameDialog& dialog) override;
  void Run(ImportDialog& dialog) override;
  void Run(ExportDialog& dialog) override;
  void Run(ViewerDialog& dialog) override;
  void Run(CpmActionDialog& dialog) override;
  void Run(CpmNameDialog& dialog) override;
  void Run(CheckDialog& dialog) override;
  void Run(BatchExportDialog& dialog) override;
  // The CP/M add question of a drop of several files: Questions::ShowWithAll
  // (a task dialog in the program).
  Answer ShowWithAll(const MessageBox& box, const std::string& all_text,
                     bool* for_all) override;
  // The texts of app/texts/help_texts.h.
  void ShowHelp() override;
  void ShowAbout() override;

  // How links of the about dialog are opened (the shell's default when
  // empty); the tests record them.
  void set_link_opener(LinkOpener open) { open_link_ = std::move(open); }

 private:
  HWND Owner() const;

  HINSTANCE instance_;
  MainWindow& window_;
  Questions& questions_;
  App* app_ = nullptr;
  LinkOpener open_link_;
};

// --- The mappings, one per interface ------------------------------------------

// A message box of the app layer as the window's Box, field by field, and
// the answer back.
Box BoxOf(const MessageBox& box);
Answer AnswerOf(BoxAnswer answer);
std::vector<Filter> FiltersOf(const std::vector<FileFilter>& filters);

// A line of a page's list as the window shows it (UTF-8): a sector dump
// line by DumpLineForWindow, a listing line (Windows-1252) by DisplayText.
std::string PageLineText(const std::string& line);
PageView PageViewOf(const PageState& page);
// What the main window shows of a UiState, as one MainWindowState.
MainWindowState WindowStateOf(const UiState& ui);

// The about dialog's texts: the title, the mail address with a "mailto:"
// link whose subject is the title (percent-encoded), the two web links.
AboutTexts AboutTextsOfProgram();
// `text` percent-encoded for a URL's query: every byte but the unreserved
// ones (letters, digits, "-._~") as %XX.
std::string PercentEncoded(const std::string& text);

}  // namespace sektorix::win

#endif  // SEKTORIX_WIN_BIND_WINDOW_VIEW_H_
