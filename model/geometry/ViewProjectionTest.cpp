#include "model/geometry/ViewProjection.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace {

void ExpectPt(const WorldPt& p, double x, double y, double tol = 1e-12) {
  EXPECT_NEAR(p.x, x, tol);
  EXPECT_NEAR(p.y, y, tol);
}

ViewSettingsRecord View(int16_t kind, double distance = 100, double nearZ = 50,
                        const WorldRect& rect = WorldRect(1000, -1000, -1000, 1000)) {
  ViewSettingsRecord v;
  v.fProjection = kind;
  v.fPerspectiveDistance = distance;
  v.fNearZ = nearZ;
  v.SetViewRect(rect);
  return v;
}

// ---------------------------------------------------------------------------
// End-point clipping

TEST(ClipSegmentEnd, MovesTheEndOntoThePlaneAndInterpolatesTheOthers) {
  WorldPt3 b(10, 20, 30);
  ASSERT_TRUE(ClipSegmentEndAtX(5, WorldPt3(0, 0, 0), b));
  EXPECT_EQ(b.x, 5);
  EXPECT_DOUBLE_EQ(b.y, 10);
  EXPECT_DOUBLE_EQ(b.z, 15);

  b.Set(10, 20, 30);
  ASSERT_TRUE(ClipSegmentEndAtY(5, WorldPt3(0, 0, 0), b));
  EXPECT_DOUBLE_EQ(b.x, 2.5);
  EXPECT_EQ(b.y, 5);
  EXPECT_DOUBLE_EQ(b.z, 7.5);

  b.Set(10, 20, 30);
  ASSERT_TRUE(ClipSegmentEndAtZ(-30, WorldPt3(0, 0, 0), b));  // beyond the anchor
  EXPECT_DOUBLE_EQ(b.x, -10);
  EXPECT_DOUBLE_EQ(b.y, -20);

  // A segment parallel to the plane cannot be moved and is left unchanged.
  b.Set(10, 20, 30);
  EXPECT_FALSE(ClipSegmentEndAtZ(0, WorldPt3(1, 1, 30), b));
  EXPECT_EQ(b.x, 10);
  EXPECT_EQ(b.z, 30);

  WorldPt m(10, 20);
  ASSERT_TRUE(ClipSegmentEnd2DAtX(5, WorldPt(0, 0), m));
  ExpectPt(m, 5, 10);
  m.Set(10, 20);
  ASSERT_TRUE(ClipSegmentEnd2DAtY(5, WorldPt(0, 0), m));
  ExpectPt(m, 2.5, 5);
  EXPECT_FALSE(ClipSegmentEnd2DAtY(0, WorldPt(0, 5), m));
}

TEST(ClipSegmentEnd, ByAxisNumber) {
  const double anchor[3] = {0, 0, 0};
  struct {
    int16_t axis;
    bool ok;
    double expected[3];
  } const cases[] = {
      {1, true, {5, 10, 15}},
      {2, true, {2.5, 5, 7.5}},
      {3, true, {5.0 / 3, 10.0 / 3, 5}},
      {0, false, {10, 20, 30}},
      {4, false, {10, 20, 30}},
  };
  for (const auto& c : cases) {
    double moved[3] = {10, 20, 30};
    EXPECT_EQ(ClipSegmentEndAtAxis(c.axis, 5, anchor, moved), c.ok) << c.axis;
    for (int i = 0; i < 3; ++i) EXPECT_DOUBLE_EQ(moved[i], c.expected[i]) << c.axis << " " << i;
  }
  const double flat[3] = {0, 0, 30};
  double moved[3] = {10, 20, 30};
  EXPECT_FALSE(ClipSegmentEndAtAxis(3, 5, flat, moved));
}

// ---------------------------------------------------------------------------
// Rectangle and box clipping

