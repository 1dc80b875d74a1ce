/*
 * Fills a list with the check's result lines and lets the OK button close the model. The lines are
 * copied once, in the constructor, so later changes to them would not appear.
 */
#include "gui/check_dialog.h"

#include <QListWidget>
#include <QPushButton>

#include "app/window/check_dialog.h"

namespace sektorix {

CheckWindow::CheckWindow(CheckDialog& model, QWidget* parent)
    : ModelDialog(model, parent), table_(Dialog(DialogId::kCheck), this) {
  setObjectName("Pruefdialog");
  QStringList lines;
  lines.reserve(static_cast<qsizetype>(model.lines().size()));
  for (const std::string& line : model.lines()) lines << Qs(line);
  list()->addItems(lines);
  connect(ok_button(), &QPushButton::clicked, this, [this] { this->model().Close(); });
  ok_button()->setFocus();
}

}  // namespace sektorix
