/*
 * Breaks a label's text into lines with Qt's text layout and paints those lines itself. Measuring
 * in SetText and drawing in paintEvent share WrapAnywhere, so the decision to lift the field
 * agrees with what is drawn.
 */
#include "gui/wrap_label.h"

#include <QPainter>
#include <QTextLayout>
#include <QTextOption>

namespace sektorix {

QStringList WrapAnywhere(const QString& text, const QFont& font, int width) {
  QTextLayout layout(text, font);
  QTextOption option(Qt::AlignLeft | Qt::AlignTop);
  option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
  layout.setTextOption(option);
  QStringList lines;
  layout.beginLayout();
  for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
    // The width must be set before the next createLine, since it decides how much text this line
    // takes; an empty text has its own handling in the layout.
    line.setLineWidth(width);
    lines << text.mid(line.textStart(), line.textLength());
  }
  layout.endLayout();
  return lines;
}

void WrapLabel::Place(const QRect& rect, int lift) {
  rect_ = rect;
  lift_ = lift;
  SetText(text());
}

void WrapLabel::SetText(const QString& text) {
  setText(text);
  // Before Place there is no rectangle to position in, so the text alone is stored.
  if (rect_.isNull()) return;
  const bool wrapped =
      WrapAnywhere(text, font(),
                   rect_.width() - contentsMargins().left() - contentsMargins().right())
          .size() > 1;
  // Always starts from the stored rectangle, so repeated calls do not add up lifts and a short
  // text brings the field back down.
  setGeometry(rect_.translated(0, wrapped ? -lift_ : 0));
}

QStringList WrapLabel::Lines() const {
  return WrapAnywhere(text(), font(), contentsRect().width());
}

void WrapLabel::paintEvent(QPaintEvent* /*event*/) {
  QPainter painter(this);
  painter.setPen(palette().color(isEnabled() ? QPalette::Active : QPalette::Disabled,
                                 foregroundRole()));
  const QRect area = contentsRect();
  const int line_height = fontMetrics().height();
  int y = area.top();
  for (const QString& line : Lines()) {
    painter.drawText(QRect(area.left(), y, area.width(), line_height),
                     Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine, line);
    y += line_height;
  }
}

}  // namespace sektorix
