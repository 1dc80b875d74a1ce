// The question of a batch with "Alle übernehmen" beside Yes and No, as a
// task dialog: it lays itself out for a text of any length as a message box
// does, with the system's icons, and takes a third button of any text, which
// MessageBoxW does not.
#include "win/ui/windows_first.h"
// The common controls' header after windows.h.
#include <commctrl.h>

#include <string>

#include "win/ui/questions.h"
#include "win/ui/text.h"

namespace sektorix::win {
namespace {

using TaskDialogIndirectFn = HRESULT(WINAPI*)(const TASKDIALOGCONFIG*, int*, int*, BOOL*);

// Common Controls 6 has the task dialog; an older one (a program without
// the manifest) has not, so it is looked up rather than imported.
TaskDialogIndirectFn TaskDialogFunction() {
  static const auto function = [] {
    HMODULE controls = GetModuleHandleW(L"comctl32.dll");
    if (controls == nullptr) controls = LoadLibraryW(L"comctl32.dll");
    return controls == nullptr
               ? nullptr
               : reinterpret_cast<TaskDialogIndirectFn>(reinterpret_cast<void*>(
                     GetProcAddress(controls, "TaskDialogIndirect")));
  }();
  return function;
}

PCWSTR SystemIcon(Icon icon) {
  switch (icon) {
    case Icon::kInformation:
      return IDI_INFORMATION;
    case Icon::kExclamation:
      return IDI_WARNING;
    case Icon::kQuestion:
      return IDI_QUESTION;
    case Icon::kStop:
      return IDI_ERROR;
    case Icon::kNone:
      break;
  }
  return nullptr;
}

}  // namespace

Answer SystemQuestions::ShowWithAll(const MessageBox& box, const std::string& all_text,
                                    bool* for_all) {
  *for_all = false;
  const TaskDialogIndirectFn task_dialog = TaskDialogFunction();
  if (task_dialog == nullptr || box.buttons != Buttons::kYesNo) return Show(box);

  const std::wstring caption = Wide(box.caption);
  const std::wstring text = MessageLines(box.text);
  const std::wstring all = Wide(all_text);
  const TASKDIALOG_BUTTON buttons[] = {
      {IDYES, L"&Ja"}, {kAcceptAllButton, all.c_str()}, {IDNO, L"&Nein"}};
  TASKDIALOGCONFIG config = {};
  config.cbSize = sizeof config;
  config.hwndParent = ActiveOwner(main_);
  config.hInstance = GetModuleHandleW(nullptr);
  // Escape and the close box answer No, as in the message box.
  config.dwFlags = TDF_ALLOW_DIALOG_CANCELLATION | TDF_POSITION_RELATIVE_TO_WINDOW;
  config.pszWindowTitle = caption.c_str();
  config.pszContent = text.c_str();
  config.cButtons = 3;
  config.pButtons = buttons;
  config.nDefaultButton = box.default_answer == Answer::kNo ? IDNO : IDYES;
  if (PCWSTR icon = SystemIcon(box.icon)) {
    config.dwFlags |= TDF_USE_HICON_MAIN;
    config.hMainIcon = LoadIconW(nullptr, icon);
  }
  int pressed = 0;
  if (FAILED(task_dialog(&config, &pressed, nullptr, nullptr))) return Show(box);
  if (pressed == kAcceptAllButton) {
    *for_all = true;
    return Answer::kYes;
  }
  return pressed == IDYES ? Answer::kYes : Answer::kNo;
}

}  // namespace sektorix::win
