// The viewer's picture, BASIC and character-set views and the add dialog's
// preview of a picture from the PC in the Qt window: the picture drawn pixel
// for pixel (no smoothing) where the list stands, "invertiert", the
// interpreter and character set choices that change the listing, and the
// preview after a dithering is chosen. With SEKTORIX_SCREENSHOT_DIR the
// windows are also photographed (viewer-picture, viewer-basic,
// viewer-text-umlauts, add-preview); SEKTORIX_SHOT_PHOTO names a photo for
// the add dialog (else a made-up grey gradient is used).
#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QFileDialog>
#include <QImage>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

#include "app/window/dvhd_dialogs.h"
#include "core/util/text.h"
#include "gui/dvhd_dialogs.h"
#include "tests/gui/gui_fixture.h"
#include "tests/support/core/view_fixtures.h"

namespace sektorix {
namespace {

using gui_testing::AcceptPath;
using gui_testing::ListTexts;
using gui_testing::MakeMedium;
using gui_testing::OnModalOf;
using gui_testing::Shot;
using gui_testing::WindowSession;

// Copies the bytes into an array of its own, so the result stays valid when `bytes` is a
// temporary, as with `Bytes(GridPix())`.
QByteArray Bytes(const std::vector<uint8_t>& bytes) {
  return QByteArray(reinterpret_cast<const char*>(bytes.data()),
                    static_cast<qsizetype>(bytes.size()));
}

// True only when the file opened and every byte was taken; a partial write counts as a failure.
// The QFile closes itself on return, so the file can be reopened by path at once.
bool WriteFile(const QString& path, const QByteArray& bytes) {
  QFile file(path);
  return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

// Compares the whole text, mnemonic marks included, and gives nullptr when no entry matches.
QAction* ActionOf(const QMenu* menu, const QString& text) {
  for (QAction* action : menu->actions()) {
    if (action->text() == text) return action;
  }
  return nullptr;
}

// Picks `index` of a combo as the user does.
void Choose(QComboBox* combo, int index) {
  // Qt sends `activated` only for a choice made by the user, not for `setCurrentIndex`, so it is
  // emitted by hand for the slots that listen to it.
  combo->setCurrentIndex(index);
  emit combo->activated(index);
}

}  // namespace

// The tests share one session on one medium. `initTestCase` puts three files on it, and the tests
// address them by list row: 0 the BASIC program, 1 the picture, 2 the text. A test that added or
// removed a file would shift the rows for those after it.
class ViewsTest : public QObject {
  Q_OBJECT

 private:
  // Declared before `session_` and so destroyed after it: the folder holds the medium the session
  // works on.
  QTemporaryDir dir_;
  std::unique_ptr<WindowSession> session_;

  // Gives the full path of the written file, or an empty string when writing failed.
  QString Write(const QString& name, const QByteArray& bytes) {
    const QString path = dir_.filePath(name);
    return WriteFile(path, bytes) ? path : QString();
  }

  // The viewer of DVHD line `row` through the list's "Anzeigen".
  void View(int row, std::function<void(ViewerWindow*)> act) {
    session_->window.page_list(Page::kDvhd)->setCurrentRow(row);
    session_->app.SelectLines(Page::kDvhd, {row});
    // The checks run inside a callback, so a viewer that never opened would go unnoticed without
    // this flag. A QCOMPARE that fails in `act` returns from `act` alone, and the viewer is still
    // closed below.
    bool acted = false;
    // Has to be set up before the menu entry is triggered, since a modal window can keep control
    // until it is closed.
    OnModalOf<ViewerWindow>([&](ViewerWindow* w) {
      QTest::qWait(100);
      act(w);
      acted = true;
      w->close_button()->click();
    });
    std::unique_ptr<QMenu> menu(session_->window.BuildContextMenu(Page::kDvhd));
    ActionOf(menu.get(), "Anzeigen")->trigger();
    QTRY_VERIFY(QApplication::activeModalWidget() == nullptr);
    QVERIFY(acted);
  }

