/*
 * Answers the program's requests to the user with Qt windows. A request turns its texts into Qt
 * strings, opens a modal window over the topmost one and translates the outcome back into an
 * Answer, a path or nothing. Message boxes and choosers block in exec() until the user is done.
 * The choosers share one preparation that forces Qt's own dialog, on which the added prompt and
 * the column widths depend. The one state kept between calls is the folder chosen last, which
 * ChooseFolder stores and FolderToPropose reads.
 */
#include "gui/gui_view.h"

#include <QAbstractFileIconProvider>
#include <QApplication>
#include <QDesktopServices>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QGridLayout>
#include <QHeaderView>
#include <QLabel>
#include <QMessageBox>
#include <QMimeDatabase>
#include <QMimeType>
#include <QPushButton>
#include <QSettings>
#include <QStandardPaths>
#include <QStyle>
#include <QTreeView>
#include <QUrl>
#include <algorithm>
#include <vector>

#include "app/texts/window_texts.h"
#include "app/window/batch_dialogs.h"
#include "app/window/check_dialog.h"
#include "app/window/cpm_dialogs.h"
#include "app/window/dvhd_dialogs.h"
#include "gui/check_dialog.h"
#include "gui/cpm_dialogs.h"
#include "gui/dialog_util.h"
#include "gui/dvhd_dialogs.h"
#include "gui/help_dialogs.h"
#include "gui/input_box.h"
#include "gui/main_window.h"

namespace sektorix {
namespace {

// The switch has no default, so a compiler can warn about a new icon that is not handled. kNone
// and any value outside the enumeration end at NoIcon.
QMessageBox::Icon QtIcon(Icon icon) {
  switch (icon) {
    case Icon::kInformation:
      return QMessageBox::Information;
    case Icon::kExclamation:
      return QMessageBox::Warning;
    case Icon::kQuestion:
      return QMessageBox::Question;
    case Icon::kStop:
      return QMessageBox::Critical;
    case Icon::kNone:
      break;
  }
  return QMessageBox::NoIcon;
}

// Gives the path as bytes in the file system's encoding, the form in which paths leave the
// choosers.
std::string LocalPath(const QString& path) {
  return QFile::encodeName(path).toStdString();
}

// Icons and types of a chooser's entries from their names alone. Qt's own
// provider asks the MIME database, which reads a file's first bytes when its
// name does not say, and a file whose reading blocks (/proc/kmsg) would stall
// the window.
class NameOnlyIconProvider : public QAbstractFileIconProvider {
 public:
  // The other overload ends up here too, for drives and folders and as the fallback for files.
  QIcon icon(IconType type) const override {
    switch (type) {
      case Computer:
        return Standard(QStyle::SP_ComputerIcon);
      case Desktop:
        return Standard(QStyle::SP_DesktopIcon);
      case Trashcan:
        return Standard(QStyle::SP_TrashIcon);
      case Network:
        return Standard(QStyle::SP_DriveNetIcon);
      case Drive:
        return Standard(QStyle::SP_DriveHDIcon);
      case Folder:
        return Standard(QStyle::SP_DirIcon);
      case File:
        break;
    }
    return Standard(QStyle::SP_FileIcon);
  }
  QIcon icon(const QFileInfo& info) const override {
    // A root is also a directory, so it must be tested first or it would get the folder icon.
    if (info.isRoot()) return icon(Drive);
    if (info.isDir()) return icon(Folder);
    // The theme may lack an icon for the type; the plain file icon then stands in.
    return QIcon::fromTheme(ByName(info).iconName(), icon(File));
  }
  QString type(const QFileInfo& info) const override {
    if (!info.isFile()) return QAbstractFileIconProvider::type(info);  // reads nothing
    const QMimeType mime = ByName(info);
    // The readable description comes first, and a type without one shows its MIME name instead.
    return mime.comment().isEmpty() ? mime.name() : mime.comment();
  }

 private:
  static QIcon Standard(QStyle::StandardPixmap pixmap) {
    return QApplication::style()->standardIcon(pixmap);
  }
  // MatchExtension is what keeps the file unopened: the type follows from the name alone. A name
  // that matches no pattern yields the general binary type, not an error.
  QMimeType ByName(const QFileInfo& info) const {
    return mimes_.mimeTypeForFile(info.fileName(), QMimeDatabase::MatchExtension);
  }