TEST(ClipSegmentToRect, Cases) {
  const WorldRect r(10, 0, 0, 10);
  struct {
    const char* what;
    WorldPt p, q;
    bool visible;
    WorldPt outP, outQ;
  } const cases[] = {
      {"inside", WorldPt(1, 1), WorldPt(9, 9), true, WorldPt(1, 1), WorldPt(9, 9)},
      {"crossing", WorldPt(-5, 5), WorldPt(15, 5), true, WorldPt(0, 5), WorldPt(10, 5)},
      {"crossing backwards", WorldPt(15, 5), WorldPt(-5, 5), true, WorldPt(10, 5), WorldPt(0, 5)},
      {"diagonal", WorldPt(-10, -10), WorldPt(20, 20), true, WorldPt(0, 0), WorldPt(10, 10)},
      {"one end out", WorldPt(5, 5), WorldPt(5, 20), true, WorldPt(5, 5), WorldPt(5, 10)},
      {"left of it", WorldPt(-5, 0), WorldPt(-1, 10), false, {}, {}},
      {"above it", WorldPt(0, 11), WorldPt(10, 12), false, {}, {}},
      {"misses a corner", WorldPt(-2, 9), WorldPt(2, 13), false, {}, {}},
      {"on the left edge", WorldPt(0, 2), WorldPt(0, 8), false, {}, {}},
      {"on the top edge", WorldPt(2, 10), WorldPt(8, 10), false, {}, {}},
      {"touching a corner from outside", WorldPt(-1, 11), WorldPt(1, 9), true, WorldPt(0, 10),
       WorldPt(1, 9)},
  };
  for (const auto& c : cases) {
    WorldPt p = c.p, q = c.q;
    EXPECT_EQ(ClipSegmentToRect(p, q, r), c.visible) << c.what;
    if (c.visible) {
      ExpectPt(p, c.outP.x, c.outP.y);
      ExpectPt(q, c.outQ.x, c.outQ.y);
    }
  }
}

TEST(ClipSegmentToRect, AnEmptyRectangleClipsAgainstTheOriginAndLeavesNothing) {
  // The degenerate rectangle at (0, 0) has no inside: even a segment through
  // the origin is rejected, as is one lying across it on an axis.
  const WorldPt ends[][2] = {
      {WorldPt(-5, -5), WorldPt(5, 5)},
      {WorldPt(1, -5), WorldPt(1, 5)},
      {WorldPt(-5, 0), WorldPt(5, 0)},
      {WorldPt(0, 0), WorldPt(0, 0)},
  };
  for (const auto& e : ends) {
    WorldPt p = e[0], q = e[1];
    EXPECT_FALSE(ClipSegmentToRect(p, q, WorldRect()));
  }
}

TEST(ClipSegmentToCube, Cases) {
  const WorldCube box(WorldPt3(10, 10, 10), WorldPt3(0, 0, 0));
  struct {
    const char* what;
    WorldPt3 p, q;
    bool visible;
    WorldPt3 outP, outQ;
  } const cases[] = {
      {"inside", WorldPt3(1, 2, 3), WorldPt3(4, 5, 6), true, WorldPt3(1, 2, 3), WorldPt3(4, 5, 6)},
      {"through x", WorldPt3(-5, 5, 5), WorldPt3(15, 5, 5), true, WorldPt3(0, 5, 5), WorldPt3(10, 5, 5)},
      {"through z", WorldPt3(5, 5, 20), WorldPt3(5, 5, -20), true, WorldPt3(5, 5, 10), WorldPt3(5, 5, 0)},
      {"diagonal", WorldPt3(-1, -1, -1), WorldPt3(11, 11, 11), true, WorldPt3(0, 0, 0), WorldPt3(10, 10, 10)},
      {"below in z", WorldPt3(1, 1, -2), WorldPt3(9, 9, -1), false, {}, {}},
      {"beyond in y", WorldPt3(1, 11, 1), WorldPt3(9, 12, 9), false, {}, {}},
      {"on the low x face", WorldPt3(0, 1, 1), WorldPt3(0, 9, 9), false, {}, {}},
  };
  for (const auto& c : cases) {
    WorldPt3 p = c.p, q = c.q;
    EXPECT_EQ(ClipSegmentToCube(p, q, box), c.visible) << c.what;
    if (c.visible) {
      EXPECT_TRUE(WorldPt3::IsNearlyEqual(p, c.outP)) << c.what;
      EXPECT_TRUE(WorldPt3::IsNearlyEqual(q, c.outQ)) << c.what;
    }
  }
}

