#include "gui/help_dialogs.h"

#include <QDesktopServices>
#include <QEnterEvent>
#include <QFrame>
#include <QGroupBox>
#include <QKeyEvent>
#include <QListWidget>
#include <QMouseEvent>
#include <QPushButton>

#include "app/help_texts.h"
#include "gui/metrics.h"
#include "gui/pictures.h"

namespace sektorix {
namespace {

QString Q(std::string_view text) { return QString::fromUtf8(text.data(), text.size()); }

QLabel* AddLabel(QWidget* parent, const QString& text, const QRect& rect) {
  auto* label = new QLabel(text, parent);
  label->setGeometry(rect);
  label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
  return label;
}

constexpr Qt::WindowFlags kDialogFlags = Qt::Dialog | Qt::CustomizeWindowHint |
                                         Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                                         Qt::WindowCloseButtonHint;

}  // namespace

LinkLabel::LinkLabel(const QString& text, const QUrl& target, QWidget* parent)
    : QLabel(text, parent), target_(target) {
  QFont underlined = font();
  underlined.setUnderline(true);
  setFont(underlined);
  setAlignment(Qt::AlignLeft | Qt::AlignTop);
  SetHovered(false);
}

void LinkLabel::SetHovered(bool hovered) {
  hovered_ = hovered;
  QPalette p = palette();
  p.setColor(QPalette::WindowText, hovered ? QColor(0, 0, 0) : QColor(0, 0, 255));
  setPalette(p);
  if (hovered) {
    setCursor(Qt::PointingHandCursor);
  } else {
    unsetCursor();
  }
}

void LinkLabel::enterEvent(QEnterEvent* event) {
  // Only while the dialog is the active window.
  if (window()->isActiveWindow()) SetHovered(true);
  QLabel::enterEvent(event);
}

void LinkLabel::leaveEvent(QEvent* event) {
  if (hovered_) SetHovered(false);
  QLabel::leaveEvent(event);
}

void LinkLabel::mouseReleaseEvent(QMouseEvent* event) {
  if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint())) {
    QDesktopServices::openUrl(target_);  // a missing handler is not reported
    SetHovered(false);
    event->accept();
    return;
  }
  QLabel::mouseReleaseEvent(event);
}

HelpDialog::HelpDialog(QWidget* parent) : QDialog(parent) {
  setWindowFlags(kDialogFlags);
  setWindowTitle("Kurzanleitung Sektorix");
  setFont(DialogFont());
  DialogUnits du(font());
  setFixedSize(du.X(320), du.Y(300));
  list_ = new QListWidget(this);
  list_->setGeometry(du.Rect(10, 10, 300, 260));
  list_->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
  for (std::string_view line : kHelpLines) list_->addItem(Q(line));
  ok_ = new QPushButton("ok", this);
  ok_->setGeometry(du.Rect(140, 275, 50, 18));
  ok_->setAutoDefault(false);
  connect(ok_, &QPushButton::clicked, this, &QDialog::close);
}

void HelpDialog::keyPressEvent(QKeyEvent* event) {
  switch (event->key()) {
    case Qt::Key_Escape:
    case Qt::Key_Return:
    case Qt::Key_Enter:
      event->accept();  // neither Enter nor Escape ends the short help
      return;
    default:
      QDialog::keyPressEvent(event);
  }
}

AboutDialog::AboutDialog(QWidget* parent) : QDialog(parent) {
  setWindowFlags(kDialogFlags);
  setWindowTitle("Autor und Download");
  setFont(DialogFont());
  DialogUnits du(font());
  setFixedSize(du.X(195), du.Y(120));

  QLabel* title = AddLabel(this, Q(kProgramTitle), du.Rect(8, 5, 140, 15));
  title->setObjectName("about_title");
  auto* line = new QFrame(this);
  line->setGeometry(du.X(8), du.Y(18), du.X(180), 1);
  line->setFrameStyle(QFrame::Box | QFrame::Plain);
  line->setStyleSheet("color: black; background: black;");
  AddLabel(this, Q(kAuthorText), du.Rect(8, 25, 105, 15));
  AddLabel(this, "Email:", du.Rect(8, 40, 20, 10));
  mail_ = new LinkLabel(
      Q(kMailAddress), QUrl("mailto:" + Q(kMailAddress) + "?subject=" + Q(kProgramTitle)),
      this);
  mail_->setGeometry(du.Rect(35, 40, 74, 10));
  auto* group = new QGroupBox("Download (Danke!) bei:", this);
  group->setGeometry(du.Rect(8, 55, 110, 42));
  web1_ = new LinkLabel(Q(kWebLink1Caption), QUrl(Q(kWebLink1Url)), this);
  web1_->setGeometry(du.Rect(18, 65, 90, 10));
  AddLabel(this, "oder", du.Rect(18, 75, 20, 10));
  web2_ = new LinkLabel(Q(kWebLink2Caption), QUrl(Q(kWebLink2Url)), this);
  web2_->setGeometry(du.Rect(18, 85, 90, 10));

  // The picture keeps inside the dialog (right of the links, above its edge).
  auto* picture = new QLabel(this);
  const QRect picture_rect(du.X(125), du.Y(28), du.X(62), du.Y(112) - du.Y(28));
  picture->setGeometry(picture_rect);
  picture->setFrameStyle(QFrame::StyledPanel | QFrame::Sunken);
  picture->setPixmap(AboutPicture(picture_rect.size() - QSize(2, 2)));
  picture->setAlignment(Qt::AlignCenter);

  ok_ = new QPushButton("OK", this);
  ok_->setGeometry(du.Rect(70, 100, 53, 15));
  ok_->setDefault(true);
  connect(ok_, &QPushButton::clicked, this, &QDialog::accept);
  ok_->setFocus();
}

void AboutDialog::keyPressEvent(QKeyEvent* event) {
  if (event->key() == Qt::Key_Escape) {
    event->accept();  // Escape does nothing; Enter presses OK
    return;
  }
  QDialog::keyPressEvent(event);
}

}  // namespace sektorix
