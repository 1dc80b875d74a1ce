// The windows of the CP/M page's dialogs over the real App and an image file
// whose drive C: holds two files: their texts and controls, the enabling
// rules, and that buttons and fields reach the models.
//
// With SEKTORIX_SCREENSHOT_DIR set, the tests save pictures of the windows
// there (the CP/M page with a listed drive among them).
#include "app/window/cpm_dialogs.h"

#include <QAbstractButton>
#include <QFile>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMessageBox>
#include <QPushButton>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>

#include "gui/cpm_dialogs.h"
#include "gui/dvhd_dialogs.h"
#include "tests/gui/gui_fixture.h"

namespace sektorix {
namespace {

using gui_testing::AcceptPath;
using gui_testing::CpmFile;
using gui_testing::DoubleClick;
using gui_testing::LabelTexts;
using gui_testing::ListTexts;
using gui_testing::MakeMedium;
using gui_testing::OnModalOf;
using gui_testing::PressBoxButton;
using gui_testing::Retype;
using gui_testing::RowOf;
using gui_testing::Shot;
using gui_testing::WindowSession;

// The first field is 0 for a live entry; the name is held as in a CP/M directory, eight characters
// plus three for the type, padded with blanks. Ten records of 128 bytes make the 1280 bytes that
// the dump and extract tests count on.
const CpmFile kHello{0, "HELLO   COM", 10, 16, 1};
// 0xE5 in the first field makes this entry one that carries the deletion mark, so it is the
// counterpart to kHello in the mark test and the taken name in the rename test.
const CpmFile kOld{0xE5, "OLD     TXT", 1, 17, 2};

// Presses the button with `text` on the next message box and keeps its
// caption and text.
void AnswerBox(const QString& text, QString* caption, QString* message) {
  // The callback runs only when a later click opens the box, after this function has returned. It
  // therefore copies the text and the two pointers, and the strings they point to must outlive the
  // box.
  OnModalOf<QMessageBox>([=](QMessageBox* box) {
    *caption = box->windowTitle();
    *message = box->text();
    // Buttons are matched by their full text, so `text` has to include the ampersand of the
    // shortcut, as in "&Ja".
    for (QAbstractButton* button : box->buttons()) {
      if (button->text() == text) {
        button->click();
        return;
      }
    }
    // Without a matching button the box is still ended, because an open box would block the click
    // that opened it and the test would hang.
    box->reject();
  });
}

}  // namespace

// Each private slot below is run by Qt Test as a test of its own. A test arms a callback with
// OnModalOf, then triggers the window; the trigger returns only after the modal windows have
// closed. Callbacks therefore store what they see in locals, and the checks follow afterwards,
// since a failing QVERIFY inside a lambda would leave only the lambda.
class CpmDialogsTest : public QObject {
  Q_OBJECT

 private:
  // All tests share this directory, so each one uses its own image name and never meets the
  // changes of another. The directory is removed together with the test object.
  QTemporaryDir dir_;

  // A session on a fresh medium whose drive C: holds HELLO.COM and the
  // marked OLD.TXT, with drive C: listed.
  std::unique_ptr<WindowSession> SessionWithFiles(const QString& name) {
    // The image is made and filled before the session gets its path. Failures are reported as a
    // null pointer, which callers must check first: QVERIFY returns without a value and cannot be
    // used in a function that returns one.
    const std::string path = dir_.filePath(name).toStdString();
    if (!MakeMedium(path, 122, MachineType::kLlc2) ||
        !gui_testing::WriteCpmFiles(path, 122, {kHello, kOld}))
      return nullptr;
    auto session = std::make_unique<WindowSession>(std::vector<std::string>{path});
    session->Start();
    // Tab 1 is the CP/M page; its drive buttons and list are used by all callers.
    session->window.tabs()->setCurrentIndex(1);
    QPushButton* c = session->window.page_button(Page::kCpm, button::kDriveC);
    // A click on a disabled button does nothing, so without this check a drive that was not
    // recognised would only show up later as missing rows.
    if (!c->isEnabled()) return nullptr;
    c->click();
    return session;
  }

