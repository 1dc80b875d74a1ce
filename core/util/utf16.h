// Text between UTF-8, the encoding of every string inside the program, and
// UTF-16, the encoding of the Windows calls (file names, arguments).
#ifndef SEKTORIX_CORE_UTIL_UTF16_H_
#define SEKTORIX_CORE_UTIL_UTF16_H_

#include <optional>
#include <string>
#include <string_view>

namespace sektorix {

// nullopt for text that is not well-formed UTF-8: a stray or missing
// continuation byte, an overlong form, a surrogate (U+D800..U+DFFF) or a
// code point above U+10FFFF.
std::optional<std::u16string> Utf8ToUtf16(std::string_view utf8);

// Unpaired surrogates (which Windows file names and arguments may hold)
// become U+FFFD; everything else converts exactly.
std::string Utf16ToUtf8(std::u16string_view utf16);

}  // namespace sektorix

#endif  // SEKTORIX_CORE_UTIL_UTF16_H_
