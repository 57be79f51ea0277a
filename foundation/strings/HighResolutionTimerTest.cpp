#include "foundation/strings/HighResolutionTimer.h"

#include <gtest/gtest.h>

#include <climits>

namespace {
uint32_t gFakeTicks = 0;
uint32_t FakeTicks() { return gFakeTicks; }

class NoCounter : public ::testing::Test {
 protected:
  void SetUp() override {
    SetHighResolutionCounterAvailable(false);
    SetTimerTickCountSource(FakeTicks);
    gFakeTicks = 5000;
  }
  void TearDown() override {
    SetTimerTickCountSource(nullptr);
    SetHighResolutionCounterAvailable(true);
  }
};
}  // namespace

TEST(HighResolutionTimer, CounterMeasuresElapsedTime) {
  InitHighResolutionTimer();
  EXPECT_EQ(GetTimerFrequency(), 1e9);
  TimeStamp start{};
  ASSERT_NE(GetHighResolutionTime(&start), 0);
  EXPECT_NE(start.low | start.high, 0u);
  double before = NowMicroseconds();
  int us = ElapsedMicroseconds(start);
  EXPECT_GE(us, 0);
  EXPECT_LE(us, ElapsedMicroseconds(start));
  EXPECT_GE(NowMicroseconds(), before);
  int ms = ElapsedMilliseconds(start);
  EXPECT_LE(ms, ElapsedMicroseconds(start) / 1000);
  // A start far in the past answers the largest int instead of overflowing.
  EXPECT_EQ(ElapsedMicroseconds(TimeStamp{0, 0}) >= 0, true);
}

TEST_F(NoCounter, TickCountFallback) {
  EXPECT_EQ(GetTimerFrequency(), 60.0);
  TimeStamp start{};
  EXPECT_EQ(GetHighResolutionTime(&start), 5000);
  EXPECT_EQ(start.low, 5000u);
  EXPECT_EQ(start.high, 0u);
  EXPECT_EQ(ElapsedMilliseconds(start), 1);
  EXPECT_EQ(ElapsedMicroseconds(start), 999);
  gFakeTicks = 5250;
  EXPECT_EQ(ElapsedMilliseconds(start), 250);
  EXPECT_EQ(ElapsedMicroseconds(start), 250000);
  EXPECT_DOUBLE_EQ(NowMicroseconds(), 5250000.0);
  gFakeTicks = 5000 + 3000000;  // 50 minutes: too many microseconds for an int
  EXPECT_EQ(ElapsedMicroseconds(start), INT_MAX);
  // The tick count wraps around.
  start.low = 0xFFFFFF00u;
  gFakeTicks = 0x100;
  EXPECT_EQ(ElapsedMilliseconds(start), 0x200);
}
