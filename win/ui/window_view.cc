#include "win/ui/window_view.h"

#include "app/texts/help_texts.h"
#include "win/ui/repaint.h"
#include "win/ui/text.h"

namespace sektorix::win {

void WindowView::Repaint() { RepaintWindows(); }

void WindowView::ShowHelp() {
  const std::vector<std::string> lines(kHelpLines.begin(), kHelpLines.end());
  ShowHelpDialog(instance_, Owner(), lines);
}

void WindowView::ShowAbout() {
  ShowAboutDialog(instance_, Owner(), AboutTextsOfProgram());
}

bool WindowView::OpenFolder(const std::string& folder) {
  return shell().OpenFolder(Wide(folder));
}

bool WindowView::OffersRestartAsAdministrator() { return !shell().IsElevated(); }

bool WindowView::RestartAsAdministrator() {
  if (single_ != nullptr) single_->Release();
  if (!shell().RunElevated(ProgramPath(), QuotedArguments(ProgramArgumentsWide()))) {
    if (single_ != nullptr) single_->Acquire();
    return false;
  }
  PostMessageW(window_.hwnd(), WM_CLOSE, 0, 0);
  return true;
}

}  // namespace sektorix::win