 private slots:
  void initTestCase() {
    // Keeps file dialogs as Qt widgets, which the test can find and fill in; a native chooser
    // would be out of its reach.
    QCoreApplication::setAttribute(Qt::AA_DontUseNativeDialogs);
    QVERIFY(dir_.isValid());
    const std::string medium = dir_.filePath("views.img").toStdString();
    QVERIFY(MakeMedium(medium, 122, MachineType::kLlc2));
    session_ = std::make_unique<WindowSession>(std::vector<std::string>{medium});
    session_->Start();
    const std::vector<uint8_t> program = BasicProgram(FixtureBasicLines());
    // The last address is inclusive, hence the - 1: a program of 256 bytes from 60F7 would end at
    // 61F6.
    const std::string end =
        FormatHex(static_cast<uint32_t>(0x60F7 + program.size() - 1), 4);
    // Umlauts are stored in the places of ASCII brackets and braces: `Gr}~e` is to be read as
    // "Grüße" and `[rger` as "Ärger".
    const QByteArray text(
        "Gr}~e aus dem LLC2: [rger mit \\l und ]bung.\r\n"
        "@ 1 Die Zeichen [ \\ ] { | } ~ sind hier Umlaute.\r\n");
    // `type` is an index into the add dialog's type choice, not a type letter.
    struct Add {
      QString file;
      QByteArray bytes;
      int type;
    };
    // The order here decides the list rows the tests use. The text starts at 0000, so its end
    // address is its size less one.
    for (const Add& a :
         {Add{QString::fromStdString("PROG_60F7_" + end + "_0000.BIN"), Bytes(program),
              1},
          Add{"GITTER.PIX", Bytes(GridPix()), 4},
          Add{QString::fromStdString(
                  "BRIEF_0000_" + FormatHex(static_cast<uint32_t>(text.size() - 1), 4) +
                  "_0000.BIN"),
              text, 2}}) {
      ImportDialog add(session_->app);
      add.SetPath(QFile::encodeName(Write(a.file, a.bytes)).toStdString());
      add.SetTypeIndex(a.type);
      QVERIFY(add.Add());
    }
    // The files were added without going through the window, so its lists are refreshed before
    // they are counted.
    session_->window.UpdateAll();
    QCOMPARE(session_->window.page_list(Page::kDvhd)->count(), 3);
  }

  void ThePictureIsDrawnPixelForPixelWhereTheListStands() {
    View(1, [](ViewerWindow* w) {
      QCOMPARE(w->view_combo()->currentText(), QString("Bild"));
      QVERIFY(w->picture_label()->isVisible());
      QVERIFY(!w->list()->isVisible());
      QVERIFY(w->size_combo()->isVisible() && w->inverted_box()->isVisible());
      QVERIFY(!w->charset_combo()->isVisible());
      const QImage shown = w->picture_label()->pixmap().toImage();
      // The grid lights a pixel when x or y is a multiple of 8: (511, 248) is lit because 248 = 31
      // * 8, while (509, 253) leaves a remainder of 5 both ways. Smoothing would turn (7, 7),
      // right beside lit lines, grey.
      QCOMPARE(shown.size(), QSize(512, 256));  // 1:1
      // Every eighth line and column lit, nothing between: no smoothing.
      for (const QPoint p : {QPoint(0, 0), QPoint(8, 3), QPoint(3, 8), QPoint(511, 248)})
        QCOMPARE(shown.pixelColor(p), QColor(Qt::white));
      for (const QPoint p : {QPoint(1, 1), QPoint(7, 7), QPoint(509, 253)})
        QCOMPARE(shown.pixelColor(p), QColor(Qt::black));
      Shot(w, "viewer-picture");
      w->inverted_box()->click();
      QCOMPARE(w->picture_label()->pixmap().toImage().pixelColor(0, 0),
               QColor(Qt::black));
      Shot(w, "viewer-picture-inverted");
      // Fitted: the largest whole factor the area takes.
      Choose(w->size_combo(), 1);
      const QSize room = w->picture_label()->size();
      // Whole division rounds down, so an area of 1100 x 600 gives min(2, 2) = 2 and a picture of
      // 1024 x 512. An area smaller than the picture still gives 1.
      const int scale = std::max(1, std::min(room.width() / 512, room.height() / 256));
      QCOMPARE(w->picture_label()->pixmap().size(), QSize(512 * scale, 256 * scale));
    });
  }

