/*
 * Checks how typed wildcard patterns become 11 pattern bytes, eight for the name and three for the
 * type, and how these are compared with names from the directory. Parsing comes first and gives
 * either a pattern or an error that has its own message. A parsed pattern is then matched against
 * a single name or a list of file groups. The tables hold patterns and names as 11-character
 * literals, so the padding blanks are visible.
 */
#include "core/cpm/cpm_pattern.h"

#include <gtest/gtest.h>

#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "app/texts/cpm_texts.h"
#include "core/util/text.h"
#include "tests/core/cpm/cpm_test_util.h"

namespace sektorix {
namespace {

// Needs at least 11 characters, because the index is not checked. The cast keeps bytes from 0x80
// up intact where char is signed.
std::array<uint8_t, 11> Name(std::string_view name11) {
  std::array<uint8_t, 11> out{};
  for (size_t i = 0; i < 11; ++i) out[i] = static_cast<uint8_t>(name11[i]);
  return out;
}

std::string Bytes(const CpmPattern& p) {
  return std::string(p.bytes.begin(), p.bytes.end());
}

TEST(CpmPatternTest, PatternsReadAsCpmReadsThem) {
  struct Case {
    const char* text;
    const char* bytes11;
  };
  // A '*' fills the rest of its own part with '?', so "AB*.T*" becomes AB and six '?', then T and
  // two. Without a point the type is blank, except for a lone "*", which covers both parts. Blanks
  // around the pattern are dropped, but one inside the name is kept.
  const Case cases[] = {
      {"*", "???????????"},           {"*.*", "???????????"},
      {"*.COM", "????????COM"},       {"*.com", "????????COM"},
      {"A?.*", "A?      ???"},        {"NAME", "NAME       "},
      {"NAME.", "NAME       "},       {"*.", "????????   "},
      {"AB*.T*", "AB??????T??"},      {"ABCDEFGH.IJK", "ABCDEFGHIJK"},
      {"ABCDEFGH*.*", "ABCDEFGH???"},  // '*' on a full part adds nothing
      {".COM", "        COM"},        {"  a.b  ", "A       B  "},
      {"?.?", "?       ?  "},         {"\xE4pfel.txt", "\xE4PFEL   TXT"},  // only a-z
      {"A B.C", "A B     C  "},
  };
  for (const Case& c : cases) {
    const CpmPatternParse p = ParseCpmPattern(c.text);
    // Stops at the first pattern refused, since its bytes would say nothing about the expansion.
    ASSERT_EQ(p.error, CpmPatternError::kOk) << c.text;
    EXPECT_EQ(Bytes(p.pattern), c.bytes11) << c.text;
  }
  EXPECT_FALSE(ParseCpmPattern("NAME.COM").pattern.HasWildcard());
  EXPECT_TRUE(ParseCpmPattern("NAME.CO?").pattern.HasWildcard());
}

TEST(CpmPatternTest, PatternsThatCannotMeanAFileAreRefusedWithAText) {
  struct Case {
    const char* text;
    CpmPatternError error;
  };
  // Each part is measured on its own, so nine characters are too long for a name with or without a
  // type. After '*' only the point or the end may follow within a part.
  const Case cases[] = {
      {"", CpmPatternError::kEmpty},
      {"   ", CpmPatternError::kEmpty},
      {"ABCDEFGHI.COM", CpmPatternError::kNameTooLong},
      {"ABCDEFGHI", CpmPatternError::kNameTooLong},
      {"A.COMX", CpmPatternError::kTypeTooLong},
      {"A.B.C", CpmPatternError::kTwoPoints},
      {"*C*", CpmPatternError::kAfterStar},
      {"*.C*M", CpmPatternError::kAfterStar},
      {"A*B.COM", CpmPatternError::kAfterStar},
      {"A\tB", CpmPatternError::kBadCharacter},
      {"A.CO\x7F", CpmPatternError::kBadCharacter},
      {"\nA", CpmPatternError::kBadCharacter},
  };
  for (const Case& c : cases) {
    const CpmPatternParse p = ParseCpmPattern(c.text);
    EXPECT_EQ(p.error, c.error) << c.text;
    const std::string text = CpmPatternText(c.error, c.text);
    EXPECT_FALSE(text.empty()) << c.text;
  }
  EXPECT_EQ(CpmPatternText(CpmPatternError::kNameTooLong, "ABCDEFGHI"),
            "Dateiname \"ABCDEFGHI\": Name länger als 8 Zeichen.");
  // The escape byte appears as a point in the message, and the printable characters after it stay
  // as typed.
  EXPECT_EQ(CpmPatternText(CpmPatternError::kBadCharacter, "A\x1B[2J"),
            "Dateiname \"A.[2J\": unzulässiges Zeichen.");
  EXPECT_EQ(CpmPatternText(CpmPatternError::kOk, "A"), "");
}

TEST(CpmPatternTest, MatchingTakesNameAndTypeApart) {
  struct Case {
    const char* pattern;
    const char* name11;
    bool match;
  };
  // Bit 7 of a stored byte is ignored when the pattern byte is below 0x80: 0xCF is 'O' with that
  // bit set, so it matches the O of COM. A pattern byte from 0x80 up must be equal to the stored
  // one. That makes the comparison one-sided: 'D' (0x44) matches a stored 0xC4, but 0xC4 does not
  // match a stored 'D'.
  const Case cases[] = {
      {"*.COM", "PIP     COM", true},
      {"*.COM", "PIP     COX", false},
      {"*.com", "pip     com", true},       // letter case on both sides
      {"*.COM", "PIP     C\xCFM", true},    // read-only attribute in bit 7
      {"PIP.COM", "\xD0IP     COM", true},  // an attribute on a name byte
      {"A?.*", "AB      COM", true},
      {"A?.*", "A       COM", true},  // '?' matches the padding blank
      {"A?.*", "ABC     COM", false},
      {"A?.*", "A          ", true},
      {"NAME", "NAME       ", true},
      {"NAME", "NAME    TXT", false},  // no point: a blank type
      {"NAME", "NAMES      ", false},
      {"*", "ANY     TXT", true},
      {"*", "ANY        ", true},
      {"*.*", "ANY        ", true},
      {"*.", "ANY        ", true},
      {"*.", "ANY     TXT", false},
      {"\xC4PFEL.TXT", "\xC4PFEL   TXT", true},
      {"\xC4PFEL.TXT", "DPFEL   TXT", false},     // a byte from 0x80 up: itself only
      {"DPFEL.TXT", "\xC4PFEL   TXT", true},      // ... but bit 7 is an attribute to CP/M
      {"\xE4PFEL.TXT", "\xC4PFEL   TXT", false},  // case folding is a-z only
  };
  for (const Case& c : cases) {
    const CpmPatternParse p = ParseCpmPattern(c.pattern);
    ASSERT_EQ(p.error, CpmPatternError::kOk) << c.pattern;
    EXPECT_EQ(CpmPatternMatches(p.pattern, Name(c.name11)), c.match)
        << c.pattern << " / " << c.name11;
  }
}

TEST(CpmPatternTest, GroupsMatchingKeepListOrderAndMarkedGroups) {
  using testing::Dir;
  using testing::Entry;
  const CpmDirectory dir =
      Dir({Entry(0, "B       COM", 0, 8, {16}), Entry(0, "A       TXT", 0, 8, {17}),
           Entry(0xE5, "C       COM", 0, 8, {18}), Entry(0, "A       COM", 0, 8, {19})});
  const std::vector<CpmFileGroup> groups = GroupCpmDirectory(dir);
  ASSERT_EQ(groups.size(), 4u);
  // The results are indexes into the group list, not directory positions, and they rise in list
  // order. Index 2 is the marked C.COM, so a caller that wants only live files has to filter them
  // itself.
  EXPECT_EQ(CpmGroupsMatching(groups, ParseCpmPattern("*.COM").pattern),
            (std::vector<size_t>{0, 2, 3}));
  EXPECT_EQ(CpmGroupsMatching(groups, ParseCpmPattern("A.*").pattern),
            (std::vector<size_t>{1, 3}));
  EXPECT_TRUE(CpmGroupsMatching(groups, ParseCpmPattern("X*").pattern).empty());
}

}  // namespace
}  // namespace sektorix
