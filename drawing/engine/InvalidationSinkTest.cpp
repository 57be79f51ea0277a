#include "drawing/engine/InvalidationSink.h"

#include "drawing/engine/RenderState.h"
#include "drawing/engine/SelectionHandles.h"
#include "drawing/engine/ViewMetrics.h"

#include <gtest/gtest.h>

// The invalid area keeps its union; every call also reaches the installed
// sink, and a recording sink puts the previous one back when it ends.
TEST(InvalidationSinkTest, CallsReachTheInstalledSink) {
  ClearInvalidDrawingArea();
  TRecordingInvalidationSink outer;
  {
    TRecordingInvalidationSink inner;
    InvalidateDrawingArea(Rect16{0, 0, 10, 10}, 1);
    InvalidateDrawingArea(Rect16{5, 5, 5, 5}, 0);
    const std::vector<TRecordingInvalidationSink::Entry> expected = {{{0, 0, 10, 10}, 1}, {{5, 5, 5, 5}, 0}};
    EXPECT_EQ(inner.entries, expected);
  }
  InvalidateDrawingArea(Rect16{-5, 20, 3, 30}, 1);
  const std::vector<TRecordingInvalidationSink::Entry> expected = {{{-5, 20, 3, 30}, 1}};
  EXPECT_EQ(outer.entries, expected);
  EXPECT_EQ(gInvalidDrawingArea, (Rect16{-5, 0, 10, 30}));
  ClearInvalidDrawingArea();
}

TEST(ViewMetricsTest, SelectionHandleSizeFollowsTheGripRadius) {
  const int16_t saved = gSelectionGripRadius;
  for (int16_t radius : {0, 3, 5}) {
    gSelectionGripRadius = radius;
    Point16 size;
    GetSelectionHandleSize(size);
    EXPECT_EQ(size, (Point16{int16_t(2 * radius), int16_t(2 * radius)}));
  }
  gSelectionGripRadius = saved;
}
