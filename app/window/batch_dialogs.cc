// The dialog of an extraction of several DVHD files.
#include "app/window/batch_dialogs.h"

#include <algorithm>

#include "app/ops/talk.h"
#include "app/texts/dvhd_box_texts.h"
#include "app/texts/window_batch_texts.h"
#include "app/window/app.h"
#include "app/window/dvhd_dialogs.h"
#include "core/util/text.h"

namespace sektorix {

void View::Run(BatchExportDialog& dialog) { dialog.RunWithoutWindow(); }

BatchExportDialog::BatchExportDialog(App& app, size_t files) : app_(app), files_(files) {}

std::string BatchExportDialog::Caption() const { return kBatchExportCaption; }

std::string BatchExportDialog::prompt() const { return BatchExportPrompt(files_); }

std::vector<std::string> BatchExportDialog::FormatChoices() {
  std::vector<std::string> out{kAsProposed};
  for (std::string& format : ExportDialog::FormatChoices())
    out.push_back(std::move(format));
  return out;
}

void BatchExportDialog::SetFormatIndex(int index) {
  // The last valid index is the number of choices minus one: with five choices, 7 becomes 4 and -1
  // becomes 0.
  format_index_ = std::clamp(index, 0, static_cast<int>(FormatChoices().size()) - 1);
  Changed();
}

std::optional<int> BatchExportDialog::format() const {
  // Index 0 is the extra "as proposed" entry in front, so the real formats are shifted by one:
  // index 3 means format 2.
  if (format_index_ <= 0) return std::nullopt;
  return format_index_ - 1;
}

const std::string& BatchExportDialog::folder() const { return app_.export_folder(); }

void BatchExportDialog::SetFolder(const std::string& folder) {
  // The folder lives in the App and not in the dialog, so it outlasts the dialog and is the value
  // the batch reads afterwards.
  app_.export_folder() = folder;
  Changed();
}

void BatchExportDialog::ChooseFolder() {
  std::optional<std::string> chosen =
      app_.view().ChooseFolder(kChooseFolderTitle, kChooseFolderPrompt);
  if (chosen) SetFolder(*chosen);
}

void BatchExportDialog::Extract() {
  // A folder of blanks counts as none.
  if (TrimInPlace(std::string_view(folder())).empty()) {
    app_.Ask(ErrorBox(kNoFolder));
    return;
  }
  accepted_ = true;
  Close();
}

// A cancelled chooser leaves accepted_ false, which the caller reads as "do nothing". The last
// Close() covers that case; after a successful Extract() the dialog is already closed.
void BatchExportDialog::RunWithoutWindow() {
  std::optional<std::string> chosen =
      app_.view().ChooseFolder(kChooseFolderTitle, kChooseFolderPrompt);
  if (chosen && !chosen->empty()) {
    SetFolder(*chosen);
    format_index_ = 0;
    Extract();
  }
  Close();
}

}  // namespace sektorix
