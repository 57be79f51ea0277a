#include "model/handlers/HandlerDrawing.h"

#include "model/handlers/GeometryConsumersDrawing.h"

#include "drawing/drawpad/RecordingScreen.h"
#include "drawing/engine/CurrentLayerView.h"
#include "drawing/engine/RenderState.h"
#include "drawing/engine/ViewSettingsRecord.h"
#include "drawing/objects/DrawableArea.h"
#include "drawing/objects/RedrawContext.h"
#include "model/handlers/HandlerTestSupport.h"

#include <gtest/gtest.h>

namespace {

using namespace handlertest;
using Op = TRecordingDrawPad::Op;

constexpr long kNodeSize = 160;

// The default services on a screen that maps h = x, v = -y, with a
// recording pad.
class HandlerDrawingTest : public HandlerTest {
 protected:
  void SetUp() override {
    HandlerTest::SetUp();
    HandlerServices() = THandlerServices{};
    gCurrentViewSettings = ViewSettingsRecord();
  }

  TRecordingScreen screen_;
  TRecordingDrawPad& pad_ = screen_.pad;
};

TEST_F(HandlerDrawingTest, WireFrameNeedsLineStyleAndWeightExceptInRenderMode18) {
  struct Case {
    int8_t style;
    uint8_t weight;
    int16_t renderMode;
    bool drawn;
  } cases[] = {{2, 1, 0, true}, {0, 1, 0, false}, {2, 0, 0, false}, {0, 0, 18, true}, {-3, 5, 0, true}};
  for (const Case& c : cases) {
    TNode node(kMeshNode, kNodeSize);
    node.rec()->fLineStyle = c.style;
    node.rec()->fLineWeight = c.weight;
    TFixed3DHandler handler(node);
    handler.points = {WorldPt3(10, 20, 0), WorldPt3(30, 40, 0)};
    handler.box = WorldCube(WorldPt3(30, 40, 0), WorldPt3(10, 20, 0));
    gCurrentViewSettings.fRenderMode = c.renderMode;
    pad_.calls.clear();
    handler.Draw();
    auto lines = pad_.CallsOf(Op::LineTo);
    ASSERT_EQ(lines.size(), c.drawn ? 1u : 0u) << int(c.style) << " " << int(c.weight) << " " << c.renderMode;
    if (c.drawn) {
      ASSERT_EQ(pad_.CallsOf(Op::MoveTo).size(), 1u);
      EXPECT_EQ(pad_.CallsOf(Op::MoveTo)[0].points[0], (Point16{-20, 10}));
      EXPECT_EQ(lines[0].points[0], (Point16{-40, 30}));
    }
  }
  EXPECT_FALSE(gDraw3DSegsActive);  // restored after drawing
}

TEST_F(HandlerDrawingTest, WireFrameDrawsTheViewProjectionOnly) {
  TNode node(kMeshNode, kNodeSize);
  TNode whole(kPolyNode, kNodeSize);
  node.rec()->fLineStyle = 2;
  node.rec()->fLineWeight = 1;
  TFixed3DHandler handler(node);
  // A segment along the view axis collapses in the plan; one outside the
  // drawable area is left out; whole objects are not the wire frame's.
  handler.points = {WorldPt3(5, 5, 0), WorldPt3(5, 5, 50), WorldPt3(500, 0, 0), WorldPt3(600, 0, 0),
                    WorldPt3(0, 0, 0), WorldPt3(10, 0, 0)};
  handler.box = WorldCube(WorldPt3(600, 5, 50), WorldPt3(0, 0, 0));
  handler.wholeObjects = {whole.get()};
  static std::vector<int16_t> pens;
  pens.clear();
  const TDrawingConsumerServices saved = DrawingConsumerServices();
  DrawingConsumerServices().setFramePen = [](int16_t kind, const TSegmentPenColors*) { pens.push_back(kind); };
  DrawHandlerWireFrame(handler);
  DrawingConsumerServices() = saved;
  auto lines = pad_.CallsOf(Op::LineTo);
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_EQ(lines[0].points[0], (Point16{0, 10}));
  // The unit set the object's pen first: style 2, weight 1.
  EXPECT_EQ(pens, std::vector<int16_t>{0x0102});

  // Without a stroke nothing is drawn.
  node.rec()->fLineWeight = 0;
  pad_.calls.clear();
  DrawHandlerWireFrame(handler);
  EXPECT_TRUE(pad_.CallsOf(Op::LineTo).empty());
}

TEST_F(HandlerDrawingTest, FilledScreenTriangleReplacesTheHeldPolygon) {
  {
    TScreenPolyHolder holder;
    DrawFilledScreenTriangle(holder, Point16{0, 0}, Point16{10, 0}, Point16{0, 10});
    ASSERT_NE(holder.poly, nullptr);
    EXPECT_EQ(pad_.CallsOf(Op::OpenPoly).size(), 1u);
    // Recorded into the polygon: the three points and back to the first.
    ASSERT_EQ(pad_.CallsOf(Op::PaintPoly).size(), 1u);
    const std::vector<Point16> points = pad_.CallsOf(Op::PaintPoly)[0].points;
    ASSERT_EQ(points.size(), 4u);
    EXPECT_EQ(points[1], (Point16{10, 0}));
    EXPECT_EQ(points[3], (Point16{0, 0}));
    DrawFilledScreenTriangle(holder, Point16{5, 5}, Point16{15, 5}, Point16{5, 15});
    EXPECT_EQ(pad_.CallsOf(Op::KillPoly).size(), 1u);
    EXPECT_EQ(pad_.CallsOf(Op::PaintPoly).size(), 2u);
  }
  // The holder kills the last polygon when it goes.
  EXPECT_EQ(pad_.CallsOf(Op::KillPoly).size(), 2u);
}

TEST_F(HandlerDrawingTest, SelectionHandlesOfAHandlerGoAroundItsStoredBounds) {
  TNode node(kPolyNode, kNodeSize);
  node.SetBounds(WorldRect(20, -30, -20, 30));
  TPlainHandler handler(node);
  handler.DrawSelectionHandles();
  EXPECT_EQ(pad_.CallsOf(Op::FrameRect).size(), 8u);

  struct Case {
    Point16 where;
    bool hit;
    int16_t part;
  } cases[] = {{{20, 30}, true, 4}, {{0, -30}, true, 6}, {{0, 0}, false, 0}};
  for (const Case& c : cases) {
    int16_t part = -1, cursor = 77;
    pad_.calls.clear();
    EXPECT_EQ(handler.FindSelectionHandle(0, c.where, &part, &cursor), c.hit);
    EXPECT_EQ(part, c.part);
    EXPECT_EQ(cursor, 77);  // the tools choose the cursor
    EXPECT_TRUE(pad_.calls.empty());
  }
}

}  // namespace
