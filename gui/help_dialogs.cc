/*
 * Builds two fixed dialogs from templates, and the clickable label that one of them uses for its
 * links. Each dialog's TableWidgets member is constructed first; the constructor body then looks
 * the controls up by id and fills in texts, targets and connections. The help dialog also enlarges
 * itself, as far as the screen allows, so that its lines can be read without scrolling. Both
 * dialogs swallow Escape in their key handlers, while a LinkLabel handles its hover colour and its
 * click on its own.
 */
#include "gui/help_dialogs.h"

#include <QDesktopServices>
#include <QEnterEvent>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QListWidget>
#include <QMouseEvent>
#include <QPushButton>
#include <QScreen>
#include <algorithm>
#include <string_view>
#include <tuple>

#include "app/texts/help_texts.h"
#include "gui/dialog_util.h"
#include "gui/metrics.h"
#include "gui/pictures.h"

namespace sektorix {
namespace {

// The size is passed along because a string_view need not end in a zero byte.
QString Q(std::string_view text) { return QString::fromUtf8(text.data(), text.size()); }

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
  // A press here followed by a release elsewhere opens nothing: the label still receives that
  // release, but its position lies outside the rectangle.
  if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint())) {
    QDesktopServices::openUrl(target_);  // a missing handler is not reported
    SetHovered(false);
    event->accept();
    return;
  }
  QLabel::mouseReleaseEvent(event);
}

HelpDialog::HelpDialog(QWidget* parent)
    : QDialog(parent), table_(Dialog(DialogId::kHelp), this) {
  setWindowFlags(kDialogFlags);
  setWindowTitle(Q(Dialog(DialogId::kHelp).caption));
  QListWidget* lines = list();
  for (std::string_view line : kHelpLines) lines->addItem(Q(line));

  // The template's size and places, enlarged in these proportions until
  // every line fits whole and all of them at once (the lines are longer and
  // taller in this font than the list), but not beyond the screen.
  const DialogUnits& du = table_.units();
  const DialogTemplate& help = table_.dialog();
  const QRect list_rect = lines->geometry();
  const int frame = 2 * lines->frameWidth();
  // A ratio above 1 means the lines need more room than the template gives. A list 200 wide whose
  // longest line and frame need 300 gives 1.5; if the height ratio is 1.2, the scale becomes 1.5,
  // since both directions share the larger one.
  const double wide = (lines->sizeHintForColumn(0) + frame) / double(list_rect.width());
  const double high =
      (lines->count() * lines->sizeHintForRow(0) + frame) / double(list_rect.height());
  double scale = std::max({1.0, wide, high});
  if (const QScreen* screen = QGuiApplication::primaryScreen()) {
    // If the dialog can grow only 1.3 times before it fills nine tenths of the free screen area,
    // 1.5 drops to 1.3. The final max stops a small screen from shrinking the dialog below its
    // template.
    const QSize room = screen->availableGeometry().size() * 0.9;
    scale = std::min({scale, room.width() / double(du.X(help.rect.w)),
                      room.height() / double(du.Y(help.rect.h))});
    scale = std::max(scale, 1.0);
  }
  auto scaled = [scale](const QRect& r) {
    return QRect(qRound(r.x() * scale), qRound(r.y() * scale), qRound(r.width() * scale),
                 qRound(r.height() * scale));
  };
  setFixedSize(scaled(QRect(QPoint(0, 0), size())).size());
  lines->setGeometry(scaled(list_rect));
  // The button keeps its size, centred under the list as before.
  QPushButton* ok = ok_button();
  const QRect button = ok->geometry();
  // The gap to the list is kept unscaled: with the list ending at 199 and the button at 210 the
  // gap is 10, so a list now ending at 299 puts the button at 310.
  ok->setGeometry((width() - button.width()) / 2,
                  lines->geometry().bottom() + 1 + (button.y() - list_rect.bottom() - 1),
                  button.width(), button.height());
  ok->setAutoDefault(false);
  connect(ok, &QPushButton::clicked, this, &QDialog::close);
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

AboutDialog::AboutDialog(QWidget* parent)
    : QDialog(parent), table_(Dialog(DialogId::kAbout), this) {
  setWindowFlags(kDialogFlags);
  setWindowTitle(Q(Dialog(DialogId::kAbout).caption));
  QLabel* title = table_.label(ctl::kAboutTitle);
  title->setObjectName("about_title");
  title->setText(Q(kProgramTitle));
  const std::tuple<int, std::string_view, QUrl> links[] = {
      {ctl::kMailLink, kMailAddress,
       QUrl("mailto:" + Q(kMailAddress) + "?subject=" + Q(kProgramTitle))},
      {ctl::kWebLink1, kWebLink1Caption, QUrl(Q(kWebLink1Url))},
      {ctl::kWebLink2, kWebLink2Caption, QUrl(Q(kWebLink2Url))}};
  for (const auto& [id, text, target] : links) {
    // Each id in the table above must belong to a LinkLabel, since Link gives null for a widget of
    // another class and the result is used directly.
    Link(id)->setText(Q(text));
    Link(id)->SetTarget(target);
  }
  connect(ok_button(), &QPushButton::clicked, this, &QDialog::accept);
  ok_button()->setFocus();
}

LinkLabel* AboutDialog::Link(int id) const {
  return qobject_cast<LinkLabel*>(table_.widget(id));
}

void AboutDialog::keyPressEvent(QKeyEvent* event) {
  if (event->key() == Qt::Key_Escape) {
    event->accept();  // Escape does nothing; Enter presses OK
    return;
  }
  QDialog::keyPressEvent(event);
}

}  // namespace sektorix
