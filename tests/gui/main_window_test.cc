// The main window over the real App: its controls and texts, what it shows
// after the opening sequence, and that its controls reach the App.
#include <QAction>
#include <QComboBox>
#include <QFile>
#include <QFontInfo>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QProgressBar>
#include <QPushButton>
#include <QScrollBar>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>

#include "app/texts/help_texts.h"
#include "gui/input_box.h"
#include "gui/metrics.h"
#include "gui/wrap_label.h"
#include "tests/gui/gui_fixture.h"

namespace sektorix {
namespace {

using gui_testing::MakeMedium;
using gui_testing::OnNextModal;
using gui_testing::WindowSession;

// findChildren searches the whole tree and also returns hidden widgets, so texts on the tab pages
// are found even while the tab control is hidden because no medium is open. Labels come first,
// then group box titles; callers test only for membership, so the order does not matter to them.
QStringList Texts(const QWidget& root) {
  QStringList texts;
  for (const QLabel* label : root.findChildren<QLabel*>()) texts << label->text();
  for (const QGroupBox* group : root.findChildren<QGroupBox*>()) texts << group->title();
  return texts;
}

// Parts count from 0 at the left to 3 at the right, where part 3 carries the hints and gives its
// place to the progress bar.
QString Status(const MainWindow& window, int part) {
  return window.status_part(part)->text();
}

// Answers the next input box with `text` (OK).
void AnswerInputBox(const QString& text) {
  // Call this before the click that opens the box: the click returns only once the modal box is
  // closed, so the answer must already be scheduled and fires from the box's own event loop. The
  // text is captured by value because the lambda runs after this function has returned.
  // OnNextModal looks every 10 ms, up to 200 more times, so a box that opens later than about 2 s
  // gets no answer.
  OnNextModal([text](QWidget* modal) {
    auto* box = qobject_cast<InputBoxDialog*>(modal);
    QVERIFY(box != nullptr);
    box->edit()->setText(text);
    box->ok_button()->click();
  });
}

}  // namespace

// Qt Test runs the private slots in the order of their declaration, initTestCase first. Each test
// builds its own WindowSession, so neither window nor App state passes from one test to the next;
// what they share are the image files made at the start. A test that needs other contents on its
// medium makes its own file in dir_, as the tests with name.img and del.img do, and leaves the
// shared ones as they are.
class MainWindowTest : public QObject {
  Q_OBJECT

 private:
  // Removes the folder with all images when the test object is destroyed.
  QTemporaryDir dir_;
  // The paths stay empty until initTestCase sets them, since dir_ must first be known to be valid.
  std::string llc2_;   // 122 MiB, initialized for LLC2
  std::string other_;  // 122 MiB, initialized for LLC2 as well

 private slots:
  // Runs once before the tests; if a check fails here, Qt Test skips all of them, so none runs
  // against a medium that could not be made. The files are sparse, so 122 MiB each costs little
  // real disk space.
  void initTestCase() {
    QVERIFY(dir_.isValid());
    llc2_ = dir_.filePath("llc2.img").toStdString();
    other_ = dir_.filePath("other.img").toStdString();
    QVERIFY(MakeMedium(llc2_, 122, MachineType::kLlc2));
    QVERIFY(MakeMedium(other_, 122, MachineType::kLlc2));
  }

