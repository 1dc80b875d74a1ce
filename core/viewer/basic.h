// The BASIC listing: a program as the interpreters of the AC1 and the LLC2
// keep it in memory, listed as LIST shows it.
//
// Usage:
//   BasicListing l = ListBasic(bytes, 0x60F7, BasicDialect::kScch, Charset::kLlc2);
//   for (const BasicLine& line : l.lines) print(BasicLineText(line));  // "10 PRINT"
//   if (l.end != BasicChainEnd::kEnd) ... say where the chain stopped
//   BasicDialect d = ChooseBasicDialect(bytes, 0x60F7, BasicDialect::kScch);
//
// A program is a chain of lines from its load address: each line holds the
// address of the next line (2 bytes, little endian, absolute), its number
// (2 bytes) and its text up to a 00h byte. A line's place in `bytes` is its
// address minus the load address. The chain ends
//   - at a line whose next-line address is not more than 5 past its own
//     (0000h ends every program), or at the end of the bytes exactly
//     (a program saved without its two closing zeros): kEnd;
//   - at a line whose next line is not preceded by a 00h byte: what follows
//     is not part of the program (kNoLineEnd), that line is not listed;
//   - at a line whose next line lies outside the bytes (kLeavesFile: the
//     chain is damaged); the line itself is listed as far as it goes.
// The chain only moves forward, so it always ends.
//
// The text: bytes from 80h on are keywords of the interpreter's token table
// (BasicTable), but inside double quotes (up to the closing quote or the
// end of the line), where every byte is a character. AC1-BASIC6 takes FFh as
// a prefix: the byte after it is looked up in its second table. A keyword
// that starts with a letter gets a blank before it when it follows a letter
// or a digit. A byte that no keyword has shows as "‹A7h›" (after the prefix
// "‹FFA7h›") and is counted. Characters are shown in `charset`
// (core/viewer/charset.h): no control byte ever reaches the text.
#ifndef SEKTORIX_CORE_VIEWER_BASIC_H_
#define SEKTORIX_CORE_VIEWER_BASIC_H_

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "core/viewer/charset.h"

namespace sektorix {

inline constexpr uint16_t kBasicLoadAddress = 0x60F7;

// In the order of the viewer's interpreter choice.
enum class BasicDialect { kScch, kAc1_8k, kAc1_12k, kBacobas2, kBacobas3, kBasic6 };
inline constexpr BasicDialect kBasicDialects[] = {
    BasicDialect::kScch,     BasicDialect::kAc1_8k,   BasicDialect::kAc1_12k,
    BasicDialect::kBacobas2, BasicDialect::kBacobas3, BasicDialect::kBasic6};

// An interpreter's keywords (basic_tokens.cc): tokens[i] is the keyword of
// byte 80h + i; prefixed[i] that of FFh, 80h + i (AC1-BASIC6 only).
struct BasicTokenTable {
  const char* name;  // "SCCH-BASIC", as the choice shows it
  const char* key;   // "scch", as the command line takes it
  std::span<const char* const> tokens;
  std::span<const char* const> prefixed;
};
const BasicTokenTable& BasicTable(BasicDialect dialect);
// By its name or key, in any letter case.
std::optional<BasicDialect> BasicDialectOfName(std::string_view name);

enum class BasicChainEnd { kEnd, kNoLineEnd, kLeavesFile };

struct BasicLine {
  uint16_t address = 0;  // where the line lies in the Z80's memory
  uint16_t number = 0;
  std::string text;  // UTF-8, without the number
};

struct BasicListing {
  std::vector<BasicLine> lines;
  BasicChainEnd end = BasicChainEnd::kEnd;
  uint16_t end_address = 0;   // the line at which the chain ended
  uint16_t next_address = 0;  // its next-line address
  size_t unknown_tokens = 0;  // bytes that no keyword of the table has
  // A program: lines, and the chain ends as a program's does.
  bool valid() const { return end == BasicChainEnd::kEnd && !lines.empty(); }
};

BasicListing ListBasic(std::span<const uint8_t> bytes, uint16_t load_address,
                       BasicDialect dialect, Charset charset);

// "10 PRINT": the number, a blank, the text.
std::string BasicLineText(const BasicLine& line);

// The interpreter the listing is offered in: among those under which the
// chain lists without an unknown keyword, `preferred` (the machine's), else
// the first such in kBasicDialects; when there is none, `preferred`.
BasicDialect ChooseBasicDialect(std::span<const uint8_t> bytes, uint16_t load_address,
                                BasicDialect preferred);

}  // namespace sektorix

#endif  // SEKTORIX_CORE_VIEWER_BASIC_H_
