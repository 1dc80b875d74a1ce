/*
 * Plays the user without a screen. Each request is recorded first and then answered from the front
 * of its queue, or with a fallback once the queue is empty: the default button, an empty input or
 * no choice. Dialogs have no queue; they pass through Handle to on_dialog.
 */
#include "tests/support/app/recording_view.h"

#include "app/window/batch_dialogs.h"
#include "app/window/check_dialog.h"
#include "app/window/cpm_dialogs.h"
#include "app/window/dvhd_dialogs.h"

namespace sektorix::testing {

// Every box takes one scripted answer, plain notices included, so a script must allow for them.
Answer RecordingView::Show(const MessageBox& box) {
  boxes.push_back(box);
  if (!answers.empty()) {
    Answer a = answers.front();
    answers.pop_front();
    return a;
  }
  return box.default_answer;
}

std::string RecordingView::InputBox(const std::string& caption,
                                    const std::string& prompt) {
  input_captions.push_back(caption + "|" + prompt);
  if (inputs.empty()) return "";
  std::string s = inputs.front();
  inputs.pop_front();
  return s;
}

std::optional<std::string> RecordingView::ChooseOpenFile(
    const std::string& title, const std::vector<FileFilter>& filters) {
  chooser_titles.push_back(title);
  chooser_filters.push_back(filters);
  // Open and save choosers draw on the same queue, so its entries must follow the order in which
  // the flow asks. A queued nullopt cancels one chooser in the middle of a script.
  if (chosen_files.empty()) return std::nullopt;
  auto f = chosen_files.front();
  chosen_files.pop_front();
  return f;
}

std::optional<std::string> RecordingView::ChooseSaveFile(
    const std::string& title, const std::vector<FileFilter>& filters,
    const std::string& /*proposed*/) {
  chooser_titles.push_back(title);
  chooser_filters.push_back(filters);
  if (chosen_files.empty()) return std::nullopt;
  auto f = chosen_files.front();
  chosen_files.pop_front();
  return f;
}

std::optional<std::string> RecordingView::ChooseFolder(const std::string& title,
                                                       const std::string& /*prompt*/) {
  chooser_titles.push_back(title);
  if (chosen_folders.empty()) return std::nullopt;
  auto f = chosen_folders.front();
  chosen_folders.pop_front();
  return f;
}

// Each overload only passes its dialog on as a DialogModel; OnDialog finds the concrete type again
// by dynamic_cast.
void RecordingView::Run(DvhdActionDialog& dialog) { Handle(dialog); }
void RecordingView::Run(DvhdRenameDialog& dialog) { Handle(dialog); }
void RecordingView::Run(ImportDialog& dialog) { Handle(dialog); }
void RecordingView::Run(ExportDialog& dialog) { Handle(dialog); }
void RecordingView::Run(ViewerDialog& dialog) { Handle(dialog); }
void RecordingView::Run(CpmActionDialog& dialog) { Handle(dialog); }
void RecordingView::Run(CpmNameDialog& dialog) { Handle(dialog); }
void RecordingView::Run(CheckDialog& dialog) { Handle(dialog); }
void RecordingView::Run(BatchExportDialog& dialog) { Handle(dialog); }

Answer RecordingView::ShowWithAll(const MessageBox& box, const std::string& all_text,
                                  bool* for_all) {
  all_texts.push_back(all_text);
  const Answer answer = Show(box);
  *for_all = answer == Answer::kOk;
  // The flow never sees kOk: a scripted kOk sets *for_all and comes back as kYes, while kNo comes
  // back as kNo with *for_all false.
  return *for_all ? Answer::kYes : answer;
}

void RecordingView::Handle(DialogModel& model) {
  dialog_captions.push_back(model.Caption());
  if (on_dialog) on_dialog(model);
  // Closes a dialog that on_dialog left open, but does not close one twice.
  if (!model.closed()) model.Close();
}

std::vector<std::string> RecordingView::Captions() const {
  std::vector<std::string> out;
  for (const MessageBox& b : boxes) out.push_back(b.caption);
  return out;
}

// Forgets records only. The scripted answers and on_dialog stay in force, and all_texts,
// opened_folders and the help, about and restart counts keep running.
void RecordingView::Clear() {
  boxes.clear();
  input_captions.clear();
  chooser_titles.clear();
  chooser_filters.clear();
  updates.clear();
  dialog_captions.clear();
  repaints = 0;
}

}  // namespace sektorix::testing
