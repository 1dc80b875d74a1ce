// The GUI's dialogs: the input box, the message boxes of the view, the short
// help and the about dialog with its links.
#include <QAbstractButton>
#include <QDesktopServices>
#include <QEnterEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMessageBox>
#include <QPushButton>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTest>

#include "app/texts/help_texts.h"
#include "gui/gui_view.h"
#include "gui/help_dialogs.h"
#include "gui/input_box.h"
#include "gui/main_window.h"
#include "gui/metrics.h"
#include "tests/gui/gui_fixture.h"

namespace sektorix {

using gui_testing::OnNextModal;

// Receives the URLs the desktop would open.
class UrlCatcher : public QObject {
  Q_OBJECT

 public:
  // The addresses stay in the order of arrival, so a test can tell the first click's URL from the
  // second's by index.
  QList<QUrl> urls;

 public slots:
  // This has to be a slot with one QUrl parameter, because QDesktopServices finds it by the name
  // "Open" and calls it through the meta-object.
  void Open(const QUrl& url) { urls << url; }
};

// Each private slot is a test function that QTest runs in the order of declaration. The class has
// no fields, so a test builds its own dialogs. A modal test first schedules what happens in the
// dialog, then makes the blocking call and compares what came back.
class DialogsTest : public QObject {
  Q_OBJECT

 private slots:
  void InputBoxLayoutAndTexts() {
    InputBoxDialog box("gehe zu Sektor:", "logische Sektornummer:");
    DialogUnits du(box.font());
    // The expected size comes from the dialog's own font, so the check does not depend on the font
    // the platform picks.
    QCOMPARE(box.size(), QSize(du.X(270), du.Y(50)));
    QCOMPARE(box.windowTitle(), QString("gehe zu Sektor:"));
    QCOMPARE(box.prompt_label()->text(), QString("logische Sektornummer:"));
    QCOMPARE(box.ok_button()->text(), QString("OK"));
    QCOMPARE(box.cancel_button()->text(), QString("Cancel"));
    QCOMPARE(box.edit()->geometry(), du.Rect(10, 12, 200, 12));
    QVERIFY(box.edit()->text().isEmpty());

    InputBoxDialog untitled("", "");
    // An empty caption is replaced by "Get Text", while an empty prompt stays empty.
    QCOMPARE(untitled.windowTitle(), QString("Get Text"));
    QVERIFY(untitled.prompt_label()->text().isEmpty());
  }

  void InputBoxOkNeedsText() {
    InputBoxDialog box("gehe zu Sektor:", "logische Sektornummer:");
    box.show();
    QVERIFY(QTest::qWaitForWindowExposed(&box));
    // With the focus on OK first, the check below passes only if the refused click moved it to the
    // edit field.
    box.ok_button()->setFocus();
    box.ok_button()
        ->click();  // empty field: the box stays open, the field gets the focus
    QVERIFY(box.isVisible());
    QCOMPARE(box.focusWidget(), static_cast<QWidget*>(box.edit()));
    QTest::keyClicks(box.edit(), " 12 ");
    QTest::keyClick(box.edit(), Qt::Key_Return);  // Enter is OK
    QVERIFY(!box.isVisible());
    QCOMPARE(box.result(), int(QDialog::Accepted));
    QCOMPARE(box.result_text(), QString(" 12 "));  // as typed; trimming is the caller's
  }

  void InputBoxCancelEscapeAndCloseGiveEmpty() {
    for (int way = 0; way < 3; ++way) {
      InputBoxDialog box("c", "p");
      box.show();
      QVERIFY(QTest::qWaitForWindowExposed(&box));
      // The field holds text before each way out, so an empty result shows that cancelling
      // discards it.
      box.edit()->setText("1031");
      if (way == 0) box.cancel_button()->click();
      if (way == 1) QTest::keyClick(box.edit(), Qt::Key_Escape);
      if (way == 2) box.close();
      QVERIFY(!box.isVisible());
      QCOMPARE(box.result_text(), QString());
    }
  }

  void InputBoxLimitsTheResult() {
    InputBoxDialog box("c", "p");
    box.show();
    box.edit()->setText(QString(300, 'x'));
    box.ok_button()->click();
    // Of the 300 characters put in, exactly kMaxLength come back; a longer text is cut and not
    // refused.
    QCOMPARE(box.result_text().size(), InputBoxDialog::kMaxLength);
  }

  void ViewInputBoxIsModalOverTheWindow() {
    MainWindow window;
    GuiView view(window);
    // The steps are scheduled before InputBox() is called, because that call returns only once the
    // box has ended.
    OnNextModal([](QWidget* modal) {
      auto* box = qobject_cast<InputBoxDialog*>(modal);
      QVERIFY(box != nullptr);
      box->ok_button()->click();  // ignored: empty
      QVERIFY(box->isVisible());
      box->cancel_button()->click();
    });
    // A cancelled box gives an empty string. As OK refuses an empty field, a caller can read an
    // empty result as "cancelled".
    QCOMPARE(view.InputBox("gehe zu Sektor:", "logische Sektornummer:"), std::string());
  }