 private slots:
  void initTestCase() {
    // Qt's own file dialog is made of widgets that the tests can find and fill in; a native one
    // would be out of their reach. The attribute has to be set before the first dialog is created.
    QCoreApplication::setAttribute(Qt::AA_DontUseNativeDialogs);
    QVERIFY(dir_.isValid());
  }

  void ActionDialogOffersTheMatchingMarkButton() {
    auto session = SessionWithFiles("mark.img");
    QVERIFY(session != nullptr);
    QListWidget* list = session->window.page_list(Page::kCpm);
    // The list keeps the blanks of the directory name and adds a dot, giving "HELLO   .COM", while
    // the dialogs show the short form "HELLO.COM". Searches in the list need the padded form.
    const int hello = RowOf(list, "HELLO   .COM");
    QVERIFY(hello >= 0);

    // A live file: only "löschen" of the two; Yes to the question marks it.
    QString title, name, box_caption, box_text;
    QStringList labels, buttons;
    // Each flag starts with the opposite of the value expected, so the checks also fail if the
    // callback never ran.
    bool delete_on = false, undelete_on = true, focus_on_cancel = false;
    bool closed_after = false;
    OnModalOf<CpmActionWindow>([&](CpmActionWindow* w) {
      Shot(w, "cpm-action-dialog");
      title = w->windowTitle();
      labels = LabelTexts(w);
      name = w->name_label()->text();
      for (QPushButton* b :
           {w->dump_button(), w->extract_button(), w->delete_button(),
            w->undelete_button(), w->rename_button(), w->cancel_button()})
        buttons << b->text();
      delete_on = w->delete_button()->isEnabled();
      undelete_on = w->undelete_button()->isEnabled();
      focus_on_cancel = w->focusWidget() == w->cancel_button();
      // The answer has to be armed before the click, because click() comes back only once the
      // question has been closed.
      AnswerBox("&Ja", &box_caption, &box_text);
      w->delete_button()->click();
      // Read after the question has been answered, this shows that the action window closes itself
      // once the action is done.
      closed_after = !w->isVisible();
    });
    DoubleClick(list, hello);
    QVERIFY(QApplication::activeModalWidget() == nullptr);
    QCOMPARE(title, QString("Welche Aktion?"));
    QVERIFY(labels.contains("mit Datei:"));
    QCOMPARE(name, QString("HELLO.COM"));
    QCOMPARE(buttons, (QStringList{"&DUMP zeigen", "&extrahieren",
                                   QString::fromUtf8("&löschen (Markierung setzen)"),
                                   "&wiederherstellen", "&umbenennen", "&abbrechen"}));
    QVERIFY(delete_on);
    QVERIFY(!undelete_on);
    QVERIFY(focus_on_cancel);
    QVERIFY(closed_after);
    QCOMPARE(box_caption, QString::fromUtf8("Löschmarkierung setzen?"));
    QCOMPARE(box_text, QString("HELLO.COM"));
    // Column 4 of a line holds the mark, a star or a blank, and the name starts at column 6. The
    // row is looked up again instead of reusing `hello`, so the check does not depend on its
    // position.
    QCOMPARE(list->item(RowOf(list, "HELLO   .COM"))->text().at(4), QChar('*'));

    // A marked file: only "wiederherstellen", which removes the mark.
    const int old = RowOf(list, "OLD     .TXT");
    QVERIFY(old >= 0);
    // The flags are turned round again for the second window, where the enabled button is the
    // other one.
    delete_on = true;
    undelete_on = false;
    OnModalOf<CpmActionWindow>([&](CpmActionWindow* w) {
      delete_on = w->delete_button()->isEnabled();
      undelete_on = w->undelete_button()->isEnabled();
      AnswerBox("&Ja", &box_caption, &box_text);
      w->undelete_button()->click();
    });
    DoubleClick(list, old);
    QVERIFY(QApplication::activeModalWidget() == nullptr);
    QVERIFY(!delete_on);
    QVERIFY(undelete_on);
    QCOMPARE(box_caption, QString::fromUtf8("Löschmarkierung entfernen?"));
    QCOMPARE(list->item(RowOf(list, "OLD     .TXT"))->text().at(4), QChar(' '));

    // "&abbrechen" and the close box change nothing.
    QStringList lines;
    // This copy of all lines is the state that both ways out of the dialog must leave untouched.
    for (int i = 0; i < list->count(); ++i) lines << list->item(i)->text();
    for (bool close_box : {false, true}) {
      OnModalOf<CpmActionWindow>([&](CpmActionWindow* w) {
        if (close_box) {
          w->close();
        } else {
          w->cancel_button()->click();
        }
      });
      // Any row would do here, as nothing may change; row 0 exists because the drive holds two
      // files.
      DoubleClick(list, 0);
      QVERIFY(QApplication::activeModalWidget() == nullptr);
      QStringList after;
      for (int i = 0; i < list->count(); ++i) after << list->item(i)->text();
      QCOMPARE(after, lines);
    }
  }

