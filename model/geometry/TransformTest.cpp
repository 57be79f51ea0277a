#include "model/geometry/Transform.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

void ExpectPt3(const WorldPt3& p, double x, double y, double z, double tol = 1e-12) {
  EXPECT_NEAR(p.x, x, tol);
  EXPECT_NEAR(p.y, y, tol);
  EXPECT_NEAR(p.z, z, tol);
}

void ExpectPt(const WorldPt& p, double x, double y, double tol = 1e-12) {
  EXPECT_NEAR(p.x, x, tol);
  EXPECT_NEAR(p.y, y, tol);
}

WorldPt3 Apply(const TransformMatrix& m, const WorldPt3& p) {
  WorldPt3 out;
  ApplyMatrixToWorldPt3(p, m, out);
  return out;
}

TransformMatrix Translation(double dx, double dy, double dz) {
  TransformMatrix m;
  InitIdentityTransform(m);
  return TranslateTransform(m, dx, dy, dz);
}

TransformMatrix Rotation(short code, double angle) {
  TransformMatrix m;
  MakeAxisAngleRotation(code, angle, m);
  return m;
}

// A general affine matrix with a non-orthonormal rotation part.
TransformMatrix Skewed() {
  TransformMatrix m;
  const double v[12] = {2, 0.5, 0, -1, 3, 0.25, 0.5, 0, 1.5, 7, -3, 2};
  for (int i = 0; i < 12; ++i) m.m[i] = v[i];
  return m;
}

// ---------------------------------------------------------------------------

TEST(Transform, IdentityForms) {
  TransformMatrix m;
  for (double& v : m.m) v = 5;
  SetIdentityTransform(m);
  EXPECT_TRUE(IsIdentityTransform(m));
  EXPECT_TRUE(IsIdentityTransform(*IdentityTransform()));
  EXPECT_TRUE(IsIdentityTransform(TransformMatrix()));
  double m16[16];
  Identity4x4(m16);
  for (int i = 0; i < 16; ++i) EXPECT_EQ(m16[i], (i % 5 == 0) ? 1.0 : 0.0) << i;

  TransformMatrix t = *IdentityTransform();
  t.m[11] = 1e-300;
  EXPECT_FALSE(IsIdentityTransform(t));  // no tolerance
}

TEST(Transform, RowVectorConventionAndTranslation) {
  const TransformMatrix m = Skewed();
  const WorldPt3 p = Apply(m, WorldPt3(1, 2, 3));
  // x' = x*m0 + y*m3 + z*m6 + m9 ...
  ExpectPt3(p, 1 * 2 + 2 * -1 + 3 * 0.5 + 7, 1 * 0.5 + 2 * 3 + 0 - 3, 0 + 2 * 0.25 + 3 * 1.5 + 2);
  WorldPt3 same;
  TransformPoint(WorldPt3(1, 2, 3), m, same);
  ExpectPt3(same, p.x, p.y, p.z, 0);
  WorldPt flat;
  TransformPointTo2D(WorldPt3(1, 2, 3), m, flat);
  ExpectPt(flat, p.x, p.y, 0);
  WorldPt p2;
  TransformPoint2D(WorldPt(1, 2), m, p2);
  ExpectPt(p2, 1 * 2 + 2 * -1 + 7, 1 * 0.5 + 2 * 3 - 3);
  Vector v;
  VectorTimesRotation(Vector(1, 2, 3), m, v);
  ExpectPt3(v, p.x - 7, p.y + 3, p.z - 2);
}

