/*
 * Builds the window, view, App and event handler as locals, connects them and runs the message
 * loop until the window closes. The view and the App need each other, so the view is made first
 * and gets the App through SetApp. The App takes the command line's settings before the window
 * exists, but starts only once it is shown.
 */
#include "win/bind/program.h"

#include "win/bind/window_events.h"
#include "win/bind/window_view.h"
#include "win/ui/main_window.h"

namespace sektorix::win {

int RunWindowProgram(HINSTANCE instance, const CommandLine& line,
                     const ProgramParts& parts) {
  MainWindow window;
  SystemQuestions system_questions;
  Questions& questions = parts.questions != nullptr ? *parts.questions : system_questions;
  WindowView view(instance, window, questions);
  App app(view, parts.opener, parts.lister);
  app.SetMachineType(line.machine == Machine::kAc1 ? MachineType::kAc1
                                                   : MachineType::kLlc2);
  app.SetCommandLineMedia(line.media);
  WindowEvents events(app, view);
  if (!window.Create(instance, events)) {
    MessageBoxW(nullptr, L"Das Fenster konnte nicht erzeugt werden.", L"Fehler",
                MB_OK | MB_ICONSTOP);
    return 1;
  }
  // The owner handle exists only after Create succeeds, so questions asked through
  // system_questions get their owner here, before Start can ask any.
  system_questions.set_main(window.hwnd());
  view.SetApp(&app);
  // Shown before the opening sequence, which paints as it goes.
  ShowWindow(window.hwnd(), SW_SHOW);
  UpdateWindow(window.hwnd());
  app.Start();
  view.ShowAll();
  return window.Run();
}

}  // namespace sektorix::win
