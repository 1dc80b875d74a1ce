// The main window: the modeless dialog "Hauptdialog" with menu 200, the
// four-part status bar with its progress bar, the tab control with the two
// pages (TabDialog1, TabDialog2), the log, the left-hand fields, the drive
// list and the computer's picture. It shows the App's UiState (Update, one
// UiPart at a time) and hands every user action to the App's entry points
// (app/window/app.h), then shows every part again, as the Qt window does; it
// decides nothing about the medium or its files.
//
//   MainWindow window;
//   SystemQuestions questions;
//   WindowView view(instance, window, questions);   // win/ui/window_view.h
//   App app(view);
//   if (!window.Create(instance, app)) return 1;
//   app.Start();
//   window.UpdateAll();
//   return window.Run();   // until the window is closed
//
// Files dropped while the window asks something (a dialog, a box, a chooser
// or the context menu is open) are refused, as the Qt window refuses them.
//
// Enter and Escape do nothing in the main window; the close box, Alt+F4 and
// "B&eenden" close the App's drive (App::Close) and end Run; from then on the
// window shows nothing of the App.
#ifndef SEKTORIX_WIN_UI_MAIN_WINDOW_H_
#define SEKTORIX_WIN_UI_MAIN_WINDOW_H_

#include "win/ui/windows_first.h"
// The app layer after windows.h and its macros.
#include <array>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "app/window/ui_state.h"
#include "win/ui/table_controls.h"

namespace sektorix {
class App;
}

namespace sektorix::win {

class Shell;

class MainWindow {
 public:
  MainWindow();
  ~MainWindow();
  MainWindow(const MainWindow&) = delete;
  MainWindow& operator=(const MainWindow&) = delete;

  // Creates the window from the templates of `instance` (hidden until
  // ShowWindow or Run) over `app`, whose UiState it shows; through `shell`
  // (the system's when null) the window and its lists take drops and the
  // activation from programs with lower rights (AllowLowerIntegrityMessages).
  // False when a template is missing.
  bool Create(HINSTANCE instance, App& app, Shell* shell = nullptr);
  // Shows the window and runs the message loop until the window is closed;
  // the exit code of the WM_QUIT.
  int Run();
  // What Run's loop does with each message before it is dispatched: Tab and
  // Shift+Tab move the focus through the main window's controls, the tab
  // control followed by every control of the page shown (in and out of the
  // page, also after the focus left it), the rest goes to the dialog
  // manager. True when the message was handled.
  bool HandleDialogMessage(MSG& message);
  // Closes the window as its close box does.
  void Close();
  // Brings the window (or the modal dialog over it) to the front, restored
  // when minimized.
  void Activate();

  // --- What it shows ------------------------------------------------------
  // One part of the App's UiState: the log and the status bar are painted
  // at once (also while long work keeps the window from its queue), the
  // progress bar over status part 3 is made when it becomes visible and
  // destroyed when it is hidden; a list line as PageLineText makes it.
  // Nothing before Create and after the window closed.
  void Update(UiPart part);
  void UpdateAll();

  // --- Handles, for the dialogs' owner and the tests ------------------------
  HWND hwnd() const { return dialog_; }
  HWND tabs() const { return tabs_; }
  HWND page(Page page) const { return pages_[Index(page)]; }
  HWND page_list(Page page) const;
  HWND log() const;
  HWND drives() const;
  HWND status_bar() const { return status_; }
  HWND progress_bar() const { return progress_; }
  HWND drive_tooltip() const { return drive_tip_; }
  // Status part edges in pixels at 96 dpi (the last part runs to the edge).
  static constexpr std::array<int, 3> kStatusRightEdges{235, 350, 490};

 private:
  static int Index(Page page) { return static_cast<int>(page); }
  static INT_PTR CALLBACK MainProc(HWND dialog, UINT message, WPARAM wparam,
                                   LPARAM lparam);
  static INT_PTR CALLBACK PageProc(HWND page, UINT message, WPARAM wparam, LPARAM lparam);
  static LRESULT CALLBACK ListProc(HWND list, UINT message, WPARAM wparam, LPARAM lparam,
                                   UINT_PTR id, DWORD_PTR data);
  static LRESULT CALLBACK PageButtonProc(HWND button, UINT message, WPARAM wparam,
                                         LPARAM lparam, UINT_PTR id, DWORD_PTR data);
  // The controls Tab stops at, in their order.
  std::vector<HWND> TabStops() const;
  void MoveTabFocus(bool backwards);

