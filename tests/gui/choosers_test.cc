// The choosers and message boxes in German (Qt's own translation loaded as
// at start), the folder chooser's title, prompt and first folder, and the
// mnemonics of the message boxes' buttons.
#include <QDialogButtonBox>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileDialog>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMessageBox>
#include <QPushButton>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QTreeView>

#include "app/window/dvhd_dialogs.h"
#include "gui/cpm_dialogs.h"
#include "gui/dvhd_dialogs.h"
#include "gui/gui_view.h"
#include "gui/translations.h"
#include "tests/gui/gui_fixture.h"

namespace sektorix {
namespace {

using gui_testing::AcceptPath;
using gui_testing::CpmFile;
using gui_testing::DoubleClick;
using gui_testing::MakeMedium;
using gui_testing::OnModalOf;
using gui_testing::OnNextModal;
using gui_testing::WindowSession;

// Handed to ChooseFolder in the first test and expected from the app's own dialogs in the last
// one, so both ways must show the same wording.
constexpr const char* kPrompt = "Verzeichnis zur Ablage der zu extrahierenden Datei:";

// Finds a label by its object name; apart from a match on QLabel nothing else is checked. A
// missing label yields "(keins)", so the comparison fails with a readable text instead of a null
// access.
QString LabelText(const QWidget* root, const char* name) {
  const auto* label = root->findChild<QLabel*>(name);
  return label != nullptr ? label->text() : QString("(keins)");
}

QStringList ButtonTexts(const QFileDialog* dialog) {
  QStringList texts;
  for (QAbstractButton* b : dialog->findChild<QDialogButtonBox*>()->buttons())
    texts << b->text();
  return texts;
}

// What a folder chooser showed when it opened.
struct FolderChooserSeen {
  QString title, folder, prompt;
  bool prompt_visible = false;
};

// Notes what the next folder chooser shows, then chooses `pick` in it (or
// cancels it when `pick` is empty).
void SeeFolderChooser(FolderChooserSeen* seen, const QString& pick) {
  // The handler runs after this function has returned: `pick` is copied into it, while `*seen`
  // must outlive the chooser. The texts are read before the dialog is closed.
  OnModalOf<QFileDialog>([seen, pick](QFileDialog* dialog) {
    seen->title = dialog->windowTitle();
    seen->folder = dialog->directory().absolutePath();
    const auto* prompt = dialog->findChild<QLabel*>("prompt");
    seen->prompt = prompt != nullptr ? prompt->text() : QString();
    seen->prompt_visible = prompt != nullptr && prompt->isVisible();
    if (pick.isEmpty()) {
      dialog->reject();
    } else {
      AcceptPath(dialog, pick);
    }
  });
}

// Presses Alt+`key` on `box`; a box the key does not close is ended after
// a while and `*stuck` set.
void PressAlt(QMessageBox* box, Qt::Key key, bool* stuck) {
  // A failed QVERIFY leaves this helper, not the test. Waiting for the active window matters
  // because Alt mnemonics are shortcuts, which reach the window that is active.
  QVERIFY(QTest::qWaitForWindowActive(box));
  // Armed before the key is sent. With the box as context object the timer dies with it, so a box
  // closed and destroyed in time leaves *stuck false; otherwise done(0) ends it and the test does
  // not hang.
  QTimer::singleShot(1000, box, [box, stuck] {
    *stuck = true;
    box->done(0);
  });
  QTest::keyClick(box, key, Qt::AltModifier);
}

}  // namespace

class ChoosersTest : public QObject {
  Q_OBJECT

 private:
  QTemporaryDir dir_;
  QString home_;

