#include "win/ui/window_view.h"

#include "app/texts/help_texts.h"
#include "win/ui/repaint.h"

namespace sektorix::win {

void WindowView::Repaint() { RepaintWindows(); }

void WindowView::ShowHelp() {
  const std::vector<std::string> lines(kHelpLines.begin(), kHelpLines.end());
  ShowHelpDialog(instance_, Owner(), lines);
}

void WindowView::ShowAbout() {
  ShowAboutDialog(instance_, Owner(), AboutTextsOfProgram(), open_link_);
}

}  // namespace sektorix::win
