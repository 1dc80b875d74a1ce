/*
 * Builds the window from the menu and dialog tables and keeps its widgets equal to the state held
 * by the App. A user action runs in a circle: a widget's signal calls an App method, and UpdateAll
 * then copies the App's UiState back into the widgets. While Update writes, syncing_ and signal
 * blockers keep the widgets' own change signals from being taken for user input. Drops on the
 * lists pass through eventFilter, drops elsewhere through the window's own drop handlers. app_ is
 * null before SetApp and after closing, so the handlers test it before use.
 */
#include "gui/main_window.h"

#include <QAction>
#include <QApplication>
#include <QButtonGroup>
#include <QCloseEvent>
#include <QComboBox>
#include <QDir>
#include <QDrag>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFile>
#include <QFileInfo>
#include <QFrame>
#include <QItemSelection>
#include <QItemSelectionModel>
#include <QKeyEvent>
#include <QLabel>
#include <QLayout>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QMimeData>
#include <QMouseEvent>
#include <QProgressBar>
#include <QPushButton>
#include <QSignalBlocker>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTimer>
#include <QUrl>
#include <algorithm>
#include <initializer_list>
#include <system_error>

#include "app/texts/help_texts.h"
#include "app/window/app.h"
#include "app/window/dialog_table.h"
#include "core/util/text.h"
#include "core/viewer/dump.h"
#include "gui/dialog_util.h"
#include "gui/metrics.h"
#include "gui/pictures.h"
#include "gui/table_widgets.h"
#include "gui/wrap_label.h"

namespace sektorix {
namespace {

QString FromUtf8(const std::string& text) { return QString::fromStdString(text); }
// The property of a context menu that is shown to the user (not only built).
constexpr char kShownMenu[] = "sektorix_shown";

// A line of a page's list: a listing line or a line of a sector dump.
QString PageLineText(const std::string& line) {
  return FromUtf8(IsDumpLine(line) ? DumpLineForWindow(line) : DisplayText(line));
}

// Brings a list widget to `lines`. Each item keeps the line it shows as the
// model gave it (kLineRole), and every shown line is compared with the
// model's: a line changed anywhere in the list (a file renamed or marked in
// the middle of a directory) is shown anew, lines beyond the shown ones are
// appended, surplus items removed.
constexpr int kLineRole = Qt::UserRole;

// Cuts the surplus from the end, rewrites the rows whose line differs, then appends the rest. With
// A, B, C shown and A, X, C, D wanted, only row 1 is rewritten and D is added; A and C keep their
// items.
template <typename Convert>
void SyncListLines(QListWidget* list, const std::vector<std::string>& lines,
                   Convert convert) {
  const int wanted = static_cast<int>(lines.size());
  if (wanted == 0) {
    list->clear();
    return;
  }
  while (list->count() > wanted) delete list->takeItem(list->count() - 1);
  for (int i = 0; i < list->count(); ++i) {
    QListWidgetItem* item = list->item(i);
    const std::string& line = lines[static_cast<size_t>(i)];
    const QByteArray shown = item->data(kLineRole).toByteArray();
    // The raw line is compared, not the displayed text, so convert runs only for rows that are new
    // or changed.
    if (shown.size() == static_cast<qsizetype>(line.size()) &&
        std::equal(line.begin(), line.end(), shown.constBegin()))
      continue;
    item->setText(convert(line));
    item->setData(kLineRole, QByteArray::fromStdString(line));
  }
  // Counted before adding: rows from here on are the new ones, and they still lack the raw line
  // that the next call compares with.
  const int shown = list->count();
  QStringList added;
  for (int i = shown; i < wanted; ++i) added << convert(lines[static_cast<size_t>(i)]);
  list->addItems(added);
  for (int i = shown; i < wanted; ++i)
    list->item(i)->setData(kLineRole,
                           QByteArray::fromStdString(lines[static_cast<size_t>(i)]));
}

void SyncSelection(QListWidget* list, int selected) {
  if (selected >= 0 && selected < list->count()) {
    list->setCurrentRow(selected);
    list->scrollToItem(list->item(selected));
  } else {
    list->clearSelection();
    list->setCurrentRow(-1);
  }
}

// Several selected lines; `current` keeps the focus.
void SyncSelectedLines(QListWidget* list, const std::vector<int>& lines, int current) {
  QItemSelection selection;
  for (int line : lines) {
    if (line < 0 || line >= list->count()) continue;
    const QModelIndex index = list->model()->index(line, 0);
    selection.select(index, index);
  }
  // The old selection is replaced in one step. The current row is then moved with NoUpdate,
  // because setCurrentRow would reduce the selection to that one row.
  list->selectionModel()->select(selection, QItemSelectionModel::ClearAndSelect);
  if (current >= 0 && current < list->count()) {
    list->selectionModel()->setCurrentIndex(list->model()->index(current, 0),
                                            QItemSelectionModel::NoUpdate);
  }
}

}  // namespace

MainWindow::MainWindow(QWidget* parent) : QMainWindow(parent) {
  setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                 Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint |
                 Qt::WindowCloseButtonHint);
  setWindowTitle(QString::fromUtf8(kProgramTitle.data(), kProgramTitle.size()));
  setWindowIcon(AppIcon());
  setFont(DialogFont());

