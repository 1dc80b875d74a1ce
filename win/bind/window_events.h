// What the user does in the Win32 window, handed to the App: each event
// calls the App's entry point and then shows every part of the UiState
// again, as the Qt window does after each action. Drops are taken as the Qt
// window takes them: one regular file onto a page's list while its add
// button is enabled (DropFileOnList), or one ".LCI" file onto the window
// while a restore command is enabled (DropFileOnWindow); other drops are
// left alone.
//
//   WindowEvents events(app, view);
//   window.Create(instance, events);
#ifndef SEKTORIX_WIN_BIND_WINDOW_EVENTS_H_
#define SEKTORIX_WIN_BIND_WINDOW_EVENTS_H_

#include "win/bind/windows_first.h"
// The app layer after windows.h and its macros.
#include <string>
#include <vector>

#include "app/window/app.h"
#include "win/bind/window_view.h"
#include "win/ui/main_window.h"

namespace sektorix::win {

class WindowEvents : public MainWindowEvents {
 public:
  WindowEvents(App& app, WindowView& view) : app_(app), view_(view) {}

  void MenuCommand(int id) override;
  void DriveSelected(int index) override;
  void PageSelected(PageId page) override;
  void PageButton(PageId page, int id) override;
  void LineDoubleClicked(PageId page, int index) override;
  void FilesDropped(DropTarget target, const std::vector<std::string>& paths) override;
  std::string DragOutLine(PageId page, int index, const std::string& folder) override;
  // Several lines at once (win/bind/batch_events.cc): the selection, the
  // context menu from App::ContextMenu to App::ContextAction, the drag of
  // several file lines (DragOutLines; lines that are no file lines are
  // left out).
  void LinesSelected(PageId page, const std::vector<int>& lines, int current) override;
  std::vector<ContextMenuItem> ContextMenuItems(PageId page) override;
  void ContextCommand(PageId page, int id) override;
  std::vector<std::string> DragOutLines(PageId page, const std::vector<int>& lines,
                                        const std::string& folder) override;
  // The drive is closed; the view shows nothing from now on.
  void Closing() override;

 private:
  // Whether the App is still shown (not after Closing).
  bool live() const { return view_.app() == &app_; }
  // Whether line `index` of a page's list is a file line (a sector dump's
  // lines carry no file).
  bool IsFileLine(PageId page, int index) const;

  App& app_;
  WindowView& view_;
};

// Whether `path` names a regular file (no folder, no device).
bool IsRegularFile(const std::string& path);
// Whether `path` ends in ".LCI", in any case.
bool HasLciExtension(const std::string& path);

}  // namespace sektorix::win

#endif  // SEKTORIX_WIN_BIND_WINDOW_EVENTS_H_
