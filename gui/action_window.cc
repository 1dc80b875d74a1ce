/*
 * Connects the buttons of the shared action window to the callbacks its creator passes in, and
 * shows the name and button states those callbacks report. The window keeps no file state itself;
 * Sync asks the callbacks again each time.
 */
#include "gui/action_window.h"

#include <QLabel>
#include <QPushButton>
#include <utility>

#include "app/window/dialog.h"

namespace sektorix {

ActionWindow::ActionWindow(DialogModel& model, Actions actions, QWidget* parent)
    : ModelDialog(model, parent),
      actions_(std::move(actions)),
      table_(Dialog(DialogId::kAction), this) {
  setObjectName("Aktiondialog");
  // The hooks go through actions_ because the parameter has been moved from, and through
  // this->model() because the parameter hides the method.
  const std::pair<int, std::function<void()>> hooks[] = {
      {ctl::kShowDump, [this] { actions_.dump(); }},
      {ctl::kAction, [this] { actions_.extract(); }},
      {ctl::kSetMark, [this] { actions_.set_mark(); }},
      {ctl::kRemoveMark, [this] { actions_.remove_mark(); }},
      {ctl::kRename, [this] { actions_.rename(); }},
      {ctl::kClose, [this] { this->model().Close(); }}};
  for (const auto& [id, hook] : hooks)
    connect(table_.button(id), &QPushButton::clicked, this, hook);
  name_label()->setText(Qs(actions_.name()));
  cancel_button()->setFocus();
}

void ActionWindow::Sync() {
  name_label()->setText(Qs(actions_.name()));
  delete_button()->setEnabled(actions_.delete_enabled());
  undelete_button()->setEnabled(actions_.undelete_enabled());
}

}  // namespace sektorix
