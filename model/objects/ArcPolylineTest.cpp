#include "model/objects/ArcPolyline.h"

#include "foundation/memory/HandleMemory.h"
#include "model/objects/ObjectLists.h"
#include "model/objects/ObjectModelHooks.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <vector>

namespace {

constexpr double kPi = std::numbers::pi;
constexpr double kStep = 0.5235987755982988;  // 30 degrees

std::vector<PolylineVertex> Vertices(ObjectHandle h) {
  std::vector<PolylineVertex> v(size_t(GetPolylineVertexCount(h)));
  for (size_t i = 0; i < v.size(); ++i) GetPolylineVertex(h, int(i), &v[i]);
  return v;
}

void ExpectNear(const WorldPt& p, double x, double y) {
  EXPECT_NEAR(p.x, x, 1e-9);
  EXPECT_NEAR(p.y, y, 1e-9);
}

// Unit circle centred at (10, 20).
const WorldRect kBox(21, 9, 19, 11);

TEST(ArcPolyline, SmallOpenArcHasFourVertices) {
  ObjectHandle h = CreateArcPolyline(kBox, 0, kPi / 4, true, kStep * 2);
  ASSERT_NE(h, nullptr);
  EXPECT_EQ(GetNodeType(h), kPolylineNode);
  EXPECT_TRUE(NodeStateHas(h, kNodeSelected));
  auto v = Vertices(h);
  ASSERT_EQ(v.size(), 4u);
  ExpectNear(v[0].point, 10, 20);  // the centre
  EXPECT_EQ(v[0].flags, 0);
  ExpectNear(v[1].point, 10 + std::cos(kPi / 4), 20 + std::sin(kPi / 4));  // the end point
  EXPECT_EQ(v[1].flags, kPolylineVertexFlag);
  EXPECT_EQ(v[1].kind, kCornerVertex);
  // One arc vertex at the middle angle, where the end tangents meet.
  const double r = 1 / std::cos(kPi / 8);
  ExpectNear(v[2].point, 10 + r * std::cos(kPi / 8), 20 + r * std::sin(kPi / 8));
  EXPECT_EQ(v[2].kind, kBezierVertex);
  ExpectNear(v[3].point, 11, 20);  // the start point
  EXPECT_EQ(v[3].flags, 0);
  WorldRect b;
  ASSERT_TRUE(GetNodeBounds(h, &b));
  EXPECT_NEAR(b.left, 10, 1e-12);
  EXPECT_NEAR(b.bottom, 20, 1e-12);
  EXPECT_NEAR(b.right, v[2].point.x, 1e-12);
  DisposeObjectNode(h);
}

TEST(ArcPolyline, StepsAndTurns) {
  struct Case {
    double start, sweep;
    int count;
  };
  const Case cases[] = {
      {0, kPi / 2, 3 + 3},       // three 30-degree steps
      {0, 2 * kPi, 12},          // full circle: the arc vertices alone
      {0, 4 * kPi, 12},          // two full turns are a full circle
      {0, 2.5 * kPi, 3 + 3},     // one and a quarter turns: a quarter
      {kPi / 2, -kPi / 2, 3 + 3} // a negative sweep runs back from the start
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.sweep);
    ObjectHandle h = CreateArcPolyline(kBox, c.start, c.sweep, false, kStep);
    ASSERT_NE(h, nullptr);
    auto v = Vertices(h);
    EXPECT_EQ(int(v.size()), c.count);
    for (const PolylineVertex& x : v) {
      double d = std::hypot(x.point.x - 10, x.point.y - 20);
      EXPECT_LE(d, 1 / std::cos(kStep / 2) + 1e-9);  // no vertex strays off the arc
    }
    DisposeObjectNode(h);
  }
  // The quarter turn and one and a quarter turns give the same polyline.
  ObjectHandle a = CreateArcPolyline(kBox, 0, kPi / 2, false, kStep);
  ObjectHandle b = CreateArcPolyline(kBox, 0, 2.5 * kPi, false, kStep);
  auto va = Vertices(a), vb = Vertices(b);
  ASSERT_EQ(va.size(), vb.size());
  for (size_t i = 0; i < va.size(); ++i) ExpectNear(vb[i].point, va[i].point.x, va[i].point.y);
  // The negative sweep covers the same quarter.
  ObjectHandle n = CreateArcPolyline(kBox, kPi / 2, -kPi / 2, false, kStep);
  auto vn = Vertices(n);
  for (size_t i = 0; i < va.size(); ++i) ExpectNear(vn[i].point, va[i].point.x, va[i].point.y);
  for (ObjectHandle h : {a, b, n}) DisposeObjectNode(h);
}

TEST(ArcPolyline, RefusalsAndPlanRotation) {
  EXPECT_EQ(CreateArcPolyline(kBox, 0, 0, false, kStep), nullptr);
  ObjectHandle huge = CreateArcPolyline(kBox, 0, 1e300, false, kStep);  // no endless reduction
  EXPECT_NE(huge, nullptr);
  DisposeObjectNode(huge);
  long budget = GetMemoryBudget();
  SetMemoryBudget(GetBytesInUse() + 100);
  EXPECT_EQ(CreateArcPolyline(kBox, 0, kPi, false, kStep), nullptr);
  SetMemoryBudget(budget);
  ClearMemErrorFlag();

  // Points are stored without the plan rotation; the bounds are taken before it.
  ObjectModelHooks().planRotationInverseTransformPoint = [](WorldPt* p) { p->x -= 100; };
  ObjectHandle h = CreateArcPolyline(kBox, 0, kPi / 2, false, kStep);
  auto v = Vertices(h);
  ExpectNear(v[0].point, -90, 20);
  WorldRect b;
  GetNodeBounds(h, &b);
  EXPECT_NEAR(b.left, 10, 1e-12);
  ObjectModelHooks() = TObjectModelHooks{};
  DisposeObjectNode(h);

  // An improper rectangle has radii 0: every point is the centre.
  ObjectHandle flat = CreateArcPolyline(WorldRect(0, 10, 5, 0), 0, kPi, false, kStep);
  for (const PolylineVertex& x : Vertices(flat)) ExpectNear(x.point, 0, 0);
  DisposeObjectNode(flat);
}

}  // namespace
