/*
 * Provides the windows to rename, add, extract and view files, with the data kept in the models.
 * Input goes from a textEdited or activated signal to a model setter, and Sync() writes the
 * model's state back into the widgets; neither signal reports such writes, so no loop arises.
 * Buttons call the model, and a window ends when its model is closed. The form windows use a grid
 * and get their first Sync() from Run(), while the viewer places its widgets by hand and fills
 * itself in the constructor.
 */
#include "gui/dvhd_dialogs.h"

#include <QComboBox>
#include <QFile>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QSignalBlocker>
#include <QStyle>
#include <QVBoxLayout>
#include <functional>
#include <initializer_list>
#include <string>
#include <vector>

#include "app/texts/window_batch_texts.h"
#include "app/window/batch_dialogs.h"
#include "app/window/dvhd_dialogs.h"
#include "core/util/text.h"
#include "core/viewer/dump.h"
#include "gui/metrics.h"

namespace sektorix {
namespace {

// A 4-character address field, or its value, with "hex" behind it.
QHBoxLayout* WithHex(QWidget* field, QWidget* parent, const DialogUnits& du) {
  auto* row = new QHBoxLayout;
  row->setSpacing(du.X(3));
  row->addWidget(field);
  row->addWidget(NewLabel("hex", parent));
  // Takes up the spare width, so that "hex" stays directly behind the field when the column is
  // wide.
  row->addStretch(1);
  return row;
}

QLineEdit* AddressEdit(QWidget* parent, const DialogUnits& du) {
  auto* edit = new QLineEdit(parent);
  // Four hexadecimal digits cover 0000 to FFFF. The characters themselves are not checked here;
  // the text goes to the model as typed.
  edit->setMaxLength(4);
  edit->setAlignment(Qt::AlignCenter);
  edit->setFixedWidth(du.X(30));
  return edit;
}

QLabel* ValueLabel(QWidget* parent, const DialogUnits& du, int width_dlu) {
  QLabel* label = NewLabel("", parent);
  // Holds the space while the label is empty, so that a value filled in later does not shift the
  // layout.
  label->setMinimumWidth(du.X(width_dlu));
  return label;
}

void FillCombo(QComboBox* combo, const std::vector<std::string>& texts) {
  for (const std::string& text : texts) combo->addItem(Qs(text));
}

void SelectIndex(QComboBox* combo, int index) {
  QSignalBlocker blocker(combo);
  // An index outside the list clears the selection: with 3 entries, 2 selects the last one, while
  // 3 and -1 both leave the box blank.
  combo->setCurrentIndex(index >= 0 && index < combo->count() ? index : -1);
}

// Paths are in the file system's encoding, which need not be UTF-8, so they go through
// decodeName() and not through Qs().
QString LocalText(const std::string& path) { return QFile::decodeName(path.c_str()); }

}  // namespace

// --- Action dialog -----------------------------------------------------------

DvhdActionWindow::DvhdActionWindow(DvhdActionDialog& model, QWidget* parent)
    : ActionWindow(
          model,
          {[&model] { return model.name(); }, [&model] { return model.delete_enabled(); },
           [&model] { return model.undelete_enabled(); }, [&model] { model.ShowDump(); },
           [&model] { model.Extract(); }, [&model] { model.SetMark(); },
           [&model] { model.RemoveMark(); }, [&model] { model.Rename(); }},
          parent) {}

// --- Rename dialog -----------------------------------------------------------

DvhdRenameWindow::DvhdRenameWindow(DvhdRenameDialog& model, QWidget* parent)
    : ModelDialog(model, parent), model_(model) {
  setObjectName("UmbenennDialog2");
  DialogUnits du(font());
  auto* grid = new QGridLayout(this);
  SetDialogSpacing(grid, du);

  grid->addWidget(NewLabel("Dateiname:", this), 0, 0);
  name_ = new QLineEdit(this);
  name_->setObjectName("name");
  name_->setMaxLength(16);
  name_->setMinimumWidth(du.X(110));
  grid->addWidget(name_, 0, 1);
  connect(name_, &QLineEdit::textEdited, this, [this](const QString& text) {
    model_.SetName(Utf8(text));
    Sync();
  });

  grid->addWidget(NewLabel("Dateityp:", this), 1, 0);
  type_ = new QComboBox(this);
  type_->setObjectName("type");
  FillCombo(type_, DvhdTypeChoices());
  grid->addWidget(type_, 1, 1);
  // activated comes only from a choice by the user, even of the entry already selected, and not
  // from SelectIndex().
  connect(type_, &QComboBox::activated, this, [this](int index) {
    model_.SetTypeIndex(index);
    Sync();
  });

  // The window stays open after Apply() unless the model is closed, so a name that is not accepted
  // can be corrected.
  rename_ =
      SizedButton(NewButton("&umbenennen", this, [this] { model_.Apply(); }), du, 50);
  rename_->setDefault(true);
  cancel_ =
      SizedButton(NewButton("&abbrechen", this, [this] { model_.Close(); }), du, 50);
  grid->setRowMinimumHeight(2, du.Y(4));
  grid->addLayout(ButtonRow({rename_, cancel_}, du), 3, 0, 1, 2);
  name_->setFocus();
}

// Writes back what the model holds, which need not be what was typed; a type index without an
// entry leaves the box blank.
void DvhdRenameWindow::Sync() {
  SetEditText(name_, Qs(model_.name()));
  SelectIndex(type_, model_.type_index());
}

// --- Add dialog --------------------------------------------------------------

ImportWindow::ImportWindow(ImportDialog& model, QWidget* parent)
    : ModelDialog(model, parent), model_(model) {
  setObjectName("Importdialog");
  DialogUnits du(font());
  auto* grid = new QGridLayout(this);
  SetDialogSpacing(grid, du);
  int row = 0;

  grid->addWidget(NewLabel(QString::fromUtf8("Datei wählen:"), this), row, 0);
  path_ = new QLineEdit(this);
  path_->setObjectName("path");
  // The path cannot be typed, only chosen with the "..." button; the text comes from the model in
  // Sync().
  path_->setEnabled(false);
  path_->setMinimumWidth(du.X(180));
  grid->addWidget(path_, row, 1);
  choose_ = NewButton("...", this, [this] { model_.ChooseFile(); });
  // Takes its height from the path field, so that both line up in the row whatever the style.
  choose_->setFixedSize(du.X(16), path_->sizeHint().height());
  grid->addWidget(choose_, row, 2);
  ++row;

  grid->addWidget(NewLabel("CRC:", this), row, 0);
  crc_ = ValueLabel(this, du, 30);
  crc_->setObjectName("crc");
  grid->addWidget(crc_, row, 1);
  ++row;

  // Adds one address row and moves `row` on. `row` and `du` are captured by reference, which is
  // valid only while the constructor runs; the inner handler outlives it and therefore captures
  // just `this` and its own copy of `set`.
  auto address = [this, grid, &row, &du](const char* label, const char* name,
                                         std::function<void(const std::string&)> set) {
    grid->addWidget(NewLabel(label, this), row, 0);
    QLineEdit* edit = AddressEdit(this, du);
    edit->setObjectName(name);
    grid->addLayout(WithHex(edit, this, du), row, 1);
    connect(edit, &QLineEdit::textEdited, this,
            [this, set = std::move(set)](const QString& text) {
              set(Utf8(text));
              // Refreshes the whole window and not only this field, since an address can also
              // affect other values and whether adding is possible.
              Sync();
            });
    ++row;
    return edit;
  };
  // The order of these calls is the order of the rows on screen and of the tab key, as widgets
  // join the tab order when they are created.
  load_ = address("Anfangsadresse:", "load",
                  [this](const std::string& t) { model_.SetLoadText(t); });
  end_ = address("Endadresse:", "end",
                 [this](const std::string& t) { model_.SetEndText(t); });
  start_ = address("Startadresse:", "start",
                   [this](const std::string& t) { model_.SetStartText(t); });

  grid->addWidget(NewLabel("Dateityp:", this), row, 0);
  type_ = new QComboBox(this);
  type_->setObjectName("type");
  FillCombo(type_, DvhdTypeChoices());
  grid->addWidget(type_, row, 1, Qt::AlignLeft);
  connect(type_, &QComboBox::activated, this, [this](int index) {
    model_.SetTypeIndex(index);
    Sync();
  });
  ++row;

  grid->addWidget(NewLabel("Dateiname:", this), row, 0);
  name_ = new QLineEdit(this);
  name_->setObjectName("name");
  // The name has no length limit in this field, unlike the one in DvhdRenameWindow; a name the
  // model shortens or changes comes back through Sync().
  name_->setFixedWidth(du.X(100));
  grid->addWidget(name_, row, 1, Qt::AlignLeft);
  connect(name_, &QLineEdit::textEdited, this, [this](const QString& text) {
    model_.SetName(Utf8(text));
    Sync();
  });
  ++row;

  grid->addWidget(
      NewLabel(QString::fromUtf8("Angaben bei Bedarf ändern/korrigieren!"), this), row, 0,
      1, 3);
  ++row;
  // An empty row with a minimum height serves as a gap; the increment moves on to the row of the
  // buttons.
  grid->setRowMinimumHeight(row++, du.Y(2));

  add_ = SizedButton(
      NewButton(QString::fromUtf8("&hinzufügen"), this, [this] { model_.Add(); }), du,
      50);
  add_->setDefault(true);
  cancel_ =
      SizedButton(NewButton("&abbrechen", this, [this] { model_.Close(); }), du, 50);
  // Decided once, at construction. Outside a batch, position_ and all_ are not created, and Sync()
  // relies on all_ being null then.
  if (model_.in_batch()) {
    position_ = NewLabel(Qs(model_.batch_position()), this);
    position_->setObjectName("position");
    all_ = SizedButton(
        NewButton(QString::fromUtf8(kAcceptAll), this, [this] { model_.AcceptAll(); }),
        du, 60);
    all_->setObjectName("accept_all");
    auto* buttons = ButtonRow({add_, all_, cancel_}, du);
    // Position 0 lies before the stretch that ButtonRow() puts first, so the label stands at the
    // left edge and the buttons stay at the right.
    buttons->insertWidget(0, position_);
    grid->addLayout(buttons, row, 0, 1, 3);
  } else {
    grid->addLayout(ButtonRow({add_, cancel_}, du), row, 0, 1, 3);
  }
  // Only the middle column grows, so the labels and the "..." button keep their widths.
  grid->setColumnStretch(1, 1);
  choose_->setFocus();
}

void ImportWindow::Sync() {
  const QString path = LocalText(model_.path());
  // Compared first so that the cursor and tooltip are set only for a new path. SetEditText() would
  // keep the old cursor position, and a long path would then show its beginning.
  if (path_->text() != path) {
    SetEditText(path_, path);
    path_->setCursorPosition(static_cast<int>(path.size()));  // the file name shows
    path_->setToolTip(path);
  }
  crc_->setText(Qs(model_.crc_text()));
  SetEditText(load_, Qs(model_.load_text()));
  SetEditText(end_, Qs(model_.end_text()));
  SetEditText(start_, Qs(model_.start_text()));
  SelectIndex(type_, model_.type_index());
  SetEditText(name_, Qs(model_.name()));
  add_->setEnabled(model_.add_enabled());
  // Accepting all starts with the entry shown, so it is subject to the same condition as adding
  // one.
  if (all_ != nullptr) all_->setEnabled(model_.add_enabled());
}

// --- Extract dialog ----------------------------------------------------------

ExportWindow::ExportWindow(ExportDialog& model, QWidget* parent)
    : ModelDialog(model, parent), model_(model) {
  setObjectName("Exportdialog");
  DialogUnits du(font());
  auto* grid = new QGridLayout(this);
  SetDialogSpacing(grid, du);
  int row = 0;

  grid->addWidget(NewLabel("Speicherformat:", this), row, 0);
  format_ = new QComboBox(this);
  format_->setObjectName("format");
  FillCombo(format_, ExportDialog::FormatChoices());
  grid->addWidget(format_, row, 1, 1, 2);
  connect(format_, &QComboBox::activated, this, [this](int index) {
    // The format may influence other values in the model, such as the name, so the window is
    // refreshed afterwards.
    model_.SetFormatIndex(index);
    Sync();
  });
  ++row;
  grid->setRowMinimumHeight(row++, du.Y(2));

  // Adds one read-only row and returns its label for the caller to fill. `hex` selects the wider
  // label with "hex" behind it, as for the three addresses; the file type goes without. The
  // reference captures limit its use to the constructor.
  auto value = [&](const char* label, const char* name, bool hex) {
    grid->addWidget(NewLabel(label, this), row, 0);
    QLabel* field = ValueLabel(this, du, hex ? 20 : 10);
    field->setObjectName(name);
    if (hex) {
      grid->addLayout(WithHex(field, this, du), row, 1, 1, 2);
    } else {
      grid->addWidget(field, row, 1, 1, 2);
    }
    ++row;
    return field;
  };
  // These values are written once and Sync() does not touch them, so the window expects the file's
  // details to stay the same while it is open.
  const FileInfo& info = model_.info();
  load_ = value("Anfangsadresse:", "load", true);
  load_->setText(QString::fromStdString(DisplayText(info.load_text)));
  end_ = value("Endadresse:", "end", true);
  end_->setText(QString::fromStdString(DisplayText(info.end_text)));
  start_ = value("Startadresse:", "start", true);
  start_->setText(QString::fromStdString(DisplayText(info.start_text)));
  type_ = value("Dateityp:", "type", false);
  type_->setText(QString::fromStdString(DisplayText(model_.type_text())));
  grid->setRowMinimumHeight(row++, du.Y(2));

  grid->addWidget(NewLabel("Dateiname:", this), row, 0);
  name_ = new QLineEdit(this);
  name_->setObjectName("name");
  name_->setFixedWidth(du.X(100));
  grid->addWidget(name_, row, 1, 1, 2, Qt::AlignLeft);
  connect(name_, &QLineEdit::textEdited, this, [this](const QString& text) {
    model_.SetName(Utf8(text));
    Sync();
  });
  ++row;

  grid->addWidget(NewLabel("Ablage in:", this), row, 0);
  folder_ = NewLabel("", this);
  folder_->setObjectName("folder");
  folder_->setFrameStyle(QFrame::StyledPanel | QFrame::Sunken);
  // The width must be fixed: Sync() shortens the path to fit this label, and a label that grew
  // with its text would widen the dialog instead.
  folder_->setFixedWidth(du.X(160));
  grid->addWidget(folder_, row, 1);
  choose_ = NewButton("...", this, [this] { model_.ChooseFolder(); });
  choose_->setFixedSize(du.X(16), du.Y(12));
  grid->addWidget(choose_, row, 2);
  ++row;
  grid->setRowMinimumHeight(row++, du.Y(4));

  extract_ =
      SizedButton(NewButton("&extrahieren", this, [this] { model_.Extract(); }), du, 50);
  extract_->setDefault(true);
  cancel_ =
      SizedButton(NewButton("&abbrechen", this, [this] { model_.Close(); }), du, 50);
  grid->addLayout(ButtonRow({extract_, cancel_}, du), row, 0, 1, 3);
  grid->setColumnStretch(1, 1);
  name_->setFocus();
}

void ExportWindow::Sync() {
  SelectIndex(format_, model_.format_index());
  SetEditText(name_, Qs(model_.name()));
  const QString folder = LocalText(model_.folder());
  // The tooltip keeps the full path, since the label may show only its beginning and end.
  folder_->setToolTip(folder);
  // The fixed width makes contentsRect() usable even before the dialog is shown. The 4 pixels are
  // a reserve: with 200 pixels inside the frame, the text is cut to at most 196, with the dots in
  // the middle.
  folder_->setText(folder_->fontMetrics().elidedText(
      folder, Qt::ElideMiddle, folder_->contentsRect().width() - 4));
}

// --- Extract dialog of several files ---------------------------------------------

BatchExportWindow::BatchExportWindow(BatchExportDialog& model, QWidget* parent)
    : ModelDialog(model, parent), model_(model) {
  setObjectName("BatchExportdialog");
  DialogUnits du(font());
  auto* grid = new QGridLayout(this);
  SetDialogSpacing(grid, du);
  int row = 0;

  // Set once here; Sync() updates only the format and the folder.
  prompt_ = NewLabel(Qs(model_.prompt()), this);
  prompt_->setObjectName("prompt");
  grid->addWidget(prompt_, row++, 0, 1, 3);
  grid->setRowMinimumHeight(row++, du.Y(2));

  grid->addWidget(NewLabel("Speicherformat:", this), row, 0);
  format_ = new QComboBox(this);
  format_->setObjectName("format");
  FillCombo(format_, BatchExportDialog::FormatChoices());
  grid->addWidget(format_, row, 1, 1, 2);
  // No Sync() follows here: the box already shows the choice, and a change the model reports still
  // arrives through on_change.
  connect(format_, &QComboBox::activated, this,
          [this](int index) { model_.SetFormatIndex(index); });
  ++row;

  grid->addWidget(NewLabel("Ablage in:", this), row, 0);
  folder_ = NewLabel("", this);
  folder_->setObjectName("folder");
  folder_->setFrameStyle(QFrame::StyledPanel | QFrame::Sunken);
  folder_->setFixedWidth(du.X(160));
  grid->addWidget(folder_, row, 1);
  choose_ = NewButton("...", this, [this] { model_.ChooseFolder(); });
  // Follows the height of the framed label, which depends on font and style, plus a small margin.
  choose_->setFixedSize(du.X(16), folder_->sizeHint().height() + du.Y(2));
  grid->addWidget(choose_, row, 2);
  ++row;
  grid->setRowMinimumHeight(row++, du.Y(4));

  extract_ =
      SizedButton(NewButton("&extrahieren", this, [this] { model_.Extract(); }), du, 50);
  extract_->setDefault(true);
  cancel_ =
      SizedButton(NewButton("&abbrechen", this, [this] { model_.Close(); }), du, 50);
  grid->addLayout(ButtonRow({extract_, cancel_}, du), row, 0, 1, 3);
  grid->setColumnStretch(1, 1);
  format_->setFocus();
}

// Shortens the folder as ExportWindow does, with the full path in the tooltip.
void BatchExportWindow::Sync() {
  SelectIndex(format_, model_.format_index());
  const QString folder = LocalText(model_.folder());
  folder_->setToolTip(folder);
  folder_->setText(folder_->fontMetrics().elidedText(
      folder, Qt::ElideMiddle, folder_->contentsRect().width() - 4));
}

// --- File viewer -------------------------------------------------------------

ViewerWindow::ViewerWindow(ViewerDialog& model, QWidget* parent)
    : ModelDialog(model, parent), model_(model) {
  setObjectName("Viewerdialog");
  // A title bar, but neither system menu nor close box.
  setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
  // Has to come before DialogUnits and fontMetrics() are used: the window's size, the positions
  // and the header's offset are all measured in this font.
  setFont(PageFont());
  DialogUnits du(font());
  // There is no layout, so the size constraint in Run() does not apply and the size is fixed here.
  setFixedSize(du.X(320), du.Y(300));

  list_ = new QListWidget(this);
  list_->setObjectName("lines");
  // The list ends at 20 + 260 = 280 units, where the close button begins, and leaves the top 20
  // units to the header.
  list_->setGeometry(du.Rect(4, 20, 310, 260));
  // A bar that is always present keeps the text area equally wide for short and long files.
  list_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  list_->setUniformItemSizes(true);

  // The header stands over the byte columns, each digit over the low digit
  // of its byte as in the main window's dump: behind the list's frame, the
  // items' text margin and "AAAA:  " plus one character.
  header_ = NewLabel(ViewerDialog::kHeader, this);
  header_->setObjectName("header");
  // The string measures 8 characters: "AAAA:" is 5, then 2 blanks and the high digit. With the
  // list at x = 8, a frame of 1, a style margin of 3 and characters 8 pixels wide, the header
  // starts at 8 + 1 + 3 + 1 + 64 = 77.
  const int text_x = list_->x() + list_->frameWidth() +
                     style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, list_) +
                     1 + fontMetrics().horizontalAdvance("0000:   ");
  header_->setGeometry(text_x, du.Y(10), width() - text_x, du.Y(10));