  BuildMenu();
  auto* client = new QWidget(this);
  setAcceptDrops(true);
  BuildControls(client);
  BuildStatusBar(client);
  setCentralWidget(client);
  layout()->setSizeConstraint(QLayout::SetFixedSize);
}

MainWindow::~MainWindow() = default;

void MainWindow::BuildMenu() {
  QMenuBar* bar = menuBar();
  bar->setFont(QApplication::font());
  // The open popup of each depth; a row is added to the one above its own.
  std::vector<QMenu*> popups;
  for (const MenuRow& row : MainMenu()) {
    // Cuts the list back to the popups open above this row. A popup of depth 0 empties it and goes
    // to the menu bar; an item of depth 1 then keeps that popup and lands in it; after a submenu,
    // the next row of depth 1 drops the submenu again. The table must go down one level at a time,
    // since a jump would fill the list with null pointers, and separators and items need a depth
    // of at least 1.
    popups.resize(static_cast<size_t>(row.depth));
    const QString text = QString::fromUtf8(row.text.data(), row.text.size());
    QMenu* into = popups.empty() ? nullptr : popups.back();
    switch (row.kind) {
      case MenuKind::kPopup:
        popups.push_back(into == nullptr ? bar->addMenu(text) : into->addMenu(text));
        break;
      case MenuKind::kSeparator:
        into->addSeparator();
        break;
      case MenuKind::kItem: {
        QAction* action = into->addAction(text);
        action->setCheckable(row.checkable);
        const MenuId id = row.id;
        actions_[id] = action;
        connect(action, &QAction::triggered, this, [this, id] {
          // Quitting goes through close, so that closeEvent runs, and it works without an App.
          if (id == menu::kQuit) {
            close();
            return;
          }
          if (app_ == nullptr) return;
          app_->Command(id);
          UpdateAll();
        });
        break;
      }
    }
  }
}