 private slots:
  void initTestCase() {
    QVERIFY(dir_.isValid());
    QVERIFY(InstallGermanTranslations(*qApp));
    KeepQtSettingsIn(dir_.filePath("qt-settings"));
    // A home of the test's own: the desktop is $HOME/Desktop.
    home_ = dir_.filePath("home");
    QVERIFY(QDir().mkpath(home_));
    // Set before the first chooser opens: QDir::homePath reads HOME on Unix, so the real home of
    // whoever runs the tests stays out.
    qputenv("HOME", QFile::encodeName(home_));
    // The desktop folder may be redirected by user-dirs.dirs in the configuration folder; pointing
    // this into the test's home keeps such a file of the running user from counting.
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(dir_.filePath("home/.config")));
  }

  void ChoosersAndEditMenusSpeakGerman() {
    MainWindow window;
    GuiView view(window);
    // A large file: its size must stand whole in the size column.
    const QString folder = dir_.filePath("media");
    QVERIFY(QDir().mkpath(folder));
    QVERIFY(MakeMedium((folder + "/modul.img").toStdString(), 122, MachineType::kLlc2));

    QString look_in, file_name, file_type;
    QStringList buttons, heads;
    int size_width = 0, size_needed = -1;
    OnModalOf<QFileDialog>([&](QFileDialog* dialog) {
      dialog->setDirectory(folder);
      look_in = LabelText(dialog, "lookInLabel");
      file_name = LabelText(dialog, "fileNameLabel");
      file_type = LabelText(dialog, "fileTypeLabel");
      buttons = ButtonTexts(dialog);
      auto* tree = dialog->findChild<QTreeView*>("treeView");
      // The file system model reads a folder in the background, so the size column can be measured
      // once the one image has turned up as a row.
      QTRY_VERIFY(tree->model()->rowCount(tree->rootIndex()) == 1);
      for (int i = 0; i < 4; ++i)
        heads << tree->model()->headerData(i, Qt::Horizontal).toString();
      size_width = tree->header()->sectionSize(1);
      // Needed is the wider of the heading and the cells. sizeHintForColumn is protected in
      // QTreeView but public in QAbstractItemView, hence the cast; being virtual, it still runs
      // the tree's version.
      size_needed = std::max(tree->header()->sectionSizeHint(1),
                             static_cast<QAbstractItemView*>(tree)->sizeHintForColumn(1));
      dialog->reject();
    });
    QVERIFY(
        !view.ChooseOpenFile("Imagedatei auswählen:", {{"Alle Dateien (*.*)", "*.*"}}));
    QCOMPARE(look_in, QString("Suchen in:"));
    QCOMPARE(file_name, QString("Datei&name:"));
    QCOMPARE(file_type, QString("Dateien des Typs:"));
    QCOMPARE(buttons, (QStringList{QString::fromUtf8("&Öffnen"), "Abbrechen"}));
    QCOMPARE(heads, (QStringList{"Name", QString::fromUtf8("Größe"), "Typ",
                                 QString::fromUtf8("Änderungsdatum")}));
    QVERIFY2(size_width >= size_needed,
             qPrintable(QString("%1 < %2").arg(size_width).arg(size_needed)));

    OnModalOf<QFileDialog>([&](QFileDialog* dialog) {
      buttons = ButtonTexts(dialog);
      dialog->reject();
    });
    QVERIFY(!view.ChooseSaveFile("Datei für die Ablage des Image wählen",
                                 {{"AC1/LLC2-Imagedateien (*.LCI)", "*.LCI"}}, ""));
    QCOMPARE(buttons, (QStringList{"S&peichern", "Abbrechen"}));

    OnModalOf<QFileDialog>([&](QFileDialog* dialog) {
      buttons = ButtonTexts(dialog);
      file_name = LabelText(dialog, "fileNameLabel");
      dialog->reject();
    });
    QVERIFY(!view.ChooseFolder("Ablageort wählen", kPrompt));
    QCOMPARE(buttons, (QStringList{QString::fromUtf8("&Auswählen"), "Abbrechen"}));
    QCOMPARE(file_name, QString("Verzeichnis:"));

    QLineEdit edit;
    std::unique_ptr<QMenu> menu(edit.createStandardContextMenu());
    QStringList items;
    // Qt appends the shortcut to the text behind a tab; the part before it is what gets compared.
    for (const QAction* action : menu->actions())
      items << action->text().section('\t', 0, 0);
    QVERIFY2(items.contains(QString::fromUtf8("&Rückgängig")),
             qPrintable(items.join("|")));
    QVERIFY(items.contains("Einf&ügen") ||
            items.contains(QString::fromUtf8("Einf&ügen")));
  }

