/*
 * Lets a later start find the running copy through a per-user local socket: connecting is the
 * request, and the copy that holds the name answers it with ActivationRequested.
 */
#include "gui/single_instance.h"

#include <unistd.h>

#include <QLocalServer>
#include <QLocalSocket>
#include <QMessageBox>

#include "app/texts/common_texts.h"

namespace sektorix {

// A slash would act as a path separator in the socket's name, so it is dropped: "a/b" gives
// "sektorix-ab". Without a user name the numeric user id keeps the name per user.
QString SingleInstanceName() {
  QString user = qEnvironmentVariable("USER");
  user.remove('/');
  if (user.isEmpty()) user = QString::number(getuid());
  return "sektorix-" + user;
}

void ShowAlreadyRunning() {
  QMessageBox box(QMessageBox::NoIcon, kErrorCaption, kAlreadyRunningText,
                  QMessageBox::Ok);
  box.exec();
}

SingleInstance::SingleInstance(QString name, QObject* parent)
    : QObject(parent), name_(std::move(name)) {}

SingleInstance::~SingleInstance() = default;

bool SingleInstance::AnotherIsRunning() {
  QLocalSocket socket;
  socket.connectToServer(name_);
  if (!socket.waitForConnected(1000)) return false;
  socket.write("raise\n");
  socket.waitForBytesWritten(1000);
  socket.disconnectFromServer();
  return true;
}

// Call this only after AnotherIsRunning has returned false, because the retry removes the socket
// without asking whether a copy still answers on it.
bool SingleInstance::Listen() {
  server_ = new QLocalServer(this);
  server_->setSocketOptions(QLocalServer::UserAccessOption);
  if (!server_->listen(name_)) {
    // Nobody answered on the name, so its socket is left from a crashed copy.
    QLocalServer::removeServer(name_);
    if (!server_->listen(name_)) return false;
  }
  connect(server_, &QLocalServer::newConnection, this, [this] {
    // One signal may stand for several waiting connections, so the queue is emptied.
    while (QLocalSocket* socket = server_->nextPendingConnection()) {
      connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
      emit ActivationRequested();
    }
  });
  return true;
}

}  // namespace sektorix
