#include "drawing/shapes/BoxNodeHandler.h"

#include "drawing/drawpad/RecordingScreen.h"
#include "drawing/engine/CurrentLayerView.h"
#include "drawing/engine/PlanRotation.h"
#include "drawing/engine/ViewSettingsRecord.h"
#include "drawing/objects/DrawableArea.h"
#include "drawing/objects/RedrawContext.h"
#include "drawing/shapes/MoveEngine.h"
#include "drawing/shapes/OffsetFunctions.h"
#include "model/attributes/AttributeServices.h"
#include "model/attributes/ByClassAttributes.h"
#include "model/objects/ArcPolyline.h"
#include "model/objects/NodeCreation.h"
#include "model/objects/ObjectLists.h"
#include "model/objects/ObjectTestSupport.h"
#include "modeling/segmentation/HandlerFunctions.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <memory>
#include <typeinfo>
#include <numbers>
#include <utility>
#include <vector>

namespace {

class BoxNode {
 public:
  explicit BoxNode(int type) { NewObjectNode(type == kRoundRectNode ? kRoundRectEnd : kRotBoxEnd, type, false, &h); }
  ~BoxNode() { DisposeObjectNode(h); }
  ObjectHandle h = nullptr;
};

// A box with origin, direction, width and height set through the handler.
void SetBox(TRectangularObjectHandler& handler, WorldPt origin, WorldPt direction, double w, double h) {
  ASSERT_TRUE(handler.SetRotBoxOrigin(origin));
  ASSERT_TRUE(handler.SetRotBoxDirection(direction));
  ASSERT_TRUE(handler.SetRotBoxWidth(w));
  ASSERT_TRUE(handler.SetRotBoxHeight(h));
}

TEST(BoxNodeHandlerTest, BindsOnlyItsOwnTypeOfSufficientSize) {
  BoxNode oval(kOvalNode), rect(kRectNode);
  ObjectHandle shortRect = nullptr;
  NewObjectNode(120, kRectNode, false, &shortRect);
  TBoxNodeHandler onOval(oval.h), onShort(shortRect), onRect(rect.h);
  EXPECT_EQ(onOval.Object(), nullptr);
  EXPECT_EQ(onOval.GetRotBoxWidth(), -1);
  EXPECT_FALSE(onOval.SetRotBoxWidth(4));
  WorldPt p;
  EXPECT_FALSE(onOval.GetRotBoxOrigin(&p));
  EXPECT_EQ(onShort.Object(), nullptr);
  EXPECT_EQ(onRect.Object(), rect.h);
  EXPECT_FALSE(TBoxNodeHandler(nullptr).SetRotBoxHeight(1));
  DisposeObjectNode(shortRect);
}

TEST(BoxNodeHandlerTest, SettersRefuseDegenerateValues) {
  BoxNode rect(kRectNode);
  TBoxNodeHandler handler(rect.h);
  SetBox(handler, WorldPt(1, 2), WorldPt(3, 0), 10, 20);
  EXPECT_FALSE(handler.SetRotBoxWidth(0));
  EXPECT_EQ(handler.GetRotBoxWidth(), 10);
  EXPECT_FALSE(handler.SetRotBoxHeight(std::nan("")));
  EXPECT_EQ(handler.GetRotBoxHeight(), 20);
  EXPECT_TRUE(handler.SetRotBoxWidth(-5));
  EXPECT_EQ(handler.GetRotBoxWidth(), -5);
  EXPECT_FALSE(handler.SetRotBoxDirection(WorldPt(1e-20, 0)));
  WorldPt d;
  ASSERT_TRUE(handler.GetRotBoxDirection(&d));
  EXPECT_DOUBLE_EQ(d.x, 1);  // stored (3, 0), read back normalised
  EXPECT_DOUBLE_EQ(d.y, 0);
}

TEST(BoxNodeHandlerTest, CornersPutTheUpperEdgeFirst) {
  struct Case {
    WorldPt direction;
    double width, height;
    WorldPt c0, c1, c2, c3;
  };
  const Case cases[] = {
      {WorldPt(1, 0), 10, 4, WorldPt(0, 4), WorldPt(10, 4), WorldPt(0, 0), WorldPt(10, 0)},
      // Negative height: the origin edge is the upper one.
      {WorldPt(1, 0), 10, -4, WorldPt(0, 0), WorldPt(10, 0), WorldPt(0, -4), WorldPt(10, -4)},
      // Turned a quarter turn: the width edge runs up, the height to the left.
      {WorldPt(0, 2), 10, 4, WorldPt(-4, 0), WorldPt(-4, 10), WorldPt(0, 0), WorldPt(0, 10)},
  };
  for (const Case& c : cases) {
    BoxNode rect(kRectNode);
    TBoxNodeHandler handler(rect.h);
    SetBox(handler, WorldPt(0, 0), c.direction, c.width, c.height);
    WorldQuad q;
    handler.GetCorners(&q);
    const WorldPt expected[4] = {c.c0, c.c1, c.c2, c.c3};
    for (int i = 0; i < 4; ++i) {
      EXPECT_NEAR(q.corner[i].x, expected[i].x, 1e-12) << "corner " << i << " height " << c.height;
      EXPECT_NEAR(q.corner[i].y, expected[i].y, 1e-12) << "corner " << i << " height " << c.height;
    }
  }
}

TEST(BoxNodeHandlerTest, CornerDiametersAreMagnitudesLimitedToTheBox) {
  BoxNode rrect(kRoundRectNode), rect(kRectNode);
  TRBoxNodeHandler handler(rrect.h);
  SetBox(handler, WorldPt(0, 0), WorldPt(1, 0), 10, 20);
  double alongHeight = -3, alongWidth = 50;
  ASSERT_TRUE(handler.SetCornerDiameters(&alongHeight, &alongWidth));
  EXPECT_EQ(alongHeight, 3);
  EXPECT_EQ(alongWidth, 10);
  double h = 0, w = 0;
  ASSERT_TRUE(handler.GetCornerDiameters(&h, &w));
  EXPECT_EQ(h, 3);
  EXPECT_EQ(w, 10);
  // A plain rectangle has no corner diameters.
  TBoxNodeHandler box(rect.h);
  EXPECT_FALSE(box.SetCornerDiameters(&h, &w));
}

TEST(BoxNodeHandlerTest, RecalculatedBoundsFollowTheBox) {
  const double s = std::sqrt(0.5);
  struct Case {
    int type;
    double width, height;
    WorldRect expected;
  };
  // Boxes turned 45 degrees about the origin.
  const Case cases[] = {
      {kRectNode, 2, 2, WorldRect(4 * s, -2 * s, 0, 2 * s)},
      // A circle gets the square around the circle, not around its turned box.
      {kOvalNode, 2, 2, WorldRect(2 * s + 1, -1, 2 * s - 1, 1)},
      // An ellipse falls back to the bounds of its box.
      {kOvalNode, 4, 2, WorldRect((4 * s + 2 * s), -2 * s, 0, 4 * s)},
  };
  for (const Case& c : cases) {
    BoxNode node(c.type);
    TRectangularObjectHandler handler(node.h, c.type);
    SetBox(handler, WorldPt(0, 0), WorldPt(1, 1), c.width, c.height);
    handler.RecalculateBounds();
    WorldRect r;
    ASSERT_TRUE(GetNodeBounds(node.h, &r));
    EXPECT_NEAR(r.top, c.expected.top, 1e-12) << c.type << " " << c.width;
    EXPECT_NEAR(r.left, c.expected.left, 1e-12) << c.type << " " << c.width;
    EXPECT_NEAR(r.bottom, c.expected.bottom, 1e-12) << c.type << " " << c.width;
    EXPECT_NEAR(r.right, c.expected.right, 1e-12) << c.type << " " << c.width;
  }
}

TEST(BoxNodeHandlerTest, UnchangedBoxInTheLayerPlaneKeepsItsBounds) {
  BoxNode rect(kRectNode);
  TBoxNodeHandler writer(rect.h);
  SetBox(writer, WorldPt(0, 0), WorldPt(1, 0), 3, 3);
  const WorldRect stored(9, 9, 8, 10);
  StoreNodeBounds(rect.h, stored);
  TBoxNodeHandler fresh(rect.h);
  fresh.RecalculateBounds();
  WorldRect r;
  GetNodeBounds(rect.h, &r);
  EXPECT_TRUE(r.IsNearlyEqual(stored));
  NodeOf(rect.h)->fPlanarRef = 7;  // in a working plane: always recomputed
  fresh.RecalculateBounds();
  GetNodeBounds(rect.h, &r);
  EXPECT_TRUE(r.IsNearlyEqual(WorldRect(3, 0, 0, 3)));
}

}  // namespace

