// The Windows window program, sektorix.exe: one copy per session, the
// machine type and the media from the command line, then the main window.
// Until the window is bound to the app layer it shows the demo module
// (win/demo/demo_model.h).
#include <windows.h>
// The common controls' and OLE's headers need windows.h before them.
#include <commctrl.h>
#include <ole2.h>

#include "win/demo/demo_model.h"
#include "win/ui/command_line.h"
#include "win/ui/main_window.h"
#include "win/ui/questions.h"
#include "win/ui/single_instance.h"

int WINAPI wWinMain(HINSTANCE instance, HINSTANCE, PWSTR, int) {
  using namespace sektorix::win;
  const CommandLine line = ParseCommandLine(ProgramArguments());

  SingleInstance single;
  if (!single.Acquire()) {
    ShowAlreadyRunning();
    SingleInstance::ActivateFirst();
    return 0;
  }

  // OLE for the choosers and for dragging files out of the lists.
  const HRESULT ole = OleInitialize(nullptr);
  INITCOMMONCONTROLSEX controls = {
      sizeof controls,
      ICC_STANDARD_CLASSES | ICC_BAR_CLASSES | ICC_TAB_CLASSES | ICC_PROGRESS_CLASS};
  InitCommonControlsEx(&controls);

  int status = 1;
  {
    MainWindow window;
    SystemQuestions questions;
    DemoModel model(instance, window, questions);
    if (window.Create(instance, model)) {
      questions.set_main(window.hwnd());
      model.Start(line);
      status = window.Run();
    } else {
      MessageBoxW(nullptr, L"Das Fenster konnte nicht erzeugt werden.", L"Fehler",
                  MB_OK | MB_ICONSTOP);
    }
  }
  if (SUCCEEDED(ole)) OleUninitialize();
  return status;
}
