// The windows of the DVHD area's dialogs over the real App and an image
// file: their texts and controls, the enabling rules, and that the buttons
// and fields reach the models (also through nested dialogs).
//
// With SEKTORIX_SCREENSHOT_DIR set, the tests save pictures of the windows
// there.
#include "app/window/dvhd_dialogs.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QFile>
#include <QFileDialog>
#include <QFontInfo>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMessageBox>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <functional>

#include "gui/dvhd_dialogs.h"
#include "gui/metrics.h"
#include "tests/gui/gui_fixture.h"

namespace sektorix {
namespace {

using gui_testing::DoubleClick;
using gui_testing::LabelTexts;
using gui_testing::MakeMedium;
using gui_testing::Retype;
using gui_testing::Shot;
using gui_testing::WindowSession;

// Runs `action` once the modal window on top is a W (polling for ~5 s).
template <typename W>
void OnWindow(std::function<void(W*)> action, int tries = 500) {
  // A modal dialog runs its own event loop, so a timer set before the blocking call fires inside
  // it. Each attempt is a new single-shot timer: 500 tries of 10 ms make the 5 s.
  QTimer::singleShot(10, [action = std::move(action), tries]() mutable {
    QWidget* modal = QApplication::activeModalWidget();
    W* window = qobject_cast<W*>(modal);
    // A modal window of another type is left alone and polled again. Handlers for different window
    // types can therefore wait side by side, each for its own window.
    if (window != nullptr && window->isVisible()) {
      // The action may open a further modal window and block here until that one ends; handlers it
      // scheduled before then run in the inner event loop.
      action(window);
    } else if (tries > 0) {
      // When the tries are used up the action is dropped silently. A test notices this because its
      // variables still hold their start values.
      OnWindow<W>(std::move(action), tries - 1);
    }
  });
}

// Presses the message box button with `text` on the next message box and
// keeps its caption and text.
void AnswerBox(const QString& text, QString* caption, QString* message,
               std::function<void()> before = nullptr) {
  // The lambda copies the two pointers, so the strings behind them must live until the box has
  // been answered.
  OnWindow<QMessageBox>([=](QMessageBox* box) {
    *caption = box->windowTitle();
    *message = box->text();
    // This runs before the click, so a handler for a box that the click leads to is already
    // waiting when it opens.
    if (before) before();
    for (QAbstractButton* button : box->buttons()) {
      if (button->text() == text) {
        button->click();
        return;
      }
    }
    // Without a matching button the box is still closed; otherwise the modal call would never
    // return and the test would hang.
    box->reject();
  });
}

// Picks `path` in the next file dialog, or cancels it when empty.
void PickFile(const QString& path) {
  OnWindow<QFileDialog>([path](QFileDialog* dialog) {
    if (path.isEmpty()) {
      dialog->reject();
      return;
    }
    // Typing the path is reliable; selectFile() races the dialog's own
    // loading of the folder.
    auto* edit = dialog->findChild<QLineEdit*>("fileNameEdit");
    // The field is found by its object name inside Qt's own file dialog. A native dialog has no
    // such child, which is why initTestCase() turns native dialogs off.
    if (edit == nullptr) {
      dialog->reject();
      return;
    }
    edit->setText(path);
    // accept() is protected in QFileDialog but public in QDialog, hence the cast. The call is
    // virtual and still reaches the file dialog's own version, which takes the typed path.
    static_cast<QDialog*>(dialog)->accept();
  });
}

// The texts keep the order of the entries, so a comparison also covers which index stands for
// which choice.
QStringList ComboTexts(const QComboBox* combo) {
  QStringList texts;
  for (int i = 0; i < combo->count(); ++i) texts << combo->itemText(i);
  return texts;
}

// The models give UTF-8 strings, and fromStdString() decodes them as such, umlauts included.
QStringList Utf8List(const std::vector<std::string>& texts) {
  QStringList out;
  for (const std::string& text : texts) out << QString::fromStdString(text);
  return out;
}

bool WriteFile(const QString& path, const QByteArray& bytes) {
  QFile file(path);
  // A short write counts as a failure. The file is closed by its destructor on return, so the
  // bytes are there for the next reader.
  return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

// Adds a PC file to the medium through the add dialog's model.
bool AddFile(App& app, const QString& path) {
  // This goes past the windows: the model writes to the medium, but a list on screen shows the
  // file only after UpdateAll().
  ImportDialog dialog(app);
  dialog.SetPath(QFile::encodeName(path).toStdString());
  return dialog.Add();
}

}  // namespace

// The tests share only the folder and the test file. Each one makes a medium under a name of its
// own, so none depends on what another left behind. The usual pattern is to schedule handlers,
// open the dialog with a blocking click, copy its state inside the handler and compare after the
// click has returned.
class DvhdDialogsTest : public QObject {
  Q_OBJECT

