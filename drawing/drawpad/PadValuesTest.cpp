// Rectangle arithmetic, colour values and grey-level opacity.
#include "drawing/drawpad/ColorValue.h"
#include "drawing/drawpad/RectUtilities.h"
#include "drawing/drawpad/StandardPatterns.h"

#include <gtest/gtest.h>

namespace {

TEST(RectUtilities, IntersectionsNeedAPositiveArea) {
  struct Case {
    Rect32 a, b, overlap;
  };
  const Case cases[] = {
      {{0, 0, 10, 10}, {0, 10, 10, 20}, {}},               // touching sides
      {{0, 0, 10, 10}, {5, 5, 20, 20}, {5, 5, 10, 10}},
      {{0, 0, 10, 10}, {2, 2, 2, 8}, {}},                  // an empty rectangle
      {{-5, -5, 5, 5}, {-10, -1, 10, 1}, {-5, -1, 5, 1}},
  };
  for (const Case& c : cases) {
    Rect32 out{1, 1, 1, 1};
    IntersectRect32(c.a, c.b, &out);
    EXPECT_EQ(out, c.overlap);
    EXPECT_EQ(RectsIntersect32(c.a, c.b), !c.overlap.IsEmpty());
  }
}

TEST(RectUtilities, ScalingRoundsAndClamps) {
  Point32 p{10, -3};
  EXPECT_TRUE(ScalePoint32(&p, 1.5, nullptr));
  EXPECT_EQ(p, (Point32{15, -4}));  // floor(-4.5 + 0.5)
  Point32 origin{10, 10};
  Point32 q{20, 10};
  ScalePoint32(&q, 2, &origin);
  EXPECT_EQ(q, (Point32{30, 10}));
  Point32 big{2000000000, 0};
  EXPECT_FALSE(ScalePoint32(&big, 2, nullptr));
  EXPECT_EQ(big.h, 2147483647);
  Rect16 pinned;
  PinRect32To16({-40000, 0, 40000, 5}, &pinned);
  EXPECT_EQ(pinned, (Rect16{-32768, 0, 32767, 5}));
}

TEST(RectUtilities, QuadsAndSmallHelpers) {
  Quad32 q = QuadFromRect32({1, 2, 11, 22});
  EXPECT_TRUE(QuadIsAxisRect(q));
  Rect32 b;
  QuadBounds32(q, &b);
  EXPECT_EQ(b, (Rect32{1, 2, 11, 22}));
  std::swap(q[0], q[2]);
  EXPECT_FALSE(QuadIsAxisRect(q));
  Rect16 u;
  UnionRect16({0, 0, 5, 5}, {-2, 3, 4, 9}, &u);
  EXPECT_EQ(u, (Rect16{-2, 0, 5, 9}));
  ExtendRectToPoint16({0, 0, 5, 5}, {9, -1}, &u);
  EXPECT_EQ(u, (Rect16{0, -1, 9, 5}));
  EXPECT_EQ(VectorLength16({3, 4}), 5);
  EXPECT_EQ(TruncToU16(65537.9), 1);
  EXPECT_EQ(TruncToU16(-1.5), 0xffff);
  EXPECT_EQ(PolySizeForCount(3), 22);
  EXPECT_EQ(ComputePolyBounds16(nullptr, 10), Rect16{});
}

TEST(ColorValue, ConversionsBetweenModels) {
  TColorValue c;
  c.SetHSV(400, 2, -1);
  auto hsv = c.GetHSV();
  EXPECT_EQ(hsv[0], 0);
  EXPECT_EQ(hsv[1], 1);
  EXPECT_EQ(hsv[2], 0);

  TColorValue w;
  w.SetRGB16(0x8080, 0, 0xffff);
  EXPECT_EQ(w.GetRGB8()[0], 0x80);
  TColorValue b;
  b.SetRGB8FromColor({0x80, 300, 0});
  EXPECT_EQ(b.GetRGB16()[0], 0x8080);
  EXPECT_EQ(b.GetRGB8()[1], 255);  // above 255 becomes 255

  TColorValue red;
  red.SetFloatRGB(1, 0, 0);
  auto cmyk = red.GetCMYK();
  EXPECT_FLOAT_EQ(cmyk[1], 1);
  EXPECT_FLOAT_EQ(cmyk[3], 0);
  auto rh = red.GetHSV();
  EXPECT_FLOAT_EQ(rh[0], 0);
  TColorValue back;
  back.SetCMYK(cmyk[0], cmyk[1], cmyk[2], cmyk[3]);
  EXPECT_TRUE(back.IsEqual(red, kColorRGB8, 0));
  TColorValue grey;
  grey.SetFloatRGB(0.5f, 0.5f, 0.5f);
  EXPECT_EQ(grey.GetHSV()[0], -1);  // grey has no hue
  grey.ConvertTo(kColorHSV);
  EXPECT_EQ(grey.Kind(), kColorHSV);
  EXPECT_EQ(grey.GetRGB8()[0], 128);
}

TEST(ColorValue, CompareAdjustAndBlend) {
  TColorValue a, b;
  a.SetFloatRGB(0.5f, 0.2f, 0.1f);
  b.SetFloatRGB(0.5f, 0.21f, 0.1f);
  EXPECT_LT(a.Compare(b, kColorFloatRGB, 0), 0);
  EXPECT_TRUE(a.IsEqual(b, kColorFloatRGB, 0.05));
  EXPECT_TRUE(a.IsLess(b, kColorFloatRGB, 0));
  TColorValue lighter;
  a.Adjust(0.5f, &lighter);
  EXPECT_FLOAT_EQ(lighter.GetFloatRGB()[0], 0.75f);
  a.Adjust(-0.5f, &lighter);
  EXPECT_FLOAT_EQ(lighter.GetFloatRGB()[0], 0.25f);
  TColorValue black, white;
  black.SetRGB8FromColor(kPadBlack);
  white.SetRGB8FromColor(kPadWhite);
  black.Blend16(50, white);
  EXPECT_EQ(black.GetRGB16()[0], 32768);
  EXPECT_DOUBLE_EQ(a.DistanceSquared(a, kColorHSV), 0);
}

TEST(GreyOpacity, DarknessScalesOpacity) {
  EXPECT_EQ(ColorDarkness(kPadWhite, false), 0);
  EXPECT_EQ(ColorDarkness(kPadWhite, true), 100);
  EXPECT_EQ(ColorDarkness(kPadBlack, false), 100);
  PadColor grey{128, 128, 128};
  EXPECT_DOUBLE_EQ(OpacityForColor(50, grey, false), 100 - 384.0 / 765 * 100);
  EXPECT_NEAR(OpacityForColor(0, grey, false), 0, 1e-9);
  EXPECT_DOUBLE_EQ(OpacityForColor(100, grey, false), 100);
  EXPECT_DOUBLE_EQ(ScaleByOpacityForColor(80, 100, grey, false), 80);
  EXPECT_DOUBLE_EQ(ScaleByOpacityForColor(80, 50, kPadBlack, false), 80);
  TPenRecord pen;
  EXPECT_FALSE(IsPatternPen(pen));
  pen.pattern = 5;
  EXPECT_TRUE(IsPatternPen(pen));
}

}  // namespace