TEST(Transform, PrincipalRotationsByQuarterTurnsAreExact) {
  struct {
    short code;
    WorldPt3 in, out;
  } const cases[] = {
      {3, WorldPt3(1, 0, 0), WorldPt3(0, 1, 0)},
      {1, WorldPt3(0, 1, 0), WorldPt3(0, 0, 1)},
      {2, WorldPt3(0, 0, 1), WorldPt3(1, 0, 0)},
      {7, WorldPt3(1, 2, 3), WorldPt3(1, 2, 3)},  // unknown code: identity
  };
  for (const auto& c : cases) {
    const WorldPt3 p = Apply(Rotation(c.code, 90), c.in);
    EXPECT_EQ(p.x, c.out.x) << c.code;
    EXPECT_EQ(p.y, c.out.y) << c.code;
    EXPECT_EQ(p.z, c.out.z) << c.code;
  }
  const TransformMatrix half = Rotation(3, 180);
  EXPECT_EQ(half.m[0], -1);
  EXPECT_EQ(half.m[1], 0);
}

TEST(Transform, RotationAboutVectorMatchesPrincipalRotationsAndRightHandRule) {
  TransformMatrix m;
  MakeRotationAboutVector(Vector(0, 0, 2), 90, m);  // axis length does not matter
  ExpectPt3(Apply(m, WorldPt3(1, 0, 0)), 0, 1, 0);
  MakeRotationAboutVector(Vector(1, 0, 0), 30, m);
  const TransformMatrix principal = Rotation(1, 30);
  for (int i = 0; i < 12; ++i) EXPECT_NEAR(m.m[i], principal.m[i], 1e-15) << i;
  MakeRotationAboutVector(Vector(1, 1, 1), 120, m);  // cycles the axes
  ExpectPt3(Apply(m, WorldPt3(1, 0, 0)), 0, 1, 0);
  EXPECT_TRUE(IsOrthonormalRotation(m));
}

TEST(Transform, RotationByZeroIsTheIdentityEvenForAZeroAxis) {
  TransformMatrix m = Skewed();
  MakeRotationAboutVector(Vector(0, 0, 0), 0, m);
  EXPECT_TRUE(IsIdentityTransform(m));
  MakeRotationAboutVector(Vector(3, -4, 5), 0, m);
  EXPECT_TRUE(IsIdentityTransform(m));
}

TEST(Transform, MultiplyAppliesTheFirstOperandFirst) {
  TransformMatrix out;
  MultiplyTransforms(out, Translation(1, 0, 0), Rotation(3, 90));
  ExpectPt3(Apply(out, WorldPt3(0, 0, 0)), 0, 1, 0);
  MultiplyTransforms(out, Rotation(3, 90), Translation(1, 0, 0));
  ExpectPt3(Apply(out, WorldPt3(0, 0, 0)), 1, 0, 0);

  // Equal to applying one after the other, also when out is an operand.
  const TransformMatrix a = Skewed(), b = Rotation(2, 33);
  TransformMatrix inPlace = a;
  MultiplyTransforms(inPlace, inPlace, b);
  const WorldPt3 p(0.3, -2, 5);
  const WorldPt3 expected = Apply(b, Apply(a, p));
  ExpectPt3(Apply(inPlace, p), expected.x, expected.y, expected.z, 1e-12);
}

TEST(Transform, InverseUndoesGeneralAffineMatrices) {
  for (const TransformMatrix& m : {Skewed(), Rotation(1, 17), Translation(4, 5, 6)}) {
    TransformMatrix inv;
    EXPECT_TRUE(InvertTransform(m, inv));
    TransformMatrix product;
    MultiplyTransforms(product, m, inv);
    const double identity[12] = {1, 0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0};
    for (int i = 0; i < 12; ++i) EXPECT_NEAR(product.m[i], identity[i], 1e-12) << i;
  }
}

