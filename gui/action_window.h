// "Welche Aktion?" (Aktiondialog): the window both file areas share. The
// DVHD and CP/M windows hand it their model's name and actions.
#ifndef SEKTORIX_GUI_ACTION_WINDOW_H_
#define SEKTORIX_GUI_ACTION_WINDOW_H_

#include <functional>
#include <string>

#include "gui/dialog_util.h"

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

  QLabel* name_label() const { return name_; }
  QPushButton* dump_button() const { return dump_; }
  QPushButton* extract_button() const { return extract_; }
  QPushButton* delete_button() const { return delete_; }
  QPushButton* undelete_button() const { return undelete_; }
  QPushButton* rename_button() const { return rename_; }
  QPushButton* cancel_button() const { return cancel_; }

 protected:
  void Sync() override;

 private:
  Actions actions_;
  QLabel* name_;
  QPushButton* dump_;
  QPushButton* extract_;
  QPushButton* delete_;
  QPushButton* undelete_;
  QPushButton* rename_;
  QPushButton* cancel_;
};

}  // namespace sektorix

#endif  // SEKTORIX_GUI_ACTION_WINDOW_H_
