#include "drawing/engine/SelectionHandles.h"

#include "drawing/drawpad/RecordingScreen.h"
#include "drawing/engine/CurrentLayerView.h"
#include "drawing/objects/DrawableArea.h"
#include "drawing/objects/RedrawContext.h"
#include "foundation/values/WorldToScreen.h"

#include <gtest/gtest.h>

namespace {

using Op = TRecordingDrawPad::Op;

class SelectionHandlesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    gSelectionGripRadius = 3;
    gEightSelectionHandles = true;
  }
  void TearDown() override {
    gSelectionGripRadius = savedRadius_;
    gEightSelectionHandles = savedEight_;
    gPlanRotationPending = savedPending_;
  }

  TRecordingScreen screen_;
  TRecordingDrawPad& pad_ = screen_.pad;

 private:
  int16_t savedRadius_ = gSelectionGripRadius;
  bool savedEight_ = gEightSelectionHandles;
  int32_t savedPending_ = gPlanRotationPending;
};

// World rectangle 60 wide and 40 high about the origin: on the screen top
// -20, left -30, bottom 20, right 30, centre (0, 0).
const WorldRect kRect(20, -30, -20, 30);

TEST_F(SelectionHandlesTest, AHandleIsItsInsideThenItsFrame) {
  struct Case {
    bool hollow;
    Op inside;
    Rect16 insideRect;
  } cases[] = {{false, Op::FillRect, {11, 21, 16, 26}}, {true, Op::FrameRect, {11, 21, 15, 25}}};
  for (const Case& c : cases) {
    pad_.calls.clear();
    DrawSelectionHandle(Rect16{10, 20, 17, 27}, nullptr, c.hollow);
    ASSERT_EQ(pad_.Ops(), (std::vector<Op>{c.inside, Op::FrameRect})) << c.hollow;
    EXPECT_EQ(pad_.calls[0].rect, c.insideRect);
    EXPECT_EQ(pad_.calls[1].rect, (Rect16{10, 20, 16, 26}));
  }
  // No pad, or a rectangle without width: nothing.
  pad_.calls.clear();
  DrawSelectionHandle(Rect16{10, 20, 17, 20}, nullptr, false);
  gRedrawContext = nullptr;
  DrawSelectionHandle(Rect16{10, 20, 17, 27}, nullptr, false);
  EXPECT_TRUE(pad_.calls.empty());
  TRecordingDrawPad other;
  DrawSelectionHandle(Rect16{10, 20, 17, 27}, &other, false);
  EXPECT_EQ(other.calls.size(), 2u);
}

TEST_F(SelectionHandlesTest, HandlesAreDrawnAtCornersThenSideMiddles) {
  for (bool eight : {true, false}) {
    gEightSelectionHandles = eight;
    pad_.calls.clear();
    int16_t index = -1;
    EXPECT_FALSE(RectSelectionHandles(kRect, false, true, Point16{}, &index));
    EXPECT_EQ(index, -1);  // not touched without pick
    auto frames = pad_.CallsOf(Op::FrameRect);
    ASSERT_EQ(frames.size(), eight ? 8u : 4u);
    ASSERT_EQ(pad_.CallsOf(Op::FillRect).size(), frames.size());
    const Point16 centres[8] = {{-20, -30}, {-20, 30}, {20, -30}, {20, 30}, {-20, 0}, {0, -30}, {0, 30}, {20, 0}};
    for (size_t i = 0; i < frames.size(); ++i) {
      const Point16 c = centres[i];
      EXPECT_EQ(frames[i].rect, (Rect16{int16_t(c.v - 3), int16_t(c.h - 3), int16_t(c.v + 2), int16_t(c.h + 2)}))
          << i + 1;
    }
  }
}

TEST_F(SelectionHandlesTest, PickFindsTheHandleUnderTheMouse) {
  struct Case {
    Point16 mouse;
    int16_t index;
    WorldPt world;
  } cases[] = {
      {{-20, -30}, 1, WorldPt(-30, 20)}, {{-20, 30}, 2, WorldPt(30, 20)},  {{20, -30}, 3, WorldPt(-30, -20)},
      {{20, 30}, 4, WorldPt(30, -20)},   {{-20, 0}, 5, WorldPt(0, 20)},    {{0, -30}, 6, WorldPt(-30, 0)},
      {{0, 30}, 7, WorldPt(30, 0)},      {{20, 0}, 8, WorldPt(0, -20)},    {{-19, -29}, 1, WorldPt(-30, 20)},
      {{-18, -30}, 0, WorldPt()},        {{-20, -32}, 0, WorldPt()},       {{0, 0}, 0, WorldPt()},
  };
  for (const Case& c : cases) {
    int16_t index = -1;
    WorldPt world;
    pad_.calls.clear();
    EXPECT_EQ(RectSelectionHandles(kRect, true, false, c.mouse, &index, &world), c.index != 0)
        << c.mouse.v << "," << c.mouse.h;
    EXPECT_EQ(index, c.index) << c.mouse.v << "," << c.mouse.h;
    if (c.index) {
      EXPECT_TRUE(world.x == c.world.x && world.y == c.world.y) << int(c.index);
    }
    EXPECT_TRUE(pad_.calls.empty());  // picking draws nothing
  }
  // With four handles the side middles are not there.
  gEightSelectionHandles = false;
  int16_t index = -1;
  EXPECT_FALSE(RectSelectionHandles(kRect, true, false, Point16{-20, 0}, &index));
  EXPECT_EQ(index, 0);
}

TEST_F(SelectionHandlesTest, OverlappingHandlesGoToTheHighestIndex) {
  gSelectionGripRadius = 6;  // pick rectangles reach 4 pixels out
  const WorldRect small(4, -4, -4, 4);  // 8 by 8 pixels
  int16_t index = 0;
  ASSERT_TRUE(RectSelectionHandles(small, true, false, Point16{-4, -2}, &index));
  EXPECT_EQ(index, 6);  // also inside handles 1 and 5
}

TEST_F(SelectionHandlesTest, SmallOrUnconvertibleRectanglesHaveNoHandlesToPick) {
  struct Case {
    const char* name;
    WorldRect rect;
    bool drawn;
  } cases[] = {
      {"13 pixels round", WorldRect(3, -4, -3, 3), true},
      {"empty", WorldRect(), false},
      {"outside the drawable area", WorldRect(20, 90, -20, 130), false},
  };
  for (const Case& c : cases) {
    pad_.calls.clear();
    int16_t index = -1;
    EXPECT_FALSE(RectSelectionHandles(c.rect, true, true, Point16{-3, -4}, &index)) << c.name;
    EXPECT_EQ(index, 0) << c.name;
    EXPECT_EQ(!pad_.calls.empty(), false) << c.name;  // a refused pick draws nothing either
    pad_.calls.clear();
    RectSelectionHandles(c.rect, false, true, Point16{}, nullptr);
    EXPECT_EQ(!pad_.calls.empty(), c.drawn) << c.name;
  }
  // 14 pixels round is large enough.
  int16_t index = 0;
  EXPECT_TRUE(RectSelectionHandles(WorldRect(3, -4, -4, 3), true, false, Point16{-3, -4}, &index));
  EXPECT_EQ(index, 1);
}

}  // namespace
