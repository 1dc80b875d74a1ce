// A View for flow tests: records every message box and answers questions
// from a script (or with the default button), as a user would.
#ifndef SEKTORIX_TESTS_SUPPORT_APP_RECORDING_VIEW_H_
#define SEKTORIX_TESTS_SUPPORT_APP_RECORDING_VIEW_H_

#include <deque>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "app/window/view.h"

namespace sektorix::testing {

class RecordingView : public View {
 public:
  void Update(UiPart part) override { updates.push_back(part); }
  void Repaint() override { ++repaints; }
  Answer Show(const MessageBox& box) override;
  std::string InputBox(const std::string& caption, const std::string& prompt) override;
  std::optional<std::string> ChooseOpenFile(
      const std::string& title, const std::vector<FileFilter>& filters) override;
  std::optional<std::string> ChooseSaveFile(const std::string& title,
                                            const std::vector<FileFilter>& filters,
                                            const std::string& proposed) override;
  std::optional<std::string> ChooseFolder(const std::string& title,
                                          const std::string& prompt) override;
  // Dialogs opened by the flows are handed to `on_dialog` (which acts as the
  // user would), or closed at once when it is not set.
  void Run(DvhdActionDialog& dialog) override;
  void Run(DvhdRenameDialog& dialog) override;
  void Run(ImportDialog& dialog) override;
  void Run(ExportDialog& dialog) override;
  void Run(ViewerDialog& dialog) override;
  void Run(CpmActionDialog& dialog) override;
  void Run(CpmNameDialog& dialog) override;
  void Run(CheckDialog& dialog) override;
  void Run(BatchExportDialog& dialog) override;
  std::function<void(DialogModel&)> on_dialog;
  // Sets on_dialog to act as `act` in every dialog of type T that opens.
  template <typename T>
  void OnDialog(std::function<void(T&)> act) {
    on_dialog = [act = std::move(act)](DialogModel& m) {
      if (auto* d = dynamic_cast<T*>(&m)) act(*d);
    };
  }
  // A question with "Alle übernehmen": recorded with the boxes; the next
  // scripted answer, where kOk stands for that button.
  Answer ShowWithAll(const MessageBox& box, const std::string& all_text,
                     bool* for_all) override;
  std::vector<std::string> all_texts;  // of the boxes with that button
  std::vector<std::string> dialog_captions;
  void ShowHelp() override { ++help_shown; }
  void ShowAbout() override { ++about_shown; }
  // The folders shown (OpenFolder answers `folders_shown_ok`), the restarts
  // as administrator asked for (offered where `offers_restart`, started
  // where `restart_starts`).
  bool OpenFolder(const std::string& folder) override {
    opened_folders.push_back(folder);
    return folders_shown_ok;
  }
  bool OffersRestartAsAdministrator() override { return offers_restart; }
  bool RestartAsAdministrator() override {
    ++restarts;
    return restart_starts;
  }
  std::vector<std::string> opened_folders;
  bool folders_shown_ok = true;
  bool offers_restart = false;
  bool restart_starts = true;
  int restarts = 0;

  // Scripted answers, taken in order; when empty the default button is used.
  std::deque<Answer> answers;
  std::deque<std::string> inputs;  // InputBox results ("" = cancelled)
  std::deque<std::optional<std::string>> chosen_files;
  std::deque<std::optional<std::string>> chosen_folders;

  std::vector<MessageBox> boxes;
  std::vector<std::string> input_captions;
  std::vector<std::string> chooser_titles;
  std::vector<std::vector<FileFilter>> chooser_filters;  // of the file choosers
  std::vector<UiPart> updates;
  int repaints = 0;
  int help_shown = 0;
  int about_shown = 0;

  // Captions of the recorded boxes, in order.
  std::vector<std::string> Captions() const;
  void Clear();

 private:
  void Handle(DialogModel& model);
};

}  // namespace sektorix::testing

#endif  // SEKTORIX_TESTS_SUPPORT_APP_RECORDING_VIEW_H_