void MainWindow::BuildControls(QWidget* client) {
  main_ = std::make_unique<TableWidgets>(Dialog(DialogId::kMain), client);
  drive_combo_ = main_->combo(ctl::kDrives);
  drive_combo_->setObjectName("drive_combo");
  drive_combo_->setMaxVisibleItems(8);
  // The tips are refreshed for every index signal, but only a change made by the user reaches the
  // App; the kDvhd page's list then takes the focus.
  connect(drive_combo_, &QComboBox::currentIndexChanged, this, [this](int index) {
    main_->SyncTips();
    if (syncing_ || app_ == nullptr) return;
    app_->SelectDrive(index);
    page_list(Page::kDvhd)->setFocus();
    UpdateAll();
  });

  for (const auto& [row, widget] : main_->rows()) {
    if (row->kind != ControlKind::kField) continue;
    auto* field = static_cast<QLabel*>(widget);
    if (auto* wrap = dynamic_cast<WrapLabel*>(field)) {
      // Two lines begin 4 units higher, under the row above, so that the
      // second one ends where the next row begins.
      const DialogUnits& du = main_->units();
      // The second argument is the shift in pixels, taken as a difference of two converted
      // positions because rounding can make it differ from Y(4). With a factor of 1.625, rows 10
      // and 6 would round to 16 and 10, a shift of 6, while 4 alone would round to 7.
      wrap->Place(wrap->geometry(), du.Y(row->rect.y) - du.Y(row->rect.y - 4));
    }
    field->setObjectName(QString("field_%1").arg(row->id));
    fields_[static_cast<Field>(row->id)] = field;
  }

  picture_ = main_->label(ctl::kPicture);
  picture_->setObjectName("picture");
  picture_->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);

  log_list_ = main_->list(ctl::kLog);
  log_list_->setObjectName("message_log");
  // Its lines change in place (SyncListLines): each is measured for the
  // sideways scroll, not the first for all.
  log_list_->setUniformItemSizes(false);

  tabs_ = main_->tabs(ctl::kTabs);
  tabs_->setObjectName("tabs");
  // The order here fixes the tab numbers: index 0 is kDvhd and 1 is kCpm, which the handler below
  // and Update rely on.
  for (Page page : {Page::kDvhd, Page::kCpm}) {
    const std::string_view text = PageTabText(page);
    tabs_->addTab(BuildPage(page), QString::fromUtf8(text.data(), text.size()));
  }
  connect(tabs_, &QTabWidget::currentChanged, this, [this](int index) {
    if (syncing_ || app_ == nullptr) return;
    app_->SwitchTab(index == 1 ? Page::kCpm : Page::kDvhd);
    UpdateAll();
  });
  SyncPicture();
}

QWidget* MainWindow::BuildPage(Page which) {
  PageWidgets& page = pages_[Index(which)];
  page.widget = new QWidget;
  page.table = std::make_unique<TableWidgets>(
      Dialog(kPageTemplates[static_cast<size_t>(Index(which))]), page.widget);

  page.header = page.table->label(ctl::kPageHeader);
  page.header->setObjectName("page_header");

  page.list = page.table->list(ctl::kPageList);
  page.list->setObjectName("page_list");
  // Files are dropped onto the list and file lines dragged out of it; both
  // are handled by the window (eventFilter), the list's own dragging is off.
  page.list->setDragEnabled(false);
  page.list->setAcceptDrops(true);
  page.list->viewport()->setAcceptDrops(true);
  // Drag and mouse events over a scrolling list arrive at its viewport, not at the list widget, so
  // the filter must sit there.
  page.list->viewport()->installEventFilter(this);
  // The App gets the whole set of selected rows and the row with the focus at each change. Unlike
  // the button handlers, this one does not end with UpdateAll.
  connect(page.list, &QListWidget::itemSelectionChanged, this, [this, which] {
    if (syncing_ || app_ == nullptr) return;
    app_->SelectLines(which, SelectedRows(which), page_list(which)->currentRow());
  });
  // The context menu: a right click, and the menu key.
  page.list->setContextMenuPolicy(Qt::CustomContextMenu);
  connect(page.list, &QWidget::customContextMenuRequested, this,
          [this, which](const QPoint& pos) {
            QListWidget* list = page_list(which);
            QPoint at = pos;
            // The menu key opens the menu at the line with the focus.
            if (list->currentItem() != nullptr && !list->underMouse())
              at = list->visualItemRect(list->currentItem()).center();
            ShowContextMenu(which, list->viewport()->mapToGlobal(at));
          });
  connect(page.list, &QListWidget::itemDoubleClicked, this,
          [this, which](QListWidgetItem* item) {
            if (app_ == nullptr || item == nullptr) return;
            app_->DoubleClickLine(which, page_list(which)->row(item));
            UpdateAll();
          });

  // Every button of the page is one of the App's page buttons.
  for (const auto& [row, widget] : page.table->rows()) {
    if (row->kind != ControlKind::kButton && row->kind != ControlKind::kDriveButton)
      continue;
    auto* button = static_cast<QPushButton*>(widget);
    const auto id = static_cast<ButtonId>(row->id);
    button->setAutoDefault(false);
    button->setObjectName(QString("button_%1").arg(row->id));
    page.buttons[id] = button;
    connect(button, &QPushButton::clicked, this, [this, which, id] {
      if (app_ == nullptr) return;
      app_->PressButton(which, id);
      page_list(which)->setFocus();
      UpdateAll();
    });
  }
  return page.widget;
}