 private:
  // The folder is deleted with its contents when the test object goes, so the media and PC files
  // need no cleaning up.
  QTemporaryDir dir_;
  // The name carries the load, end and start address in hex. 1FFF - 1000 + 1 = 1000 hex, which is
  // 4096 bytes, so the size agrees with the name and adding the file raises no question.
  QString bin_;  // TEST_1000_1FFF_1000.BIN, 4096 bytes

  // A fresh 122 MiB LLC2 medium.
  std::string NewMedium(const QString& name) {
    const std::string path = dir_.filePath(name).toStdString();
    // An empty path tells the caller that the medium could not be made.
    if (!MakeMedium(path, 122, MachineType::kLlc2)) return {};
    return path;
  }

  // A session on a fresh medium holding the test file.
  std::unique_ptr<WindowSession> SessionWithFile(const QString& name) {
    auto session =
        std::make_unique<WindowSession>(std::vector<std::string>{NewMedium(name)});
    session->Start();
    // A null session means the file could not be added; the tests check for it before they touch
    // the window.
    if (!AddFile(session->app, bin_)) return nullptr;
    session->window.UpdateAll();
    return session;
  }

 private slots:
  void initTestCase() {
    // The handlers look for QMessageBox and QFileDialog widgets and reach into them, so the
    // dialogs must be drawn by Qt and not by the platform.
    QCoreApplication::setAttribute(Qt::AA_DontUseNativeDialogs);
    QVERIFY(dir_.isValid());
    bin_ = dir_.filePath("TEST_1000_1FFF_1000.BIN");
    QByteArray data(4096, '\0');
    // Byte i holds the low byte of i * 7, so the file begins 00 07 0E 15, which the viewer test
    // looks for in its first line.
    for (int i = 0; i < data.size(); ++i) data[i] = static_cast<char>(i * 7);
    QVERIFY(WriteFile(bin_, data));
  }

