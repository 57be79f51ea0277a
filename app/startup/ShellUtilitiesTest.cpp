#include "app/startup/ShellUtilities.h"

#include "app/startup/StartupSequence.h"
#include "host/win/input/KeyStates.h"
#include "host/win/testing/TestApplication.h"

#include <QKeyEvent>
#include <QWidget>

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>

namespace {

class ShellUtilitiesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    hostwin::testing::EnsureTestApplication();
    ResetShellUtilitiesForTesting();
    hostwin::InstallKeyStateTracker();
    gShellTickCountHook = [this] { return fTicks; };
    fWidget = std::make_unique<QWidget>();
  }
  void TearDown() override { ResetShellUtilitiesForTesting(); }

  void Key(QEvent::Type type, int key, Qt::KeyboardModifiers mods = Qt::NoModifier) {
    QKeyEvent event(type, key, mods);
    QCoreApplication::sendEvent(fWidget.get(), &event);
  }

  uint32_t fTicks = 100;
  std::unique_ptr<QWidget> fWidget;
};

}  // namespace

TEST_F(ShellUtilitiesTest, EscapeOrControlPeriodAbortAndAreTestedOnlyEveryFifteenTicks) {
  EXPECT_FALSE(UserAbortRequested());
  Key(QEvent::KeyPress, Qt::Key_Escape);
  fTicks += 14;
  EXPECT_FALSE(UserAbortRequested());  // within 15 ticks: not tested
  fTicks += 1;
  EXPECT_TRUE(UserAbortRequested());
  EXPECT_FALSE(hostwin::IsKeyDown(Qt::Key_Escape));  // the keyboard queue was emptied

  fTicks += 15;
  Key(QEvent::KeyPress, Qt::Key_Period);  // the period alone does not stop
  EXPECT_FALSE(UserAbortRequested());
  fTicks += 15;
  Key(QEvent::KeyPress, Qt::Key_Period, Qt::ControlModifier);
  EXPECT_TRUE(CheckUserAbort());

  fTicks += 15;
  Key(QEvent::KeyPress, Qt::Key_Escape);
  Key(QEvent::KeyRelease, Qt::Key_Escape);
  EXPECT_FALSE(UserAbortRequested());  // released before the check

  // The clock going back is only remembered.
  Key(QEvent::KeyPress, Qt::Key_Escape);
  fTicks = 5;
  EXPECT_FALSE(UserAbortRequested());
  fTicks = 20;
  EXPECT_TRUE(UserAbortRequested());
}

TEST_F(ShellUtilitiesTest, InputIsLookedForAtMostEveryQuarterSecond) {
  int probes = 0;
  gInputWaitingHook = [&] { return ++probes, true; };
  EXPECT_TRUE(InputPendingThrottled(nullptr));
  EXPECT_FALSE(InputPendingThrottled(nullptr));  // at once again: not looked for
  EXPECT_EQ(probes, 1);
}

TEST_F(ShellUtilitiesTest, SmallChecksAndSizes) {
  EXPECT_TRUE(IsFiniteDouble(0.0));
  EXPECT_TRUE(IsFiniteDouble(-1e308));
  EXPECT_TRUE(IsFiniteDouble(std::numeric_limits<double>::denorm_min()));
  EXPECT_FALSE(IsFiniteDouble(std::numeric_limits<double>::infinity()));
  EXPECT_FALSE(IsFiniteDouble(std::nan("")));
  EXPECT_EQ(WideBufferSize(10), 31u);
  EXPECT_EQ(NarrowBufferSize(10), 34u);
  const uint8_t autobuild = gStartupState.autobuildMode;
  gStartupState.autobuildMode = 1;
  EXPECT_FALSE(ModalFeedbackAllowed());
  gStartupState.autobuildMode = 0;
  EXPECT_TRUE(ModalFeedbackAllowed());
  gStartupState.autobuildMode = autobuild;
}