void MainWindow::BuildStatusBar(QWidget* client) {
  status_bar_ = new QWidget(client);
  status_bar_->setObjectName("status_bar");
  const int height = QFontMetrics(font()).height() + 9;
  // Placed along the bottom edge from the client's present size, so the client must have its final
  // size before this runs.
  status_bar_->setGeometry(0, client->height() - height, client->width(), height);
  const char* initial[4] = {"Bereit", " ", " ", " "};
  for (int i = 0; i < 4; ++i) {
    auto* part = new QLabel(initial[i], status_bar_);
    part->setObjectName(QString("status_part_%1").arg(i));
    part->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    part->setLineWidth(1);
    part->setIndent(2);
    part->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    status_parts_[i] = part;
  }
  progress_ = new QProgressBar(status_bar_);
  progress_->setObjectName("progress_bar");
  progress_->setTextVisible(false);
  progress_->hide();
  LayoutStatusBar();
}

void MainWindow::LayoutStatusBar() {
  const int height = status_bar_->height();
  int left = 0;
  for (int i = 0; i < 4; ++i) {
    const int right =
        i < 3 ? kStatusRightEdges[static_cast<size_t>(i)] : status_bar_->width();
    // Each part starts at the previous right edge and ends 2 pixels before its own. With edges at
    // 100 and 250 the part would start at 100 and be 148 wide; the last one takes what remains of
    // the bar.
    status_parts_[i]->setGeometry(left, 2, right - left - 2, height - 3);
    left = right;
  }
  progress_->setGeometry(status_parts_[3]->geometry());
}

QLabel* MainWindow::field(Field f) const {
  auto it = fields_.find(f);
  return it == fields_.end() ? nullptr : it->second;
}

QAction* MainWindow::menu_action(MenuId id) const {
  auto it = actions_.find(id);
  return it == actions_.end() ? nullptr : it->second;
}

QPushButton* MainWindow::page_button(Page page, ButtonId id) const {
  const auto& buttons = pages_[Index(page)].buttons;
  auto it = buttons.find(id);
  return it == buttons.end() ? nullptr : it->second;
}

void MainWindow::SetApp(App* app) {
  app_ = app;
  UpdateAll();
}

void MainWindow::Activate() {
  if (isMinimized()) showNormal();
  show();
  raise();
  activateWindow();
}

void MainWindow::UpdateAll() {
  for (UiPart part : kAllUiParts) Update(part);
}

void MainWindow::Update(UiPart part) {
  if (app_ == nullptr) return;
  // The former value is restored, not false, so that an Update started inside another one leaves
  // the outer one protected.
  const bool was_syncing = syncing_;
  syncing_ = true;
  switch (part) {
    case UiPart::kLog:
      SyncLog();
      break;
    case UiPart::kStatus:
      SyncStatus();
      break;
    case UiPart::kProgress:
      SyncProgress();
      break;
    case UiPart::kFields:
      SyncFields();
      break;
    case UiPart::kMenu:
      SyncMenu();
      break;
    case UiPart::kDrives:
      SyncDrives();
      break;
    case UiPart::kTabVisible:
      tabs_->setVisible(app_->ui().tab_visible);
      break;
    case UiPart::kCurrentPage: {
      // The blocker stops the outward signal of the tab widget. The page still changes, because
      // the widget listens to its tab bar, which is not blocked.
      QSignalBlocker blocker(tabs_);
      tabs_->setCurrentIndex(app_->ui().current_page == Page::kCpm ? 1 : 0);
      break;
    }
    case UiPart::kDvhdPage:
      SyncPage(Page::kDvhd);
      break;
    case UiPart::kCpmPage:
      SyncPage(Page::kCpm);
      SyncCpmDriveButtons();
      break;
    case UiPart::kPicture:
      SyncPicture();
      break;
  }
  syncing_ = was_syncing;
}

