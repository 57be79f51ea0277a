#include "foundation/platform/CycleTimers.h"

#include <gtest/gtest.h>

#include <vector>

TEST(CycleTimers, ScopesMeasureOnlyWhileTheProfilerIsOnForTheirCategory) {
  TCycleProfiler& profiler = CycleProfiler();
  profiler.Reset();
  {
    TCycleTimer a(0xFFFF, "TDrawPad::LineTo");
    EXPECT_FALSE(a.Active());  // off, as in the program
  }
  EXPECT_EQ(profiler.Count(), 0);
  EXPECT_EQ(profiler.Capacity(), TCycleProfiler::kInitialEntries);

  profiler.SetEnabledForTesting(true, 2);
  {
    TCycleTimer outer(2, "TRedrawContext::Draw");
    TCycleTimer other(1, "TDrawPad::LineTo");  // another category
    EXPECT_TRUE(outer.Active());
    EXPECT_FALSE(other.Active());
    {
      TCycleTimer inner(18, "TRegenerationManager::Redraw");
      EXPECT_EQ(CycleTimerDepth(), 2);
      profiler.Reset();  // not while scopes are open
    }
  }
  EXPECT_EQ(CycleTimerDepth(), 0);
  ASSERT_EQ(profiler.Count(), 2);
  EXPECT_STREQ(profiler.Entry(0).name, "TRegenerationManager::Redraw");
  EXPECT_EQ(profiler.Entry(0).depth, 2);
  EXPECT_EQ(profiler.Entry(1).depth, 1);
  EXPECT_GE(profiler.Entry(1).cycles, profiler.Entry(0).cycles);
  profiler.Reset();
  EXPECT_EQ(profiler.Count(), 0);
  profiler.SetEnabledForTesting(false, 0);
}

TEST(CycleTimers, TheEntriesGrowWhenFull) {
  TCycleProfiler profiler;
  for (size_t i = 0; i < TCycleProfiler::kInitialEntries; ++i) profiler.Append(1, 5, "x");
  profiler.Append(1, 5, "last");
  EXPECT_EQ(profiler.Capacity(), TCycleProfiler::kInitialEntries * 2 + 100);
  EXPECT_EQ(profiler.Count(), int32_t(TCycleProfiler::kInitialEntries) + 1);
  EXPECT_STREQ(profiler.Entry(profiler.Count() - 1).name, "last");
}

TEST(CycleTimers, RateMetersReportTheMeanAfterMoreThan200Ms) {
  std::vector<std::string> shown;
  gRateMeterReadoutHook = [&](int field, const std::string& label, const std::string& value) {
    shown.push_back(std::to_string(field) + " " + label + value);
  };
  TRateMeter meter;
  meter.lastTick = 1000;
  meter.lastReport = 1000;
  UpdateRateMeter(meter, 1000, 11, "Sn: ");  // same millisecond: nothing
  EXPECT_EQ(meter.count, 0);
  UpdateRateMeter(meter, 1100, 11, "Sn: ");  // 10 per second
  UpdateRateMeter(meter, 1150, 11, "Sn: ");  // 20 per second
  EXPECT_TRUE(shown.empty());
  UpdateRateMeter(meter, 1201, 11, "Sn: ");  // ~19.6 per second; 201 ms: reported
  ASSERT_EQ(shown.size(), 1u);
  EXPECT_EQ(shown[0], "11 Sn: 16.54");
  EXPECT_EQ(meter.count, 0);
  ResetPreviewRateMeter();
  EXPECT_EQ(shown.back(), "10 Pre: 0.00");
  gRateMeterReadoutHook = nullptr;
}
