#include "drawing/objects/LineDrawing.h"

#include "drawing/drawpad/RecordingDrawPad.h"
#include "drawing/engine/CurrentLayerView.h"
#include "drawing/engine/ObjectDrawing.h"
#include "drawing/objects/DrawableArea.h"
#include "model/objects/ObjectTestSupport.h"
#include "model/objects/TypedCreators.h"
#include "model/filing/read/AllGet.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using Op = TRecordingDrawPad::Op;

// One pixel per world unit, the world origin at the pad's origin (y up), a
// drawable area of +-100 and the top/plan view.
class LineDrawingTest : public ::testing::Test {
 protected:
  LineDrawingTest()
      : savedView_(gCurrentLayerViewRecord),
        savedDrawable_(gDrawableWorldRect),
        savedProjection_(gCurrentViewProjection),
        savedContext_(gRedrawContext) {
    gCurrentLayerViewRecord.fValues[0] = 1;
    gCurrentLayerViewRecord.fValues[1] = 0;
    gCurrentLayerViewRecord.fValues[2] = 0;
    gDrawableWorldRect = WorldRect(100, -100, -100, 100);
    gCurrentViewProjection = 6;
    gRedrawContext = &context_;
    line_ = objtest::Make(kLineNode, kLineNodeSize);
    NodeOf(line_)->fLineStyle = 2;
    NodeOf(line_)->fLineWeight = 14;
  }
  ~LineDrawingTest() override {
    DisposeObjectTree(line_);
    if (gCurrentDashStyles) DisposeHandle(gCurrentDashStyles);
    gCurrentDashStyles = nullptr;
    gRedrawContext = savedContext_;
    gCurrentViewProjection = savedProjection_;
    gDrawableWorldRect = savedDrawable_;
    gCurrentLayerViewRecord = savedView_;
  }
  void SetLine(WorldPt a, WorldPt b) {
    WriteNodeField(line_, kLineStartOffset, a);
    WriteNodeField(line_, kLineEndOffset, b);
  }
  // The lines that reached the device, as pairs of pad points.
  std::vector<Point16> DeviceLine() const {
    std::vector<Point16> out;
    for (const auto& c : pad_.DeviceCallsOf(Op::MoveTo)) out.insert(out.end(), c.points.begin(), c.points.end());
    for (const auto& c : pad_.DeviceCallsOf(Op::LineTo)) out.insert(out.end(), c.points.begin(), c.points.end());
    return out;
  }
  std::vector<int32_t> CommentKinds() const {
    std::vector<int32_t> kinds;
    for (const auto& c : pad_.CallsOf(Op::PictureComment)) kinds.push_back(c.values[0]);
    return kinds;
  }

  LayerViewRecord savedView_;
  WorldRect savedDrawable_;
  int16_t savedProjection_;
  TRedrawContext* savedContext_;
  TRecordingDrawPad pad_;
  TRedrawContext context_{&pad_};
  ObjectHandle line_ = nullptr;
};

