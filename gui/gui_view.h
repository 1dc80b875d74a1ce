// The View of the GUI: the main window shows the UiState; questions become
// modal Qt dialogs owned by the main window.
#ifndef SEKTORIX_GUI_GUI_VIEW_H_
#define SEKTORIX_GUI_GUI_VIEW_H_

#include <QString>

class QWidget;

#include "app/window/view.h"

namespace sektorix {

class MainWindow;

class GuiView : public View {
 public:
  explicit GuiView(MainWindow& window) : window_(window) {}

  void Update(UiPart part) override;
  void Repaint() override;
  Answer Show(const MessageBox& box) override;
  std::string InputBox(const std::string& caption, const std::string& prompt) override;
  std::optional<std::string> ChooseOpenFile(
      const std::string& title, const std::vector<FileFilter>& filters) override;
  std::optional<std::string> ChooseSaveFile(const std::string& title,
                                            const std::vector<FileFilter>& filters,
                                            const std::string& proposed) override;
  // The folder chooser shows the prompt above the folders and opens in the
  // folder chosen last in this run, else on the desktop, else at home.
  std::optional<std::string> ChooseFolder(const std::string& title,
                                          const std::string& prompt) override;
  // The window of each dialog, owned by the topmost modal window.
  void Run(DvhdActionDialog& dialog) override;
  void Run(DvhdRenameDialog& dialog) override;
  void Run(ImportDialog& dialog) override;
  void Run(ExportDialog& dialog) override;
  void Run(ViewerDialog& dialog) override;
  void Run(CpmActionDialog& dialog) override;
  void Run(CpmNameDialog& dialog) override;
  void Run(CheckDialog& dialog) override;
  void Run(BatchExportDialog& dialog) override;
  // The question box with a third button, `all_text`, between "&Ja" and
  // "&Nein".
  Answer ShowWithAll(const MessageBox& box, const std::string& all_text,
                     bool* for_all) override;
  void ShowHelp() override;
  void ShowAbout() override;
  // The system's file manager (QDesktopServices).
  bool OpenFolder(const std::string& folder) override;

 private:
  Answer ShowBox(const MessageBox& box, const std::string& all_text, bool* for_all);
  // The owner of a new modal window: the modal dialog on top, else the main
  // window.
  QWidget* Owner() const;
  QString FolderToPropose() const;

  MainWindow& window_;
  QString last_folder_;  // chosen last in a folder chooser
};

// Qt's file dialogs keep the folders visited, the column widths and a
// history in a settings file of the user. The program keeps no settings
// between runs: Qt's settings go to `folder`, which lives for the run only.
void KeepQtSettingsIn(const QString& folder);

// A message box's text with its line breaks ("\r\n", "\n\r", "\r") as "\n".
QString MessageText(const std::string& text);
// The Qt file dialog filter for a list of filters: "description (pattern)"
// pairs joined by ";;".
QString QtFilter(const std::vector<FileFilter>& filters);

}  // namespace sektorix

#endif  // SEKTORIX_GUI_GUI_VIEW_H_