// ---------------------------------------------------------------------------
// Projection

TEST(ProjectSegmentToView, OrthogonalIgnoresDepthAndNeverFails) {
  WorldPt a, b;
  ASSERT_TRUE(ProjectSegmentToView(WorldPt3(1, 2, 1e90), WorldPt3(-3, 4, -7), a, b, View(0)));
  ExpectPt(a, 1, 2);
  ExpectPt(b, -3, 4);
  // Not even clipped to the view rectangle.
  ASSERT_TRUE(ProjectSegmentToView(WorldPt3(5000, 0, 0), WorldPt3(6000, 0, 0), a, b, View(0)));
  ExpectPt(b, 6000, 0);
}

TEST(ProjectSegmentToView, PerspectiveCutsAtTheNearPlane) {
  const ViewSettingsRecord v = View(1, 100, 50);
  WorldPt a, b;
  // Both ends in front of the near plane: plain perspective.
  ASSERT_TRUE(ProjectSegmentToView(WorldPt3(10, 10, 0), WorldPt3(20, 0, -100), a, b, v));
  ExpectPt(a, 10, 10);
  ExpectPt(b, 10, 0);  // 1 / (1 + 1) = 0.5

  // Both beyond it: invisible.
  EXPECT_FALSE(ProjectSegmentToView(WorldPt3(0, 0, 60), WorldPt3(1, 1, 70), a, b, v));
  // q beyond: q cut back to z = 50, where the scale is 2.
  ASSERT_TRUE(ProjectSegmentToView(WorldPt3(0, 0, 0), WorldPt3(10, 0, 100), a, b, v));
  ExpectPt(a, 0, 0);
  ExpectPt(b, 10, 0);  // (5, 0, 50) projected
  // p beyond: p cut.
  ASSERT_TRUE(ProjectSegmentToView(WorldPt3(10, 0, 100), WorldPt3(0, 0, 0), a, b, v));
  ExpectPt(a, 10, 0);
  ExpectPt(b, 0, 0);
  // p exactly on the near plane and q beyond it: invisible.
  EXPECT_FALSE(ProjectSegmentToView(WorldPt3(1, 1, 50), WorldPt3(1, 1, 60), a, b, v));
  // q exactly on the plane and p beyond it: p is moved onto the plane (onto q).
  ASSERT_TRUE(ProjectSegmentToView(WorldPt3(4, 0, 60), WorldPt3(2, 0, 50), a, b, v));
  ExpectPt(a, 4, 0);
  ExpectPt(b, 4, 0);
  // Both on the plane: the move fails.
  EXPECT_FALSE(ProjectSegmentToView(WorldPt3(0, 0, 50), WorldPt3(1, 0, 50), a, b, v));
}

TEST(ProjectSegmentToView, PerspectiveClipsToTheViewRectangle) {
  const ViewSettingsRecord v = View(1, 100, 50, WorldRect(10, -10, -10, 10));
  WorldPt a, b;
  ASSERT_TRUE(ProjectSegmentToView(WorldPt3(-40, 0, 0), WorldPt3(40, 0, 0), a, b, v));
  ExpectPt(a, -10, 0);
  ExpectPt(b, 10, 0);
  EXPECT_FALSE(ProjectSegmentToView(WorldPt3(20, 20, 0), WorldPt3(30, 20, 0), a, b, v));
  // An empty view rectangle shows nothing in perspective.
  const ViewSettingsRecord empty = View(1, 100, 50, WorldRect());
  EXPECT_FALSE(ProjectSegmentToView(WorldPt3(-5, -5, 0), WorldPt3(5, 5, 0), a, b, empty));
  // Other kinds do not clip to the rectangle at all.
  EXPECT_TRUE(ProjectSegmentToView(WorldPt3(-5, -5, 0), WorldPt3(5, 5, 0), a, b, View(2, 100, 50, WorldRect())));
}