  void ControlsAndTexts() {
    // No media on the command line, and the session lists no removable drives, so the App starts
    // with nothing to open.
    WindowSession session({});
    session.Start();
    MainWindow& window = session.window;
    QCOMPARE(window.windowTitle(), QString("Sektorix V.1.0"));
    QVERIFY(window.minimumSize() == window.maximumSize());  // not resizable

    const QStringList texts = Texts(window);
    // contains() compares whole strings, so the blanks inside the column heading "LW Kapazität
    // belegt ..." count as well. The literals are UTF-8, hence fromUtf8 for the umlauts.
    for (const char* text : {"Datenträger wählen:",
                             "Datenträger:",
                             "Typ:",
                             "C/H/S:",
                             "Bytes/Sektor:",
                             "Kapazität:",
                             "DVHD-Modus:",
                             "Kennung:",
                             "Disk-Name:",
                             "Startspur:",
                             "Dateien:",
                             "gelöscht:",
                             "kByte frei:",
                             "CP/M-Modus:",
                             "LW Kapazität  belegt        Dateien",
                             "C:",
                             "D:",
                             "E:",
                             "Zeige HEX-DUMP",
                             "Zeige Dateien:"}) {
      QVERIFY2(texts.contains(QString::fromUtf8(text)), text);
    }
    QCOMPARE(window.tabs()->count(), 2);
    QCOMPARE(window.tabs()->tabText(0), QString(" DVHD-Bereich  "));
    QCOMPARE(window.tabs()->tabText(1), QString(" CP/M-Bereich  "));

    // The same ButtonId exists on both pages with a text of its own: kAddFile reads "Neue Datei
    // hinzufügen" here and "neue Datei hinzufügen" on the CP/M page. That is why a button is
    // looked up by page and id together.
    const std::pair<ButtonId, const char*> dvhd_buttons[] = {
        {button::kAddFile, "Neue Datei hinzufügen"},
        {button::kShowFiles, "Zeige Dateien"},
        {button::kSectorDir, "Sektor Inhaltsverz."},
        {button::kSectorInfo, "Sektor Diskinfo"},
        {button::kPrevSector, "< Sektor"},
        {button::kGotoSector, "gehe zu..."},
        {button::kNextSector, "Sektor >"}};
    for (const auto& [id, text] : dvhd_buttons) {
      QCOMPARE(window.page_button(Page::kDvhd, id)->text(), QString::fromUtf8(text));
    }
    const std::pair<ButtonId, const char*> cpm_buttons[] = {
        {button::kAddFile, "neue Datei hinzufügen"},
        {button::kDriveC, "C:"},
        {button::kDriveD, "D:"},
        {button::kDriveE, "E:"},
        {button::kSectorDir, "Sektor Inhaltsverz."},
        {button::kSectorInfo, "Sektor 1. Datenblock"},
        {button::kPrevSector, "< Sektor"},
        {button::kGotoSector, "gehe zu..."},
        {button::kNextSector, "Sektor >"}};
    for (const auto& [id, text] : cpm_buttons) {
      QCOMPARE(window.page_button(Page::kCpm, id)->text(), QString::fromUtf8(text));
    }
    QVERIFY(window.page_button(Page::kCpm, button::kDriveC)->isCheckable());
    // The page buttons leave room beside their texts.
    DialogUnits du(window.font());
    for (Page page : {Page::kDvhd, Page::kCpm}) {
      for (ButtonId id : {button::kAddFile, button::kSectorDir, button::kSectorInfo}) {
        QPushButton* b = window.page_button(page, id);
        // Either an explicit minimum width or the size hint may provide the room, so the larger
        // one counts. It must exceed the text's width by 16 horizontal dialog units, converted to
        // pixels for the window's font.
        QVERIFY2(std::max(b->minimumWidth(), b->sizeHint().width()) >=
                     b->fontMetrics().horizontalAdvance(b->text()) + du.X(16),
                 qPrintable(b->text()));
        QCOMPARE(b->font(), window.font());
      }
    }
    // Until the CP/M detection found something, the CP/M page offers nothing.
    QVERIFY(!window.page_button(Page::kCpm, button::kSectorDir)->isEnabled());
    QVERIFY(!window.page_button(Page::kCpm, button::kAddFile)->isEnabled());

    QCOMPARE(window.page_header(Page::kDvhd)->text(),
             QString::fromUtf8(
                 "Nr.   Dateiname        von  bis  Start CRC  Typ         Blöcke+Lage"));
    // QFontInfo describes the font that was really matched, while QFont would only repeat what was
    // requested. The rows are laid out in columns of characters, which line up only in a
    // fixed-pitch font.
    QVERIFY(QFontInfo(window.page_list(Page::kDvhd)->font()).fixedPitch());
    QVERIFY(QFontInfo(window.page_header(Page::kCpm)->font()).fixedPitch());

    // The "&" that marks a mnemonic is part of an action's text and has to be in the expected
    // string. Several items share a text, "DVHD-Bereich" for instance stands under erase, backup
    // and restore, so only the id tells them apart.
    const std::pair<MenuId, const char*> items[] = {
        {menu::kOpenImage, "Imagedatei öffnen..."},
        {menu::kQuit, "B&eenden"},
        {menu::kAc1, "AC1"},
        {menu::kLlc2, "LLC2"},
        {menu::kReread, "Neu einlesen"},
        {menu::kCheck, "Prüfen..."},
        {menu::kRenameDisk, "Umbenennen"},
        {menu::kEraseDvhd, "DVHD-Bereich"},
        {menu::kEraseCpm, "CP/M-Bereich"},
        {menu::kEraseAll, "komplett"},
        {menu::kBackupDvhd, "DVHD-Bereich"},
        {menu::kBackupC, "Laufwerk C:"},
        {menu::kBackupD, "Laufwerk D:"},
        {menu::kBackupE, "Laufwerk E:"},
        {menu::kBackupFull, "Komplett-Image (128/256/512MB)"},
        {menu::kRestoreDvhd, "DVHD-Bereich"},
        {menu::kRestoreC, "Laufwerk C:"},
        {menu::kRestoreD, "Laufwerk D:"},
        {menu::kRestoreE, "Laufwerk E:"},
        {menu::kRestoreFull, "Komplett-Image (128/256/512MB)"},
        {menu::kHelp, "&Kurzanleitung"},
        {menu::kAbout, "über..."}};
    for (const auto& [id, text] : items) {
      // Checked before the next line dereferences the action; the message names the item that is
      // absent.
      QVERIFY2(window.menu_action(id) != nullptr, text);
      QCOMPARE(window.menu_action(id)->text(), QString::fromUtf8(text));
    }
    // The "Löschen" and "CP/M-Bereich" submenus hold their items.
    QCOMPARE(window.menu_action(menu::kBackupC)->parent(),
             window.menu_action(menu::kBackupE)->parent());
    QVERIFY(window.menu_action(menu::kBackupC)->parent() !=
            window.menu_action(menu::kBackupDvhd)->parent());

    // Without any medium: the tab control is hidden, nothing needing a
    // medium is offered.
    QVERIFY(!window.tabs()->isVisible());
    QVERIFY(!window.menu_action(menu::kRenameDisk)->isEnabled());
    QVERIFY(!window.menu_action(menu::kBackupFull)->isEnabled());
    // Erasing everything stays enabled with no medium open, unlike the two items above.
    QVERIFY(window.menu_action(menu::kEraseAll)->isEnabled());
    QVERIFY(window.menu_action(menu::kLlc2)->isChecked());
    QVERIFY(!window.menu_action(menu::kAc1)->isChecked());
  }

