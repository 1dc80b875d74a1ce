/*
 * Shows the result lines of a check in a list that is filled once in the constructor. There is no
 * Sync() here, so lines that change later would not appear.
 */
#include "gui/check_dialog.h"

#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>
#include <algorithm>

#include "app/window/check_dialog.h"
#include "gui/metrics.h"

namespace sektorix {

CheckWindow::CheckWindow(CheckDialog& model, QWidget* parent)
    : ModelDialog(model, parent) {
  setObjectName("Pruefdialog");
  DialogUnits du(font());
  auto* layout = new QVBoxLayout(this);
  SetDialogSpacing(layout, du);

  list_ = new QListWidget(this);
  list_->setObjectName("lines");
  list_->setFont(PageFont());
  // Lets the view measure one item and use its size for the rest, which keeps long lists fast.
  list_->setUniformItemSizes(true);
  list_->setSelectionMode(QAbstractItemView::SingleSelection);
  QStringList lines;
  lines.reserve(static_cast<qsizetype>(model.lines().size()));
  for (const std::string& line : model.lines()) lines << Qs(line);
  list_->addItems(lines);
  // Wide enough for the longest line, within a sensible window size.
  const QFontMetrics metrics(list_->font());
  int widest = 0;
  for (const QString& line : lines)
    widest = std::max(widest, metrics.horizontalAdvance(line));
  // The 40 pixels leave room beside the text for frame and scroll bar. With no lines, `widest` is
  // 0 and the lower limit du.X(260) normally applies.
  list_->setFixedSize(std::clamp(widest + 40, du.X(260), du.X(520)), du.Y(200));
  layout->addWidget(list_);

  ok_ = SizedButton(NewButton("OK", this, [this] { this->model().Close(); }), du, 50);
  ok_->setDefault(true);
  layout->addLayout(ButtonRow({ok_}, du));
  ok_->setFocus();
}

}  // namespace sektorix
