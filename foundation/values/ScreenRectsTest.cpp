#include "foundation/values/ScreenRects.h"

#include "drawing/engine/CurrentLayerView.h"
#include "drawing/objects/DrawableArea.h"
#include "foundation/values/WorldToScreen.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace {

// h = 2 x + 100, v = 300 - 2 y; the drawable range is what maps into the
// 16-bit coordinates.
class ScreenRectsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    gCurrentLayerViewRecord.fValues[0] = 2;
    gCurrentLayerViewRecord.fValues[1] = 100;
    gCurrentLayerViewRecord.fValues[2] = 300;
    gDrawableWorldRect = DrawableWorldRectForCurrentMapping();
  }
  void TearDown() override {
    gCurrentLayerViewRecord = savedRecord;
    gDrawableWorldRect = savedDrawable;
  }
  LayerViewRecord savedRecord = gCurrentLayerViewRecord;
  WorldRect savedDrawable = gDrawableWorldRect;
};

bool Same(const Rect16& a, const Rect16& b) { return a == b; }

}  // namespace

// Each world rectangle: its class, its checked conversion and its clipped
// one. Beyond the drawable range the checked conversion fails while the
// clipped one keeps what can be drawn.
TEST_F(ScreenRectsTest, WorldRectanglesOnTheScreen) {
  const double inf = std::numeric_limits<double>::infinity();
  struct Case {
    const char* what;
    WorldRect rect;
    int kind;
    bool checked;
    Rect16 checkedRect;
    bool clipped;
    Rect16 clippedRect;
  } cases[] = {
      {"inside", WorldRect(10, -5, 0, 20), 2, true, {280, 90, 300, 140}, true, {280, 90, 300, 140}},
      {"a point", WorldRect(10, 5, 10, 5), 2, true, {280, 110, 280, 110}, true, {280, 110, 280, 110}},
      {"reaching right", WorldRect(10, 0, 0, 1e9), 1, false, {}, true, {280, 100, 300, 32767}},
      {"wholly beyond", WorldRect(10, 1e8, 0, 1e9), 1, false, {}, false, {}},
      {"empty", WorldRect(), 0, false, {}, false, {}},
      {"not finite", WorldRect(inf, 0, 0, 10), 0, false, {}, false, {}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(ClassifyWorldRectForScreen(c.rect), c.kind) << c.what;
    Rect16 r{1, 1, 1, 1};
    EXPECT_EQ(WorldRectToScreenRectChecked(c.rect, r), c.checked) << c.what;
    EXPECT_TRUE(Same(r, c.checkedRect)) << c.what;
    r = Rect16{1, 1, 1, 1};
    ProjectedWorldRectToScreenRect(r, c.rect);
    EXPECT_TRUE(Same(r, c.checkedRect)) << c.what;
    r = Rect16{1, 1, 1, 1};
    EXPECT_EQ(WorldRectToScreenRectClipped(c.rect, r), c.clipped) << c.what;
    EXPECT_TRUE(Same(r, c.clippedRect)) << c.what;
  }
}

TEST_F(ScreenRectsTest, PointsOnTheScreen) {
  Point16 a{1, 1}, b{1, 1};
  ASSERT_TRUE(WorldPointsToScreenPoints(WorldPt(0, 0), WorldPt(10, -10), a, b));
  EXPECT_EQ(a, (Point16{300, 100}));
  EXPECT_EQ(b, (Point16{320, 120}));
  EXPECT_FALSE(WorldPointsToScreenPoints(WorldPt(0, 0), WorldPt(1e9, 0), a, b));
  EXPECT_EQ(a, Point16{});
  EXPECT_EQ(b, Point16{});
  EXPECT_FALSE(WorldPtInScreenRange(WorldPt(std::nan(""), 0)));
  // Without a drawable range nothing can be placed.
  gDrawableWorldRect = WorldRect();
  EXPECT_FALSE(WorldPtInScreenRange(WorldPt(0, 0)));
  Rect16 r;
  EXPECT_EQ(ClassifyWorldRectForScreen(WorldRect(1, 0, 0, 1)), 1);
  EXPECT_FALSE(WorldRectToScreenRectClipped(WorldRect(1, 0, 0, 1), r));
}
