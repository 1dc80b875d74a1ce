// The logic of a modal dialog, without widgets. The flows create a model and
// hand it to View::RunDialog; the GUI builds the matching window, shows the
// model's fields, calls its actions and closes when closed() turns true. The
// tests call the actions directly.
#ifndef SEKTORIX_APP_WINDOW_DIALOG_H_
#define SEKTORIX_APP_WINDOW_DIALOG_H_

#include <functional>
#include <string>

namespace sektorix {

class View;
// The dialogs, each with its window in every view.
class DvhdActionDialog;
class DvhdRenameDialog;
class ImportDialog;
class ExportDialog;
class ViewerDialog;
class CpmActionDialog;
class CpmNameDialog;
class CheckDialog;
class BatchExportDialog;

class DialogModel {
 public:
  virtual ~DialogModel() = default;

  // Runs the dialog in `view`: view.Run(*this) for the model's own type.
  virtual void RunIn(View& view) = 0;

  // The window caption.
  virtual std::string Caption() const = 0;
  bool closed() const { return closed_; }
  // Ends the dialog (its "&abbrechen" button and the close box).
  void Close() {
    closed_ = true;
    Changed();
  }

  // Set by the view: called whenever fields, enabled states or the message
  // line change, so that the window shows them again.
  std::function<void()> on_change;

 protected:
  void Changed() {
    if (on_change) on_change();
  }

 private:
  bool closed_ = false;
};

}  // namespace sektorix

#endif  // SEKTORIX_APP_WINDOW_DIALOG_H_
