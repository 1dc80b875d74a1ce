// How a use case talks to the user while it runs, without knowing who
// answers: one interface for its questions (and the notices between them),
// and the message log it writes as it goes. The window answers with message
// boxes and shows the log at once; the command line answers from --yes and
// --force and prints the log.
//
// Usage (a use case):
//   if (talk.Ask(QuestionBox("Frage", text, Buttons::kYesNo, Icon::kQuestion,
//                            Answer::kNo, Question::kGuardsMedium)) != Answer::kYes)
//     return declined;
//   if (!written) talk.Ask(FailureBox("Daten nicht geschrieben!", Icon::kStop));
//   talk.log.Log("Daten ok.");
#ifndef SEKTORIX_APP_OPS_TALK_H_
#define SEKTORIX_APP_OPS_TALK_H_

#include <map>
#include <string>
#include <utility>

#include "app/texts/common_texts.h"
#include "app/texts/text_lines.h"

namespace sektorix {

enum class Icon { kNone, kInformation, kExclamation, kQuestion, kStop };
enum class Buttons { kOk, kYesNo, kYesNoCancel };
enum class Answer { kOk, kYes, kNo, kCancel };

// What a question decides, so that a non-interactive front end can answer it:
// the command line takes kConfirmsNewFile as Yes, asks --yes for the rest and
// --force in addition for kOverridesRecognition.
enum class Question {
  kNone,             // a notice or a refusal (OK button)
  kFirstOfTwo,       // the first of two questions before a change; Yes only
                     // leads to the second one
  kGuardsMedium,     // answering Yes changes the medium
  kReplacesFile,     // answering Yes replaces an existing PC file
  kConfirmsNewFile,  // only confirms writing a new PC file
  // Answering Yes changes the medium although the check before found
  // nothing it knows (an unrecognized image written back anyway).
  kOverridesRecognition,
};

// The four parts of the status bar: the activity ("Bereit" when idle), the
// DiskID sector, the current sector and progress, hints.
enum class StatusPart : int { kActivity = 0, kDiskId = 1, kSector = 2, kHint = 3 };

// What a box is, for those who answer it without reading it: a notice tells
// and refuses nothing (a file written, addresses proposed); a refusal says
// why something is not done (wrong input, a guard before a write, nothing
// found); a failure says that an attempt went wrong (a read or a write of
// the medium or of a PC file); a question asks (it has Yes and No). After a
// refusal or a failure the command line ends with exit status 1 and a batch
// counts the file as refused.
enum class MessageKind { kNotice, kRefusal, kFailure, kQuestion };

// Made by the constructors below, which set the kind where the box is made.
struct MessageBox {
  MessageKind kind = MessageKind::kNotice;
  std::string caption;  // UTF-8
  std::string text;     // UTF-8; line breaks "\r\n", "\n\r" or "\r" as the box shows them
  Buttons buttons = Buttons::kOk;
  Icon icon = Icon::kNone;
  Answer default_answer = Answer::kOk;
  Question question = Question::kNone;

  // A refusal or a failure: the command is not done.
  bool NotDone() const {
    return kind == MessageKind::kRefusal || kind == MessageKind::kFailure;
  }
};

// An OK box that only tells.
inline MessageBox NoticeBox(std::string caption, std::string text,
                            Icon icon = Icon::kNone) {
  return {MessageKind::kNotice, std::move(caption), std::move(text), Buttons::kOk, icon,
          Answer::kOk,          Question::kNone};
}

// An OK box that refuses, under its own caption.
inline MessageBox RefusalBox(std::string caption, std::string text,
                             Icon icon = Icon::kNone) {
  return {MessageKind::kRefusal, std::move(caption), std::move(text), Buttons::kOk, icon,
          Answer::kOk,           Question::kNone};
}

// The "Fehler" box of a refusal.
inline MessageBox ErrorBox(std::string text, Icon icon = Icon::kNone) {
  return RefusalBox(kErrorCaption, std::move(text), icon);
}

// The "Fehler" box of a failure.
inline MessageBox FailureBox(std::string text, Icon icon = Icon::kNone) {
  return {MessageKind::kFailure, kErrorCaption,  std::move(text), Buttons::kOk, icon,
          Answer::kOk,           Question::kNone};
}

// A box with Yes and No (and Cancel); `question` says what Yes decides.
inline MessageBox QuestionBox(std::string caption, std::string text, Buttons buttons,
                              Icon icon, Answer default_answer, Question question) {
  return {MessageKind::kQuestion,
          std::move(caption),
          std::move(text),
          buttons,
          icon,
          default_answer,
          question};
}

// The questions of a use case, and the notices and refusals between them
// (an OK box, answered kOk).
class Confirmation {
 public:
  virtual ~Confirmation() = default;
  virtual Answer Confirm(const MessageBox& box) = 0;
};

// The confirmation of a batch (many files, one use case call each): the
// questions go to `inner` as usual until the user answered one kind "for
// all"; from then on questions of that kind get that answer without being
// asked. Notices and refusals (OK boxes) always reach `inner`.
//
//   BatchConfirmation batch(app);            // the window's message boxes
//   for (const DvhdRow& row : chosen) {
//     ops::MarkDvhdFile(session, Talk{batch, log}, reopen, row);
//     if (user_ticked_for_all) batch.AnswerAll(Question::kGuardsMedium, Answer::kYes);
//   }
class BatchConfirmation : public Confirmation {
 public:
  explicit BatchConfirmation(Confirmation& inner) : inner_(inner) {}
  void AnswerAll(Question kind, Answer answer) { answers_[kind] = answer; }
  Answer Confirm(const MessageBox& box) override {
    if (box.buttons != Buttons::kOk) {
      const auto it = answers_.find(box.question);
      if (it != answers_.end()) return it->second;
    }
    return inner_.Confirm(box);
  }

 private:
  Confirmation& inner_;
  std::map<Question, Answer> answers_;
};

// The message log (UTF-8 lines).
class MessageLog {
 public:
  virtual ~MessageLog() = default;
  virtual void Log(const std::string& line) = 0;
  // A line of advice for the user of the window ("Programm neu starten!"):
  // the window logs it like any other; the command line leaves it out.
  virtual void Advise(const std::string& line) { Log(line); }
  // Emptied before a medium is opened again after a change.
  virtual void Clear() = 0;
};

struct Talk {
  Confirmation& confirm;
  MessageLog& log;
  Answer Ask(const MessageBox& box) const { return confirm.Confirm(box); }
  void Log(const std::string& line) const { log.Log(line); }
  void Advise(const std::string& line) const { log.Advise(line); }
};

}  // namespace sektorix

#endif  // SEKTORIX_APP_OPS_TALK_H_