  // Every action on a file in the middle of the directory: the window's
  // list is the directory as the medium now holds it, line for line.
  void ListShowsTheDirectoryAfterEveryAction() {
    const std::string path = dir_.filePath("actions.img").toStdString();
    QVERIFY(MakeMedium(path, 122, MachineType::kLlc2));
    // Three live files put README.TXT in row 1 with a neighbour on either side, so an action that
    // touches the wrong line or reorders the list becomes visible.
    QVERIFY(gui_testing::WriteCpmFiles(path, 122,
                                       {kHello, CpmFile{0, "README  TXT", 2, 17, 5},
                                        CpmFile{0, "DATA    DAT", 3, 18, 7}}));
    WindowSession session({path});
    session.Start();
    MainWindow& window = session.window;
    window.tabs()->setCurrentIndex(1);
    window.page_button(Page::kCpm, button::kDriveC)->click();
    QListWidget* list = window.page_list(Page::kCpm);
    QCOMPARE(list->count(), 3);
    // What a fresh listing of the drive shows.
    auto listed_again = [&] {
      QPushButton* d = window.page_button(Page::kCpm, button::kDriveD);
      QPushButton* c = window.page_button(Page::kCpm, button::kDriveC);
      // The lines are taken before the drive buttons are clicked, since the clicks replace them by
      // a new listing.
      const QStringList shown = ListTexts(list);
      d->click();
      c->click();
      // If the two listings differ, the result starts with an extra "stale:" line. It can then
      // equal neither the old nor the new list, so the caller's QCOMPARE fails in whichever order
      // its two arguments are evaluated.
      const QStringList fresh = ListTexts(list);
      // Listing again must not be what brings the window up to date.
      return shown == fresh ? fresh : QStringList{"stale:"} + shown;
    };
    auto line = [&](int row) { return list->item(row)->text(); };

    // Rename.
    OnModalOf<CpmActionWindow>([](CpmActionWindow* action) {
      OnModalOf<CpmNameWindow>([](CpmNameWindow* w) {
        // Only the name is replaced; the type field keeps TXT, which gives LIESMICH.TXT. With
        // eight characters the new name fills its field, so no blanks come before the dot.
        Retype(w->name_edit(), "LIESMICH");
        w->rename_button()->click();
      });
      action->rename_button()->click();
    });
    DoubleClick(list, 1);
    QVERIFY(QApplication::activeModalWidget() == nullptr);
    // From column 6, 12 characters cover the name: 8 for the name, 1 for the dot and 3 for the
    // type.
    QCOMPARE(line(1).mid(6, 12), QString("LIESMICH.TXT"));
    QCOMPARE(ListTexts(list), listed_again());

    // Set the mark, then remove it.
    for (const QString& mark : {QString("*"), QString(" ")}) {
      OnModalOf<CpmActionWindow>([](CpmActionWindow* action) {
        OnModalOf<QMessageBox>([](QMessageBox* box) { PressBoxButton(box, "&Ja"); });
        // The enabled button is the one that fits the file's state, so the same callback sets the
        // mark in the first pass and removes it in the second.
        QPushButton* button = action->delete_button()->isEnabled()
                                  ? action->delete_button()
                                  : action->undelete_button();
        button->click();
      });
      DoubleClick(list, 1);
      QVERIFY(QApplication::activeModalWidget() == nullptr);
      QCOMPARE(line(1).mid(4, 1), mark);
      QCOMPARE(line(1).mid(6, 12), QString("LIESMICH.TXT"));
      QCOMPARE(ListTexts(list), listed_again());
    }

    // Save as a PC file: the directory and the list stay as they are.
    QTemporaryDir out;
    QVERIFY(out.isValid());
    const QStringList before_save = ListTexts(list);
    // Four windows follow one another: action, folder chooser, question and closing message. Each
    // callback arms the next one before it presses the button that leads there.
    OnModalOf<CpmActionWindow>([&out](CpmActionWindow* action) {
      OnModalOf<QFileDialog>([&out](QFileDialog* chooser) {
        OnModalOf<QMessageBox>([](QMessageBox* box) {
          OnModalOf<QMessageBox>([](QMessageBox* done) { done->accept(); });
          PressBoxButton(box, "&Ja");
        });
        AcceptPath(chooser, out.path());
      });
      action->extract_button()->click();
    });
    DoubleClick(list, 1);
    QVERIFY(QApplication::activeModalWidget() == nullptr);
    // The PC file gets the name without padding, and it is the renamed one, so the save works on
    // the current directory entry.
    QVERIFY(QFile::exists(out.filePath("LIESMICH.TXT")));
    QCOMPARE(ListTexts(list), before_save);
    QCOMPARE(ListTexts(list), listed_again());

    // Add a PC file: a new last line.
    const QString added = out.filePath("neu.txt");
    {
      // The inner block closes the file before it is added, so all 300 bytes are on disk by then.
      // 300 is 2 * 128 + 44, which leaves the last CP/M record only partly filled.
      QFile file(added);
      QVERIFY(file.open(QIODevice::WriteOnly));
      QVERIFY(file.write(QByteArray(300, 'n')) == 300);
    }
    OnModalOf<QFileDialog>([&added](QFileDialog* chooser) {
      OnModalOf<QMessageBox>([](QMessageBox* box) { PressBoxButton(box, "&Ja"); });
      AcceptPath(chooser, added);
    });
    // Adding starts from a button of the page and not from a double click, so there is no action
    // window around the chooser.
    window.page_button(Page::kCpm, button::kAddFile)->click();
    QVERIFY(QApplication::activeModalWidget() == nullptr);
    QCOMPARE(list->count(), 4);
    // The PC name neu.txt arrives in capitals and padded to eight characters.
    QCOMPARE(line(3).mid(6, 12), QString("NEU     .TXT"));
    QCOMPARE(ListTexts(list).mid(0, 3), before_save);
    QCOMPARE(ListTexts(list), listed_again());
  }

