#include "drawing/shapes/BoxNodeHandler.h"

#include "model/attributes/AttributeServices.h"
#include "model/attributes/ByClassAttributes.h"
#include "model/objects/ArcPolyline.h"
#include "model/objects/NodeCreation.h"
#include "model/objects/ObjectLists.h"

#include <gtest/gtest.h>

#include <cmath>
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
