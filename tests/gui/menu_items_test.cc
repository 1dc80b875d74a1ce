// The menu items "Imagedatei öffnen..." and "Prüfen..." over the real App:
// the chooser they open and the check's list window.
#include <QAction>
#include <QComboBox>
#include <QFile>
#include <QFileDialog>
#include <QFontInfo>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMessageBox>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

#include "gui/check_dialog.h"
#include "tests/gui/gui_fixture.h"

namespace sektorix {

using gui_testing::MakeMedium;
using gui_testing::OnModalOf;
using gui_testing::WindowSession;

// Triggers menu actions of a real window and answers the modal windows they open. Since trigger()
// returns only after such a window is closed, each test arms its answer first, stores what it sees
// in local variables and compares them afterwards. The tests use images with different names, so
// none depends on what another did.
class MenuItemsTest : public QObject {
  Q_OBJECT

 private:
  QTemporaryDir dir_;

  // Returns the path of a fresh LLC2 image of 122 MiB, or an empty string if it could not be made.
  std::string NewMedium(const QString& name) {
    const std::string path = dir_.filePath(name).toStdString();
    if (!MakeMedium(path, 122, MachineType::kLlc2)) return {};
    return path;
  }

 private slots:
  void initTestCase() {
    // Qt's own file dialog is needed, as a native one has no "fileNameEdit" child to type into.
    // Set before any dialog opens.
    QCoreApplication::setAttribute(Qt::AA_DontUseNativeDialogs);
    QVERIFY(dir_.isValid());
  }

  // The menus are complete once the window is built, so the session is not started.
  void ItemsStandInTheirMenus() {
    WindowSession session({});
    const QList<QAction*> file =
        qobject_cast<QMenu*>(session.window.menu_action(menu::kQuit)->parent())
            ->actions();
    QCOMPARE(file.front(), session.window.menu_action(menu::kOpenImage));
    QCOMPARE(file.back(), session.window.menu_action(menu::kQuit));
    const QList<QAction*> medium =
        qobject_cast<QMenu*>(session.window.menu_action(menu::kReread)->parent())
            ->actions();
    // value() below yields null when nothing follows, so a missing neighbour fails the comparison
    // and does not index past the list.
    const qsizetype reread = medium.indexOf(session.window.menu_action(menu::kReread));
    QCOMPARE(medium.value(reread + 1), session.window.menu_action(menu::kCheck));
  }

  void OpenImageAddsTheChosenFileAsADrive() {
    WindowSession session({});
    session.Start();
    const std::string image = NewMedium("module.img");
    QStringList filters;
    QString title;
    // Capturing by reference works because the locals outlive the chooser: trigger() does not
    // return before it is closed.
    OnModalOf<QFileDialog>([&](QFileDialog* chooser) {
      title = chooser->windowTitle();
      filters = chooser->nameFilters();
      // The full path typed into the name field: no wait for the folder
      // listing the chooser loads in the background.
      auto* edit = chooser->findChild<QLineEdit*>("fileNameEdit");
      if (edit == nullptr) {
        // Closes the chooser so that trigger() returns and the checks below fail, where an open
        // dialog would block the test.
        chooser->reject();
        return;
      }
      edit->setText(QString::fromStdString(image));
      // QFileDialog makes accept() protected while it is public in QDialog; the virtual call still
      // runs the file dialog's version.
      static_cast<QDialog*>(chooser)->accept();
    });
    session.window.menu_action(menu::kOpenImage)->trigger();
    // No second dialog, such as an error message, may be left open.
    QVERIFY(QApplication::activeModalWidget() == nullptr);
    QCOMPARE(title, QString::fromUtf8("Imagedatei öffnen"));
    QCOMPARE(filters,
             (QStringList{"Modul-Images (*.img *.raw *.bin)",
                          "AC1/LLC2-Imagedateien (*.LCI)", "Alle Dateien (*.*)"}));
    QComboBox* drives = session.window.drive_combo();
    // The new entry is also selected, not just added to the list.
    QVERIFY(drives->currentIndex() >= 0);
    QVERIFY2(drives->currentText().contains("module.img"),
             qPrintable(drives->currentText()));
    QVERIFY(session.window.tabs()->isVisible());
  }

  void CheckShowsItsLinesWithTheSummaryLogged() {
    WindowSession session({NewMedium("check.img")});
    session.Start();
    QString title, button, last;
    int count = 0;
    bool fixed = false;
    OnModalOf<CheckWindow>([&](CheckWindow* w) {
      title = w->windowTitle();
      count = w->list()->count();
      if (count > 0) last = w->list()->item(count - 1)->text();
      fixed = QFontInfo(w->list()->font()).fixedPitch();
      button = w->ok_button()->text();
      // Comes last, as the click closes the window; everything needed from it has been copied by
      // then.
      w->ok_button()->click();
    });
    session.window.menu_action(menu::kCheck)->trigger();
    QVERIFY(QApplication::activeModalWidget() == nullptr);
    QCOMPARE(title, QString::fromUtf8("Prüfen"));
    QVERIFY(count >= 1);
    QVERIFY(fixed);
    QCOMPARE(button, QString("OK"));
    QListWidget* log = session.window.log_list();
    QVERIFY(log->count() > 0);
    // The last line of the check window is its summary and must also be the newest line of the
    // log.
    QCOMPARE(log->item(log->count() - 1)->text(), last);
  }
};

}  // namespace sektorix

// The main() made here runs only this class, so these tests form a program of their own.
QTEST_MAIN(sektorix::MenuItemsTest)
#include "menu_items_test.moc"
