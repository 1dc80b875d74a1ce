#include "core/viewer/basic.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/support/core/view_fixtures.h"

namespace sektorix {
namespace {

std::vector<std::string> Texts(const BasicListing& listing) {
  std::vector<std::string> out;
  for (const BasicLine& line : listing.lines) out.push_back(BasicLineText(line));
  return out;
}

using L = std::vector<std::string>;

TEST(BasicTablesTest, CountsAndNamedCells) {
  struct Case {
    BasicDialect dialect;
    const char* name;
    size_t tokens, prefixed;
    uint8_t code;
    const char* keyword;
  };
  for (const Case& c : {
           Case{BasicDialect::kScch, "SCCH-BASIC", 123, 0, 0xFA, "CD"},
           Case{BasicDialect::kAc1_8k, "AC1-8K-BASIC", 89, 0, 0xD8, "TROFF"},
           Case{BasicDialect::kAc1_12k, "AC1-12K-BASIC", 107, 0, 0x88, "GO TO"},
           Case{BasicDialect::kBacobas2, "BACOBAS 2", 104, 0, 0xE7, "DIR"},
           Case{BasicDialect::kBacobas3, "BACOBAS 3", 106, 0, 0xA2, "LOAD"},
           Case{BasicDialect::kBasic6, "AC1-BASIC6", 100, 43, 0xE3, "<"},
       }) {
    const BasicTokenTable& t = BasicTable(c.dialect);
    EXPECT_STREQ(t.name, c.name);
    EXPECT_EQ(t.tokens.size(), c.tokens) << c.name;
    EXPECT_EQ(t.prefixed.size(), c.prefixed) << c.name;
    EXPECT_STREQ(t.tokens[c.code - 0x80], c.keyword) << c.name;
    EXPECT_EQ(BasicDialectOfName(c.name), c.dialect);
    EXPECT_EQ(BasicDialectOfName(t.key), c.dialect);
  }
  // Where the tables differ below D0h: 9Ch, and BACOBAS 3's A2h-A3h.
  EXPECT_STREQ(BasicTable(BasicDialect::kScch).tokens[0x1C], "KEY");
  EXPECT_STREQ(BasicTable(BasicDialect::kAc1_8k).tokens[0x1C], "RENUMBER");
  EXPECT_STREQ(BasicTable(BasicDialect::kBacobas2).tokens[0x23], "CSAVE");
  EXPECT_STREQ(BasicTable(BasicDialect::kBacobas3).tokens[0x23], "SAVE");
  EXPECT_STREQ(BasicTable(BasicDialect::kScch).tokens[0x1E], "PRINT");
  EXPECT_STREQ(BasicTable(BasicDialect::kBasic6).tokens[0x18], "PRINT");
  EXPECT_STREQ(BasicTable(BasicDialect::kBasic6).prefixed[0x2A], "VARPTR");
  EXPECT_EQ(BasicDialectOfName("scch-basic"), BasicDialect::kScch);
  EXPECT_EQ(BasicDialectOfName("QBASIC"), std::nullopt);
}

TEST(BasicListingTest, TheFixtureProgramListsAsListShowsIt) {
  const std::vector<uint8_t> program = BasicProgram(FixtureBasicLines());
  const BasicListing l = ListBasic(program, 0x60F7, BasicDialect::kScch, Charset::kLlc2);
  EXPECT_EQ(Texts(l), (L{
                          "10 PRINT\"\u25CB HALLO \u2501\"",  // token bytes inside quotes
                          "20 FOR I=1 TO10:PRINT I:NEXT",     // TO after a digit
                          "30 IF X=Y THEN GOTO10",            // after letters
                          "40 PRINT\"äöüßÄÖÜ§\"",
                      }));
  EXPECT_TRUE(l.valid());
  EXPECT_EQ(l.unknown_tokens, 0u);
  EXPECT_EQ(l.lines[0].address, 0x60F7);
  EXPECT_EQ(l.lines[1].address, 0x60F7 + 4 + 12 + 1);
  // The AC1's set keeps ASCII where the LLC2 has its umlauts.
  EXPECT_EQ(ListBasic(program, 0x60F7, BasicDialect::kScch, Charset::kAc1).lines[3].text,
            "PRINT\"{|}~[\\]@\"");
  // Without the two closing zeros the chain ends at the end of the bytes.
  const BasicListing open = ListBasic(BasicProgram(FixtureBasicLines(), 0x60F7, false),
                                      0x60F7, BasicDialect::kScch, Charset::kLlc2);
  EXPECT_EQ(open.lines.size(), 4u);
  EXPECT_TRUE(open.valid());
  // The addresses are the program's own: another load address lists alike.
  EXPECT_EQ(Texts(ListBasic(BasicProgram(FixtureBasicLines(), 0x4000), 0x4000,
                            BasicDialect::kScch, Charset::kLlc2)),
            Texts(l));
}

TEST(BasicListingTest, Basic6PrefixTokensAndUnknownBytes) {
  // 98 PRINT, FF 9D CHR$, FF 81 INT, FF AB (none), E4 (none), FF at the end.
  const std::vector<uint8_t> program = BasicProgram({
      {100, "\x98\xFF\x9D(65);\xFF\x81(X)"},
      {110, "A\xFF\xAB\xE4\xFF"},
  });
  const BasicListing six =
      ListBasic(program, 0x60F7, BasicDialect::kBasic6, Charset::kAc1);
  EXPECT_EQ(Texts(six), (L{"100 PRINT CHR$(65);INT(X)",
                           "110 A\u2039FFABh\u203A\u2039E4h\u203A\u2039FFh\u203A"}));
  EXPECT_EQ(six.unknown_tokens, 3u);
  // Other tables have no prefix: FFh is one unknown byte, the next a keyword.
  const BasicListing scch =
      ListBasic(program, 0x60F7, BasicDialect::kScch, Charset::kAc1);
  EXPECT_EQ(scch.lines[0].text, "LINES\u2039FFh\u203ACALL(65);\u2039FFh\u203AFOR(X)");
}

TEST(BasicListingTest, WhereTheChainEnds) {
  const std::vector<uint8_t> good =
      BasicProgram({{10, "\x80"}, {20, "\x80"}, {30, "\x80"}});
  // Line 20 (at 60FDh) points past the bytes: lines 10 and 20 are listed,
  // and where it broke is told.
  std::vector<uint8_t> broken = good;
  broken[6] = 0x00;
  broken[7] = 0x90;
  const BasicListing b = ListBasic(broken, 0x60F7, BasicDialect::kScch, Charset::kAscii);
  EXPECT_EQ(Texts(b), (L{"10 END", "20 END"}));
  EXPECT_EQ(b.end, BasicChainEnd::kLeavesFile);
  EXPECT_EQ(b.end_address, 0x60FD);
  EXPECT_EQ(b.next_address, 0x9000);
  EXPECT_FALSE(b.valid());
  // Cut inside line 30's header: the chain leaves the bytes there.
  const BasicListing cut = ListBasic(std::span(good).first(good.size() - 5), 0x60F7,
                                     BasicDialect::kScch, Charset::kAscii);
  EXPECT_EQ(cut.lines.size(), 2u);
  EXPECT_EQ(cut.end, BasicChainEnd::kLeavesFile);
  EXPECT_EQ(cut.end_address, 0x6103);
  // A next line not preceded by 00h: what follows is not the program.
  std::vector<uint8_t> unended = good;
  unended[11] = 'X';  // line 20's 00h
  const BasicListing u = ListBasic(unended, 0x60F7, BasicDialect::kScch, Charset::kAscii);
  EXPECT_EQ(Texts(u), (L{"10 END"}));
  EXPECT_EQ(u.end, BasicChainEnd::kNoLineEnd);
  EXPECT_EQ(u.end_address, 0x60FD);
  // A chain that points back or stands still ends; nothing at all lists nothing.
  std::vector<uint8_t> back = good;
  back[6] = 0xF7;
  back[7] = 0x60;
  EXPECT_EQ(ListBasic(back, 0x60F7, BasicDialect::kScch, Charset::kAscii).lines.size(),
            1u);
  EXPECT_FALSE(ListBasic({}, 0x60F7, BasicDialect::kScch, Charset::kAscii).valid());
  const std::vector<uint8_t> zeros(100, 0);
  EXPECT_FALSE(ListBasic(zeros, 0x60F7, BasicDialect::kScch, Charset::kAscii).valid());
  // A lone byte: the chain cannot even be read.
  EXPECT_EQ(
      ListBasic(std::vector<uint8_t>{0x12}, 0x60F7, BasicDialect::kScch, Charset::kAscii)
          .end,
      BasicChainEnd::kLeavesFile);
}

TEST(BasicListingTest, TheInterpreterThatListsWithoutUnknownKeywords) {
  const std::vector<uint8_t> common = BasicProgram({{10, "\x9E\"A\""}});
  EXPECT_EQ(ChooseBasicDialect(common, 0x60F7, BasicDialect::kScch), BasicDialect::kScch);
  EXPECT_EQ(ChooseBasicDialect(common, 0x60F7, BasicDialect::kAc1_8k),
            BasicDialect::kAc1_8k);
  // F0h is only SCCH-BASIC's (DRAWTO).
  const std::vector<uint8_t> scch = BasicProgram({{10, "\xF0 1,2"}});
  EXPECT_EQ(ChooseBasicDialect(scch, 0x60F7, BasicDialect::kAc1_8k), BasicDialect::kScch);
  // E8h: SCCH, 12K and BACOBAS 3 know it; the first of them wins over 8K.
  const std::vector<uint8_t> e8 = BasicProgram({{10, "\xE8"}});
  EXPECT_EQ(ChooseBasicDialect(e8, 0x60F7, BasicDialect::kAc1_8k), BasicDialect::kScch);
  EXPECT_EQ(ChooseBasicDialect(e8, 0x60F7, BasicDialect::kBacobas3),
            BasicDialect::kBacobas3);
  // FBh: no table has it; the machine's stays.
  const std::vector<uint8_t> none = BasicProgram({{10, "\xFB"}});
  EXPECT_EQ(ChooseBasicDialect(none, 0x60F7, BasicDialect::kAc1_8k),
            BasicDialect::kAc1_8k);
}

}  // namespace
}  // namespace sektorix
