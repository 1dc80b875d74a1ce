// The window's events on several lines at once, handed to the App's batch
// entry points (app/window/batch.cc): the list reports its selection, the
// context menu shows App::ContextMenu and runs App::ContextAction, a drag
// of several lines writes them through App::DragOutLines.
#include "win/bind/window_events.h"

namespace sektorix::win {
namespace {

Page PageOf(PageId page) { return page == PageId::kCpm ? Page::kCpm : Page::kDvhd; }

}  // namespace

void WindowEvents::LinesSelected(PageId page, const std::vector<int>& lines,
                                 int current) {
  if (!live()) return;
  // The list shows the selection already; nothing else changes.
  app_.SelectLines(PageOf(page), lines, current);
}

std::vector<ContextMenuItem> WindowEvents::ContextMenuItems(PageId page) {
  std::vector<ContextMenuItem> items;
  if (!live()) return items;
  for (const ContextItem& item : app_.ContextMenu(PageOf(page)))
    items.push_back({static_cast<int>(item.id), item.text, item.enabled, item.separated});
  return items;
}

void WindowEvents::ContextCommand(PageId page, int id) {
  if (!live()) return;
  app_.ContextAction(PageOf(page), static_cast<ContextId>(id));
  if (live()) view_.ShowAll();
}

std::vector<std::string> WindowEvents::DragOutLines(PageId page,
                                                    const std::vector<int>& lines,
                                                    const std::string& folder) {
  if (!live()) return {};
  std::vector<int> files;
  for (int line : lines) {
    if (IsFileLine(page, line)) files.push_back(line);
  }
  if (files.empty()) return {};
  std::vector<std::string> written = app_.DragOutLines(PageOf(page), files, folder);
  view_.ShowAll();  // the reasons of the lines not written are in the log
  return written;
}

}  // namespace sektorix::win