  INT_PTR OnMainMessage(UINT message, WPARAM wparam, LPARAM lparam);
  INT_PTR OnPageMessage(Page page, UINT message, WPARAM wparam, LPARAM lparam);
  LRESULT OnListMessage(Page page, HWND list, UINT message, WPARAM wparam, LPARAM lparam,
                        bool* handled);
  bool BuildControls();
  void LayoutStatusBar();
  void ShowPageOf(int index);

  // The App while the window shows it (not before Create, not after the
  // window closed).
  App* live() const { return dialog_ != nullptr ? app_ : nullptr; }
  // After the App's entry point: every part shown again.
  void Shown();

  void ShowLog(const std::vector<std::string>& lines, int selected);
  void ShowStatus(int part, const std::string& text);
  void ShowProgress(const ProgressState& progress);
  void ShowField(Field field, const std::string& text);
  void ShowMenu(const UiState& ui);
  void ShowDrives(const std::vector<DriveEntry>& drives, int selected);
  void ShowCurrentPage(Page page);
  void ShowPage(Page which, const PageState& state);
  void ShowCpmDrives(const std::array<bool, 3>& checked);
  void ShowPicture(MachineType machine);

  // Where files were dropped: a page's list, or the window (nullopt).
  using DropTarget = std::optional<Page>;
  // Whether the window asks something now (a dialog, a box, a chooser or
  // the context menu is open): drops are refused then.
  bool Asking() const;
  void OnDrop(DropTarget target, HDROP drop);
  // The drop handed to the App as the Qt window takes it.
  void DeliverDrop(DropTarget target, const std::vector<std::string>& paths);
  void StartDragOut(Page page, const std::vector<int>& lines);
  // The list's selection handed to the App (after the user changed it).
  void ReportSelection(Page page, HWND list);
  void OpenContextMenu(Page page, HWND list, LPARAM at);
  void ChooseContextItem(Page page, HWND list, int id);
  void UpdateDriveTip();
  int Dpi() const;

  HINSTANCE instance_ = nullptr;
  App* app_ = nullptr;
  HWND dialog_ = nullptr;
  HWND tabs_ = nullptr;
  std::array<HWND, 2> pages_{};
  HWND status_ = nullptr;
  HWND progress_ = nullptr;
  HWND drive_tip_ = nullptr;
  // What the rows of the main window and the pages say beyond their
  // templates: button fonts, the picture.
  std::unique_ptr<TableControls> main_controls_;
  std::array<std::unique_ptr<TableControls>, 2> page_controls_;
  bool closing_ = false;
  bool running_ = false;  // in Run()
  bool in_menu_ = false;  // the context menu is open
  int exit_code_ = 0;

  // The lines shown, to change only what differs.
  std::vector<std::wstring> log_lines_;
  std::array<std::vector<std::wstring>, 2> page_lines_;
  std::vector<std::wstring> drive_texts_;
  // Drops received, handed on once the drop itself has ended.
  std::vector<std::pair<DropTarget, std::vector<std::string>>> pending_drops_;

  // Dragging a line out of a list: where the button went down.
  POINT press_point_{};
  int press_row_ = -1;
  // The press fell on a line of a selection of several, which is kept for a
  // drag; a release without a drag selects that line alone.
  bool press_keeps_selection_ = false;
  std::wstring drag_root_;  // the window's temporary folder, made at the first drag
  int drag_count_ = 0;
};

// A line of a page's list as the window shows it (UTF-8): a sector dump
// line by DumpLineForWindow, a listing line (Windows-1252) by DisplayText.
std::string PageLineText(const std::string& line);

}  // namespace sektorix::win

#endif  // SEKTORIX_WIN_UI_MAIN_WINDOW_H_
