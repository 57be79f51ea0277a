#include "architecture/lights/LightMaths.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

constexpr double kTol = 1e-9;

void ExpectNear(const WorldPt3& a, const WorldPt3& b, double tol = kTol) {
  EXPECT_NEAR(a.x, b.x, tol);
  EXPECT_NEAR(a.y, b.y, tol);
  EXPECT_NEAR(a.z, b.z, tol);
}

TEST(LightMaths, AnglesToDirectionTable) {
  struct Case {
    double h, v;
    WorldPt3 d;
  } cases[] = {
      {0, 0, {0, 1, 0}},
      {-90, 0, {1, 0, 0}},
      {90, 0, {-1, 0, 0}},
      {0, 45, {0, std::sqrt(0.5), -std::sqrt(0.5)}},
      {0, 90, {0, 0, -1}},
      {-180, 0, {0, -1, 0}},
  };
  for (const Case& c : cases) {
    ExpectNear(AnglesToDirection(c.h, c.v), c.d);
    // The closed form of the convention.
    const double H = c.h * M_PI / 180, V = c.v * M_PI / 180;
    ExpectNear(AnglesToDirection(c.h, c.v), WorldPt3(-std::sin(H) * std::cos(V), std::cos(H) * std::cos(V), -std::sin(V)));
  }
}

TEST(LightMaths, DirectionToAnglesTable) {
  struct Case {
    WorldPt3 d;
    double h, v;
  } cases[] = {
      {{0, 0, -1}, 0, 90},  {{0, 0, 1}, 0, -90},  {{0, 5, 0}, 0, 0},     {{1, 0, 0}, -90, 0},
      {{-1, 0, 0}, 90, 0},  {{0, -1, 0}, -180, 0}, {{1, 1, -1}, -45, 35.26438968275466},
  };
  for (const Case& c : cases) {
    double h = 99, v = 99;
    DirectionToAngles(c.d, h, v);
    EXPECT_NEAR(h, c.h, 1e-9) << c.d.x << "," << c.d.y << "," << c.d.z;
    EXPECT_NEAR(v, c.v, 1e-9);
  }
  // Any direction goes to angles and back.
  for (double h = -180; h < 180; h += 37)
    for (double v = -80; v <= 80; v += 20) {
      double h2, v2;
      DirectionToAngles(AnglesToDirection(h, v), h2, v2);
      EXPECT_NEAR(h2, h, 1e-9);
      EXPECT_NEAR(v2, v, 1e-9);
    }
}

TEST(LightMaths, ThreePointQuaternions) {
  const WorldPt3 o(1, 2, 3);
  // Coinciding points give the identity.
  for (const auto& pair : {std::pair{WorldPt3(2, 2, 3), WorldPt3(2, 2, 3)}, std::pair{o, WorldPt3(5, 5, 5)},
                           std::pair{WorldPt3(5, 5, 5), o}}) {
    const Quaternion q = Quaternion::FromThreePoints(o, pair.first, pair.second);
    EXPECT_EQ(q.w, 1);
    EXPECT_EQ(q.x, 0);
    EXPECT_EQ(q.y, 0);
    EXPECT_EQ(q.z, 0);
  }
  // The quaternion turns origin->a onto origin->b, opposite directions included.
  struct Case {
    WorldPt3 a, b;
  } cases[] = {{{2, 2, 3}, {1, 3, 3}}, {{2, 3, 4}, {0, 2, 3}}, {{2, 2, 3}, {0, 2, 3}},
               {{1, 2, 7}, {1, 2, -1}}, {{3, 5, 3}, {-1, -1, 3}}};
  for (const Case& c : cases) {
    const Quaternion q = Quaternion::FromThreePoints(o, c.a, c.b);
    const double norm = q.w * q.w + q.x * q.x + q.y * q.y + q.z * q.z;
    EXPECT_NEAR(norm, 1, 1e-12);
    ExpectNear(q.Rotate(NormalizedOrSame(c.a - o)), NormalizedOrSame(c.b - o));
  }
}

TEST(LightMaths, RotationIsClockwiseSeenFromTheAxisTip) {
  const Quaternion q = Quaternion::FromAxisAngle(M_PI / 2, WorldPt3(0, 0, 1));
  ExpectNear(q.Rotate(WorldPt3(1, 0, 0)), WorldPt3(0, -1, 0));
  ExpectNear(q.GetAxis(), WorldPt3(0, 0, 1));
  const Quaternion zero = Quaternion::FromAxisAngle(0.7, WorldPt3(0, 0, 0));
  EXPECT_NEAR(zero.w, std::cos(0.35), 1e-15);
  EXPECT_EQ(zero.x + zero.y + zero.z, 0);
  ExpectNear(Quaternion().GetAxis(), WorldPt3(0, 0, 0));
}

TEST(LightMaths, CustomUpFollowsTheSpin) {
  CustomLightRecord r{};
  InitCustomOrientation(r);
  EXPECT_EQ(r.fValue56, 2);
  r.fDirection[0] = 0, r.fDirection[1] = 0, r.fDirection[2] = -1;  // straight down
  UpdateCustomUp(r);
  ExpectNear(WorldPt3(r.fUp[0], r.fUp[1], r.fUp[2]), WorldPt3(1, 0, 0));
  r.fSpin = 90;
  UpdateCustomUp(r);
  // Clockwise seen from the tip of d, which lies below: counter-clockwise
  // seen from above.
  ExpectNear(WorldPt3(r.fUp[0], r.fUp[1], r.fUp[2]), WorldPt3(0, 1, 0));
}

TEST(LightMaths, DirectionValuesKeepTheTypedAngle) {
  const WorldPt3 dragged = AnglesToDirection(30, 60);
  TLightDirectionValues values;
  values.Init(AnglesToDirection(-45, 10));
  values.lockedAngle = 1;  // the horizontal angle was typed
  values.ApplyDraggedDirection(dragged);
  EXPECT_NEAR(values.angles.GetHorizontalAngle(), -45, 1e-9);
  EXPECT_NEAR(values.angles.GetVerticalAngle(), 60, 1e-9);
  values.lockedAngle = 2;
  values.ApplyDraggedDirection(AnglesToDirection(100, -20));
  EXPECT_NEAR(values.angles.GetHorizontalAngle(), 100, 1e-9);
  EXPECT_NEAR(values.angles.GetVerticalAngle(), 60, 1e-9);
  values.lockedAngle = 7;
  values.ApplyDraggedDirection(WorldPt3(0, 0, 1));
  EXPECT_NEAR(values.angles.GetHorizontalAngle(), 100, 1e-9);
  values.lockedAngle = 0;
  values.ApplyDraggedDirection(WorldPt3(0, 0, 5));
  EXPECT_NEAR(values.angles.GetVerticalAngle(), -90, 1e-9);
  ExpectNear(values.angles.direction, WorldPt3(0, 0, 1));
}

}  // namespace