  void ActionDialogSetsAndRemovesTheMark() {
    auto session = SessionWithFile("mark.img");
    QVERIFY(session != nullptr);
    MainWindow& window = session->window;
    QListWidget* list = window.page_list(Page::kDvhd);
    QCOMPARE(list->count(), 1);
    // In a list line the name takes columns 6 to 21, padded with blanks to 16 characters.
    QVERIFY(list->item(0)->text().mid(6, 16) == "TEST            ");
    // The line is kept from before the deletion, because setting the mark changes column 4.
    const QString live_line = list->item(0)->text();

    // A live file: "löschen" enabled, "wiederherstellen" not; No keeps the
    // dialog open, Yes marks the file and closes it.
    QString title, name, box_caption, box_text;
    QStringList labels, buttons;
    // The flags start with the opposite of the expected values, so the checks fail if the handler
    // never ran.
    bool delete_on = false, undelete_on = true, focus_on_cancel = false;
    bool open_after_no = false;
    OnWindow<DvhdActionWindow>([&](DvhdActionWindow* w) {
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
      QString ignored_caption, ignored_text;
      // The answer has to be scheduled before the click, as click() does not return until the box
      // is closed.
      AnswerBox("&Nein", &ignored_caption, &ignored_text);
      w->delete_button()->click();
      // By now the box has been answered with No, so this tells whether the dialog survived the
      // refusal.
      open_after_no = w->isVisible();
      AnswerBox("&Ja", &box_caption, &box_text);
      w->delete_button()->click();
    });
    // The action dialog runs inside this call. When it returns, all the steps scheduled above are
    // done and the variables can be compared.
    DoubleClick(list, 0);
    QVERIFY(QApplication::activeModalWidget() == nullptr);
    QCOMPARE(title, QString("Welche Aktion?"));
    QVERIFY(labels.contains("mit Datei:"));
    QCOMPARE(name, QString("TEST            "));
    QCOMPARE(buttons, (QStringList{"&DUMP zeigen", "&extrahieren",
                                   QString::fromUtf8("&löschen (Markierung setzen)"),
                                   "&wiederherstellen", "&umbenennen", "&abbrechen"}));
    QVERIFY(delete_on);
    QVERIFY(!undelete_on);
    QVERIFY(focus_on_cancel);
    QVERIFY(open_after_no);
    QCOMPARE(box_caption, QString::fromUtf8("Löschmarkierung setzen?"));
    // The question shows the first 22 characters of the line, that is up to the end of the name: 6
    // + 16 = 22.
    QCOMPARE(box_text, live_line.left(22));
    // Column 4 holds the deletion mark, '*' for a marked file and a blank for a live one.
    QCOMPARE(list->item(0)->text().at(4), QChar('*'));
    QCOMPARE(window.field(Field::kDeleted)->text(), QString("1"));

    // A marked file: only "wiederherstellen", which restores it at once.
    delete_on = true;
    // Both flags are set to the opposite of what a marked file should give, so that values left
    // from the first round cannot pass.
    undelete_on = false;
    OnWindow<DvhdActionWindow>([&](DvhdActionWindow* w) {
      delete_on = w->delete_button()->isEnabled();
      undelete_on = w->undelete_button()->isEnabled();
      // No AnswerBox() is needed here, because restoring asks no question.
      w->undelete_button()->click();
    });
    DoubleClick(list, 0);
    QVERIFY(QApplication::activeModalWidget() == nullptr);
    QVERIFY(!delete_on);
    QVERIFY(undelete_on);
    QCOMPARE(list->item(0)->text().at(4), QChar(' '));
    QCOMPARE(window.field(Field::kDeleted)->text(), QString("0"));

    // "&abbrechen" and the close box end the dialog without change.
    const QString line = list->item(0)->text();
    for (bool close_box : {false, true}) {
      bool closed = false;
      OnWindow<DvhdActionWindow>([&](DvhdActionWindow* w) {
        if (close_box) {
          w->close();
        } else {
          w->cancel_button()->click();
        }
        // Read inside the handler, this shows that the button or the close box itself ended the
        // dialog; it stays false if the handler never ran.
        closed = !w->isVisible();
      });
      DoubleClick(list, 0);
      QVERIFY(closed);
      QVERIFY(QApplication::activeModalWidget() == nullptr);
      QCOMPARE(list->item(0)->text(), line);
    }
  }

  void RenameDialogTypesCapitalsAndChangesTheType() {
    auto session = SessionWithFile("rename.img");
    QVERIFY(session != nullptr);
    QListWidget* list = session->window.page_list(Page::kDvhd);

    QString title, name, typed;
    QStringList types;
    int max_length = 0, type_index = -1;
    bool action_open_during_rename = false, action_open_after = true;
    OnWindow<DvhdActionWindow>([&](DvhdActionWindow* action) {
      // The inner handler is scheduled from within the outer one, before the click that opens the
      // rename dialog. It polls until that dialog lies on top of the action dialog.
      OnWindow<DvhdRenameWindow>([&](DvhdRenameWindow* w) {
        action_open_during_rename = action->isVisible();
        Shot(w, "rename-dialog");
        title = w->windowTitle();
        name = w->name_edit()->text();
        max_length = w->name_edit()->maxLength();
        types = ComboTexts(w->type_combo());
        type_index = w->type_combo()->currentIndex();
        // The blanks are typed on purpose: the field keeps them, and only the stored name loses
        // the leading one.
        Retype(w->name_edit(), " neu ");
        // The umlaut is sent as a key event carrying its own text, as keyClicks() is meant for
        // characters with an ASCII key. It also shows that capitals are made beyond a to z.
        QTest::sendKeyEvent(QTest::Click, w->name_edit(), Qt::Key_Adiaeresis,
                            QString::fromUtf8("ä"), Qt::NoModifier);
        QTest::keyClicks(w->name_edit(), "b");
        typed = w->name_edit()->text();
        w->type_combo()->setCurrentIndex(2);
        // setCurrentIndex() does not emit activated(), which Qt sends only for a user's choice, so
        // the test emits it itself.
        emit w->type_combo()->activated(2);
        w->rename_button()->click();
      });
      action->rename_button()->click();
      // The click has returned, so the rename dialog is closed; a successful rename ends the
      // action dialog as well.
      action_open_after = action->isVisible();
    });
    DoubleClick(list, 0);
    QVERIFY(QApplication::activeModalWidget() == nullptr);
    QCOMPARE(title, QString("Umbenennen DVHD-File"));
    QCOMPARE(name, QString("TEST            "));
    QCOMPARE(max_length, 16);
    QCOMPARE(types, Utf8List(DvhdTypeChoices()));
    QCOMPARE(type_index, 0);
    QCOMPARE(typed, QString::fromUtf8(" NEU ÄB"));
    QVERIFY(action_open_during_rename);
    QVERIFY(!action_open_after);
    const QString line = list->item(0)->text();
    // The typed " NEU ÄB" is stored without its leading blank and filled up with blanks to 16
    // characters.
    QCOMPARE(line.mid(6, 16), QString::fromUtf8("NEU ÄB          "));
    // Column 45 holds the letter of the file type; the entry with index 2 gives 'T'.
    QCOMPARE(line.at(45), QChar('T'));

    // "&abbrechen" in the rename dialog changes nothing and ends both.
    OnWindow<DvhdActionWindow>([&](DvhdActionWindow* action) {
      OnWindow<DvhdRenameWindow>([&](DvhdRenameWindow* w) {
        // The name differs from the stored one, so a cancel that saved it would show in the line
        // compared below.
        Retype(w->name_edit(), "XYZ");
        w->cancel_button()->click();
      });
      action->rename_button()->click();
    });
    DoubleClick(list, 0);
    QVERIFY(QApplication::activeModalWidget() == nullptr);
    QCOMPARE(list->item(0)->text(), line);
  }