  void StatusBarParts() {
    WindowSession session({});
    session.Start();
    MainWindow& window = session.window;
    // The x positions in pixels where parts 0 to 2 end and the next part begins.
    const int edges[3] = {235, 350, 490};
    int left = 0;
    for (int i = 0; i < 3; ++i) {
      const QRect r = window.status_part(i)->geometry();
      QCOMPARE(r.left(), left);
      // QRect::right() is left + width - 1, so a part that fills its space up to 235 has right()
      // 234. Values from 232 to 234 pass, which leaves up to two pixels for a gap between the
      // parts.
      QVERIFY(r.right() < edges[i] && r.right() >= edges[i] - 3);
      left = edges[i];
    }
    QCOMPARE(window.status_part(3)->geometry().left(), 490);
    QCOMPARE(window.status_part(3)->geometry().right(), window.status_bar()->width() - 3);
    QCOMPARE(Status(window, 0), QString("Bereit"));

    // The progress bar covers part 3 while it exists; part 3 shows again after.
    session.app.SetStatus(StatusPart::kHint, "Hinweis");
    // The hint is set before the bar exists, so finding it again at the end shows that the bar
    // only covers the text and does not clear it. With these arguments 32 steps bring the value to
    // 32 of 5600.
    session.app.CreateProgressBar(5600, 1);
    for (int i = 0; i < 32; ++i) session.app.StepProgressBar();
    QVERIFY(window.progress_bar()->isVisible());
    QCOMPARE(window.progress_bar()->geometry(), window.status_part(3)->geometry());
    QCOMPARE(window.progress_bar()->maximum(), 5600);
    QCOMPARE(window.progress_bar()->value(), 32);
    session.app.DestroyProgressBar();
    QVERIFY(!window.progress_bar()->isVisible());
    QCOMPARE(Status(window, 3), QString("Hinweis"));
  }

