// Stand-ins for the user in the use cases' tests: a Confirmation that
// answers from a script and keeps every box, a MessageLog that keeps every
// line.
//
//   ScriptedConfirmation confirm;
//   confirm.answers = {Answer::kNo};   // then Yes to every further question
//   LineLog log;
//   ops::SomeUseCase(session, {confirm, log}, ...);
//   EXPECT_EQ(confirm.boxes.size(), 2u);
#ifndef SEKTORIX_TESTS_SUPPORT_APP_TALK_DOUBLES_H_
#define SEKTORIX_TESTS_SUPPORT_APP_TALK_DOUBLES_H_

#include <deque>
#include <string>
#include <vector>

#include "app/ops/talk.h"

namespace sektorix::testing {

// Answers questions from a script (Yes when it runs out), OK to every
// notice, and records every box.
class ScriptedConfirmation : public Confirmation {
 public:
  Answer Confirm(const MessageBox& box) override {
    boxes.push_back(box);
    if (box.buttons == Buttons::kOk) return Answer::kOk;
    if (answers.empty()) return Answer::kYes;
    const Answer a = answers.front();
    answers.pop_front();
    return a;
  }
  std::deque<Answer> answers;
  std::vector<MessageBox> boxes;
};

class LineLog : public MessageLog {
 public:
  void Log(const std::string& line) override { lines.push_back(line); }
  void Clear() override { lines.clear(); }
  std::vector<std::string> lines;
};

}  // namespace sektorix::testing

#endif  // SEKTORIX_TESTS_SUPPORT_APP_TALK_DOUBLES_H_
