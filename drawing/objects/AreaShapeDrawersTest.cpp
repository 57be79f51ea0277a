#include "drawing/objects/AreaShapeDrawers.h"

#include "drawing/drawpad/RecordingScreen.h"
#include "drawing/objects/HatchDefinition.h"
#include "drawing/objects/MarkerGeometry.h"
#include "drawing/objects/MarkerTesting.h"
#include "drawing/engine/PlanRotation.h"
#include "drawing/shapes/FillStyle.h"
#include "model/attributes/ByClassAttributes.h"
#include "model/objects/ArcPolyline.h"
#include "model/objects/ObjectModelHooks.h"
#include "model/objects/ObjectTestSupport.h"
#include "model/objects/TypedCreators.h"
#include "model/filing/read/AllGet.h"

#include <gtest/gtest.h>

#include <numbers>
#include <string>
#include <limits>
#include <memory>
#include <numbers>
#include <vector>

namespace {

using Op = TRecordingDrawPad::Op;
using namespace objtest;

// The shape drawing operations a pad received, in order.
std::string Ops(const TRecordingDrawPad& pad) {
  std::string out;
  for (const auto& c : pad.calls) {
    const char* name = nullptr;
    switch (c.op) {
      case Op::FillRect: name = "FillRect"; break;
      case Op::FrameRect: name = "FrameRect"; break;
      case Op::FillOval: name = "FillOval"; break;
      case Op::FrameOval: name = "FrameOval"; break;
      case Op::FillRoundRect: name = "FillRoundRect"; break;
      case Op::FrameRoundRect: name = "FrameRoundRect"; break;
      case Op::PaintPoly: name = "PaintPoly"; break;
      case Op::FramePoly: name = "FramePoly"; break;
      case Op::FrameLargePoly: name = "FrameLargePoly"; break;
      default: break;
    }
    if (!name) continue;
    if (!out.empty()) out += ' ';
    out += name;
  }
  return out;
}

class AreaShapeDrawersTest : public ::testing::Test {
 protected:
  void SetUp() override { screen.context.SetMode(kModeObjectColors, true); }

  // Gives the node a frame and a fill and keeps it for disposal.
  ObjectHandle Styled(ObjectHandle h, int32_t fill = 2, int8_t style = 2) {
    NodeRecord* n = NodeOf(h);
    n->fLineStyle = style;
    n->fLineWeight = 1;
    n->fFill = fill;
    n->fByClass = 0;
    owned.push_back(h);
    return h;
  }
  ObjectHandle Rect(int type, const WorldRect& r, double corners = 0) {
    ObjectHandle h = nullptr;
    if (type == kRectNode) CreateRectObjectFromBounds(&h, r, 0, false, false, false);
    if (type == kOvalNode) CreateOvalObjectFromBounds(&h, r, 0, false, false, false);
    if (type == kRoundRectNode) CreateRoundRectObjectFromBounds(&h, r, 0, false, false, false, corners, corners, false);
    return Styled(h);
  }
  ObjectHandle Arc(const WorldPt& centre, double radius, double a0, double a1, int32_t fill = 2) {
    ArcGeometry g;
    g.SetByCenterRadiusAngles(centre, radius, a0, a1);
    ObjectHandle h = nullptr;
    CreateArcObjectDefined(&h, false, g);
    return Styled(h, fill);
  }
  ObjectHandle Polygon(const std::vector<WorldPt>& points, bool closed) {
    ObjectHandle h = nullptr;
    CreatePolygonObject(&h, int(points.size()), false, false, false, 0);
    WriteNodeField(h, kPolygonFlagsOffset, uint16_t(closed ? 0x0100 : 0));
    for (size_t i = 0; i < points.size(); ++i) {
      WriteNodeField(h, kPolygonVerticesOffset + long(i) * 16, points[i].y);
      WriteNodeField(h, kPolygonVerticesOffset + long(i) * 16 + 8, points[i].x);
    }
    return Styled(h);
  }
  ObjectHandle Polyline(const std::vector<PolylineTestVertex>& vs, int32_t fill = 2) {
    return Styled(MakePolylineNode(vs), fill);
  }
  void TearDown() override {
    for (ObjectHandle h : owned) DisposeObjectTree(h);
  }

