// "Welche Aktion?" (Aktiondialog): the window both file areas share. The
// DVHD and CP/M windows hand it their model's name and actions.
#ifndef SEKTORIX_GUI_ACTION_WINDOW_H_
#define SEKTORIX_GUI_ACTION_WINDOW_H_

#include <functional>
#include <string>

#include "gui/dialog_util.h"
#include "gui/table_widgets.h"

class QLabel;
class QPushButton;

namespace sektorix {

class ActionWindow : public ModelDialog {
  Q_OBJECT

 public:
  struct Actions {
    std::function<std::string()> name;  // "mit Datei:" (UTF-8)
    std::function<bool()> delete_enabled;
    std::function<bool()> undelete_enabled;
    std::function<void()> dump, extract, set_mark, remove_mark, rename;
  };
  ActionWindow(DialogModel& model, Actions actions, QWidget* parent);

  QLabel* name_label() const { return table_.label(ctl::kName); }
  QPushButton* dump_button() const { return table_.button(ctl::kShowDump); }
  QPushButton* extract_button() const { return table_.button(ctl::kAction); }
  QPushButton* delete_button() const { return table_.button(ctl::kSetMark); }
  QPushButton* undelete_button() const { return table_.button(ctl::kRemoveMark); }
  QPushButton* rename_button() const { return table_.button(ctl::kRename); }
  QPushButton* cancel_button() const { return table_.button(ctl::kClose); }

 protected:
  void Sync() override;

 private:
  Actions actions_;
  TableWidgets table_;
};

}  // namespace sektorix

#endif  // SEKTORIX_GUI_ACTION_WINDOW_H_