void MainWindow::SyncLog() {
  const UiState& ui = app_->ui();
  // Only the widget's own signals are blocked. Its model still reports changes to the view, so the
  // new lines are drawn.
  QSignalBlocker blocker(log_list_);
  SyncListLines(log_list_, ui.log, FromUtf8);
  SyncSelection(log_list_, ui.log_selected);
  // The log is shown at once, also while a long operation keeps the window busy.
  if (log_list_->isVisible()) log_list_->viewport()->repaint();
}

void MainWindow::SyncStatus() {
  const UiState& ui = app_->ui();
  for (int i = 0; i < 4; ++i) {
    const QString text = FromUtf8(ui.status[i]);
    // Unchanged parts are left alone, which spares a repaint at each update. repaint draws at
    // once, where the redraw requested by setText waits for the event loop.
    if (status_parts_[i]->text() != text) {
      status_parts_[i]->setText(text);
      if (status_parts_[i]->isVisible()) status_parts_[i]->repaint();
    }
  }
}

void MainWindow::SyncProgress() {
  const ProgressState& progress = app_->ui().progress;
  if (!progress.visible) {
    progress_->hide();
    return;
  }
  // A maximum of 0 would turn the bar into a moving busy display, so the range ends at 1 at least.
  // The value is capped because QProgressBar ignores one beyond its range: 12 of 10 is shown as
  // 10.
  progress_->setRange(0, progress.maximum > 0 ? progress.maximum : 1);
  progress_->setValue(std::min(progress.value, progress_->maximum()));
  progress_->setGeometry(status_parts_[3]->geometry());
  progress_->show();
  progress_->raise();
  if (progress_->isVisible()) progress_->repaint();
}

void MainWindow::SyncFields() {
  const UiState& ui = app_->ui();
  for (const auto& [id, label] : fields_) {
    auto it = ui.fields.find(id);
    if (it == ui.fields.end()) continue;
    if (auto* wrap = dynamic_cast<WrapLabel*>(label)) {
      wrap->SetText(FromUtf8(it->second));
    } else {
      label->setText(FromUtf8(it->second));
    }
  }
}

void MainWindow::SyncMenu() {
  const UiState& ui = app_->ui();
  // Choosing a checkable action flips its mark by itself; this sets the mark back to what the App
  // holds, also when the command has changed nothing.
  for (const auto& [id, action] : actions_) {
    QSignalBlocker blocker(action);
    action->setEnabled(ui.MenuEnabled(id));
    if (action->isCheckable()) action->setChecked(ui.MenuChecked(id));
  }
}

void MainWindow::SyncDrives() {
  const UiState& ui = app_->ui();
  QSignalBlocker blocker(drive_combo_);
  bool same = drive_combo_->count() == static_cast<int>(ui.drives.size());
  // Testing same first matters: with different counts the loop never starts, so drives is not read
  // past its end.
  for (int i = 0; same && i < drive_combo_->count(); ++i) {
    same = drive_combo_->itemText(i) == FromUtf8(ui.drives[i].Text());
  }
  if (!same) {
    drive_combo_->clear();
    for (const DriveEntry& drive : ui.drives) {
      const QString text = FromUtf8(drive.Text());
      drive_combo_->addItem(text);
      // A long path is cut in the box: the whole text as a tooltip, as the
      // drop-down shows it.
      drive_combo_->setItemData(drive_combo_->count() - 1, text, Qt::ToolTipRole);
    }
  }
  // An index past the end becomes -1, which shows no entry.
  const int selected = ui.drive_selected < drive_combo_->count() ? ui.drive_selected : -1;
  drive_combo_->setCurrentIndex(selected);
  // The index signal is blocked here, so the handler that otherwise refreshes the tips did not
  // run.
  main_->SyncTips();
}

void MainWindow::SyncPage(Page which) {
  const PageState& state = app_->ui().page(which);
  PageWidgets& page = pages_[Index(which)];
  page.header->setText(FromUtf8(state.header));
  QSignalBlocker blocker(page.list);
  SyncListLines(page.list, state.lines, PageLineText);
  if (state.selection.size() > 1) {
    SyncSelectedLines(page.list, state.selection, state.selected);
  } else {
    SyncSelection(page.list, state.selected);
  }
  for (const auto& [id, button] : page.buttons)
    button->setEnabled(state.ButtonEnabled(id));
}