namespace {

TEST(BoxShapeHooksTest, StoredBoundsReshapeAxisAlignedBoxesOnly) {
  InstallBoxShapeHooks();
  struct Case {
    int type;
    WorldPt direction;
    bool reshaped;
  };
  const Case cases[] = {{kRectNode, WorldPt(1, 0), true},
                        {kOvalNode, WorldPt(2, 0), true},
                        {kRoundRectNode, WorldPt(1, 0), true},
                        {kRectNode, WorldPt(1, 1), false}};
  for (const Case& c : cases) {
    BoxNode node(c.type);
    TRectangularObjectHandler handler(node.h, c.type);
    SetBox(handler, WorldPt(0, 0), c.direction, 1, 1);
    SetObjectBounds(node.h, WorldRect(7, 3, 4, 8), true);
    WorldPt origin;
    handler.GetRotBoxOrigin(&origin);
    EXPECT_EQ(handler.GetRotBoxWidth(), c.reshaped ? 5 : 1) << c.type;
    EXPECT_EQ(handler.GetRotBoxHeight(), c.reshaped ? 3 : 1) << c.type;
    EXPECT_EQ(origin.x, c.reshaped ? 3 : 0) << c.type;
    EXPECT_EQ(origin.y, c.reshaped ? 4 : 0) << c.type;
  }
  AttributeHooks() = TAttributeHooks{};
}

std::vector<std::pair<WorldPt, uint8_t>> Outline(const WorldRect& r, WorldPt diameters, ObjectHandle object) {
  std::vector<std::pair<WorldPt, uint8_t>> out;
  RoundRectVertexIterator it;
  TRBoxNodeHandler::GetOutlineIterator(&it, r, diameters, object);
  for (; it.step < it.count; NextRoundRectVertex(&it)) out.emplace_back(GetRoundRectVertexPoint(it), it.kind);
  NextRoundRectVertex(&it);  // past the end: nothing changes
  EXPECT_TRUE(out.empty() || WorldPt::IsNearlyEqual(it.current, out.back().first));
  return out;
}

TEST(RoundRectOutlineTest, AxisAlignedOutlines) {
  BoxNode rrect(kRoundRectNode);
  TRBoxNodeHandler handler(rrect.h);
  SetBox(handler, WorldPt(10, 10), WorldPt(1, 0), 10, 6);
  const WorldRect r(16, 10, 10, 20);
  const double expected20[20][2] = {
      {19, 16},           {19.2679, 16},      {19.7321, 15.7321}, {20, 15.2679}, {20, 15},
      {20, 11},           {20, 10.7321},      {19.7321, 10.2679}, {19.2679, 10}, {19, 10},
      {11, 10},           {10.7321, 10},      {10.2679, 10.2679}, {10, 10.7321}, {10, 11},
      {10, 15},           {10, 15.2679},      {10.2679, 15.7321}, {10.7321, 16}, {11, 16}};
  auto rounded = Outline(r, WorldPt(2, 2), rrect.h);
  ASSERT_EQ(rounded.size(), 20u);
  for (int i = 0; i < 20; ++i) {
    EXPECT_NEAR(rounded[i].first.x, expected20[i][0], 1e-4) << i;
    EXPECT_NEAR(rounded[i].first.y, expected20[i][1], 1e-4) << i;
    EXPECT_EQ(rounded[i].second, i == 0 ? 0 : 1) << i;
  }
  const double expected4[4][2] = {{20, 16}, {20, 10}, {10, 10}, {10, 16}};
  for (WorldPt diameters : {WorldPt(0, 2), WorldPt(2, 0)}) {
    auto square = Outline(r, diameters, rrect.h);
    ASSERT_EQ(square.size(), 4u);
    for (int i = 0; i < 4; ++i) {
      EXPECT_EQ(square[i].first.x, expected4[i][0]) << i;
      EXPECT_EQ(square[i].first.y, expected4[i][1]) << i;
      EXPECT_EQ(square[i].second, 0) << i;
    }
  }
}

TEST(RoundRectOutlineTest, TurnedBoxFollowsItsCorners) {
  // The same 10 by 6 box turned a quarter turn about its origin: every vertex
  // is the axis-aligned one turned the same way.
  BoxNode straight(kRoundRectNode), turned(kRoundRectNode);
  TRBoxNodeHandler a(straight.h), b(turned.h);
  SetBox(a, WorldPt(0, 0), WorldPt(1, 0), 10, 6);
  SetBox(b, WorldPt(0, 0), WorldPt(0, 3), 10, 6);
  EXPECT_TRUE(a.IsAxisAligned());
  EXPECT_FALSE(b.IsAxisAligned());
  auto expected = Outline(WorldRect(6, 0, 0, 10), WorldPt(4, 2), straight.h);
  auto got = Outline(WorldRect(), WorldPt(4, 2), turned.h);
  ASSERT_EQ(got.size(), expected.size());
  for (size_t i = 0; i < got.size(); ++i) {
    EXPECT_NEAR(got[i].first.x, -expected[i].first.y, 1e-12) << i;
    EXPECT_NEAR(got[i].first.y, expected[i].first.x, 1e-12) << i;
    EXPECT_EQ(got[i].second, expected[i].second) << i;
  }
}

}  // namespace

