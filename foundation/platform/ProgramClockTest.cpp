#include "foundation/platform/ProgramClock.h"

#include <gtest/gtest.h>

#include <thread>

TEST(ProgramClock, TheRecordedStartTimeIsWhereTheSecondsCountFrom) {
  std::this_thread::sleep_for(std::chrono::milliseconds(20));
  const double before = SecondsSinceStart();
  EXPECT_GE(before, 0.02);
  const double start = RecordStartTime();
  EXPECT_GT(start, 0.0);
  const double after = SecondsSinceStart();
  EXPECT_GE(after, 0.0);
  EXPECT_LT(after, before);
  EXPECT_GE(GetElapsedSeconds(), after);
}