  void OpeningSequenceFillsFieldsAndLog() {
    // A single medium is selected and opened by the opening sequence itself; with two,
    // TwoMediaOpenNothingUntilOneIsPicked expects no choice.
    WindowSession session({llc2_});
    session.Start();
    MainWindow& window = session.window;
    QCOMPARE(window.drive_combo()->count(), 1);
    QCOMPARE(window.drive_combo()->currentIndex(), 0);
    // Only the end of the entry is compared, so the test does not fix what may stand before the
    // path.
    QVERIFY(window.drive_combo()->currentText().endsWith(QString::fromStdString(llc2_)));
    QCOMPARE(window.field(Field::kType)->text(), QString("Imagedatei"));
    // Do not derive the last sector from this text: 500 * 16 * 32 is 256000 sectors, while the 122
    // MiB image holds 122 * 2048 = 249856. The dump test relies on the latter.
    QCOMPARE(window.field(Field::kChs)->text(), QString("500/16/32"));
    QCOMPARE(window.field(Field::kKennung)->text(), QString("LLC2 D/RWT"));
    QVERIFY(window.field(Field::kDiskName)->text().startsWith("LLC2-DISK"));
    QCOMPARE(window.field(Field::kStartTrack)->text(), QString("2"));
    // Compared with the App's own field instead of a literal: the point is that the window shows
    // what the App holds.
    QCOMPARE(window.field(Field::kCpmC)->text(),
             session.app.ui().FieldText(Field::kCpmC).c_str());
    QCOMPARE(Status(window, 1), QString("DiskID-Sektor=1031"));
    QVERIFY(window.tabs()->isVisible());

    QListWidget* log = window.log_list();
    // The list mirrors the App's log line by line, and its current row follows the newest line.
    QCOMPARE(log->count(), static_cast<int>(session.app.ui().log.size()));
    QVERIFY(log->count() >= 3);
    QCOMPARE(log->item(log->count() - 1)->text(), QString("Daten ok."));
    QCOMPARE(log->currentRow(), log->count() - 1);
    // A line wider than the log can be scrolled to its end.
    QCOMPARE(log->horizontalScrollBar()->maximum(), 0);
    session.app.LogLine("Fehlerbericht: " + std::string(80, 'W'));
    // The list lays out a new item with a delay, so the scroll range may still be 0 right after
    // LogLine; QTRY_VERIFY keeps processing events until the condition holds or its timeout ends.
    // The range was 0 before, so the growth comes from this line.
    QTRY_VERIFY(log->horizontalScrollBar()->maximum() > 0);

    // Recognized: the medium's items are offered, the CP/M items not (no
    // CP/M data on a fresh medium).
    for (MenuId id : {menu::kRenameDisk, menu::kEraseDvhd, menu::kBackupDvhd,
                      menu::kBackupFull, menu::kRestoreDvhd, menu::kRestoreFull}) {
      QVERIFY2(window.menu_action(id)->isEnabled(),
               qPrintable(QString::number(static_cast<int>(id))));
    }
    for (MenuId id : {menu::kEraseCpm, menu::kBackupC, menu::kBackupD, menu::kBackupE}) {
      QVERIFY2(!window.menu_action(id)->isEnabled(),
               qPrintable(QString::number(static_cast<int>(id))));
    }

    // "Neu einlesen" through the menu: the single medium is opened again.
    window.menu_action(menu::kReread)->trigger();
    // The long "Fehlerbericht" line was the last one before the trigger, so "Daten ok." at the end
    // must come from the second opening and not from the first.
    QCOMPARE(window.log_list()->item(window.log_list()->count() - 1)->text(),
             QString("Daten ok."));
    QVERIFY(window.menu_action(menu::kRenameDisk)->isEnabled());
    QVERIFY(!window.menu_action(menu::kBackupC)->isEnabled());
  }

