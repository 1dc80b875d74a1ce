// The conversions between the app layer and the window where a slip would
// show wrong text or lose a choice: the choosers' patterns, list lines from
// the medium's character set, the mail link of the about dialog.
#include <gtest/gtest.h>

#include "app/texts/help_texts.h"
#include "core/viewer/dump.h"
#include "tests/windows/ui/bound_window.h"

namespace sektorix::win::test {
namespace {

TEST(MappingsTest, SeveralPatternsOfAFilterAreSeparatedForTheChooser) {
  EXPECT_EQ(ChooserPattern("*.img *.raw *.bin"), L"*.img;*.raw;*.bin");
  EXPECT_EQ(ChooserPattern("*.*"), L"*.*");
}

TEST(MappingsTest, PageLinesAreShownFromTheMediumsCharacterSet) {
  // A listing line: Windows-1252 with its control bytes shown as '.'.
  EXPECT_EQ(PageLineText("001   M\xDC"
                         "LL\x01"),
            "001   M\xC3\x9CLL.");
  // A dump line: DEL stands for itself as U+2302.
  uint8_t bytes[16] = {0x7F, 'A'};
  const std::string dump = DumpLine(bytes, 0x1000);
  ASSERT_TRUE(IsDumpLine(dump));
  EXPECT_EQ(PageLineText(dump), DumpLineForWindow(dump));
  EXPECT_NE(PageLineText(dump).find("\xE2\x8C\x82"
                                    "A"),
            std::string::npos);
}

TEST(MappingsTest, MailLinkCarriesTheTitleAsItsSubject) {
  EXPECT_EQ(PercentEncoded("Sektorix V.1.0"), "Sektorix%20V.1.0");
  EXPECT_EQ(PercentEncoded("a&b?=\xC3\xBC~"), "a%26b%3F%3D%C3%BC~");
  const AboutTexts texts = AboutTextsOfProgram();
  EXPECT_EQ(texts.title, kProgramTitle);
  EXPECT_EQ(texts.mail, kMailAddress);
  EXPECT_EQ(texts.mail_url,
            "mailto:" + std::string(kMailAddress) + "?subject=Sektorix%20V.1.0");
  EXPECT_EQ(texts.web1_url, kWebLink1Url);
  EXPECT_EQ(texts.web2, kWebLink2Caption);
}

}  // namespace
}  // namespace sektorix::win::test