// ---------------------------------------------------------------------------
// The box handlers as graphic object handlers.

namespace {

// Doubles every length and coordinate it is handed.
struct TDoubleLengths : THandlerFunctions {
  void Coordinate(double& v) override { v *= 2; }
  void Length(double& v) override { v *= 2; }
  void Point3(WorldPt3&) override {}
};

// Turns points and directions a quarter turn counter-clockwise about 0.
struct TQuarterTurn : THandlerFunctions {
  void Point(WorldPt& p) override { p.Set(-p.y, p.x); }
  void Direction(WorldPt& d) override { d.Set(-d.y, d.x); }
  void Point3(WorldPt3&) override {}
};

// Mirrors points and directions in the y axis.
struct TMirrorX : THandlerFunctions {
  void Point(WorldPt& p) override { p.x = -p.x; }
  void Direction(WorldPt& d) override { d.x = -d.x; }
  void Point3(WorldPt3&) override {}
};

WorldRect BoundsOf(ObjectHandle h) {
  WorldRect r;
  ReadNodeStoredBounds(h, r);
  return r;
}

void ExpectRect(const WorldRect& r, double top, double left, double bottom, double right, const char* what) {
  EXPECT_NEAR(r.top, top, 1e-9) << what;
  EXPECT_NEAR(r.left, left, 1e-9) << what;
  EXPECT_NEAR(r.bottom, bottom, 1e-9) << what;
  EXPECT_NEAR(r.right, right, 1e-9) << what;
}

}  // namespace

