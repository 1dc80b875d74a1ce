// The conversions between the app layer and the window's toolkit where a
// slip would show wrong text or lose a choice: message boxes field by field,
// the choosers' patterns, list lines from the medium's character set, the
// mail link of the about dialog.
#include <gtest/gtest.h>

#include "app/texts/help_texts.h"
#include "core/viewer/dump.h"
#include "tests/windows/app_ui/bound_window.h"

namespace sektorix::win::test {
namespace {

TEST(MappingsTest, MessageBoxesKeepEveryField) {
  const struct {
    MessageBox box;
    BoxButtons buttons;
    BoxIcon icon;
    BoxAnswer default_answer;
  } cases[] = {
      {ErrorBox("a\r\nb", Icon::kStop), BoxButtons::kOk, BoxIcon::kStop, BoxAnswer::kOk},
      {QuestionBox("Anfrage", "x", Buttons::kYesNo, Icon::kExclamation, Answer::kNo,
                   Question::kGuardsMedium),
       BoxButtons::kYesNo, BoxIcon::kExclamation, BoxAnswer::kNo},
      {QuestionBox("Achtung", "y", Buttons::kYesNoCancel, Icon::kQuestion,
                   Answer::kCancel, Question::kReplacesFile),
       BoxButtons::kYesNoCancel, BoxIcon::kQuestion, BoxAnswer::kCancel},
      {QuestionBox("Info", "z", Buttons::kYesNo, Icon::kInformation, Answer::kYes,
                   Question::kConfirmsNewFile),
       BoxButtons::kYesNo, BoxIcon::kInformation, BoxAnswer::kYes},
      {NoticeBox("", ""), BoxButtons::kOk, BoxIcon::kNone, BoxAnswer::kOk},
  };
  for (const auto& c : cases) {
    const Box box = BoxOf(c.box);
    EXPECT_EQ(box.caption, c.box.caption);
    EXPECT_EQ(box.text, c.box.text);
    EXPECT_EQ(box.buttons, c.buttons) << c.box.caption;
    EXPECT_EQ(box.icon, c.icon) << c.box.caption;
    EXPECT_EQ(box.default_answer, c.default_answer) << c.box.caption;
    EXPECT_EQ(AnswerOf(box.default_answer), c.box.default_answer);
  }
}

TEST(MappingsTest, SeveralPatternsOfAFilterAreSeparatedForTheChooser) {
  const std::vector<Filter> filters = FiltersOf(
      {{"Modul-Images (*.img *.raw *.bin)", "*.img *.raw *.bin"}, {"Alle", "*.*"}});
  ASSERT_EQ(filters.size(), 2u);
  EXPECT_EQ(filters[0].description, "Modul-Images (*.img *.raw *.bin)");
  EXPECT_EQ(filters[0].pattern, "*.img;*.raw;*.bin");
  EXPECT_EQ(filters[1].pattern, "*.*");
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
