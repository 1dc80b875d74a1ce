/*
 * Ties a Qt dialog to the life of a DialogModel. The constructor takes over on_change, Run shows
 * the state and enters the modal loop, and OnChange then either refreshes the widgets or ends the
 * loop once the model is closed. The helpers below build and update widgets for the derived
 * windows.
 */
#include "gui/dialog_util.h"

#include <QGroupBox>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QSignalBlocker>
#include <algorithm>

#include "app/window/dialog.h"
#include "gui/metrics.h"

namespace sektorix {

ModelDialog::ModelDialog(DialogModel& model, QWidget* parent)
    : QDialog(parent), model_(model), previous_(std::move(model.on_change)) {
  setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                 Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
  setFont(DialogFont());
  setWindowTitle(Qs(model.Caption()));
  model_.on_change = [this] { OnChange(); };
}

// Gives the callback back to its former holder, which is not called while this dialog exists.
ModelDialog::~ModelDialog() { model_.on_change = std::move(previous_); }

void ModelDialog::Run() {
  // A model closed already might send no further change to end the modal loop.
  if (model_.closed()) return;
  if (layout() != nullptr) layout()->setSizeConstraint(QLayout::SetFixedSize);
  Sync();
  exec();
  if (!model_.closed()) model_.Close();
}

// Doesn't call QDialog::reject: the dialog ends through OnChange, so the model is closed first.
void ModelDialog::reject() { model_.Close(); }

void ModelDialog::OnChange() {
  if (model_.closed()) {
    if (isVisible()) done(QDialog::Rejected);
    return;
  }
  Sync();
}

QGroupBox* NewGroup(const QString& title, QWidget* parent) {
  auto* group = new QGroupBox(title, parent);
  // The frame line runs through the middle of the title. The rules name only
  // group boxes and set no font, so the widgets inside keep their look.
  group->setStyleSheet(
      "QGroupBox { border: 1px solid palette(mid); border-radius: 2px; margin-top: "
      "0.5em; }"
      "QGroupBox::title { subcontrol-origin: margin; subcontrol-position: top left;"
      " left: 6px; padding: 0px 2px; }");
  return group;
}

QLabel* NewLabel(const QString& text, QWidget* parent) {
  auto* label = new QLabel(text, parent);
  label->setTextFormat(Qt::PlainText);
  return label;
}

void SetEditText(QLineEdit* edit, const QString& text) {
  if (edit->text() == text) return;
  const int cursor = edit->cursorPosition();
  QSignalBlocker blocker(edit);
  edit->setText(text);
  // setText moves the cursor to the end, so it is put back, limited to the new length: position 5
  // becomes 3 in a text of 3 characters.
  edit->setCursorPosition(std::min(cursor, static_cast<int>(text.size())));
}

}  // namespace sektorix
