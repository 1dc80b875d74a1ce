/*
 * Connects the CP/M dialogs' models to their windows. The action window only supplies callbacks to
 * ActionWindow, which does the rest. The name window sends typed text to its model and then shows
 * what the model holds, so name, type and message come from one place. The models are held by
 * reference and must outlive the windows.
 */
#include "gui/cpm_dialogs.h"

#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "app/texts/cpm_texts.h"
#include "app/window/cpm_dialogs.h"
#include "gui/metrics.h"

namespace sektorix {

// --- Action dialog -----------------------------------------------------------

CpmActionWindow::CpmActionWindow(CpmActionDialog& model, QWidget* parent)
    : ActionWindow(
          model,
          {[&model] { return model.display_name(); },
           [&model] { return model.delete_enabled(); },
           [&model] { return model.undelete_enabled(); }, [&model] { model.ShowDump(); },
           [&model] { model.Extract(); }, [&model] { model.SetMark(); },
           [&model] { model.RemoveMark(); }, [&model] { model.Rename(); }},
          parent) {}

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
  // Eight characters here and three in the type field are the limits of a CP/M file name, as in
  // "COMMAND8.COM".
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
  // textEdited reports the user's typing but not setText(), so the Sync() below cannot call this
  // handler again. It shows at once any change the model made to the text or the message.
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
  // Reserves space while the message is empty, so that a short text does not resize the dialog.
  message_->setMinimumWidth(du.X(170));
  message_->setMinimumHeight(du.Y(10));
  grid->addWidget(message_, 2, 0, 1, 4);
  grid->setRowMinimumHeight(3, du.Y(2));

  rename_ = SizedButton(NewButton("&umbenennen", this,
                                  [this] {
                                    model_.Apply();
                                    // Apply() may have closed the model, which ends the dialog. If
                                    // it is still open, the focus returns to the name for another
                                    // try.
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

// Runs after each edit; SetEditText() leaves a field with equal text alone, so the cursor stays
// put while typing.
void CpmNameWindow::Sync() {
  SetEditText(name_, Qs(model_.name()));
  SetEditText(type_, Qs(model_.type()));
  message_->setText(Qs(model_.message()));
}

}  // namespace sektorix
