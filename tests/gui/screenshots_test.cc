// Pictures of the windows for looking at them: the main window with a long
// disk name and drive entry, the CP/M list after a rename and a mark, the
// choosers, a question, the hex dumps, the add dialog's reader message, the
// short help and the about dialog. Runs only with SEKTORIX_SCREENSHOT_DIR
// set (best on a virtual X server: QT_QPA_PLATFORM=xcb under Xvfb, so that
// the whole screen can be taken as well) and checks nothing else.
#include <fcntl.h>
#include <unistd.h>

#include <QAbstractButton>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QGuiApplication>
#include <QLineEdit>
#include <QListWidget>
#include <QMessageBox>
#include <QPushButton>
#include <QScreen>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QToolTip>

#include "app/window/dvhd_dialogs.h"
#include "gui/cpm_dialogs.h"
#include "gui/dvhd_dialogs.h"
#include "gui/help_dialogs.h"
#include "gui/translations.h"
#include "tests/gui/gui_fixture.h"

namespace sektorix {
namespace {

using gui_testing::CpmFile;
using gui_testing::DoubleClick;
using gui_testing::MakeMedium;
using gui_testing::OnModalOf;
using gui_testing::Retype;
using gui_testing::RowOf;
using gui_testing::Shot;
using gui_testing::WindowSession;

// The whole screen (with the windows' stacking), when the platform has one.
void ScreenShot(const QString& name) {
  const QString dir = qEnvironmentVariable("SEKTORIX_SCREENSHOT_DIR");
  QScreen* screen = QGuiApplication::primaryScreen();
  if (dir.isEmpty() || screen == nullptr) return;
  screen->grabWindow(0).save(dir + "/" + name + ".png");
}

// Presses the button that reads `text` (mnemonic marks aside) on `box`.
void Press(QMessageBox* box, const QString& text) {
  for (QAbstractButton* button : box->buttons()) {
    if (button->text().remove('&') == text) {
      button->click();
      return;
    }
  }
  box->reject();
}

// Lets a file dialog load its folder (or `folder`), takes its picture and
// cancels it.
void ShootChooser(const QString& name, const QString& folder = QString()) {
  OnModalOf<QFileDialog>([name, folder](QFileDialog* dialog) {
    if (!folder.isEmpty()) dialog->setDirectory(folder);
    QTest::qWait(600);
    Shot(dialog, name);
    ScreenShot(name + "-screen");
    dialog->reject();
  });
}

bool WriteFile(const QString& path, const QByteArray& bytes) {
  QFile file(path);
  return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

}  // namespace

class ScreenshotsTest : public QObject {
  Q_OBJECT

 private:
  QTemporaryDir dir_;
  std::string medium_;
  QString bin_;
  QString text_;

 private slots:
  void initTestCase() {
    if (qEnvironmentVariableIsEmpty("SEKTORIX_SCREENSHOT_DIR"))
      QSKIP("only takes pictures of the windows");
    QVERIFY(dir_.isValid());
    // As the program starts.
    QVERIFY(InstallGermanTranslations(*qApp));
    KeepQtSettingsIn(dir_.filePath("qt-settings"));
    // A long name, so that the drive combobox cannot show it whole.
    const QString folder = dir_.filePath("Module/Sicherungen vom Dachboden");
    QVERIFY(QDir().mkpath(folder));
    medium_ = (folder + "/LLC2-Modul-122MB-Spiele-und-Werkzeuge.img").toStdString();
    QVERIFY(MakeMedium(medium_, 122, MachineType::kLlc2));
    QVERIFY(gui_testing::WriteDiskName(medium_, 122, "ABCDEFGHIJKLMNOPQRSTUVWX"));
    QVERIFY(gui_testing::WriteCpmFiles(
        medium_, 122,
        {CpmFile{0, "HELLO   COM", 10, 16, 1}, CpmFile{0, "README  TXT", 2, 17, 2},
         CpmFile{0, "DATA    DAT", 14, 18, 3}}));
    bin_ = dir_.filePath("HALLO_1000_10FF_1000.BIN");
    QByteArray data(256, '\0');
    for (int i = 0; i < data.size(); ++i) data[i] = static_cast<char>(i);
    QVERIFY(WriteFile(bin_, data));
    text_ = dir_.filePath("notizen.txt");
    QVERIFY(WriteFile(text_, "Notizen\r\n"));
    // The choosers open in the working folder unless told otherwise.
    QDir::setCurrent(dir_.path());
  }

  void Windows() {
    WindowSession session({medium_});
    session.Start();
    MainWindow& window = session.window;
    window.move(20, 20);
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    {
      ImportDialog add(session.app);
      add.SetPath(QFile::encodeName(bin_).toStdString());
      QVERIFY(add.Add());
    }
    window.UpdateAll();
    QTest::qWait(100);
    Shot(&window, "main-window");
    window.drive_combo()->setFocus();
    QTest::qWait(50);
    window.drive_combo()->showPopup();
    QTest::qWait(300);
    ScreenShot("drive-combo-popup-screen");
    window.drive_combo()->hidePopup();
    // The pointer resting on the box brings its tooltip.
    window.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&window));
    QCursor::setPos(window.drive_combo()->mapToGlobal(QPoint(40, 8)));
    QTest::qWait(1500);
    ScreenShot("drive-combo-tooltip-screen");
    QCursor::setPos(window.mapToGlobal(QPoint(5, 300)));
    QToolTip::hideText();