  void NameDialogTypesCapitalsAndRefusesTakenNames() {
    auto session = SessionWithFiles("rename.img");
    QVERIFY(session != nullptr);
    QListWidget* list = session->window.page_list(Page::kCpm);

    QString title, name, type, message_at_start, typed_name, typed_type, taken, empty;
    QStringList labels;
    int name_max = 0, type_max = 0;
    bool focus_on_name = false, open_after_taken = false, focus_back = false;
    OnModalOf<CpmActionWindow>([&](CpmActionWindow* action) {
      OnModalOf<CpmNameWindow>([&](CpmNameWindow* w) {
        Shot(w, "cpm-name-dialog");
        title = w->windowTitle();
        labels = LabelTexts(w);
        name = w->name_edit()->text();
        type = w->type_edit()->text();
        name_max = w->name_edit()->maxLength();
        type_max = w->type_edit()->maxLength();
        message_at_start = w->message_label()->text();
        focus_on_name = w->focusWidget() == w->name_edit();

        // Small letters go in so that the texts read back show whether the fields turn them into
        // capitals.
        Retype(w->name_edit(), "old");
        Retype(w->type_edit(), "txt");
        typed_name = w->name_edit()->text();
        typed_type = w->type_edit()->text();
        // The focus is moved away first; otherwise finding it on the name field after the refusal
        // would prove nothing.
        w->type_edit()->setFocus();
        w->rename_button()->click();  // OLD.TXT: only a marked entry has it
        taken = w->message_label()->text();
        open_after_taken = w->isVisible();
        focus_back = w->focusWidget() == w->name_edit();

        // The type is still TXT here, so the refusal is due to the empty name alone.
        Retype(w->name_edit(), "");
        w->rename_button()->click();
        empty = w->message_label()->text();

        // The type typed earlier still stands, which is why the file ends up as NEU.TXT and not
        // NEU.COM.
        Retype(w->name_edit(), "neu");
        w->rename_button()->click();
      });
      action->rename_button()->click();
    });
    DoubleClick(list, RowOf(list, "HELLO   .COM"));
    QVERIFY(QApplication::activeModalWidget() == nullptr);
    QCOMPARE(title, QString("Umbenennen: 'HELLO.COM'"));
    for (const char* text : {"neuer Dateiname:", "neuer Dateityp:", "."})
      QVERIFY2(labels.contains(text), text);
    QCOMPARE(name, QString("HELLO"));
    QCOMPARE(type, QString("COM"));
    QCOMPARE(name_max, 8);
    QCOMPARE(type_max, 3);
    QCOMPARE(message_at_start, QString());
    QVERIFY(focus_on_name);
    QCOMPARE(typed_name, QString("OLD"));
    QCOMPARE(typed_type, QString("TXT"));
    QCOMPARE(taken, QString("Name bereits vorhanden, anderen verwenden."));
    QVERIFY(open_after_taken);
    QVERIFY(focus_back);
    QCOMPARE(empty, QString("Kein korrekter Name, Eingabe korrigieren."));
    QVERIFY(RowOf(list, "NEU     .TXT") >= 0);
    // RowOf gives -1 when no line matches: the entry was renamed, not copied.
    QCOMPARE(RowOf(list, "HELLO   .COM"), -1);

    // "&abbrechen" in the name dialog writes nothing.
    OnModalOf<CpmActionWindow>([&](CpmActionWindow* action) {
      OnModalOf<CpmNameWindow>([&](CpmNameWindow* w) {
        // A valid and free name is typed, so that only the cancel button can keep it from being
        // written.
        Retype(w->name_edit(), "XYZ");
        w->cancel_button()->click();
      });
      action->rename_button()->click();
    });
    DoubleClick(list, RowOf(list, "NEU     .TXT"));
    QVERIFY(QApplication::activeModalWidget() == nullptr);
    QVERIFY(RowOf(list, "NEU     .TXT") >= 0);
    QCOMPARE(RowOf(list, "XYZ     .TXT"), -1);
  }

