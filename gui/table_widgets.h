// The Qt side of the windows' description (app/window/dialog_table.h): the
// widgets of one template, made from its rows and placed at their
// rectangles in the dialog units of the template's font. A window class adds
// its hooks: which model call a widget's signal makes, what a field shows.
//
//   TableWidgets table(Dialog(DialogId::kAction), this);  // `this` gets font and size
//   connect(table.button(ctl::kAction), &QPushButton::clicked, ...);
//
// Each kind becomes one widget: a label or field a QLabel (a field expands
// tabs to stops 32 units apart; kWrapAnywhere a WrapLabel; kPathText a
// shortened path with the whole path as its tooltip), a group a QGroupBox
// whose title stands in its frame, buttons QPushButtons (drive buttons
// checkable, one exclusive QButtonGroup from each kGroupStart), an edit a
// QLineEdit, a drop-down a QComboBox of its own height, a list a
// QListWidget, a picture a QLabel with the picture at the rectangle's size,
// the tabs a QTabWidget, a line a QFrame, a link a LinkLabel, a check box a
// QCheckBox, a canvas a QLabel whose pixmap the window sets.
#ifndef SEKTORIX_GUI_TABLE_WIDGETS_H_
#define SEKTORIX_GUI_TABLE_WIDGETS_H_

#include <QFont>
#include <QLabel>
#include <QRect>
#include <map>
#include <utility>
#include <vector>

#include "app/window/dialog_table.h"
#include "gui/metrics.h"

class QCheckBox;
class QComboBox;
class QLineEdit;
class QListWidget;
class QPushButton;
class QTabWidget;
class QWidget;

namespace sektorix {

// The font of a template (kDialog: the dialog font; kPage: the pages'
// fixed-pitch font) and of a row in it.
QFont TemplateQFont(TemplateFont font);
QFont RowFont(const DialogTemplate& dialog, const ControlRow& row);

class TableWidgets {
 public:
  // Makes the widgets of every row of `dialog` as children of `parent`,
  // which gets the template's font and, unless the template is a page, its
  // size.
  TableWidgets(const DialogTemplate& dialog, QWidget* parent);

  const DialogTemplate& dialog() const { return dialog_; }
  const DialogUnits& units() const { return units_; }
  // The template's rectangle of `row` in pixels; a drop-down's height is its
  // closed box's.
  QRect PixelRect(const ControlRow& row) const;

  // The widget of the row with `id`; null when there is none.
  QWidget* widget(int id) const;
  QLabel* label(int id) const;
  QPushButton* button(int id) const;
  QCheckBox* check(int id) const;
  QLineEdit* edit(int id) const;
  QComboBox* combo(int id) const;
  QListWidget* list(int id) const;
  QTabWidget* tabs(int id) const;
  // Gives every kWholeTextTip row's widget its whole text (an edit's text, a
  // drop-down's current choice) as its tooltip; after each change of them.
  void SyncTips() const;
  // Every row with its widget, in the rows' order.
  const std::vector<std::pair<const ControlRow*, QWidget*>>& rows() const {
    return rows_;
  }

 private:
  QWidget* Make(const ControlRow& row, QWidget* parent);

  const DialogTemplate& dialog_;
  DialogUnits units_;
  std::vector<std::pair<const ControlRow*, QWidget*>> rows_;
  std::map<int, QWidget*> by_id_;
};

// A field whose tabs go to stops a fixed distance apart, as in the CP/M
// summary lines ("16 MB<tab>   4 kB<tab>  2" under their column heads).
class TabStopLabel : public QLabel {
 public:
  TabStopLabel(const QString& text, QWidget* parent, qreal tab_stop)
      : QLabel(text, parent), tab_stop_(tab_stop) {}

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  qreal tab_stop_;
};

// A path in a sunken field, shortened in the middle to the field's width,
// the whole path as its tooltip.
class PathLabel : public QLabel {
 public:
  explicit PathLabel(QWidget* parent);
  void SetPath(const QString& path);
  const QString& path() const { return path_; }

 protected:
  void resizeEvent(QResizeEvent* event) override;

 private:
  void Elide();

  QString path_;
};

}  // namespace sektorix

#endif  // SEKTORIX_GUI_TABLE_WIDGETS_H_
