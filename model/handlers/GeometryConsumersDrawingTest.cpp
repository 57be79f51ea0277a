#include "model/handlers/GeometryConsumersDrawing.h"

#include "drawing/drawpad/RecordingDrawPad.h"
#include "drawing/engine/CurrentLayerView.h"
#include "drawing/objects/DrawableArea.h"
#include "drawing/objects/RedrawContext.h"
#include "drawing/objects/SketchSegments.h"
#include "foundation/values/WorldToScreen.h"
#include "model/filing/DrawingRecord.h"
#include "model/geometry/testing/SegmentDrawingScope.h"
#include "model/handlers/HandlerTestSupport.h"
#include "rendering/sketch/SketchCollection.h"

#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <vector>

using namespace handlertest;

namespace {

using Op = TRecordingDrawPad::Op;

// A pad that can invert and that checks, for every world line, whether 3D
// segment drawing was marked.
class TTestPad : public TRecordingDrawPad {
 public:
  int16_t GetTransferMode() const override { return transferMode; }
  void WorldLineTo(const WorldPt& p, int16_t option) override {
    marks.push_back(gDrawing3DSegments);
    TRecordingDrawPad::WorldLineTo(p, option);
  }
  int16_t transferMode = 0;
  std::vector<uint8_t> marks;
};

struct TPen {
  int16_t kind;
  bool hasColours;
  uint16_t penFore;
};
std::vector<TPen> gPens;
void RecordPen(int16_t kind, const TSegmentPenColors* colours) {
  gPens.push_back({kind, colours != nullptr, colours ? colours->penFore : uint16_t(0)});
}

// A redraw context on a test pad, the mapping h = x, v = -y, a drawable area
// of +-1000 and an orthogonal view; everything is put back afterwards.
class DrawingConsumersTest : public HandlerTest {
 protected:
  void SetUp() override {
    HandlerTest::SetUp();
    gPens.clear();
    DrawingConsumerServices().setFramePen = &RecordPen;
  }
  void TearDown() override {
    DrawingConsumerServices() = savedServices_;
    HandlerTest::TearDown();
  }
  void OwnDashes() {
    context_.SetMode(kRedrawModeOwnDashes, true);
    context_.SetMode(kRedrawModeOwnDashes2, true);
    context_.ownDashRecord.count = 2;
    context_.ownDashRecord.positions[1] = 1;
    context_.ownDashRecord.positions[2] = 1.5;
  }

  TTestPad pad_;
  TRedrawContext context_{&pad_};

