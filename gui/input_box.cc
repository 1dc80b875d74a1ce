/*
 * Asks for one line of text in a small modal box and returns it as a string. Ask() runs the box;
 * OK stores the text, while every kind of cancelling goes through reject(), which clears it. An
 * empty field is not accepted, so an empty result stands for a cancelled box.
 */
#include "gui/input_box.h"

#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QStyle>
#include <QStyleOptionFrame>

#include "gui/metrics.h"

namespace sektorix {

InputBoxDialog::InputBoxDialog(const QString& caption, const QString& prompt,
                               QWidget* parent)
    : QDialog(parent) {
  setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                 Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
  setFont(DialogFont());
  setWindowTitle(caption.isEmpty() ? QStringLiteral("Get Text") : caption);
  setWindowIcon(style()->standardIcon(QStyle::SP_MessageBoxInformation));
  DialogUnits du(font());
  setFixedSize(du.X(270), du.Y(50));

  // Tab order: field, OK, Cancel.
  edit_ = new QLineEdit(this);
  edit_->setGeometry(du.Rect(10, 12, 200, 12));
  ok_ = new QPushButton("OK", this);
  ok_->setGeometry(du.Rect(220, 5, 40, 12));
  ok_->setDefault(true);
  cancel_ = new QPushButton("Cancel", this);
  cancel_->setGeometry(du.Rect(220, 19, 40, 12));
  // Otherwise Enter would press Cancel while that button has the focus.
  cancel_->setAutoDefault(false);
  prompt_ = new QLabel(prompt, this);
  prompt_->setGeometry(du.Rect(10, 3, 200, 9));
  prompt_->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
  setTabOrder(edit_, ok_);
  setTabOrder(ok_, cancel_);

  connect(ok_, &QPushButton::clicked, this, &InputBoxDialog::OnOk);
  connect(cancel_, &QPushButton::clicked, this, &InputBoxDialog::reject);
  edit_->setFocus();
}

void InputBoxDialog::OnOk() {
  // The box stays open on an empty field. Blanks count as text, since nothing is trimmed.
  if (edit_->text().isEmpty()) {
    edit_->setFocus();
    return;
  }
  result_ = edit_->text().left(kMaxLength);
  accept();
}

// QDialog also calls this for Escape and the title bar's close button, so they clear the result
// too.
void InputBoxDialog::reject() {
  result_.clear();
  QDialog::reject();
}

void InputBoxDialog::paintEvent(QPaintEvent* event) {
  QDialog::paintEvent(event);
  // An etched edge along the whole client area.
  QPainter painter(this);
  // drawRect with a thin pen covers one pixel more than the width and height, hence the
  // reductions. In an area of 100 pixels the dark frame covers 0 to 98 and the light one 1 to 99.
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
