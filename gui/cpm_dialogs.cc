/*
 * Binds the CP/M action and name dialogs to their models. The action window only supplies lambdas
 * to ActionWindow; the name window passes each edit to its model and then shows what the model
 * holds. Both refer to the model by reference, so it must outlive the window.
 */
#include "gui/cpm_dialogs.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "app/window/cpm_dialogs.h"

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
    : ModelDialog(model, parent),
      model_(model),
      table_(Dialog(DialogId::kCpmName), this) {
  setObjectName("UmbenennDialog");
  name_edit()->setMaxLength(8);
  type_edit()->setMaxLength(3);
  // textEdited fires for the user's typing but not for setText, so the Sync below can't start a
  // loop.
  connect(name_edit(), &QLineEdit::textEdited, this, [this](const QString& text) {
    model_.SetName(Utf8(text));
    Sync();
  });
  connect(type_edit(), &QLineEdit::textEdited, this, [this](const QString& text) {
    model_.SetType(Utf8(text));
    Sync();
  });
  connect(rename_button(), &QPushButton::clicked, this, [this] {
    // Apply either closes the model, which leaves nothing more to do here, or keeps it open and
    // the user returns to the name field.
    model_.Apply();
    if (model_.closed()) return;
    name_edit()->setFocus();  // the message says why
  });
  connect(cancel_button(), &QPushButton::clicked, this, [this] { model_.Close(); });
  name_edit()->setFocus();
}

void CpmNameWindow::Sync() {
  SetEditText(name_edit(), Qs(model_.name()));
  SetEditText(type_edit(), Qs(model_.type()));
  message_label()->setText(Qs(model_.message()));
}

}  // namespace sektorix
