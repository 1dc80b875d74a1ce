/*
 * Ties a Qt dialog's life to its model and provides the widget helpers for the windows. The
 * constructor hooks into the model's on_change, Run() shows the dialog, and OnChange() either
 * refreshes it or ends it. Buttons, Escape and the close box therefore act on the model, and the
 * dialog follows.
 */
#include "gui/dialog_util.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalBlocker>

#include "app/window/dialog.h"
#include "gui/metrics.h"

namespace sektorix {

// The former on_change is kept in previous_ and not called meanwhile. The destructor puts it back,
// so the model must outlive the dialog, and dialogs nested over one model must be destroyed in
// reverse order.
ModelDialog::ModelDialog(DialogModel& model, QWidget* parent)
    : QDialog(parent), model_(model), previous_(std::move(model.on_change)) {
  setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                 Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
  setFont(DialogFont());
  setWindowTitle(Qs(model.Caption()));
  model_.on_change = [this] { OnChange(); };
}

ModelDialog::~ModelDialog() { model_.on_change = std::move(previous_); }

void ModelDialog::Run() {
  if (model_.closed()) return;
  // Makes the window follow its layout's size hint. A dialog without a layout has to fix its size
  // itself.
  if (layout() != nullptr) layout()->setSizeConstraint(QLayout::SetFixedSize);
  Sync();
  exec();
  if (!model_.closed()) model_.Close();
}

// QDialog::reject() is deliberately not called: the dialog ends through OnChange() once the model
// is closed.
void ModelDialog::reject() { model_.Close(); }

void ModelDialog::OnChange() {
  if (model_.closed()) {
    // When Run() closes the model after exec() has returned, the dialog is already hidden and
    // needs no second done().
    if (isVisible()) done(QDialog::Rejected);
    return;
  }
  Sync();
}

void SetDialogSpacing(QLayout* layout, const DialogUnits& du) {
  layout->setContentsMargins(du.X(7), du.Y(7), du.X(7), du.Y(7));
  if (auto* grid = qobject_cast<QGridLayout*>(layout)) {
    grid->setHorizontalSpacing(du.X(4));
    grid->setVerticalSpacing(du.Y(3));
  } else {
    layout->setSpacing(du.Y(3));
  }
}

QPushButton* SizedButton(QPushButton* button, const DialogUnits& du, int width_dlu) {
  button->setMinimumSize(du.X(width_dlu), du.Y(14));
  return button;
}

QHBoxLayout* ButtonRow(std::initializer_list<QPushButton*> buttons,
                       const DialogUnits& du) {
  auto* row = new QHBoxLayout;
  row->setSpacing(du.X(4));
  row->addStretch(1);
  for (QPushButton* button : buttons) row->addWidget(button);
  return row;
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

QPushButton* NewButton(const QString& text, QWidget* parent,
                       std::function<void()> on_click) {
  auto* button = new QPushButton(text, parent);
  // With `parent` as the context object, the connection ends when the parent is destroyed, so
  // on_click cannot run after that.
  QObject::connect(button, &QPushButton::clicked, parent,
                   [on_click = std::move(on_click)] { on_click(); });
  return button;
}

void SetEditText(QLineEdit* edit, const QString& text) {
  if (edit->text() == text) return;
  const int cursor = edit->cursorPosition();
  QSignalBlocker blocker(edit);
  edit->setText(text);
  // A cursor behind the new end moves to the end: position 5 with a new text of 3 characters
  // becomes 3.
  edit->setCursorPosition(std::min(cursor, static_cast<int>(text.size())));
}

}  // namespace sektorix