  void ViewerShowsTheFileAndEndsTheActionDialog() {
    auto session = SessionWithFile("viewer.img");
    QVERIFY(session != nullptr);
    QListWidget* list = session->window.page_list(Page::kDvhd);

    QString title, header, first, last, button;
    int count = 0;
    bool fixed = false, system_menu = true, action_hidden = false, size_ok = false;
    OnWindow<DvhdActionWindow>([&](DvhdActionWindow* action) {
      OnWindow<ViewerWindow>([&, action](ViewerWindow* w) {
        Shot(w, "viewer");
        // Unlike the rename dialog, the viewer opens only after the action dialog has disappeared.
        action_hidden = !action->isVisible();
        title = w->windowTitle();
        header = w->header_label()->text();
        count = w->list()->count();
        first = w->list()->item(0)->text();
        last = w->list()->item(count - 1)->text();
        // QFontInfo describes the font really in use, whereas the widget's font() only tells what
        // was requested.
        fixed = QFontInfo(w->list()->font()).fixedPitch();
        system_menu = (w->windowFlags() & Qt::WindowSystemMenuHint) != 0;
        DialogUnits du(w->font());
        // The size is given in dialog units, which depend on the viewer's own font.
        size_ok = w->size() == QSize(du.X(320), du.Y(300));
        button = w->close_button()->text();
        w->close_button()->click();
      });
      action->dump_button()->click();
    });
    DoubleClick(list, 0);
    QVERIFY(QApplication::activeModalWidget() == nullptr);
    QVERIFY(action_hidden);
    QCOMPARE(title, QString("TEST            "));
    QCOMPARE(header, QString(ViewerDialog::kHeader));
    // A line shows 16 bytes, so a block of 32 lines covers 512 bytes and 4096 / 512 = 8 blocks.
    QCOMPARE(count, 8 * 32);  // 4096 bytes: 8 blocks of 32 lines
    QVERIFY2(first.startsWith("1000:  00 07 0E 15"), qPrintable(first));
    // The last line begins 16 bytes before the end of the file: 1000 + 0FF0 = 1FF0 hex.
    QVERIFY2(last.startsWith("1FF0:  "), qPrintable(last));
    QVERIFY(fixed);
    QVERIFY(!system_menu);
    QVERIFY(size_ok);
    QCOMPARE(button, QString::fromUtf8("&schließen"));
  }

