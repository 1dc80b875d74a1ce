// Fonts and dialog units of the windows: positions are given in dialog units
// of an 8-point sans font and converted with that font's base units.
#ifndef SEKTORIX_GUI_METRICS_H_
#define SEKTORIX_GUI_METRICS_H_

#include <QFont>
#include <QRect>

namespace sektorix {

// The dialogs' 8-point sans font.
QFont DialogFont();
// Whether `font` is the dialog font (in any size).
bool IsDialogFont(const QFont& font);
// The system's dialog face's height for an em of `pixels`: 13 for 11.
int DialogFaceHeight(int pixels);
// The fixed-pitch font of the tab pages' lists: Courier New 10, or a
// metrically equal or the system's fixed font.
QFont PageFont();

// Base units of a font: the average width of the letters and the height.
// The dialog font stands in for the system's dialog face (Tahoma), whose
// ascent and descent make 1.207 of its em, more than those of the faces that
// stand in for it: its base height is taken from that face, 13 pixels at 8
// points and 96 dpi, so that rows stand 1.625 pixels per unit apart as in the
// Win32 window.
class DialogUnits {
 public:
  explicit DialogUnits(const QFont& font);
  int X(int dlu) const { return (dlu * cx_ + 2) / 4; }
  int Y(int dlu) const { return (dlu * cy_ + 4) / 8; }
  QRect Rect(int x, int y, int w, int h) const { return QRect(X(x), Y(y), X(w), Y(h)); }
  int base_x() const { return cx_; }
  int base_y() const { return cy_; }

 private:
  int cx_;
  int cy_;
};

}  // namespace sektorix

#endif  // SEKTORIX_GUI_METRICS_H_