TEST(Transform, SingularMatricesAreLeftAsTheyAre) {
  TransformMatrix zeroRow = Skewed();
  zeroRow.m[3] = zeroRow.m[4] = zeroRow.m[5] = 0;
  TransformMatrix out;
  EXPECT_FALSE(InvertTransform(zeroRow, out));
  for (int i = 0; i < 12; ++i) EXPECT_EQ(out.m[i], zeroRow.m[i]) << i;

  TransformMatrix zero;
  for (double& v : zero.m) v = 0;
  EXPECT_FALSE(InvertTransform(zero, out));

  // Nearly dependent rows (determinant negligible against its terms).
  TransformMatrix nearly;
  const double v[12] = {1, 2, 3, 2, 4, 6 + 1e-15, 0, 0, 1, 0, 0, 0};
  for (int i = 0; i < 12; ++i) nearly.m[i] = v[i];
  EXPECT_FALSE(InvertTransform(nearly, out));

  double in[16], result[16];
  TransformTo4x4(zeroRow, in);
  for (double& r : result) r = 42;
  EXPECT_FALSE(Invert4x4(in, result));
  for (double r : result) EXPECT_EQ(r, 42);  // not written

  // A small but well-conditioned matrix is not singular.
  TransformMatrix tiny;
  InitIdentityTransform(tiny);
  tiny.m[0] = tiny.m[4] = tiny.m[8] = 1e-6;
  EXPECT_TRUE(InvertTransform(tiny, out));
  EXPECT_NEAR(out.m[0], 1e6, 1e-3);
}

TEST(Transform, FourByFourRoundTrip) {
  const TransformMatrix m = Skewed();
  double m16[16];
  TransformTo4x4(m, m16);
  EXPECT_EQ(m16[3], 0);
  EXPECT_EQ(m16[7], 0);
  EXPECT_EQ(m16[11], 0);
  EXPECT_EQ(m16[15], 1);
  EXPECT_EQ(m16[12], 7);
  TransformMatrix back;
  m16[15] = 99;  // the fourth column is ignored
  TransformFrom4x4(m16, back);
  for (int i = 0; i < 12; ++i) EXPECT_EQ(back.m[i], m.m[i]);
}

TEST(Transform, RotationsAboutPointsAndMirrors) {
  TransformMatrix m;
  MakeRotationAboutAxis(3, 90, WorldPt3(1, 1, 0), m);
  ExpectPt3(Apply(m, WorldPt3(2, 1, 5)), 1, 2, 5);
  ExpectPt3(Apply(m, WorldPt3(1, 1, 0)), 1, 1, 0);  // the centre stays

  // Replace: x by 90, then z by 90 about (0, 0, 1).
  TransformMatrix r = Skewed();
  RotateTransformAboutPoint(r, 1, 3, 0, 90, 90, 45, WorldPt3(0, 0, 1), true);
  ExpectPt3(Apply(r, WorldPt3(0, 1, 1)), 0, 0, 2);
  ExpectPt3(Apply(r, WorldPt3(1, 0, 1)), 0, 1, 1);

  // Combine: the rotation is applied after the existing transform.
  TransformMatrix c = Translation(1, 0, 0);
  RotateTransformAboutPoint(c, 3, 0, 0, 90, 0, 0, WorldPt3(0, 0, 0), false);
  ExpectPt3(Apply(c, WorldPt3(0, 0, 0)), 0, 1, 0);

  TransformMatrix plan = Translation(0, 0, 3);
  RotateTransformInPlan(180, WorldPt(1, 0), plan);
  ExpectPt3(Apply(plan, WorldPt3(0, 0, 0)), 2, 0, 3);

  struct {
    short code;
    WorldPt in, out;
  } const mirrors[] = {
      {2, WorldPt(5, 7), WorldPt(-3, 7)},  // x reversed about x = 1
      {1, WorldPt(5, 7), WorldPt(5, -3)},  // y reversed about y = 2
      {0, WorldPt(5, 7), WorldPt(5, 7)},
  };
  for (const auto& mc : mirrors) {
    MakeMirrorThroughPoint(mc.code, WorldPt(1, 2), m);
    WorldPt out;
    TransformPoint2D(mc.in, m, out);
    ExpectPt(out, mc.out.x, mc.out.y);
  }
}