void MainWindow::SyncCpmDriveButtons() {
  const auto& checked = app_->ui().cpm_drive_checked;
  QButtonGroup* group = page_button(Page::kCpm, button::kDriveC)->group();
  // An exclusive group does not let its checked button be unchecked unless another takes over, so
  // a state with none checked could not be shown. It is made exclusive again afterwards for the
  // user's clicks.
  group->setExclusive(false);
  for (int i = 0; i < 3; ++i) {
    QAbstractButton* button = page_button(Page::kCpm, CpmDriveButton(i));
    QSignalBlocker blocker(button);
    button->setChecked(checked[i]);
  }
  group->setExclusive(true);
}

void MainWindow::SyncPicture() {
  const MachineType type = app_ != nullptr ? app_->ui().picture : MachineType::kLlc2;
  const QString name = type == MachineType::kAc1 ? "AC1" : "LLC2";
  // The name is kept as a property, so that the repeated calls from UpdateAll make the picture
  // again only when the machine has changed. At first the property is empty, so the first call
  // always sets a picture.
  if (picture_->property("machine").toString() == name) return;
  picture_->setProperty("machine", name);
  picture_->setPixmap(MachinePicture(type, picture_->size()));
}

void MainWindow::closeEvent(QCloseEvent* event) {
  // The App is closed while the window is still whole. Clearing app_ then turns handlers and
  // queued drops that come later into calls without effect.
  if (app_ != nullptr) app_->Close();
  app_ = nullptr;
  drag_dir_.reset();  // the files dragged out are copies at their targets now
  event->accept();
  QApplication::quit();
}

void MainWindow::keyPressEvent(QKeyEvent* event) {
  switch (event->key()) {
    case Qt::Key_Escape:
    case Qt::Key_Return:
    case Qt::Key_Enter:
      event->accept();  // no default OK or Cancel command in the main window
      return;
    default:
      QMainWindow::keyPressEvent(event);
  }
}

// --- Drag and drop -------------------------------------------------------------

QStringList MainWindow::DroppedLocalFiles(const QMimeData* mime) {
  // An empty result also stands for a refused drop, which is what ListAcceptsDrop tests. Three
  // files and one folder therefore give an empty list, not three paths.
  if (mime == nullptr || !mime->hasUrls()) return {};
  QStringList paths;
  for (const QUrl& url : mime->urls()) {
    // All or nothing: a folder or a remote file among them refuses the drop.
    if (!url.isLocalFile() || !QFileInfo(url.toLocalFile()).isFile()) return {};
    paths << url.toLocalFile();
  }
  return paths;
}

QString MainWindow::DroppedLocalFile(const QMimeData* mime) {
  // The window takes exactly one file, unlike the lists: two files give an empty string.
  if (mime == nullptr || !mime->hasUrls()) return {};
  const QList<QUrl> urls = mime->urls();
  if (urls.size() != 1 || !urls.front().isLocalFile()) return {};
  const QString path = urls.front().toLocalFile();
  if (!QFileInfo(path).isFile()) return {};
  return path;
}

// On false, *page is left unwritten, so the caller must not read it.
bool MainWindow::PageOfViewport(const QObject* viewport, Page* page) const {
  for (Page which : {Page::kDvhd, Page::kCpm}) {
    const QListWidget* list = pages_[Index(which)].list;
    if (list != nullptr && list->viewport() == viewport) {
      *page = which;
      return true;
    }
  }
  return false;
}

bool MainWindow::ListAcceptsDrop(Page page, const QDropEvent* event) const {
  // A line dragged out of a list comes back as a file: not taken again.
  if (app_ == nullptr || event->source() != nullptr) return false;
  // A drop adds files as the page's add button does, and only when it can.
  return app_->AcceptsDropOnList(page) && !DroppedLocalFiles(event->mimeData()).isEmpty();
}

bool MainWindow::WindowAcceptsDrop(const QDropEvent* event) const {
  if (app_ == nullptr || event->source() != nullptr) return false;
  const QString path = DroppedLocalFile(event->mimeData());
  return !path.isEmpty() &&
         app_->AcceptsDropOnWindow({QFile::encodeName(path).toStdString()});
}