    // A question with Yes and No.
    QListWidget* dvhd = window.page_list(Page::kDvhd);
    OnModalOf<DvhdActionWindow>([](DvhdActionWindow* action) {
      OnModalOf<QMessageBox>([](QMessageBox* box) {
        QTest::qWait(100);
        Shot(box, "yes-no-box");
        ScreenShot("yes-no-box-screen");
        Press(box, "Nein");
      });
      action->delete_button()->click();
      action->cancel_button()->click();
    });
    DoubleClick(dvhd, 0);

    // The folder chooser of the extract dialog.
    OnModalOf<DvhdActionWindow>([](DvhdActionWindow* action) {
      OnModalOf<ExportWindow>([](ExportWindow* w) {
        ShootChooser("folder-chooser-extract");
        w->choose_button()->click();
        w->cancel_button()->click();
      });
      action->extract_button()->click();
      action->cancel_button()->click();
    });
    DoubleClick(dvhd, 0);

    // The open and save choosers.
    const QString media_folder = QFileInfo(QString::fromStdString(medium_)).path();
    ShootChooser("open-chooser", media_folder);
    window.menu_action(menu::kOpenImage)->trigger();
    ShootChooser("save-chooser", dir_.path());
    window.menu_action(menu::kBackupDvhd)->trigger();

    // The add dialog's reader message over the newly chosen file.
    OnModalOf<ImportWindow>([this](ImportWindow* w) {
      OnModalOf<QFileDialog>([this](QFileDialog* d) {
        d->findChild<QLineEdit*>("fileNameEdit")->setText(bin_);
        static_cast<QDialog*>(d)->accept();
      });
      w->choose_button()->click();
      OnModalOf<QFileDialog>([this](QFileDialog* d) {
        d->findChild<QLineEdit*>("fileNameEdit")->setText(text_);
        static_cast<QDialog*>(d)->accept();
      });
      OnModalOf<QMessageBox>([w](QMessageBox* box) {
        QTest::qWait(150);
        Shot(w, "add-dialog-under-message");
        ScreenShot("add-dialog-message-screen");
        box->accept();
      });
      w->choose_button()->click();
      w->cancel_button()->click();
    });
    window.page_button(Page::kDvhd, button::kAddFile)->click();

    // The CP/M page: the list, a rename and a mark of the middle file.
    window.tabs()->setCurrentIndex(1);
    window.page_button(Page::kCpm, button::kDriveC)->click();
    QTest::qWait(100);
    Shot(&window, "cpm-list");
    QListWidget* cpm = window.page_list(Page::kCpm);
    OnModalOf<CpmActionWindow>([](CpmActionWindow* action) {
      OnModalOf<CpmNameWindow>([](CpmNameWindow* w) {
        Retype(w->name_edit(), "LIESMICH");
        w->rename_button()->click();
      });
      action->rename_button()->click();
    });
    DoubleClick(cpm, RowOf(cpm, "README  .TXT"));
    QTest::qWait(100);
    Shot(&window, "cpm-after-rename");
    OnModalOf<CpmActionWindow>([](CpmActionWindow* action) {
      OnModalOf<QMessageBox>([](QMessageBox* box) { Press(box, "Ja"); });
      action->delete_button()->click();
    });
    DoubleClick(cpm, 1);
    QTest::qWait(100);
    Shot(&window, "cpm-after-mark");

    // The folder chooser of the CP/M save.
    OnModalOf<CpmActionWindow>([](CpmActionWindow* action) {
      ShootChooser("folder-chooser-cpm");
      action->extract_button()->click();
    });
    DoubleClick(cpm, 0);

    // Hex dumps: the first data block (HELLO.COM: byte 42 is 0x7F) and the
    // file viewer.
    window.page_button(Page::kCpm, button::kSectorInfo)->click();
    QTest::qWait(100);
    Shot(&window, "cpm-sector-dump");
    OnModalOf<CpmActionWindow>([](CpmActionWindow* action) {
      OnModalOf<ViewerWindow>([](ViewerWindow* w) {
        QTest::qWait(100);
        Shot(w, "viewer-dump");
        w->close_button()->click();
      });
      action->dump_button()->click();
    });
    window.page_button(Page::kCpm, button::kDriveC)->click();
    DoubleClick(cpm, RowOf(cpm, "HELLO   .COM"));

    // The short help and the about dialog.
    QTimer::singleShot(300, [] {
      if (auto* help = qobject_cast<HelpDialog*>(QApplication::activeModalWidget())) {
        Shot(help, "help");
        help->close();
      }
    });
    session.view.ShowHelp();
    QTimer::singleShot(300, [] {
      if (auto* about = qobject_cast<AboutDialog*>(QApplication::activeModalWidget())) {
        Shot(about, "about");
        about->accept();
      }
    });
    session.view.ShowAbout();
    QVERIFY(QApplication::activeModalWidget() == nullptr);
  }
};

}  // namespace sektorix

QTEST_MAIN(sektorix::ScreenshotsTest)
#include "screenshots_test.moc"