TEST(Transform, InverseApplicationsOfOrthonormalTransforms) {
  TransformMatrix m;
  MakeRotationAboutAxis(3, 30, WorldPt3(2, -1, 4), m);
  TranslateTransform(m, 1, 2, 3);
  const WorldPt3 p(3, 4, 5);
  WorldPt3 back;
  InverseTransformPoint(Apply(m, p), m, back);
  ExpectPt3(back, 3, 4, 5);

  WorldPt p2;
  TransformPoint2D(WorldPt(3, 4), m, p2);
  InverseTransformPoint2D(p2, m, p2);
  ExpectPt(p2, 3, 4);

  Vector v, w;
  VectorTimesRotation(Vector(1, 2, 3), m, v);
  RotationTimesVector(v, m, w);
  ExpectPt3(w, 1, 2, 3);
  WorldPt r2;
  RotationTimesVector2D(WorldPt(1, 0), Rotation(3, 90), r2);
  ExpectPt(r2, 0, -1);
}

TEST(Transform, QuadsAndRectangles) {
  const TransformMatrix rot = Rotation(3, 90);
  WorldQuad q;
  TransformRectToQuad(rot, WorldRect(2, 0, 0, 4), q);
  ExpectPt(q.corner[0], -2, 0);  // top-left (0, 2)
  ExpectPt(q.corner[3], 0, 4);   // bottom-right (4, 0)
  EXPECT_FALSE(q.IsMirrored());

  WorldQuad untouched = WorldQuad::FromRect(WorldRect(1, 0, 0, 1));
  TransformRectToQuad(rot, WorldRect(), untouched);
  ExpectPt(untouched.corner[0], 0, 1);

  WorldQuad back = q;
  back.InverseTransform(rot);
  ExpectPt(back.corner[0], 0, 2);
  ExpectPt(back.corner[3], 4, 0);

  WorldQuad empty;
  TransformRectCorners(empty, Translation(5, 5, 0));
  EXPECT_TRUE(empty.IsEmpty());
  empty.InverseTransform(Translation(5, 5, 0));
  EXPECT_TRUE(empty.IsEmpty());

  // Completing a rectangle turned by 90 degrees from two opposite corners.
  WorldQuad d;
  d.SetFromDiagonal(WorldPt(0, 0), WorldPt(-2, 4), rot);
  ExpectPt(d.corner[0], -2, 0);
  ExpectPt(d.corner[1], -2, 4);
  ExpectPt(d.corner[2], 0, 0);
  ExpectPt(d.corner[3], 0, 4);
}

TEST(Transform, CubeCorners) {
  WorldCube out;
  const WorldCube empty;
  TransformWorldCubeCorners(empty, Rotation(3, 45), out);
  EXPECT_TRUE(out.IsEmpty());
  EXPECT_EQ(out.high.x, empty.high.x);

  const WorldCube box(WorldPt3(1, 1, 1), WorldPt3(-1, -1, 0));
  TransformWorldCubeCorners(box, Rotation(3, 45), out);
  const double r = std::sqrt(2.0);
  ExpectPt3(out.high, r, r, 1);
  ExpectPt3(out.low, -r, -r, 0);

  WorldCube inPlace = box;
  TransformWorldCubeCorners(inPlace, Translation(1, 2, 3), inPlace);
  ExpectPt3(inPlace.high, 2, 3, 4);
  ExpectPt3(inPlace.low, 0, 1, 3);
}

TEST(Transform, OrthonormalRotationTestsAndGramSchmidt) {
  EXPECT_TRUE(IsOrthonormalRotation(Rotation(2, 37)));
  TransformMatrix mirror;
  MakeMirrorThroughPoint(2, WorldPt(0, 0), mirror);
  EXPECT_TRUE(IsOrthonormalRotation(mirror));  // |det| = 1
  EXPECT_FALSE(IsOrthonormalRotation(Skewed()));
  TransformMatrix scaled = Rotation(1, 10);
  for (int i = 0; i < 9; ++i) scaled.m[i] *= 1.001;
  EXPECT_FALSE(IsOrthonormalRotation(scaled));

  TransformMatrix m = Skewed();
  OrthonormalizeRotation(m);
  EXPECT_TRUE(IsOrthonormalRotation(m));
  ExpectPt3(WorldPt3(m.m[0], m.m[1], m.m[2]), 2 / std::sqrt(4.25), 0.5 / std::sqrt(4.25), 0);
  EXPECT_EQ(m.m[9], 7);  // translation untouched
}

