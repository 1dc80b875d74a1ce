/*
 * Turns the rows of a dialog template into child widgets of one parent and keeps an index from
 * control id to widget. The constructor passes each row through Make, which picks the widget class
 * by the row's kind, and then applies font, rectangle and state flags. A window class later
 * fetches its controls from that index to connect or fill them. The label classes at the end
 * handle text with tabs and paths too long for their field.
 */
#include "gui/table_widgets.h"

#include <QAbstractButton>
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QFrame>
#include <QGroupBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPainter>
#include <QPushButton>
#include <QTabWidget>
#include <QTextOption>
#include <QUrl>

#include "gui/dialog_util.h"
#include "gui/help_dialogs.h"
#include "gui/pictures.h"
#include "gui/wrap_label.h"

namespace sektorix {
namespace {

QString Q(std::string_view text) { return QString::fromUtf8(text.data(), text.size()); }

// The picture of a row at `size`.
QPixmap PictureOf(Picture picture, QSize size) {
  // kNone shares the LLC2 picture, so a picture row that names none still shows a computer.
  switch (picture) {
    case Picture::kAbout:
      return AboutPicture(size);
    case Picture::kAc1:
      return MachinePicture(MachineType::kAc1, size);
    case Picture::kLlc2:
    case Picture::kNone:
      break;
  }
  return MachinePicture(MachineType::kLlc2, size);
}

QLabel* NewStatic(const ControlRow& row, QWidget* parent, const DialogUnits& du) {
  QLabel* label;
  // The order decides when flags meet: kWrapAnywhere wins over kPathText, and both win over the
  // field kind with its tab stops. A PathLabel takes no text from the row and stays empty until
  // SetPath.
  if (row.Has(kWrapAnywhere)) {
    label = new WrapLabel(Q(row.text), parent);
  } else if (row.Has(kPathText)) {
    label = new PathLabel(parent);
  } else if (row.kind == ControlKind::kField) {
    // Tab stops every eight average characters (32 dialog units), as the
    // system draws a static's tabs.
    label = new TabStopLabel(Q(row.text), parent, du.X(32));
  } else {
    label = NewLabel(Q(row.text), parent);
  }
  label->setTextFormat(Qt::PlainText);
  label->setAlignment((row.Has(kCentered) ? Qt::AlignHCenter : Qt::AlignLeft) |
                      Qt::AlignTop);
  return label;
}

}  // namespace

QFont TemplateQFont(TemplateFont font) {
  return font == TemplateFont::kPage ? PageFont() : DialogFont();
}

QFont RowFont(const DialogTemplate& dialog, const ControlRow& row) {
  // The variable-pitch button font of the system is the 8-point sans font
  // that the dialog font stands in for.
  if (row.Has(kButtonFont)) return DialogFont();
  if (row.Has(kListFont)) return PageFont();
  QFont font = TemplateQFont(dialog.font);
  font.setUnderline(row.kind == ControlKind::kLink);  // a link is underlined
  return font;
}

// `dialog` must outlive this object, because dialog_ is a reference and rows_ points at its rows.
// The units come from the template's font, not a row's, so rows with a button or list font still
// line up with the rest.
TableWidgets::TableWidgets(const DialogTemplate& dialog, QWidget* parent)
    : dialog_(dialog), units_(TemplateQFont(dialog.font)) {
  parent->setFont(TemplateQFont(dialog.font));
  if (dialog.frame != TemplateFrame::kPage)
    parent->setFixedSize(units_.X(dialog.rect.w), units_.Y(dialog.rect.h));
  QButtonGroup* drives = nullptr;
  for (const ControlRow& row : dialog.controls) {
    QWidget* widget = Make(row, parent);
    if (row.kind == ControlKind::kDriveButton) {
      // The first drive button opens a group even without kGroupStart; later ones join it until a
      // row with the flag begins another. The row's id doubles as the button's id in the group.
      if (drives == nullptr || row.Has(kGroupStart)) {
        drives = new QButtonGroup(parent);
        drives->setExclusive(true);
      }
      drives->addButton(static_cast<QAbstractButton*>(widget), row.id);
    }
    // The font goes before the geometry because PixelRect asks a drop-down for its size hint,
    // which depends on the font.
    widget->setFont(RowFont(dialog, row));
    widget->setGeometry(PixelRect(row));
    if (row.Has(kDisabled)) widget->setEnabled(false);
    if (row.Has(kHidden)) widget->hide();
    if (row.id != ctl::kNone) {
      widget->setObjectName(QString("control_%1").arg(row.id));
      by_id_[row.id] = widget;
    }
    rows_.emplace_back(&row, widget);
  }
}

// Position and size are rounded separately: with base units 6 and 13, a row 50 units wide and 14
// high becomes (50*6+2)/4 = 75 by (14*13+4)/8 = 23 pixels.
QRect TableWidgets::PixelRect(const ControlRow& row) const {
  const DluRect& r = row.rect;
  QRect rect = units_.Rect(r.x, r.y, r.w, r.h);
  if (row.kind == ControlKind::kDropDown) {
    // The rectangle's height is the open list's; the box takes its own.
    const auto* combo = qobject_cast<const QComboBox*>(widget(row.id));
    rect.setHeight(combo != nullptr ? combo->sizeHint().height() : units_.Y(12));
  }
  return rect;
}

QWidget* TableWidgets::Make(const ControlRow& row, QWidget* parent) {
  const QString text = Q(row.text);
  switch (row.kind) {
    case ControlKind::kLabel:
    case ControlKind::kField:
      return NewStatic(row, parent, units_);
    case ControlKind::kGroup:
      return NewGroup(text, parent);
    case ControlKind::kButton:
    case ControlKind::kDefaultButton:
    case ControlKind::kDriveButton: {
      auto* button = new QPushButton(text, parent);
      if (row.kind == ControlKind::kDefaultButton) button->setDefault(true);
      if (row.kind == ControlKind::kDriveButton) button->setCheckable(true);
      // At least its rectangle: the room beside the text that the template
      // gives.
      button->setMinimumSize(units_.X(row.rect.w), units_.Y(row.rect.h));
      return button;
    }
    case ControlKind::kEdit: {
      auto* edit = new QLineEdit(text, parent);
      if (row.Has(kCentered)) edit->setAlignment(Qt::AlignCenter);
      return edit;
    }
    case ControlKind::kDropDown: {
      auto* combo = new QComboBox(parent);
      // The constructor fills the index only after placing the widget; without this early entry
      // the height would fall back to 12 units.
      by_id_[row.id] = combo;  // PixelRect asks it for its height
      return combo;
    }
    case ControlKind::kList: {
      auto* list = new QListWidget(parent);
      list->setSelectionMode(row.Has(kExtendedSelection)
                                 ? QAbstractItemView::ExtendedSelection
                                 : QAbstractItemView::SingleSelection);
      // Lets the list take one item's size for all of them, so items of different heights must not
      // be mixed.
      list->setUniformItemSizes(true);
      list->setVerticalScrollBarPolicy(row.Has(kVScroll) ? Qt::ScrollBarAsNeeded
                                                         : Qt::ScrollBarAlwaysOff);
      list->setHorizontalScrollBarPolicy(row.Has(kHScroll) ? Qt::ScrollBarAsNeeded
                                                           : Qt::ScrollBarAlwaysOff);
      return list;
    }
    case ControlKind::kPicture: {
      auto* picture = new QLabel(parent);
      picture->setAlignment(Qt::AlignCenter);
      const QSize size(units_.X(row.rect.w), units_.Y(row.rect.h));
      if (row.Has(kStaticEdge)) {
        picture->setFrameStyle(QFrame::StyledPanel | QFrame::Sunken);
        // Two pixels less each way leave room for the sunken frame: a row of 100 by 80 pixels gets
        // a picture of 98 by 78.
        picture->setPixmap(PictureOf(row.picture, size - QSize(2, 2)));
      } else {
        picture->setPixmap(PictureOf(row.picture, size));
      }
      return picture;
    }
    case ControlKind::kTabs:
      return new QTabWidget(parent);
    case ControlKind::kLine: {
      auto* line = new QFrame(parent);
      if (row.Has(kEtched)) {
        line->setFrameShape(QFrame::HLine);
        line->setFrameShadow(QFrame::Sunken);
      } else {
        line->setFrameStyle(QFrame::Box | QFrame::Plain);
        line->setStyleSheet("color: black; background: black;");
      }
      return line;
    }
    case ControlKind::kLink:
      return new LinkLabel(text, QUrl(), parent);
    case ControlKind::kCheckBox:
      return new QCheckBox(text, parent);
    case ControlKind::kCanvas: {
      // The window sets what it shows (its pixmap).
      auto* canvas = new QLabel(parent);
      canvas->setAlignment(Qt::AlignCenter);
      if (row.Has(kStaticEdge))
        canvas->setFrameStyle(QFrame::StyledPanel | QFrame::Sunken);
      return canvas;
    }
  }
  // Reached only for a kind value without a case above, so the constructor still gets a widget to
  // set up.
  return new QWidget(parent);
}

// The tooltips are copies made at the time of the call and do not follow later edits. Flagged rows
// that are neither an edit nor a drop-down are passed over.
void TableWidgets::SyncTips() const {
  for (const auto& [row, widget] : rows_) {
    if (!row->Has(kWholeTextTip)) continue;
    if (auto* edit = qobject_cast<QLineEdit*>(widget)) edit->setToolTip(edit->text());
    if (auto* combo = qobject_cast<QComboBox*>(widget))
      combo->setToolTip(combo->currentText());
  }
}

QWidget* TableWidgets::widget(int id) const {
  auto it = by_id_.find(id);
  return it == by_id_.end() ? nullptr : it->second;
}
// The typed accessors give null for a missing id and also for a widget of another class, since
// qobject_cast passes null through. The QLabel subclasses made here are found by label() too.
QLabel* TableWidgets::label(int id) const { return qobject_cast<QLabel*>(widget(id)); }
QPushButton* TableWidgets::button(int id) const {
  return qobject_cast<QPushButton*>(widget(id));
}
QCheckBox* TableWidgets::check(int id) const {
  return qobject_cast<QCheckBox*>(widget(id));
}
QLineEdit* TableWidgets::edit(int id) const {
  return qobject_cast<QLineEdit*>(widget(id));
}
QComboBox* TableWidgets::combo(int id) const {
  return qobject_cast<QComboBox*>(widget(id));
}
QListWidget* TableWidgets::list(int id) const {
  return qobject_cast<QListWidget*>(widget(id));
}
QTabWidget* TableWidgets::tabs(int id) const {
  return qobject_cast<QTabWidget*>(widget(id));
}

// Text with a tab is drawn here from the top left on unwrapped lines, whatever the label's
// alignment. The stops are in pixels: at a base width of 6, the 32 units from NewStatic give
// (32*6+2)/4 = 48.
void TabStopLabel::paintEvent(QPaintEvent* event) {
  if (!text().contains('\t')) {
    QLabel::paintEvent(event);
    return;
  }
  QPainter painter(this);
  // Drawing the text directly bypasses QLabel's own disabled look, so the colour is chosen by
  // state here.
  painter.setPen(palette().color(isEnabled() ? QPalette::Active : QPalette::Disabled,
                                 foregroundRole()));
  QTextOption option(Qt::AlignLeft | Qt::AlignTop);
  option.setWrapMode(QTextOption::NoWrap);
  option.setTabStopDistance(tab_stop_);
  painter.drawText(QRectF(contentsRect()), text(), option);
}

PathLabel::PathLabel(QWidget* parent) : QLabel(parent) {
  setFrameStyle(QFrame::StyledPanel | QFrame::Sunken);
  setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
}

void PathLabel::SetPath(const QString& path) {
  path_ = path;
  setToolTip(path);
  Elide();
}

void PathLabel::resizeEvent(QResizeEvent* event) {
  QLabel::resizeEvent(event);
  Elide();
}

// text() holds the shortened form, so each pass starts again from path_, and a label that grows
// wider gets characters back. The 4 pixels are kept free beside the text: contents 100 pixels wide
// leave 96 for it.
void PathLabel::Elide() {
  setText(fontMetrics().elidedText(path_, Qt::ElideMiddle, contentsRect().width() - 4));
}

}  // namespace sektorix
