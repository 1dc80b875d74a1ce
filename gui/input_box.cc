/*
 * Asks for one line of text in a modal box. Ask builds the box, runs it and returns result_, which
 * OnOk fills from a non-empty field and reject empties, so an empty string tells the caller that
 * nothing was entered.
 */
#include "gui/input_box.h"

#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QStyle>
#include <QStyleOptionFrame>

namespace sektorix {

InputBoxDialog::InputBoxDialog(const QString& caption, const QString& prompt,
                               QWidget* parent)
    : QDialog(parent), table_(Dialog(DialogId::kInputBox), this) {
  setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                 Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
  setWindowTitle(caption.isEmpty() ? QStringLiteral("Get Text") : caption);
  setWindowIcon(style()->standardIcon(QStyle::SP_MessageBoxInformation));
  // The rows' order is the tab order: field, OK, Cancel.
  prompt_label()->setText(prompt);
  ok_button()->setDefault(true);
  // Otherwise Cancel would become the default button while it has the focus, and Enter there would
  // cancel.
  cancel_button()->setAutoDefault(false);
  connect(ok_button(), &QPushButton::clicked, this, &InputBoxDialog::OnOk);
  connect(cancel_button(), &QPushButton::clicked, this, &InputBoxDialog::reject);
  edit()->setFocus();
}

void InputBoxDialog::OnOk() {
  if (edit()->text().isEmpty()) {
    edit()->setFocus();
    return;
  }
  result_ = edit()->text().left(kMaxLength);
  accept();
}

void InputBoxDialog::reject() {
  result_.clear();
  QDialog::reject();
}

void InputBoxDialog::paintEvent(QPaintEvent* event) {
  QDialog::paintEvent(event);
  // An etched edge along the whole client area.
  QPainter painter(this);
  // drawRect paints one pixel past the given width and height. For a box 100 wide, the dark frame
  // covers 0 to 98 across and the light one 1 to 99, so the pair stays inside.
  const QRect r = rect().adjusted(0, 0, -1, -1);
  painter.setPen(palette().color(QPalette::Dark));
  painter.drawRect(r.adjusted(0, 0, -1, -1));
  painter.setPen(palette().color(QPalette::Light));
  painter.drawRect(r.adjusted(1, 1, 0, 0));
}

QString InputBoxDialog::Ask(const QString& caption, const QString& prompt,
                            QWidget* parent) {
  InputBoxDialog box(caption, prompt, parent);
  box.exec();
  return box.result_text();
}

}  // namespace sektorix
