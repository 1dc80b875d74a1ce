#include "win/ui/program.h"

#include "app/texts/common_texts.h"
#include "win/ui/main_window.h"
#include "win/ui/text.h"
#include "win/ui/window_view.h"

namespace sektorix::win {

int RunWindowProgram(HINSTANCE instance, const CommandLine& line,
                     const ProgramParts& parts) {
  MainWindow window;
  SystemQuestions system_questions;
  Questions& questions = parts.questions != nullptr ? *parts.questions : system_questions;
  WindowView view(instance, window, questions);
  view.set_shell(parts.shell);
  view.set_single_instance(parts.single);
  App app(view, parts.opener, parts.lister);
  app.SetMachineType(line.machine);
  app.SetCommandLineMedia(line.media);
  if (!window.Create(instance, app, parts.shell)) {
    MessageBoxW(nullptr, Wide(kWindowNotCreatedText).c_str(), Wide(kErrorCaption).c_str(),
                MB_OK | MB_ICONSTOP);
    return 1;
  }
  system_questions.set_main(window.hwnd());
  // Shown before the opening sequence, which paints as it goes.
  ShowWindow(window.hwnd(), SW_SHOW);
  UpdateWindow(window.hwnd());
  app.Start();
  window.UpdateAll();
  return window.Run();
}

}  // namespace sektorix::win