void MainWindow::dragEnterEvent(QDragEnterEvent* event) {
  if (WindowAcceptsDrop(event)) {
    event->setDropAction(Qt::CopyAction);
    event->accept();
  } else {
    event->ignore();
  }
}

void MainWindow::dragMoveEvent(QDragMoveEvent* event) {
  if (WindowAcceptsDrop(event)) {
    event->setDropAction(Qt::CopyAction);
    event->accept();
  } else {
    event->ignore();
  }
}

void MainWindow::dropEvent(QDropEvent* event) {
  if (!WindowAcceptsDrop(event)) {
    event->ignore();
    return;
  }
  event->setDropAction(Qt::CopyAction);
  event->accept();
  // The path is copied out now, because the mime data may be gone when the timer fires.
  const std::string path =
      QFile::encodeName(DroppedLocalFile(event->mimeData())).toStdString();
  // The restore asks its questions after the drop has ended, so that the
  // source of the drag is not kept waiting by the message boxes.
  QTimer::singleShot(0, this, [this, path] {
    if (app_ == nullptr) return;
    app_->DropFileOnWindow(path);
    UpdateAll();
  });
}

bool MainWindow::eventFilter(QObject* watched, QEvent* event) {
  Page page;
  if (!PageOfViewport(watched, &page)) return QMainWindow::eventFilter(watched, event);
  QListWidget* list = page_list(page);
  // Returning true keeps an event from the list; false lets the list handle it as well.
  switch (event->type()) {
    case QEvent::DragEnter:
    case QEvent::DragMove: {
      auto* drag = static_cast<QDragMoveEvent*>(event);
      if (ListAcceptsDrop(page, drag)) {
        drag->setDropAction(Qt::CopyAction);
        drag->accept();
      } else {
        drag->ignore();
      }
      return true;
    }
    case QEvent::Drop: {
      auto* drop = static_cast<QDropEvent*>(event);
      if (!ListAcceptsDrop(page, drop)) {
        drop->ignore();
        return true;
      }
      drop->setDropAction(Qt::CopyAction);
      drop->accept();
      std::vector<std::string> paths;
      for (const QString& path : DroppedLocalFiles(drop->mimeData()))
        paths.push_back(QFile::encodeName(path).toStdString());
      // The add dialog and questions run after the drop has ended.
      QTimer::singleShot(0, this, [this, page, paths] {
        if (app_ == nullptr) return;
        app_->DropFilesOnList(page, paths);
        page_list(page)->setFocus();
        UpdateAll();
      });
      return true;
    }
    case QEvent::MouseButtonPress: {
      auto* mouse = static_cast<QMouseEvent*>(event);
      // press_row_ holds the row where a left press began, or -1 if no drag can start. Other
      // buttons and the empty area below the lines both leave it at -1, as an invalid index has
      // row -1.
      press_row_ = -1;
      if (mouse->button() == Qt::LeftButton) {
        press_pos_ = mouse->position().toPoint();
        press_row_ = list->indexAt(press_pos_).row();
      }
      return false;  // the list selects the line as usual
    }
    case QEvent::MouseButtonRelease:
      press_row_ = -1;
      return false;
    case QEvent::MouseMove: {
      auto* mouse = static_cast<QMouseEvent*>(event);
      if (press_row_ < 0 || !(mouse->buttons() & Qt::LeftButton)) return false;
      // A small movement still counts as a click. With a start distance of 10, a move of 6 across
      // and 3 down sums to 9 and starts nothing, while 6 and 5 make 11 and go on to the drag.
      if ((mouse->position().toPoint() - press_pos_).manhattanLength() <
          QApplication::startDragDistance())
        return false;
      const int row = press_row_;
      // Cleared before the drag starts, so further moves of the same press cannot begin a second
      // one, nor test the line again if it is not a file line.
      press_row_ = -1;
      const QListWidgetItem* item = list->item(row);
      // File lines have a blank as their fourth character.
      if (item == nullptr || item->text().size() < 4 || item->text().at(3) != ' ')
        return false;
      StartDragOut(page, row);
      return true;
    }
    default:
      return false;
  }
}

QMimeData* MainWindow::DragData(Page page, int row) {
  return DragData(page, std::vector<int>{row});
}

