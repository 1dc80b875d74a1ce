// The character sets a file's bytes are shown in: the LLC2's (umlauts on
// [ \ ] { | } ~, "§" on @, block graphics), the AC1's standard font (its
// German letters at 17h-1Dh, graphics above 80h) and the PC's ("ASCII":
// ASCII, and Windows-1252 above A0h as the PC shows such files). Each set is
// a table of 256 code points (charset.cc); 0 means the byte has no
// character there and is shown as the viewer's placeholder.
//
// Usage:
//   char32_t c = CharsetCodePoint(Charset::kLlc2, 0x7B);   // U+00E4 ä
//   std::string text = CharsetText(Charset::kAc1, bytes);  // UTF-8
//
// Nothing a table gives is a control character: a byte without a character
// (and every byte below 20h of the ASCII set) becomes kTextPlaceholder, so no
// control byte from a file ever reaches a terminal.
#ifndef SEKTORIX_CORE_VIEWER_CHARSET_H_
#define SEKTORIX_CORE_VIEWER_CHARSET_H_

#include <array>
#include <cstdint>
#include <span>
#include <string>

namespace sektorix {

// In the order of the viewer's choice "Zeichensatz:".
enum class Charset { kLlc2 = 0, kAc1 = 1, kAscii = 2 };
inline constexpr Charset kCharsets[] = {Charset::kLlc2, Charset::kAc1, Charset::kAscii};

// The code point shown for `byte`; 0 for none.
char32_t CharsetCodePoint(Charset set, uint8_t byte);
// The whole table of a set (for tests and the fuzzers).
const std::array<char32_t, 256>& CharsetTable(Charset set);

// Appends the UTF-8 form of `byte` in `set` (the placeholder for none).
void AppendCharsetChar(Charset set, uint8_t byte, std::string& out);
// The bytes as UTF-8 text, byte by byte.
std::string CharsetText(Charset set, std::span<const uint8_t> bytes);

}  // namespace sektorix

#endif  // SEKTORIX_CORE_VIEWER_CHARSET_H_