  void DumpShowsTheFileInTheViewer() {
    auto session = SessionWithFiles("dump.img");
    QVERIFY(session != nullptr);
    QListWidget* list = session->window.page_list(Page::kCpm);

    QString title, first, third;
    int count = 0;
    bool action_hidden = false;
    OnModalOf<CpmActionWindow>([&](CpmActionWindow* action) {
      // The outer parameter `action` is captured by value, so the inner callback does not depend
      // on the outer one still running.
      OnModalOf<ViewerWindow>([&, action](ViewerWindow* w) {
        action_hidden = !action->isVisible();
        title = w->windowTitle();
        // The viewer shows 16 bytes to a line, so the 1280 bytes give 80 lines and item 2 starts
        // at byte 32, or 0x20.
        count = w->list()->count();
        first = w->list()->item(0)->text();
        third = w->list()->item(2)->text();
        w->close_button()->click();
      });
      action->dump_button()->click();
    });
    DoubleClick(list, RowOf(list, "HELLO   .COM"));
    QVERIFY(QApplication::activeModalWidget() == nullptr);
    QVERIFY(action_hidden);
    QCOMPARE(title, QString("HELLO.COM"));
    QCOMPARE(count, 1280 / 16);
    // The test bytes rise by 3 from 1, so byte i is 1 + 3 * i until it overflows. Byte 42 is thus
    // 127, or 0x7F, and lies at place 42 - 32 = 10 of the third line.
    QVERIFY2(first.contains("01 04 07 0A"), qPrintable(first));
    // Byte 42 is 0x7F: it stands for itself in the character column.
    QVERIFY2(third.startsWith("0020:  ") && third.mid(57 + 10, 1) == QChar(0x2302),
             qPrintable(third));
    // The next byte is 1 + 3 * 43 = 130, and a dot stands for it. The character column begins at
    // 57, so its place 11 is column 68.
    QCOMPARE(third.mid(57 + 11, 1), QString("."));  // 0x82
  }