QMimeData* MainWindow::DragData(Page page, const std::vector<int>& rows) {
  // Each failure ends in null, and StartDragOut then starts no drag. Otherwise the caller owns the
  // returned object.
  if (app_ == nullptr) return nullptr;
  // Made at the first drag and kept until closeEvent, since the receiver needs the files behind
  // the URLs after this call has returned.
  if (drag_dir_ == nullptr) {
    drag_dir_ = std::make_unique<QTemporaryDir>();
    if (!drag_dir_->isValid()) {
      drag_dir_.reset();
      return nullptr;
    }
  }
  // A fresh folder per drag: files of the same name never meet.
  const QString folder = drag_dir_->filePath(QString::number(++drag_count_));
  if (!QDir().mkpath(folder)) return nullptr;
  const std::string folder_bytes = QFile::encodeName(folder).toStdString();
  const std::vector<std::string> written = app_->DragOutLines(page, rows, folder_bytes);
  UpdateAll();  // the reason of a refusal is in the log
  if (written.empty()) return nullptr;

  QList<QUrl> urls;
  // The URLs name what the App reports as written, not the rows asked for, so a line it does not
  // report is left out.
  for (const std::string& path : written)
    urls << QUrl::fromLocalFile(QFile::decodeName(path.c_str()));
  auto* mime = new QMimeData;
  mime->setUrls(urls);
  return mime;
}

std::vector<int> MainWindow::SelectedRows(Page page) const {
  std::vector<int> rows;
  const QListWidget* list = page_list(page);
  for (const QModelIndex& index : list->selectionModel()->selectedRows())
    rows.push_back(index.row());
  // The selection model does not promise rows from top to bottom. Lines selected as 5, then 2,
  // come out as 2, 5.
  std::sort(rows.begin(), rows.end());
  return rows;
}

QMenu* MainWindow::BuildContextMenu(Page page) {
  if (app_ == nullptr) return nullptr;
  auto* menu = new QMenu(this);
  menu->setObjectName("context_menu");
  for (const ContextItem& item : app_->ContextMenu(page)) {
    if (item.separated) menu->addSeparator();
    QAction* action = menu->addAction(FromUtf8(item.text));
    action->setEnabled(item.enabled);
    action->setData(static_cast<int>(item.id));
    const ContextId id = item.id;
    connect(action, &QAction::triggered, this, [this, page, id, menu] {
      auto run = [this, page, id] {
        if (app_ == nullptr) return;
        app_->ContextAction(page, id);
        page_list(page)->setFocus();
        UpdateAll();
      };
      // A menu the user chose from is still inside its own mouse handler,
      // and is deleted once closed: its action, with the dialogs and boxes
      // it opens, runs after the menu has closed.
      if (menu->property(kShownMenu).toBool()) {
        QTimer::singleShot(0, this, run);
      } else {
        run();
      }
    });
  }
  return menu;
}

void MainWindow::ShowContextMenu(Page page, const QPoint& global_pos) {
  QMenu* menu = BuildContextMenu(page);
  if (menu == nullptr) return;
  // The mark must be set before the menu opens, as the action's handler reads it. popup returns at
  // once, so the menu has to delete itself when it closes.
  menu->setProperty(kShownMenu, true);
  menu->setAttribute(Qt::WA_DeleteOnClose);
  menu->popup(global_pos);
}

void MainWindow::StartDragOut(Page page, int row) {
  // A line of several selected ones takes them all along.
  std::vector<int> rows = SelectedRows(page);
  // With rows 2, 3 and 5 selected, a drag from row 3 takes all three, while one from row 7 takes
  // only row 7.
  if (std::find(rows.begin(), rows.end(), row) == rows.end()) rows = {row};
  QMimeData* mime = DragData(page, rows);
  if (mime == nullptr) return;
  // Naming a widget of this program as the source makes event->source() non-null in the drop
  // tests, so the window and the lists refuse their own files.
  auto* drag = new QDrag(page_list(page)->viewport());
  // The drag owns the mime data from here on. Copying is the only action offered, so the receiver
  // is not given a move to choose.
  drag->setMimeData(mime);
  drag->exec(Qt::CopyAction, Qt::CopyAction);
}

}  // namespace sektorix
