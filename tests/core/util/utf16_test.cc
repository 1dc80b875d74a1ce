/*
 * Checks the conversion between UTF-8 and UTF-16, whose two directions treat bad input
 * differently: ill-formed UTF-8 is refused as a whole, while unpaired surrogates are replaced and
 * the rest of the text is kept.
 */
#include "core/util/utf16.h"

#include <gtest/gtest.h>

#include <string>

namespace sektorix {
namespace {

TEST(Utf16Test, ConvertsEveryLengthBothWays) {
  // "Grüße €" and U+1F600 (a surrogate pair): 1-, 2-, 3- and 4-byte forms.
  const std::string utf8 =
      "Gr\xC3\xBC\xC3\x9F"
      "e \xE2\x82\xAC\xF0\x9F\x98\x80";
  const std::u16string utf16 = u"Gr\u00FC\u00DFe \u20AC\U0001F600";
  EXPECT_EQ(Utf8ToUtf16(utf8), utf16);
  EXPECT_EQ(Utf16ToUtf8(utf16), utf8);
  // Empty text is a successful conversion, not a refusal.
  EXPECT_EQ(Utf8ToUtf16(""), std::u16string());
  // The edges of the encoded lengths, up to U+10FFFF, which becomes the pair 0xDBFF, 0xDFFF.
  EXPECT_EQ(Utf8ToUtf16("\x7F\xC2\x80\xDF\xBF\xE0\xA0\x80\xEF\xBF\xBF\xF4\x8F\xBF\xBF"),
            (std::u16string{0x7F, 0x80, 0x7FF, 0x800, 0xFFFF, 0xDBFF, 0xDFFF}));
}

TEST(Utf16Test, RefusesIllFormedUtf8) {
  for (const char* bad : {
           "\x80",              // stray continuation byte
           "a\xC3",             // cut off
           "\xE2\x82",          // cut off
           "\xC3\x28",          // no continuation byte
           "\xC0\xAF",          // overlong "/"
           "\xE0\x80\xAF",      // overlong "/"
           "\xF0\x80\x80\xAF",  // overlong "/"
           "\xED\xA0\x80",      // U+D800
           "\xF4\x90\x80\x80",  // U+110000
           "\xF8\x88\x80\x80\x80",
           "\xFF",
       }) {
    EXPECT_FALSE(Utf8ToUtf16(bad)) << testing::PrintToString(std::string(bad));
  }
}

TEST(Utf16Test, UnpairedSurrogatesBecomeReplacementCharacters) {
  EXPECT_EQ(Utf16ToUtf8(std::u16string{u'a', 0xD800, u'b'}),
            "a\xEF\xBF\xBD"
            "b");
  // A low surrogate ahead of a high one forms no pair, so each is replaced separately.
  EXPECT_EQ(Utf16ToUtf8(std::u16string{0xDC00, 0xD800}), "\xEF\xBF\xBD\xEF\xBF\xBD");
  EXPECT_EQ(Utf16ToUtf8(std::u16string{u'x', 0xDBFF}), "x\xEF\xBF\xBD");
}

}  // namespace
}  // namespace sektorix