  void ExportDialogWritesTheChosenFormat() {
    auto session = SessionWithFile("export.img");
    QVERIFY(session != nullptr);
    QListWidget* list = session->window.page_list(Page::kDvhd);
    // The export gets a fresh folder of its own, so OUT.HEX can be there only if this test wrote
    // it.
    QTemporaryDir out;
    QVERIFY(out.isValid());
    // This must be set before the dialog opens, as it is the folder the dialog starts with.
    session->app.export_folder() = QFile::encodeName(out.path()).toStdString();

    QString title, load, end, start, type, name, folder, folder_after_cancel;
    QString ask_caption, ask_text, done_caption, done_text;
    QStringList formats, labels;
    int format_index = -1;
    bool action_open_after = false;
    OnWindow<DvhdActionWindow>([&](DvhdActionWindow* action) {
      OnWindow<ExportWindow>([&](ExportWindow* w) {
        Shot(w, "export-dialog");
        title = w->windowTitle();
        labels = LabelTexts(w);
        formats = ComboTexts(w->format_combo());
        format_index = w->format_combo()->currentIndex();
        load = w->load_label()->text();
        end = w->end_label()->text();
        start = w->start_label()->text();
        type = w->type_label()->text();
        name = w->name_edit()->text();
        // The folder is read from the label's tool tip, which holds the full path.
        folder = w->folder_label()->toolTip();
        PickFile("");  // "..." cancelled: the folder stays
        w->choose_button()->click();
        folder_after_cancel = w->folder_label()->toolTip();
        w->format_combo()->setCurrentIndex(1);
        emit w->format_combo()->activated(1);
        Retype(w->name_edit(), "OUT");
        // Two boxes follow each other. The handler for the closing "OK" is scheduled just before
        // "&Ja" is clicked, since the second box comes up while that click is still running.
        AnswerBox("&Ja", &ask_caption, &ask_text,
                  [&] { AnswerBox("OK", &done_caption, &done_text); });
        w->extract_button()->click();
      });
      action->extract_button()->click();
      action_open_after = action->isVisible();
      // Extracting does not end the action dialog, so it has to be cancelled here; otherwise the
      // double click below would not return.
      action->cancel_button()->click();
    });
    DoubleClick(list, 0);
    QVERIFY(QApplication::activeModalWidget() == nullptr);
    QCOMPARE(title, QString("Extrahieren ..."));
    for (const char* text :
         {"Speicherformat:", "Anfangsadresse:", "Endadresse:", "Startadresse:",
          "Dateityp:", "Dateiname:", "Ablage in:", "hex"})
      QVERIFY2(labels.contains(text), text);
    QCOMPARE(formats, Utf8List(ExportDialog::FormatChoices()));
    QCOMPARE(format_index, 0);
    QCOMPARE(load, QString("1000"));
    QCOMPARE(end, QString("1FFF"));
    QCOMPARE(start, QString("1000"));
    QCOMPARE(type, QString("P"));
    QCOMPARE(name, QString("TEST"));
    QCOMPARE(folder, out.path());
    QCOMPARE(folder_after_cancel, out.path());
    QCOMPARE(ask_caption, QString("Speichern?"));
    // Only the end of the text is compared. The ending .HEX follows from format entry 1, the rest
    // from the typed name.
    QVERIFY2(ask_text.endsWith("/OUT.HEX"), qPrintable(ask_text));
    QCOMPARE(done_text, QString("Datei wurde erfolgreich extrahiert."));
    QVERIFY(action_open_after);  // extracting keeps the action dialog open
    QVERIFY(QFile::exists(out.filePath("OUT.HEX")));
  }