TEST(ProjectSegmentToView, AtTheEyeAPointGoesToTheOrigin) {
  WorldPt out(9, 9);
  ProjectPointPerspective(out, WorldPt3(3, 4, 100), 100);
  ExpectPt(out, 0, 0);
  ProjectPointPerspective(out, WorldPt3(3, 4, 100 + 1e-12), 100);
  ExpectPt(out, 0, 0);
}

TEST(ProjectSegmentToView, ObliqueAndPlanKinds) {
  const double s45 = std::sin(M_PI / 4), s30 = 0.5, s60 = std::sqrt(3.0) / 2;
  struct {
    int16_t kind;
    double x, y;
  } const cases[] = {
      {2, 1 - s45 * 2, 1 - s45 * 2},
      {3, 1 - s60 * 2, 1 - s30 * 2},
      {4, 1 - s45, 1 - s45},
      {5, 1 - s60, 1 - s30},
      {6, 1, 1},
      {9, 1, 1},
  };
  for (const auto& c : cases) {
    WorldPt a, b;
    ASSERT_TRUE(ProjectSegmentToView(WorldPt3(1, 1, 2), WorldPt3(1, 1, 0), a, b, View(c.kind))) << c.kind;
    ExpectPt(a, c.x, c.y, 1e-12);
    ExpectPt(b, 1, 1);
  }
}

TEST(ProjectSegmentToView, CurrentViewAndForwardingConsumer) {
  const ViewSettingsRecord saved = gCurrentViewSettings;
  gCurrentViewSettings = View(1, 100, 50, WorldRect(10, -10, -10, 10));

  WorldPt a, b;
  ASSERT_TRUE(ProjectSegmentToCurrentView(WorldPt3(-40, 0, 0), WorldPt3(0, 0, 0), a, b));
  ExpectPt(a, -10, 0);

  struct Seen {
    std::vector<WorldPt> ends;
    bool answer = false;
  } seen;
  auto consumer = [](const WorldPt& p, const WorldPt& q, void* data) {
    auto* s = static_cast<Seen*>(data);
    s->ends.push_back(p);
    s->ends.push_back(q);
    return s->answer;
  };
  TProjectSegmentForward forward{consumer, &seen};
  EXPECT_FALSE(ProjectSegmentCallback(WorldPt3(0, 0, 0), WorldPt3(5, 0, 0), &forward));
  ASSERT_EQ(seen.ends.size(), 2u);
  ExpectPt(seen.ends[1], 5, 0);
  // Invisible segments never reach the consumer.
  seen.answer = true;
  EXPECT_FALSE(ProjectSegmentCallback(WorldPt3(0, 0, 60), WorldPt3(5, 0, 70), &forward));
  EXPECT_EQ(seen.ends.size(), 2u);
  // A stop answer is passed back unchanged.
  EXPECT_TRUE(ProjectSegmentCallback(WorldPt3(0, 0, 0), WorldPt3(5, 0, 0), &forward));
  // Nothing to forward to.
  TProjectSegmentForward none;
  EXPECT_FALSE(ProjectSegmentCallback(WorldPt3(0, 0, 0), WorldPt3(5, 0, 0), &none));
  EXPECT_FALSE(ProjectSegmentCallback(WorldPt3(0, 0, 0), WorldPt3(5, 0, 0), nullptr));

  gCurrentViewSettings = saved;
}

TEST(ViewSettingsRecord, StartsAsAPlanView) {
  const ViewSettingsRecord v;
  EXPECT_EQ(v.fProjection, kProjectionTopPlan);
  EXPECT_TRUE(IsIdentityTransform(v.fViewMatrix));
  EXPECT_TRUE(v.ViewRect().IsEmpty());
}

}  // namespace
