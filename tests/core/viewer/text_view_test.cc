#include "core/viewer/text_view.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

namespace sektorix {
namespace {

std::vector<std::string> Lines(std::string_view text, TextViewOptions options = {}) {
  const auto* bytes = reinterpret_cast<const uint8_t*>(text.data());
  return TextViewLines(std::span(bytes, text.size()), options);
}

using L = std::vector<std::string>;

TEST(TextViewTest, CrLfCrAndLfEachEndALine) {
  EXPECT_EQ(Lines("A\r\nB\rC\nD"), (L{"A", "B", "C", "D"}));
  EXPECT_EQ(Lines("A\r\n"), (L{"A"}));  // no empty line behind the last end
  EXPECT_EQ(Lines("A\n\n"), (L{"A", ""}));
  EXPECT_EQ(Lines("\r\n\r\n"), (L{"", ""}));
  EXPECT_EQ(Lines("A\n\rB"), (L{"A", "", "B"}));  // LF CR is two ends
  EXPECT_EQ(Lines("A\r"), (L{"A"}));
  EXPECT_TRUE(Lines("").empty());
}

TEST(TextViewTest, BytesWithoutACharacterShowThePlaceholder) {
  const std::string dot = kTextPlaceholder;
  // The length 6 is given because a view built from the literal alone would stop at the zero byte.
  EXPECT_EQ(Lines(std::string_view("a\0b\x1B"
                                   "c\x7F",
                                   6)),
            (L{"a" + dot + "b" + dot + "c" + dot}));
  // The bytes Windows-1252 leaves undefined, and 0x1A without the CP/M rule.
  EXPECT_EQ(Lines("\x81\x8D\x8F\x90\x9D\x1A"), (L{dot + dot + dot + dot + dot + dot}));
  // Windows-1252 characters as UTF-8.
  EXPECT_EQ(Lines("Gr\xFC\xDF\x65 \x80 \x84"
                  "ab\x93"),
            (L{"Grüße € „ab“"}));
  EXPECT_EQ(Lines("\xB7"), (L{dot}));  // the one byte that looks the same
}

TEST(TextViewTest, TheMachinesCharactersButLineEndsAndTabsStay) {
  TextViewOptions llc2;
  llc2.charset = Charset::kLlc2;
  // Umlauts on { | } ~ [ \ ] and the paragraph sign on @; CR and LF end
  // lines, a tab moves on, although the sets draw graphics for them.
  EXPECT_EQ(Lines("Gr}~e\r\n@1\tX\x01", llc2), (L{"Grüße", "§1      X\u2598"}));
  TextViewOptions ac1;
  ac1.charset = Charset::kAc1;
  EXPECT_EQ(Lines("Gr\x1C\x1D"
                  "e {}",
                  ac1),
            (L{"Grüße {}"}));
}

TEST(TextViewTest, TheCpmEndMarkEndsTheText) {
  TextViewOptions cpm;
  cpm.stop_at_eof_mark = true;
  EXPECT_EQ(Lines("ZEILE 1\r\nZEILE 2\r\n\x1A\x1A\x1A\x1A", cpm),
            (L{"ZEILE 1", "ZEILE 2"}));
  EXPECT_EQ(Lines("ABC\x1A"
                  "DEF\r\n",
                  cpm),
            (L{"ABC"}));
  EXPECT_TRUE(Lines("\x1A"
                    "ABC",
                    cpm)
                  .empty());
}

TEST(TextViewTest, TabsMoveToTheNextStop) {
  EXPECT_EQ(Lines("\tLD\tA,B\t;x"), (L{"        LD      A,B     ;x"}));
  EXPECT_EQ(Lines("1234567\tX"), (L{"1234567 X"}));
  // Eight characters already end on a stop, so the tab moves a full 8 columns, to 16.
  EXPECT_EQ(Lines("12345678\tX"), (L{"12345678        X"}));
  TextViewOptions four;
  four.tab_width = 4;
  EXPECT_EQ(Lines("A\tB", four), (L{"A   B"}));
}

TEST(TextViewTest, LongLinesWrapWithAMarkAndLoseNothing) {
  TextViewOptions narrow;
  narrow.width = 4;
  const std::string mark = kTextWrapMark;
  // The mark comes on top of the 4 columns, and a line that fills them exactly gets none.
  EXPECT_EQ(Lines("ABCD\nABCDEFGHIJ\n", narrow),
            (L{"ABCD", "ABCD" + mark, "EFGH" + mark, "IJ"}));
  EXPECT_EQ(Lines("ABCDEFGH", narrow), (L{"ABCD" + mark, "EFGH"}));
  // Columns count characters, not UTF-8 bytes; tabs are expanded first.
  EXPECT_EQ(Lines("\xE4\xF6\xFC\xDF\xC4", narrow), (L{"äöüß" + mark, "Ä"}));
  // The tab width is still 8: A, 7 blanks and B make 9 columns, cut as 4 + 4 + 1.
  EXPECT_EQ(Lines("A\tB", narrow), (L{"A   " + mark, "    " + mark, "B"}));
  TextViewOptions unlimited;
  unlimited.width = 0;
  const std::string long_line(500, 'x');
  EXPECT_EQ(Lines(long_line, unlimited), (L{long_line}));
  // 500 = 6 * 80 + 20: six full lines and the rest.
  EXPECT_EQ(Lines(long_line).size(), 7u);  // 80 columns by default
}

}  // namespace
}  // namespace sektorix
