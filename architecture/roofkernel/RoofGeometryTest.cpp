#include "architecture/roofkernel/RoofGeometry.h"

#include <gtest/gtest.h>

#include <cmath>

namespace roofkernel {
namespace {

void ExpectPoint(const POINT& p, double x, double y, double z, double tol = 1e-12)
{
    EXPECT_NEAR(p.x, x, tol);
    EXPECT_NEAR(p.y, y, tol);
    EXPECT_NEAR(p.z, z, tol);
}

TEST(RoofGeometry, VectorsNormaliseWhenBuiltFromComponents)
{
    EXPECT_EQ(VECTOR(1e-10, 0, 0), kZeroVector);
    const VECTOR v(3, 4, 0);
    EXPECT_DOUBLE_EQ(v.x, 0.6);
    EXPECT_DOUBLE_EQ(v.y, 0.8);
    // Arithmetic results keep their length.
    EXPECT_DOUBLE_EQ((POINT(3, 4, 0) - POINT()).Length(), 5);
    EXPECT_EQ(kUnitX.Cross(kUnitY), kUnitZ);
    EXPECT_TRUE(VECTOR::Raw(2, 0, 0).IsParallel(kUnitX));
    EXPECT_TRUE(VECTOR::Raw(-2, 0, 0).IsAntiParallel(kUnitX));
    EXPECT_TRUE(kUnitZ.IsVertical());
    EXPECT_TRUE(kUnitX.IsHorizontal());
}

TEST(RoofGeometry, AngleAboutAnAxis)
{
    EXPECT_DOUBLE_EQ(AngleAbout(kUnitX, kUnitY, kUnitZ), 90);
    EXPECT_DOUBLE_EQ(AngleAbout(kUnitY, kUnitX, kUnitZ), 270);
    EXPECT_DOUBLE_EQ(AngleAbout(kUnitX, kUnitX, kUnitZ), 180);
}

TEST(RoofGeometry, CircleThroughThreePoints)
{
    POINT c;
    EXPECT_NEAR(CircleThroughPoints(POINT(1, 0, 0), POINT(0, 1, 0), POINT(-1, 0, 0), c), 1, 1e-12);
    ExpectPoint(c, 0, 0, 0);
    EXPECT_EQ(CircleThroughPoints(POINT(0, 0, 0), POINT(1, 1, 0), POINT(2, 2, 0), c), -1);
    EXPECT_EQ(CircleThroughPoints(POINT(0, 0, 0), POINT(0, 0, 0), POINT(2, 2, 0), c), -1);

    const CIRCLE arc = CIRCLE::Bare(POINT(1, 0, 0), POINT(0, 1, 0), POINT(-1, 0, 0));
    EXPECT_DOUBLE_EQ(arc.SweepAngle(), 180);
    EXPECT_DOUBLE_EQ(arc.StartAngle(), 0);
    EXPECT_DOUBLE_EQ(arc.EndAngle(), 180);
    EXPECT_NEAR(arc.Length(), kPi, 1e-12);
    // The arc's midpoint between start and end, through the through point.
    ExpectPoint(ArcMidpoint(POINT(1, 0, 0), POINT(0, 1, 0), POINT(-1, 0, 0), POINT()), 0, 1, 0);
    ExpectPoint(ArcMidpoint(POINT(1, 0, 0), POINT(0, -1, 0), POINT(-1, 0, 0), POINT()), 0, -1, 0);
}

TEST(RoofGeometry, CurveTests)
{
    LINE a = LINE::Bare(POINT(0, 0, 0), POINT(2, 0, 0));
    LINE back = LINE::Bare(POINT(2, 0, 0), POINT(0, 0, 0));
    LINE nearly = LINE::Bare(POINT(0, 0.000001, 0), POINT(2, 0, 0));
    EXPECT_EQ(SameLine(a, back), 2);
    EXPECT_EQ(SameLine(a, a), 1);
    EXPECT_EQ(SameLine(a, nearly), 1);
    a.Reverse();
    ExpectPoint(a.start, 2, 0, 0);
    a.Reverse();

    // Segments meeting only at a shared end do not cross; an X does.
    EXPECT_EQ(SegmentsCross(a, LINE::Bare(POINT(2, 0, 0), POINT(2, 2, 0))), 0);
    EXPECT_EQ(SegmentsCross(a, LINE::Bare(POINT(1, -1, 0), POINT(1, 1, 0))), 1);

    EXPECT_EQ(ClassifyOnSegment(POINT(2, 0, 0), a), 2);
    EXPECT_EQ(ClassifyOnSegment(POINT(1, 0, 0), a), 1);
    EXPECT_EQ(ClassifyOnSegment(POINT(5, 0, 0), a), 0);
}

TEST(RoofGeometry, LinesAndPlanes)
{
    const LINE3D xAxis(POINT(), kUnitX);
    EXPECT_EQ(xAxis.IntersectLines(LINE3D(POINT(0, 1, 0), kUnitX)).found, 0);
    const LINEHIT hit = xAxis.IntersectLines(LINE3D(POINT(2, 5, 0), kUnitY));
    ASSERT_EQ(hit.found, 1);
    ExpectPoint(hit.point, 2, 0, 0);

    const PLANE ground(POINT(0, 0, 0), kUnitZ);
    const PLANE high(POINT(0, 0, 5), kUnitZ);
    LINE3D l;
    EXPECT_EQ(IntersectPlanes(&ground, &high, l), 0);
    EXPECT_EQ(IntersectPlanes(&ground, &ground, l), 0);
    const PLANE wall(POINT(3, 0, 0), kUnitX);
    ASSERT_EQ(IntersectPlanes(&ground, &wall, l), 2);
    EXPECT_NEAR(l.point.x, 3, 1e-12);
    EXPECT_NEAR(l.point.z, 0, 1e-12);

    POINT p;
    ASSERT_EQ(LINE3D(POINT(1, 1, 10), kUnitZ).IntersectPlane(high, p), 1);
    ExpectPoint(p, 1, 1, 5);
    // A line through the plane's own reference point meets it there.
    ASSERT_EQ(LINE3D(POINT(0, 0, 9), kUnitZ).IntersectPlane(high, p), 1);
    ExpectPoint(p, 0, 0, 5);
    EXPECT_EQ(LINE3D(POINT(0, 0, 9), kUnitX).IntersectPlane(high, p), 0);
}

TEST(RoofGeometry, TransformsAndMatrices)
{
    const TRANSFORM r = MakeRotation(90, kUnitZ);
    ExpectPoint(TransformPoint(&r, POINT(1, 0, 0)), 0, 1, 0);
    POINT q(1, 0, 0);
    TransformPointInPlace(&r, q);  // the column product turns the other way
    ExpectPoint(q, 0, -1, 0);

    const TRANSFORM m1 = MakeMirror(VECTOR::Raw(0, 0, 2));
    EXPECT_EQ(m1.mirrored, 1u);
    EXPECT_EQ(m1.rotated, 0u);
    const TRANSFORM both = Compose(&m1, &m1);
    EXPECT_EQ(both.mirrored, 0u);
    ExpectPoint(TransformPoint(&m1, POINT(1, 2, 3)), 1, 2, -3);

    TRANSFORM t = MakeRotation(37, VECTOR(1, 2, 3));
    t.translation = VECTOR::Raw(4, -5, 6);
    t.scale = 2;
    TRANSFORM inv = t;
    inv.Invert();
    const TRANSFORM round = Compose(&t, &inv);
    ExpectPoint(TransformPoint(&round, POINT(7, 8, 9)), 7, 8, 9, 1e-9);

    MATRIX rot;
    matrix_rotation(rot, 90, kUnitZ);
    VECTOR w;
    vector_times_matrix(w, kUnitX, rot);
    EXPECT_EQ(w, kUnitY);
    MATRIX zero;
    matrix_rotation(zero, 30, kZeroVector);
    EXPECT_NEAR(zero.at(0, 0), std::cos(kPi / 6), 1e-12);
    EXPECT_NEAR(zero.at(0, 1), 0, 1e-12);
    MATRIX tr, prod;
    matrix_transpose(rot, tr);
    matrix_product(prod, rot, tr);
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j) EXPECT_NEAR(prod.at(i, j), i == j ? 1 : 0, 1e-12);
}

TEST(RoofGeometry, ConeApexAboveTheArcCentre)
{
    const CONE c(POINT(1, 0, 3), POINT(0, 1, 3), POINT(-1, 0, 3), 45);
    ExpectPoint(c.Apex(), 0, 0, 4);
    const CONE v(POINT(1, 0, 3), POINT(0, 1, 3), POINT(-1, 0, 3), 90);
    ExpectPoint(v.Apex(), 0, 0, 3);
}

}  // namespace
}  // namespace roofkernel
