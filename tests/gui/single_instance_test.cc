// One copy per user: a second start finds the first and asks it to show
// itself; the refusal box of the second start.
#include "gui/single_instance.h"

#include <QAbstractButton>
#include <QDir>
#include <QFile>
#include <QLocalServer>
#include <QLocalSocket>
#include <QMessageBox>
#include <QSignalSpy>
#include <QTest>

#include "tests/gui/gui_fixture.h"

namespace sektorix {

class SingleInstanceTest : public QObject {
  Q_OBJECT

 private:
  // The process id keeps test runs going on at the same time apart, and `what` keeps the tests of
  // one run apart. With a shared name, one test could find the server of another and take it for
  // the first copy.
  static QString UniqueName(const char* what) {
    return QString("sektorix-test-%1-%2")
        .arg(QCoreApplication::applicationPid())
        .arg(what);
  }

 private slots:
  void NameBelongsToTheUser() {
    QVERIFY(SingleInstanceName().startsWith("sektorix-"));
    // The prefix "sektorix-" has nine characters, so a size above 9 means that something follows
    // it.
    QVERIFY(SingleInstanceName().size() > 9);
  }

  void ARunningServerIsDetected() {
    const QString name = UniqueName("server");
    QLocalServer server;
    QVERIFY(server.listen(name));
    SingleInstance second(name);
    QVERIFY(second.AnotherIsRunning());
    // The probe must really have reached the server. The connection may already be queued here,
    // otherwise the test gives it up to a second to arrive.
    QVERIFY(server.hasPendingConnections() || server.waitForNewConnection(1000));
  }

  void NobodyListeningMeansFirst() {
    SingleInstance first(UniqueName("none"));
    QVERIFY(!first.AnotherIsRunning());
  }

  void SecondStartAsksTheFirstToShowItself() {
    const QString name = UniqueName("pair");
    SingleInstance first(name);
    QVERIFY(!first.AnotherIsRunning());
    QVERIFY(first.Listen());
    // The spy has to exist before the second instance probes, since it records only signals
    // emitted after its creation.
    QSignalSpy activated(&first, &SingleInstance::ActivationRequested);
    SingleInstance second(name);
    QVERIFY(second.AnotherIsRunning());
    // The count is looked at first because wait() waits for a further signal and would time out if
    // the only one had already come.
    QVERIFY(activated.count() > 0 || activated.wait(2000));
  }

  void StaleSocketIsTakenOver() {
    // A copy that crashed leaves its socket file behind.
    const QString name = UniqueName("stale");
    // On Unix, QLocalServer puts a plain name into the temporary folder, so a file at this path
    // occupies the place where Listen() wants its socket.
    const QString path = QDir::tempPath() + "/" + name;
    QFile stale(path);
    QVERIFY(stale.open(QIODevice::WriteOnly));
    stale.close();
    SingleInstance first(name);
    QVERIFY(!first.AnotherIsRunning());
    QVERIFY(first.Listen());
    // A successful Listen() alone would not show that the name works again, so another instance
    // has to reach the new server.
    QVERIFY(SingleInstance(name).AnotherIsRunning());
  }

  void RefusalBox() {
    QString title, text;
    // Starts with a value other than the expected NoIcon, so that the comparison below passes only
    // with what the handler read from the box.
    QMessageBox::Icon icon = QMessageBox::Information;
    QWidget* owner = nullptr;
    bool seen = false;
    // The handler is set up before the box opens and copies the values out, so that they can be
    // compared after the box has been closed.
    gui_testing::OnNextModal([&](QWidget* modal) {
      auto* box = qobject_cast<QMessageBox*>(modal);
      QVERIFY(box != nullptr);
      title = box->windowTitle();
      text = box->text();
      icon = box->icon();
      owner = box->parentWidget();
      seen = true;
      QCOMPARE(box->buttons().size(), 1);
      box->buttons().first()->click();
    });
    ShowAlreadyRunning();
    QVERIFY(seen);
    QCOMPARE(title, QString("Fehler"));
    QCOMPARE(text, QString(">>> Hey, der Sektorix ist bereits gestartet <<<"));
    QCOMPARE(icon, QMessageBox::NoIcon);
    QCOMPARE(owner, static_cast<QWidget*>(nullptr));
  }
};

}  // namespace sektorix

QTEST_MAIN(sektorix::SingleInstanceTest)
#include "single_instance_test.moc"