  // "Disk-Name:" is two lines high; a name of 24 characters without blanks
  // wraps anywhere and stands whole in it.
  void DiskNameOfTwentyFourCharactersStandsWhole() {
    // All three names have exactly 24 characters, which WriteDiskName requires: one without
    // blanks, one of wide letters as the hardest case for the width, and one with blanks at which
    // a line may break.
    for (const char* name : {"ABCDEFGHIJKLMNOPQRSTUVWX", "WWWWWWWWWWWWWWWWWWWWWWWW",
                             "SPIELE UND WERKZEUGE 1-9"}) {
      const std::string path = dir_.filePath("name.img").toStdString();
      // Every round reuses name.img. MakeMedium truncates it and writes a fresh DiskID sector, so
      // the name has to be written afterwards; in the other order it would be lost.
      QVERIFY(MakeMedium(path, 122, MachineType::kLlc2));
      QVERIFY(gui_testing::WriteDiskName(path, 122, name));
      WindowSession session({path});
      session.Start();
      // Lines() belongs to WrapLabel, so the field is cast to it; a plain label here would fail
      // the next check instead of crashing.
      auto* field = dynamic_cast<WrapLabel*>(session.window.field(Field::kDiskName));
      QVERIFY(field != nullptr);
      DialogUnits du(session.window.font());
      QCOMPARE(field->text(), QString(name));
      // 85 x 24 units; two lines stand 4 units higher, between the rows
      // above and below.
      QCOMPARE(field->geometry(),
               du.Rect(60, 146, 85, 24).translated(0, du.Y(142) - du.Y(146)));
      const QStringList lines = field->Lines();
      // The lines joined without a separator must give the name again, so wrapping may neither
      // drop a character nor swallow a blank at the break.
      QCOMPARE(lines.join(""), QString(name));
      QVERIFY2(lines.size() == 2, qPrintable(lines.join("|")));
      QVERIFY(lines.size() * field->fontMetrics().height() <=
              field->contentsRect().height());
      // Where the last line ends if the text starts at the top of the contents and each line takes
      // one font height. It may not reach into "Startspur" below, and the field may not begin
      // before the text of "Kennung" above has ended.
      const int text_bottom =
          field->y() + field->contentsRect().top() +
          static_cast<int>(lines.size()) * field->fontMetrics().height();
      QVERIFY(text_bottom <= session.window.field(Field::kStartTrack)->y());
      QVERIFY(field->y() >=
              session.window.field(Field::kKennung)->y() + field->fontMetrics().height());
      for (const QString& line : lines) {
        // Since a blank at the break stays in its line, it is trimmed before measuring; it is
        // invisible and may stick out.
        QVERIFY2(field->fontMetrics().horizontalAdvance(line.trimmed()) <=
                     field->contentsRect().width(),
                 qPrintable(line));
      }
    }
    // A name of one line stands in the field's row.
    WindowSession session({llc2_});
    // The name from a fresh initialization fits one line, so the expected rectangle is the same
    // one without the shift upwards.
    session.Start();
    DialogUnits du(session.window.font());
    QCOMPARE(session.window.field(Field::kDiskName)->geometry(),
             du.Rect(60, 146, 85, 24));
  }

  void Ac1OptionChecksAc1() {
    // The session passes the type to the App before Start(), so the window shows AC1 from the
    // beginning, without a menu action.
    WindowSession session({}, MachineType::kAc1);
    session.Start();
    QVERIFY(session.window.menu_action(menu::kAc1)->isChecked());
    QVERIFY(!session.window.menu_action(menu::kLlc2)->isChecked());
    // Pixmaps are awkward to compare, so the label's "machine" property tells which picture is
    // set; the check for a null pixmap covers that an image was really loaded.
    QCOMPARE(session.window.picture()->property("machine").toString(), QString("AC1"));
    QVERIFY(!session.window.picture()->pixmap().isNull());

    // The menu switches back to LLC2.
    session.window.menu_action(menu::kLlc2)->trigger();
    QVERIFY(session.window.menu_action(menu::kLlc2)->isChecked());
    QVERIFY(!session.window.menu_action(menu::kAc1)->isChecked());
    QCOMPARE(session.window.picture()->property("machine").toString(), QString("LLC2"));
  }

