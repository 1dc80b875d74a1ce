// The input box's dialog template, built in memory as a standard Win32
// DLGTEMPLATE with a font entry: 270 x 50 dialog units, centred, with a
// system menu; the edit field (101), OK (IDOK), Cancel (IDCANCEL) and the
// prompt (100), in this order, so the tab order is field, OK, Cancel. Caption
// and prompt are placeholders ("0") that the dialog sets at start.
//
//   std::vector<DWORD> block = InputBoxTemplate();
//   DialogBoxIndirectParamW(instance, reinterpret_cast<LPCDLGTEMPLATEW>(block.data()),
//                           owner, InputBoxProc, reinterpret_cast<LPARAM>(&args));
#ifndef SEKTORIX_WIN_INPUT_BOX_TEMPLATE_H_
#define SEKTORIX_WIN_INPUT_BOX_TEMPLATE_H_

#include <windows.h>

#include <vector>

namespace sektorix {

// Styles of the template and its controls.
inline constexpr DWORD kInputBoxStyle =
    0x00080840;  // WS_SYSMENU | DS_CENTER | DS_SETFONT
inline constexpr DWORD kInputBoxEditStyle =
    0x50810000;  // child, visible, border, tab stop
inline constexpr DWORD kInputBoxButtonStyle =
    0x50010000;  // child, visible, tab stop, push
inline constexpr DWORD kInputBoxPromptStyle = 0x50000001;  // child, visible, centred text

// The template in a zero-filled, DWORD-aligned block of 1024 bytes.
std::vector<DWORD> InputBoxTemplate();

}  // namespace sektorix

#endif  // SEKTORIX_WIN_INPUT_BOX_TEMPLATE_H_
