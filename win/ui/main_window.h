// The main window: the modeless dialog "Hauptdialog" with menu 200, the
// four-part status bar with its progress bar, the tab control with the two
// pages (TabDialog1, TabDialog2), the log, the left-hand fields, the drive
// list and the computer's picture. It shows what it is given (the Set...
// calls or Show with a MainWindowState) and hands every user action to its
// MainWindowEvents; it decides nothing about the medium or its files.
//
//   MainWindow window;
//   if (!window.Create(instance, events)) return 1;
//   window.SetLog({"Laufwerk erkannt"}, 0);
//   window.SetPage(PageId::kDvhd, page);
//   return window.Run();   // until the window is closed
//
// Enter and Escape do nothing in the main window; the close box, Alt+F4 and
// "B&eenden" tell MainWindowEvents::Closing and end Run.
#ifndef SEKTORIX_WIN_UI_MAIN_WINDOW_H_
#define SEKTORIX_WIN_UI_MAIN_WINDOW_H_

#include <windows.h>

#include <array>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "win/ui/context_menu.h"

namespace sektorix::win {

// The main window's caption.
inline constexpr char kMainCaption[] = "Sektorix V.1.0";

enum class PageId { kDvhd = 0, kCpm = 1 };
enum class Machine { kLlc2, kAc1 };
// Where files were dropped.
enum class DropTarget { kDvhdList, kCpmList, kWindow };

// One tab page as shown.
struct PageView {
  std::string header;              // UTF-8
  std::vector<std::string> lines;  // UTF-8, as the list shows them
  int selected = -1;               // the line with the focus; -1: none
  // The selected lines (Shift/Ctrl click, Ctrl+A); empty: `selected` alone.
  std::vector<int> selection;
  // By control id (win/resource.h: IDC_ADD_FILE ... IDC_DRIVE_E); absent =
  // enabled.
  std::map<int, bool> button_enabled;
};

struct ProgressView {
  bool visible = false;
  int maximum = 0;
  int value = 0;
};

// Everything the window shows, for Show().
struct MainWindowState {
  std::vector<std::string> log;  // UTF-8
  int log_selected = -1;
  std::array<std::string, 4> status{"Bereit", " ", " ", " "};
  ProgressView progress;
  std::map<int, std::string> fields;  // by control id (IDC_FIELD_...), UTF-8
  std::map<int, bool> menu_enabled;   // by menu id; absent = enabled
  std::map<int, bool> menu_checked;   // absent = not checked
  std::vector<std::string> drives;    // the drive list's texts, UTF-8
  int drive_selected = -1;
  bool tab_visible = true;
  PageId current_page = PageId::kDvhd;
  std::array<PageView, 2> pages;
  std::array<bool, 3> cpm_drive_checked{false, false, false};  // C:, D:, E:
  Machine picture = Machine::kLlc2;
};

// The parts of a MainWindowState, for Show().
enum class Part {
  kLog,
  kStatus,
  kProgress,
  kFields,
  kMenu,
  kDrives,
  kTabVisible,
  kCurrentPage,
  kDvhdPage,
  kCpmPage,  // the CP/M page and its drive buttons
  kPicture,
};

// What the user did. The window has already shown what the control shows by
// itself (the list's selection, the tab, the pushed drive button) and shows
// the answer once it is given through the Set... calls.
class MainWindowEvents {
 public:
  virtual ~MainWindowEvents() = default;

  // A command of menu 200 (win/resource.h, IDM_...), all but "B&eenden".
  virtual void MenuCommand(int id) = 0;
  // The drive list's selection changed (by the user).
  virtual void DriveSelected(int index) = 0;
  // The user switched the tab.
  virtual void PageSelected(PageId page) = 0;
  // A button of a tab page, the CP/M drive buttons included (IDC_...).
  virtual void PageButton(PageId page, int id) = 0;
  // A double-click on line `index` of a page's list.
  virtual void LineDoubleClicked(PageId page, int index) = 0;
  // Files dropped onto a page's list or elsewhere onto the window: their
  // paths (UTF-8), as many as were dropped, in their order.
  virtual void FilesDropped(DropTarget target, const std::vector<std::string>& paths) = 0;
  // A line dragged out of a page's list: write its file into `folder` (a
  // fresh folder of the window's own) and return the written path, or ""
  // when nothing was written. The window then offers that file to the drop
  // target.
  virtual std::string DragOutLine(PageId page, int index, const std::string& folder) = 0;
  // The user changed the selection of a page's list: the selected lines,
  // ascending, and the line with the focus (-1: none).
  virtual void LinesSelected(PageId /*page*/, const std::vector<int>& /*lines*/,
                             int /*current*/) {}
  // The items of a page's context menu for its selection (none: no menu).
  virtual std::vector<ContextMenuItem> ContextMenuItems(PageId /*page*/) { return {}; }
  // An enabled item of the context menu was chosen.
  virtual void ContextCommand(PageId /*page*/, int /*id*/) {}
  // Several lines dragged out together: the written paths. By default each
  // line as DragOutLine writes it.
  virtual std::vector<std::string> DragOutLines(PageId page,
                                                const std::vector<int>& lines,
                                                const std::string& folder);
  // The window closes (close box, Alt+F4, "B&eenden"); it is destroyed
  // right after.
  virtual void Closing() = 0;
};

class MainWindow {
 public:
  MainWindow();
  ~MainWindow();
  MainWindow(const MainWindow&) = delete;
  MainWindow& operator=(const MainWindow&) = delete;