  QMimeDatabase mimes_;
};

// A chooser of Qt's own rather than the desktop's: it speaks German (Qt's
// translation) and can show the folder chooser's prompt. It shows its
// entries by their names only.
void PrepareChooser(QFileDialog& dialog) {
  // The dialog does not take ownership of the provider, so it has to outlive the choosers that use
  // it; one static object serves them all.
  static NameOnlyIconProvider names_only;
  // Comes first, since the tree view searched for below and the grid used by AddPrompt belong to
  // Qt's own dialog and not to the desktop's.
  dialog.setOption(QFileDialog::DontUseNativeDialog);
  dialog.setOption(QFileDialog::DontUseCustomDirectoryIcons);
  dialog.setIconProvider(&names_only);
  // Size, type and date stand whole under their heads.
  if (auto* tree = dialog.findChild<QTreeView*>("treeView")) {
    // Column 0, the name, is left out and keeps its own resize mode.
    for (int column = 1; column <= 3; ++column)
      tree->header()->setSectionResizeMode(column, QHeaderView::ResizeToContents);
  }
}

// The prompt above everything else of the chooser.
void AddPrompt(QFileDialog& dialog, const QString& prompt) {
  // Relies on Qt's chooser being laid out as a grid, so PrepareChooser has to run first. With
  // another layout or an empty prompt the dialog stays as it is.
  auto* grid = qobject_cast<QGridLayout*>(dialog.layout());
  if (grid == nullptr || prompt.isEmpty()) return;
  struct Placed {
    QLayoutItem* item;
    int row, column, rows, columns;
  };
  std::vector<Placed> placed;
  // A grid layout cannot insert a row, so its items are taken out and put back one row lower.
  // Taking an item moves the others up, hence index 0 each time, and its position must be read
  // before it is taken.
  while (grid->count() > 0) {
    Placed p{nullptr, 0, 0, 0, 0};
    grid->getItemPosition(0, &p.row, &p.column, &p.rows, &p.columns);
    p.item = grid->takeAt(0);
    placed.push_back(p);
  }
  auto* label = new QLabel(prompt, &dialog);
  label->setObjectName("prompt");
  // Keeps Qt from reading characters such as < in the prompt as markup.
  label->setTextFormat(Qt::PlainText);
  grid->addWidget(label, 0, 0, 1, std::max(3, grid->columnCount()));
  // An item from row 0 returns to row 1 with its column and spans unchanged. takeAt gave the items
  // to this function, and addItem hands them back to the grid.
  for (const Placed& p : placed)
    grid->addItem(p.item, p.row + 1, p.column, p.rows, p.columns);
}

}  // namespace

// Has to run before the first chooser is built, because setPath does not affect QSettings objects
// that already exist. Both formats are redirected, so it does not matter which of them is used.
void KeepQtSettingsIn(const QString& folder) {
  QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, folder);
  QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, folder);
}

// The pairs must be replaced before the single '\r'. "a\r\nb" becomes "a\nb"; with the single '\r'
// first it would become "a\n\nb", an empty line too many. "\n\r\n\r" passes through "\n\n\r" and
// ends as two breaks.
QString MessageText(const std::string& text) {
  QString result = QString::fromStdString(text);
  result.replace("\r\n", "\n");
  result.replace("\n\r", "\n");
  result.replace('\r', '\n');
  return result;
}

QString QtFilter(const std::vector<FileFilter>& filters) {
  QStringList parts;
  for (const FileFilter& filter : filters) {
    QString description = QString::fromStdString(filter.description);
    QString pattern = QString::fromStdString(filter.pattern);
    // Qt separates the patterns of one filter by spaces.
    pattern.replace(';', ' ');
    // "Images" with "*.bin;*.img" becomes "Images (*.bin *.img)". A description that already has a
    // parenthesis stays as it is, and Qt then takes the patterns from there, not from the pattern
    // field.
    if (!description.contains('(')) description += " (" + pattern + ")";
    parts << description;
  }
  return parts.join(";;");
}

