#include "model/filing/convert/FixedPoint.h"

#include "model/filing/convert/HeaderConversion.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace {

TEST(FixedPoint, OldTransformsAsMatrices) {
  OldTransform id;
  SetOldTransformIdentity(id);
  gOldCoordScale = 0.25;
  double m[12];
  OldTransformToMatrix(id, m);
  for (int i = 0; i < 12; ++i) EXPECT_EQ(m[i], (i == 0 || i == 4 || i == 8) ? 1.0 : 0.0) << i;
  id.entry[9] = 8;
  OldTransformToMatrix(id, m);
  EXPECT_EQ(m[9], 2.0);
  gOldCoordScale = 1.0;
}

TEST(FixedPoint, TranslationsRoundHalfAwayFromZeroAndSaturate) {
  double matrix[16];
  MakeAxisRotation(matrix, 0, 30);  // no axis: the identity
  for (int i = 0; i < 16; ++i) EXPECT_EQ(matrix[i], i % 5 == 0 ? 1.0 : 0.0);
  MakeAxisRotation(matrix, 4, 30);
  EXPECT_EQ(matrix[1], 0.0);
  struct Case {
    double x;
    int32_t want;
  } cases[] = {{2.5, 3}, {-2.5, -3}, {3.0e9, 2147483647}, {-3.0e9, -2147483647}, {0.0, 0}, {1.49, 1}};
  for (const Case& c : cases) {
    matrix[12] = c.x;
    OldTransform t;
    MatrixToOldTransform(matrix, t);
    EXPECT_EQ(t.entry[9], c.want) << c.x;
  }
}

TEST(FixedPoint, ConcatenationWithTheIdentityAndRotationAboutAPoint) {
  OldTransform id, b, out;
  SetOldTransformIdentity(id);
  double m[16];
  MakeAxisRotation(m, 3, 30);
  m[12] = 100;
  m[13] = -50;
  MatrixToOldTransform(m, b);
  ConcatOldTransforms(id, b, out);
  for (int i = 0; i < 12; ++i) EXPECT_NEAR(out.entry[i], b.entry[i], 1) << i;
  ConcatOldTransforms(b, id, out);
  for (int i = 0; i < 12; ++i) EXPECT_NEAR(out.entry[i], b.entry[i], 1) << i;
  // The centre of a rotation stays where it is.
  const int32_t centre[3] = {1000, 2000, 0};
  RotateOldTransformAboutPoint(3, 37, centre, out);
  int32_t mapped[3];
  MapOldPoint(out, centre, mapped);
  EXPECT_LE(std::abs(mapped[0] - centre[0]), 1);
  EXPECT_LE(std::abs(mapped[1] - centre[1]), 1);
  // A quarter turn about z maps (1, 0) to (0, 1) with row vectors.
  const int32_t origin[3] = {0, 0, 0};
  RotateOldTransformAboutPoint(3, 90, origin, out);
  const int32_t p[3] = {1000000, 0, 0};
  MapOldPoint(out, p, mapped);
  EXPECT_LE(std::abs(mapped[0]), 1);
  EXPECT_LE(std::abs(mapped[1] - 1000000), 1);
}

TEST(FixedPoint, FractsAndFixeds) {
  EXPECT_EQ(FractToDouble(kFractOne), 1.0);
  EXPECT_EQ(FractToDouble(int32_t(0xC0000000)), -1.0);
  EXPECT_EQ(DoubleToFract(0.5), 0x20000000);
  EXPECT_EQ(DoubleToFract(5.0), INT32_MAX);
  EXPECT_EQ(FixedToDouble(0x00018000), 1.5);
  EXPECT_EQ(DoubleToFixed(-2.0), -0x20000);
  EXPECT_EQ(FractMultiply(kFractOne, 0x20000000), 0x20000000);
  WorldPt3 p;
  const Fract f[3] = {kFractOne, 0, int32_t(0xE0000000)};
  FractPoint3ToWorldPt3(f, p);
  EXPECT_EQ(p.z, -0.5);
  Fract back[3];
  WorldPt3ToFractPoint3(p, back);
  EXPECT_EQ(back[2], f[2]);
}

}  // namespace
