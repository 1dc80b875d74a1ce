/*
 * Passes window events to the App, then has the view show the whole UiState again. The handlers
 * share one guard: live() compares the view's App with this object's, so an event that arrives
 * after Closing ends without reaching the App. Drops and drags out are first checked here, for
 * regular files and for a file line, and only then offered to the App.
 */
#include "win/bind/window_events.h"

#include "core/util/text.h"
#include "win/ui/text.h"

namespace sektorix::win {
namespace {

Page PageOf(PageId page) { return page == PageId::kCpm ? Page::kCpm : Page::kDvhd; }

}  // namespace

bool IsRegularFile(const std::string& path) {
  const std::wstring wide = Wide(path);
  // The prefix alone decides, before the file system is asked.
  if (wide.rfind(L"\\\\", 0) == 0) return false;  // a device or a share's root
  const DWORD attributes = GetFileAttributesW(wide.c_str());
  return attributes != INVALID_FILE_ATTRIBUTES &&
         (attributes & (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_DEVICE)) == 0;
}

void WindowEvents::MenuCommand(int id) {
  if (!live()) return;
  app_.Command(static_cast<MenuId>(id));
  view_.ShowAll();
}

void WindowEvents::DriveSelected(int index) {
  if (!live()) return;
  app_.SelectDrive(index);
  view_.ShowAll();
}

void WindowEvents::PageSelected(PageId page) {
  if (!live()) return;
  app_.SwitchTab(PageOf(page));
  view_.ShowAll();
}

void WindowEvents::PageButton(PageId page, int id) {
  if (!live()) return;
  app_.PressButton(PageOf(page), static_cast<ButtonId>(id));
  view_.ShowAll();
}

void WindowEvents::LineDoubleClicked(PageId page, int index) {
  if (!live()) return;
  app_.DoubleClickLine(PageOf(page), index);
  view_.ShowAll();
}

void WindowEvents::FilesDropped(DropTarget target,
                                const std::vector<std::string>& paths) {
  if (!live() || paths.empty()) return;
  for (const std::string& path : paths) {
    // One folder, device or missing path among those dropped refuses the whole drop, so the App is
    // not handed a part of it.
    if (!IsRegularFile(path)) return;
  }
  if (target == DropTarget::kWindow) {
    if (!app_.AcceptsDropOnWindow(paths)) return;
    app_.DropFileOnWindow(paths.front());
  } else {
    const Page page = target == DropTarget::kCpmList ? Page::kCpm : Page::kDvhd;
    if (!app_.AcceptsDropOnList(page)) return;
    app_.DropFilesOnList(page, paths);
  }
  view_.ShowAll();
}

std::string WindowEvents::DragOutLine(PageId page, int index, const std::string& folder) {
  if (!live() || !IsFileLine(page, index)) return "";
  std::string written = app_.DragOutLine(PageOf(page), index, folder);
  view_.ShowAll();  // a refusal's reason is in the log
  return written;
}

bool WindowEvents::IsFileLine(PageId page, int index) const {
  // File lines have a blank as their fourth character.
  const std::vector<std::string>& lines = app_.ui().page(PageOf(page)).lines;
  return index >= 0 && static_cast<size_t>(index) < lines.size() &&
         lines[static_cast<size_t>(index)].size() >= 4 &&
         lines[static_cast<size_t>(index)][3] == ' ';
}

void WindowEvents::Closing() {
  if (!live()) return;
  // Close runs while the view still has its App, since Update does nothing once that is nullptr.
  // Afterwards live() is false and a second Closing returns at once.
  app_.Close();
  view_.SetApp(nullptr);
}

}  // namespace sektorix::win
