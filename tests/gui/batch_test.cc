// Several lines at once in the main window: selecting with Ctrl+A and Shift,
// the context menu (right click and the menu key) and its actions, a drop of
// several files with "Alle übernehmen", a refusal and the summary box,
// "Alle extrahieren..." into a folder, and the viewer's view choice.
#include <QAbstractButton>
#include <QComboBox>
#include <QContextMenuEvent>
#include <QDir>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFile>
#include <QFileDialog>
#include <QGuiApplication>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QMessageBox>
#include <QMimeData>
#include <QPointer>
#include <QPushButton>
#include <QScreen>
#include <QTemporaryDir>
#include <QTest>
#include <QUrl>

#include "app/window/dvhd_dialogs.h"
#include "gui/dvhd_dialogs.h"
#include "tests/gui/gui_fixture.h"

namespace sektorix {
namespace {

using gui_testing::MakeMedium;
using gui_testing::OnModalOf;
using gui_testing::PressBoxButton;
using gui_testing::Shot;
using gui_testing::WindowSession;

// Builds small media in a temporary folder, opens them in a real main window, acts on its lists
// and compares what the boxes, lists and folders show afterwards. Control runs through nested
// modal loops: a handler for the next window is armed before the action that opens it, and a
// handler for a follow-up box is armed inside the outer one before its button is pressed. The
// handlers note texts in locals and press on, and the comparisons come once the summary is noted
// or no modal window is left. Armed too late, a handler would miss its window and the modal loop
// would wait on.
bool WriteFile(const QString& path, const QByteArray& bytes) {
  QFile file(path);
  // A short write counts as a failure too, since write() returns the number of bytes taken, or -1
  // on an error.
  return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

// A program at 1000h: JP 1000h, then NOPs; its text begins "HALLO".
QByteArray Program() {
  // 256 bytes fill 1000h to 10FFh, the range in the file name the tests give this program; the
  // zeros are the NOPs.
  QByteArray bytes(256, '\0');
  bytes[0] = static_cast<char>(0xC3);
  bytes[1] = 0x00;
  // The Z80 stores an address low byte first, so 00h 10h after the C3h reads as 1000h.
  bytes[2] = 0x10;
  // Five bytes replace five, so the length stays 256; the text lands at 1000h + 16 = 1010h.
  bytes.replace(16, 5, "HALLO");
  return bytes;
}

// The enabled actions' texts of a menu, separators left out.
QStringList EnabledTexts(const QMenu* menu) {
  QStringList texts;
  for (const QAction* action : menu->actions()) {
    if (!action->isSeparator() && action->isEnabled()) texts << action->text();
  }
  return texts;
}

// Compares the whole text, trailing dots included, and returns null when no action has it; callers
// that trigger the result at once rely on the item being in the menu.
QAction* ActionOf(const QMenu* menu, const QString& text) {
  for (QAction* action : menu->actions()) {
    if (action->text() == text) return action;
  }
  return nullptr;
}

// The whole screen, popups included, when SEKTORIX_SCREENSHOT_DIR names a
// folder and the platform has a screen.
void ScreenShot(const QString& name) {
  const QString dir = qEnvironmentVariable("SEKTORIX_SCREENSHOT_DIR");
  QScreen* screen = QGuiApplication::primaryScreen();
  // Without the variable or a screen this does nothing, so no test result depends on pictures
  // being taken.
  if (dir.isEmpty() || screen == nullptr) return;
  // Window id 0 stands for the whole screen, which is what brings the popup and the window behind
  // it into one picture.
  screen->grabWindow(0).save(dir + "/" + name + ".png");
}

// Delivers a drag of `urls` entering `target` and its drop; whether both
// were accepted.
bool Drop(QWidget* target, const QList<QUrl>& urls) {
  // May live on the stack: sendEvent() returns only after the event has been handled, so the data
  // outlives both deliveries.
  QMimeData mime;
  mime.setUrls(urls);
  const QPoint pos = target->rect().center();
  QDragEnterEvent enter(pos, Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(target, &enter);
  // As in a real drag, a target that refuses the enter event gets no drop.
  if (!enter.isAccepted()) return false;
  QDropEvent drop(QPointF(pos), Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(target, &drop);
  return drop.isAccepted();
}

// In the viewport's coordinates, so clicks and events at this point must go to list->viewport()
// and not to the list itself.
QPoint RowCenter(QListWidget* list, int row) {
  return list->visualItemRect(list->item(row)).center();
}

}  // namespace

// QtTest runs the private slots in order on one object, so dir_ is shared between them. Each test
// names its own image file there; input files of the same name are written again with the same
// bytes, so no test needs another to have run first.
class BatchTest : public QObject {
  Q_OBJECT

 private:
  // Deletes the folder with its media and input files when the test object goes.
  QTemporaryDir dir_;

  // Returns a null string when the write fails; it does not fail the test itself.
  QString Write(const QString& name, const QByteArray& bytes) {
    const QString path = dir_.filePath(name);
    return WriteFile(path, bytes) ? path : QString();
  }

  // A fresh medium with the given files added to the DVHD area.
  std::unique_ptr<WindowSession> Start(const QString& name, const QStringList& files) {
    const std::string path = dir_.filePath(name).toStdString();
    // Failures come back as null because QVERIFY holds a plain return and cannot stand in a
    // function with a result; the callers check the pointer.
    if (!MakeMedium(path, 122, MachineType::kLlc2)) return nullptr;
    auto session = std::make_unique<WindowSession>(std::vector<std::string>{path});
    session->Start();
    // Adds through the dialog's logic without showing its window, in the order given, so the first
    // file becomes row 0.
    for (const QString& file : files) {
      ImportDialog add(session->app);
      add.SetPath(QFile::encodeName(file).toStdString());
      if (!add.Add()) return nullptr;
    }
    // The files were added behind the window's back, so its lists must be refreshed before a test
    // reads rows from them.
    session->window.UpdateAll();
    return session;
  }

 private slots:
  void initTestCase() {
    // Native choosers have no Qt widgets for the handlers to find and fill in, so Qt's own are
    // forced before the first one opens.
    QCoreApplication::setAttribute(Qt::AA_DontUseNativeDialogs);
    QVERIFY(dir_.isValid());
  }

  void SelectionAndContextMenuMarkSeveralFiles() {
    auto session =
        Start("select.img", {Write("A_1000_10FF_1000.BIN", Program()),
                             Write("B_2000_20FF_2000.BIN", QByteArray(256, 'b')),
                             Write("C_3000_30FF_3000.BIN", QByteArray(256, 'c'))});
    QVERIFY(session != nullptr);
    MainWindow& window = session->window;
    QListWidget* list = window.page_list(Page::kDvhd);
    QCOMPARE(list->count(), 3);
    // A reference, so each comparison below reads the selection as it stands after the latest key
    // or click.
    const PageState& state = session->app.ui().page(Page::kDvhd);

    // Ctrl+A, then a click and a Shift click.
    list->setFocus();
    QTest::keyClick(list, Qt::Key_A, Qt::ControlModifier);
    QCOMPARE(state.selection, (std::vector<int>{0, 1, 2}));
    // The plain click drops the Ctrl+A selection and makes row 0 the anchor; the Shift click then
    // extends from there to row 1, giving {0, 1}.
    QTest::mouseClick(list->viewport(), Qt::LeftButton, Qt::NoModifier,
                      RowCenter(list, 0));
    QTest::mouseClick(list->viewport(), Qt::LeftButton, Qt::ShiftModifier,
                      RowCenter(list, 1));
    QCOMPARE(state.selection, (std::vector<int>{0, 1}));
    // The selection is kept in the page state and in the list widget; both must agree.
    QCOMPARE(window.SelectedRows(Page::kDvhd), (std::vector<int>{0, 1}));

    // The menu key opens the menu at the selection.
    const QPoint at = RowCenter(list, 1);
    QContextMenuEvent key(QContextMenuEvent::Keyboard, at,
                          list->viewport()->mapToGlobal(at));
    QApplication::sendEvent(list->viewport(), &key);
    QTRY_VERIFY(qobject_cast<QMenu*>(QApplication::activePopupWidget()) != nullptr);
    auto* popup = qobject_cast<QMenu*>(QApplication::activePopupWidget());
    // Gives the popup time to paint before the pictures are taken.
    QTest::qWait(100);
    ScreenShot("context-menu-screen");
    Shot(popup, "context-menu");
    // The order counts as well as the texts. "Anzeigen", which the viewer test triggers for a
    // single file, must not be enabled for two.
    QCOMPARE(
        EnabledTexts(popup),
        (QStringList{"Extrahieren...", "Als PNG speichern...", "Als Text speichern...",
                     QString::fromUtf8("Löschen (Markierung setzen)"),
                     "Alle extrahieren..."}));
    popup->close();

    // "Löschen (Markierung setzen)": one question, then the summary.
    std::unique_ptr<QMenu> menu(window.BuildContextMenu(Page::kDvhd));
    QString question, summary;
    OnModalOf<QMessageBox>([&](QMessageBox* box) {
      question = box->text();
      OnModalOf<QMessageBox>([&](QMessageBox* end) {
        summary = end->text();
        PressBoxButton(end, "OK");
      });
      // The handler for the summary is already armed here, because this press lets the action run
      // on to that box.
      PressBoxButton(box, "&Ja");
    });
    ActionOf(menu.get(), QString::fromUtf8("Löschen (Markierung setzen)"))->trigger();
    QTRY_VERIFY(!summary.isEmpty());
    // Waits until the boxes are really closed, so that the rows below are read after the action
    // has ended.
    QTRY_VERIFY(QApplication::activeModalWidget() == nullptr);
    QCOMPARE(question, QString::fromUtf8("Für 2 Dateien die Löschmarkierung setzen?"));
    QVERIFY2(
        summary.startsWith(QString::fromUtf8("2 Dateien mit Löschmarkierung versehen")),
        qPrintable(summary));
    // The fifth character of a line holds the deletion mark; the third file was not selected and
    // must keep its blank.
    QCOMPARE(list->item(0)->text().mid(4, 1), QString("*"));
    QCOMPARE(list->item(1)->text().mid(4, 1), QString("*"));
    QCOMPARE(list->item(2)->text().mid(4, 1), QString(" "));
  }

  // The action chosen with the mouse in a shown menu runs once the menu has
  // closed and been deleted, not inside its mouse handler: its dialogs,
  // chooser and boxes run their own loops (under the sanitizers, an action
  // run inside the handler corrupted the heap).
  void AnItemChosenInTheShownMenuRunsAfterTheMenuHasClosed() {
    auto session =
        Start("menu.img", {Write("A_1000_10FF_1000.BIN", Program()),
                           Write("B_2000_20FF_2000.BIN", QByteArray(256, 'b')),
                           Write("C_3000_30FF_3000.BIN", QByteArray(256, 'c'))});
    QVERIFY(session != nullptr);
    QListWidget* list = session->window.page_list(Page::kDvhd);
    list->setFocus();
    QTest::keyClick(list, Qt::Key_A, Qt::ControlModifier);
    // With all three lines selected, both items cover the same files, so one set of expectations
    // serves both passes.
    for (const char* item : {"Extrahieren...", "Alle extrahieren..."}) {
      // A new folder for each pass, so the three files counted at the end cannot be left over from
      // the pass before.
      QTemporaryDir out;
      QVERIFY(out.isValid());
      const QPoint at = RowCenter(list, 1);
      QContextMenuEvent right(QContextMenuEvent::Mouse, at,
                              list->viewport()->mapToGlobal(at));
      QApplication::sendEvent(list->viewport(), &right);
      QTRY_VERIFY(qobject_cast<QMenu*>(QApplication::activePopupWidget()) != nullptr);
      // A QPointer turns null when the menu is deleted, which lets the handler below test for that
      // without touching a dead object.
      QPointer<QMenu> menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
      QAction* action = ActionOf(menu, QString::fromUtf8(item));
      QVERIFY(action != nullptr);

      bool menu_gone = false;
      QString summary;
      OnModalOf<BatchExportWindow>([&](BatchExportWindow* w) {
        // Noted on entering the export window, the moment that matters: later the menu would be
        // gone in either case.
        menu_gone = menu.isNull() && QApplication::activePopupWidget() == nullptr;
        OnModalOf<QFileDialog>(
            [&](QFileDialog* chooser) { gui_testing::AcceptPath(chooser, out.path()); });
        w->choose_button()->click();
        OnModalOf<QMessageBox>([&](QMessageBox* end) {
          summary = end->text();
          PressBoxButton(end, "OK");
        });
        w->extract_button()->click();
      });
      // A real click at the item's place goes through the menu's own mouse handling, which
      // trigger() would bypass.
      QTest::mouseClick(menu, Qt::LeftButton, Qt::NoModifier,
                        menu->actionGeometry(action).center());
      QTRY_VERIFY(!summary.isEmpty());
      QTRY_VERIFY(QApplication::activeModalWidget() == nullptr);
      QVERIFY2(menu_gone, item);
      QVERIFY2(summary.startsWith("3 Dateien extrahiert\n"), qPrintable(summary));
      QCOMPARE(QDir(out.path()).entryList(QDir::Files).size(), 3);
    }
  }

  void ADropOfSeveralFilesWithARefusalEndsWithASummary() {
    auto session = Start("drop.img", {});
    QVERIFY(session != nullptr);
    QListWidget* list = session->window.page_list(Page::kDvhd);
    // The refused file stands in the middle, so the run has to carry on past it. Its only line is
    // the Intel HEX end record: no data, type 01, checksum FFh.
    const QList<QUrl> urls = {
        QUrl::fromLocalFile(Write("A_1000_10FF_1000.BIN", Program())),
        QUrl::fromLocalFile(Write("X.HEX", ":00000001FF\r\n")),
        QUrl::fromLocalFile(Write("C_3000_30FF_3000.BIN", QByteArray(256, 'c')))};

    QString position, refusal, summary;
    bool all_on = false;
    OnModalOf<ImportWindow>([&](ImportWindow* w) {
      Shot(w, "add-dialog-batch");
      position = w->position_label()->text();
      all_on = w->all_button()->isEnabled();
      OnModalOf<QMessageBox>([&](QMessageBox* box) {
        refusal = box->text();
        OnModalOf<QMessageBox>([&](QMessageBox* end) {
          Shot(end, "drop-summary");
          summary = end->text();
          PressBoxButton(end, "OK");
        });
        PressBoxButton(box, "OK");
      });
      w->all_button()->click();
    });
    QVERIFY(Drop(list->viewport(), urls));
    QTRY_VERIFY(!summary.isEmpty());
    QTRY_VERIFY(QApplication::activeModalWidget() == nullptr);

    QCOMPARE(position, QString("Datei 1 von 3"));
    QVERIFY(all_on);
    QCOMPARE(refusal, QString("Intel-HEX-Dateien können nicht hinzugefügt werden."));
    // The refused file is listed first although it was dropped second; the added ones follow in
    // the order of the drop.
    QCOMPARE(summary, QString::fromUtf8("2 Dateien hinzugefügt, 1 übersprungen\n\n"
                                        "X.HEX: übersprungen: Intel-HEX-Dateien können "
                                        "nicht hinzugefügt werden.\n"
                                        "A_1000_10FF_1000.BIN: hinzugefügt\n"
                                        "C_3000_30FF_3000.BIN: hinzugefügt"));
    QCOMPARE(list->count(), 2);
    // Row 1 is the third file dropped, so the refusal left no line of its own.
    QCOMPARE(list->item(1)->text().mid(6, 2), QString("C "));
  }

  void TheCpmAddQuestionOffersAcceptAll() {
    const std::string path = dir_.filePath("cpm.img").toStdString();
    QVERIFY(MakeMedium(path, 122, MachineType::kLlc2));
    // Written into the image before the session opens it, so the window finds the file when it
    // reads the medium.
    QVERIFY(gui_testing::WriteCpmFiles(path, 122, {{0, "HELLO   COM", 10, 16, 1}}));
    WindowSession session({path});
    session.Start();
    // Drive C must be chosen before the drop, as the files go to the drive the list shows.
    session.window.page_button(Page::kCpm, button::kDriveC)->click();
    QListWidget* list = session.window.page_list(Page::kCpm);
    const QList<QUrl> urls = {
        QUrl::fromLocalFile(Write("EINS.DAT", QByteArray(300, '1'))),
        QUrl::fromLocalFile(Write("ZWEI.DAT", QByteArray(200, '2')))};

    QStringList buttons;
    QString summary;
    OnModalOf<QMessageBox>([&](QMessageBox* box) {
      for (const QAbstractButton* button : box->buttons()) buttons << button->text();
      QTest::qWait(100);
      Shot(box, "cpm-add-accept-all");
      OnModalOf<QMessageBox>([&](QMessageBox* end) {
        summary = end->text();
        PressBoxButton(end, "OK");
      });
      PressBoxButton(box, QString::fromUtf8("Alle übernehmen"));
    });
    QVERIFY(Drop(list->viewport(), urls));
    QTRY_VERIFY(!summary.isEmpty());
    QTRY_VERIFY(QApplication::activeModalWidget() == nullptr);
    QVERIFY(buttons.contains(QString::fromUtf8("Alle übernehmen")));
    QVERIFY(buttons.contains("&Ja") && buttons.contains("&Nein"));
    // No question for ZWEI.DAT: the next box was the summary.
    QVERIFY2(summary.startsWith(QString::fromUtf8("2 Dateien hinzugefügt\n")),
             qPrintable(summary));
    // HELLO.COM, which was there before, and the two dropped files.
    QCOMPARE(list->count(), 3);
  }

  void ExtractAllWritesEveryFileIntoTheFolder() {
    auto session =
        Start("extract.img", {Write("A_1000_10FF_1000.BIN", Program()),
                              Write("B_2000_20FF_2000.BIN", QByteArray(256, 'b'))});
    QVERIFY(session != nullptr);
    QTemporaryDir out;
    QVERIFY(out.isValid());
    // Set beforehand, so the export window opens with a folder and the test needs no chooser.
    session->app.export_folder() = QFile::encodeName(out.path()).toStdString();

    QString prompt, format, summary;
    OnModalOf<BatchExportWindow>([&](BatchExportWindow* w) {
      Shot(w, "extract-several");
      prompt = w->prompt_label()->text();
      format = w->format_combo()->currentText();
      OnModalOf<QMessageBox>([&](QMessageBox* end) {
        summary = end->text();
        PressBoxButton(end, "OK");
      });
      w->extract_button()->click();
    });
    std::unique_ptr<QMenu> menu(session->window.BuildContextMenu(Page::kDvhd));
    // No line has been selected: this item takes the whole list.
    ActionOf(menu.get(), "Alle extrahieren...")->trigger();
    QTRY_VERIFY(!summary.isEmpty());
    QTRY_VERIFY(QApplication::activeModalWidget() == nullptr);
    QCOMPARE(prompt, QString("2 Dateien extrahieren nach:"));
    QCOMPARE(format, QString("wie vorgeschlagen"));
    QVERIFY2(summary.startsWith("2 Dateien extrahiert\n"), qPrintable(summary));
    // entryList() sorts by name, so the order is fixed; the names must come back with the same
    // addresses they were added with.
    QCOMPARE(QDir(out.path()).entryList(QDir::Files),
             (QStringList{"A_1000_10FF_1000.BIN", "B_2000_20FF_2000.BIN"}));

    // Both lines dragged out: one URL each.
    std::unique_ptr<QMimeData> mime(session->window.DragData(Page::kDvhd, {0, 1}));
    QVERIFY(mime != nullptr);
    QCOMPARE(mime->urls().size(), 2);
    QCOMPARE(mime->urls()[1].fileName(), QString("B_2000_20FF_2000.BIN"));
    // The dragged URLs must point to files that already exist on disk when the drag data is handed
    // out.
    QVERIFY(QFile::exists(mime->urls()[1].toLocalFile()));
  }

  void TheViewerSwitchesBetweenItsViews() {
    auto session = Start("viewer.img", {Write("A_1000_10FF_1000.BIN", Program())});
    QVERIFY(session != nullptr);
    QListWidget* list = session->window.page_list(Page::kDvhd);
    list->setCurrentRow(0);

    // A text (type T) opens in the Text view.
    {
      // Mixes CR LF, a lone CR and a lone LF; each ends one line, and the empty line counts, which
      // makes the six lines checked below.
      const QByteArray text(
          "Sektorix liest Z80-Code und Text.\r\n\r\n"
          "Zeile 3\tmit Tabulator\r\nZeile 4 endet mit CR\r"
          "Zeile 5 endet mit LF\n\x01 ein Steuerzeichen\r\n");
      // The end address is inclusive, hence the - 1: the 123 bytes from 2000h end at 2000h + 122 =
      // 207Ah.
      const QString end = QString::number(0x2000 + text.size() - 1, 16).toUpper();
      ImportDialog add(session->app);
      add.SetPath(QFile::encodeName(Write("LIESMICH_2000_" + end + "_2000.BIN", text))
                      .toStdString());
      add.SetTypeIndex(2);  // T
      QVERIFY(add.Add());
      session->window.UpdateAll();
      list->setCurrentRow(1);
      QString view;
      QStringList lines;
      OnModalOf<ViewerWindow>([&](ViewerWindow* w) {
        view = w->view_combo()->currentText();
        lines = gui_testing::ListTexts(w->list());
        QTest::qWait(100);
        Shot(w, "viewer-text");
        w->close_button()->click();
      });
      std::unique_ptr<QMenu> menu(session->window.BuildContextMenu(Page::kDvhd));
      ActionOf(menu.get(), "Anzeigen")->trigger();
      QTRY_VERIFY(QApplication::activeModalWidget() == nullptr);
      QCOMPARE(view, QString("Text"));
      QCOMPARE(lines.size(), 6);
      QCOMPARE(lines[0], QString("Sektorix liest Z80-Code und Text."));
      // The tab shows as one space. It follows seven characters, so a tab stop at column 8 would
      // look the same.
      QCOMPARE(lines[2], QString("Zeile 3 mit Tabulator"));
      // A DVHD text in the LLC2's characters: 01h is a block graphic there.
      QCOMPARE(lines[5], QString::fromUtf8("\u2598 ein Steuerzeichen"));
      // Back to the program, since the menu built below acts on the selected line.
      list->setCurrentRow(0);
    }

    QString first_view, z80_line, text_line, hex_line, z80_header, hex_header;
    OnModalOf<ViewerWindow>([&](ViewerWindow* w) {
      QComboBox* views = w->view_combo();
      first_view = views->currentText();
      // Each view's text is copied before the next switch, because the same list is filled again
      // for every view.
      z80_line = w->list()->item(0)->text();
      z80_header = w->header_label()->text();
      QTest::qWait(100);
      Shot(w, "viewer-z80");
      views->setCurrentIndex(2);
      // setCurrentIndex() alone does not emit activated(), which Qt sends only for a choice by the
      // user, so the test emits it itself.
      emit views->activated(2);
      text_line = w->list()->item(0)->text();
      views->setCurrentIndex(0);
      emit views->activated(0);
      hex_line = w->list()->item(0)->text();
      hex_header = w->header_label()->text();
      w->close_button()->click();
    });
    std::unique_ptr<QMenu> menu(session->window.BuildContextMenu(Page::kDvhd));
    ActionOf(menu.get(), "Anzeigen")->trigger();
    QTRY_VERIFY(QApplication::activeModalWidget() == nullptr);
    QCOMPARE(first_view, QString("Z80-Code"));
    QCOMPARE(z80_line, QString("1000  C3 00 10     JP   1000h"));
    // The Z80 view has no column heading, while the hex view must bring it back after the switch.
    QCOMPARE(z80_header, QString());
    QVERIFY2(text_line.contains("HALLO"), qPrintable(text_line));
    QVERIFY2(hex_line.startsWith("1000:  C3 00 10 00"), qPrintable(hex_line));
    QCOMPARE(hex_header, QString(ViewerDialog::kHeader));
  }
};

}  // namespace sektorix

// Supplies main() with a QApplication, which the widgets need; the moc output is included below
// because the Q_OBJECT class lives in this source file and not in a header.
QTEST_MAIN(sektorix::BatchTest)
#include "batch_test.moc"