  void MessageBoxButtonsAnswerToTheirMnemonics() {
    MainWindow window;
    GuiView view(window);
    const MessageBox question =
        QuestionBox("Frage", "?", Buttons::kYesNo, Icon::kQuestion, Answer::kNo,
                    Question::kGuardsMedium);
    QStringList texts;
    bool stuck = false;
    OnModalOf<QMessageBox>([&](QMessageBox* box) {
      for (QAbstractButton* b : box->buttons()) texts << b->text();
      PressAlt(box, Qt::Key_J, &stuck);
    });
    QCOMPARE(view.Show(question), Answer::kYes);
    QVERIFY(!stuck);
    texts.sort();
    QCOMPARE(texts, (QStringList{"&Ja", "&Nein"}));

    const std::pair<Qt::Key, Answer> keys[] = {{Qt::Key_N, Answer::kNo},
                                               {Qt::Key_J, Answer::kYes},
                                               {Qt::Key_A, Answer::kCancel}};
    for (const auto& [key, answer] : keys) {
      texts.clear();
      OnModalOf<QMessageBox>([&, key = key](QMessageBox* box) {
        for (QAbstractButton* b : box->buttons()) texts << b->text();
        QVERIFY(QTest::qWaitForWindowActive(box));
        QTest::keyClick(box, key, Qt::AltModifier);
      });
      QCOMPARE(view.Show(QuestionBox("Fehler", "?", Buttons::kYesNoCancel, Icon::kStop,
                                     Answer::kYes, Question::kReplacesFile)),
               answer);
      texts.sort();
      QCOMPARE(texts, (QStringList{"&Abbrechen", "&Ja", "&Nein"}));
    }
  }

  // The extract dialog's "..." and the CP/M save: "Ablageort wählen" with
  // the prompt, opening on the desktop (at home without one), and in the
  // folder chosen last once one was chosen in the run.
  // The choosers name and mark files by their names alone: a file whose
  // bytes say otherwise keeps the type its name gives, and a folder with a
  // file whose reading blocks (/proc/kmsg, as root) shows and closes at once.
  void ChoosersNeverReadAFileToShowIt() {
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    // No extension: only its bytes could say what it is.
    QFile png_bytes(dir.filePath("NOTIZ"));
    QVERIFY(png_bytes.open(QIODevice::WriteOnly));
    png_bytes.write("\x89PNG\r\n\x1a\n");
    png_bytes.close();
    MainWindow window;
    GuiView view(window);
    // Shown, then a path typed and Enter: a folder opens, a file is chosen.
    const std::pair<QString, QString> cases[] = {{dir.path(), ""},
                                                 {"/proc", ""},
                                                 {"/proc", "/proc/self/fd/"},
                                                 {"/proc", "/proc/kmsg"}};
    QStringList types;
    for (const auto& [folder, typed] : cases) {
      OnModalOf<QFileDialog>([&](QFileDialog* chooser) {
        chooser->setDirectory(folder);
        QTest::qWait(500);
        if (folder == dir.path()) {
          auto* tree = chooser->findChild<QTreeView*>("treeView");
          const QModelIndex root = tree->rootIndex();
          for (int row = 0; row < tree->model()->rowCount(root); ++row)
            types << tree->model()->index(row, 2, root).data().toString();
        }
        if (!typed.isEmpty()) {
          auto* edit = chooser->findChild<QLineEdit*>("fileNameEdit");
          edit->setText(typed);
          QTest::keyClick(edit, Qt::Key_Return);
          QTest::qWait(500);
        }
        if (chooser->isVisible()) chooser->reject();
      });
      QElapsedTimer shown;
      shown.start();
      const std::optional<std::string> chosen =
          view.ChooseOpenFile("Datei auswählen:", {});
      QVERIFY2(shown.elapsed() < 10000, qPrintable(folder + " " + typed));
      QCOMPARE(chosen.has_value(), typed == "/proc/kmsg");
    }
    QCOMPARE(types.size(), 1);
    QVERIFY2(!types[0].contains("PNG") && !types[0].isEmpty(), qPrintable(types[0]));
  }

