// One running instance per user and build: the first instance listens on a
// local socket in a folder only its user can reach; a second instance started
// with a document hands the document's path over and ends, or brings the
// first instance to the front when it has no document.
//
// The request is one line: "PLANORA-OPEN <length>\n" followed by <length>
// bytes of an absolute UTF-8 path, or "PLANORA-ACTIVATE\n". The first
// instance answers "OK\n" once it has taken the request, "NO\n" when it
// refuses it. Connections from another user are refused.
#pragma once

#include <QObject>
#include <QString>

#include <functional>
#include <memory>

class QLocalServer;
class QLocalSocket;

// The name that tells the program's editions apart: "PN_INSTANCE", or
// "PN_INSTANCE_VIEWER" when the executable's base name begins (in any case)
// with the viewer's name. Decided once per process.
QString InstancePropertyName();
QString InstancePropertyNameFor(const QString& executablePath);

// The socket's full path for a property name and build number in the per-user
// runtime folder; empty when no private folder can be had.
QString InstanceSocketPath(const QString& propertyName, uint32_t buildNumber);

// The longest path the protocol carries.
constexpr int kMaxHandOffPathBytes = 16384;

enum class THandOffResult {
  kNoInstance,  // nobody listens: this process is the first
  kHandedOver,  // the running instance took the request
  kFailed,      // an instance was found but did not take the request
};

// The second instance's side: asks the instance listening on `socketPath` to
// open `absolutePath` (or only to come to the front when it is empty).
// Waits at most `timeoutMs` for the answer.
THandOffResult HandOffToRunningInstance(const QString& socketPath, const QString& absolutePath, int timeoutMs = 3000);

// The first instance's side.
class TInstanceServer : public QObject {
  Q_OBJECT
 public:
  // `open` receives each handed-over path (absolute, existing or not: the
  // opening reports problems itself); `activate` brings the main window to
  // the front. Both run on the user-interface thread.
  TInstanceServer(std::function<void(const QString&)> open, std::function<void()> activate,
                  QObject* parent = nullptr);
  ~TInstanceServer() override;

  // Listens on `socketPath`. A socket left behind by an instance that ended
  // is replaced; one that answers belongs to a running instance and makes
  // this answer false.
  bool Listen(const QString& socketPath);
  void Close();
  bool IsListening() const;

 private:
  void OnNewConnection();
  void OnReadyRead(QLocalSocket* socket);

  std::unique_ptr<QLocalServer> fServer;
  QString fPath;
  std::function<void(const QString&)> fOpen;
  std::function<void()> fActivate;
};
