// Text and number routines on single-byte (Windows-1252) texts. Every
// character is a byte; a blank is 0x20 and a tab 0x09. The list-line parsers
// rely on the exact results, including those for unexpected characters.
// A text ends at its first 0 byte or at the end of the view; only
// CompareNoCase, CopyFirst and CopyMiddle look past a 0 byte (past the end of
// the view they see 0 bytes).
#ifndef SEKTORIX_CORE_UTIL_TEXT_H_
#define SEKTORIX_CORE_UTIL_TEXT_H_

#include <cstdint>
#include <string>
#include <string_view>

namespace sektorix {

// Argument n (0 = program path) of a Windows-style command line. Returns 1
// (found, not empty), 2 (fewer arguments; `out` emptied), 3 (odd number of
// double quotes; `out` untouched) or 4 (argument given as "").
int CommandLineArgument(std::string_view command_line, int n, std::string& out);

// The machine-type rule of the first argument: true (AC1) when it contains
// "/" and its second character is a capital A.
bool SelectsAc1(std::string_view first_argument);

// value = value*10 + (c - 0x30) mod 256 for every character, modulo 2^32; a
// leading "-" negates. No character is rejected.
uint32_t ParseDecimal(std::string_view text);
// Hex digits with the masking rule of the original: other characters are not
// rejected (a blank counts 0). Texts up to 8 characters.
uint32_t ParseHex(std::string_view text);
// Signed decimal; 0xFFFFFFFF gives "-1".
std::string FormatDecimal(int32_t value);
inline std::string FormatDecimal(uint32_t value) {
  return FormatDecimal(static_cast<int32_t>(value));
}
std::string FormatUnsigned(uint64_t value);
// Exactly 8 upper-case hex digits.
std::string FormatHex8(uint32_t value);
// The last `digits` characters of FormatHex8 (2 for a byte, 4 for a word).
std::string FormatHex(uint32_t value, int digits);

// 1-based position of `pattern` in `text` from position `start`; 0 when not
// found, -1 when the pattern is not shorter than the text, -2 for a start
// outside the text or an empty pattern.
int FindText(int start, std::string_view text, std::string_view pattern);

// 0 when the first n bytes agree ignoring A-Z/a-z case, else the 1-based index
// of the first difference. Bytes past the end of a text count as 0 (the
// terminator is compared like any byte).
int CompareNoCase(std::string_view a, std::string_view b, int n);

std::string CopyFirst(std::string_view source, size_t n);  // pads with 0 bytes
std::string CopyMiddle(std::string_view source, size_t offset, size_t n);  // same
// The last n characters; the whole text when n exceeds its length.
std::string CopyLast(std::string_view source, size_t n);

// Leading blanks/tabs removed, inner runs of blanks/tabs become one blank, a
// blank at the end removed.
std::string CollapseBlanks(std::string_view text);
// Every occurrence of `pattern` left out, left to right without overlap; an
// empty pattern leaves the text as it is.
std::string RemoveText(std::string_view source, std::string_view pattern);
// Cut after the last byte >= 0x21 (leading blanks stay); only blanks/tabs or
// no such byte give "".
std::string TrimRightCopy(std::string_view source);
// As TrimRightCopy, and leading blanks and tabs removed too.
std::string TrimInPlace(std::string_view text);
inline void TrimInPlace(std::string& text) { text = TrimInPlace(std::string_view(text)); }
// a-z to A-Z; all other bytes (umlauts included) stay.
std::string ToUpperAscii(std::string_view text);

// The part of a path after its last separator ('/' or '\\'); the whole path
// when it has none.
std::string FileNameOfPath(std::string_view path);

// Windows-1252 <-> UTF-8. Every byte maps to one character and back, so a
// round trip is lossless; bytes CP1252 leaves undefined map to U+0080..U+009F.
std::string Cp1252ToUtf8(std::string_view cp1252);
// The code point of one Windows-1252 byte (the undefined ones: their value).
uint32_t Cp1252CodePoint(uint8_t byte);
// Appends a code point (up to U+10FFFF) as UTF-8.
void AppendUtf8(uint32_t code_point, std::string& out);
// Characters outside Windows-1252 become '?'. Invalid UTF-8 bytes are taken
// as Latin-1.
std::string Utf8ToCp1252(std::string_view utf8);
// A Windows-1252 byte that stands for a control character: below 0x20, DEL
// (0x7F), and the five bytes the code page leaves undefined (0x81, 0x8D,
// 0x8F, 0x90, 0x9D), which decode to C1 controls.
bool IsControlByte(uint8_t byte);
// Text from the medium for display: as Cp1252ToUtf8, with control bytes
// (IsControlByte) shown as '.'.
std::string DisplayText(std::string_view cp1252);

}  // namespace sektorix

#endif  // SEKTORIX_CORE_UTIL_TEXT_H_
