#include "host/win/input/PendingEvents.h"

#include "host/win/testing/TestApplication.h"

#include <QApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QWidget>
#include <gtest/gtest.h>

namespace {

class TCountingWidget : public QWidget {
 public:
  int keys = 0;
  int others = 0;
  int moves = 0;
  int presses = 0;

 protected:
  bool event(QEvent* e) override {
    if (e->type() == QEvent::KeyPress) ++keys;
    if (e->type() == QEvent::User) ++others;
    if (e->type() == QEvent::MouseMove) ++moves;
    if (e->type() == QEvent::MouseButtonPress) ++presses;
    return QWidget::event(e);
  }
};

TEST(PendingEvents, QueuedInputIsDroppedAndOtherEventsDelivered) {
  hostwin::testing::EnsureTestApplication();
  TCountingWidget widget;
  QCoreApplication::postEvent(&widget, new QKeyEvent(QEvent::KeyPress, Qt::Key_A, Qt::NoModifier, "a"));
  QCoreApplication::postEvent(&widget, new QEvent(QEvent::User));
  DiscardPendingInputEvents();
  EXPECT_EQ(widget.keys, 0);
  EXPECT_EQ(widget.others, 1);
  // Input that comes later is delivered again.
  QCoreApplication::postEvent(&widget, new QKeyEvent(QEvent::KeyPress, Qt::Key_B, Qt::NoModifier, "b"));
  QCoreApplication::sendPostedEvents();
  EXPECT_EQ(widget.keys, 1);
}

TEST(PendingEvents, EscapeOrControlPeriodIsTheUserBreak) {
  hostwin::testing::EnsureTestApplication();
  TCountingWidget widget;
  QCoreApplication::postEvent(&widget, new QKeyEvent(QEvent::KeyPress, Qt::Key_A, Qt::NoModifier, "a"));
  EXPECT_FALSE(UserBreakRequested());
  QCoreApplication::postEvent(&widget, new QKeyEvent(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier));
  EXPECT_TRUE(UserBreakRequested());
  QCoreApplication::postEvent(&widget, new QKeyEvent(QEvent::KeyPress, Qt::Key_Period, Qt::ControlModifier, "."));
  EXPECT_TRUE(UserBreakRequested());
  QCoreApplication::postEvent(&widget, new QKeyEvent(QEvent::KeyPress, Qt::Key_Period, Qt::NoModifier, "."));
  EXPECT_FALSE(UserBreakRequested());
  EXPECT_EQ(widget.keys, 0);
}

QMouseEvent* Mouse(QEvent::Type type) {
  const QPointF at(5, 5);
  return new QMouseEvent(type, at, at, type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton,
                         type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton, Qt::NoModifier);
}

TEST(PendingEvents, PeekingFindsClicksAndKeysAndLeavesEveryEventQueuedInItsOrder) {
  hostwin::testing::EnsureTestApplication();
  TCountingWidget widget;
  EXPECT_FALSE(PeekPendingUserInput());  // nothing waits

  // A move alone is not input that waits, but it is not lost either.
  QCoreApplication::postEvent(&widget, Mouse(QEvent::MouseMove));
  EXPECT_FALSE(PeekPendingUserInput());
  EXPECT_EQ(widget.moves, 0);
  QCoreApplication::sendPostedEvents();
  EXPECT_EQ(widget.moves, 1);

  QCoreApplication::postEvent(&widget, Mouse(QEvent::MouseButtonPress));
  QCoreApplication::postEvent(&widget, new QKeyEvent(QEvent::KeyPress, Qt::Key_A, Qt::NoModifier, "a"));
  QCoreApplication::postEvent(&widget, new QEvent(QEvent::User));
  EXPECT_TRUE(PeekPendingUserInput());
  EXPECT_EQ(widget.others, 1);  // other events are delivered
  EXPECT_EQ(widget.presses + widget.keys, 0);
  EXPECT_TRUE(PeekPendingUserInput());  // looking again still finds them
  QCoreApplication::sendPostedEvents();
  EXPECT_EQ(widget.presses, 1);
  EXPECT_EQ(widget.keys, 1);
  EXPECT_FALSE(PeekPendingUserInput());
}

TEST(PendingEvents, RepaintsWaitUntilTheLookIsOver) {
  hostwin::testing::EnsureTestApplication();
  TCountingWidget widget;
  int updates = 0;
  QCoreApplication::postEvent(&widget, new QEvent(QEvent::UpdateRequest));
  struct TUpdateCounter : QObject {
    int* count;
    explicit TUpdateCounter(int* c) : count(c) {}
    bool eventFilter(QObject*, QEvent* e) override {
      if (e->type() == QEvent::UpdateRequest) ++*count;
      return false;
    }
  } counter(&updates);
  widget.installEventFilter(&counter);
  EXPECT_FALSE(PeekPendingUserInput());  // a repaint is no input
  EXPECT_EQ(updates, 0);
  QCoreApplication::sendPostedEvents();
  EXPECT_EQ(updates, 1);
}

TEST(PendingEvents, HeldInputForAWindowClosedMeanwhileIsDropped) {
  hostwin::testing::EnsureTestApplication();
  auto* widget = new TCountingWidget;
  QCoreApplication::postEvent(widget, new QKeyEvent(QEvent::KeyPress, Qt::Key_A, Qt::NoModifier, "a"));
  EXPECT_TRUE(PeekPendingUserInput());
  delete widget;  // its queued events go with it
  QCoreApplication::sendPostedEvents();
  EXPECT_FALSE(PeekPendingUserInput());
}

}  // namespace
