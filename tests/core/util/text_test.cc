#include "core/util/text.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>

namespace sektorix {
namespace {

using namespace std::string_literals;

struct ArgCase {
  std::string command_line;
  int n;
  int result;
  std::string argument;
};

TEST(CommandLineArgumentTest, Table) {
  const ArgCase cases[] = {
      {"x.exe /A", 1, 1, "/A"},
      {"\"C:\\Program Files\\x.exe\" /A", 1, 1, "/A"},
      {"\"C:\\Program Files\\x.exe\" /A", 0, 1, "C:\\Program Files\\x.exe"},
      {"x.exe", 1, 2, ""},
      {"x.exe \"\"", 1, 4, ""},
      {"x.exe \"\" /A", 2, 1, "/A"},
      {"   x.exe\t\t/A   ", 1, 1, "/A"},     // tabs separate like blanks
      {"x.exe a\"b c\"d e", 1, 1, "ab cd"},  // quotes inside an argument
      {"x.exe a\"b c\"d e", 2, 1, "e"},
      {"x.exe \"a\tb\"", 1, 1, "a b"},  // a protected tab comes back as a blank
      {"", 0, 2, ""},
      {"x.exe", -1, 2, ""},
  };
  for (const ArgCase& c : cases) {
    std::string out = "stale";
    EXPECT_EQ(CommandLineArgument(c.command_line, c.n, out), c.result)
        << c.command_line << " n=" << c.n;
    EXPECT_EQ(out, c.argument) << c.command_line << " n=" << c.n;
  }
}

TEST(CommandLineArgumentTest, OddQuotesLeaveDestinationAlone) {
  std::string out = "unchanged";
  EXPECT_EQ(CommandLineArgument("x.exe \"", 1, out), 3);
  EXPECT_EQ(out, "unchanged");
  EXPECT_EQ(CommandLineArgument("\"x.exe\" \"/A", 0, out), 3);
  EXPECT_EQ(out, "unchanged");
}

TEST(SelectsAc1Test, OnlyCapitalASecondWithASlash) {
  EXPECT_TRUE(SelectsAc1("/A"));
  EXPECT_TRUE(SelectsAc1("/Anything"));
  EXPECT_TRUE(SelectsAc1("xA/"));  // the slash may stand anywhere
  EXPECT_FALSE(SelectsAc1("/a"));
  EXPECT_FALSE(SelectsAc1("/"));
  EXPECT_FALSE(SelectsAc1("-A"));
  EXPECT_FALSE(SelectsAc1(""));
  EXPECT_FALSE(SelectsAc1("/L"));
}

TEST(ParseDecimalTest, Table) {
  const std::pair<std::string, uint32_t> cases[] = {
      {"", 0},
      {"0042", 42},
      {"4294967295", 0xFFFFFFFF},
      {"4294967296", 0},  // modulo 2^32
      {"-1", 0xFFFFFFFF},
      {"-", 0},
      {"1031", 1031},
      {" 1", 240 * 10 + 1},  // a blank counts as the digit 240
      {"a", 49},
      {"1-", 10 + 253},  // a later minus is just a digit (0x2D - 0x30 mod 256)
      {"12\0"s
       "99",
       12},  // the text ends at its 0 byte
  };
  for (const auto& [text, value] : cases) {
    EXPECT_EQ(ParseDecimal(text), value) << '"' << text << '"';
  }
}

TEST(ParseHexTest, Table) {
  const std::pair<std::string, uint32_t> cases[] = {
      {"", 0},
      {"1f", 31},
      {"1F", 31},
      {"FFFF", 65535},
      {"00", 0},
      {"FFFFFFFF", 0xFFFFFFFF},
      {" 1", 1},
      {"G", 0x10 & 0x0F},
      {"g", 0x10 & 0x0F},
      {"123456789", 0x23456789},    // only the last 8 digits survive mod 2^32
      {"Z", (0x5A - 0x57) & 0x0F},  // letters above V use the small-letter rule
      {"V", 0x1F & 0x0F},
  };
  for (const auto& [text, value] : cases) {
    EXPECT_EQ(ParseHex(text), value) << '"' << text << '"';
  }
}

TEST(FormatTest, DecimalAndHex) {
  EXPECT_EQ(FormatDecimal(int32_t{0}), "0");
  EXPECT_EQ(FormatDecimal(uint32_t{0xFFFFFFFF}), "-1");
  EXPECT_EQ(FormatDecimal(int32_t{-2147483647 - 1}), "-2147483648");
  EXPECT_EQ(FormatDecimal(int32_t{1031}), "1031");
  EXPECT_EQ(FormatUnsigned(4294967296ull), "4294967296");
  EXPECT_EQ(FormatHex8(255), "000000FF");
  EXPECT_EQ(FormatHex8(0xDEADBEEF), "DEADBEEF");
  EXPECT_EQ(FormatHex(0x12345, 4), "2345");
  EXPECT_EQ(FormatHex(0xAB, 2), "AB");
  EXPECT_EQ(FormatHex(0xAB, 0), "");
  EXPECT_EQ(FormatHex(0xAB, 12), "000000AB");
}

TEST(FindTextTest, Table) {
  struct Case {
    int start;
    std::string text, pattern;
    int result;
  };
  const Case cases[] = {
      {1, "ABCABC", "BC", 2},  {3, "ABCABC", "BC", 5}, {5, "ABCABC", "BC", 5},
      {6, "ABCABC", "BC", -2}, {1, "AB", "AB", -1},    {1, "A", "AB", -1},
      {1, "ABC", "X", 0},      {0, "ABC", "B", -2},    {-5, "ABC", "B", -2},
      {1, "ABC", "b", 0},  // letter case matters
      {1, "", "/", -1},        {1, "ABC", "", -2},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(FindText(c.start, c.text, c.pattern), c.result)
        << c.start << " '" << c.text << "' '" << c.pattern << "'";
  }
}

TEST(CompareNoCaseTest, Table) {
  EXPECT_EQ(CompareNoCase("lci", "LCI", 3), 0);
  EXPECT_EQ(CompareNoCase("LCX", "LCI", 3), 3);
  EXPECT_EQ(CompareNoCase("abc", "ABD", 2), 0);  // only n pairs count
  EXPECT_EQ(CompareNoCase("ab", "ab", 3), 0);    // both terminators agree
  EXPECT_EQ(CompareNoCase("ab", "abc", 3), 3);   // terminator against 'c'
  EXPECT_EQ(CompareNoCase("a\0c"s, "abc", 3), 2);
  EXPECT_EQ(CompareNoCase("\xC4", "\xE4", 1), 1);  // umlauts are not folded
  EXPECT_EQ(CompareNoCase("@", "`", 1), 1);        // neighbours of the letters
  EXPECT_EQ(CompareNoCase("[", "{", 1), 1);
}

TEST(CopyTest, FirstMiddleLast) {
  EXPECT_EQ(CopyFirst("ABCDEF", 3), "ABC");
  EXPECT_EQ(CopyFirst("ABCDEF", 0), "");
  EXPECT_EQ(CopyFirst("AB", 4), "AB\0\0"s);  // past the end: 0 bytes
  EXPECT_EQ(CopyMiddle("ABCDEF", 2, 3), "CDE");
  EXPECT_EQ(CopyMiddle("ABCDEF", 2, 0), "");
  EXPECT_EQ(CopyMiddle("ABC", 2, 3), "C\0\0"s);
  EXPECT_EQ(CopyMiddle("ABC", 10, 2), "\0\0"s);
  EXPECT_EQ(CopyLast("000000FF", 2), "FF");
  EXPECT_EQ(CopyLast("ABC", 0), "");
  EXPECT_EQ(CopyLast("ABC", 3), "ABC");
  EXPECT_EQ(CopyLast("ABC", 5), "ABC");  // more than there is: the whole text
}

TEST(BlankHandlingTest, Table) {
  EXPECT_EQ(CollapseBlanks("  a \t b  "), "a b");
  EXPECT_EQ(CollapseBlanks(" \t "), "");
  EXPECT_EQ(CollapseBlanks(""), "");
  EXPECT_EQ(CollapseBlanks("a\t\tb c"), "a b c");
  EXPECT_EQ(RemoveText("A B  C", " "), "ABC");
  EXPECT_EQ(RemoveText("aaa", "aa"), "a");  // no overlap, left to right
  EXPECT_EQ(RemoveText("x.z80.z80", ".z80"), "x");
  EXPECT_EQ(RemoveText("abc", ""), "abc");
  EXPECT_EQ(TrimRightCopy("  x "), "  x");
  EXPECT_EQ(TrimRightCopy(" \t"), "");
  EXPECT_EQ(TrimRightCopy("\r\n"), "");
  EXPECT_EQ(TrimRightCopy("x\x7F\r"), "x\x7F");  // 0x7F counts as visible
  EXPECT_EQ(TrimRightCopy("x\xA0 "), "x\xA0");
  EXPECT_EQ(TrimInPlace("  x y \r\n"), "x y");
  EXPECT_EQ(TrimInPlace("\t\r x"), "\r x");  // only blanks and tabs lead off
  EXPECT_EQ(TrimInPlace("   "), "");
  std::string in_place = "  ABC  ";
  TrimInPlace(in_place);
  EXPECT_EQ(in_place, "ABC");
}

TEST(ToUpperAsciiTest, OnlyPlainLetters) {
  EXPECT_EQ(ToUpperAscii("abz AZ 09 \xE4\xF6\xFC`{"), "ABZ AZ 09 \xE4\xF6\xFC`{");
}

TEST(FileNameOfPathTest, Table) {
  EXPECT_EQ(FileNameOfPath("C:\\dir\\f.bin"), "f.bin");
  EXPECT_EQ(FileNameOfPath("/home/u/f.z80"), "f.z80");
  EXPECT_EQ(FileNameOfPath("a/b\\c"), "c");
  EXPECT_EQ(FileNameOfPath("f.bin"), "f.bin");
  EXPECT_EQ(FileNameOfPath("dir/"), "");
  EXPECT_EQ(FileNameOfPath(""), "");
}

TEST(Cp1252Test, KnownCharacters) {
  EXPECT_EQ(Cp1252ToUtf8("Gr\xF6\xDF"
                         "e \x80 \x84\x93\x9F"),
            "Größe € „“Ÿ");
  EXPECT_EQ(Utf8ToCp1252("Größe € „“Ÿ"),
            "Gr\xF6\xDF"
            "e \x80 \x84\x93\x9F");
  EXPECT_EQ(Cp1252ToUtf8("\x81\x8D\x8F\x90\x9D"), "\u0081\u008D\u008F\u0090\u009D");
}

TEST(Cp1252Test, EveryByteRoundTrips) {
  std::string all;
  for (int b = 0; b < 256; ++b) all.push_back(static_cast<char>(b));
  const std::string utf8 = Cp1252ToUtf8(all);
  EXPECT_EQ(Utf8ToCp1252(utf8), all);
  // No byte may collapse onto another: 256 distinct characters come out.
  for (int b = 0x80; b < 0x100; ++b) {
    const std::string one(1, static_cast<char>(b));
    EXPECT_GE(Cp1252ToUtf8(one).size(), 2u) << b;
  }
}

TEST(Cp1252Test, ForeignAndInvalidInput) {
  EXPECT_EQ(Utf8ToCp1252("a\u0416b"), "a?b");       // Cyrillic
  EXPECT_EQ(Utf8ToCp1252("\U0001F600"), "?");       // one '?' per character
  EXPECT_EQ(Utf8ToCp1252("\u0080"), "?");           // C1 control CP1252 gives a glyph
  EXPECT_EQ(Utf8ToCp1252("x\xE4y"), "x\xE4y");      // stray byte taken as Latin-1
  EXPECT_EQ(Utf8ToCp1252("\xC3"), "\xC3");          // cut-off sequence
  EXPECT_EQ(Utf8ToCp1252("\xC0\xAF"), "\xC0\xAF");  // overlong: two stray bytes
  // A surrogate: three stray bytes; 0x80 as Latin-1 is a C1 control.
  EXPECT_EQ(Utf8ToCp1252("\xED\xA0\x80"), "\xED\xA0?");
}

TEST(DisplayTextTest, ControlsBecomeDots) {
  EXPECT_EQ(DisplayText("A\x01\x1F\x7F\x80\xE4\0"s), "A...€ä.");
  EXPECT_EQ(DisplayText(""), "");
}

}  // namespace
}  // namespace sektorix
