#include "app/startup/SingleInstance.h"

#include "app/startup/ShellAPI.h"
#include "app/startup/StandardPaths.h"
#include "foundation/platform/ApplicationFiles.h"

#include <QDir>
#include <QFileInfo>
#include <QLocalServer>
#include <QLocalSocket>

#include <sys/socket.h>
#include <unistd.h>

namespace {

const QByteArray kOpenRequest = "PLANORA-OPEN ";
const QByteArray kActivateRequest = "PLANORA-ACTIVATE\n";
constexpr int kMaxHeaderBytes = 64;

// True when the peer of a connected local socket runs as this user.
bool PeerIsThisUser(QLocalSocket* socket) {
  const qintptr fd = socket->socketDescriptor();
  if (fd < 0) return false;
  struct ucred credentials {};
  socklen_t size = sizeof credentials;
  if (getsockopt(int(fd), SOL_SOCKET, SO_PEERCRED, &credentials, &size) != 0) return false;
  return credentials.uid == getuid();
}

}  // namespace

QString InstancePropertyNameFor(const QString& executablePath) {
  QString base = QFileInfo(executablePath).fileName();
  const int dot = base.lastIndexOf('.');
  if (dot > 0) base.truncate(dot);
  const QString viewer = QString::fromStdString(ExecutableString(150));
  return base.startsWith(viewer, Qt::CaseInsensitive) ? QStringLiteral("PN_INSTANCE_VIEWER")
                                                      : QStringLiteral("PN_INSTANCE");
}

QString InstancePropertyName() {
  static const QString name = InstancePropertyNameFor(QString::fromStdString(GetApplicationExecutablePath()));
  return name;
}

QString InstanceSocketPath(const QString& propertyName, uint32_t buildNumber) {
  if (buildNumber == 0) return {};
  const std::string folder = PrivateRuntimeFolderPath();
  if (folder.empty()) return {};
  return QString::fromStdString(folder) + "/" + propertyName + "-" + QString::number(buildNumber);
}

THandOffResult HandOffToRunningInstance(const QString& socketPath, const QString& absolutePath, int timeoutMs) {
  if (socketPath.isEmpty()) return THandOffResult::kNoInstance;
  QLocalSocket socket;
  socket.connectToServer(socketPath);
  if (!socket.waitForConnected(timeoutMs)) return THandOffResult::kNoInstance;
  QByteArray request;
  if (absolutePath.isEmpty()) {
    request = kActivateRequest;
  } else {
    const QByteArray path = absolutePath.toUtf8();
    if (path.size() > kMaxHandOffPathBytes) return THandOffResult::kFailed;
    request = kOpenRequest + QByteArray::number(path.size()) + "\n" + path;
  }
  socket.write(request);
  if (!socket.waitForBytesWritten(timeoutMs)) return THandOffResult::kFailed;
  QByteArray answer;
  while (answer.size() < 3 && socket.waitForReadyRead(timeoutMs)) answer += socket.readAll();
  return answer.startsWith("OK\n") ? THandOffResult::kHandedOver : THandOffResult::kFailed;
}

TInstanceServer::TInstanceServer(std::function<void(const QString&)> open, std::function<void()> activate,
                                 QObject* parent)
    : QObject(parent), fOpen(std::move(open)), fActivate(std::move(activate)) {}

TInstanceServer::~TInstanceServer() { Close(); }

bool TInstanceServer::Listen(const QString& socketPath) {
  Close();
  if (socketPath.isEmpty()) return false;
  // A socket that answers belongs to a running instance; one that does not
  // was left behind by an instance that ended. (Listening with access
  // options replaces the file, so the test must come first.)
  {
    QLocalSocket probe;
    probe.connectToServer(socketPath);
    if (probe.waitForConnected(500)) return false;
  }
  QLocalServer::removeServer(socketPath);
  fServer = std::make_unique<QLocalServer>();
  fServer->setSocketOptions(QLocalServer::UserAccessOption);
  if (!fServer->listen(socketPath)) {
    fServer.reset();
    return false;
  }
  fPath = socketPath;
  connect(fServer.get(), &QLocalServer::newConnection, this, &TInstanceServer::OnNewConnection);
  return true;
}

void TInstanceServer::Close() {
  if (fServer) {
    fServer->close();
    fServer.reset();
  }
  fPath.clear();
}

bool TInstanceServer::IsListening() const { return fServer && fServer->isListening(); }

void TInstanceServer::OnNewConnection() {
  while (QLocalSocket* socket = fServer->nextPendingConnection()) {
    if (!PeerIsThisUser(socket)) {
      socket->abort();
      socket->deleteLater();
      continue;
    }
    connect(socket, &QLocalSocket::readyRead, this, [this, socket] { OnReadyRead(socket); });
    connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
    if (socket->bytesAvailable() > 0) OnReadyRead(socket);
  }
}

void TInstanceServer::OnReadyRead(QLocalSocket* socket) {
  auto answer = [socket](const char* reply) {
    socket->write(reply);
    socket->flush();
    socket->disconnectFromServer();
  };
  auto refuse = [&answer] { answer("NO\n"); };
  if (socket->property("done").toBool()) return;
  QByteArray buffer = socket->property("buffer").toByteArray() + socket->readAll();
  const int newline = buffer.indexOf('\n');
  if (newline < 0) {
    if (buffer.size() > kMaxHeaderBytes) {
      socket->setProperty("done", true);
      refuse();
    } else {
      socket->setProperty("buffer", buffer);
    }
    return;
  }
  const QByteArray header = buffer.left(newline + 1);
  if (header == kActivateRequest) {
    socket->setProperty("done", true);
    answer("OK\n");
    if (fActivate) fActivate();
    return;
  }
  if (!header.startsWith(kOpenRequest)) {
    socket->setProperty("done", true);
    refuse();
    return;
  }
  bool ok = false;
  const QByteArray lengthText = header.mid(kOpenRequest.size(), header.size() - kOpenRequest.size() - 1);
  const int length = lengthText.toInt(&ok);
  if (!ok || length <= 0 || length > kMaxHandOffPathBytes || lengthText.startsWith('+')) {
    socket->setProperty("done", true);
    refuse();
    return;
  }
  const QByteArray body = buffer.mid(newline + 1);
  if (body.size() < length) {
    socket->setProperty("buffer", buffer);
    return;
  }
  socket->setProperty("done", true);
  const QByteArray pathBytes = body.left(length);
  const QString path = QString::fromUtf8(pathBytes);
  // Only an absolute path of proper text: no NUL, no broken UTF-8, no extra bytes.
  if (body.size() != length || pathBytes.contains('\0') || !path.startsWith('/') || path.toUtf8() != pathBytes) {
    refuse();
    return;
  }
  answer("OK\n");
  if (fActivate) fActivate();
  if (fOpen) fOpen(QDir::cleanPath(path));
}
