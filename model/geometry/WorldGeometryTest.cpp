#include "model/geometry/WorldGeometry.h"

#include "model/geometry/Transform.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <cstring>
#include <limits>
#include <numbers>

namespace {

constexpr double kPi = std::numbers::pi;
const double kNaN = std::numeric_limits<double>::quiet_NaN();
const double kInf = std::numeric_limits<double>::infinity();

void ExpectPt(const WorldPt& p, double x, double y) {
  EXPECT_DOUBLE_EQ(p.x, x);
  EXPECT_DOUBLE_EQ(p.y, y);
}

// ---------------------------------------------------------------------------
// Comparison and rounding

TEST(DoublesDiffer, IsTheNegationOfTheToleranceRuleAndTrueForNaN) {
  struct {
    double a, b;
    bool differ;
  } const cases[] = {
      {1e-14, -1e-14, false}, {0.0, 2e-13, true},  {1e6, 1e6 + 1e-8, false},
      {1e6, 1e6 + 1e-6, true}, {kNaN, 1.0, true},   {1.0, kNaN, true},
      {kNaN, kNaN, true},      {-2.5, -2.5, false},
  };
  for (const auto& c : cases) EXPECT_EQ(DoublesDiffer(c.a, c.b), c.differ) << c.a << " vs " << c.b;
}

TEST(ToleranceComparisons, NearlyZeroAndOrderedComparisons) {
  EXPECT_TRUE(IsNearlyZero(1e-13));
  EXPECT_FALSE(IsNearlyZero(1.1e-13));
  EXPECT_TRUE(IsLessOrNearlyEqual(1.0, 2.0));
  EXPECT_TRUE(IsLessOrNearlyEqual(1.0 + 1e-14, 1.0));
  EXPECT_FALSE(IsLessOrNearlyEqual(1.0 + 1e-9, 1.0));
  EXPECT_TRUE(IsGreaterOrNearlyEqual(1.0, 1.0 + 1e-14));
  EXPECT_FALSE(IsGreaterOrNearlyEqual(1.0, 1.0 + 1e-9));
}

TEST(RoundToLong, RoundsHalvesAwayFromZeroAndSaturatesSymmetrically) {
  struct {
    double x;
    int32_t expected;
  } const cases[] = {
      {2.5, 3},           {-2.5, -3},          {2.49, 2},          {-2.49, -2},
      {0.0, 0},           {-0.0, 0},           {0.5, 1},           {-0.5, -1},
      {1e12, 2147483647}, {-1e12, -2147483647}, {2147483647.0, 2147483647},
      {-2147483647.0, -2147483647},           {-2147483648.0, -2147483647},
      {kInf, 2147483647}, {-kInf, -2147483647}, {kNaN, 0},
  };
  for (const auto& c : cases) EXPECT_EQ(RoundToLong(c.x), c.expected) << c.x;
}

TEST(AnglesNearlyEqual, ComparesModuloTwoPiAndRefusesNonFiniteAngles) {
  struct {
    double a, b;
    bool expected;
  } const cases[] = {
      {0.0, 2 * kPi, true},
      {-kPi / 2, 3 * kPi / 2, true},
      {0.0, 2 * kPi - 5e-9, true},   // within 1e-8 of 2 pi counts as 0
      {0.0, 2 * kPi - 1e-6, false},
      {kPi, -kPi, true},
      {7 * kPi, kPi, true},
      {0.1, 0.1 + 2e-8, false},
      {1e20, 1e20, true},            // huge angles end without looping forever
      {kInf, 0.0, false},
      {0.0, -kInf, false},
      {kNaN, kNaN, false},
      {DBL_MIN / 2, 0.0, true},      // subnormal angles are finite
  };
  for (const auto& c : cases) EXPECT_EQ(AnglesNearlyEqual(c.a, c.b), c.expected) << c.a << " vs " << c.b;
}

TEST(NearlyEqualRelative, RelativeMillionthAndAbsoluteAtZero) {
  EXPECT_TRUE(NearlyEqualRelative(1.0, 1.0 + 9e-7));
  EXPECT_FALSE(NearlyEqualRelative(1.0, 1.0 + 2e-6));
  EXPECT_TRUE(NearlyEqualRelative(1000.0, 1000.0009));
  EXPECT_TRUE(NearlyEqualRelative(0.0, 1e-6));
  EXPECT_FALSE(NearlyEqualRelative(0.0, 2e-6));
  EXPECT_FALSE(NearlyEqualRelative(kNaN, 1.0));
}

// ---------------------------------------------------------------------------
// Points

TEST(WorldPt, StoresYFirstAndDefaultsToTheUnsetMarker) {
  WorldPt p;
  EXPECT_EQ(p.x, 1e100);
  EXPECT_EQ(p.y, 1e100);
  p.Set(3, 4);
  double stored[2];
  std::memcpy(stored, &p, sizeof stored);
  EXPECT_EQ(stored[0], 4);  // y first
  EXPECT_EQ(stored[1], 3);
  ExpectPt(WorldPt(3, 4), 3, 4);
}

TEST(WorldPt, ArithmeticAndNormalising) {
  WorldPt p(3, 4);
  ExpectPt(p.Negated(), -3, -4);
  p += WorldPt(1, 1);
  ExpectPt(p, 4, 5);
  p -= WorldPt(1, 1);
  p *= 2;
  ExpectPt(p, 6, 8);
  p /= 2;
  EXPECT_DOUBLE_EQ(p.Length(), 5);
  const WorldPt n = p.GetNormalized();
  ExpectPt(n, 0.6, 0.8);
  ExpectPt(p, 3, 4);  // unchanged
  p.Normalize();
  ExpectPt(p, 0.6, 0.8);
  EXPECT_DOUBLE_EQ(WorldPtDistance(WorldPt(1, 1), WorldPt(4, 5)), 5);
  EXPECT_DOUBLE_EQ(DistanceBetweenCoordinates(1, 1, 5, 4), 5);  // y first
}

TEST(WorldPt, NormalizeLeavesNearlyZeroPointsAlone) {
  for (const WorldPt& start : {WorldPt(0, 0), WorldPt(1e-14, 0), WorldPt(0, -1e-13)}) {
    WorldPt p = start;
    p.Normalize();
    EXPECT_EQ(p.x, start.x);
    EXPECT_EQ(p.y, start.y);
  }
}

TEST(WorldPt, NearlyEqualAndDiffer) {
  EXPECT_TRUE(WorldPt::IsNearlyEqual(WorldPt(1, 2), WorldPt(1 + 1e-14, 2)));
  EXPECT_TRUE(IsNearlyEqual(WorldPt(1, 2), WorldPt(1, 2 - 1e-14)));
  EXPECT_FALSE(WorldPt::IsNearlyEqual(WorldPt(1, 2), WorldPt(1, 2.001)));
  EXPECT_TRUE(WorldPtsDiffer(WorldPt(1, 2), WorldPt(1.001, 2)));
  EXPECT_FALSE(WorldPtsDiffer(WorldPt(1, 2), WorldPt(1, 2)));
  EXPECT_TRUE(WorldPtsDiffer(WorldPt(kNaN, 0), WorldPt(kNaN, 0)));
}

TEST(WorldPt3, OperationsAndProducts) {
  WorldPt3 d;
  EXPECT_EQ(d.x, 1e100);
  EXPECT_EQ(d.z, 1e100);
  WorldPt3 p(1, 2, 3);
  p += WorldPt3(1, 1, 1);
  p *= 2;
  p -= WorldPt3(0, 0, 8);
  p /= 2;
  EXPECT_DOUBLE_EQ(p.x, 2);
  EXPECT_DOUBLE_EQ(p.y, 3);
  EXPECT_DOUBLE_EQ(p.z, 0);
  const WorldPt3 n = p.Negated();
  EXPECT_DOUBLE_EQ(n.y, -3);

  WorldPt3 c;
  CrossProduct(WorldPt3(1, 0, 0), WorldPt3(0, 1, 0), c);
  EXPECT_TRUE(WorldPt3::IsNearlyEqual(c, WorldPt3(0, 0, 1)));
  CrossProduct(WorldPt3(2, 3, 4), WorldPt3(5, 6, 7), c);
  EXPECT_TRUE(WorldPt3::IsNearlyEqual(c, WorldPt3(-3, 6, -3)));
  WorldPt3 a(0, 1, 0);
  CrossProduct(a, WorldPt3(0, 0, 1), a);  // result may be an operand
  EXPECT_TRUE(WorldPt3::IsNearlyEqual(a, WorldPt3(1, 0, 0)));
  EXPECT_DOUBLE_EQ(DotProduct(WorldPt3(1, 2, 3), WorldPt3(4, -5, 6)), 12);
  EXPECT_TRUE(Vector(1e-14, 0, -1e-14).IsZero());
  EXPECT_FALSE(Vector(0, 0, 1e-12).IsZero());
}

// ---------------------------------------------------------------------------
// Rectangles

TEST(WorldRect, EmptyRectangleMarkersAndEmptiness) {
  const WorldRect e;
  EXPECT_EQ(e.top, -DBL_MAX);
  EXPECT_EQ(e.left, DBL_MAX);
  EXPECT_EQ(e.bottom, DBL_MAX);
  EXPECT_EQ(e.right, -DBL_MAX);
  EXPECT_TRUE(e.IsEmpty());

  struct {
    WorldRect r;
    bool empty;
  } const cases[] = {
      {WorldRect(10, 0, 0, 10), false},
      {WorldRect(10, 5, 0, 5), false},     // zero width is not empty
      {WorldRect(3, 0, 3, 10), false},     // zero height is not empty
      {WorldRect(10, 5, 0, 4.999), true},  // right < left, no tolerance
      {WorldRect(0, 0, 1e-300, 10), true}, // top < bottom
  };
  for (const auto& c : cases) EXPECT_EQ(c.r.IsEmpty(), c.empty);
}

TEST(WorldRect, AccessorsOfEmptyRectanglesAnswerZero) {
  const WorldRect e;
  EXPECT_EQ(e.Top(), 0);
  EXPECT_EQ(e.Left(), 0);
  EXPECT_EQ(e.Bottom(), 0);
  EXPECT_EQ(e.Right(), 0);
  EXPECT_EQ(e.Width(), 0);
  EXPECT_EQ(e.Height(), 0);
  ExpectPt(e.Center(), 0, 0);
  ExpectPt(e.TopLeft(), 0, 0);
  ExpectPt(e.BotRight(), 0, 0);
  ExpectPt(e.BotLeft(), 0, 0);
  ExpectPt(e.GetCornerPoint(), 0, 0);

  const WorldRect r(10, -2, 4, 6);
  EXPECT_EQ(r.Width(), 8);
  EXPECT_EQ(r.Height(), 6);
  ExpectPt(r.Center(), 2, 7);
  ExpectPt(r.TopLeft(), -2, 10);
  ExpectPt(r.BotRight(), 6, 4);
  ExpectPt(r.BotLeft(), -2, 4);
  ExpectPt(r.GetCornerPoint(), 6, 10);

  const WorldRect line(10, 5, 0, 5);
  EXPECT_EQ(line.Width(), 0);
  ExpectPt(line.Center(), 5, 5);
}

TEST(WorldRect, OffsetMovesOnlyNonEmptyRectangles) {
  WorldRect r(10, 0, 0, 10);
  r.Offset(WorldPt(1, -2));
  EXPECT_TRUE(r.IsNearlyEqual(WorldRect(8, 1, -2, 11)));
  WorldRect e;
  e.Offset(WorldPt(1, 1));
  EXPECT_EQ(e.left, DBL_MAX);
}

TEST(WorldRect, UnitingHandlesEmptyOperands) {
  const WorldRect a(10, 0, 0, 10);
  const WorldRect b(20, 5, 15, 30);
  const WorldRect e;

  EXPECT_TRUE(a.United(b).IsNearlyEqual(WorldRect(20, 0, 0, 30)));
  EXPECT_TRUE(e.United(a).IsNearlyEqual(a));  // the empty one takes the other
  EXPECT_TRUE(a.United(e).IsNearlyEqual(a));  // an empty argument changes nothing
  EXPECT_TRUE(e.United(e).IsEmpty());

  WorldRect out;
  WorldRect::UnionOf(b, a, out);
  EXPECT_TRUE(out.IsNearlyEqual(WorldRect(20, 0, 0, 30)));
  EXPECT_TRUE(a.IsNearlyEqual(WorldRect(10, 0, 0, 10)));  // operands unchanged

  WorldRect grow;
  grow.UniteWithPoint(WorldPt(3, 4));
  EXPECT_TRUE(grow.IsNearlyEqual(WorldRect(4, 3, 4, 3)));
  grow.UniteWithPoint(WorldPt(-1, 9));
  EXPECT_TRUE(grow.IsNearlyEqual(WorldRect(9, -1, 4, 3)));
}

TEST(WorldRect, IntersectKeepsTheOverlapOrBecomesEmpty) {
  struct {
    WorldRect a, b, expected;
  } const cases[] = {
      {WorldRect(10, 0, 0, 10), WorldRect(15, 5, 5, 15), WorldRect(10, 5, 5, 10)},
      {WorldRect(10, 0, 0, 10), WorldRect(10, 10, 0, 20), WorldRect(10, 10, 0, 10)},  // touching edge
      {WorldRect(10, 0, 0, 10), WorldRect(10, 11, 0, 20), WorldRect()},               // apart
      {WorldRect(10, 0, 0, 10), WorldRect(), WorldRect()},
      {WorldRect(), WorldRect(10, 0, 0, 10), WorldRect()},
  };
  for (const auto& c : cases) {
    WorldRect r = c.a;
    r.Intersect(c.b);
    EXPECT_TRUE(r.IsNearlyEqual(c.expected));
    EXPECT_EQ(r.IsEmpty(), c.expected.IsEmpty());
  }
}

TEST(WorldRect, NearlyEqualTreatsAllEmptyRectanglesAlike) {
  const WorldRect a(10, 0, 0, 10);
  EXPECT_TRUE(a.IsNearlyEqual(WorldRect(10 + 1e-13, 0, 1e-14, 10)));
  EXPECT_FALSE(a.IsNearlyEqual(WorldRect(10, 0, 0, 10.001)));
  EXPECT_TRUE(WorldRect().IsNearlyEqual(WorldRect(0, 5, 0, 1)));  // two empties
  EXPECT_FALSE(WorldRect().IsNearlyEqual(a));
  EXPECT_FALSE(a.IsNearlyEqual(WorldRect()));
  EXPECT_TRUE(WorldRectsNearlyEqual(WorldRect(), WorldRect()));
}

TEST(WorldRect, ContainsPointIncludesEdgesWithinTolerance) {
  const WorldRect r(10, 0, 0, 10);
  struct {
    WorldPt p;
    bool inside;
  } const cases[] = {
      {WorldPt(5, 5), true},       {WorldPt(0, 0), true},          {WorldPt(10, 10), true},
      {WorldPt(10 + 5e-13, 5), true}, {WorldPt(-1e-14, 5), true},  {WorldPt(10.001, 5), false},
      {WorldPt(5, -0.001), false}, {WorldPt(kNaN, 5), false},
  };
  for (const auto& c : cases) EXPECT_EQ(r.ContainsPoint(c.p), c.inside) << c.p.x << "," << c.p.y;
  EXPECT_FALSE(WorldRect().ContainsPoint(WorldPt(0, 0)));
}

TEST(WorldRect, SetCornersAndCornerRectHelpers) {
  WorldRect r;
  r.SetCorners(WorldPt(10, 0), WorldPt(2, 8));
  EXPECT_TRUE(r.IsNearlyEqual(WorldRect(8, 2, 0, 10)));

  EXPECT_TRUE(PointInCornerRect(WorldPt(5, 5), WorldPt(10, 0), WorldPt(0, 10)));
  EXPECT_FALSE(PointInCornerRect(WorldPt(11, 5), WorldPt(10, 0), WorldPt(0, 10)));

  WorldPt tl, br;
  UniteCornerRects(WorldPt(0, 0), WorldPt(1, 1), WorldPt(5, -2), WorldPt(3, 4), tl, br);
  ExpectPt(tl, 0, 4);
  ExpectPt(br, 5, -2);

  EXPECT_TRUE(CornerRectsNearlyEqual(WorldPt(0, 0), WorldPt(1, 1), WorldPt(1, 0), WorldPt(0, 1)));
  EXPECT_FALSE(CornerRectsNearlyEqual(WorldPt(0, 0), WorldPt(1, 1), WorldPt(1, 0), WorldPt(0, 2)));
}

// ---------------------------------------------------------------------------
// Boxes

TEST(WorldCube, EmptyBoxAndUniting) {
  WorldCube e;
  EXPECT_TRUE(e.IsEmpty());
  EXPECT_EQ(e.high.x, -DBL_MAX);
  EXPECT_EQ(e.low.z, DBL_MAX);

  const WorldCube a(WorldPt3(1, 1, 1), WorldPt3(0, 0, 0));
  const WorldCube b(WorldPt3(3, 0.5, 2), WorldPt3(2, -1, 1.5));
  const WorldCube u = WorldCube::United(a, b);
  EXPECT_TRUE(WorldPt3::IsNearlyEqual(u.high, WorldPt3(3, 1, 2)));
  EXPECT_TRUE(WorldPt3::IsNearlyEqual(u.low, WorldPt3(0, -1, 0)));
  EXPECT_TRUE(WorldPt3::IsNearlyEqual(WorldCube::United(e, a).high, a.high));
  EXPECT_TRUE(WorldPt3::IsNearlyEqual(WorldCube::United(a, e).low, a.low));

  WorldCube p;
  p.UniteWithPoint(1, 2, 3);
  EXPECT_FALSE(p.IsEmpty());
  EXPECT_TRUE(WorldPt3::IsNearlyEqual(p.high, p.low));
  p.UniteWithPoint(WorldPt3(-1, 5, 3));
  EXPECT_TRUE(WorldPt3::IsNearlyEqual(p.high, WorldPt3(1, 5, 3)));
  EXPECT_TRUE(WorldPt3::IsNearlyEqual(p.low, WorldPt3(-1, 2, 3)));

  // Any single axis reversed makes the box empty.
  EXPECT_TRUE(WorldCube(WorldPt3(1, 1, 0), WorldPt3(0, 0, 0.5)).IsEmpty());
}

TEST(WorldCube, SetCornersOrdersEveryAxisAndNeverEmptiesAFlatBox) {
  WorldCube c;
  c.SetCorners(WorldPt3(5, 0, 1), WorldPt3(1, 4, 1));
  EXPECT_TRUE(WorldPt3::IsNearlyEqual(c.high, WorldPt3(5, 4, 1)));
  EXPECT_TRUE(WorldPt3::IsNearlyEqual(c.low, WorldPt3(1, 0, 1)));
  // Nearly equal values with the second slightly smaller: still a flat box.
  c.SetCorners(WorldPt3(0, 0, 1.0), WorldPt3(1, 1, 1.0 - 1e-15));
  EXPECT_FALSE(c.IsEmpty());
  EXPECT_EQ(c.high.z, 1.0);
}

TEST(WorldCube, SetOrderedCornersLeavesReversedAxesAlone) {
  WorldCube c(WorldPt3(9, 9, 9), WorldPt3(-9, -9, -9));
  c.SetOrderedCorners(WorldPt3(0, 5, 1), WorldPt3(2, 1, 1 - 1e-15));
  EXPECT_EQ(c.low.x, 0);
  EXPECT_EQ(c.high.x, 2);
  EXPECT_EQ(c.high.y, 9);  // p.y exceeds q.y: axis left as it was
  EXPECT_EQ(c.low.y, -9);
  EXPECT_FALSE(c.IsEmpty());  // the nearly equal z axis stays ordered
  EXPECT_DOUBLE_EQ(c.high.z, 1);
}

// ---------------------------------------------------------------------------
// Quads

TEST(WorldQuad, FromRectCornersBoundsAndMirroring) {
  const WorldQuad q = WorldQuad::FromRect(WorldRect(10, 0, 4, 6));
  ExpectPt(q.corner[0], 0, 10);
  ExpectPt(q.corner[1], 6, 10);
  ExpectPt(q.corner[2], 0, 4);
  ExpectPt(q.corner[3], 6, 4);
  EXPECT_FALSE(q.IsEmpty());
  EXPECT_FALSE(q.IsMirrored());
  ExpectPt(q.Center(), 3, 7);
  WorldRect b;
  GetQuadBounds(q, b);
  EXPECT_TRUE(b.IsNearlyEqual(WorldRect(10, 0, 4, 6)));

  WorldQuad mirrored = q;
  TransformMatrix m;
  MakeMirrorThroughPoint(2, WorldPt(0, 0), m);
  TransformRectCorners(mirrored, m);
  EXPECT_TRUE(mirrored.IsMirrored());
}

TEST(WorldQuad, EmptyQuads) {
  WorldQuad d;
  EXPECT_TRUE(d.IsEmpty());
  const WorldQuad q = WorldQuad::FromRect(WorldRect());
  EXPECT_TRUE(q.IsEmpty());
  EXPECT_FALSE(q.IsMirrored());
  WorldRect b(1, 1, 1, 1);
  GetQuadBounds(q, b);
  EXPECT_TRUE(b.IsEmpty());
  WorldQuad c = WorldQuad::FromRect(WorldRect(1, 0, 0, 1));
  c.SetEmpty();
  EXPECT_TRUE(c.IsEmpty());
}

TEST(WorldQuad, UniteAlignedFollowsTheFirstQuadsAxes) {
  const WorldQuad a = WorldQuad::FromRect(WorldRect(10, 0, 0, 10));
  const WorldQuad b = WorldQuad::FromRect(WorldRect(20, 5, 15, 30));
  WorldQuad u = WorldQuad::UniteAligned(a, b);
  WorldRect bounds;
  GetQuadBounds(u, bounds);
  EXPECT_TRUE(bounds.IsNearlyEqual(WorldRect(20, 0, 0, 30)));
  ExpectPt(u.corner[0], 0, 20);
  ExpectPt(u.corner[3], 30, 0);
  EXPECT_FALSE(u.IsMirrored());

  // A rotated first quad keeps its orientation.
  TransformMatrix rot;
  MakeRotationAboutAxis(3, 45, WorldPt3(0, 0, 0), rot);
  WorldQuad ra = a;
  TransformRectCorners(ra, rot);
  WorldQuad ru = ra;
  ru.Unite(WorldQuad::FromRect(WorldRect(5.5, -0.5, 4.5, 0.5)));  // already inside
  for (int i = 0; i < 4; ++i) EXPECT_TRUE(WorldPt::IsNearlyEqual(ru.corner[i], ra.corner[i])) << i;

  EXPECT_TRUE(WorldPt::IsNearlyEqual(WorldQuad::UniteAligned(WorldQuad(), b).corner[0], b.corner[0]));
  EXPECT_TRUE(WorldPt::IsNearlyEqual(WorldQuad::UniteAligned(a, WorldQuad()).corner[3], a.corner[3]));
}

TEST(WorldQuad, UniteAlignedWithADegenerateFirstQuadUsesThePlanAxes) {
  WorldQuad point;
  for (WorldPt& c : point.corner) c.Set(1, 1);
  const WorldQuad u = WorldQuad::UniteAligned(point, WorldQuad::FromRect(WorldRect(3, 2, 2, 4)));
  WorldRect bounds;
  GetQuadBounds(u, bounds);
  EXPECT_TRUE(bounds.IsNearlyEqual(WorldRect(3, 1, 1, 4)));
}

// ---------------------------------------------------------------------------
// Byte order

TEST(ByteOrder, SwapsReverseEachDoubleAndUndoThemselves) {
  WorldRect r(1.5, -2.25, 3e10, 4e-10);
  const WorldRect original = r;
  SwapWorldRectBytes(r);
  unsigned char bytes[32], expected[32];
  std::memcpy(bytes, &r, 32);
  std::memcpy(expected, &original, 32);
  for (int d = 0; d < 4; ++d) {
    for (int i = 0; i < 8; ++i) EXPECT_EQ(bytes[8 * d + i], expected[8 * d + 7 - i]);
  }
  SwapWorldRectBytes(r);
  EXPECT_EQ(std::memcmp(&r, &original, 32), 0);

  // Big-endian 1.0 is 3F F0 00 .. 00.
  const unsigned char bigEndianOne[8] = {0x3F, 0xF0, 0, 0, 0, 0, 0, 0};
  WorldPt3 p;
  for (int i = 0; i < 3; ++i) std::memcpy(reinterpret_cast<unsigned char*>(&p) + 8 * i, bigEndianOne, 8);
  SwapWorldPt3(&p);
  EXPECT_EQ(p.x, 1.0);
  EXPECT_EQ(p.y, 1.0);
  EXPECT_EQ(p.z, 1.0);
}

TEST(ByteOrder, EveryTypeSwapsAllItsDoubles) {
  auto roundTrip = [](auto value, auto swap, size_t count) {
    auto v = value;
    swap(v);
    // Every double changed (none of the values is a byte palindrome)...
    for (size_t i = 0; i < count; ++i) {
      EXPECT_NE(std::memcmp(reinterpret_cast<unsigned char*>(&v) + 8 * i,
                            reinterpret_cast<unsigned char*>(&value) + 8 * i, 8), 0) << i;
    }
    swap(v);
    EXPECT_EQ(std::memcmp(&v, &value, sizeof v), 0);
  };
  roundTrip(WorldPt(1.25, 2.5), SwapWorldPtBytes, 2);
  roundTrip(WorldPt3(1.25, 2.5, 3.75), SwapWorldPt3Bytes, 3);
  roundTrip(WorldCube(WorldPt3(1.25, 2.5, 3.75), WorldPt3(-1.25, -2.5, -3.75)), SwapWorldCubeBytes, 6);
  roundTrip(PlanarFrame(WorldPt3(7.5, 8.5, 9.5), WorldPt3(1.5, 2.5, 3.5), WorldPt3(4.5, 5.5, 6.5),
                        WorldPt3(-1.5, -2.5, -3.5)),
            SwapPlanarFrameBytes, 12);
  TransformMatrix m;
  for (int i = 0; i < 12; ++i) m.m[i] = 1.5 + i;
  roundTrip(m, SwapTransformMatrixBytes, 12);
  roundTrip(m, [](TransformMatrix& t) { SwapTransform(&t); }, 12);
}

}  // namespace