  // Creates the window from the templates of `instance` (hidden until
  // ShowWindow or Run). False when a template is missing.
  bool Create(HINSTANCE instance, MainWindowEvents& events);
  // Shows the window and runs the message loop until the window is closed;
  // the exit code of the WM_QUIT.
  int Run();
  // Closes the window as its close box does.
  void Close();
  // Brings the window (or the modal dialog over it) to the front, restored
  // when minimized.
  void Activate();

  // --- What it shows ------------------------------------------------------
  void Show(const MainWindowState& state, Part part);
  void ShowAll(const MainWindowState& state);

  void SetCaption(const std::string& caption);
  // The log's lines; `selected` is the selected line (-1: none), scrolled
  // into view. The log is painted at once.
  void SetLog(const std::vector<std::string>& lines, int selected);
  // Status part 0..3; painted at once.
  void SetStatus(int part, const std::string& text);
  // The progress bar over status part 3: created when it becomes visible,
  // moved on, destroyed when it is hidden. Painted at once.
  void SetProgress(const ProgressView& progress);
  void SetField(int id, const std::string& text);
  // Every command of menu 200: enabled unless `enabled` says false, checked
  // when `checked` says true.
  void SetMenu(const std::map<int, bool>& enabled, const std::map<int, bool>& checked);
  void SetDrives(const std::vector<std::string>& texts, int selected);
  void SetTabVisible(bool visible);
  void SetCurrentPage(PageId page);
  void SetPage(PageId page, const PageView& view);
  void SetCpmDrives(const std::array<bool, 3>& checked);
  void SetPicture(Machine machine);

  // --- Handles, for the dialogs' owner and the tests ------------------------
  HWND hwnd() const { return dialog_; }
  HWND tabs() const { return tabs_; }
  HWND page(PageId page) const { return pages_[Index(page)]; }
  HWND page_list(PageId page) const;
  HWND log() const;
  HWND drives() const;
  HWND status_bar() const { return status_; }
  HWND progress_bar() const { return progress_; }
  HWND drive_tooltip() const { return drive_tip_; }
  // Status part edges in pixels at 96 dpi (the last part runs to the edge).
  static constexpr std::array<int, 3> kStatusRightEdges{235, 350, 490};

 private:
  static int Index(PageId page) { return static_cast<int>(page); }
  static INT_PTR CALLBACK MainProc(HWND dialog, UINT message, WPARAM wparam,
                                   LPARAM lparam);
  static INT_PTR CALLBACK PageProc(HWND page, UINT message, WPARAM wparam, LPARAM lparam);
  static LRESULT CALLBACK ListProc(HWND list, UINT message, WPARAM wparam, LPARAM lparam,
                                   UINT_PTR id, DWORD_PTR data);

  INT_PTR OnMainMessage(UINT message, WPARAM wparam, LPARAM lparam);
  INT_PTR OnPageMessage(PageId page, UINT message, WPARAM wparam, LPARAM lparam);
  LRESULT OnListMessage(PageId page, HWND list, UINT message, WPARAM wparam,
                        LPARAM lparam, bool* handled);
  bool BuildControls();
  void LayoutStatusBar();
  void ShowPageOf(int index);
  void OnDrop(DropTarget target, HDROP drop);
  void StartDragOut(PageId page, const std::vector<int>& lines);
  // The list's selection handed to the events (after the user changed it).
  void ReportSelection(PageId page, HWND list);
  void OpenContextMenu(PageId page, HWND list, LPARAM at);
  void ChooseContextItem(PageId page, HWND list, int id);
  void UpdateDriveTip();
  int Dpi() const;

  HINSTANCE instance_ = nullptr;
  MainWindowEvents* events_ = nullptr;
  HWND dialog_ = nullptr;
  HWND tabs_ = nullptr;
  std::array<HWND, 2> pages_{};
  HWND status_ = nullptr;
  HWND progress_ = nullptr;
  HWND drive_tip_ = nullptr;
  HBITMAP picture_ = nullptr;
  Machine picture_machine_ = Machine::kLlc2;
  bool picture_set_ = false;
  bool closing_ = false;
  bool running_ = false;  // in Run()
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

}  // namespace sektorix::win

#endif  // SEKTORIX_WIN_UI_MAIN_WINDOW_H_
