/*
 * Checks the tables that turn a machine's byte into a Unicode character, one table for each
 * character set. A 0 in a table means the byte has no character, and CharsetText then puts
 * kTextPlaceholder in its place. The tests count the filled cells, spot-check single bytes and
 * scan the tables for control characters.
 */
#include "core/viewer/charset.h"

#include <gtest/gtest.h>

#include <vector>

#include "core/viewer/text_view.h"

namespace sektorix {
namespace {

size_t Count(Charset set) {
  size_t n = 0;
  for (char32_t c : CharsetTable(set)) n += c != 0;
  return n;
}

TEST(CharsetTest, CountsAndNamedCells) {
  // Bytes with a character in each table.
  EXPECT_EQ(Count(Charset::kLlc2), 170u);
  EXPECT_EQ(Count(Charset::kAc1), 199u);
  // 95 bytes from 20h to 7Eh, plus the upper 128 less the five that Windows-1252 leaves undefined,
  // such as 81h: 218.
  EXPECT_EQ(Count(Charset::kAscii), 95u + 128u - 5u);
  struct Cell {
    Charset set;
    uint8_t byte;
    char32_t code_point;
  };
  for (const Cell& c : {
           Cell{Charset::kLlc2, 0x40, U'§'},      Cell{Charset::kLlc2, 0x5B, U'Ä'},
           Cell{Charset::kLlc2, 0x7E, U'ß'},      Cell{Charset::kLlc2, 0x60, U'@'},
           Cell{Charset::kLlc2, 0x01, U'\u2598'}, Cell{Charset::kLlc2, 0x7F, 0},
           Cell{Charset::kLlc2, 0xFF, U'\u2588'}, Cell{Charset::kLlc2, 0xD0, 0},
           Cell{Charset::kLlc2, 0x41, U'A'},      Cell{Charset::kAc1, 0x17, U'Ä'},
           Cell{Charset::kAc1, 0x1F, U'Ω'},       Cell{Charset::kAc1, 0x40, U'@'},
           Cell{Charset::kAc1, 0x7B, U'{'},       Cell{Charset::kAc1, 0x7F, U'\u2592'},
           Cell{Charset::kAc1, 0xEF, U' '},       Cell{Charset::kAc1, 0xFF, U'\u2581'},
           Cell{Charset::kAscii, 0x0A, 0},        Cell{Charset::kAscii, 0x80, U'€'},
           Cell{Charset::kAscii, 0x81, 0},        Cell{Charset::kAscii, 0xE4, U'ä'},
       }) {
    EXPECT_EQ(CharsetCodePoint(c.set, c.byte), c.code_point)
        << static_cast<int>(c.set) << " " << static_cast<int>(c.byte);
  }
}

TEST(CharsetTest, NoTableGivesAControlCharacter) {
  for (Charset set : kCharsets) {
    for (char32_t c : CharsetTable(set)) {
      // 0 has to pass, as it marks an empty cell and not the character NUL.
      EXPECT_FALSE((c > 0 && c < 0x20) || (c >= 0x7F && c < 0xA0)) << static_cast<int>(c);
    }
  }
  // In the LLC2 set 11h and 9Bh are empty cells, while 1Bh draws a hollow square although it is
  // ESC in ASCII.
  const std::vector<uint8_t> bytes = {'{', 0x11, 0x1B, 0x9B};
  EXPECT_EQ(CharsetText(Charset::kLlc2, bytes),
            std::string("ä") + kTextPlaceholder + "\u25A1" + kTextPlaceholder);
}

}  // namespace
}  // namespace sektorix
