// Pictures of the main window (both pages, a file list and a sector dump on
// each) and of every dialog the window opens, on a module image of the
// caller's, for comparing the window's looks before and after a change of
// its layout. Runs only with SEKTORIX_SCREENSHOT_DIR (where the PNG files go)
// and SEKTORIX_SHOT_MEDIUM (a copy of the demo module of scripts/run; the
// test writes to it). It finds the dialogs' buttons by their texts, so that
// it does not depend on how a window is built, and checks nothing else.
#include <QAbstractButton>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QLineEdit>
#include <QListWidget>
#include <QMessageBox>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>
#include <QTimer>
#include <functional>

#include "app/window/app.h"
#include "gui/help_dialogs.h"
#include "gui/translations.h"
#include "tests/gui/gui_fixture.h"

namespace sektorix {
namespace {

using gui_testing::AcceptPath;
using gui_testing::DoubleClick;
using gui_testing::Shot;
using gui_testing::WindowSession;

// The PC files the dialogs are shown with, in a folder of a fixed name, so
// that the paths the dialogs show are the same in every run.
const QString kFiles = "/tmp/sektorix-window-shots";

bool WriteFile(const QString& path, const QByteArray& bytes) {
  QFile file(path);
  return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

QAbstractButton* ButtonOf(QWidget* window, const QString& text) {
  for (QAbstractButton* button : window->findChildren<QAbstractButton*>()) {
    if (button->text() == text) return button;
  }
  return nullptr;
}

// Runs `then` on the next modal window after it has been painted, with its
// picture taken as `name` first (no picture with an empty name).
void OnNext(const QString& name, std::function<void(QWidget*)> then, int tries = 500) {
  QTimer::singleShot(10, [name, then = std::move(then), tries]() mutable {
    QWidget* modal = QApplication::activeModalWidget();
    if (modal == nullptr || !modal->isVisible()) {
      if (tries > 0) OnNext(name, std::move(then), tries - 1);
      return;
    }
    QTest::qWait(150);
    if (!name.isEmpty()) Shot(modal, name);
    then(modal);
  });
}

void Click(QWidget* window, const QString& text) {
  if (QAbstractButton* button = ButtonOf(window, text)) {
    button->click();
  } else if (auto* dialog = qobject_cast<QDialog*>(window)) {
    dialog->reject();
  }
}

// Answers a message box with the button `text`, or closes it.
void AnswerBox(QWidget* modal, const QString& text) {
  if (auto* box = qobject_cast<QMessageBox*>(modal)) {
    for (QAbstractButton* button : box->buttons()) {
      if (button->text().remove('&') == text) {
        button->click();
        return;
      }
    }
    box->reject();
  }
}

// Closes whatever modal window comes up next for about a second (boxes with
// "Nein" or "OK", dialogs with "&abbrechen"), until the next Drain.
int drain_generation = 0;
void Drain(int generation = -1, int tries = 40) {
  if (generation < 0) generation = ++drain_generation;
  QTimer::singleShot(25, [generation, tries] {
    if (generation != drain_generation) return;
    if (QWidget* modal = QApplication::activeModalWidget()) {
      if (auto* box = qobject_cast<QMessageBox*>(modal)) {
        AnswerBox(box, ButtonOf(box, "&Nein") != nullptr ? "Nein" : "OK");
      } else {
        Click(modal, "&abbrechen");
      }
    }
    if (tries > 0) Drain(generation, tries - 1);
  });
}
void StopDrains() { ++drain_generation; }

}  // namespace

class WindowShotsTest : public QObject {
  Q_OBJECT

 private slots:
  void initTestCase() {
    if (qEnvironmentVariableIsEmpty("SEKTORIX_SCREENSHOT_DIR") ||
        qEnvironmentVariableIsEmpty("SEKTORIX_SHOT_MEDIUM"))
      QSKIP("only takes pictures of the windows on a given module");
    QVERIFY(InstallGermanTranslations(*qApp));
    QDir(kFiles).removeRecursively();
    QVERIFY(QDir().mkpath(kFiles));
    KeepQtSettingsIn(kFiles + "/qt-settings");
    QByteArray bytes(300, '\0');
    for (int i = 0; i < bytes.size(); ++i) bytes[i] = static_cast<char>(i * 7);
    QVERIFY(WriteFile(kFiles + "/BILD_8000_812B_8000.BIN", bytes));
    QVERIFY(WriteFile(kFiles + "/ZWEI_2000_212B_2000.BIN", bytes));
    QVERIFY(WriteFile(kFiles + "/langername.text", "Ein Text\r\n"));
    QDir::setCurrent(kFiles);
  }