TEST(Transform, VectorHelpers) {
  Vector v;
  NormalizeVector(Vector(0, 3, 4), v);
  ExpectPt3(v, 0, 0.6, 0.8);
  NormalizeVector(Vector(1e-14, 0, 0), v);
  EXPECT_EQ(v.x, 1e-14);  // zero vectors stay
  DivideVector(Vector(2, 4, 6), v, 2);
  ExpectPt3(v, 1, 2, 3);
  AbsVector(Vector(-1, 2, -3), v);
  ExpectPt3(v, 1, 2, 3);
}

TEST(Transform, OrthonormalFrames) {
  struct {
    Vector a, b;
    bool ok;
  } const cases[] = {
      {Vector(1, 0, 0), Vector(1, 0.001, 0), false},  // nearly parallel
      {Vector(1, 0, 0), Vector(-1, 0, 0), false},
      {Vector(0, 0, 0), Vector(0, 1, 0), false},
      {Vector(1, 0, 0), Vector(0, 0, 1e-14), false},
      {Vector(1, 0, 0), Vector(1, 1, 0), true},
  };
  for (const auto& c : cases) {
    Vector a = c.a, b = c.b, n;
    EXPECT_EQ(MakeOrthonormalFrame(a, b, n, false), c.ok);
  }

  Vector a(1, 0, 0), b(1, 1, 0), n;
  ASSERT_TRUE(MakeOrthonormalFrame(a, b, n, false));
  ExpectPt3(b, 0, 1, 0);
  ExpectPt3(n, 0, 0, 1);
  a.Set(1, 1, 0);
  b.Set(0, 2, 0);
  ASSERT_TRUE(MakeOrthonormalFrame(a, b, n, true));
  ExpectPt3(b, 0, 1, 0);
  ExpectPt3(a, 1, 0, 0);
  ExpectPt3(n, 0, 0, 1);
}

TEST(Transform, FramesFromTwoDirections) {
  TransformMatrix r;
  ASSERT_TRUE(MakeFrameFromXAndY(Vector(2, 0, 0), Vector(1, 1, 0), r));
  EXPECT_TRUE(IsOrthonormalRotation(r));
  // Columns x, y, z: the x axis is column 0.
  ExpectPt3(WorldPt3(r.m[0], r.m[3], r.m[6]), 1, 0, 0);
  ExpectPt3(WorldPt3(r.m[1], r.m[4], r.m[7]), 0, 1, 0);
  ExpectPt3(WorldPt3(r.m[2], r.m[5], r.m[8]), 0, 0, 1);

  ASSERT_TRUE(MakeFrameFromZAndX(Vector(0, 0, 3), Vector(1, 0, 1), r));
  ExpectPt3(WorldPt3(r.m[0], r.m[3], r.m[6]), 1, 0, 0);
  ExpectPt3(WorldPt3(r.m[1], r.m[4], r.m[7]), 0, 1, 0);
  ExpectPt3(WorldPt3(r.m[2], r.m[5], r.m[8]), 0, 0, 1);

  ASSERT_TRUE(MakeFrameFromZAndY(Vector(0, 0, 1), Vector(0, 1, 1), r));
  ExpectPt3(WorldPt3(r.m[0], r.m[3], r.m[6]), 1, 0, 0);
  ExpectPt3(WorldPt3(r.m[1], r.m[4], r.m[7]), 0, 1, 0);
  ExpectPt3(WorldPt3(r.m[2], r.m[5], r.m[8]), 0, 0, 1);

  // Failure writes nothing.
  TransformMatrix keep = Skewed();
  EXPECT_FALSE(MakeFrameFromXAndY(Vector(1, 0, 0), Vector(2, 0, 0), keep));
  EXPECT_FALSE(MakeFrameFromZAndX(Vector(0, 0, 0), Vector(1, 0, 0), keep));
  EXPECT_FALSE(MakeFrameFromZAndY(Vector(0, 0, 1), Vector(0, 0, -1), keep));
  for (int i = 0; i < 12; ++i) EXPECT_EQ(keep.m[i], Skewed().m[i]);
}

