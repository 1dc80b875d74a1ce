// The main window: the controls of "Hauptdialog" at their places, the menu,
// the two tab pages and the four-part status bar. It shows the App's UiState
// and hands every user action to the App.
#ifndef SEKTORIX_GUI_MAIN_WINDOW_H_
#define SEKTORIX_GUI_MAIN_WINDOW_H_

#include <QMainWindow>
#include <array>
#include <map>

#include "app/ui_state.h"

class QAction;
class QButtonGroup;
class QComboBox;
class QLabel;
class QListWidget;
class QProgressBar;
class QPushButton;
class QTabWidget;
class QWidget;

namespace sektorix {

class App;
class DialogUnits;

class MainWindow : public QMainWindow {
  Q_OBJECT

 public:
  explicit MainWindow(QWidget* parent = nullptr);
  ~MainWindow() override;

  // The App whose state is shown; syncs every part from it.
  void SetApp(App* app);
  // Syncs one part of the shown state from the App's UiState.
  void Update(UiPart part);
  void UpdateAll();
  // Raises and activates the window (a second start asked for it).
  void Activate();

  // The controls, for the view and the tests.
  QComboBox* drive_combo() const { return drive_combo_; }
  QListWidget* log_list() const { return log_list_; }
  QTabWidget* tabs() const { return tabs_; }
  QLabel* picture() const { return picture_; }
  QLabel* field(Field f) const;
  QLabel* status_part(int part) const { return status_parts_[part]; }
  QWidget* status_bar() const { return status_bar_; }
  QProgressBar* progress_bar() const { return progress_; }
  QAction* menu_action(int id) const;
  QListWidget* page_list(Page page) const { return pages_[Index(page)].list; }
  QLabel* page_header(Page page) const { return pages_[Index(page)].header; }
  QPushButton* page_button(Page page, int id) const;
  // Pixel right edges of the status bar parts 0 to 2.
  static constexpr std::array<int, 3> kStatusRightEdges{235, 350, 490};

 protected:
  void closeEvent(QCloseEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;

 private:
  struct PageWidgets {
    QWidget* widget = nullptr;
    QLabel* header = nullptr;
    QListWidget* list = nullptr;
    std::map<int, QPushButton*> buttons;
  };
  static int Index(Page page) { return static_cast<int>(page); }

  void BuildMenu();
  void BuildControls(QWidget* client, const DialogUnits& du);
  QWidget* BuildPage(Page page);
  void BuildStatusBar(QWidget* client);
  QPushButton* AddPageButton(PageWidgets& page, Page which, int id, const QString& text);
  void LayoutStatusBar();

  void SyncLog();
  void SyncStatus();
  void SyncProgress();
  void SyncFields();
  void SyncMenu();
  void SyncDrives();
  void SyncPage(Page page);
  void SyncCpmDriveButtons();
  void SyncPicture();

  App* app_ = nullptr;
  bool syncing_ = false;

  QComboBox* drive_combo_ = nullptr;
  QListWidget* log_list_ = nullptr;
  QTabWidget* tabs_ = nullptr;
  QLabel* picture_ = nullptr;
  std::map<Field, QLabel*> fields_;
  std::map<int, QAction*> actions_;
  std::array<PageWidgets, 2> pages_;
  QButtonGroup* cpm_drive_group_ = nullptr;
  QWidget* status_bar_ = nullptr;
  std::array<QLabel*, 4> status_parts_{};
  QProgressBar* progress_ = nullptr;
};

}  // namespace sektorix

#endif  // SEKTORIX_GUI_MAIN_WINDOW_H_
