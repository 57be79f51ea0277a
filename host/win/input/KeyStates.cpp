#include "host/win/input/KeyStates.h"

#include <QCoreApplication>
#include <QEvent>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QObject>
#include <QPointer>

#include <set>

namespace hostwin {
namespace {

std::set<int> gDown;
bool gControl = false;

class TKeyStateTracker : public QObject {
 public:
  bool eventFilter(QObject* watched, QEvent* event) override {
    switch (event->type()) {
      case QEvent::KeyPress:
      case QEvent::KeyRelease: {
        // A key event travels up from the focus widget; its first delivery
        // counts.
        auto* key = static_cast<QKeyEvent*>(event);
        if (fLast == event && fLastTarget != watched) return false;
        fLast = event;
        fLastTarget = watched;
        if (event->type() == QEvent::KeyPress) {
          gDown.insert(key->key());
        } else if (!key->isAutoRepeat()) {
          gDown.erase(key->key());
        }
        gControl = key->modifiers().testFlag(Qt::ControlModifier) || key->key() == Qt::Key_Control;
        if (event->type() == QEvent::KeyRelease && key->key() == Qt::Key_Control) gControl = false;
        return false;
      }
      case QEvent::ApplicationDeactivate:
        // Keys released in another program are never seen here.
        ResetKeyStates();
        return false;
      default:
        return false;
    }
  }

 private:
  const QEvent* fLast = nullptr;
  QObject* fLastTarget = nullptr;
};

QPointer<TKeyStateTracker> gTracker;

class TKeyboardSwallower : public QObject {
 public:
  bool eventFilter(QObject*, QEvent* event) override {
    const QEvent::Type t = event->type();
    return t == QEvent::KeyPress || t == QEvent::KeyRelease || t == QEvent::ShortcutOverride;
  }
};

}  // namespace

void InstallKeyStateTracker() {
  QCoreApplication* app = QCoreApplication::instance();
  if (!app || gTracker) return;
  gTracker = new TKeyStateTracker;
  gTracker->setParent(app);
  app->installEventFilter(gTracker);
}

bool KeyStateTrackerInstalled() { return !gTracker.isNull(); }

bool IsKeyDown(int key) { return gDown.count(key) != 0; }
bool IsControlDown() { return gControl; }

void ResetKeyStates() {
  gDown.clear();
  gControl = false;
}

void DiscardPendingKeyboardEvents() {
  QCoreApplication* app = QCoreApplication::instance();
  if (app && qobject_cast<QGuiApplication*>(app)) {
    TKeyboardSwallower swallower;
    app->installEventFilter(&swallower);
    QCoreApplication::sendPostedEvents();
    QCoreApplication::processEvents(QEventLoop::AllEvents);
    app->removeEventFilter(&swallower);
  }
  ResetKeyStates();
}

}  // namespace hostwin
