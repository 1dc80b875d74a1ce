#include "gui/cpm_dialogs.h"

#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "app/cpm_dialogs.h"
#include "gui/metrics.h"

namespace sektorix {

bool RunCpmDialog(DialogModel& model, QWidget* parent) {
  return RunAs<CpmActionWindow, CpmActionDialog>(model, parent) ||
         RunAs<CpmNameWindow, CpmNameDialog>(model, parent);
}

// --- Action dialog -----------------------------------------------------------

CpmActionWindow::CpmActionWindow(CpmActionDialog& model, QWidget* parent)
    : ModelDialog(model, parent), model_(model) {
  setObjectName("Aktiondialog");
  DialogUnits du(font());
  auto* layout = new QVBoxLayout(this);
  SetDialogSpacing(layout, du);

  auto* file_row = new QHBoxLayout;
  file_row->setSpacing(du.X(4));
  file_row->addWidget(NewLabel("mit Datei:", this));
  name_ = NewLabel(Qs(model_.display_name()), this);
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
  dump_ = button("&DUMP zeigen", [this] { model_.ShowDump(); });
  extract_ = button("&extrahieren", [this] { model_.Extract(); });
  delete_ = button("&löschen (Markierung setzen)", [this] { model_.SetMark(); });
  undelete_ = button("&wiederherstellen", [this] { model_.RemoveMark(); });
  rename_ = button("&umbenennen", [this] { model_.Rename(); });
  auto* line = new QFrame(this);
  line->setFrameShape(QFrame::HLine);
  line->setFrameShadow(QFrame::Sunken);
  layout->addWidget(line);
  cancel_ = button("&abbrechen", [this] { model_.Close(); });
  cancel_->setDefault(true);
  cancel_->setFocus();
}

void CpmActionWindow::Sync() {
  name_->setText(Qs(model_.display_name()));
  delete_->setEnabled(model_.delete_enabled());
  undelete_->setEnabled(model_.undelete_enabled());
}

// --- Name dialog -------------------------------------------------------------

CpmNameWindow::CpmNameWindow(CpmNameDialog& model, QWidget* parent)
    : ModelDialog(model, parent), model_(model) {
  setObjectName("UmbenennDialog");
  DialogUnits du(font());
  auto* grid = new QGridLayout(this);
  SetDialogSpacing(grid, du);

  // Labels over the fields, the point between them.
  grid->addWidget(NewLabel("neuer Dateiname:", this), 0, 0);
  grid->addWidget(NewLabel("neuer Dateityp:", this), 0, 2);
  name_ = new QLineEdit(this);
  name_->setObjectName("name");
  name_->setMaxLength(8);
  name_->setFixedWidth(du.X(60));
  grid->addWidget(name_, 1, 0);
  QLabel* point = NewLabel(".", this);
  point->setObjectName("point");
  grid->addWidget(point, 1, 1, Qt::AlignBottom);
  type_ = new QLineEdit(this);
  type_->setObjectName("type");
  type_->setMaxLength(3);
  type_->setFixedWidth(du.X(30));
  grid->addWidget(type_, 1, 2, Qt::AlignLeft);
  connect(name_, &QLineEdit::textEdited, this, [this](const QString& text) {
    model_.SetName(Utf8(text));
    Sync();
  });
  connect(type_, &QLineEdit::textEdited, this, [this](const QString& text) {
    model_.SetType(Utf8(text));
    Sync();
  });

  message_ = NewLabel("", this);
  message_->setObjectName("message");
  message_->setMinimumWidth(du.X(170));
  message_->setMinimumHeight(du.Y(10));
  grid->addWidget(message_, 2, 0, 1, 4);
  grid->setRowMinimumHeight(3, du.Y(2));

  rename_ = SizedButton(NewButton("&umbenennen", this,
                                  [this] {
                                    model_.Apply();
                                    if (model_.closed()) return;
                                    name_->setFocus();  // the message says why
                                  }),
                        du, 50);
  rename_->setDefault(true);
  cancel_ =
      SizedButton(NewButton("&abbrechen", this, [this] { model_.Close(); }), du, 50);
  grid->addLayout(ButtonRow({rename_, cancel_}, du), 4, 0, 1, 4);
  grid->setColumnStretch(3, 1);
  name_->setFocus();
}

void CpmNameWindow::Sync() {
  SetEditText(name_, Qs(model_.name()));
  SetEditText(type_, Qs(model_.type()));
  message_->setText(Qs(model_.message()));
}

}  // namespace sektorix
