// Drag and drop in the main window: local files dropped onto the DVHD list,
// the CP/M list and the window open the matching flows; file lines dragged
// out of the lists become files in a temporary folder.
#include <QAbstractButton>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QLineEdit>
#include <QListWidget>
#include <QMessageBox>
#include <QMimeData>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QUrl>

#include "app/window/dvhd_dialogs.h"
#include "gui/dvhd_dialogs.h"
#include "tests/gui/gui_fixture.h"

namespace sektorix {
namespace {

using gui_testing::CpmFile;
using gui_testing::MakeMedium;
using gui_testing::OnModalOf;
using gui_testing::RowOf;
using gui_testing::WindowSession;

const CpmFile kHello{0, "HELLO   COM", 10, 16, 1};
const CpmFile kUmlaut{0,
                      "\xC4"
                      "BC     TXT",
                      2, 17, 5};  // "ÄBC.TXT"

bool WriteFile(const QString& path, const QByteArray& bytes) {
  QFile file(path);
  return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

QByteArray ReadFile(const QString& path) {
  QFile file(path);
  return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Delivers a drag entering `target` and, when it was accepted, the drop.
// Returns whether the drag was accepted.
bool Drop(QWidget* target, const QList<QUrl>& urls) {
  QMimeData mime;
  mime.setUrls(urls);
  const QPoint pos = target->rect().center();
  QDragEnterEvent enter(pos, Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(target, &enter);
  if (!enter.isAccepted()) return false;
  QDropEvent drop(QPointF(pos), Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(target, &drop);
  return drop.isAccepted();
}

QUrl Local(const QString& path) { return QUrl::fromLocalFile(path); }

}  // namespace

class DropTest : public QObject {
  Q_OBJECT

 private:
  QTemporaryDir dir_;
  QString bin_;  // TEST_1000_1FFF_1000.BIN, 4096 bytes
  QByteArray bin_bytes_;

  std::string NewMedium(const QString& name, bool cpm) {
    const std::string path = dir_.filePath(name).toStdString();
    if (!MakeMedium(path, 122, MachineType::kLlc2)) return {};
    if (cpm && !gui_testing::WriteCpmFiles(path, 122, {kHello, kUmlaut})) return {};
    return path;
  }

  // The session on a fresh medium; with `cpm` drive C: holds two files and
  // is listed.
  std::unique_ptr<WindowSession> Start(const QString& name, bool cpm) {
    auto session =
        std::make_unique<WindowSession>(std::vector<std::string>{NewMedium(name, cpm)});
    session->Start();
    if (cpm) session->window.page_button(Page::kCpm, button::kDriveC)->click();
    return session;
  }

 private slots:
  void initTestCase() {
    QCoreApplication::setAttribute(Qt::AA_DontUseNativeDialogs);
    QVERIFY(dir_.isValid());
    bin_ = dir_.filePath("TEST_1000_1FFF_1000.BIN");
    bin_bytes_.resize(4096);
    for (int i = 0; i < bin_bytes_.size(); ++i) bin_bytes_[i] = static_cast<char>(i * 7);
    QVERIFY(WriteFile(bin_, bin_bytes_));
  }

  void FileDroppedOnTheDvhdListOpensTheAddDialogWithIt() {
    auto session = Start("dvhd.img", false);
    QWidget* target = session->window.page_list(Page::kDvhd)->viewport();

    // Only local regular files are taken (several: see batch_test.cc).
    const std::pair<const char*, QList<QUrl>> refused[] = {
        {"a file and a folder", {Local(bin_), Local(dir_.path())}},
        {"a folder", {Local(dir_.path())}},
        {"a missing file", {Local(dir_.filePath("missing.bin"))}},
        {"a remote file", {QUrl("https://example.org/a.bin")}},
        {"nothing", {}}};
    for (const auto& [what, urls] : refused) QVERIFY2(!Drop(target, urls), what);
    QVERIFY(QApplication::activeModalWidget() == nullptr);

    QString title, path, load, end, name;
    bool add_on = false, seen = false;
    OnModalOf<ImportWindow>([&](ImportWindow* w) {
      title = w->windowTitle();
      path = w->path_edit()->text();
      load = w->load_edit()->text();
      end = w->end_edit()->text();
      name = w->name_edit()->text();
      add_on = w->add_button()->isEnabled();
      seen = true;
      w->add_button()->click();
    });
    QVERIFY(Drop(target, {Local(bin_)}));
    QTRY_VERIFY(seen);
    QTRY_VERIFY(QApplication::activeModalWidget() == nullptr);
    QCOMPARE(title, QString::fromUtf8("Hinzufügen ..."));
    QCOMPARE(path, bin_);
    QCOMPARE(load, QString("1000"));
    QCOMPARE(end, QString("1FFF"));
    QCOMPARE(name, QString("TEST"));
    QVERIFY(add_on);
    QListWidget* list = session->window.page_list(Page::kDvhd);
    QCOMPARE(list->count(), 1);
    QCOMPARE(list->item(0)->text().mid(6, 16), QString("TEST            "));
  }

  void FileDroppedOnTheCpmListAsksForTheSelectedDrive() {
    const QString pc = dir_.filePath("new.dat");
    QVERIFY(WriteFile(pc, QByteArray(300, 'n')));

    // Before a drive is chosen the CP/M list takes nothing.
    {
      WindowSession session({NewMedium("cpm-none.img", true)});
      session.Start();
      QVERIFY(!Drop(session.window.page_list(Page::kCpm)->viewport(), {Local(pc)}));
    }

    auto session = Start("cpm.img", true);
    QListWidget* list = session->window.page_list(Page::kCpm);
    const int lines = list->count();
    QString caption, text;
    bool seen = false;
    OnModalOf<QMessageBox>([&](QMessageBox* box) {
      caption = box->windowTitle();
      text = box->text();
      seen = true;
      for (QAbstractButton* button : box->buttons()) {
        if (button->text() == "&Nein") button->click();
      }
    });
    QVERIFY(Drop(list->viewport(), {Local(pc)}));
    QTRY_VERIFY(seen);
    QTRY_VERIFY(QApplication::activeModalWidget() == nullptr);
    QCOMPARE(caption, QString("Anfrage"));
    QVERIFY2(text.startsWith("NEW     DAT"), qPrintable(text));
    QVERIFY2(text.endsWith("ablegen auf Laufwerk C:?"), qPrintable(text));
    QCOMPARE(list->count(), lines);  // "Nein" adds nothing
  }

  void LciFileDroppedOnTheWindowStartsTheRestore() {
    auto session = Start("restore.img", false);
    MainWindow& window = session->window;
    const QString lci = dir_.filePath("BACKUP.LCI");
    QVERIFY(WriteFile(lci, QByteArray(4096, '\0')));
    const QString txt = dir_.filePath("notes.txt");
    QVERIFY(WriteFile(txt, "x"));
    QVERIFY(!Drop(&window, {Local(txt)}));

    // The restore answers with its recognition or asks for a file; either
    // is taken back here, and whatever follows is cancelled too.
    QStringList seen;
    QTimer answer;
    connect(&answer, &QTimer::timeout, [&] {
      QWidget* modal = QApplication::activeModalWidget();
      if (auto* box = qobject_cast<QMessageBox*>(modal)) {
        seen << "box:" + box->windowTitle();
        box->reject();
      } else if (auto* chooser = qobject_cast<QFileDialog*>(modal)) {
        seen << "chooser:" + chooser->windowTitle();
        chooser->reject();
      }
    });
    answer.start(20);
    QVERIFY(Drop(&window, {Local(lci)}));
    QTRY_VERIFY(!seen.isEmpty());
    QTRY_VERIFY(QApplication::activeModalWidget() == nullptr);
    answer.stop();
    qInfo() << "restore after the drop:" << seen;
  }

  void FileLinesDraggedOutBecomeFiles() {
    // DVHD: the file as BIN with its addresses in the name.
    {
      auto session = Start("drag-dvhd.img", false);
      ImportDialog add(session->app);
      add.SetPath(QFile::encodeName(bin_).toStdString());
      QVERIFY(add.Add());
      session->window.UpdateAll();
      std::unique_ptr<QMimeData> mime(session->window.DragData(Page::kDvhd, 0));
      QVERIFY(mime != nullptr);
      QCOMPARE(mime->urls().size(), 1);
      const QString path = mime->urls().front().toLocalFile();
      QCOMPARE(QFileInfo(path).fileName(), QString("TEST_1000_1FFF_1000.BIN"));
      QCOMPARE(ReadFile(path), bin_bytes_);

      // The same line again: a fresh folder, the first file stays.
      std::unique_ptr<QMimeData> again(session->window.DragData(Page::kDvhd, 0));
      QVERIFY(again != nullptr);
      QVERIFY(again->urls().front().toLocalFile() != path);
      QVERIFY(QFile::exists(path));

      // No line, or a line that is no file line: nothing.
      QCOMPARE(session->window.DragData(Page::kDvhd, 1), nullptr);
      session->window.close();  // the temporary folder goes with the window
      QVERIFY(!QFile::exists(path));
    }

    // CP/M: the file as it is, its name from the medium in UTF-8.
    auto session = Start("drag-cpm.img", true);
    QListWidget* list = session->window.page_list(Page::kCpm);
    for (const auto& [key, file, expected] :
         {std::tuple{QString("HELLO   .COM"), kHello, QString("HELLO.COM")},
          std::tuple{QString::fromUtf8("ÄBC     .TXT"), kUmlaut,
                     QString::fromUtf8("ÄBC.TXT")}}) {
      const int row = RowOf(list, key);
      QVERIFY2(row >= 0, qPrintable(key));
      std::unique_ptr<QMimeData> mime(session->window.DragData(Page::kCpm, row));
      QVERIFY(mime != nullptr);
      const QString path = mime->urls().front().toLocalFile();
      QCOMPARE(QFileInfo(path).fileName(), expected);
      const QByteArray bytes = ReadFile(path);
      QCOMPARE(bytes.size(), file.rc * 128);
      for (int i = 0; i < bytes.size(); ++i)
        QCOMPARE(static_cast<uint8_t>(bytes[i]), gui_testing::CpmFileByte(file, i));
    }
  }
};

}  // namespace sektorix

QTEST_MAIN(sektorix::DropTest)
#include "drop_test.moc"