  void TheListingFollowsItsInterpreterAndCharacters() {
    View(0, [](ViewerWindow* w) {
      QCOMPARE(w->view_combo()->currentText(), QString("BASIC"));
      QVERIFY(w->list()->isVisible() && !w->picture_label()->isVisible());
      QVERIFY(w->interpreter_combo()->isVisible() && w->charset_combo()->isVisible());
      QCOMPARE(w->interpreter_combo()->currentText(), QString("SCCH-BASIC"));
      QCOMPARE(w->charset_combo()->currentText(), QString("LLC2"));
      QCOMPARE(ListTexts(w->list()),
               (QStringList{QString::fromUtf8("10 PRINT\"\u25CB HALLO \u2501\""),
                            "20 FOR I=1 TO10:PRINT I:NEXT", "30 IF X=Y THEN GOTO10",
                            QString::fromUtf8("40 PRINT\"äöüßÄÖÜ§\"")}));
      Shot(w, "viewer-basic");
      // The stored program stays the same; its tokens are only read with another keyword table,
      // which turns PRINT into LPRINT.
      Choose(w->interpreter_combo(), 5);  // AC1-BASIC6
      QVERIFY(w->list()->item(0)->text().startsWith("10 LPRINT"));
      Choose(w->charset_combo(), 2);  // ASCII
      // Both choices hold together: LPRINT comes from the interpreter chosen before, and the
      // umlaut bytes now show as their plain ASCII characters.
      QCOMPARE(w->list()->item(3)->text(), QString("40 LPRINT\"{|}~[\\]@\""));
    });
  }

  void ATextShowsTheMachinesUmlauts() {
    View(2, [](ViewerWindow* w) {
      QCOMPARE(w->view_combo()->currentText(), QString("Text"));
      QCOMPARE(w->list()->item(0)->text(),
               QString::fromUtf8("Grüße aus dem LLC2: Ärger mit Öl und Übung."));
      Shot(w, "viewer-text-umlauts");
    });
  }

  void TheAddDialogPreviewsAPictureDithered() {
    QString photo = qEnvironmentVariable("SEKTORIX_SHOT_PHOTO");
    if (photo.isEmpty()) photo = Write("foto.png", Bytes(GreyPng(320, 200, Gradient())));
    bool shown = false;
    OnModalOf<ImportWindow>([&](ImportWindow* w) {
      // Waits for the chooser before the click that opens it, inside the handler of the add
      // dialog, as the two are nested.
      OnModalOf<QFileDialog>([&](QFileDialog* chooser) { AcceptPath(chooser, photo); });
      w->choose_button()->click();
      QTRY_VERIFY(w->add_button()->isEnabled());
      // The test sets no type: the dialog chose the picture type itself, the same index 4 that
      // `GITTER.PIX` was added with.
      QCOMPARE(w->type_combo()->currentIndex(), 4);  // H
      QVERIFY(!w->preview_label()->pixmap().isNull());
      Choose(w->dither_combo(), 2);  // Floyd-Steinberg
      const QImage preview = w->preview_label()->pixmap().toImage();
      // A range instead of a fixed size, because the photo can be the caller's and of other
      // proportions than 320 x 200.
      QVERIFY(preview.width() >= 128 && preview.width() <= 512);
      QTest::qWait(100);
      Shot(w, "add-preview");
      shown = true;
      // Cancelled, not added, so the medium keeps its three files.
      w->cancel_button()->click();
    });
    session_->app.PressButton(Page::kDvhd, ButtonId::kAddFile);
    QTRY_VERIFY(QApplication::activeModalWidget() == nullptr);
    QVERIFY(shown);
  }

  // Ends the session while the folder with its medium still exists.
  void cleanupTestCase() { session_.reset(); }
};

}  // namespace sektorix

// Makes the QApplication that the widgets need and runs the private slots in the order of their
// declaration.
QTEST_MAIN(sektorix::ViewsTest)
#include "views_test.moc"