TEST(BoxGraphicHandlerTest, FactoryAnswersTheBoxClasses) {
  struct Case {
    int type;
    const std::type_info* expected;
  };
  const Case cases[] = {{kRectNode, &typeid(TBoxNodeHandler)},
                        {kOvalNode, &typeid(TOvalNodeHandler)},
                        {kRoundRectNode, &typeid(TRBoxNodeHandler)}};
  for (const Case& c : cases) {
    BoxNode node(c.type);
    std::unique_ptr<TGraphicObjectHandler> h(CreateGraphicObjectHandler(node.h));
    ASSERT_NE(h, nullptr) << c.type;
    EXPECT_EQ(typeid(*h), *c.expected) << c.type;
    EXPECT_EQ(h->GetObject(), node.h);
    EXPECT_EQ(static_cast<TRectangularObjectHandler&>(*h).Object(), node.h);
    // A 2D box has no 3D part: no handler is left behind.
    EXPECT_EQ(CreateGraphic3DObjectHandler(node.h), nullptr);
    // Fixed answers of the box handlers.
    EXPECT_FALSE(h->Reset(0));
    EXPECT_EQ(h->ConvertFromVersion(100, 0), kConvertNotSupported);
    alignas(8) unsigned char flags[8] = {};
    EXPECT_EQ(h->GetShapePaneKind(*reinterpret_cast<TPaneFactoryFlags*>(flags)), kDefaultShapePaneKind);
  }
}

TEST(BoxGraphicHandlerTest, MaterialPaneKindFollowsTheWorkingPlane) {
  struct Case {
    int32_t planarRef;
    int32_t kind;
  };
  const Case cases[] = {{0, kDefaultMaterialPaneKind}, {-1, kDefaultMaterialPaneKind}, {7, kPlanarBoxMaterialPaneKind}};
  for (const Case& c : cases) {
    BoxNode rect(kRectNode);
    NodeOf(rect.h)->fPlanarRef = c.planarRef;
    alignas(8) unsigned char flags[8] = {};
    EXPECT_EQ(TBoxNodeHandler(rect.h).GetMaterialPaneKind(*reinterpret_cast<TPaneFactoryFlags*>(flags)), c.kind)
        << c.planarRef;
  }
}

