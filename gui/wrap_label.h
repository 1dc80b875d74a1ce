// A field whose text wraps at blanks or, where a word is longer than the
// line, anywhere: a disk name of 24 characters without blanks stands whole
// on two lines of the "Disk-Name:" field.
#ifndef SEKTORIX_GUI_WRAP_LABEL_H_
#define SEKTORIX_GUI_WRAP_LABEL_H_

#include <QLabel>
#include <QRect>
#include <QStringList>

namespace sektorix {

class WrapLabel : public QLabel {
 public:
  using QLabel::QLabel;

  // Places the field at `rect` while its text takes one line and `lift`
  // pixels higher while it takes more, so that the lines keep the rows'
  // pitch instead of running into the next row's text.
  void Place(const QRect& rect, int lift);
  // Sets the text and places the field for it.
  void SetText(const QString& text);
  // The lines the text is drawn in, wrapped to the field's width.
  QStringList Lines() const;

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  QRect rect_;
  int lift_ = 0;
};

// `text` in lines of at most `width` pixels of `font`, broken at blanks
// where possible and anywhere else where a word does not fit.
QStringList WrapAnywhere(const QString& text, const QFont& font, int width);

}  // namespace sektorix

#endif  // SEKTORIX_GUI_WRAP_LABEL_H_