  void TwoMediaOpenNothingUntilOneIsPicked() {
    WindowSession session({llc2_, other_});
    session.Start();
    MainWindow& window = session.window;
    QCOMPARE(window.drive_combo()->count(), 2);
    // -1 is the combo box's "no selection", which leaves the fields at "-" and no drive open.
    QCOMPARE(window.drive_combo()->currentIndex(), -1);
    QCOMPARE(window.field(Field::kKennung)->text(), QString("-"));
    QVERIFY(!session.app.drive_open());

    // Each entry's whole text as its tooltip; the box's tooltip follows the
    // choice.
    for (int i = 0; i < 2; ++i) {
      QCOMPARE(window.drive_combo()->itemData(i, Qt::ToolTipRole).toString(),
               window.drive_combo()->itemText(i));
    }
    QCOMPARE(window.drive_combo()->toolTip(), QString());
    // setCurrentIndex emits currentIndexChanged but not activated, so this reaches the App only as
    // long as the window listens to the former.
    window.drive_combo()->setCurrentIndex(1);  // as the user picks it
    QCOMPARE(window.drive_combo()->toolTip(), window.drive_combo()->itemText(1));
    QVERIFY(window.drive_combo()->toolTip().endsWith(QString::fromStdString(other_)));
    QVERIFY(session.app.drive_open());
    // The App's selection uses the same index as the combo box, so the entries must stay in the
    // same order in both.
    QCOMPARE(session.app.ui().drive_selected, 1);
    QCOMPARE(window.field(Field::kKennung)->text(), QString("LLC2 D/RWT"));
    QCOMPARE(window.log_list()->item(window.log_list()->count() - 1)->text(),
             QString("Daten ok."));
  }

  void SectorButtonsShowTheDump() {
    WindowSession session({llc2_});
    session.Start();
    MainWindow& window = session.window;
    QListWidget* list = window.page_list(Page::kDvhd);

    QTest::mouseClick(window.page_button(Page::kDvhd, button::kSectorInfo),
                      Qt::LeftButton);
    // A sector of 512 bytes gives 32 lines of 16 bytes. The last line starts at 31 * 16 = 496,
    // which is the 01F0 checked below.
    QCOMPARE(list->count(), 32);
    QCOMPARE(window.page_header(Page::kDvhd)->text(),
             QString("        0  1  2  3  4  5  6  7  8  9  A  B  C  D  E  F"));
    // These bytes are "LLC2-DISK" in ASCII, the start of the disk name, which lies at the
    // beginning of the DiskID sector.
    QVERIFY(list->item(0)->text().startsWith("0000:  4C 4C 43 32 2D 44 49 53 4B"));
    QVERIFY(list->item(31)->text().startsWith("01F0:  "));
    QCOMPARE(Status(window, 2), QString("akt. Sektor=1031"));

    QTest::mouseClick(window.page_button(Page::kDvhd, button::kNextSector),
                      Qt::LeftButton);
    QCOMPARE(Status(window, 2), QString("akt. Sektor=1032"));
    QTest::mouseClick(window.page_button(Page::kDvhd, button::kPrevSector),
                      Qt::LeftButton);
    QCOMPARE(Status(window, 2), QString("akt. Sektor=1031"));
    QVERIFY(list->item(0)->text().startsWith("0000:  4C 4C 43 32"));

    // "gehe zu..." to the last sector; one further is past the end.
    AnswerInputBox("249855");
    QTest::mouseClick(window.page_button(Page::kDvhd, button::kGotoSector),
                      Qt::LeftButton);
    QCOMPARE(Status(window, 2), QString("akt. Sektor=249855"));
    QCOMPARE(list->count(), 32);
    QTest::mouseClick(window.page_button(Page::kDvhd, button::kNextSector),
                      Qt::LeftButton);
    // Past the end the dump is replaced by a single message line instead of 32 lines.
    QCOMPARE(list->count(), 1);
    QCOMPARE(list->item(0)->text(), QString("Disk zuende."));
    QTest::mouseClick(window.page_button(Page::kDvhd, button::kPrevSector),
                      Qt::LeftButton);
    // Checks that a full dump comes back after the end message, not which sector it belongs to.
    QCOMPARE(list->count(), 32);

    // At sector 0, "< Sektor" does nothing at all.
    AnswerInputBox("0");
    QTest::mouseClick(window.page_button(Page::kDvhd, button::kGotoSector),
                      Qt::LeftButton);
    QCOMPARE(Status(window, 2), QString("akt. Sektor=0"));
    // A marker in the hint part: if the click at sector 0 wrote any other hint, the marker would
    // be gone, which the unchanged sector number alone would not reveal.
    session.app.SetStatus(StatusPart::kHint, "unverändert");
    QTest::mouseClick(window.page_button(Page::kDvhd, button::kPrevSector),
                      Qt::LeftButton);
    QCOMPARE(Status(window, 2), QString("akt. Sektor=0"));
    QCOMPARE(Status(window, 3), QString("unverändert"));
    QCOMPARE(session.app.current_sector(), 0u);
  }