TEST_F(LineDrawingTest, EndPointsInThePlanView) {
  struct Case {
    const char* name;
    WorldPt a, b;
    bool visible;
    WorldPt start, end;
  };
  const Case cases[] = {
      {"inside", WorldPt(0, 0), WorldPt(50, 20), true, WorldPt(0, 0), WorldPt(50, 20)},
      {"partly outside: cut at the side", WorldPt(0, 0), WorldPt(200, 0), true, WorldPt(0, 0), WorldPt(100, 0)},
      // Classified as outside the view before any clipping: nothing stored.
      {"wholly outside", WorldPt(150, 0), WorldPt(300, 10), false, WorldPt(kUnsetCoord, kUnsetCoord),
       WorldPt(kUnsetCoord, kUnsetCoord)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SetLine(c.a, c.b);
    TDrawSegType drawer(line_);
    EXPECT_EQ(drawer.SetupEndPoints(), c.visible);
    EXPECT_EQ(drawer.fStartPt.x, c.start.x);
    EXPECT_EQ(drawer.fStartPt.y, c.start.y);
    EXPECT_EQ(drawer.fEndPt.x, c.end.x);
    EXPECT_EQ(drawer.fEndPt.y, c.end.y);
  }
}

TEST_F(LineDrawingTest, ProjectedViewsKeepThePointsAsRead) {
  gCurrentViewProjection = 2;
  SetLine(WorldPt(150, 0), WorldPt(300, 10));
  TransformMatrix shift{};
  shift.m[0] = shift.m[4] = 1;
  shift.m[9] = 10;
  shift.m[10] = -5;
  TDrawSegType drawer(line_, &shift);
  ASSERT_TRUE(drawer.SetupEndPoints());  // not clipped
  EXPECT_EQ(drawer.fStartPt.x, 160);
  EXPECT_EQ(drawer.fStartPt.y, -5);
  EXPECT_EQ(drawer.fEndPt.x, 310);
  EXPECT_EQ(drawer.fEndPt.y, 5);
}

TEST_F(LineDrawingTest, DrawsTheClippedSegmentWithTheObjectsPen) {
  SetLine(WorldPt(-10, 10), WorldPt(200, 10));
  EXPECT_TRUE(TDrawSegType(line_).Draw());
  EXPECT_EQ(DeviceLine(), (std::vector<Point16>{Point16{-10, -10}, Point16{-10, 100}}));
  TPenRecord pen;
  pad_.GetPen(&pen);
  EXPECT_EQ(pen.pattern, 2);
  EXPECT_EQ(pen.height, 14);
}

TEST_F(LineDrawingTest, NothingOfALineOutsideTheView) {
  context_.SetContext(kOutputPostScriptPrinting, false);
  SetLine(WorldPt(150, 0), WorldPt(300, 10));
  EXPECT_FALSE(TDrawSegType(line_).Draw());
  EXPECT_TRUE(DeviceLine().empty());
  EXPECT_TRUE(CommentKinds().empty());
}

TEST_F(LineDrawingTest, WithoutAFrameOnlyTheCommentsAreWritten) {
  context_.SetContext(kOutputPostScriptComments, false);
  SetLine(WorldPt(0, 0), WorldPt(50, 0));
  EXPECT_TRUE(TDrawSegType(line_, nullptr, true).Draw());
  EXPECT_EQ(CommentKinds(), (std::vector<int32_t>{190, 191}));
  EXPECT_TRUE(DeviceLine().empty());
}

TEST_F(LineDrawingTest, FramesLeaveTheEndPointsAsTheyWere) {
  SetLine(WorldPt(1, 2), WorldPt(3, 4));
  TDrawSegType drawer(line_);
  ASSERT_TRUE(drawer.SetupEndPoints());
  drawer.fSavedStartPt = WorldPt(7, 7);
  drawer.DrawBitmapFrame();
  drawer.DrawVectorFrame();
  EXPECT_EQ(drawer.fStartPt.x, 1);
  EXPECT_EQ(drawer.fEndPt.y, 4);
}

TEST_F(LineDrawingTest, DashStylesAreDashedAndMissingOnesSolid) {
  NodeOf(line_)->fLineStyle = -1;
  SetLine(WorldPt(0, 0), WorldPt(50, 0));
  TDrawSegType(line_).Draw();  // no dash table: solid
  EXPECT_EQ(DeviceLine().size(), 2u);
  EXPECT_TRUE(pad_.CallsOf(Op::DrawDashedLine).empty());

  TDashRecord r;
  r.count = 2;
  r.positions = {0, 4, 6};
  gCurrentDashStyles = NewDashTable(&r, 1);
  TDrawSegType(line_).Draw();
  EXPECT_EQ(pad_.CallsOf(Op::DrawDashedLine).size(), 1u);
}

TEST_F(LineDrawingTest, DrawListsTakeWorldPoints) {
  SetLine(WorldPt(150, 0), WorldPt(300, 10));  // beyond the view: not clipped
  pad_.BeginDrawList();
  EXPECT_TRUE(TDrawSegType(line_).Draw());
  delete pad_.EndDrawList();
  const auto moves = pad_.CallsOf(Op::RecordMoveTo);
  const auto lines = pad_.CallsOf(Op::RecordLineTo);
  ASSERT_EQ(moves.size(), 1u);
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_EQ(moves[0].world[0].x, 150);
  EXPECT_EQ(lines[0].world[0].x, 300);
}

}  // namespace