 private:
  TDrawingConsumerServices savedServices_ = DrawingConsumerServices();
  geometrytesting::TSegmentDrawingScope scope_{&context_};
};

TEST_F(DrawingConsumersTest, SegmentsGoTheWayThePadAndContextChoose) {
  struct Case {
    const char* name;
    WorldPt a, b;
    bool worldPad, dashes, sketch;
    std::vector<Op> ops;
    size_t sketched;
  } cases[] = {
      {"pixels", WorldPt(10, 20), WorldPt(-30, 40), false, false, false, {Op::MoveTo, Op::LineTo}, 0},
      {"world pad", WorldPt(10, 20), WorldPt(-30, 40), true, true, false, {Op::WorldMoveTo, Op::WorldLineTo}, 0},
      {"own dashes", WorldPt(10, 20), WorldPt(-30, 40), false, true, false, {Op::DrawDashedLine}, 0},
      {"one pixel", WorldPt(10, 20), WorldPt(10.2, 20.2), false, false, false, {}, 0},
      {"outside the drawable area", WorldPt(5000, 0), WorldPt(6000, 0), false, false, false, {}, 0},
      {"sketch", WorldPt(10, 20), WorldPt(-30, 40), true, false, true, {}, 1},
  };
  for (const Case& c : cases) {
    pad_.calls.clear();
    pad_.takesWorld = c.worldPad;
    context_.SetMode(kRedrawModeOwnDashes, false);
    if (c.dashes) OwnDashes();
    TSketchSegmentList sketch;
    gSketchSegmentList = &sketch;
    gSketchCollecting = c.sketch;
    TDraw2DSegs draw;
    gSketchCollecting = false;  // decided when the consumer was made
    int16_t status = 5;
    draw.Segment(status, c.a, c.b);
    EXPECT_EQ(status, 0) << c.name;
    EXPECT_EQ(pad_.Ops(), c.ops) << c.name;
    EXPECT_EQ(sketch.segments.size(), c.sketched) << c.name;
    if (c.ops == std::vector<Op>{Op::MoveTo, Op::LineTo}) {
      EXPECT_EQ(pad_.calls[0].points[0], (Point16{-20, 10})) << c.name;
      EXPECT_EQ(pad_.calls[1].points[0], (Point16{-40, -30})) << c.name;
    }
  }
}

TEST_F(DrawingConsumersTest, ChildrenOnlyAndSegmentsOnlyDrawTheirHalf) {
  static std::vector<ObjectHandle> drawn;
  drawn.clear();
  HandlerServices().drawObject = [](ObjectHandle o) { drawn.push_back(o); };
  int stand = 0;
  auto* object = reinterpret_cast<ObjectHandle>(&stand);
  int16_t status = 0;

  TDraw2DSegsChildrenOnly children;
  children.Segment(status, WorldPt(0, 0), WorldPt(50, 50));
  children.Object(status, object);
  EXPECT_TRUE(pad_.calls.empty());
  EXPECT_EQ(drawn, std::vector<ObjectHandle>{object});

  TDraw2DSegsSegmentsOnly segments;
  segments.Segment(status, WorldPt(0, 0), WorldPt(50, 50));
  segments.Object(status, object);
  EXPECT_EQ(pad_.Ops(), (std::vector<Op>{Op::MoveTo, Op::LineTo}));
  EXPECT_EQ(drawn.size(), 1u);
  EXPECT_EQ(status, 0);
}

TEST_F(DrawingConsumersTest, InteractivePenClearsThePenColourOnAnInvertingPad) {
  struct Case {
    bool option;
    int16_t mode;
    uint16_t penFore;
  } cases[] = {{false, 2, 255}, {true, 0, 255}, {true, 2, 0}};
  for (const Case& c : cases) {
    static bool option;
    option = c.option;
    DrawingConsumerServices().interactiveDrawingOption = [] { return option; };
    pad_.transferMode = c.mode;
    TSegmentPenColors colours;
    colours.penFore = 255;
    gPens.clear();
    TInteractiveDraw2DSegs draw;
    EXPECT_EQ(draw.PenState(0x0E02, &colours), 0);
    ASSERT_EQ(gPens.size(), 1u);
    EXPECT_EQ(gPens[0].kind, 0x0E02);
    EXPECT_EQ(gPens[0].penFore, c.penFore) << c.option << " " << c.mode;
    EXPECT_EQ(colours.penFore, 255);  // the caller's record is left alone
  }
}

TEST_F(DrawingConsumersTest, ThreeDimensionalPenKindsAndOptions) {
  TDraw3DSegs draw;
  draw.PenState(int16_t(0x0EFE), nullptr);  // a dash style in the low byte
  draw.fKeepNegativePenKinds = 0;
  draw.PenState(int16_t(0x0EFE), nullptr);
  draw.PenState(int16_t(0x0E05), nullptr);
  ASSERT_EQ(gPens.size(), 3u);
  EXPECT_EQ(gPens[0].kind, int16_t(0x0EFE));
  EXPECT_EQ(gPens[1].kind, 2);
  EXPECT_EQ(gPens[2].kind, 0x0E05);

  draw.fCullByRect = 1;
  draw.fSecondOption = 1;
  draw.fThirdOption = 1;
  draw.fKeepNegativePenKinds = 1;
  EXPECT_TRUE(draw.CullsByRect() && draw.SecondOption() && draw.ThirdOption());
  draw.ClearOptions();
  EXPECT_FALSE(draw.CullsByRect() || draw.SecondOption() || draw.ThirdOption());
  EXPECT_EQ(draw.fKeepNegativePenKinds, 0);
}

TEST_F(DrawingConsumersTest, ThreeDimensionalSegmentsUseTheViewTakenAtConstruction) {
  pad_.takesWorld = true;
  gCurrentViewSettings.fViewMatrix.m[11] = 0;
  gCurrentViewSettings.fViewMatrix.m[9] = 100;  // the view moves x by 100
  TDraw3DSegs draw;
  gCurrentViewSettings.fViewMatrix.m[9] = 0;  // later changes do not count
  int16_t status = 3;
  draw.Segment(status, WorldPt3(1, 2, 3), WorldPt3(4, 5, 6));
  EXPECT_EQ(status, 0);
  const auto lines = pad_.CallsOf(Op::WorldLineTo);
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_EQ(lines[0].world[0].x, 104);
  EXPECT_EQ(lines[0].world[0].y, 5);
  EXPECT_EQ(pad_.marks, std::vector<uint8_t>{1});
  EXPECT_EQ(gDrawing3DSegments, 0);
}

TEST_F(DrawingConsumersTest, ProjectedSegmentBehindTheEyeDrawsNothing) {
  pad_.takesWorld = true;
  gCurrentViewSettings.fProjection = kProjectionPerspective;
  gCurrentViewSettings.fPerspectiveDistance = 100;
  gCurrentViewSettings.fNearZ = 10;
  gCurrentViewSettings.SetViewRect(WorldRect(1000, -1000, -1000, 1000));
  TDraw3DSegs draw;
  int16_t status = 0;
  draw.Segment(status, WorldPt3(0, 0, 20), WorldPt3(5, 0, 30));
  EXPECT_TRUE(pad_.calls.empty());
  draw.Segment(status, WorldPt3(0, 0, 0), WorldPt3(5, 0, 0));
  EXPECT_EQ(pad_.CallsOf(Op::WorldLineTo).size(), 1u);
}

TEST_F(DrawingConsumersTest, BoxCullingByTheProjectedExtent) {
  TDraw3DSegs draw;
  const WorldCube box(WorldPt3(2, 2, 2), WorldPt3(0, 0, 0));
  EXPECT_TRUE(draw.IsBoxVisible(WorldCube(WorldPt3(2, 2, 2), WorldPt3(1000, 1000, 1000)), nullptr));
  draw.SetCulling(WorldRect(10, 0, 0, 10));
  const WorldPt near(5, 5), far(50, 0);
  EXPECT_TRUE(draw.IsBoxVisible(box, nullptr));
  EXPECT_TRUE(draw.IsBoxVisible(box, &near));
  EXPECT_FALSE(draw.IsBoxVisible(box, &far));
  EXPECT_FALSE(draw.IsBoxVisible(WorldCube(), nullptr));
}

// ---------------------------------------------------------------------------
// Boxes

struct TEdgeSet : T3DSegmentHandlerFunctions {
  void Segment(int16_t& status, const WorldPt3& p, const WorldPt3& q) override {
    edges.push_back({p, q});
    if (long(edges.size()) == stopAfter) status = 7;
  }
  std::vector<std::pair<WorldPt3, WorldPt3>> edges;
  long stopAfter = -1;
};

TEST_F(DrawingConsumersTest, BoxEdgesAreTheTwelveEdgesEachOnce) {
  const WorldCube box(WorldPt3(1, 2, 3), WorldPt3(0, 0, 0));
  TransformMatrix lift;
  lift.m[11] = 10;
  const TransformMatrix* transforms[] = {nullptr, &lift};
  for (const TransformMatrix* transform : transforms) {
    TEdgeSet edges;
    int16_t status = 0;
    SendBoxEdges(status, box, edges, transform);
    ASSERT_EQ(edges.edges.size(), 12u);
    const double dz = transform ? 10 : 0;
    std::set<std::vector<double>> unique;
    for (auto [p, q] : edges.edges) {
      // Each edge runs along one axis over the box's full extent there.
      const int changed = (p.x != q.x) + (p.y != q.y) + (p.z != q.z);
      EXPECT_EQ(changed, 1);
      for (const WorldPt3& e : {p, q}) {
        EXPECT_TRUE(e.x == 0 || e.x == 1);
        EXPECT_TRUE(e.y == 0 || e.y == 2);
        EXPECT_TRUE(e.z == dz || e.z == 3 + dz);
      }
      std::vector<double> key{p.x, p.y, p.z, q.x, q.y, q.z};
      if (key > std::vector<double>{q.x, q.y, q.z, p.x, p.y, p.z}) key = {q.x, q.y, q.z, p.x, p.y, p.z};
      unique.insert(key);
    }
    EXPECT_EQ(unique.size(), 12u);
  }
  TEdgeSet stopping;
  stopping.stopAfter = 3;
  int16_t status = 0;
  SendBoxEdges(status, box, stopping);
  EXPECT_EQ(stopping.edges.size(), 3u);
  EXPECT_EQ(status, 7);
}

TEST_F(DrawingConsumersTest, BoxCornersAlternateTheFirstCoordinateFastest) {
  const WorldCube box(WorldPt3(1, 2, 3), WorldPt3(-1, -2, -3));
  TRecorded3DPoints corners;
  int16_t status = 0;
  SendBoxCorners(status, box, corners);
  ASSERT_EQ(corners.points.size(), 8u);
  const double expected[8][3] = {{1, 2, 3},   {-1, 2, 3},   {1, -2, 3},   {-1, -2, 3},
                                 {1, 2, -3},  {-1, 2, -3},  {1, -2, -3},  {-1, -2, -3}};
  for (int i = 0; i < 8; ++i) {
    EXPECT_EQ(corners.points[size_t(i)].x, expected[i][0]) << i;
    EXPECT_EQ(corners.points[size_t(i)].y, expected[i][1]) << i;
    EXPECT_EQ(corners.points[size_t(i)].z, expected[i][2]) << i;
  }
  for (const WorldCube& empty : {WorldCube(), WorldCube(WorldPt3(1, -5, 3), WorldPt3(0, 0, 0)),
                                 WorldCube(WorldPt3(1, 2, -5), WorldPt3(0, 0, 0))}) {
    TRecorded3DPoints none;
    status = 0;
    SendBoxCorners(status, empty, none);
    EXPECT_TRUE(none.points.empty());
    EXPECT_EQ(status, 0);
  }
  TRecorded3DPoints stopping;
  stopping.stopWith = 2;
  SendBoxCorners(status, box, stopping);
  EXPECT_EQ(stopping.points.size(), 1u);
  EXPECT_EQ(status, 2);
}

TEST_F(DrawingConsumersTest, DrawnBoxUsesTheObjectsLineAttributes) {
  TNode object(kRectNode, 136);
  NodeRecord* n = object.rec();
  n->fLineStyle = 2;
  n->fLineWeight = 14;
  n->fPenFore = 77;
  pad_.takesWorld = true;
  DrawBoxEdges(object, WorldCube(WorldPt3(10, 10, 10), WorldPt3(0, 0, 0)));
  ASSERT_EQ(gPens.size(), 1u);
  EXPECT_EQ(gPens[0].kind, 0x0E02);
  EXPECT_EQ(gPens[0].penFore, 77);
  // Seen from above, the vertical edges are single points: the world pad
  // still gets all twelve.
  EXPECT_EQ(pad_.CallsOf(Op::WorldLineTo).size(), 12u);
}

}  // namespace