  TestDocument doc{1};
  TRecordingScreen screen;
  // Boxes are drawn by their own drawers in a plan without rotation.
  TPlanRotationSwitchSaver noPlanRotation{false};
  std::vector<ObjectHandle> owned;
};

TEST_F(AreaShapeDrawersTest, EachShapeIsFilledThenFramedByItsDrawer) {
  const struct {
    const char* what;
    ObjectHandle object;
    std::string ops;
  } cases[] = {
      {"rectangle", Rect(kRectNode, WorldRect(20, -10, -10, 30)), "FillRect FrameRect"},
      {"oval", Rect(kOvalNode, WorldRect(20, -10, -10, 30)), "FillOval FrameOval"},
      {"rounded rectangle", Rect(kRoundRectNode, WorldRect(20, -10, -10, 30), 8), "FillRoundRect FrameRoundRect"},
      {"rounded rectangle with corners under 2 pixels", Rect(kRoundRectNode, WorldRect(20, -10, -10, 30), 1),
       "FillRect FrameRect"},
      {"arc: the pie filled, the arc framed as a run", Arc(WorldPt(0, 0), 20, 0, std::numbers::pi / 2),
       "PaintPoly FrameLargePoly"},
      {"whole circle arc: an oval", Arc(WorldPt(0, 0), 20, 0, 0), "FillOval FrameOval"},
      {"closed polygon", Polygon({WorldPt(0, 0), WorldPt(20, 0), WorldPt(0, 20)}, true), "PaintPoly FramePoly"},
      {"polyline", Polyline({{0, 0}, {20, 0}, {20, 20, kCornerVertex, 0}}), "PaintPoly FramePoly"},
  };
  for (const auto& c : cases) {
    screen.pad.calls.clear();
    EXPECT_TRUE(DrawAreaShapeObject(c.object)) << c.what;
    EXPECT_EQ(Ops(screen.pad), c.ops) << c.what;
  }
}

TEST_F(AreaShapeDrawersTest, GeometryReachesThePadInDeviceCoordinates) {
  DrawAreaShapeObject(Rect(kRectNode, WorldRect(20, -10, -10, 30)));
  const auto frames = screen.pad.CallsOf(Op::FrameRect);
  ASSERT_EQ(frames.size(), 1u);
  EXPECT_EQ(frames[0].rect, (Rect16{-20, -10, 10, 30}));

  screen.pad.calls.clear();
  DrawAreaShapeObject(Polygon({WorldPt(0, 0), WorldPt(20, 0), WorldPt(0, 20)}, false));
  const auto open = screen.pad.CallsOf(Op::FramePoly);
  ASSERT_EQ(open.size(), 1u);
  EXPECT_EQ(open[0].points.size(), 3u) << "an open polygon is not framed back to its start";
  screen.pad.calls.clear();
  DrawAreaShapeObject(Polygon({WorldPt(0, 0), WorldPt(20, 0), WorldPt(0, 20)}, true));
  const auto closed = screen.pad.CallsOf(Op::FramePoly);
  ASSERT_EQ(closed.size(), 1u);
  EXPECT_EQ(closed[0].points.size(), 4u);
  EXPECT_EQ(closed[0].points[1], (Point16{0, 20}));
}

TEST_F(AreaShapeDrawersTest, NoFrameWithoutStyleOrWeightAndNoFillWithoutFill) {
  ObjectHandle noStyle = Rect(kRectNode, WorldRect(20, -10, -10, 30));
  NodeOf(noStyle)->fLineStyle = 0;
  ObjectHandle noWeight = Rect(kOvalNode, WorldRect(20, -10, -10, 30));
  NodeOf(noWeight)->fLineWeight = 0;
  ObjectHandle noFill = Polygon({WorldPt(0, 0), WorldPt(20, 0), WorldPt(0, 20)}, true);
  NodeOf(noFill)->fFill = 0;
  const struct {
    ObjectHandle object;
    std::string ops;
  } cases[] = {{noStyle, "FillRect"}, {noWeight, "FillOval"}, {noFill, "FramePoly"}};
  for (const auto& c : cases) {
    screen.pad.calls.clear();
    DrawAreaShapeObject(c.object);
    EXPECT_EQ(Ops(screen.pad), c.ops);
  }
}

TEST_F(AreaShapeDrawersTest, FillReferencesByKind) {
  const struct {
    int32_t fill;
    bool filled;
  } cases[] = {{0, false}, {1, true}, {2, true}, {3, true}, {71, true}, {72, false}, {-9999, false}};
  for (const auto& c : cases) {
    ObjectHandle h = Rect(kRectNode, WorldRect(20, -10, -10, 30));
    NodeOf(h)->fFill = c.fill;
    screen.pad.calls.clear();
    DrawAreaShapeObject(h);
    EXPECT_EQ(screen.pad.CallsOf(Op::FillRect).size(), c.filled ? 1u : 0u) << c.fill;
    // Drawing leaves the object's fill as it was, also when it cannot be drawn.
    EXPECT_EQ(NodeOf(h)->fFill, c.fill);
  }
}

ObjectHandle gResource = nullptr;
int32_t gResourceRef = 0;

TEST_F(AreaShapeDrawersTest, UndrawableResourceFillsAreLeftAloneAndSubstitutesStandIn) {
  ObjectModelHooks().refNumberToHandle = [](int32_t ref) { return ref == gResourceRef ? gResource : nullptr; };
  // A gradient without a fill space draws nothing and keeps its fill.
  gResource = Make(kGradientFillNode, 46 + 22);
  gResourceRef = 40;
  WriteNodeField(gResource, 44, int16_t(0));
  ObjectHandle h = Rect(kRectNode, WorldRect(20, -10, -10, 30));
  NodeOf(h)->fFill = -40;
  DrawAreaShapeObject(h);
  EXPECT_TRUE(screen.pad.CallsOf(Op::FillRect).empty());
  EXPECT_EQ(NodeOf(h)->fFill, -40);

  // In drawing mode 12 a gradient without colours shows the grey substitute.
  screen.context.SetMode(kModeFastInteractive, true);
  screen.pad.calls.clear();
  DrawAreaShapeObject(h);
  const auto fills = screen.pad.CallsOf(Op::FillRect);
  ASSERT_EQ(fills.size(), 1u);
  bool grey = false;
  for (const auto& pen : screen.pad.CallsOf(Op::SetPen))
    grey |= pen.values.size() >= 6 && pen.values[3] == 0x77 && pen.values[4] == 0x77 && pen.values[5] == 0x77;
  EXPECT_TRUE(grey);
  EXPECT_FALSE(screen.context.IsInDrawingMode(kModeOverridesOn));
  screen.context.SetMode(kModeFastInteractive, false);
  DisposeObjectNode(gResource);

  // A hatch that cannot be drawn yet stands as its density fill; the
  // object's fill comes back afterwards.
  gResource = Make(kHatchResourceType, 48 + 60);
  WriteNodeField(gResource, 42, uint16_t(7));
  WriteNodeField(gResource, 44, int16_t(1));
  WriteNodeField(gResource, 48 + 16 + 8, 10.0);  // line vector x
  WriteNodeField(gResource, 48 + 32, 100.0);     // offset vector y
  WriteNodeField(gResource, 48 + 48, 1.0);       // dash factor
  WriteNodeField(gResource, 48 + 56, uint16_t(5));
  WriteNodeField(gResource, 48 + 58, uint8_t(1));
  screen.pad.calls.clear();
  const uint16_t back = NodeOf(h)->fFillBack;
  DrawAreaShapeObject(h);
  EXPECT_EQ(screen.pad.CallsOf(Op::FillRect).size(), 2u) << "the background, then the density fill";
  EXPECT_EQ(NodeOf(h)->fFill, -40);
  EXPECT_EQ(NodeOf(h)->fFillBack, back);
  DisposeObjectNode(gResource);
  ObjectModelHooks() = TObjectModelHooks{};
}

TEST_F(AreaShapeDrawersTest, ShapesBeyondTheDrawableAreaAreDrawnThroughClippedApproximations) {
  // The drawable area is +-100 world units.
  const struct {
    const char* what;
    ObjectHandle object;
  } cases[] = {
      {"oval", Rect(kOvalNode, WorldRect(5000, -5000, -50, 5000))},
      {"rounded rectangle", Rect(kRoundRectNode, WorldRect(5000, -5000, -50, 5000), 200)},
      {"arc", Arc(WorldPt(0, 4000), 4050, -std::numbers::pi / 2 - 0.5, -std::numbers::pi / 2 + 0.5)},
      {"polygon", Polygon({WorldPt(-9000, -50), WorldPt(9000, -50), WorldPt(0, 9000)}, true)},
  };
  for (const auto& c : cases) {
    screen.pad.calls.clear();
    DrawAreaShapeObject(c.object);
    const auto fills = screen.pad.CallsOf(Op::PaintPoly);
    ASSERT_FALSE(fills.empty()) << c.what;
    for (const auto& fill : fills)
      for (const Point16& p : fill.points) {
        EXPECT_LE(std::abs(p.h), 100) << c.what;
        EXPECT_LE(std::abs(p.v), 100) << c.what;
      }
  }
}

TEST_F(AreaShapeDrawersTest, HiddenEdgesAreNotFramed) {
  // An open corner polyline whose middle edge is hidden: two frame runs.
  ObjectHandle h = Polyline({{0, 0}, {10, 0, kCornerVertex, 0}, {10, 10}, {20, 10, kCornerVertex, 0}}, 0);
  DrawAreaShapeObject(h);
  const auto frames = screen.pad.CallsOf(Op::FrameLargePoly);
  ASSERT_EQ(frames.size(), 2u);
  // An arc's pie is filled through the centre, but only the arc is framed.
  screen.pad.calls.clear();
  DrawAreaShapeObject(Arc(WorldPt(0, 0), 20, 0, std::numbers::pi / 2));
  const auto fill = screen.pad.CallsOf(Op::PaintPoly);
  ASSERT_EQ(fill.size(), 1u);
  EXPECT_NE(std::find(fill[0].points.begin(), fill[0].points.end(), Point16{0, 0}), fill[0].points.end());
  const auto frame = screen.pad.CallsOf(Op::FrameLargePoly);
  ASSERT_EQ(frame.size(), 1u);
  EXPECT_EQ(std::find(frame[0].points.begin(), frame[0].points.end(), Point16{0, 0}), frame[0].points.end());
}

// Whether the point lies inside the polygon (even-odd rule).
bool Inside(const std::vector<Point16>& poly, double h, double v) {
  bool in = false;
  for (size_t i = 0, j = poly.size() - 1; i < poly.size(); j = i++) {
    const Point16 a = poly[i], b = poly[j];
    if ((a.v > v) != (b.v > v) && h < (b.h - a.h) * (v - a.v) / double(b.v - a.v) + a.h) in = !in;
  }
  return in;
}

TEST_F(AreaShapeDrawersTest, HolesOfAPolylineStayUnfilledAndAreFramed) {
  ObjectHandle outline = Polyline({{0, 0}, {40, 0}, {40, 40}, {0, 40, kCornerVertex, kPolylineVertexFlag}});
  ObjectHandle hole = MakePolylineNode({{10, 10}, {30, 10}, {30, 30}, {10, 30, kCornerVertex, kPolylineVertexFlag}});
  InsertObject(hole, kInsertLastAttached, outline);
  DrawAreaShapeObject(outline);
  const auto fills = screen.pad.CallsOf(Op::PaintPoly);
  ASSERT_FALSE(fills.empty());
  auto painted = [&](double h, double v) {
    for (const auto& f : fills)
      if (Inside(f.points, h, v)) return true;
    return false;
  };
  EXPECT_TRUE(painted(5, -5));
  EXPECT_TRUE(painted(35, -20));
  EXPECT_FALSE(painted(20, -20)) << "the hole is filled";
  EXPECT_FALSE(painted(12, -28)) << "the hole is filled";
  EXPECT_EQ(screen.pad.CallsOf(Op::FramePoly).size(), 2u);  // the outline and the hole
  UnlinkObject(hole);
  DisposeObjectNode(hole);
}

TEST_F(AreaShapeDrawersTest, DashedFramesAreDashedThroughTheContext) {
  TDashRecord dash;
  dash.count = 2;
  dash.positions = {0, 4, 6};
  gCurrentDashStyles = NewDashTable(&dash, 1);
  // Dash styles take the vector frame when line styles are drawn large.
  screen.context.SetMode(kModeLineStyleOverride, true);
  const std::vector<WorldPt> triangle = {WorldPt(0, 0), WorldPt(40, 0), WorldPt(0, 40)};
  const struct {
    const char* what;
    ObjectHandle object;
    bool dashed;
  } cases[] = {
      {"dashed closed polygon", Styled(Polygon(triangle, true), 0, -1), true},
      {"dashed open polygon", Styled(Polygon(triangle, false), 0, -1), true},
      {"dashed polyline", Polyline({{0, 0}, {40, 0}, {40, 40}}, 0), true},
      {"dashed arc", Styled(Arc(WorldPt(0, 0), 30, 0, 2), 0, -1), true},
      {"solid polygon", Polygon(triangle, true), false},
  };
  NodeOf(cases[2].object)->fLineStyle = -1;
  for (const auto& c : cases) {
    screen.pad.calls.clear();
    DrawAreaShapeObject(c.object);
    const bool dashed =
        !screen.pad.CallsOf(Op::FrameDashedPoly).empty() || !screen.pad.CallsOf(Op::DrawDashedLine).empty();
    EXPECT_EQ(dashed, c.dashed) << c.what;
    EXPECT_EQ(Ops(screen.pad).find("Frame") != std::string::npos, !c.dashed) << c.what;
  }
  screen.context.SetMode(kModeLineStyleOverride, false);
  DisposeHandle(gCurrentDashStyles);
  gCurrentDashStyles = nullptr;
}

TEST_F(AreaShapeDrawersTest, FramesStopWhereFilledEndMarkersTrimThem) {
  const double d = MarkerLengthToWorld(TMarkerRecord{}.markerSize);
  ASSERT_GT(d, 2.0);
  ASSERT_LT(d, 30.0);
  const std::vector<WorldPt> corner = {WorldPt(0, 0), WorldPt(60, 0), WorldPt(60, -40)};
  const struct {
    const char* what;
    ObjectHandle object;
  } cases[] = {
      {"polyline", Polyline({{0, 0}, {60, 0}, {60, -40, kCornerVertex, 0}}, 0)},
      {"polygon", Polygon(corner, false)},
  };
  for (const auto& c : cases) {
    NodeOf(c.object)->fFill = 0;
    DrawAreaShapeObject(c.object);
    auto frames = screen.pad.CallsOf(Op::FramePoly);
    ASSERT_EQ(frames.size(), 1u) << c.what;
    EXPECT_EQ(frames[0].points.back(), (Point16{40, 60})) << c.what << ": untrimmed without markers";

    markertest::AttachMarkers(c.object, markertest::Marker(0), TMarkerRecord{});
    screen.pad.calls.clear();
    DrawAreaShapeObject(c.object);
    frames = screen.pad.CallsOf(Op::FramePoly);
    ASSERT_EQ(frames.size(), 1u) << c.what;
    // The beginning marker's base stops the frame d short of the start; the
    // far end stays.
    EXPECT_NEAR(frames[0].points.front().h, d, 1.0) << c.what;
    EXPECT_EQ(frames[0].points.front().v, 0) << c.what;
    EXPECT_EQ(frames[0].points.back(), (Point16{40, 60})) << c.what;
    screen.pad.calls.clear();
  }
}

// While the pad records a draw list, a polygon hands over its world outline
// (the trimmed one when a marker trims it, turned for a turned polygon) and
// the device gets nothing.
TEST_F(AreaShapeDrawersTest, RecordedPolygonsKeepTheirWorldOutline) {
  const double d = MarkerLengthToWorld(TMarkerRecord{}.markerSize);
  const std::vector<WorldPt> corner = {WorldPt(0, 0), WorldPt(60, 0), WorldPt(60, -40)};
  TransformMatrix quarter;
  quarter.m[0] = 0, quarter.m[1] = 1, quarter.m[3] = -1, quarter.m[4] = 0;  // (x, y) to (-y, x)
  ObjectHandle closed = Polygon(corner, true);
  ObjectHandle marked = Polygon(corner, false);
  NodeOf(marked)->fFill = 0;
  markertest::AttachMarkers(marked, markertest::Marker(0), TMarkerRecord{});
  const struct {
    const char* what;
    ObjectHandle object;
    const TransformMatrix* turn;
    bool filled;
    std::vector<WorldPt> outline;
  } cases[] = {
      {"closed polygon", closed, nullptr, true, {WorldPt(0, 0), WorldPt(60, 0), WorldPt(60, -40), WorldPt(0, 0)}},
      {"turned polygon", closed, &quarter, true, {WorldPt(0, 0), WorldPt(0, 60), WorldPt(40, 60), WorldPt(0, 0)}},
      {"trimmed open polygon", marked, nullptr, false, {WorldPt(d, 0), WorldPt(60, 0), WorldPt(60, -40)}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    screen.pad.calls.clear();
    screen.pad.device.clear();
    screen.pad.BeginDrawList();
    if (c.turn) {
      TDrawRotatedPolygon(c.object, *c.turn).Draw();
    } else {
      TDrawPolygon(c.object).Draw();
    }
    std::unique_ptr<TDrawList> list(screen.pad.EndDrawList());
    ASSERT_NE(list, nullptr);
    std::vector<std::vector<WorldPt>> frames, fills;
    for (const TDrawListItem& item : list->items) {
      if (item.opcode == kDrawListFramePoly) frames.push_back(item.points);
      if (item.opcode == kDrawListFillPoly) fills.push_back(item.points);
    }
    ASSERT_EQ(frames.size(), 1u);
    ASSERT_EQ(frames[0].size(), c.outline.size());
    for (size_t i = 0; i < c.outline.size(); ++i) {
      EXPECT_NEAR(frames[0][i].x, c.outline[i].x, 1e-9) << i;
      EXPECT_NEAR(frames[0][i].y, c.outline[i].y, 1e-9) << i;
    }
    EXPECT_EQ(fills.size(), c.filled ? 1u : 0u);
    EXPECT_TRUE(screen.pad.DeviceCallsOf(Op::FramePoly).empty());
    EXPECT_TRUE(screen.pad.DeviceCallsOf(Op::PaintPoly).empty());
  }
}

// On the device a turned polygon is its outline mapped point by point; an
// outline that misses the drawable area gives no polygon.
TEST_F(AreaShapeDrawersTest, TurnedPolygonsAreDrawnTurned) {
  TransformMatrix quarter;
  quarter.m[0] = 0, quarter.m[1] = 1, quarter.m[3] = -1, quarter.m[4] = 0;
  ObjectHandle triangle = Polygon({WorldPt(0, 0), WorldPt(60, 0), WorldPt(60, -40)}, true);
  ASSERT_TRUE(TDrawRotatedPolygon(triangle, quarter).Draw());
  const auto frames = screen.pad.CallsOf(Op::FramePoly);
  ASSERT_EQ(frames.size(), 1u);
  const std::vector<Point16> expected = {{0, 0}, {-60, 0}, {-60, 40}, {0, 0}};
  EXPECT_EQ(frames[0].points, expected);  // v = -y, h = x
  TDevicePoly device;
  EXPECT_TRUE(BuildRotatedDevicePoly(triangle, &device, quarter));
  TransformMatrix far;
  far.m[9] = 5000;
  EXPECT_FALSE(BuildRotatedDevicePoly(triangle, &device, far));
}

// An object drawn as a device polygon takes its own attributes: an arc from
// its approximation, other objects from the polygon handed in.
TEST_F(AreaShapeDrawersTest, ObjectsDrawnAsDevicePolygons) {
  ObjectHandle arc = Arc(WorldPt(0, 0), 30, 0, 2);
  EXPECT_TRUE(DrwObjectByQDPoly(arc, nullptr));
  EXPECT_EQ(Ops(screen.pad), "PaintPoly FrameLargePoly");  // the pie's radii are not framed
  screen.pad.calls.clear();
  ObjectHandle polygon = Polygon({WorldPt(0, 0), WorldPt(10, 0), WorldPt(10, -10)}, true);
  EXPECT_FALSE(DrwObjectByQDPoly(polygon, nullptr));
  EXPECT_EQ(Ops(screen.pad), "");
  TDevicePoly device;
  ASSERT_TRUE(BuildRotatedDevicePoly(polygon, &device, TransformMatrix()));
  EXPECT_TRUE(DrwObjectByQDPoly(polygon, &device));
  EXPECT_EQ(Ops(screen.pad), "PaintPoly FramePoly");
}

// A pad that draws paths with arcs gets the arc as its own path: the pie
// filled, then the arc stroked; without that capability, or with dashes
// drawn as vectors, the arc is approximated.
TEST_F(AreaShapeDrawersTest, ArcsGoToPadsThatTakePathsAsPaths) {
  ObjectHandle arc = Arc(WorldPt(10, 20), 30, 0, std::numbers::pi / 2);
  screen.pad.features |= 1u << kPadFeaturePaths;
  ASSERT_TRUE(DrawAreaShapeObject(arc));
  const auto begins = screen.pad.CallsOf(Op::BeginPath);
  ASSERT_EQ(begins.size(), 2u);
  EXPECT_EQ(begins[0].values[0], kPathFill);
  EXPECT_EQ(begins[1].values[0], kPathFrame);
  const auto arcs = screen.pad.CallsOf(Op::PathArc);
  ASSERT_EQ(arcs.size(), 2u);
  for (const auto& a : arcs) {
    EXPECT_NEAR(a.world[0].x, 10, 1e-9);   // h = x
    EXPECT_NEAR(a.world[0].y, -20, 1e-9);  // v = -y
    EXPECT_NEAR(a.reals[0], 30, 1e-9);
    EXPECT_NEAR(a.reals[1], 0, 1e-9);
    EXPECT_NEAR(a.reals[2], std::numbers::pi / 2, 1e-9);
    EXPECT_EQ(a.reals[3], 1.0);  // counter-clockwise
  }
  // The pie starts at the centre; the stroke at the arc's start.
  const auto moves = screen.pad.CallsOf(Op::PathMoveTo);
  ASSERT_EQ(moves.size(), 2u);
  EXPECT_NEAR(moves[0].world[0].x, 10, 1e-9);
  EXPECT_NEAR(moves[1].world[0].x, 40, 1e-9);
  EXPECT_EQ(screen.pad.CallsOf(Op::EndPath).size(), 2u);
  EXPECT_EQ(Ops(screen.pad), "");

  TDashRecord dash;
  dash.count = 2;
  dash.positions = {0, 4, 6};
  gCurrentDashStyles = NewDashTable(&dash, 1);
  screen.context.SetMode(kModeLineStyleOverride, true);
  NodeOf(arc)->fLineStyle = -1;
  for (const bool paths : {true, false}) {
    SCOPED_TRACE(paths);
    if (!paths) {
      NodeOf(arc)->fLineStyle = 2;
      screen.pad.features &= ~(1u << kPadFeaturePaths);
    }
    screen.pad.calls.clear();
    DrawAreaShapeObject(arc);
    EXPECT_TRUE(screen.pad.CallsOf(Op::BeginPath).empty());
    EXPECT_FALSE(screen.pad.CallsOf(Op::PaintPoly).empty());
  }
  screen.context.SetMode(kModeLineStyleOverride, false);
  DisposeHandle(gCurrentDashStyles);
  gCurrentDashStyles = nullptr;
}

// Rectangles and segments against the drawable area (here -100..100 both
// ways); with view clipping off everything counts as inside.
TEST_F(AreaShapeDrawersTest, ShapesAreClassifiedAgainstTheDrawableArea) {
  const double nan = std::numeric_limits<double>::quiet_NaN();
  const struct {
    const char* what;
    WorldPt a, b;
    int rect, segment;  // the rectangle spanned by a and b, the segment a-b
  } cases[] = {
      {"inside", WorldPt(-10, -10), WorldPt(10, 20), 2, 2},
      {"reaching out", WorldPt(50, 0), WorldPt(150, 20), 1, 1},
      {"crossing", WorldPt(-150, 0), WorldPt(150, 10), 1, 1},
      {"corner missed", WorldPt(90, 150), WorldPt(150, 90), 1, 0},
      {"outside", WorldPt(200, 200), WorldPt(300, 250), 0, 0},
      {"not a number", WorldPt(nan, 0), WorldPt(10, 10), 0, 0},
  };
  for (const bool clipping : {true, false}) {
    gViewClippingOn = clipping;
    for (const auto& c : cases) {
      SCOPED_TRACE(c.what);
      const WorldRect r(std::max(c.a.y, c.b.y), std::min(c.a.x, c.b.x), std::min(c.a.y, c.b.y),
                        std::max(c.a.x, c.b.x));
      EXPECT_EQ(ClassifyRectForView(r), clipping ? c.rect : 2);
      EXPECT_EQ(ClassifySegmentForView(c.a, c.b), clipping ? c.segment : 2);
    }
  }
  gViewClippingOn = true;
}

// PostScript output fills and frames a polyline as its own path: the
// comments carry the path with the fill and the stroke.
TEST_F(AreaShapeDrawersTest, PostScriptPolylinesAreTheirOwnPaths) {
  ObjectHandle polyline = Polyline({{0, 0}, {20, 0}, {20, 20, kBezierVertex}, {0, 20, kCornerVertex, 0}});
  screen.context.SetContext(kOutputPostScriptPrinting, false);
  ASSERT_TRUE(DrawAreaShapeObject(polyline));
  std::vector<std::string> texts;
  for (const auto& c : screen.pad.CallsOf(Op::PictureComment)) {
    if (c.values[0] != 192) continue;
    std::string text;
    for (size_t k = 2; k < c.values.size(); ++k) text += char(c.values[k]);
    texts.push_back(text);
  }
  ASSERT_EQ(texts.size(), 2u);
  EXPECT_NE(texts[0].find("0 0 moveto"), std::string::npos) << texts[0];
  EXPECT_NE(texts[0].find("fill"), std::string::npos) << texts[0];
  EXPECT_NE(texts[1].find("0 0 moveto"), std::string::npos) << texts[1];
  EXPECT_NE(texts[1].find("stroke"), std::string::npos) << texts[1];
  EXPECT_EQ(Ops(screen.pad), "");  // nothing drawn on the device
}

TEST_F(AreaShapeDrawersTest, OpenLinePolylinesWithHiddenSegments) {
  using V = PolylineTestVertex;
  const auto make = [&](std::vector<V> vs, int32_t fill) {
    vs.back().flags = 0;
    return Polyline(vs, fill);
  };
  ObjectHandle marked = make({{0, 0}, {10, 0, kCornerVertex, 0}, {10, 10}}, 0);
  markertest::AttachMarkers(marked, markertest::Marker(0), TMarkerRecord{});
  const struct {
    const char* what;
    ObjectHandle object;
    bool answer;
  } cases[] = {
      {"a hidden edge", make({{0, 0}, {10, 0, kCornerVertex, 0}, {10, 10}}, 0), true},
      {"two vertices", make({{0, 0, kCornerVertex, 0}, {10, 0}}, 0), false},
      {"filled", make({{0, 0}, {10, 0, kCornerVertex, 0}, {10, 10}}, 2), false},
      {"a curve vertex", make({{0, 0}, {10, 0, kBezierVertex, 0}, {10, 10}}, 0), false},
      {"every edge shown", make({{0, 0}, {10, 0}, {10, 10}}, 0), true},  // the last vertex's edge is hidden
      {"an end marker", marked, false},
  };
  for (const auto& c : cases) EXPECT_EQ(IsOpenLinePolylineWithHiddenSegments(c.object), c.answer) << c.what;
  NodeOf(cases[4].object)->fFill = 0;
  WriteNodeField(cases[4].object, kPolylineVerticesOffset + 2 * kPolylineVertexSize + 16, kPolylineVertexFlag);
  EXPECT_FALSE(IsOpenLinePolylineWithHiddenSegments(cases[4].object)) << "no hidden edge at all";
}

TEST_F(AreaShapeDrawersTest, VerticesCopiedToADevicePolygon) {
  ObjectHandle polygon = Polygon({WorldPt(0, 0), WorldPt(10, 0), WorldPt(10, -20)}, true);
  TKVPoly poly{std::vector<Point16>(2, Point16{7, 7})};
  CopyVerticesToDevicePoly(polygon, poly, 1, 2);
  EXPECT_EQ(poly.points, (std::vector<Point16>{{0, 10}, {20, 10}}));  // v = -y, h = x
  const struct {
    int first, count;
  } refused[] = {{0x8000, 1}, {0, 0}, {2, 2}, {0, 3}};  // bit 15, no count, past the vertices, past the room
  for (const auto& r : refused) {
    TKVPoly untouched{std::vector<Point16>(2, Point16{7, 7})};
    CopyVerticesToDevicePoly(polygon, untouched, r.first, r.count);
    EXPECT_EQ(untouched.points, (std::vector<Point16>(2, Point16{7, 7}))) << r.first << " " << r.count;
  }
}

}  // namespace