// Asked anew for each window, so a question raised while a dialog is open belongs to that dialog
// and not to the main window it blocks.
QWidget* GuiView::Owner() const {
  QWidget* modal = QApplication::activeModalWidget();
  return modal != nullptr ? modal : &window_;
}

void GuiView::Update(UiPart part) { window_.Update(part); }

// Lets pending paint events through during a long operation. Clicks and keys stay queued until
// later; handled here, they could start a second action in the middle of the first.
void GuiView::Repaint() {
  QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

Answer GuiView::Show(const MessageBox& box) { return ShowBox(box, "", nullptr); }

Answer GuiView::ShowWithAll(const MessageBox& box, const std::string& all_text,
                            bool* for_all) {
  *for_all = false;
  // The extra button exists just for Yes/No boxes. Others are shown plainly, with the flag already
  // false so that the caller can read it in either case.
  if (box.buttons != Buttons::kYesNo) return Show(box);
  return ShowBox(box, all_text, for_all);
}

// Builds the box, runs it and maps the clicked button to an Answer. A null for_all means that
// there is no extra button.
Answer GuiView::ShowBox(const MessageBox& box, const std::string& all_text,
                        bool* for_all) {
  QMessageBox dialog(Owner());
  dialog.setWindowTitle(QString::fromStdString(box.caption));
  dialog.setText(MessageText(box.text));
  dialog.setIcon(QtIcon(box.icon));
  // For buttons with texts of their own the result of exec() does not name the answer, so each
  // button is remembered with its Answer.
  std::vector<std::pair<QPushButton*, Answer>> buttons;
  auto add = [&](const char* text, QMessageBox::ButtonRole role, Answer answer) {
    QPushButton* button = dialog.addButton(QString::fromUtf8(text), role);
    buttons.emplace_back(button, answer);
    // Makes this the button that Enter presses.
    if (answer == box.default_answer) dialog.setDefaultButton(button);
  };
  QPushButton* all_button = nullptr;
  // The buttons carry their mnemonics: Alt+J or J answers Yes, Alt+N or N
  // answers No.
  Answer fallback = Answer::kOk;
  switch (box.buttons) {
    case Buttons::kOk:
      add(kBoxOkButton, QMessageBox::AcceptRole, Answer::kOk);
      // back() is the button added just before, so this line must directly follow its add().
      dialog.setEscapeButton(buttons.back().first);
      break;
    case Buttons::kYesNo:
      add(kBoxYesButton, QMessageBox::YesRole, Answer::kYes);
      if (for_all != nullptr) {
        // Added between the two others for its place in the box, and kept out of the list because
        // it means Yes plus the flag.
        all_button = dialog.addButton(Qs(all_text), QMessageBox::YesRole);
        all_button->setObjectName("accept_all");
      }
      add(kBoxNoButton, QMessageBox::NoRole, Answer::kNo);
      // Should the box end without a known button, the cautious answer counts: No here, and Cancel
      // where there is one.
      fallback = Answer::kNo;
      break;
    case Buttons::kYesNoCancel:
      add(kBoxYesButton, QMessageBox::YesRole, Answer::kYes);
      add(kBoxNoButton, QMessageBox::NoRole, Answer::kNo);
      add(kBoxCancelButton, QMessageBox::RejectRole, Answer::kCancel);
      dialog.setEscapeButton(buttons.back().first);
      fallback = Answer::kCancel;
      break;
  }
  dialog.exec();
  // Checked on its own because the loop below does not know this button. It exists only if for_all
  // is not null, so the flag can be written.
  if (all_button != nullptr && dialog.clickedButton() == all_button) {
    *for_all = true;
    return Answer::kYes;
  }
  for (const auto& [button, answer] : buttons) {
    if (dialog.clickedButton() == button) return answer;
  }
  return fallback;
}

std::string GuiView::InputBox(const std::string& caption, const std::string& prompt) {
  return InputBoxDialog::Ask(QString::fromStdString(caption),
                             QString::fromStdString(prompt), Owner())
      .toStdString();
}

std::optional<std::string> GuiView::ChooseOpenFile(
    const std::string& title, const std::vector<FileFilter>& filters) {
  QFileDialog dialog(Owner(), QString::fromStdString(title), QString(),
                     QtFilter(filters));
  PrepareChooser(dialog);
  dialog.setFileMode(QFileDialog::ExistingFile);
  // An accepted dialog without a selection counts as cancelled, so front() is never called on an
  // empty list.
  if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
    return std::nullopt;
  return LocalPath(dialog.selectedFiles().front());
}

std::optional<std::string> GuiView::ChooseSaveFile(const std::string& title,
                                                   const std::vector<FileFilter>& filters,
                                                   const std::string& proposed) {
  // If the proposal contains a file name, Qt opens its folder and fills in the name.
  QFileDialog dialog(Owner(), QString::fromStdString(title),
                     QFile::decodeName(proposed.c_str()), QtFilter(filters));
  PrepareChooser(dialog);
  dialog.setAcceptMode(QFileDialog::AcceptSave);
  // No overwrite question here: the callers ask themselves.
  dialog.setOption(QFileDialog::DontConfirmOverwrite);
  if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
    return std::nullopt;
  return LocalPath(dialog.selectedFiles().front());
}

std::optional<std::string> GuiView::ChooseFolder(const std::string& title,
                                                 const std::string& prompt) {
  QFileDialog dialog(Owner(), QString::fromStdString(title), FolderToPropose());
  PrepareChooser(dialog);
  dialog.setFileMode(QFileDialog::Directory);
  dialog.setOption(QFileDialog::ShowDirsOnly);
  // After PrepareChooser, which provides the grid that the prompt is put into.
  AddPrompt(dialog, QString::fromStdString(prompt));
  if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
    return std::nullopt;
  // Stored after acceptance, so a cancelled chooser leaves the earlier folder as the next
  // proposal.
  last_folder_ = dialog.selectedFiles().front();
  return LocalPath(last_folder_);
}

// Takes the first candidate that is a folder right now. Before the first choice last_folder_ is
// empty and the desktop is tried; the same happens when the folder chosen last has been deleted
// since.
QString GuiView::FolderToPropose() const {
  for (const QString& folder : {last_folder_, QStandardPaths::writableLocation(
                                                  QStandardPaths::DesktopLocation)}) {
    if (!folder.isEmpty() && QFileInfo(folder).isDir()) return folder;
  }
  return QDir::homePath();
}

// The overloads pair a model with its window class at compile time. A new dialog needs an overload
// here and a window that takes the model and a parent.
void GuiView::Run(DvhdActionDialog& dialog) {
  RunWindow<DvhdActionWindow>(dialog, Owner());
}
void GuiView::Run(DvhdRenameDialog& dialog) {
  RunWindow<DvhdRenameWindow>(dialog, Owner());
}
void GuiView::Run(ImportDialog& dialog) { RunWindow<ImportWindow>(dialog, Owner()); }
void GuiView::Run(ExportDialog& dialog) { RunWindow<ExportWindow>(dialog, Owner()); }
void GuiView::Run(ViewerDialog& dialog) { RunWindow<ViewerWindow>(dialog, Owner()); }
void GuiView::Run(CpmActionDialog& dialog) {
  RunWindow<CpmActionWindow>(dialog, Owner());
}
void GuiView::Run(CpmNameDialog& dialog) { RunWindow<CpmNameWindow>(dialog, Owner()); }
void GuiView::Run(CheckDialog& dialog) { RunWindow<CheckWindow>(dialog, Owner()); }
void GuiView::Run(BatchExportDialog& dialog) {
  RunWindow<BatchExportWindow>(dialog, Owner());
}

void GuiView::ShowHelp() {
  // Lives on the stack: exec() blocks until the window is closed, and the dialog is destroyed on
  // return.
  HelpDialog dialog(&window_);
  dialog.exec();
}

void GuiView::ShowAbout() {
  AboutDialog dialog(&window_);
  dialog.exec();
}

bool GuiView::OpenFolder(const std::string& folder) {
  // fromLocalFile treats the text as a path, so a '#' in a folder name stays part of the name and
  // does not begin a URL fragment.
  return QDesktopServices::openUrl(QUrl::fromLocalFile(QString::fromUtf8(folder)));
}

}  // namespace sektorix