TEST(BoxGraphicHandlerTest, OutlinesByShape) {
  BoxNode rect(kRectNode), oval(kOvalNode), rrect(kRoundRectNode), line(kLineNode);
  for (ObjectHandle h : {rect.h, oval.h, rrect.h}) {
    TRectangularObjectHandler handler(h, GetNodeType(h));
    SetBox(handler, WorldPt(0, 0), WorldPt(1, 0), 10, 4);
  }
  double dh = 2, dw = 2;
  TRBoxNodeHandler(rrect.h).SetCornerDiameters(&dh, &dw);

  const std::vector<WorldPt> box = TBoxNodeHandler(rect.h).Outline();
  ASSERT_EQ(box.size(), 4u);
  // Round the rectangle: each corner once, consecutive corners on one edge.
  for (std::size_t i = 0; i < 4; ++i) {
    const WorldPt a = box[i], b = box[(i + 1) % 4];
    EXPECT_TRUE(a.x == b.x || a.y == b.y) << i;
  }
  const std::vector<WorldPt> ellipse = TOvalNodeHandler(oval.h).Outline();
  ASSERT_EQ(ellipse.size(), 32u);
  for (const WorldPt& p : ellipse) {
    const double u = (p.x - 5) / 5, v = (p.y - 2) / 2;
    EXPECT_NEAR(u * u + v * v, 1, 1e-9);
  }
  EXPECT_EQ(TRBoxNodeHandler(rrect.h).Outline().size(), 20u);
  // Without a box of its own type the handler has no outline.
  EXPECT_TRUE(TRBoxNodeHandler(rect.h).Outline().empty());
  EXPECT_TRUE(TBoxNodeHandler(line.h).Outline().empty());
}

TEST(BoxGraphicHandlerTest, PlanarMoveChangesOnlyTheOrigin) {
  BoxNode rect(kRectNode);
  TBoxNodeHandler handler(rect.h);
  SetBox(handler, WorldPt(1, 2), WorldPt(1, 0), 10, 4);
  handler.RecalculateBounds();
  handler.SetChangedFlag(false);
  MoveState state;
  state.offset2D = WorldPt(5, -1);
  T2DMoveFunctions move(&state);
  handler.Offset(move);
  WorldPt o, d;
  ASSERT_TRUE(handler.GetRotBoxOrigin(&o));
  ASSERT_TRUE(handler.GetRotBoxDirection(&d));
  EXPECT_EQ(o.x, 6);
  EXPECT_EQ(o.y, 1);
  EXPECT_EQ(d.x, 1);
  EXPECT_EQ(handler.GetRotBoxWidth(), 10);
  EXPECT_EQ(handler.GetRotBoxHeight(), 4);
  ExpectRect(BoundsOf(rect.h), 5, 6, 1, 16, "move");
}

