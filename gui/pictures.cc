/*
 * Paints the machine and about pictures from plain shapes instead of loading image files; the icon
 * alone comes from the program's resources. Both pictures go through one drawing routine that
 * places every part as a fraction of the area it is given, so they scale to any size. The caller's
 * accent colour and screen text make the difference between the two machines.
 */
#include "gui/pictures.h"

#include <QFont>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QStringList>

namespace sektorix {
namespace {

// A home computer of the 1980s: a monitor with a green text screen on a
// keyboard case; `accent` tells the machines apart.
void DrawComputer(QPainter& p, const QRectF& area, const QColor& accent,
                  const QString& screen_text) {
  const qreal w = area.width();
  const qreal h = area.height();
  // Monitor.
  QRectF monitor(area.left() + w * 0.18, area.top(), w * 0.64, h * 0.62);
  p.setPen(QPen(QColor(60, 60, 60), 1));
  p.setBrush(QColor(205, 200, 185));
  p.drawRoundedRect(monitor, 3, 3);
  // The insets leave the screen 80 % of the monitor's width and 70 % of its height, with the wider
  // rim at the bottom.
  QRectF screen = monitor.adjusted(monitor.width() * 0.1, monitor.height() * 0.12,
                                   -monitor.width() * 0.1, -monitor.height() * 0.18);
  p.setBrush(QColor(20, 30, 20));
  p.drawRect(screen);
  QFont mono("Liberation Mono");
  mono.setStyleHint(QFont::TypeWriter);
  // Two lines have to fit, the name and the prompt, so a line gets about a third of the screen's
  // height; the minimum of 5 keeps the pixel size valid in tiny pictures.
  mono.setPixelSize(qMax(5, static_cast<int>(screen.height() / 3.2)));
  p.setFont(mono);
  p.setPen(QColor(90, 255, 90));
  p.drawText(screen.adjusted(2, 1, -1, -1), Qt::AlignLeft | Qt::AlignTop,
             screen_text + "\n>_");
  // Stand.
  p.setPen(QPen(QColor(60, 60, 60), 1));
  p.setBrush(QColor(170, 165, 150));
  p.drawRect(
      QRectF(monitor.center().x() - w * 0.06, monitor.bottom(), w * 0.12, h * 0.06));
  // Keyboard case.
  QRectF keyboard(area.left(), area.top() + h * 0.7, w, h * 0.3);
  // A trapezoid, 5 % narrower at each end of its top edge, makes the case look tilted towards the
  // viewer.
  QPainterPath path;
  path.moveTo(keyboard.left() + w * 0.05, keyboard.top());
  path.lineTo(keyboard.right() - w * 0.05, keyboard.top());
  path.lineTo(keyboard.right(), keyboard.bottom());
  path.lineTo(keyboard.left(), keyboard.bottom());
  path.closeSubpath();
  p.setBrush(accent);
  p.drawPath(path);
  // Keys.
  p.setPen(Qt::NoPen);
  p.setBrush(QColor(40, 40, 40));
  const int columns = 12;
  // The keys take the middle 80 % of the width, which keeps them inside the slanted sides.
  // Downwards the last row ends at 0.6 + 2 * 1.3 + 1 = 4.2 of the case's 5 key heights.
  const qreal key_w = (keyboard.width() * 0.8) / columns;
  const qreal key_h = keyboard.height() / 5;
  for (int row = 0; row < 3; ++row) {
    for (int col = 0; col < columns; ++col) {
      QRectF key(keyboard.left() + keyboard.width() * 0.1 + col * key_w + 0.5,
                 keyboard.top() + key_h * 0.6 + row * key_h * 1.3, key_w - 1.2, key_h);
      p.drawRect(key);
    }
  }
}

}  // namespace

QPixmap MachinePicture(MachineType type, QSize size) {
  QPixmap pixmap(size);
  pixmap.fill(Qt::transparent);
  QPainter p(&pixmap);
  p.setRenderHint(QPainter::Antialiasing);
  const bool ac1 = type == MachineType::kAc1;
  const QString name = ac1 ? "AC1" : "LLC2";
  const QColor accent = ac1 ? QColor(70, 110, 180) : QColor(190, 90, 50);
  const int h = size.height();
  // The computer gets at most half the width, so the name has room beside it: at 200 x 60 it is
  // min(100, 90) = 90 wide and leaves 200 - 90 - 4 = 106 pixels for the text.
  const int computer_w = qMin(size.width() / 2, h * 3 / 2);
  DrawComputer(p, QRectF(1, 1, computer_w - 2, h - 2), accent, name);
  QFont font;
  font.setFamilies(QStringList{"Liberation Sans", "Arial", "DejaVu Sans"});
  font.setBold(true);
  font.setPixelSize(qMax(8, h * 11 / 20));
  p.setFont(font);
  p.setPen(accent.darker(130));
  p.drawText(QRect(computer_w + 4, 0, size.width() - computer_w - 4, h),
             Qt::AlignLeft | Qt::AlignVCenter, name);
  return pixmap;
}

QPixmap AboutPicture(QSize size) {
  QPixmap pixmap(size);
  QPainter p(&pixmap);
  p.setRenderHint(QPainter::Antialiasing);
  QLinearGradient sky(0, 0, 0, size.height());
  sky.setColorAt(0, QColor(225, 235, 250));
  sky.setColorAt(1, QColor(180, 200, 230));
  // The opaque gradient covers the whole pixmap, which is why it needs no fill beforehand.
  p.fillRect(pixmap.rect(), sky);
  const qreal w = size.width();
  const qreal h = size.height();
  DrawComputer(p, QRectF(w * 0.08, h * 0.08, w * 0.84, h * 0.42), QColor(70, 110, 180),
               "AC1");
  DrawComputer(p, QRectF(w * 0.08, h * 0.54, w * 0.84, h * 0.42), QColor(190, 90, 50),
               "LLC2");
  return pixmap;
}

QIcon AppIcon() {
  QIcon icon;
  icon.addFile(":/sektorix/sektorix-64.png", QSize(64, 64));
  icon.addFile(":/sektorix/sektorix-256.png", QSize(256, 256));
  return icon;
}

}  // namespace sektorix
