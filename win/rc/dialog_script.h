// The resource script of the window's dialog templates and menu 200, made
// from their description (app/window/dialog_table.h): one DIALOGEX per
// template (the input box is built in memory and has none), one MENU. The
// build writes it into its folder as dialogs.rc, which win/sektorix.rc
// includes; windres reads it there (win/CMakeLists.txt).
//
//   std::ofstream("dialogs.rc") << DialogScript();
//
// Plain C++ without Windows headers: the build runs it on the build machine.
#ifndef SEKTORIX_WIN_RC_DIALOG_SCRIPT_H_
#define SEKTORIX_WIN_RC_DIALOG_SCRIPT_H_

#include <string>

#include "app/window/dialog_table.h"

namespace sektorix {

// The whole script (UTF-8, with its code page pragma).
std::string DialogScript();
// One template's DIALOGEX statement.
std::string DialogStatement(const DialogTemplate& dialog);
// One row's control statement ("PUSHBUTTON ..."), without indentation.
std::string ControlStatement(const ControlRow& row);
// The MENU statement of menu 200.
std::string MenuStatement();

}  // namespace sektorix

#endif  // SEKTORIX_WIN_RC_DIALOG_SCRIPT_H_
