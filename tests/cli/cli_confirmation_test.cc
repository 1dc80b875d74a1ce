// The command line's confirmation policy on its own: --yes answers each
// guarding question once (once per item of a batch), --force in addition for
// an image written against the recognition, notices are printed.
#include "cli/cli_confirmation.h"

#include <gtest/gtest.h>

#include <sstream>

#include "cli/options.h"

namespace sektorix {
namespace {

MessageBox Guard(const std::string& text) {
  return QuestionBox("Frage", text, Buttons::kYesNo, Icon::kQuestion, Answer::kNo,
                     Question::kGuardsMedium);
}

TEST(CliConfirmationTest, YesAnswersEachGuardOncePerItem) {
  std::ostringstream err;
  CommandReport report;
  CliConfirmation confirm(err, /*yes=*/true, report);
  EXPECT_EQ(confirm.Confirm(Guard("Löschmarkierung setzen?")), Answer::kYes);
  EXPECT_EQ(confirm.Confirm(Guard("Löschmarkierung setzen?")), Answer::kNo);
  EXPECT_TRUE(report.refused);
  confirm.NextItem();
  EXPECT_EQ(confirm.Confirm(Guard("Löschmarkierung setzen?")), Answer::kYes);
  EXPECT_EQ(confirm.confirmed(), 2);
}

TEST(CliConfirmationTest, WithoutYesAGuardIsRefusedAndPrinted) {
  std::ostringstream err;
  CommandReport report;
  CliConfirmation confirm(err, /*yes=*/false, report);
  EXPECT_EQ(confirm.Confirm(Guard("Wirklich löschen?")), Answer::kNo);
  EXPECT_EQ(err.str(), "Frage: Wirklich löschen?\n");
  EXPECT_TRUE(confirm.refused());
  // The first of two questions as well: the second is then never asked.
  MessageBox first = Guard("Warnung");
  first.question = Question::kFirstOfTwo;
  EXPECT_EQ(confirm.Confirm(first), Answer::kNo);
  EXPECT_EQ(err.str(), "Frage: Wirklich löschen?\nFrage: Warnung\n");
}

TEST(CliConfirmationTest, AnUnrecognizedImageNeedsForce) {
  std::ostringstream err;
  CommandReport report;
  CliConfirmation confirm(err, /*yes=*/true, report);
  MessageBox box = Guard("Trotzdem zurückschreiben?");
  box.question = Question::kOverridesRecognition;
  EXPECT_EQ(confirm.Confirm(box), Answer::kNo);
  confirm.set_force(true);
  EXPECT_EQ(confirm.Confirm(box), Answer::kYes);
}

// The box's kind decides, not its caption.
TEST(CliConfirmationTest, RefusalsAndFailuresAreReported) {
  const struct {
    MessageBox box;
    bool reported;
  } cases[] = {
      {ErrorBox("Zu groß"), true},
      {FailureBox("Daten nicht geschrieben!", Icon::kStop), true},
      {RefusalBox("Längenfehler", "Die Datei ist zu groß."), true},
      {NoticeBox("Fehler", "Eine Nachricht unter dieser Überschrift"), false},
      {NoticeBox("OK", "Datei extrahiert."), false},
  };
  for (const auto& c : cases) {
    std::ostringstream err;
    CommandReport report;
    CliConfirmation confirm(err, /*yes=*/false, report);
    EXPECT_EQ(confirm.Confirm(c.box), Answer::kOk);
    EXPECT_EQ(report.failure_shown, c.reported) << c.box.text;
    EXPECT_EQ(err.str(), c.box.caption + ": " + c.box.text + "\n");
  }
}

TEST(CliConfirmationTest, SilentPrintsNothing) {
  std::ostringstream err;
  CommandReport report;
  CliConfirmation confirm(err, /*yes=*/false, report);
  EXPECT_EQ(confirm.Confirm(ErrorBox("Zu groß")), Answer::kOk);
  confirm.set_silent(true);
  const std::string printed = err.str();
  EXPECT_EQ(confirm.Confirm(Guard("x")), Answer::kNo);
  EXPECT_EQ(err.str(), printed);  // silent: nothing printed
}

}  // namespace
}  // namespace sektorix
