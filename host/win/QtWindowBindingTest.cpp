// The mouse as the Qt binding reports it to views that track a press
// themselves.
#include "host/win/QtWindowBinding.h"

#include "foundation/views/NativeWindowBinding.h"
#include "host/win/testing/TestApplication.h"

#include <QApplication>
#include <QMouseEvent>
#include <QWidget>

#include <gtest/gtest.h>

namespace {

// Counts the button releases that reach the window.
class ReleaseCounter : public QObject {
 public:
  int releases = 0;

 protected:
  bool eventFilter(QObject*, QEvent* event) override {
    if (event->type() == QEvent::MouseButtonRelease) ++releases;
    return false;
  }
};

TEST(QtWindowBindingMouse, AReleaseWaitingForTheActiveWindowEndsThePressAndIsTaken) {
  hostwin::testing::EnsureTestApplication();
  InstallQtWindowBinding();
  TNativeWindowBinding& binding = NativeWindowBinding();
  QWidget* savedMain = MainWindowForKeys();
  SetMainWindowForKeys(nullptr);
  EXPECT_TRUE(binding.IsMouseStillDown(false));  // no main window: nothing ends the press

  QWidget window;
  window.resize(100, 100);
  window.show();
  QApplication::setActiveWindow(&window);
  ASSERT_EQ(QApplication::activeWindow(), &window);
  ReleaseCounter counter;
  window.installEventFilter(&counter);
  QCoreApplication::postEvent(&window, new QMouseEvent(QEvent::MouseButtonRelease, QPointF(5, 5), QPointF(5, 5),
                                                       Qt::LeftButton, Qt::NoButton, Qt::NoModifier));
  EXPECT_FALSE(binding.IsMouseStillDown(true));
  EXPECT_EQ(counter.releases, 0);  // taken: the window never sees it
  // A release of another button is not the end of the press, and passes.
  QCoreApplication::postEvent(&window, new QMouseEvent(QEvent::MouseButtonRelease, QPointF(5, 5), QPointF(5, 5),
                                                       Qt::RightButton, Qt::NoButton, Qt::NoModifier));
  binding.IsMouseStillDown(true);
  EXPECT_EQ(counter.releases, 1);
  SetMainWindowForKeys(savedMain);
  SetNativeWindowBinding(nullptr);
}

}  // namespace