TEST(BoxGraphicHandlerTest, ScaleAboutPointFollowsTheBoxOrientation) {
  struct Case {
    const char* what;
    WorldPt direction;
    WorldPt factors;  // x factor, y factor
    double width, height;
    WorldPt origin;
  };
  const double c30 = std::cos(std::numbers::pi / 6), s30 = std::sin(std::numbers::pi / 6);
  const Case cases[] = {
      {"axis aligned", WorldPt(1, 0), WorldPt(2, 3), 20, 12, WorldPt(2, 6)},
      {"turned by a quarter trades the factors", WorldPt(0, 1), WorldPt(2, 3), 30, 8, WorldPt(2, 6)},
      {"turned by 30 degrees keeps its sizes", WorldPt(c30, s30), WorldPt(2, 1), 10, 4, WorldPt(2, 2)},
      {"equal factors scale any box", WorldPt(c30, s30), WorldPt(2, 2), 20, 8, WorldPt(2, 4)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    BoxNode rect(kRectNode);
    TBoxNodeHandler handler(rect.h);
    SetBox(handler, WorldPt(1, 2), c.direction, 10, 4);
    handler.ScaleAboutPoint(WorldPt(0, 0), c.factors);
    WorldPt o;
    ASSERT_TRUE(handler.GetRotBoxOrigin(&o));
    EXPECT_NEAR(o.x, c.origin.x, 1e-9);
    EXPECT_NEAR(o.y, c.origin.y, 1e-9);
    EXPECT_NEAR(handler.GetRotBoxWidth(), c.width, 1e-9);
    EXPECT_NEAR(handler.GetRotBoxHeight(), c.height, 1e-9);
  }
}

TEST(BoxGraphicHandlerTest, LengthsAndPointsReachTheBox) {
  BoxNode rrect(kRoundRectNode);
  TRBoxNodeHandler handler(rrect.h);
  SetBox(handler, WorldPt(1, 2), WorldPt(1, 0), 10, 4);
  double dh = 2, dw = 3;
  handler.SetCornerDiameters(&dh, &dw);
  handler.RecalculateBounds();

  TDoubleLengths lengths;
  handler.ApplyFunctions(kFunctionsLengths, lengths);
  WorldPt o;
  ASSERT_TRUE(handler.GetRotBoxOrigin(&o));
  EXPECT_EQ(o.x, 2);
  EXPECT_EQ(o.y, 4);
  EXPECT_EQ(handler.GetRotBoxWidth(), 20);
  EXPECT_EQ(handler.GetRotBoxHeight(), 8);
  ASSERT_TRUE(handler.GetCornerDiameters(&dh, &dw));
  EXPECT_EQ(dh, 4);
  EXPECT_EQ(dw, 6);
  ExpectRect(BoundsOf(rrect.h), 12, 2, 4, 22, "lengths");

  TQuarterTurn turn;
  handler.ApplyFunctions(kFunctionsPoints, turn);
  WorldPt d;
  ASSERT_TRUE(handler.GetRotBoxDirection(&d));
  EXPECT_NEAR(d.x, 0, 1e-12);
  EXPECT_NEAR(d.y, 1, 1e-12);
  // The box (2, 4)-(22, 12) turned about 0 covers x -12..-4, y 2..22.
  ExpectRect(BoundsOf(rrect.h), 22, -12, 2, -4, "turned");
  EXPECT_EQ(handler.GetRotBoxHeight(), 8);

  // Mirrored in the y axis: the box covers x 4..12 and the height edge
  // changes side.
  TMirrorX mirror;
  handler.ApplyFunctions(kFunctionsPoints, mirror);
  ExpectRect(BoundsOf(rrect.h), 22, 4, 2, 12, "mirrored");
  EXPECT_EQ(handler.GetRotBoxHeight(), -8);
}

TEST(BoxGraphicHandlerTest, ByteOrderSwapTwiceRestoresEveryByte) {
  for (int type : {kRectNode, kOvalNode, kRoundRectNode}) {
    BoxNode node(type);
    TRectangularObjectHandler handler(node.h, type);
    SetBox(handler, WorldPt(1.5, -2), WorldPt(0.6, 0.8), 10, -4);
    if (type == kRoundRectNode) {
      double dh = 1, dw = 2;
      handler.SetCornerDiameters(&dh, &dw);
    }
    handler.RecalculateBounds();
    const long size = GetNodeSize(node.h);
    const std::vector<unsigned char> before(*node.h, *node.h + size);
    handler.SwapByteOrder(kSwapMemoryToFile, node.h);
    double width = 0;
    ReadNodeField(node.h, kRotBoxWidthOffset, &width);
    EXPECT_NE(width, 10) << "type " << type << ": the box fields are swapped";
    handler.SwapByteOrder(kSwapFileToMemory, node.h);
    const std::vector<unsigned char> after(*node.h, *node.h + size);
    EXPECT_EQ(before, after) << "type " << type;
  }
}

namespace {

// A screen that maps h = x, v = -y, with a recording pad.
class BoxDrawTest : public ::testing::Test {
 protected:
  TRecordingScreen screen_;
  TRecordingDrawPad& pad_ = screen_.pad;
  // Boxes along the axes have drawers of their own only without plan rotation.
  TPlanRotationSwitchSaver noPlanRotation_{false};
};

TEST_F(BoxDrawTest, DrawBuildsTheDrawerOfItsShape) {
  using Op = TRecordingDrawPad::Op;
  struct Case {
    const char* what;
    int type;
    WorldPt direction;
    Op frame;
  };
  for (const Case& c : {Case{"rectangle", kRectNode, WorldPt(1, 0), Op::FrameRect},
                        Case{"oval", kOvalNode, WorldPt(1, 0), Op::FrameOval},
                        Case{"rounded rectangle", kRoundRectNode, WorldPt(1, 0), Op::FrameRoundRect},
                        Case{"turned rectangle: its outline polygon", kRectNode, WorldPt(1, 1), Op::FramePoly},
                        Case{"turned oval", kOvalNode, WorldPt(1, 1), Op::FramePoly}}) {
    BoxNode node(c.type);
    TRectangularObjectHandler handler(node.h, c.type);
    SetBox(handler, WorldPt(10, 10), c.direction, 40, 20);
    if (c.type == kRoundRectNode) {
      double dh = 4, dw = 4;
      handler.SetCornerDiameters(&dh, &dw);
    }
    NodeOf(node.h)->fLineStyle = 2;
    NodeOf(node.h)->fLineWeight = 1;
    handler.SetChangedFlag(true);
    handler.RecalculateBounds();
    pad_.calls.clear();
    handler.Draw();
    EXPECT_EQ(pad_.CallsOf(c.frame).size(), 1u) << c.what;
  }
  // The rectangle in pixels: (10, -10) to (50, -30).
  BoxNode rect(kRectNode);
  TBoxNodeHandler handler(rect.h);
  SetBox(handler, WorldPt(10, 10), WorldPt(1, 0), 40, 20);
  NodeOf(rect.h)->fLineStyle = 2;
  NodeOf(rect.h)->fLineWeight = 1;
  handler.SetChangedFlag(true);
  handler.RecalculateBounds();
  pad_.calls.clear();
  handler.Draw();
  const auto frames = pad_.CallsOf(Op::FrameRect);
  ASSERT_EQ(frames.size(), 1u);
  EXPECT_EQ(frames[0].rect, (Rect16{-30, 10, -10, 50}));
  // Without a box nothing is drawn.
  BoxNode line(kLineNode);
  pad_.calls.clear();
  TBoxNodeHandler(line.h).Draw();
  EXPECT_TRUE(pad_.calls.empty());
}

}  // namespace

namespace {

// A document window whose view is turned about z by `degrees` and moved by
// (10, 0), with the plan rotation switched on or off; the view and the switch
// are put back at the end.
class TurnedView {
 public:
  TurnedView(double degrees, bool planRotation) : rotation_(planRotation) {
    const double a = degrees * std::numbers::pi / 180;
    double* m = gCurrentViewSettings.fViewMatrix.m;
    m[0] = std::cos(a), m[1] = std::sin(a), m[3] = -std::sin(a), m[4] = std::cos(a);
    m[9] = 10, m[10] = 0;
  }
  ~TurnedView() { gCurrentViewSettings = saved_; }

 private:
  objtest::TestDocument doc_{1};  // the plan rotation is a window's switch
  ViewSettingsRecord saved_ = gCurrentViewSettings;
  TPlanRotationSwitchSaver rotation_;
};

// Planar references: 0 the screen plane, 7 a layer's plane (seen without
// projection in the top/plan view), -1 a plane that is always projected.
TEST(BoxViewPlaneTest, AxisAlignedOnlyWhenSeenUnturnedAndUnprojected) {
  struct Case {
    const char* what;
    WorldPt direction;
    bool planRotation;
    int32_t planarRef;
    bool aligned;
  } cases[] = {
      {"horizontal in the screen plane", WorldPt(1, 0), false, 0, true},
      {"horizontal in a layer plane", WorldPt(1, 0), false, 7, true},
      {"horizontal, plan turned", WorldPt(1, 0), true, 0, false},
      {"horizontal, projected plane", WorldPt(1, 0), false, -1, false},
      {"tilted", WorldPt(1, 1), false, 0, false},
  };
  for (int type : {kRectNode, kOvalNode, kRoundRectNode}) {
    for (const Case& c : cases) {
      TurnedView view(0, c.planRotation);
      BoxNode node(type);
      TRectangularObjectHandler handler(node.h, type);
      SetBox(handler, WorldPt(1, 1), c.direction, 4, 2);
      NodeOf(node.h)->fPlanarRef = c.planarRef;
      EXPECT_EQ(handler.IsAxisAligned(), c.aligned) << c.what << ", type " << type;
      EXPECT_EQ(AttributeHooks().isBoxAxisAligned ? AttributeHooks().isBoxAxisAligned(node.h) : c.aligned,
                c.aligned)
          << c.what << ", type " << type;
    }
  }
}

TEST(BoxViewPlaneTest, RecalculatedBoundsAreSeenInTheView) {
  const double s = std::sqrt(0.5);
  // A box at (1, 1) of 4 by 2 has corners (1, 1), (5, 1), (1, 3), (5, 3). A
  // view turned a quarter turn shows (x, y) at (10 - y, x). A circle of
  // diameter 2 at (1, 1) has its centre (2, 2) at (10, 2 sqrt 2) in a view
  // turned 45 degrees.
  const WorldRect untouched(100, 100, 99, 101);
  struct Case {
    const char* what;
    int type;
    double size;  // width; the height is half of it except for circles
    double degrees;
    bool planRotation;
    int32_t planarRef;
    WorldRect expected;
  } cases[] = {
      {"rectangle, plan turned", kRectNode, 4, 90, true, 0, WorldRect(5, 7, 1, 9)},
      {"rounded rectangle, plan turned", kRoundRectNode, 4, 90, true, 0, WorldRect(5, 7, 1, 9)},
      {"ellipse, plan turned", kOvalNode, 4, 90, true, 0, WorldRect(5, 7, 1, 9)},
      {"rectangle in a layer plane, plan turned", kRectNode, 4, 90, true, 7, WorldRect(5, 7, 1, 9)},
      {"rectangle, projected plane", kRectNode, 4, 90, false, -1, WorldRect(5, 7, 1, 9)},
      {"rounded rectangle, projected plane", kRoundRectNode, 4, 90, false, -1, WorldRect(5, 7, 1, 9)},
      // A circle keeps its size: not the bounds of its turned box.
      {"circle, plan turned", kOvalNode, 2, 45, true, 0, WorldRect(2 / s + 1, 9, 2 / s - 1, 11)},
      {"circle, projected plane", kOvalNode, 2, 45, false, -1, WorldRect(2 / s + 1, 9, 2 / s - 1, 11)},
      // Layer planes in the top/plan view with the plan not turned: the box
      // as it lies.
      {"rectangle in a layer plane", kRectNode, 4, 90, false, 7, WorldRect(3, 1, 1, 5)},
      // Nothing changed, plan not turned, screen plane: the bounds stand.
      {"unchanged in the screen plane", kRectNode, 4, 90, false, 0, untouched},
  };
  for (const Case& c : cases) {
    TurnedView view(c.degrees, c.planRotation);
    BoxNode node(c.type);
    {
      TRectangularObjectHandler writer(node.h, c.type);
      SetBox(writer, WorldPt(1, 1), WorldPt(1, 0), c.size, c.type == kOvalNode && c.size == 2 ? 2 : c.size / 2);
    }
    NodeOf(node.h)->fPlanarRef = c.planarRef;
    StoreNodeBounds(node.h, untouched);
    TRectangularObjectHandler handler(node.h, c.type);  // its changed flag is clear
    handler.RecalculateBounds();
    const WorldRect r = BoundsOf(node.h);
    EXPECT_NEAR(r.top, c.expected.top, 1e-9) << c.what;
    EXPECT_NEAR(r.left, c.expected.left, 1e-9) << c.what;
    EXPECT_NEAR(r.bottom, c.expected.bottom, 1e-9) << c.what;
    EXPECT_NEAR(r.right, c.expected.right, 1e-9) << c.what;
  }
}

TEST(BoxViewPlaneTest, RoundRectOutlineInATurnedPlanFollowsTheBoxNotTheViewBounds) {
  TurnedView view(90, true);
  BoxNode node(kRoundRectNode);
  TRBoxNodeHandler handler(node.h);
  SetBox(handler, WorldPt(10, 10), WorldPt(1, 0), 10, 6);
  double dh = 2, dw = 2;
  handler.SetCornerDiameters(&dh, &dw);
  handler.RecalculateBounds();
  const WorldRect seen = BoundsOf(node.h);
  ExpectRect(seen, 20, -6, 10, 0, "view bounds");
  RoundRectVertexIterator it;
  TRBoxNodeHandler::GetOutlineIterator(&it, seen, WorldPt(dw, dh), node.h);
  ASSERT_EQ(it.count, 20);
  WorldRect outline;
  for (; it.step < it.count; NextRoundRectVertex(&it)) outline.UniteWithPoint(GetRoundRectVertexPoint(it));
  // The outline lies in the box's own plane: x 10..20, y 10..16.
  ExpectRect(outline, 16, 10, 10, 20, "outline");
}

}  // namespace

namespace {

TEST(BoxHandlesTest, CornerDiameterHandleFollowsTheCorners) {
  BoxNode rr(kRoundRectNode);
  TRBoxNodeHandler handler(rr.h);
  SetBox(handler, WorldPt(0, 0), WorldPt(0, 1), 20, 10);  // turned by a quarter
  double h = 4, w = 6;
  handler.SetCornerDiameters(&h, &w);
  WorldPt handle;
  ASSERT_TRUE(handler.GetCornerDiameterHandle(&handle));
  // Corner 0 is (-10, 0); along the width (up) by 6, into the box by 4.
  EXPECT_NEAR(handle.x, -6, 1e-9);
  EXPECT_NEAR(handle.y, 6, 1e-9);
  double alongHeight = 0, alongWidth = 0;
  WorldPt moved;
  ASSERT_TRUE(handler.CornerDiametersFromPoint(WorldPt(-8, 30), &alongHeight, &alongWidth, &moved));
  EXPECT_NEAR(alongWidth, 20, 1e-9);  // clamped to the width
  EXPECT_NEAR(alongHeight, 2, 1e-9);
  EXPECT_NEAR(moved.x, -8, 1e-9);
  EXPECT_NEAR(moved.y, 20, 1e-9);
  BoxNode rect(kRectNode);
  EXPECT_FALSE(TBoxNodeHandler(rect.h).CornerDiametersFromPoint(WorldPt(0, 0), &alongHeight, &alongWidth, &moved));
}

}  // namespace