  void FolderChooserShowsThePromptAndOpensWhereItShould() {
    const std::string path = dir_.filePath("folders.img").toStdString();
    const QString bin = dir_.filePath("TEST_1000_10FF_1000.BIN");
    {
      QFile file(bin);
      QVERIFY(file.open(QIODevice::WriteOnly));
      QVERIFY(file.write(QByteArray(256, 't')) == 256);
    }
    const QString desktop = home_ + "/Desktop";
    const QString chosen = dir_.filePath("ablage");
    QVERIFY(QDir().mkpath(chosen));

    for (bool with_desktop : {false, true}) {
      if (with_desktop) QVERIFY(QDir().mkpath(desktop));
      // A fresh medium each time: a second file of the name would be asked about.
      QVERIFY(MakeMedium(path, 122, MachineType::kLlc2));
      QVERIFY(
          gui_testing::WriteCpmFiles(path, 122, {CpmFile{0, "HELLO   COM", 2, 16, 1}}));
      WindowSession session({path});
      session.Start();
      {
        ImportDialog add(session.app);
        add.SetPath(QFile::encodeName(bin).toStdString());
        QVERIFY(add.Add());
      }
      session.window.UpdateAll();
      QListWidget* dvhd = session.window.page_list(Page::kDvhd);

      // The extract dialog: first on the desktop (or at home), the folder
      // chosen there becomes the dialog's folder.
      FolderChooserSeen first, cancelled;
      QString folder_field;
      OnModalOf<DvhdActionWindow>([&](DvhdActionWindow* action) {
        OnModalOf<ExportWindow>([&](ExportWindow* w) {
          SeeFolderChooser(&first, chosen);
          w->choose_button()->click();
          folder_field = w->folder_label()->toolTip();
          SeeFolderChooser(&cancelled, "");
          w->choose_button()->click();
          w->cancel_button()->click();
        });
        action->extract_button()->click();
        action->cancel_button()->click();
      });
      DoubleClick(dvhd, 0);
      QVERIFY(QApplication::activeModalWidget() == nullptr);
      QCOMPARE(first.title, QString::fromUtf8("Ablageort wählen"));
      QCOMPARE(first.prompt, QString::fromUtf8(kPrompt));
      QVERIFY(first.prompt_visible);
      QCOMPARE(first.folder, with_desktop ? desktop : home_);
      QCOMPARE(folder_field, chosen);
      QCOMPARE(cancelled.folder, chosen);

      // The CP/M save proposes the folder chosen last as well.
      session.window.tabs()->setCurrentIndex(1);
      session.window.page_button(Page::kCpm, button::kDriveC)->click();
      FolderChooserSeen cpm;
      OnModalOf<CpmActionWindow>([&](CpmActionWindow* action) {
        SeeFolderChooser(&cpm, "");
        action->extract_button()->click();
      });
      DoubleClick(session.window.page_list(Page::kCpm), 0);
      QVERIFY(QApplication::activeModalWidget() == nullptr);
      QCOMPARE(cpm.title, QString::fromUtf8("Ablageort wählen"));
      QCOMPARE(cpm.prompt, QString::fromUtf8(kPrompt));
      QCOMPARE(cpm.folder, chosen);
    }
  }
};

}  // namespace sektorix

QTEST_MAIN(sektorix::ChoosersTest)
#include "choosers_test.moc"