  close_ =
      NewButton(QString::fromUtf8("&schließen"), this, [this] { this->model().Close(); });
  // Children inherit the window's fixed-pitch font, so the controls are given the dialog font
  // again.
  close_->setFont(DialogFont());
  close_->setGeometry(du.Rect(230, 280, 80, 16));
  close_->setDefault(true);

  // Without a choice of views, view_ is not created and Sync() skips it, relying on its being
  // null.
  if (model_.offers_views()) {
    auto* label = NewLabel(QString::fromUtf8(kViewChoiceLabel), this);
    label->setFont(DialogFont());
    label->setGeometry(du.Rect(4, 283, 36, 12));
    view_ = new QComboBox(this);
    view_->setObjectName("view");
    view_->setFont(DialogFont());
    for (const std::string& text : ViewerDialog::ViewChoices()) view_->addItem(Qs(text));
    // Ends at 40 + 80 = 120 units, well left of the close button at 230. The height comes from the
    // box itself, as it depends on the style.
    view_->setGeometry(du.X(40), du.Y(281), du.X(80), view_->sizeHint().height());
    // Only tells the model; the new lines appear when the model reports the change and OnChange()
    // calls Sync().
    connect(view_, &QComboBox::activated, this,
            [this](int index) { model_.SetViewIndex(index); });
  }
  // Fills the list before the window is run, which requires the widgets above to exist. The
  // further Sync() in Run() finds the same view and returns early.
  Sync();
  close_->setFocus();
}

void ViewerWindow::Sync() {
  if (view_ != nullptr) {
    QSignalBlocker blocker(view_);
    view_->setCurrentIndex(model_.view_index());
  }
  // Rebuilding the list is costly for long files and would lose the scroll position, so it happens
  // only for another view: going from 0 to 1 rebuilds, a further call with 1 does not. shown_view_
  // must start with a value that is no view's index, or the first call would leave the list empty.
  // Lines that change within the same view are not picked up.
  if (shown_view_ == model_.view_index()) return;
  shown_view_ = model_.view_index();
  header_->setText(Qs(model_.header()));
  QStringList lines;
  lines.reserve(static_cast<qsizetype>(model_.shown_lines().size()));
  for (const std::string& line : model_.shown_lines()) lines << Qs(line);
  // addItems() appends, so the previous view's lines have to go first.
  list_->clear();
  list_->addItems(lines);
}

}  // namespace sektorix
