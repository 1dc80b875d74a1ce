#include "gui/gui_view.h"

#include <QApplication>
#include <QFile>
#include <QFileDialog>
#include <QMessageBox>
#include <QPushButton>

#include "gui/check_dialog.h"
#include "gui/cpm_dialogs.h"
#include "gui/dvhd_dialogs.h"
#include "gui/help_dialogs.h"
#include "gui/input_box.h"
#include "gui/main_window.h"

namespace sektorix {
namespace {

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

std::string LocalPath(const QString& path) {
  return QFile::encodeName(path).toStdString();
}

}  // namespace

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
    pattern.replace(';', ' ');
    if (!description.contains('(')) description += " (" + pattern + ")";
    parts << description;
  }
  return parts.join(";;");
}

QWidget* GuiView::Owner() const {
  QWidget* modal = QApplication::activeModalWidget();
  return modal != nullptr ? modal : &window_;
}

void GuiView::Update(UiPart part) { window_.Update(part); }

void GuiView::Repaint() {
  QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

Answer GuiView::Show(const MessageBox& box) {
  QMessageBox dialog(Owner());
  dialog.setWindowTitle(QString::fromStdString(box.caption));
  dialog.setText(MessageText(box.text));
  dialog.setIcon(QtIcon(box.icon));
  std::vector<std::pair<QPushButton*, Answer>> buttons;
  auto add = [&](const char* text, QMessageBox::ButtonRole role, Answer answer) {
    QPushButton* button = dialog.addButton(QString::fromUtf8(text), role);
    buttons.emplace_back(button, answer);
    if (answer == box.default_answer) dialog.setDefaultButton(button);
  };
  // The buttons carry their mnemonics: Alt+J or J answers Yes, Alt+N or N
  // answers No.
  Answer fallback = Answer::kOk;
  switch (box.buttons) {
    case Buttons::kOk:
      add("OK", QMessageBox::AcceptRole, Answer::kOk);
      dialog.setEscapeButton(buttons.back().first);
      break;
    case Buttons::kYesNo:
      add("&Ja", QMessageBox::YesRole, Answer::kYes);
      add("&Nein", QMessageBox::NoRole, Answer::kNo);
      fallback = Answer::kNo;
      break;
    case Buttons::kYesNoCancel:
      add("&Ja", QMessageBox::YesRole, Answer::kYes);
      add("&Nein", QMessageBox::NoRole, Answer::kNo);
      add("&Abbrechen", QMessageBox::RejectRole, Answer::kCancel);
      dialog.setEscapeButton(buttons.back().first);
      fallback = Answer::kCancel;
      break;
  }
  dialog.exec();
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
  const QString path = QFileDialog::getOpenFileName(
      Owner(), QString::fromStdString(title), QString(), QtFilter(filters));
  if (path.isEmpty()) return std::nullopt;
  return LocalPath(path);
}

std::optional<std::string> GuiView::ChooseSaveFile(const std::string& title,
                                                   const std::vector<FileFilter>& filters,
                                                   const std::string& proposed) {
  // No overwrite question here: the callers ask themselves.
  const QString path = QFileDialog::getSaveFileName(
      Owner(), QString::fromStdString(title), QFile::decodeName(proposed.c_str()),
      QtFilter(filters), nullptr, QFileDialog::DontConfirmOverwrite);
  if (path.isEmpty()) return std::nullopt;
  return LocalPath(path);
}

std::optional<std::string> GuiView::ChooseFolder(const std::string& title,
                                                 const std::string& /*prompt*/) {
  const QString path =
      QFileDialog::getExistingDirectory(Owner(), QString::fromStdString(title));
  if (path.isEmpty()) return std::nullopt;
  return LocalPath(path);
}

void GuiView::RunDialog(DialogModel& model) {
  if (model.closed()) return;
  QWidget* owner = Owner();
  if (RunDvhdDialog(model, owner) || RunCpmDialog(model, owner)) return;
  RunCheckDialog(model, owner);
}

void GuiView::ShowHelp() {
  HelpDialog dialog(&window_);
  dialog.exec();
}

void GuiView::ShowAbout() {
  AboutDialog dialog(&window_);
  dialog.exec();
}

}  // namespace sektorix