  void MessageBoxButtonsIconAndDefault() {
    MainWindow window;
    GuiView view(window);
    QString caption, text, default_text;
    QStringList buttons;
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    // The handler copies the box's properties out while the box exists; they are compared after
    // Show() has returned.
    OnNextModal([&](QWidget* modal) {
      auto* box = qobject_cast<QMessageBox*>(modal);
      QVERIFY(box != nullptr);
      caption = box->windowTitle();
      text = box->text();
      icon = box->icon();
      for (QAbstractButton* b : box->buttons()) buttons << b->text();
      default_text = box->defaultButton()->text();
      for (QAbstractButton* b : box->buttons()) {
        // The default is "&Nein", so the answer kYes can come only from this click.
        if (b->text() == "&Ja") b->click();
      }
    });
    const Answer answer =
        view.Show(QuestionBox("Warnung!", "Erste Zeile\n\rzweite Zeile", Buttons::kYesNo,
                              Icon::kExclamation, Answer::kNo, Question::kGuardsMedium));
    QCOMPARE(answer, Answer::kYes);
    QCOMPARE(caption, QString("Warnung!"));
    // The pair "\n\r" counts as one line break, not two.
    QCOMPARE(text, QString("Erste Zeile\nzweite Zeile"));
    QCOMPARE(icon, QMessageBox::Warning);
    QCOMPARE(buttons.size(), 2);
    // Only the presence of the buttons is checked, since their order depends on the platform's
    // style.
    QVERIFY(buttons.contains("&Ja") && buttons.contains("&Nein"));
    QCOMPARE(default_text, QString("&Nein"));

    // Escape in a Yes/No/Cancel box answers Cancel.
    OnNextModal([](QWidget* modal) { QTest::keyClick(modal, Qt::Key_Escape); });
    // The default here is kYes, so kCancel shows that Escape does not trigger the default button.
    QCOMPARE(view.Show(QuestionBox("Frage", "?", Buttons::kYesNoCancel, Icon::kQuestion,
                                   Answer::kYes, Question::kGuardsMedium)),
             Answer::kCancel);
  }

  void FilterText() {
    QCOMPARE(QtFilter({{"AC1/LLC2-Imagedateien (*.LCI)", "*.LCI"}}),
             QString("AC1/LLC2-Imagedateien (*.LCI)"));
    // Within a filter Qt wants blanks between the patterns and ";;" between filters, so
    // "*.z80;*.Z80" becomes "(*.z80 *.Z80)". A description that lacks its pattern gets it
    // appended; the one above already ends in "(*.LCI)" and stays as it is.
    QCOMPARE(QtFilter({{"Headersave", "*.z80;*.Z80"}, {"Alle Dateien", "*.*"}}),
             QString("Headersave (*.z80 *.Z80);;Alle Dateien (*.*)"));
    // "\r\n", "\n\r" and a lone "\r" each turn into a single "\n", which leaves four lines.
    QCOMPARE(MessageText("a\r\nb\n\rc\rd"), QString("a\nb\nc\nd"));
  }

  void HelpDialogShowsTheLines() {
    HelpDialog dialog;
    QCOMPARE(dialog.windowTitle(), QString("Kurzanleitung Sektorix"));
    QCOMPARE(dialog.list()->count(), 32);
    for (int i = 0; i < 32; ++i) {
      QCOMPARE(dialog.list()->item(i)->text(),
               QString::fromUtf8(kHelpLines[i].data(), kHelpLines[i].size()));
    }
    QCOMPARE(dialog.list()->item(15)->text().left(2), QString("- "));
    QCOMPARE(dialog.ok_button()->text(), QString("ok"));
    dialog.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    // Every line fits whole, all of them at once, in the proportions of
    // 320 x 300 units with the list at 10,10 300 x 260.
    QListWidget* list = dialog.list();
    // A scroll bar whose maximum is 0 has nothing to scroll.
    QCOMPARE(list->horizontalScrollBar()->maximum(), 0);
    QCOMPARE(list->verticalScrollBar()->maximum(), 0);
    for (int i = 0; i < 32; ++i) {
      // visualItemRect() is in viewport coordinates, so it is compared with the viewport's
      // rectangle and not the list's.
      QVERIFY2(list->viewport()->rect().contains(list->visualItemRect(list->item(i))),
               qPrintable(list->item(i)->text()));
    }
    // The ratio is 1 when width to height is 320 to 300: 640 x 600 gives 640 * 300 / (600 * 320) =
    // 1. One percent is left for rounding to whole pixels.
    QVERIFY(qAbs(dialog.width() * 300.0 / (dialog.height() * 320.0) - 1) < 0.01);
    QVERIFY(qAbs(list->width() / double(dialog.width()) - 300 / 320.0) < 0.01);
    QVERIFY(dialog.ok_button()->geometry().top() > list->geometry().bottom());
    QVERIFY(dialog.ok_button()->geometry().bottom() < dialog.height());
    QTest::keyClick(&dialog, Qt::Key_Escape);
    QTest::keyClick(&dialog, Qt::Key_Return);
    QVERIFY(dialog.isVisible());  // neither key ends the short help
    dialog.ok_button()->click();
    QVERIFY(!dialog.isVisible());
  }

