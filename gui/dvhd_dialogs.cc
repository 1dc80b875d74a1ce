/*
 * Ties the widgets of the DVHD dialogs to their models, which hold the state. The constructors
 * fill the combo boxes, limit the text fields and connect the signals. A user's change goes to a
 * setter of the model, and in most windows Sync then writes the model's values back into the
 * widgets. Sync must not set off the handlers again, so these listen to signals that Qt emits for
 * user input, or Sync blocks the signals while it writes. Buttons just call the model, and nothing
 * here closes a window directly.
 */
#include "gui/dvhd_dialogs.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPixmap>
#include <QPushButton>
#include <QSignalBlocker>
#include <array>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "app/window/batch_dialogs.h"
#include "app/window/dvhd_dialogs.h"
#include "core/util/text.h"

namespace sektorix {
namespace {

// Appends without clearing, so it may run once per combo box. The order of the texts matters: the
// entry's position is the index that the handlers pass to the model and that SelectIndex gets back
// from it.
void FillCombo(QComboBox* combo, const std::vector<std::string>& texts) {
  for (const std::string& text : texts) combo->addItem(Qs(text));
}

// Selects an entry on behalf of the model, with signals blocked so that no listener takes it for a
// change. An index outside the list leaves the box without a selection: with three entries, index
// 2 selects the last one, while 3 and -1 both give -1.
void SelectIndex(QComboBox* combo, int index) {
  QSignalBlocker blocker(combo);
  combo->setCurrentIndex(index >= 0 && index < combo->count() ? index : -1);
}

// Paths are bytes in the file system's encoding, so they are decoded as file names and not with Qs
// like the other texts.
QString LocalText(const std::string& path) { return QFile::decodeName(path.c_str()); }

// Hands a typed text to the model and shows the model again.
void OnEdited(ModelDialog* dialog, QLineEdit* edit,
              std::function<void(const std::string&)> set, std::function<void()> sync) {
  // textEdited is emitted when the user changes the text, not on setText, so the text written back
  // by sync cannot start another round. With the dialog as context, the connection ends when the
  // dialog is destroyed.
  QObject::connect(edit, &QLineEdit::textEdited, dialog,
                   [set = std::move(set), sync = std::move(sync)](const QString& text) {
                     set(Utf8(text));
                     // Must follow set: the field then shows what the model made of the text, and
                     // widgets that depend on it follow the same keystroke.
                     sync();
                   });
}

// The clicked signal carries a checked flag, which Qt drops because the action takes no argument.
void OnClicked(ModelDialog* dialog, QPushButton* button, std::function<void()> action) {
  QObject::connect(button, &QPushButton::clicked, dialog, std::move(action));
}

// A HiRes picture as a 1-bit image: its rows as they are, lit white on black.
QImage PictureImage(const HiresPicture& picture) {
  // This image borrows the bytes of the picture, hence the copy on return. The row length is given
  // because Qt otherwise expects rows padded to a multiple of four bytes. In Format_Mono the
  // highest bit of a byte is the leftmost pixel.
  QImage image(picture.bits.data(), kPictureWidth, kPictureHeight,
               static_cast<qsizetype>(kPictureRowBytes), QImage::Format_Mono);
  image.setColorTable({qRgb(0, 0, 0), qRgb(255, 255, 255)});
  return image.copy();  // the image's own bytes
}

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
    : ModelDialog(model, parent),
      model_(model),
      table_(Dialog(DialogId::kDvhdRename), this) {
  setObjectName("UmbenennDialog2");
  // The limit holds for typing and pasting, and Qt also cuts a longer text that the program sets.
  name_edit()->setMaxLength(16);
  OnEdited(
      this, name_edit(), [this](const std::string& t) { model_.SetName(t); },
      [this] { Sync(); });
  FillCombo(type_combo(), DvhdTypeChoices());
  // activated reports a choice made by the user, even of the entry already selected. Filling the
  // box or selecting by program does not emit it.
  connect(type_combo(), &QComboBox::activated, this, [this](int index) {
    model_.SetTypeIndex(index);
    Sync();
  });
  OnClicked(this, rename_button(), [this] { model_.Apply(); });
  OnClicked(this, cancel_button(), [this] { model_.Close(); });
  name_edit()->setFocus();
}

void DvhdRenameWindow::Sync() {
  SetEditText(name_edit(), Qs(model_.name()));
  SelectIndex(type_combo(), model_.type_index());
}

// --- Add dialog --------------------------------------------------------------

ImportWindow::ImportWindow(ImportDialog& model, QWidget* parent)
    : ModelDialog(model, parent), model_(model), table_(Dialog(DialogId::kImport), this) {
  setObjectName("Importdialog");
  OnClicked(this, choose_button(), [this] { model_.ChooseFile(); });
  // The three address fields differ just in their setter, so one loop gives them the same limit
  // and the same wiring.
  const std::pair<QLineEdit*, std::function<void(const std::string&)>> addresses[] = {
      {load_edit(), [this](const std::string& t) { model_.SetLoadText(t); }},
      {end_edit(), [this](const std::string& t) { model_.SetEndText(t); }},
      {start_edit(), [this](const std::string& t) { model_.SetStartText(t); }}};
  for (const auto& [edit, set] : addresses) {
    edit->setMaxLength(4);
    // OnEdited takes its own copy of the setter, which it needs because the array is gone once the
    // constructor returns. Syncing the whole dialog lets the add button follow what is typed here.
    OnEdited(this, edit, set, [this] { Sync(); });
  }
  FillCombo(type_combo(), DvhdTypeChoices());
  connect(type_combo(), &QComboBox::activated, this, [this](int index) {
    model_.SetTypeIndex(index);
    Sync();
  });
  OnEdited(
      this, name_edit(), [this](const std::string& t) { model_.SetName(t); },
      [this] { Sync(); });
  OnClicked(this, add_button(), [this] { model_.Add(); });
  OnClicked(this, cancel_button(), [this] { model_.Close(); });
  FillCombo(dither_combo(), ImportDialog::DitherChoices());
  connect(dither_combo(), &QComboBox::activated, this, [this](int index) {
    model_.SetDitherIndex(index);
    Sync();
  });
  // A drop of several files shows where it is and offers "Alle übernehmen".
  if (model_.in_batch()) {
    // Outside a batch both accessors return null, so these calls belong inside the branch. The
    // button is wired here once, so the model's in_batch() must not change while the window lives.
    position_label()->setText(Qs(model_.batch_position()));
    position_label()->show();
    all_button()->show();
    OnClicked(this, all_button(), [this] { model_.AcceptAll(); });
  }
  choose_button()->setFocus();
}

// Null outside a batch; a caller has to test the result, as Sync does.
QPushButton* ImportWindow::all_button() const {
  return model_.in_batch() ? table_.button(ctl::kAcceptAll) : nullptr;
}

QLabel* ImportWindow::position_label() const {
  return model_.in_batch() ? table_.label(ctl::kBatchPosition) : nullptr;
}

// Runs after each typed character and after each type or dither choice, so it has to be cheap to
// repeat and must leave the cursor of an unchanged path alone.
void ImportWindow::Sync() {
  const QString path = LocalText(model_.path());
  // Writes just a changed path. Otherwise typing in another field would throw the user's cursor in
  // the path back to the end.
  if (path_edit()->text() != path) {
    SetEditText(path_edit(), path);
    path_edit()->setCursorPosition(static_cast<int>(path.size()));  // the file name shows
  }
  crc_label()->setText(Qs(model_.crc_text()));
  SetEditText(load_edit(), Qs(model_.load_text()));
  SetEditText(end_edit(), Qs(model_.end_text()));
  SetEditText(start_edit(), Qs(model_.start_text()));
  SelectIndex(type_combo(), model_.type_index());
  SetEditText(name_edit(), Qs(model_.name()));
  add_button()->setEnabled(model_.add_enabled());
  // Taking over the whole batch needs the same valid entries as adding the one file, so both
  // buttons share one condition.
  if (all_button() != nullptr) all_button()->setEnabled(model_.add_enabled());
  SelectIndex(dither_combo(), model_.dither_index());
  // The preview: the picture at half its size in grey (PreviewPixels), as
  // large as its frame takes.
  QLabel* preview = preview_label();
  if (model_.preview()) {
    // The image below reads these bytes in place, so the vector must stay alive until the scaling
    // is done. A pixel takes one byte, which makes the row length equal to the width.
    const std::vector<uint8_t> grey = PreviewPixels(*model_.preview());
    const QImage half(grey.data(), kPreviewWidth, kPreviewHeight, kPreviewWidth,
                      QImage::Format_Grayscale8);
    preview->setPixmap(QPixmap::fromImage(half.scaled(
        preview->contentsRect().size(), Qt::KeepAspectRatio, Qt::SmoothTransformation)));
  } else {
    // Removes the picture of an earlier choice when the model no longer has a preview.
    preview->clear();
  }
  table_.SyncTips();
}

// --- Extract dialog ----------------------------------------------------------

ExportWindow::ExportWindow(ExportDialog& model, QWidget* parent)
    : ModelDialog(model, parent), model_(model), table_(Dialog(DialogId::kExport), this) {
  setObjectName("Exportdialog");
  FillCombo(format_combo(), ExportDialog::FormatChoices());
  connect(format_combo(), &QComboBox::activated, this, [this](int index) {
    model_.SetFormatIndex(index);
    Sync();
  });
  const FileInfo& info = model_.info();
  // The addresses and the type are written once here and Sync does not refresh them, so the model
  // must keep them unchanged while the window is open.
  load_label()->setText(QString::fromStdString(DisplayText(info.load_text)));
  end_label()->setText(QString::fromStdString(DisplayText(info.end_text)));
  start_label()->setText(QString::fromStdString(DisplayText(info.start_text)));
  type_label()->setText(QString::fromStdString(DisplayText(model_.type_text())));
  OnEdited(
      this, name_edit(), [this](const std::string& t) { model_.SetName(t); },
      [this] { Sync(); });
  OnClicked(this, choose_button(), [this] { model_.ChooseFolder(); });
  OnClicked(this, extract_button(), [this] { model_.Extract(); });
  OnClicked(this, cancel_button(), [this] { model_.Close(); });
  name_edit()->setFocus();
}

void ExportWindow::Sync() {
  SelectIndex(format_combo(), model_.format_index());
  SetEditText(name_edit(), Qs(model_.name()));
  // The cast is not checked at run time: the dialog table has to create this control as a
  // PathLabel. SetPath is not a method of QLabel, which is what the accessor returns.
  static_cast<PathLabel*>(folder_label())->SetPath(LocalText(model_.folder()));
}

// --- Extract dialog of several files ---------------------------------------------

BatchExportWindow::BatchExportWindow(BatchExportDialog& model, QWidget* parent)
    : ModelDialog(model, parent),
      model_(model),
      table_(Dialog(DialogId::kBatchExport), this) {
  setObjectName("BatchExportdialog");
  prompt_label()->setText(Qs(model_.prompt()));
  FillCombo(format_combo(), BatchExportDialog::FormatChoices());
  // No Sync follows, because the format is the one thing that changes and the box already shows
  // it.
  connect(format_combo(), &QComboBox::activated, this,
          [this](int index) { model_.SetFormatIndex(index); });
  OnClicked(this, choose_button(), [this] { model_.ChooseFolder(); });
  OnClicked(this, extract_button(), [this] { model_.Extract(); });
  OnClicked(this, cancel_button(), [this] { model_.Close(); });
  format_combo()->setFocus();
}

void BatchExportWindow::Sync() {
  SelectIndex(format_combo(), model_.format_index());
  static_cast<PathLabel*>(folder_label())->SetPath(LocalText(model_.folder()));
}

// --- File viewer -------------------------------------------------------------

ViewerWindow::ViewerWindow(ViewerDialog& model, QWidget* parent)
    : ModelDialog(model, parent), model_(model), table_(Dialog(DialogId::kViewer), this) {
  setObjectName("Viewerdialog");
  // A title bar, but neither system menu nor close box.
  setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
  list()->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  // The constructor's parameter hides the method model(), so the call needs this->.
  OnClicked(this, close_button(), [this] { this->model().Close(); });
  // Without a choice of views the boxes below stay empty and unconnected, and view_combo() returns
  // null. Sync still runs over the other boxes, which is why it copes with empty ones.
  if (model_.offers_views()) {
    QComboBox* views = table_.combo(ctl::kViewChoice);
    for (const std::string& text : ViewerDialog::ViewChoices()) views->addItem(Qs(text));
    // This handler and those below pass the value on and do not call Sync, so the redraw has to be
    // started from outside them.
    connect(views, &QComboBox::activated, this,
            [this](int index) { model_.SetViewIndex(index); });
    views->show();
    table_.widget(ctl::kViewLabel)->show();
    const std::pair<QComboBox*, std::vector<std::string>> choices[] = {
        {charset_combo(), ViewerDialog::CharsetChoices()},
        {interpreter_combo(), ViewerDialog::InterpreterChoices()},
        {size_combo(), ViewerDialog::SizeChoices()}};
    for (const auto& [combo, texts] : choices) FillCombo(combo, texts);
    connect(charset_combo(), &QComboBox::activated, this,
            [this](int index) { model_.SetCharsetIndex(index); });
    connect(interpreter_combo(), &QComboBox::activated, this,
            [this](int index) { model_.SetInterpreterIndex(index); });
    connect(size_combo(), &QComboBox::activated, this,
            [this](int index) { model_.SetSizeIndex(index); });
    // Unlike activated, toggled is also emitted when the program changes the box, so Sync has to
    // block it.
    connect(inverted_box(), &QCheckBox::toggled, this,
            [this](bool on) { model_.SetInverted(on); });
  }
  picture_label()->setStyleSheet("background: black;");
  // The first fill. It needs the boxes filled and connected above, and it loads the lines because
  // shown_ starts with -1 in all three places, which differs from any real selection.
  Sync();
  close_button()->setFocus();
}

QComboBox* ViewerWindow::view_combo() const {
  return model_.offers_views() ? table_.combo(ctl::kViewChoice) : nullptr;
}
// This box and the ones below exist whether or not the model offers views; Sync decides which of
// them are visible.
QComboBox* ViewerWindow::charset_combo() const {
  return table_.combo(ctl::kCharsetChoice);
}
QComboBox* ViewerWindow::interpreter_combo() const {
  return table_.combo(ctl::kInterpreterChoice);
}
QComboBox* ViewerWindow::size_combo() const { return table_.combo(ctl::kSizeChoice); }
QCheckBox* ViewerWindow::inverted_box() const { return table_.check(ctl::kInverted); }
QLabel* ViewerWindow::picture_label() const { return table_.label(ctl::kViewerPicture); }

// Sets the visible controls first, then the picture, and the text lines last, because the lines
// are skipped when nothing about them changed.
void ViewerWindow::Sync() {
  if (QComboBox* views = view_combo()) {
    QSignalBlocker blocker(views);
    views->setCurrentIndex(model_.view_index());
  }
  // The choices the shown view takes.
  table_.widget(ctl::kCharsetLabel)->setVisible(model_.offers_charset());
  charset_combo()->setVisible(model_.offers_charset());
  interpreter_combo()->setVisible(model_.offers_interpreter());
  size_combo()->setVisible(model_.offers_picture());
  inverted_box()->setVisible(model_.offers_picture());
  // A box that was never filled has a count of 0, so even index 0 fails the range test in
  // SelectIndex and becomes -1.
  SelectIndex(charset_combo(), model_.charset_index());
  SelectIndex(interpreter_combo(), model_.interpreter_index());
  SelectIndex(size_combo(), model_.size_index());
  {
    // Without the blocker setChecked would emit toggled and call SetInverted from inside Sync. The
    // braces end the blocking right after the change.
    QSignalBlocker blocker(inverted_box());
    inverted_box()->setChecked(model_.inverted());
  }
  // The picture in place of the list, at a whole factor, without smoothing.
  const bool picture = model_.offers_picture();
  list()->setVisible(!picture);
  picture_label()->setVisible(picture);
  if (picture) {
    // Redrawn on each call and ahead of the early return below, since size and inversion are not
    // part of shown_. Both sides take the same whole factor, so the proportions hold without Qt's
    // help: at factor 2 a pixel becomes a block of 2 x 2.
    const QSize room = picture_label()->size();
    const int scale = model_.PictureScale(room.width(), room.height());
    picture_label()->setPixmap(
        QPixmap::fromImage(PictureImage(model_.picture())
                               .scaled(kPictureWidth * scale, kPictureHeight * scale,
                                       Qt::IgnoreAspectRatio, Qt::FastTransformation)));
  }
  // The lines again only when what they show changed.
  const std::array<int, 3> shown = {model_.view_index(), model_.charset_index(),
                                    model_.interpreter_index()};
  // Going from {0, 0, 0} to {0, 1, 0} reloads the lines, while toggling the inversion leaves the
  // values equal and returns here, so the list keeps its scroll position. A new option that alters
  // the header or the lines must join this array.
  if (shown == shown_) return;
  shown_ = shown;
  header_label()->setText(Qs(model_.header()));
  QStringList lines;
  lines.reserve(static_cast<qsizetype>(model_.shown_lines().size()));
  for (const std::string& line : model_.shown_lines()) lines << Qs(line);
  // addItems appends, so the old lines have to go first.
  list()->clear();
  list()->addItems(lines);
}

}  // namespace sektorix
