#include "app/startup/SessionEnd.h"

#include "app/startup/ShellWindows.h"

#include <QCoreApplication>
#include <QSocketNotifier>
#include <QWidget>

#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <unistd.h>

namespace {

int gPipe[2] = {-1, -1};
QSocketNotifier* gNotifier = nullptr;
struct sigaction gPrevious[3];
constexpr int kSignals[3] = {SIGTERM, SIGHUP, SIGINT};

void OnSessionEndSignal(int) {
  const int saved = errno;
  const char byte = 1;
  if (gPipe[1] >= 0) (void)!write(gPipe[1], &byte, 1);
  errno = saved;
}

}  // namespace

std::function<void()> gSessionEndHook = [] {
  if (QWidget* frame = ShellMainFrame()) {
    frame->close();
  } else {
    QCoreApplication::quit();
  }
};

bool InstallSessionEndHandling() {
  if (gNotifier) return true;
  if (!QCoreApplication::instance()) return false;
  if (pipe2(gPipe, O_CLOEXEC | O_NONBLOCK) != 0) return false;
  gNotifier = new QSocketNotifier(gPipe[0], QSocketNotifier::Read, QCoreApplication::instance());
  QObject::connect(gNotifier, &QSocketNotifier::activated, [] {
    char buffer[64];
    while (read(gPipe[0], buffer, sizeof buffer) > 0) {
    }
    if (gSessionEndHook) gSessionEndHook();
  });
  struct sigaction action {};
  action.sa_handler = OnSessionEndSignal;
  sigemptyset(&action.sa_mask);
  action.sa_flags = SA_RESTART;
  for (int i = 0; i < 3; ++i) sigaction(kSignals[i], &action, &gPrevious[i]);
  return true;
}

void RemoveSessionEndHandling() {
  if (!gNotifier) return;
  for (int i = 0; i < 3; ++i) sigaction(kSignals[i], &gPrevious[i], nullptr);
  delete gNotifier;
  gNotifier = nullptr;
  close(gPipe[0]);
  close(gPipe[1]);
  gPipe[0] = gPipe[1] = -1;
}
