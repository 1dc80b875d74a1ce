// The abstract view the window's flows talk to: the GUI and the tests each
// answer it (the command line needs none, it calls app/ops directly).
//
// Dialogs are dispatched by type: every dialog model runs itself in the view
// (DialogModel::RunIn calls the Run of its own type), and a view implements
// one Run per dialog type, so that a dialog without its window does not
// compile.
#ifndef SEKTORIX_APP_WINDOW_VIEW_H_
#define SEKTORIX_APP_WINDOW_VIEW_H_

#include <optional>
#include <string>
#include <vector>

#include "app/ops/talk.h"
#include "app/window/dialog.h"
#include "app/window/ui_state.h"

namespace sektorix {

struct FileFilter {
  std::string description;  // "AC1/LLC2-Imagedateien (*.LCI)"
  std::string pattern;      // "*.LCI"
};

class View {
 public:
  virtual ~View() = default;

  // A part of the UiState changed. The log is shown at once (repainted).
  virtual void Update(UiPart /*part*/) {}
  // Called between the steps of a long operation: repaint, take no commands.
  virtual void Repaint() {}

  virtual Answer Show(const MessageBox& box) = 0;
  // The input box: the entered text, or "" when cancelled.
  virtual std::string InputBox(const std::string& caption, const std::string& prompt) = 0;
  // File and folder choosers: the chosen path, or nullopt when cancelled.
  virtual std::optional<std::string> ChooseOpenFile(
      const std::string& title, const std::vector<FileFilter>& filters) = 0;
  virtual std::optional<std::string> ChooseSaveFile(
      const std::string& title, const std::vector<FileFilter>& filters,
      const std::string& proposed) = 0;
  virtual std::optional<std::string> ChooseFolder(const std::string& title,
                                                  const std::string& prompt) = 0;
  // Shows a dialog modally until model.closed() (see app/window/dialog.h).
  void RunDialog(DialogModel& model) { model.RunIn(*this); }
  virtual void Run(DvhdActionDialog& dialog) = 0;
  virtual void Run(DvhdRenameDialog& dialog) = 0;
  virtual void Run(ImportDialog& dialog) = 0;
  virtual void Run(ExportDialog& dialog) = 0;
  virtual void Run(ViewerDialog& dialog) = 0;
  virtual void Run(CpmActionDialog& dialog) = 0;
  virtual void Run(CpmNameDialog& dialog) = 0;
  virtual void Run(CheckDialog& dialog) = 0;
  // The format and folder choice of an extraction of several DVHD files. A
  // view without a window for it asks for the folder alone and extracts
  // each file as proposed (BatchExportDialog::RunWithoutWindow).
  virtual void Run(BatchExportDialog& dialog);
  // A question of a batch with one button more, `all_text` ("Alle
  // übernehmen") beside Yes and No: that button answers Yes for this file
  // and sets *for_all. A view without that button asks as Show does.
  virtual Answer ShowWithAll(const MessageBox& box, const std::string& all_text,
                             bool* for_all) {
    (void)all_text;
    *for_all = false;
    return Show(box);
  }
  // The help and about dialogs (their texts are in app/texts/help_texts.h).
  virtual void ShowHelp() {}
  virtual void ShowAbout() {}
  // Shows `folder` in the system's file manager; false where the view
  // cannot (the App then names the folder in a box).
  virtual bool OpenFolder(const std::string& /*folder*/) { return false; }
  // Whether the program can start itself anew with administrator rights
  // (Windows, not elevated yet), and doing so: the same arguments through
  // the elevation prompt, this window closing when the new one starts;
  // false when it did not start (the prompt was refused).
  virtual bool OffersRestartAsAdministrator() { return false; }
  virtual bool RestartAsAdministrator() { return false; }
};

}  // namespace sektorix

#endif  // SEKTORIX_APP_WINDOW_VIEW_H_