  void ImportDialogAddsOnlyAnAcceptedFile() {
    WindowSession session({NewMedium("import.img")});
    session.Start();
    MainWindow& window = session.window;
    const QString hex = dir_.filePath("PROG.HEX");
    // The file holds only the end record of the Intel HEX format. It is well formed, so the
    // refusal is about the kind of file and not about broken contents.
    QVERIFY(WriteFile(hex, ":00000001FF\r\n"));

    QString title, refused_text, path_after_hex, box_caption, path, crc, load, end, start,
        name, typed;
    QStringList labels;
    int max_length = 0, type_index = -1, type_count = 0;
    // These start values are again the opposite of the expected ones, except for what the dialog
    // itself reports.
    bool centred = false, path_enabled = true, add_at_start = true, add_after_hex = true,
         add_after_bin = false, add_without_name = true, add_with_name = false;
    OnWindow<ImportWindow>([&](ImportWindow* w) {
      title = w->windowTitle();
      labels = LabelTexts(w);
      max_length = w->load_edit()->maxLength();
      centred = w->end_edit()->alignment() == Qt::AlignCenter;
      path_enabled = w->path_edit()->isEnabled();
      type_count = w->type_combo()->count();
      add_at_start = w->add_button()->isEnabled();

      PickFile(hex);
      // Both handlers wait at once. The file dialog comes first and the message box follows, and
      // as each handler looks for its own window type they do not get in each other's way.
      AnswerBox("OK", &box_caption, &refused_text);
      w->choose_button()->click();
      path_after_hex = w->path_edit()->text();
      // The refused file's path stays in the field, but the file must not become addable.
      add_after_hex = w->add_button()->isEnabled();

      // The same window goes on with a good file, which shows that a refusal leaves it usable.
      PickFile(bin_);
      w->choose_button()->click();
      path = w->path_edit()->text();
      crc = w->crc_label()->text();
      load = w->load_edit()->text();
      end = w->end_edit()->text();
      start = w->start_edit()->text();
      name = w->name_edit()->text();
      type_index = w->type_combo()->currentIndex();
      add_after_bin = w->add_button()->isEnabled();
      Shot(w, "add-dialog");

      // The field takes four characters and turns them into capitals, so "1a2b5" ends as "1A2B"
      // and the 5 is dropped.
      Retype(w->start_edit(), "1a2b5");
      typed = w->start_edit()->text();
      // A plain address is put back first, so that the add button then depends on the name alone.
      Retype(w->start_edit(), "1000");
      Retype(w->name_edit(), "   ");  // a name of blanks only: no add
      add_without_name = w->add_button()->isEnabled();
      Retype(w->name_edit(), "NEU");
      add_with_name = w->add_button()->isEnabled();
      w->type_combo()->setCurrentIndex(1);
      emit w->type_combo()->activated(1);
      // A successful add closes the window too, which lets the mouse click below return.
      w->add_button()->click();
    });
    QTest::mouseClick(window.page_button(Page::kDvhd, button::kAddFile), Qt::LeftButton);
    QVERIFY(QApplication::activeModalWidget() == nullptr);

    QCOMPARE(title, QString::fromUtf8("Hinzufügen ..."));
    for (const char* text :
         {"Datei wählen:", "CRC:", "Anfangsadresse:", "Endadresse:", "Startadresse:",
          "hex", "Dateityp:", "Dateiname:", "Angaben bei Bedarf ändern/korrigieren!"})
      QVERIFY2(labels.contains(QString::fromUtf8(text)), text);
    QCOMPARE(max_length, 4);
    QVERIFY(centred);
    QVERIFY(!path_enabled);
    QCOMPARE(type_count, kTypeCount);
    QVERIFY(!add_at_start);
    QCOMPARE(refused_text, QString("Intel-HEX-Dateien können nicht hinzugefügt werden."));
    QCOMPARE(path_after_hex, hex);
    QVERIFY(!add_after_hex);
    QCOMPARE(path, bin_);
    QCOMPARE(load, QString("1000"));
    QCOMPARE(end, QString("1FFF"));
    QCOMPARE(start, QString("1000"));
    QCOMPARE(name, QString("TEST"));
    QCOMPARE(type_index, 0);
    // The checksum's value is not fixed here, only its length; further down it has to turn up
    // again in the list line.
    QCOMPARE(crc.size(), 4);
    QVERIFY(add_after_bin);
    QCOMPARE(typed, QString("1A2B"));
    QVERIFY(!add_without_name);
    QVERIFY(add_with_name);

    QListWidget* list = window.page_list(Page::kDvhd);
    QCOMPARE(list->count(), 1);
    const QString line = list->item(0)->text();
    QCOMPARE(line.mid(6, 16), QString("NEU             "));
    // Load, end and start address stand in columns 23 to 36, four hex digits each with a blank
    // between them.
    QCOMPARE(line.mid(23, 14), QString("1000 1FFF 1000"));
    QCOMPARE(line.mid(39, 4), crc);
    QCOMPARE(line.at(45), QChar('B'));

    // "&abbrechen" adds nothing.
    OnWindow<ImportWindow>([&](ImportWindow* w) {
      PickFile(bin_);
      // A complete file is chosen before cancelling, so the unchanged count is not due to an empty
      // dialog.
      w->choose_button()->click();
      w->cancel_button()->click();
    });
    QTest::mouseClick(window.page_button(Page::kDvhd, button::kAddFile), Qt::LeftButton);
    QVERIFY(QApplication::activeModalWidget() == nullptr);
    QCOMPARE(list->count(), 1);
  }

