// The main window: the controls of "Hauptdialog" at their places, the menu,
// the two tab pages and the four-part status bar. It shows the App's UiState
// and hands every user action to the App (app/window/app.h).
#ifndef SEKTORIX_GUI_MAIN_WINDOW_H_
#define SEKTORIX_GUI_MAIN_WINDOW_H_

#include <QMainWindow>
#include <QPoint>
#include <QString>
#include <QStringList>
#include <array>
#include <map>
#include <memory>
#include <vector>

#include "app/window/ui_state.h"

class QAction;
class QComboBox;
class QLabel;
class QListWidget;
class QMenu;
class QMimeData;
class QProgressBar;
class QPushButton;
class QTabWidget;
class QTemporaryDir;
class QWidget;

namespace sektorix {

class App;
class TableWidgets;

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
  QAction* menu_action(MenuId id) const;
  QListWidget* page_list(Page page) const { return pages_[Index(page)].list; }
  QLabel* page_header(Page page) const { return pages_[Index(page)].header; }
  QPushButton* page_button(Page page, ButtonId id) const;
  // The drag data of a file line dragged out of a page's list: the file
  // written into a fresh folder under the window's temporary folder, as a
  // local file URL. Null when the row is no file line or nothing was written.
  QMimeData* DragData(Page page, int row);
  // The same for several rows: every file written, one URL each.
  QMimeData* DragData(Page page, const std::vector<int>& rows);
  // The one local regular file a drag carries, or empty.
  static QString DroppedLocalFile(const QMimeData* mime);
  // The local regular files a drag carries; empty when it carries anything
  // else too.
  static QStringList DroppedLocalFiles(const QMimeData* mime);
  // The rows selected in a page's list, ascending.
  std::vector<int> SelectedRows(Page page) const;
  // The context menu of a page's list for its selection, its items from the
  // App (ContextMenu); choosing one runs App::ContextAction (once the menu
  // has closed, when it was shown to the user). Owned by the caller.
  QMenu* BuildContextMenu(Page page);

 protected:
  void closeEvent(QCloseEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  // Drops onto the window outside the lists: an LCI image to write back.
  void dragEnterEvent(QDragEnterEvent* event) override;
  void dragMoveEvent(QDragMoveEvent* event) override;
  void dropEvent(QDropEvent* event) override;
  // Drops onto the lists and drags out of them (the lists' viewports).
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  struct PageWidgets {
    QWidget* widget = nullptr;
    std::unique_ptr<TableWidgets> table;
    QLabel* header = nullptr;
    QListWidget* list = nullptr;
    std::map<ButtonId, QPushButton*> buttons;
  };
  static int Index(Page page) { return static_cast<int>(page); }

  void BuildMenu();
  void BuildControls(QWidget* client);
  QWidget* BuildPage(Page page);
  void BuildStatusBar(QWidget* client);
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

  // Which page's list `viewport` belongs to; false for other widgets.
  bool PageOfViewport(const QObject* viewport, Page* page) const;
  bool ListAcceptsDrop(Page page, const QDropEvent* event) const;
  bool WindowAcceptsDrop(const QDropEvent* event) const;
  // Starts dragging the file line `row` out of the list of `page`, with the
  // other selected lines when it is one of them.
  void StartDragOut(Page page, int row);
  void ShowContextMenu(Page page, const QPoint& global_pos);

  App* app_ = nullptr;
  bool syncing_ = false;

  std::unique_ptr<TableWidgets> main_;  // "Hauptdialog"

  QComboBox* drive_combo_ = nullptr;
  QListWidget* log_list_ = nullptr;
  QTabWidget* tabs_ = nullptr;
  QLabel* picture_ = nullptr;
  std::map<Field, QLabel*> fields_;
  std::map<MenuId, QAction*> actions_;
  std::array<PageWidgets, 2> pages_;
  QWidget* status_bar_ = nullptr;
  std::array<QLabel*, 4> status_parts_{};
  QProgressBar* progress_ = nullptr;

  // Files dragged out of the lists; removed with the window.
  std::unique_ptr<QTemporaryDir> drag_dir_;
  int drag_count_ = 0;
  QPoint press_pos_;
  int press_row_ = -1;
};

}  // namespace sektorix

#endif  // SEKTORIX_GUI_MAIN_WINDOW_H_
