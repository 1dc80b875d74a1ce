/*
 * Builds the window with the help lines, the about window and the clickable label it uses for its
 * links. Positions are given in dialog units, which DialogUnits converts to pixels from a font, so
 * each dialog sets its font before it makes the converter. The widgets are children of their
 * dialog and are deleted with it. Both dialogs catch some keys before QDialog acts on them, so
 * that Escape does not close them.
 */
#include "gui/help_dialogs.h"

#include <QDesktopServices>
#include <QEnterEvent>
#include <QFrame>
#include <QGroupBox>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QListWidget>
#include <QMouseEvent>
#include <QPushButton>
#include <QScreen>
#include <algorithm>

#include "app/texts/help_texts.h"
#include "gui/dialog_util.h"
#include "gui/metrics.h"
#include "gui/pictures.h"

namespace sektorix {
namespace {

// The length is passed along because a string_view need not end in a null character.
QString Q(std::string_view text) { return QString::fromUtf8(text.data(), text.size()); }

// QLabel centres its text vertically by default; aligned to the top, the text starts where the
// rectangle does.
QLabel* AddLabel(QWidget* parent, const QString& text, const QRect& rect) {
  auto* label = new QLabel(text, parent);
  label->setGeometry(rect);
  label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
  return label;
}

// CustomizeWindowHint switches off the default title bar controls, so just the ones named here are
// requested.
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
  // Gives the label its blue colour from the start.
  SetHovered(false);
}

// Flag, colour and cursor change only here, so they cannot disagree. WindowText is the palette
// role in which QLabel draws its text.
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
  // After a click the label has already been reset, and there is nothing left to undo.
  if (hovered_) SetHovered(false);
  QLabel::leaveEvent(event);
}

void LinkLabel::mouseReleaseEvent(QMouseEvent* event) {
  // Qt sends the release to the widget that was pressed, even if the pointer has left it. The test
  // of the position lets the user drag off the link to call the click off.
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
  list_ = new QListWidget(this);
  list_->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
  // All rows share one height, which is why the hint of row 0 can stand for every line in the
  // calculation below.
  list_->setUniformItemSizes(true);
  for (std::string_view line : kHelpLines) list_->addItem(Q(line));
  ok_ = new QPushButton("ok", this);

  // 320 x 300 units with the list at 10,10 300 x 260, enlarged in these
  // proportions until every line fits whole and all of them at once (in
  // this font the lines are longer than 300 units), but not beyond the
  // screen.
  const QRect list_rect = du.Rect(10, 10, 300, 260);
  const int frame = 2 * list_->frameWidth();
  const int lines = list_->count();
  // Each factor is the needed size over the basic size: a line needing 750 pixels with the frame
  // in a list 600 wide gives 1.25.
  const double wide = (list_->sizeHintForColumn(0) + frame) / double(list_rect.width());
  const double high =
      (lines * list_->sizeHintForRow(0) + frame) / double(list_rect.height());
  // The larger factor serves both directions and keeps the proportions; 1.0 keeps the basic size
  // as the minimum.
  double scale = std::max({1.0, wide, high});
  if (const QScreen* screen = QGuiApplication::primaryScreen()) {
    // A tenth of the screen stays free. With 1920 pixels available, 1728 may be used, so a basic
    // width of 640 allows at most 2.7.
    const QSize room = screen->availableGeometry().size() * 0.9;
    scale = std::min(
        {scale, room.width() / double(du.X(320)), room.height() / double(du.Y(300))});
    // The limit may have fallen below 1.0 on a small screen; the basic size then wins over the
    // limit.
    scale = std::max(scale, 1.0);
  }
  auto scaled = [scale](const QRect& r) {
    return QRect(qRound(r.x() * scale), qRound(r.y() * scale), qRound(r.width() * scale),
                 qRound(r.height() * scale));
  };
  setFixedSize(scaled(QRect(QPoint(0, 0), QSize(du.X(320), du.Y(300)))).size());
  list_->setGeometry(scaled(list_rect));
  // The button keeps its size, centred under the list as before.
  const QRect button = du.Rect(140, 275, 50, 18);
  // bottom() is the last row inside a QRect, hence the 1 on both sides. With one pixel per unit
  // the gap is 275 - 269 - 1 = 5; at scale 2 the list ends before 540 and the button starts at
  // 545.
  ok_->setGeometry((width() - button.width()) / 2,
                   list_->geometry().bottom() + 1 + (button.y() - list_rect.bottom() - 1),
                   button.width(), button.height());
  // An auto-default button with the focus would click itself on Enter before keyPressEvent below
  // could swallow the key.
  ok_->setAutoDefault(false);
  connect(ok_, &QPushButton::clicked, this, &QDialog::close);
}

// QDialog would close on Escape and look for a default button on Enter. The ok button and the
// title bar still close the window.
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
  auto* group = NewGroup("Download (Danke!) bei:", this);
  // The links below are children of the dialog, not of the group, so their coordinates count from
  // the dialog. They are created after the group and so lie above it, where they receive the
  // mouse.
  group->setGeometry(du.Rect(8, 55, 110, 42));
  web1_ = new LinkLabel(Q(kWebLink1Caption), QUrl(Q(kWebLink1Url)), this);
  web1_->setGeometry(du.Rect(18, 65, 90, 10));
  AddLabel(this, "oder", du.Rect(18, 75, 20, 10));
  web2_ = new LinkLabel(Q(kWebLink2Caption), QUrl(Q(kWebLink2Url)), this);
  web2_->setGeometry(du.Rect(18, 85, 90, 10));

  // The picture keeps inside the dialog (right of the links, above its edge).
  auto* picture = new QLabel(this);
  // The height is the difference of two converted positions, so rounding cannot move the lower
  // edge away from unit 112.
  const QRect picture_rect(du.X(125), du.Y(28), du.X(62), du.Y(112) - du.Y(28));
  picture->setGeometry(picture_rect);
  picture->setFrameStyle(QFrame::StyledPanel | QFrame::Sunken);
  // Two pixels less each way leave one on every side for the frame.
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
