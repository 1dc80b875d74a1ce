// The one-line text entry (the template of win/input_box_template.h): the
// prompt above the field, OK and Cancel beside it, an etched edge along the
// client area. OK with an empty field keeps the box open; Cancel, Escape and
// the close box give "".
//
//   std::wstring sector = RunInputBox(instance, owner, L"gehe zu Sektor:",
//                                     L"logische Sektornummer:");
#ifndef SEKTORIX_WIN_UI_INPUT_BOX_H_
#define SEKTORIX_WIN_UI_INPUT_BOX_H_

#include <windows.h>

#include <string>

namespace sektorix::win {

// The longest text handed back, in UTF-16 units (the callers' 256-byte
// buffer).
inline constexpr size_t kInputBoxMaxLength = 255;
// The caption of a box asked without one.
inline constexpr wchar_t kInputBoxDefaultCaption[] = L"Get Text";

// Runs the box modally over `owner`; the entered text after OK (at most
// kInputBoxMaxLength units), "" otherwise.
std::wstring RunInputBox(HINSTANCE instance, HWND owner, const std::wstring& caption,
                         const std::wstring& prompt);

}  // namespace sektorix::win

#endif  // SEKTORIX_WIN_UI_INPUT_BOX_H_