namespace {

std::vector<WorldPt3> Circle(long count, double radius) {
  std::vector<WorldPt3> points;
  for (long i = 0; i < count; ++i) {
    const double a = 2 * M_PI * double(i) / double(count);
    points.push_back(WorldPt3(radius * std::cos(a), radius * std::sin(a), 0));
  }
  return points;
}

size_t CountOf(const TRecordingDrawPad& pad, Op op) { return pad.CallsOf(op).size(); }

TEST_F(DrawingConsumersTest, OrthographicPolylineIsOnePenRunBelowFiveHundredPoints) {
  struct Case {
    long count;
    size_t moves, lines;
  } cases[] = {{499, 1, 499}, {500, 500, 500}};
  for (const Case& c : cases) {
    pad_.calls.clear();
    const std::vector<WorldPt3> points = Circle(c.count, 400);
    TDraw3DSegs draw;
    int16_t status = 7;
    draw.Polyline(status, points.data(), c.count, true);
    EXPECT_EQ(status, 0);
    EXPECT_EQ(CountOf(pad_, Op::MoveTo), c.moves) << c.count;
    EXPECT_EQ(CountOf(pad_, Op::LineTo), c.lines) << c.count;
    EXPECT_EQ(gDrawing3DSegments, 0);
  }
}

TEST_F(DrawingConsumersTest, ScreenPolylineSkipsVanishingSegmentsWithoutBreakingThePen) {
  // The second segment falls on one pixel; the third starts where the pen is.
  const WorldPt points[] = {WorldPt(0, 0), WorldPt(0, 10), WorldPt(0, 10.2), WorldPt(0, 20)};
  DrawScreenPolyline(points, 4, false);
  EXPECT_EQ(pad_.Ops(), (std::vector<Op>{Op::MoveTo, Op::LineTo, Op::LineTo}));
  pad_.calls.clear();
  DrawScreenPolyline(points, 1, false);
  EXPECT_TRUE(pad_.calls.empty());

  // Closed: the closing segment comes last; a gap moves the pen.
  pad_.calls.clear();
  const WorldPt square[] = {WorldPt(0, 0), WorldPt(0, 50), WorldPt(50, 50), WorldPt(50, 0)};
  DrawScreenPolyline(square, 4, true);
  EXPECT_EQ(pad_.Ops(), (std::vector<Op>{Op::MoveTo, Op::LineTo, Op::LineTo, Op::LineTo, Op::LineTo}));
  EXPECT_EQ(pad_.calls.back().points[0], (Point16{0, 0}));
}

TEST_F(DrawingConsumersTest, ScreenPolylineOnWorldInvertingAndDashedPads) {
  const WorldPt points[] = {WorldPt(0, 0), WorldPt(0, 10), WorldPt(0, 20)};
  pad_.takesWorld = true;
  DrawScreenPolyline(points, 3, true);
  EXPECT_EQ(pad_.Ops(), (std::vector<Op>{Op::WorldMoveTo, Op::WorldLineTo, Op::WorldLineTo, Op::WorldLineTo}));

  // Inverting: a segment that goes on first draws a zero-length line.
  pad_.takesWorld = false;
  pad_.transferMode = 2;
  pad_.calls.clear();
  DrawScreenPolyline(points, 3, false);
  EXPECT_EQ(pad_.Ops(), (std::vector<Op>{Op::MoveTo, Op::LineTo, Op::LineTo, Op::LineTo}));
  pad_.transferMode = 0;

  // The context's own dashes: each segment of the run dashed.
  OwnDashes();
  pad_.calls.clear();
  DrawScreenPolyline(points, 3, false);
  EXPECT_EQ(pad_.Ops(), (std::vector<Op>{Op::DrawDashedLine, Op::DrawDashedLine}));
}

TEST_F(DrawingConsumersTest, ChildrenOnlyDrawsNoPolyline) {
  const WorldPt points[] = {WorldPt(0, 0), WorldPt(0, 10)};
  TDraw2DSegsChildrenOnly children;
  int16_t status = 3;
  children.Polyline(status, points, 2, false);
  EXPECT_EQ(status, 0);
  EXPECT_TRUE(pad_.calls.empty());
}

TEST_F(DrawingConsumersTest, ProjectedPolylineDrawsEveryEdgeOnce) {
  pad_.takesWorld = true;
  gCurrentViewSettings.fProjection = kProjectionPerspective;
  gCurrentViewSettings.fPerspectiveDistance = 100;
  gCurrentViewSettings.fNearZ = 10;
  gCurrentViewSettings.SetViewRect(WorldRect(1000, -1000, -1000, 1000));
  const WorldPt3 points[] = {WorldPt3(0, 0, 0), WorldPt3(10, 0, 0), WorldPt3(10, 10, 0)};
  TDraw3DSegs draw;
  int16_t status = 0;
  draw.Polyline(status, points, 3, true);
  EXPECT_EQ(pad_.CallsOf(Op::WorldLineTo).size(), 3u);
  pad_.calls.clear();
  draw.Polyline(status, points, 3, false);
  EXPECT_EQ(pad_.CallsOf(Op::WorldLineTo).size(), 2u);
}

TEST_F(DrawingConsumersTest, SegmentPensTakeTheirColoursThroughTheContext) {
  TSegmentPenColors colours;
  colours.penFore = 35;  // red
  colours.penBack = 0;
  SetSegmentFramePen(int16_t(2 | 14 << 8), &colours);
  TPenRecord pen;
  pad_.GetPen(&pen);
  EXPECT_EQ(pen.foreground, (PadColor{255, 0, 0}));
  EXPECT_EQ(pen.height, 14);
}

}  // namespace
