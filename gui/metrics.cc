/*
 * Chooses fonts from ordered family lists, the first installed family being used, and measures a
 * font to get the two base units that turn dialog units into pixels.
 */
#include "gui/metrics.h"

#include <QFontDatabase>
#include <QFontInfo>
#include <QFontMetrics>
#include <QStringList>

namespace sektorix {

QFont DialogFont() {
  QFont font;
  font.setFamilies(
      QStringList{"MS Sans Serif", "Liberation Sans", "Arial", "DejaVu Sans"});
  font.setStyleHint(QFont::SansSerif);
  font.setPointSize(8);
  return font;
}

QFont PageFont() {
  QFont font;
  font.setFamilies(QStringList{"Courier New", "Liberation Mono", "Cousine"});
  font.setStyleHint(QFont::TypeWriter);
  font.setFixedPitch(true);
  font.setPointSize(10);
  // The style hint is only a wish, so the font really matched is checked; the fallback needs its
  // size set again.
  if (!QFontInfo(font).fixedPitch()) {
    font = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    font.setPointSize(10);
  }
  return font;
}

DialogUnits::DialogUnits(const QFont& font) {
  QFontMetrics metrics(font);
  // As the dialog manager measures it: the width of the 52 letters, halved
  // per letter pair and rounded.
  const int letters =
      metrics.horizontalAdvance("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz");
  // Letters 312 pixels wide in all give 312 / 26 = 12, then 13 / 2 = 6.
  cx_ = (letters / 26 + 1) / 2;
  if (cx_ < 1) cx_ = 1;
  cy_ = metrics.height();
  if (cy_ < 1) cy_ = 1;
}

}  // namespace sektorix
