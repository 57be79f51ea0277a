#include "model/handlers/GeometryConsumersMeasuring.h"

#include "drawing/drawpad/RecordingScreen.h"
#include "drawing/engine/PlanRotation.h"
#include "drawing/engine/SelectionHandles.h"
#include "model/filing/DrawingRecord.h"
#include "model/handlers/HandlerTestSupport.h"

#include <gtest/gtest.h>

namespace {

using Op = TRecordingDrawPad::Op;

// The recording screen (h = x, v = -y, drawable +-100), an orthogonal view
// with the identity matrix and a grip radius of 3.
class MeasuringConsumersTest : public ::testing::Test {
 protected:
  void SetUp() override {
    gCurrentViewSettings = ViewSettingsRecord();
    gCurrentViewSettings.fProjection = kProjectionOrthogonal;
    gSelectionGripRadius = 3;
  }
  void TearDown() override {
    gCurrentViewSettings = savedView_;
    gSelectionGripRadius = savedGrip_;
  }
  TRecordingScreen screen_;

 private:
  ViewSettingsRecord savedView_ = gCurrentViewSettings;
  int16_t savedGrip_ = gSelectionGripRadius;
};

TEST_F(MeasuringConsumersTest, HandlePositionTowardASecondPoint) {
  struct Case {
    Point16 from, toward;
    int16_t d;
    Point16 expected;
  } cases[] = {
      {{0, 0}, {0, 20}, 6, {0, 6}},      // along h only
      {{0, 0}, {20, 10}, 6, {6, 4}},     // shorter step (10 + 5) * 6 / 20 = 4
      {{0, 0}, {-10, -10}, 6, {-6, -6}}, // equal: both steps d
      {{0, 0}, {3, -2}, 6, {3, -2}},     // closer than d lands on the point
      {{5, 5}, {5, 5}, 6, {5, 5}},       // same point stays
  };
  for (const Case& c : cases) {
    const Point16 got = HandlePositionToward(c.from, c.toward, c.d);
    EXPECT_EQ(got, c.expected) << c.toward.v << "," << c.toward.h;
  }
}

TEST_F(MeasuringConsumersTest, PickPointSelectorKeepsTheFirstPointInTheCursorRectangle) {
  // The handle rectangle {-3,-3,3,3} grown by one, at v 10, h 20 + 1.
  T3DPickPointSelector none(Point16{10, 20});
  EXPECT_EQ(none.CursorRect(), (Rect16{6, 17, 14, 25}));
  int16_t status = 0;
  none.PickPoint(status, WorldPt3(60, -10, 0), 4);  // pixel v 10, h 60
  EXPECT_EQ(status, 0);
  EXPECT_EQ(none.Value(), T3DPickPointSelector::kNoPickPoint);
  EXPECT_EQ(none.ChosenPoint().x, kUnsetCoord);

  T3DPickPointSelector two(Point16{10, 20});
  two.PickPoint(status, WorldPt3(21, -10, 0), 1);
  EXPECT_EQ(status, kConsumerRefused);
  EXPECT_EQ(two.Value(), 1);
  EXPECT_EQ(two.ChosenPoint().x, 21);
  // A sender stops at status 6; a selector asked again still answers.
  two.PickPoint(status, WorldPt3(22, -10, 0), 2);
  EXPECT_EQ(two.Value(), 2);
}

TEST_F(MeasuringConsumersTest, PickPointTowardTestsTheMovedPositionButKeepsThePoint) {
  // The handle distance is the handle's width, 6: from h 10 toward h 40 the
  // position moves to h 16, inside a cursor rectangle at h 15.
  T3DPickPointSelector selector(Point16{0, 15});
  int16_t status = 0;
  selector.PickPoint(status, WorldPt3(10, 0, 0), 1);
  EXPECT_EQ(status, 0);
  selector.PickPointToward(status, WorldPt3(10, 0, 0), WorldPt3(40, 0, 0), 3);
  EXPECT_EQ(status, kConsumerRefused);
  EXPECT_EQ(selector.Value(), 3);
  EXPECT_EQ(selector.ChosenPoint().x, 10);
  // A point off the drawable area has no pixel and is never picked.
  T3DPickPointSelector off(Point16{0, 15});
  off.PickPointToward(status, WorldPt3(500, 0, 0), WorldPt3(10, 0, 0), 3);
  EXPECT_EQ(status, 0);
  EXPECT_EQ(off.Value(), T3DPickPointSelector::kNoPickPoint);
}

TEST_F(MeasuringConsumersTest, HandleDisplayerDrawsAtEachPointWithAPixel) {
  TSelectionHandleDisplayer displayer;
  int16_t status = 9;
  displayer.PickPoint(status, WorldPt3(10, -20, 0), 0);
  EXPECT_EQ(status, 0);
  displayer.PickPoint(status, WorldPt3(900, 0, 0), 0);  // no pixel
  displayer.PickPointToward(status, WorldPt3(0, 0, 0), WorldPt3(0, -40, 0), 0);
  std::vector<Rect16> frames;
  for (const auto& call : screen_.pad.CallsOf(Op::FrameRect)) frames.push_back(call.rect);
  ASSERT_EQ(frames.size(), 2u);
  EXPECT_EQ(frames[0], (Rect16{17, 7, 22, 12}));  // the handle {17, 7, 23, 13}
  EXPECT_EQ(frames[1], (Rect16{3, -3, 8, 2}));  // moved 6 pixels down toward v 40
}

TEST_F(MeasuringConsumersTest, GeneratorsGrowByWhatTheyReceive) {
  TWorldCubeGenerator cube;
  int16_t status = 0;
  EXPECT_TRUE(cube.Cube().IsEmpty());
  cube.Point(status, WorldPt3(1, 2, 3));
  cube.Point(status, WorldPt3(-1, 5, 0));
  EXPECT_EQ(cube.Cube().high.y, 5);
  EXPECT_EQ(cube.Cube().low.x, -1);

  // Plan: x and y after the plan rotation (off here); perspective: points
  // behind the near plane add to the box only.
  ViewSettingsRecord plan;
  plan.fProjection = kProjectionTopPlan;
  TWorldRectAndCubeGenerator inPlan(plan);
  inPlan.Point(status, WorldPt3(3, 4, 99));
  EXPECT_TRUE(inPlan.Rect().IsNearlyEqual(WorldRect(4, 3, 4, 3)));

  ViewSettingsRecord perspective;
  perspective.fProjection = kProjectionPerspective;
  perspective.fPerspectiveDistance = 100;
  perspective.fNearZ = 10;
  TWorldRectAndCubeGenerator projected(perspective);
  projected.Point(status, WorldPt3(10, 10, 50));
  EXPECT_TRUE(projected.Rect().IsEmpty());
  EXPECT_FALSE(projected.Cube().IsEmpty());
  projected.Point(status, WorldPt3(10, 10, 0));
  EXPECT_TRUE(projected.Rect().IsNearlyEqual(WorldRect(10, 10, 10, 10)));
  EXPECT_EQ(status, 0);

  perspective.SetViewRect(WorldRect(1000, -1000, -1000, 1000));
  TPerspectiveWorldRectAndCubeGenerator segments(perspective);
  segments.Segment(status, WorldPt3(0, 0, 0), WorldPt3(10, 0, 50));
  EXPECT_EQ(segments.Cube().high.z, 50);
  EXPECT_FALSE(segments.Rect().IsEmpty());
  EXPECT_LT(segments.Rect().right, 1000);
  EXPECT_EQ(status, 0);
}

}  // namespace