  void AboutDialogLinks() {
    UrlCatcher catcher;
    // URL handlers are registered for the whole process, while the catcher lives only in this
    // function; hence the unset calls at the end.
    QDesktopServices::setUrlHandler("mailto", &catcher, "Open");
    QDesktopServices::setUrlHandler("https", &catcher, "Open");

    AboutDialog dialog;
    QCOMPARE(dialog.windowTitle(), QString("Autor und Download"));
    QCOMPARE(dialog.findChild<QLabel*>("about_title")->text(), QString("Sektorix V.1.0"));
    QCOMPARE(dialog.mail_link()->text(), QString("sektorix@example.org"));
    QVERIFY(dialog.mail_link()->font().underline());
    QCOMPARE(dialog.mail_link()->palette().color(QPalette::WindowText),
             QColor(0, 0, 255));
    dialog.show();
    dialog.activateWindow();
    // The link reacts to hovering only in the active window, so the events below have to wait for
    // this.
    QVERIFY(QTest::qWaitForWindowActive(&dialog));

    // Hovering turns the link black with a hand cursor; leaving turns it blue.
    LinkLabel* link = dialog.web_link1();
    // The event is built by hand and sent straight to the link, which makes the test independent
    // of the real mouse pointer.
    QEnterEvent enter(QPointF(2, 2), QPointF(2, 2), link->mapToGlobal(QPointF(2, 2)));
    QApplication::sendEvent(link, &enter);
    QVERIFY(link->hovered());
    QCOMPARE(link->palette().color(QPalette::WindowText), QColor(0, 0, 0));
    QCOMPARE(link->cursor().shape(), Qt::PointingHandCursor);
    QEvent leave(QEvent::Leave);
    QApplication::sendEvent(link, &leave);
    QVERIFY(!link->hovered());
    QCOMPARE(link->palette().color(QPalette::WindowText), QColor(0, 0, 255));

    QTest::mouseClick(dialog.mail_link(), Qt::LeftButton);
    QTest::mouseClick(dialog.web_link2(), Qt::LeftButton);
    // Two clicks give two URLs, so the hovering before them opened nothing.
    QCOMPARE(catcher.urls.size(), 2);
    QCOMPARE(catcher.urls[0].scheme(), QString("mailto"));
    QCOMPARE(catcher.urls[0].path(), QString("sektorix@example.org"));
    // The query is compared decoded, because the blank in the subject may be percent-encoded in
    // the URL.
    QCOMPARE(catcher.urls[0].query(QUrl::FullyDecoded),
             QString("subject=Sektorix V.1.0"));
    QCOMPARE(catcher.urls[1],
             QUrl(QString::fromUtf8(kWebLink2Url.data(), kWebLink2Url.size())));

    // Escape does nothing; Enter presses OK.
    QTest::keyClick(&dialog, Qt::Key_Escape);
    QVERIFY(dialog.isVisible());
    QVERIFY(dialog.ok_button()->isDefault());
    QTest::keyClick(&dialog, Qt::Key_Return);
    QVERIFY(!dialog.isVisible());
    QCOMPARE(dialog.result(), int(QDialog::Accepted));
    QDesktopServices::unsetUrlHandler("mailto");
    QDesktopServices::unsetUrlHandler("https");
  }

  void LinkIgnoresHoverWhileAnotherWindowIsActive() {
    AboutDialog dialog;
    dialog.show();
    QWidget other;
    other.show();
    other.activateWindow();
    // Activation is asynchronous. Until the other window is active, the link could still take the
    // hover.
    QVERIFY(QTest::qWaitForWindowActive(&other));
    LinkLabel* link = dialog.mail_link();
    QEnterEvent enter(QPointF(2, 2), QPointF(2, 2), link->mapToGlobal(QPointF(2, 2)));
    QApplication::sendEvent(link, &enter);
    QVERIFY(!link->hovered());
  }
};

}  // namespace sektorix

// The moc output is included below because the Q_OBJECT classes are defined in this source file
// and not in a header.
QTEST_MAIN(sektorix::DialogsTest)
#include "dialogs_test.moc"