  void Windows() {
    WindowSession session({qEnvironmentVariable("SEKTORIX_SHOT_MEDIUM").toStdString()});
    session.Start();
    MainWindow& window = session.window;
    window.move(0, 0);
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    QTest::qWait(100);
    Shot(&window, "main-dvhd-list");
    QListWidget* dvhd = window.page_list(Page::kDvhd);

    // The DVHD file dialogs, from the action dialog of the first file.
    OnNext("dvhd-action", [](QWidget* action) {
      OnNext("dvhd-rename", [](QWidget* rename) { Click(rename, "&abbrechen"); });
      Click(action, "&umbenennen");
    });
    DoubleClick(dvhd, 0);
    OnNext("", [](QWidget* action) {
      OnNext("dvhd-extract", [action](QWidget* extract) {
        Click(extract, "&abbrechen");
        Click(action, "&abbrechen");
      });
      Click(action, "&extrahieren");
    });
    DoubleClick(dvhd, 0);
    OnNext("", [](QWidget* action) {
      OnNext("dvhd-viewer", [](QWidget* viewer) { Click(viewer, "&schließen"); });
      Click(action, "&DUMP zeigen");
    });
    DoubleClick(dvhd, 0);
    OnNext("", [](QWidget* action) {
      OnNext("dvhd-mark-question", [](QWidget* box) {
        AnswerBox(box, "Nein");
        Drain();
      });
      Click(action, "&löschen (Markierung setzen)");
    });
    DoubleClick(dvhd, 1);
    StopDrains();

    // The viewer with its view choice, from the list's "Anzeigen".
    session.app.SelectLines(Page::kDvhd, {0}, 0);
    OnNext("dvhd-viewer-views", [](QWidget* viewer) { Click(viewer, "&schließen"); });
    session.app.ContextAction(Page::kDvhd, ContextId::kView);
    // The extract dialog of several files.
    session.app.SelectLines(Page::kDvhd, {0, 1}, 1);
    OnNext("dvhd-batch-extract", [](QWidget* w) { Click(w, "&abbrechen"); });
    session.app.ContextAction(Page::kDvhd, ContextId::kExtract);
    window.UpdateAll();

    // The add dialog, empty and over a chosen file, and in a drop of two.
    OnNext("dvhd-add-empty", [](QWidget* add) {
      OnNext("", [](QWidget* chooser) {
        AcceptPath(qobject_cast<QFileDialog*>(chooser),
                   kFiles + "/BILD_8000_812B_8000.BIN");
      });
      Click(add, "...");
      QTimer::singleShot(300, [add] {
        Shot(add, "dvhd-add-file");
        Click(add, "&abbrechen");
      });
    });
    window.page_button(Page::kDvhd, button::kAddFile)->click();
    OnNext("dvhd-add-batch", [](QWidget* add) {
      Click(add, "&abbrechen");
      Drain();
    });
    session.app.DropFilesOnList(Page::kDvhd,
                                {(kFiles + "/BILD_8000_812B_8000.BIN").toStdString(),
                                 (kFiles + "/ZWEI_2000_212B_2000.BIN").toStdString()});
    StopDrains();
    window.UpdateAll();

    // The sector dump and the input box of "gehe zu...".
    window.page_button(Page::kDvhd, button::kSectorInfo)->click();
    QTest::qWait(100);
    Shot(&window, "main-dvhd-dump");
    OnNext("input-box", [](QWidget* box) { Click(box, "Cancel"); });
    window.page_button(Page::kDvhd, button::kGotoSector)->click();

    // The CP/M page: drive C:, its dialogs and a dump.
    window.tabs()->setCurrentIndex(1);
    window.page_button(Page::kCpm, button::kDriveC)->click();
    QTest::qWait(100);
    Shot(&window, "main-cpm-list");
    QListWidget* cpm = window.page_list(Page::kCpm);
    OnNext("cpm-action", [](QWidget* action) {
      OnNext("cpm-rename", [](QWidget* rename) {
        Click(rename, "&abbrechen");
        Drain();
      });
      Click(action, "&umbenennen");
    });
    DoubleClick(cpm, 0);
    StopDrains();
    // A PC name too long for CP/M brings the name dialog of an add.
    OnNext("", [](QWidget* chooser) {
      OnNext("cpm-add-name", [](QWidget* name) {
        Click(name, "&abbrechen");
        Drain();
      });
      AcceptPath(qobject_cast<QFileDialog*>(chooser), kFiles + "/langername.text");
    });
    window.page_button(Page::kCpm, button::kAddFile)->click();
    StopDrains();
    window.page_button(Page::kCpm, button::kSectorDir)->click();
    QTest::qWait(100);
    Shot(&window, "main-cpm-dump");

    // The check, the short help and the about dialog.
    OnNext("check", [](QWidget* check) { Click(check, "OK"); });
    window.menu_action(menu::kCheck)->trigger();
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

QTEST_MAIN(sektorix::WindowShotsTest)
#include "window_shots_test.moc"
