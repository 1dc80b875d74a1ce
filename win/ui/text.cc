/*
 * Converts text between UTF-8 and Windows wide strings, in which wchar_t has 16 bits, so code
 * units are copied one for one. Line breaks are folded to a lone LF in UTF-8, widened through
 * Wide, then expanded. The functions share no state.
 */
#include "win/ui/text.h"

#include <optional>

#include "core/util/utf16.h"

namespace sektorix::win {

std::wstring Wide(std::string_view utf8) {
  if (std::optional<std::u16string> wide = Utf8ToUtf16(utf8)) {
    return std::wstring(wide->begin(), wide->end());
  }
  // The system's conversion puts U+FFFD for every malformed sequence.
  const int length = MultiByteToWideChar(CP_UTF8, 0, utf8.data(),
                                         static_cast<int>(utf8.size()), nullptr, 0);
  std::wstring out(static_cast<size_t>(length), L'\0');
  MultiByteToWideChar(CP_UTF8, 0, utf8.data(), static_cast<int>(utf8.size()), out.data(),
                      length);
  return out;
}

std::string Utf8(std::wstring_view wide) {
  return Utf16ToUtf8(std::u16string(wide.begin(), wide.end()));
}

std::wstring WindowText(HWND window) {
  const int length = GetWindowTextLengthW(window);
  std::wstring text(static_cast<size_t>(length) + 1, L'\0');
  // The count includes the terminator; the returned one does not, and can be below the length
  // asked for, so the resize cuts the surplus NULs. A failure gives an empty string.
  const int got = GetWindowTextW(window, text.data(), length + 1);
  text.resize(static_cast<size_t>(got > 0 ? got : 0));
  return text;
}

std::wstring MessageLines(std::string_view utf8) {
  std::string plain;
  plain.reserve(utf8.size());
  for (size_t i = 0; i < utf8.size(); ++i) {
    const char c = utf8[i];
    const char next = i + 1 < utf8.size() ? utf8[i + 1] : '\0';
    // Pairs are taken greedily from the left: "\r\r\n" gives two breaks, the lone CR and then the
    // pair.
    if ((c == '\r' && next == '\n') || (c == '\n' && next == '\r')) {
      plain += '\n';
      ++i;
    } else if (c == '\r') {
      plain += '\n';
    } else {
      plain += c;
    }
  }
  std::wstring wide = Wide(plain);
  std::wstring out;
  out.reserve(wide.size() + 8);
  for (wchar_t c : wide) {
    if (c == L'\n') out += L'\r';
    out += c;
  }
  return out;
}

}  // namespace sektorix::win
