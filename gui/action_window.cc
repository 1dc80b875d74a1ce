/*
 * Shows a file's name and a column of action buttons, and passes a click on to a callback in
 * actions_, so that the window needs no knowledge of the concrete file model. Sync() asks the same
 * set of callbacks again for the name and for whether delete and undelete are possible;
 * ModelDialog calls it before the dialog opens and on model changes while the model is open.
 */
#include "gui/action_window.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>
#include <utility>

#include "app/window/dialog.h"
#include "gui/metrics.h"

namespace sektorix {

ActionWindow::ActionWindow(DialogModel& model, Actions actions, QWidget* parent)
    : ModelDialog(model, parent), actions_(std::move(actions)) {
  setObjectName("Aktiondialog");
  DialogUnits du(font());
  auto* layout = new QVBoxLayout(this);
  SetDialogSpacing(layout, du);

  auto* file_row = new QHBoxLayout;
  file_row->setSpacing(du.X(4));
  file_row->addWidget(NewLabel("mit Datei:", this));
  // Must read actions_, because the parameter `actions` was moved from in the initializer list.
  name_ = NewLabel(Qs(actions_.name()), this);
  name_->setObjectName("name");
  file_row->addWidget(name_, 1);
  layout->addLayout(file_row);
  layout->addSpacing(du.Y(3));

  auto button = [&](const char* text, auto action) {
    QPushButton* b =
        SizedButton(NewButton(QString::fromUtf8(text), this, action), du, 140);
    layout->addWidget(b);
    return b;
  };
  dump_ = button("&DUMP zeigen", [this] { actions_.dump(); });
  extract_ = button("&extrahieren", [this] { actions_.extract(); });
  delete_ = button("&löschen (Markierung setzen)", [this] { actions_.set_mark(); });
  undelete_ = button("&wiederherstellen", [this] { actions_.remove_mark(); });
  rename_ = button("&umbenennen", [this] { actions_.rename(); });
  auto* line = new QFrame(this);
  line->setFrameShape(QFrame::HLine);
  line->setFrameShadow(QFrame::Sunken);
  layout->addWidget(line);
  // Closes the model, not the window: ModelDialog ends the dialog when it is told of a change and
  // finds the model closed.
  cancel_ = button("&abbrechen", [this] { this->model().Close(); });
  cancel_->setDefault(true);
  cancel_->setFocus();
}

void ActionWindow::Sync() {
  name_->setText(Qs(actions_.name()));
  delete_->setEnabled(actions_.delete_enabled());
  undelete_->setEnabled(actions_.undelete_enabled());
}

}  // namespace sektorix
