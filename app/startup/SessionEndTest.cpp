#include "app/startup/SessionEnd.h"

#include "host/win/testing/TestApplication.h"

#include <QCoreApplication>
#include <QElapsedTimer>

#include <gtest/gtest.h>

#include <csignal>

TEST(SessionEnd, ATerminationSignalQuitsThroughTheEventLoop) {
  hostwin::testing::EnsureTestApplication();
  int asked = 0;
  const auto saved = gSessionEndHook;
  gSessionEndHook = [&] { ++asked; };
  ASSERT_TRUE(InstallSessionEndHandling());
  raise(SIGTERM);
  EXPECT_EQ(asked, 0);  // nothing runs inside the signal
  // The loop picks it up (bounded, so that a failure cannot hang the test).
  for (int i = 0; i < 1000 && asked == 0; ++i) QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
  EXPECT_EQ(asked, 1);
  raise(SIGHUP);
  for (int i = 0; i < 1000 && asked == 1; ++i) QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
  EXPECT_EQ(asked, 2);
  RemoveSessionEndHandling();
  gSessionEndHook = saved;
}