  // A newly chosen file empties the fields before it is read, so that a
  // reader's message stands over the new path, not over the last file's
  // values.
  void ImportDialogEmptiesTheFieldsBeforeTheReadersMessage() {
    WindowSession session({NewMedium("analyse.img")});
    session.Start();
    const QString text = dir_.filePath("notizen.txt");
    // This name holds one address where the reader looks for more, which leads to the message
    // about incomplete addresses; notizen.txt has none at all and gets the other one.
    const QString no_addresses = dir_.filePath("PROG_1000.BIN");
    QVERIFY(WriteFile(text, "Notizen\r\n"));
    QVERIFY(WriteFile(no_addresses, QByteArray(100, 'p')));

    // A snapshot of the dialog, taken while the message box stands over it. The order of the
    // members matters, because push_back() below fills them by position.
    struct Seen {
      QString caption, path, crc, load, end, start, name;
      bool add_enabled = true;
    };
    std::vector<Seen> seen;
    QString name_after;
    OnWindow<ImportWindow>([&](ImportWindow* w) {
      for (const QString& file : {text, no_addresses}) {
        PickFile(bin_);  // a file with a name and addresses first
        w->choose_button()->click();
        // The fields must be filled at this point, or finding them empty under the message would
        // prove nothing.
        QCOMPARE(w->name_edit()->text(), QString("TEST"));
        PickFile(file);
        // The box opens while the click on the choose button is still running, so the snapshot
        // shows the window in the middle of reading the file.
        OnWindow<QMessageBox>([&seen, w](QMessageBox* box) {
          seen.push_back({box->windowTitle(), w->path_edit()->text(),
                          w->crc_label()->text(), w->load_edit()->text(),
                          w->end_edit()->text(), w->start_edit()->text(),
                          w->name_edit()->text(), w->add_button()->isEnabled()});
          box->accept();
        });
        w->choose_button()->click();
      }
      // This is read after the loop, so it belongs to the last file, PROG_1000.BIN.
      name_after = w->name_edit()->text();
      w->cancel_button()->click();
    });
    QTest::mouseClick(session.window.page_button(Page::kDvhd, button::kAddFile),
                      Qt::LeftButton);
    QVERIFY(QApplication::activeModalWidget() == nullptr);
    QCOMPARE(seen.size(), size_t{2});
    const QString captions[] = {QString::fromUtf8("keine Adressangaben verfügbar"),
                                QString::fromUtf8("Adressangaben unvollständig")};
    const QString paths[] = {text, no_addresses};
    for (size_t i = 0; i < seen.size(); ++i) {
      QCOMPARE(seen[i].caption, captions[i]);
      QCOMPARE(seen[i].path, paths[i]);
      // All five fields must be empty although the path already names the new file: the old values
      // went before the reader spoke.
      for (const QString& field :
           {seen[i].crc, seen[i].load, seen[i].end, seen[i].start, seen[i].name})
        QCOMPARE(field, QString());
      QVERIFY(!seen[i].add_enabled);
    }
    // After the message the reader's proposal is shown.
    QCOMPARE(name_after, QString("PROG"));
  }

  void ListWithFiles() {
    // Without a folder for the pictures there is nothing to do, as this test checks no behaviour
    // of its own.
    if (qEnvironmentVariableIsEmpty("SEKTORIX_SCREENSHOT_DIR"))
      QSKIP("only takes the screenshot of the list");
    WindowSession session({NewMedium("shots.img")});
    session.Start();
    // Each file as long as its name's addresses say, so that no box asks.
    const struct {
      const char* name;
      // The length is end minus load plus one: for SPIEL it is 3A7F - 1000 + 1 = 2A80 hex.
      int size;
    } files[] = {{"HALLO_8000_8FFF_8000.BIN", 0x1000},
                 {"SPIEL_1000_3A7F_1000.BIN", 0x2A80},
                 {"EDITOR_4000_4BFF_4000.BIN", 0xC00}};
    for (const auto& file : files) {
      const QString path = dir_.filePath(file.name);
      QVERIFY(WriteFile(path, QByteArray(file.size, 'x')));
      QVERIFY(AddFile(session.app, path));
    }
    QVERIFY(AddFile(session.app, bin_));
    // The files were added through the model, so the list has to be refreshed before the picture
    // is taken.
    session.window.UpdateAll();
    QVERIFY(QTest::qWaitForWindowExposed(&session.window));
    Shot(&session.window, "screenshot-dvhd-list");
  }
};

}  // namespace sektorix

QTEST_MAIN(sektorix::DvhdDialogsTest)
#include "dvhd_dialogs_test.moc"