  // The character column of the sector view: 0x7F stands for itself,
  // control bytes and bytes above 0x7F as ".".
  void SectorDumpShowsDelAsItself() {
    const std::string path = dir_.filePath("del.img").toStdString();
    QVERIFY(MakeMedium(path, 122, MachineType::kLlc2));
    {
      // The inner scope closes the file, and with it flushes Qt's write buffer, before the session
      // opens the same image.
      QFile file(QString::fromStdString(path));
      QVERIFY(file.open(QIODevice::ReadWrite));
      // Sector 2000 starts at byte 1024000. MakeMedium writes only the DiskID sector, so all bytes
      // around the five test bytes read as zero.
      QVERIFY(file.seek(2000 * 512));
      // A hex escape takes in every hex digit that follows, so "~" can stand directly after \x1F,
      // but a digit or a letter from A to F there would change the byte.
      QVERIFY(file.write(QByteArray("A\x7F\x80\x1F~", 5)) == 5);
    }
    WindowSession session({path});
    session.Start();
    AnswerInputBox("2000");
    QTest::mouseClick(session.window.page_button(Page::kDvhd, button::kGotoSector),
                      Qt::LeftButton);
    const QString line = session.window.page_list(Page::kDvhd)->item(0)->text();
    // "0000:  " takes 7 characters and each byte 3, so five bytes end at 7 + 15 = 22.
    QCOMPARE(line.left(22), QString("0000:  41 7F 80 1F 7E "));
    // Sixteen bytes end at 7 + 48 = 55, and the character column begins two places later at 57.
    // The six characters stand for 41 7F 80 1F 7E and the following 00. U+2302 is the little house
    // that the PC character set shows for 0x7F.
    QCOMPARE(line.mid(57, 6), QString("A") + QChar(0x2302) + "..~.");
  }

  void TabSwitchReachesTheApp() {
    WindowSession session({llc2_});
    session.Start();
    MainWindow& window = session.window;
    // Puts sector 1031 on the DVHD page first, so that there is a position to find again after the
    // switch to CP/M and back.
    QTest::mouseClick(window.page_button(Page::kDvhd, button::kSectorInfo),
                      Qt::LeftButton);
    window.tabs()->setCurrentIndex(1);  // as the user clicks the tab
    QCOMPARE(session.app.ui().current_page, Page::kCpm);
    QCOMPARE(Status(window, 3), QString("Laufwerk auswählen..."));
    window.tabs()->setCurrentIndex(0);
    QCOMPARE(session.app.ui().current_page, Page::kDvhd);
    QCOMPARE(Status(window, 2), QString("akt. Sektor=1031"));
  }

  void EscapeKeepsTheWindowAndCloseDoesNotAsk() {
    WindowSession session({llc2_});
    session.Start();
    // Waits until the window is really on screen before keys are sent to it.
    QVERIFY(QTest::qWaitForWindowExposed(&session.window));
    // In a Qt dialog Escape closes the window and Return presses the default button; neither may
    // happen here. Escape goes to the window and also to a list, since a key the list ignores is
    // passed on to its parents.
    QTest::keyClick(&session.window, Qt::Key_Escape);
    QTest::keyClick(session.window.page_list(Page::kDvhd), Qt::Key_Escape);
    QTest::keyClick(&session.window, Qt::Key_Return);
    QVERIFY(session.window.isVisible());
    QVERIFY(session.app.drive_open());

    // A question would open a modal box and hold close() in its event loop, with nothing scheduled
    // to answer it. Closing must also make the App give up the open medium.
    QVERIFY(session.window.close());
    QVERIFY(!session.window.isVisible());
    QVERIFY(!session.app.drive_open());
  }
};

}  // namespace sektorix

// Supplies main() with a QApplication, which widgets need. The moc include after it is required
// because the Q_OBJECT class is defined in this source file and not in a header.
QTEST_MAIN(sektorix::MainWindowTest)
#include "main_window_test.moc"
