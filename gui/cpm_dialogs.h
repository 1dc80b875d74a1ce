// The windows of the CP/M page's dialogs (app/window/cpm_dialogs.h): the action
// dialog of a listed file and the name dialog shared by rename and add. The
// viewer of a CP/M file is the DVHD area's ViewerWindow.
#ifndef SEKTORIX_GUI_CPM_DIALOGS_H_
#define SEKTORIX_GUI_CPM_DIALOGS_H_

#include "gui/action_window.h"
#include "gui/dialog_util.h"
#include "gui/table_widgets.h"

class QLabel;
class QLineEdit;
class QPushButton;

namespace sektorix {

class CpmActionDialog;
class CpmNameDialog;
class DialogModel;

// "Welche Aktion?" of a CP/M file.
class CpmActionWindow : public ActionWindow {
  Q_OBJECT

 public:
  CpmActionWindow(CpmActionDialog& model, QWidget* parent);
};

// "UmbenennDialog": name "." type, the message line, two buttons.
class CpmNameWindow : public ModelDialog {
  Q_OBJECT

 public:
  CpmNameWindow(CpmNameDialog& model, QWidget* parent);
  QLineEdit* name_edit() const { return table_.edit(ctl::kName); }
  QLineEdit* type_edit() const { return table_.edit(ctl::kCpmType); }
  QLabel* message_label() const { return table_.label(ctl::kMessage); }
  QPushButton* rename_button() const { return table_.button(ctl::kAction); }
  QPushButton* cancel_button() const { return table_.button(ctl::kClose); }

 protected:
  void Sync() override;

 private:
  CpmNameDialog& model_;
  TableWidgets table_;
};

}  // namespace sektorix

#endif  // SEKTORIX_GUI_CPM_DIALOGS_H_