  void ExtractWritesThePlainFile() {
    auto session = SessionWithFiles("extract.img");
    QVERIFY(session != nullptr);
    QListWidget* list = session->window.page_list(Page::kCpm);
    QTemporaryDir out;
    QVERIFY(out.isValid());

    // One poll answers every window of the flow; the file goes only into
    // `out` ("Nein" to any other path, then the action dialog is cancelled).
    const QString expected = out.filePath("HELLO.COM");
    // save_caption is also the state of the flow: as long as it is empty the save question has not
    // come up yet, and the action window is answered with extract instead of cancel.
    QString folder_title, save_caption, save_text, done_caption, done_text;
    QTimer poll;
    connect(&poll, &QTimer::timeout, [&] {
      QWidget* modal = QApplication::activeModalWidget();
      // Between two windows there may be no modal one, or one not shown yet; the next tick tries
      // again.
      if (modal == nullptr || !modal->isVisible()) return;
      if (auto* action = qobject_cast<CpmActionWindow*>(modal)) {
        // Queued: the click runs nested windows, the poll must go on.
        QPushButton* button =
            save_caption.isEmpty() ? action->extract_button() : action->cancel_button();
        // The property keeps later ticks from pressing the same button again while the first click
        // is still queued or running.
        if (!button->property("pressed").toBool()) {
          button->setProperty("pressed", true);
          QMetaObject::invokeMethod(button, &QPushButton::click, Qt::QueuedConnection);
        }
      } else if (auto* chooser = qobject_cast<QFileDialog*>(modal)) {
        folder_title = chooser->windowTitle();
        auto* edit = chooser->findChild<QLineEdit*>("fileNameEdit");
        // Without the name field the folder cannot be entered, so the chooser is cancelled to let
        // the flow end.
        if (edit == nullptr) {
          chooser->reject();
          return;
        }
        edit->setText(out.path());
        // accept() is protected in QFileDialog but public in QDialog. The call is virtual, so the
        // file dialog's own version still runs.
        static_cast<QDialog*>(chooser)->accept();
      } else if (auto* box = qobject_cast<QMessageBox*>(modal)) {
        // Both boxes are QMessageBox objects, and only the caption tells the question from the
        // closing message.
        if (box->windowTitle() == "Speichern unter") {
          save_caption = box->windowTitle();
          save_text = box->text();
          const QString answer = save_text == expected ? "&Ja" : "&Nein";
          for (QAbstractButton* button : box->buttons()) {
            if (button->text() == answer) button->click();
          }
        } else {
          done_caption = box->windowTitle();
          done_text = box->text();
          box->accept();
        }
      }
    });
    poll.start(20);
    // This call blocks until the last window is closed, while the timer keeps firing in the nested
    // event loops.
    DoubleClick(list, RowOf(list, "HELLO   .COM"));
    poll.stop();
    QVERIFY(QApplication::activeModalWidget() == nullptr);
    QCOMPARE(folder_title, QString::fromUtf8("Ablageort wählen"));
    QCOMPARE(save_caption, QString("Speichern unter"));
    QCOMPARE(save_text, expected);
    QCOMPARE(done_caption, QString("HELLO.COM"));
    QCOMPARE(done_text, QString("1280 Bytes geschrieben."));
    QFile file(expected);
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QByteArray bytes = file.readAll();
    QCOMPARE(bytes.size(), 1280);
    // The bytes are compared one by one with the generator that filled the image, so a wrong order
    // of blocks would be found as well as a wrong length.
    for (int i = 0; i < bytes.size(); ++i)
      QCOMPARE(static_cast<uint8_t>(bytes[i]), gui_testing::CpmFileByte(kHello, i));
  }

  void CpmPageWithAListedDrive() {
    if (qEnvironmentVariableIsEmpty("SEKTORIX_SCREENSHOT_DIR"))
      QSKIP("only takes the screenshot of the page");
    auto session = SessionWithFiles("shots.img");
    QVERIFY(session != nullptr);
    // The window has to be on the screen before its picture is taken.
    QVERIFY(QTest::qWaitForWindowExposed(&session->window));
    Shot(&session->window, "screenshot-cpm");
  }
};

}  // namespace sektorix

// The macro supplies main() with a QApplication. The moc file is included below it because the
// Q_OBJECT class is defined in this source file and not in a header.
QTEST_MAIN(sektorix::CpmDialogsTest)
#include "cpm_dialogs_test.moc"
