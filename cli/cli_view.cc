#include "cli/cli_view.h"

#include <ostream>

namespace sektorix {

Answer CliView::Show(const MessageBox& box) {
  const bool yes_no = box.buttons != Buttons::kOk;
  if (silent_) return yes_no ? Answer::kNo : Answer::kOk;
  if (decline_initialization_ && box.caption == "Anfrage" &&
      (box.text.rfind("Der Datenträger ist nicht für ", 0) == 0 ||
       box.text == "Wirklich einrichten?")) {
    return Answer::kNo;
  }
  err_ << box.caption << ": " << PlainLines(box.text) << "\n";
  if (!yes_no) return Answer::kOk;
  switch (box.question) {
    case Question::kFirstOfTwo:
    case Question::kConfirmsNewFile:
      return Answer::kYes;
    case Question::kGuardsMedium:
    case Question::kReplacesFile:
      if (yes_ && answered_.insert(box.caption + "\n" + box.text).second) {
        ++confirmed_;
        return Answer::kYes;
      }
      refused_ = true;
      return box.buttons == Buttons::kYesNoCancel ? Answer::kCancel : Answer::kNo;
    case Question::kNone:
      break;
  }
  return box.buttons == Buttons::kYesNoCancel ? Answer::kCancel : Answer::kNo;
}

std::string CliView::InputBox(const std::string& /*caption*/,
                              const std::string& /*prompt*/) {
  if (inputs.empty()) return "";
  std::string s = inputs.front();
  inputs.pop_front();
  return s;
}

std::optional<std::string> CliView::ChooseOpenFile(
    const std::string& /*title*/, const std::vector<FileFilter>& /*filters*/) {
  if (files.empty()) return std::nullopt;
  std::string s = files.front();
  files.pop_front();
  return s;
}

std::optional<std::string> CliView::ChooseSaveFile(
    const std::string& /*title*/, const std::vector<FileFilter>& /*filters*/,
    const std::string& /*proposed*/) {
  if (files.empty()) return std::nullopt;
  std::string s = files.front();
  files.pop_front();
  return s;
}

std::optional<std::string> CliView::ChooseFolder(const std::string& /*title*/,
                                                 const std::string& /*prompt*/) {
  if (folders.empty()) return std::nullopt;
  std::string s = folders.front();
  folders.pop_front();
  return s;
}

}  // namespace sektorix
