// The dialog of an extraction of several DVHD files ("Extrahieren ..." from
// the list's context menu): the format, first "wie vorgeschlagen" (each file
// in the format the extract dialog proposes for it), and the folder. The
// files go under the names the extract dialog proposes; the batch itself is
// ops::ExtractDvhdFiles (app/ops/batch_ops.h).
//
// Controls: the prompt prompt() ("3 Dateien extrahieren nach:"), the format
// choice format_index() / SetFormatIndex() over FormatChoices(), the folder
// folder() with "..." ChooseFolder(), "&extrahieren" Extract(), "&abbrechen"
// Close().
//
//   BatchExportDialog dialog(app, rows.size());
//   view.RunDialog(dialog);
//   if (dialog.accepted()) ops::ExtractDvhdFiles(..., app.export_folder(),
//                                                dialog.format(), ...);
#ifndef SEKTORIX_APP_WINDOW_BATCH_DIALOGS_H_
#define SEKTORIX_APP_WINDOW_BATCH_DIALOGS_H_

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include "app/window/dialog.h"
#include "app/window/view.h"

namespace sektorix {

class App;

class BatchExportDialog : public DialogModel {
 public:
  BatchExportDialog(App& app, size_t files);
  std::string Caption() const override;
  void RunIn(View& view) override { view.Run(*this); }

  std::string prompt() const;
  // "wie vorgeschlagen", then the extract dialog's four formats.
  static std::vector<std::string> FormatChoices();
  int format_index() const { return format_index_; }
  void SetFormatIndex(int index);
  // The format chosen: an ExportFormat index, or nullopt for "wie
  // vorgeschlagen".
  std::optional<int> format() const;
  // The folder; the extract dialog's, kept for the run.
  const std::string& folder() const;
  void SetFolder(const std::string& folder);
  void ChooseFolder();  // "..."
  // "&extrahieren": without a folder the box of the extract dialog, and the
  // dialog stays open; otherwise accepted() and closed.
  void Extract();
  bool accepted() const { return accepted_; }

  // What a view without a window for this dialog does: the folder chooser,
  // then every file as proposed (cancelled: nothing).
  void RunWithoutWindow();

 private:
  App& app_;
  size_t files_;
  int format_index_ = 0;
  bool accepted_ = false;
};

}  // namespace sektorix

#endif  // SEKTORIX_APP_WINDOW_BATCH_DIALOGS_H_
