#include "host/win/input/PendingEvents.h"

#include <QCoreApplication>
#include <QEvent>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QObject>
#include <QPointer>

#include <memory>
#include <utility>
#include <vector>

namespace {

bool IsUserInput(QEvent::Type type) {
  switch (type) {
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::MouseMove:
    case QEvent::Wheel:
    case QEvent::TouchBegin:
    case QEvent::TouchUpdate:
    case QEvent::TouchEnd:
    case QEvent::TabletPress:
    case QEvent::TabletRelease:
    case QEvent::TabletMove:
      return true;
    default:
      return false;
  }
}

class TInputSwallower : public QObject {
 public:
  bool breakSeen = false;

  bool eventFilter(QObject* /*watched*/, QEvent* event) override {
    if (event->type() == QEvent::KeyPress) {
      const auto* key = static_cast<const QKeyEvent*>(event);
      if (key->key() == Qt::Key_Escape || (key->key() == Qt::Key_Period && (key->modifiers() & Qt::ControlModifier)))
        breakSeen = true;
    }
    return event->type() == QEvent::ShortcutOverride || IsUserInput(event->type());
  }
};

// Holds the user input back while the queue is delivered; moves and touches
// are held too so that nothing overtakes a held click, and repaints so that
// no window draws a half-done state.
class TInputHolder : public QObject {
 public:
  bool buttonOrKeySeen = false;
  std::vector<std::pair<QPointer<QObject>, std::unique_ptr<QEvent>>> held;

  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() == QEvent::ShortcutOverride) {
      event->accept();  // the key travels on as a key press and is held
      return true;
    }
    const bool repaint = event->type() == QEvent::UpdateRequest || event->type() == QEvent::Expose;
    if (!repaint && !IsUserInput(event->type())) return false;
    switch (event->type()) {
      case QEvent::KeyPress:
      case QEvent::KeyRelease:
      case QEvent::MouseButtonPress:
      case QEvent::MouseButtonRelease:
      case QEvent::MouseButtonDblClick:
      case QEvent::Wheel:
        buttonOrKeySeen = true;
        break;
      default:
        break;
    }
    held.emplace_back(watched, std::unique_ptr<QEvent>(event->clone()));
    return true;
  }
};

// Delivers what waits in the queue with the filter watching every event;
// false without a window (nothing is delivered then).
bool DeliverQueuedEventsThrough(QObject& filter) {
  QCoreApplication* app = QCoreApplication::instance();
  if (!app || !qobject_cast<QGuiApplication*>(app)) return false;
  app->installEventFilter(&filter);
  QCoreApplication::sendPostedEvents();
  QCoreApplication::processEvents(QEventLoop::AllEvents);
  app->removeEventFilter(&filter);
  return true;
}

}  // namespace

bool PeekPendingUserInput() {
  TInputHolder holder;
  if (!DeliverQueuedEventsThrough(holder)) return false;
  for (auto& [receiver, event] : holder.held)
    if (receiver) QCoreApplication::postEvent(receiver, event.release());
  return holder.buttonOrKeySeen;
}

void DiscardPendingInputEvents() {
  TInputSwallower swallower;
  DeliverQueuedEventsThrough(swallower);
}

bool UserBreakRequested() {
  TInputSwallower swallower;
  return DeliverQueuedEventsThrough(swallower) && swallower.breakSeen;
}
