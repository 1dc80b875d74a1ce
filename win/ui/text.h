// Text between the program's UTF-8 and the UTF-16 of the Windows calls, and
// the small text chores of the window: a control's text, a message box's
// line breaks.
//
//   SetWindowTextW(field, Wide(utf8).c_str());
//   std::string typed = Utf8(WindowText(edit));
#ifndef SEKTORIX_WIN_UI_TEXT_H_
#define SEKTORIX_WIN_UI_TEXT_H_

#include <windows.h>

#include <string>
#include <string_view>

namespace sektorix::win {

// UTF-8 to UTF-16; bytes that are not well-formed UTF-8 become U+FFFD.
std::wstring Wide(std::string_view utf8);
// UTF-16 to UTF-8; unpaired surrogates become U+FFFD.
std::string Utf8(std::wstring_view wide);

// The text of a window or control.
std::wstring WindowText(HWND window);

// A message box's text with its line breaks as the system's "\r\n": a CR
// and an LF next to each other, in either order, are one break, a CR or an
// LF alone is one too ("a\r\n\r\nb" has two breaks, "a\n\rb" one).
std::wstring MessageLines(std::string_view utf8);

}  // namespace sektorix::win

#endif  // SEKTORIX_WIN_UI_TEXT_H_
