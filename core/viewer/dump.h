// The 73-character hex dump line shared by the sector view and the file viewer.
#ifndef SEKTORIX_CORE_VIEWER_DUMP_H_
#define SEKTORIX_CORE_VIEWER_DUMP_H_

#include <cstdint>
#include <string>
#include <string_view>

namespace sektorix {

// The header above a sector dump: eight blanks, then the column digits.
inline constexpr const char* kDumpHeader =
    "        0  1  2  3  4  5  6  7  8  9  A  B  C  D  E  F";

// "AAAA:  HH HH ... HH | cccccccccccccccc" for 16 bytes at `address` (only its
// low 16 bits show); bytes 0x20..0x7F stand for themselves, others as '.'.
std::string DumpLine(const uint8_t* bytes16, uint32_t address);

// Whether `line` has the form of a DumpLine: 73 characters, ":  " behind the
// address and "| " before the character column.
bool IsDumpLine(std::string_view line);

// A DumpLine as a window shows it, as UTF-8: the byte 0x7F, which stands for
// itself in the character column, is drawn as U+2302 (the PC's picture of
// that code; the character has no glyph of its own). The command line prints
// DumpLine as it is.
std::string DumpLineForWindow(std::string_view line);

}  // namespace sektorix

#endif  // SEKTORIX_CORE_VIEWER_DUMP_H_
