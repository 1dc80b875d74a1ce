#include "gui/metrics.h"

#include <QFontDatabase>
#include <QFontInfo>
#include <QFontMetrics>
#include <QStringList>
#include <algorithm>

namespace sektorix {

QFont DialogFont() {
  QFont font;
  font.setFamilies(
      QStringList{"MS Sans Serif", "Liberation Sans", "Arial", "DejaVu Sans"});
  font.setStyleHint(QFont::SansSerif);
  // Also on a page of the fixed-pitch font (its buttons), which it would
  // otherwise inherit.
  font.setFixedPitch(false);
  font.setPointSize(8);
  return font;
}

bool IsDialogFont(const QFont& font) {
  return font.families() == DialogFont().families();
}

int DialogFaceHeight(int pixels) {
  // Tahoma's ascent and descent (2049 + 423) over its em of 2048, rounded.
  return (pixels * 2472 + 1024) / 2048;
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
  cx_ = (letters / 26 + 1) / 2;
  if (cx_ < 1) cx_ = 1;
  cy_ = metrics.height();
  if (IsDialogFont(font))
    cy_ = std::max(cy_, DialogFaceHeight(QFontInfo(font).pixelSize()));
  if (cy_ < 1) cy_ = 1;
}

}  // namespace sektorix
