// One running copy per user: the first start listens on a local socket, a
// second start connects to it, asks the first to raise its window and ends.
#ifndef SEKTORIX_GUI_SINGLE_INSTANCE_H_
#define SEKTORIX_GUI_SINGLE_INSTANCE_H_

#include <QObject>
#include <QString>

class QLocalServer;

namespace sektorix {

// "sektorix-" and the user's name.
QString SingleInstanceName();

// The text a refused second start shows.
inline constexpr const char* kAlreadyRunningText =
    ">>> Hey, der Sektorix ist bereits gestartet <<<";

// The message box of a refused second start: no owner, "Fehler", OK, no icon.
void ShowAlreadyRunning();

class SingleInstance : public QObject {
  Q_OBJECT

 public:
  explicit SingleInstance(QString name = SingleInstanceName(), QObject* parent = nullptr);
  ~SingleInstance() override;

  // True when a first copy answers on the name; it is asked to show itself.
  bool AnotherIsRunning();
  // Takes the name for this copy (a stale socket of a crashed copy is
  // removed). False when that fails.
  bool Listen();

 signals:
  // A second start asked this copy to show its window.
  void ActivationRequested();

 private:
  QString name_;
  QLocalServer* server_ = nullptr;
};

}  // namespace sektorix

#endif  // SEKTORIX_GUI_SINGLE_INSTANCE_H_