TEST(Transform, LinesAndPlanes) {
  WorldPt3 hit;
  double t = 0;
  // A line lying in a horizontal plane never meets it.
  EXPECT_FALSE(IntersectLineWithPlane(WorldPt3(0, 0, 0), Vector(0, 0, 1),
                                      WorldLine3{WorldPt3(0, 0, 5), Vector(1, 1, 0)}, &hit, &t));
  ASSERT_TRUE(IntersectLineWithPlane(WorldPt3(0, 0, 2), Vector(0, 0, 1),
                                     WorldLine3{WorldPt3(1, 1, 5), Vector(0, 0, -2)}, &hit, &t));
  ExpectPt3(hit, 1, 1, 2);
  EXPECT_DOUBLE_EQ(t, 3);  // the direction is normalised first
  EXPECT_TRUE(IntersectLineWithPlane(WorldPt3(0, 0, 2), Vector(0, 0, 1),
                                     WorldLine3{WorldPt3(1, 1, 5), Vector(0, 1, 1)}, nullptr, nullptr));

  const PlanarFrame frame(WorldPt3(0, 0, 0), WorldPt3(1, 0, 0), WorldPt3(0, 1, 0), WorldPt3(0, 0, 1));
  ASSERT_TRUE(IntersectLineWithPlanarFrame(frame, WorldLine3{WorldPt3(-4, 1, 1), Vector(1, 0, 0)}, &hit, nullptr));
  ExpectPt3(hit, 0, 1, 1);
}

TEST(Transform, PlaneFramesAndTheirTransforms) {
  const PlanarFrameTransforms ground;
  EXPECT_TRUE(IsIdentityTransform(ground.worldToLocal));
  EXPECT_TRUE(IsIdentityTransform(ground.localToWorld));
  ExpectPt3(ground.frame.normal, 0, 0, 1);

  // A vertical plane through (1, 2, 3) facing +x: local x along world y, local
  // y along world z.
  const PlanarFrame wall(WorldPt3(1, 2, 3), WorldPt3(1, 0, 0), WorldPt3(0, 1, 0), WorldPt3(0, 0, 1));
  const PlanarFrameTransforms t(wall);
  ExpectPt3(Apply(t.worldToLocal, WorldPt3(4, 7, 8)), 5, 5, 3);
  ExpectPt3(Apply(t.localToWorld, WorldPt3(5, 5, 3)), 4, 7, 8);

  PlanarFrame back;
  LocalTransformToPlanarFrame(t.worldToLocal, back);
  ExpectPt3(back.origin, 1, 2, 3);
  ExpectPt3(back.normal, 1, 0, 0);
  ExpectPt3(back.xAxis, 0, 1, 0);
  ExpectPt3(back.yAxis, 0, 0, 1);

  const PlanarFrameTransforms fromMatrix(t.worldToLocal);
  ExpectPt3(fromMatrix.frame.origin, 1, 2, 3);
  ExpectPt3(Apply(fromMatrix.localToWorld, WorldPt3(0, 0, 0)), 1, 2, 3);

  const PlanarFrameWorldToLocal shortForm(wall);
  ExpectPt3(Apply(shortForm.worldToLocal, WorldPt3(1, 2, 3)), 0, 0, 0);
  const PlanarFrameWorldToLocal shortFromMatrix(t.worldToLocal);
  ExpectPt3(shortFromMatrix.frame.xAxis, 0, 1, 0);
}

}  // namespace