namespace {

TEST_F(MeasuringConsumersTest, ViewBoundsOfAHandler) {
  int stand = 0;
  handlertest::TFixed3DHandler handler(reinterpret_cast<ObjectHandle>(&stand));
  WorldRect rect;
  WorldCube cube;
  // Nothing received: both stay empty.
  GetHandlerViewBounds(handler, rect, cube);
  EXPECT_TRUE(rect.IsEmpty());
  EXPECT_TRUE(cube.IsEmpty());

  handler.points = {WorldPt3(1, 2, 3), WorldPt3(5, -4, 0)};
  EXPECT_EQ(GetHandlerViewBounds(handler, rect, cube), 0);
  EXPECT_EQ(cube.high.x, 5);
  EXPECT_EQ(cube.low.y, -4);
  EXPECT_TRUE(rect.IsNearlyEqual(WorldRect(2, 1, -4, 5)));  // top, left, bottom, right

  // With a transform the points move before they are measured.
  TransformMatrix lift;
  lift.m[11] = 10;
  EXPECT_EQ(GetObjectViewBounds(handler, gCurrentViewSettings, rect, cube, &lift), 0);
  EXPECT_EQ(cube.high.z, 13);

  // Perspective: a segment behind the eye extends the box only.
  ViewSettingsRecord perspective;
  perspective.fProjection = kProjectionPerspective;
  perspective.fPerspectiveDistance = 100;
  perspective.fNearZ = 10;
  perspective.SetViewRect(WorldRect(1000, -1000, -1000, 1000));
  handler.points = {WorldPt3(0, 0, 150), WorldPt3(5, 0, 200)};
  GetObjectViewBounds(handler, perspective, rect, cube, nullptr);
  EXPECT_EQ(cube.high.z, 200);
  EXPECT_TRUE(rect.IsEmpty());
  // The view's transform moves the segment in front of the eye.
  perspective.fViewMatrix.m[11] = -190;
  GetObjectViewBounds(handler, perspective, rect, cube, nullptr);
  EXPECT_FALSE(rect.IsEmpty());
}

}  // namespace
