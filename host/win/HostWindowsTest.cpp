#include "host/win/HostWindows.h"
#include "host/win/testing/TestApplication.h"

#include <gtest/gtest.h>

TEST(HostWindows, TestApplicationIsMadeOnceAndSeenByTheLayer) {
  QApplication& first = hostwin::testing::EnsureTestApplication();
  EXPECT_TRUE(hostwin::HasApplication());
  EXPECT_EQ(&first, &hostwin::testing::EnsureTestApplication());
}
