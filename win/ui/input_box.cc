/*
 * Asks the user for one line of text in a modal dialog built from an in-memory template. The
 * caller's stack holds the arguments and the result, and the dialog procedure reaches them through
 * a pointer stored in the window at WM_INITDIALOG. This works because the call does not return
 * until the dialog has ended. An empty return means that no text was confirmed.
 */
#include "win/ui/input_box.h"

#include <vector>

#include "win/input_box_template.h"
#include "win/resource.h"
#include "win/ui/text.h"

namespace sektorix::win {
namespace {

struct InputBoxArgs {
  const std::wstring* caption;
  const std::wstring* prompt;
  std::wstring result;
};

INT_PTR CALLBACK InputBoxProc(HWND box, UINT message, WPARAM wparam, LPARAM lparam) {
  // Still null for messages that arrive before WM_INITDIALOG, such as WM_SETFONT; those fall
  // through to the default branch and don't touch it.
  auto* args = reinterpret_cast<InputBoxArgs*>(GetWindowLongPtrW(box, DWLP_USER));
  switch (message) {
    case WM_INITDIALOG: {
      args = reinterpret_cast<InputBoxArgs*>(lparam);
      SetWindowLongPtrW(box, DWLP_USER, lparam);
      SetWindowTextW(
          box, args->caption->empty() ? kInputBoxDefaultCaption : args->caption->c_str());
      SetDlgItemTextW(box, IDC_INPUT_PROMPT, args->prompt->c_str());
      SendMessageW(box, WM_SETICON, ICON_BIG,
                   reinterpret_cast<LPARAM>(LoadIconW(nullptr, IDI_ASTERISK)));
      return TRUE;  // the focus goes to the field, the first control
    }
    case WM_COMMAND:
      switch (LOWORD(wparam)) {
        case IDOK: {
          std::wstring text = WindowText(GetDlgItem(box, IDC_INPUT_EDIT));
          // OK with an empty field keeps the dialog open and returns the focus to it, so a
          // confirmed result is not empty.
          if (text.empty()) {
            SetFocus(GetDlgItem(box, IDC_INPUT_EDIT));
            return TRUE;
          }
          // Cuts longer text to the limit, counted in UTF-16 units, instead of refusing it.
          if (text.size() > kInputBoxMaxLength) text.resize(kInputBoxMaxLength);
          args->result = std::move(text);
          EndDialog(box, IDOK);
          return TRUE;
        }
        case IDCANCEL:  // Cancel and Escape
          args->result.clear();
          EndDialog(box, IDCANCEL);
          return TRUE;
      }
      return FALSE;
    case WM_CLOSE:
      args->result.clear();
      EndDialog(box, IDCANCEL);
      return TRUE;
    case WM_PAINT: {
      PAINTSTRUCT paint;
      HDC dc = BeginPaint(box, &paint);
      RECT client;
      GetClientRect(box, &client);
      DrawEdge(dc, &client, EDGE_ETCHED, BF_RECT);
      EndPaint(box, &paint);
      return TRUE;
    }
    default:
      return FALSE;
  }
}

}  // namespace

std::wstring RunInputBox(HINSTANCE instance, HWND owner, const std::wstring& caption,
                         const std::wstring& prompt) {
  // Must live until the dialog call returns; DWORD elements give the template the alignment
  // Windows requires.
  const std::vector<DWORD> block = InputBoxTemplate();
  InputBoxArgs args{&caption, &prompt, {}};
  const INT_PTR result =
      DialogBoxIndirectParamW(instance, reinterpret_cast<LPCDLGTEMPLATEW>(block.data()),
                              owner, InputBoxProc, reinterpret_cast<LPARAM>(&args));
  // A dialog that could not be created returns 0 or -1, which ends up as an empty string just like
  // a cancel.
  return result == IDOK ? args.result : std::wstring();
}

}  // namespace sektorix::win
