#include "model/filing/convert/OldTextGeometry.h"

#include "foundation/memory/ByteAccess.h"
#include "host/toolbox/MemoryManager.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

TEST(OldTextGeometry, AnglesFromSineAndCosine) {
  struct Case {
    int32_t sine, cosine;
    double degrees;
  } cases[] = {{0x40000000, 0, 90}, {-0x40000000, 0, 270}, {0, 0, 0}, {0, -0x40000000, 180}};
  for (const Case& c : cases) {
    std::vector<uint8_t> r(96, 0);
    StoreAt<int32_t>(r.data(), 50, c.sine);
    StoreAt<int32_t>(r.data(), 54, c.cosine);
    EXPECT_NEAR(GetOldTextAngle(r.data()), c.degrees, 1e-9) << c.sine << " " << c.cosine;
  }
}

TEST(OldTextGeometry, DirectionsWrittenReadBack) {
  struct Case {
    double angle;
    int32_t sine, cosine;
    double readBack;
  } cases[] = {{90, 0x40000000, 0, 90}, {-90, -0x40000000, 0, 270}, {0, 0, 0x40000000, 0}, {180, 0, -0x40000000, 180}};
  for (const Case& c : cases) {
    std::vector<uint8_t> r(96, 0);
    SetOldTextDirection(r.data(), c.angle);
    EXPECT_EQ(LoadAt<int32_t>(r.data(), 50), c.sine) << c.angle;
    EXPECT_EQ(LoadAt<int32_t>(r.data(), 54), c.cosine) << c.angle;
    EXPECT_NEAR(GetOldTextAngle(r.data()), c.readBack, 1e-9) << c.angle;
  }
}

TEST(OldTextGeometry, BoxSizesAndMappedCorners) {
  std::vector<uint8_t> r(96, 0);
  const int32_t box[4] = {10, 0, -5, 40};
  for (int i = 0; i < 4; ++i) StoreAt<int32_t>(r.data(), 58 + 4 * i, box[i]);
  EXPECT_EQ(GetOldTextBoxWidth(r.data()), 40);
  EXPECT_EQ(GetOldTextBoxHeight(r.data()), 15);
  // A quarter turn counter-clockwise and a move by (y 100, x 50): (y, x)
  // goes to (x + 100, 50 - y).
  OldTransform t;
  SetOldTransformIdentity(t);
  t.entry[0] = 0;
  t.entry[1] = kFractOne;
  t.entry[3] = -kFractOne;
  t.entry[4] = 0;
  t.entry[9] = 50;
  t.entry[10] = 100;
  int32_t corners[8];
  TransformOldRectCorners(t, box, corners);
  const int32_t expected[8] = {100, 40, 140, 40, 100, 55, 140, 55};
  for (int i = 0; i < 8; ++i) EXPECT_EQ(corners[i], expected[i]) << i;
}

TEST(OldTextGeometry, BoundsOfAFlippedAndOfATurnedText) {
  struct Case {
    uint16_t flags;
    int32_t sine, cosine;
    int32_t bounds[4];
  } cases[] = {
      // Flipped about the origin's horizontal line.
      {0x100, 0, 0x40000000, {105, 50, 90, 90}},
      // Turned by 90 degrees counter-clockwise: the box's x runs up from the origin.
      {0, 0x40000000, 0, {140, 40, 100, 55}},
  };
  for (const Case& c : cases) {
    Handle h = NewHandle(96);
    std::vector<uint8_t> r(96, 0);
    StoreAt<int32_t>(r.data(), 42, 100);  // origin y
    StoreAt<int32_t>(r.data(), 46, 50);   // origin x
    StoreAt<int32_t>(r.data(), 50, c.sine);
    StoreAt<int32_t>(r.data(), 54, c.cosine);
    const int32_t box[4] = {10, 0, -5, 40};
    for (int i = 0; i < 4; ++i) StoreAt<int32_t>(r.data(), 58 + 4 * i, box[i]);
    StoreAt<uint16_t>(r.data(), 78, c.flags);
    std::copy(r.begin(), r.end(), *h);
    ASSERT_TRUE(RecomputeOldTextBounds(h));
    for (int i = 0; i < 4; ++i) EXPECT_EQ(LoadAt<int32_t>(*h, 26 + 4 * i), c.bounds[i]) << c.flags << " " << i;
    DisposeHandle(h);
  }
  Handle small = NewHandle(60);
  EXPECT_FALSE(RecomputeOldTextBounds(small));
  EXPECT_FALSE(RecomputeOldTextBounds(nullptr));
  DisposeHandle(small);
}

}  // namespace
