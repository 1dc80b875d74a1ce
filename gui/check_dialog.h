// The window of the medium check's result (app/window/check_dialog.h): its lines in the
// fixed-pitch font and an "OK" button.
#ifndef SEKTORIX_GUI_CHECK_DIALOG_H_
#define SEKTORIX_GUI_CHECK_DIALOG_H_

#include "gui/dialog_util.h"
#include "gui/table_widgets.h"

class QListWidget;
class QPushButton;

namespace sektorix {

class CheckDialog;
class DialogModel;

class CheckWindow : public ModelDialog {
  Q_OBJECT

 public:
  CheckWindow(CheckDialog& model, QWidget* parent);
  QListWidget* list() const { return table_.list(ctl::kCheckList); }
  QPushButton* ok_button() const { return table_.button(ctl::kClose); }

 private:
  TableWidgets table_;
};

}  // namespace sektorix

#endif  // SEKTORIX_GUI_CHECK_DIALOG_H_
