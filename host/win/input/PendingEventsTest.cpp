#include "host/win/input/PendingEvents.h"

#include "host/win/testing/TestApplication.h"

#include <QApplication>
#include <QKeyEvent>
#include <QWidget>
#include <gtest/gtest.h>

namespace {

class TCountingWidget : public QWidget {
 public:
  int keys = 0;
  int others = 0;

 protected:
  bool event(QEvent* e) override {
    if (e->type() == QEvent::KeyPress) ++keys;
    if (e->type() == QEvent::User) ++others;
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

}  // namespace
