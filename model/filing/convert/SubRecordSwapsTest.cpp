#include "model/filing/convert/SubRecordSwaps.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <cstring>
#include <limits>
#include <vector>

namespace {

// An extended real from the machine's own 80-bit long double.
std::vector<unsigned char> Extended(long double v) {
  std::vector<unsigned char> b(16, 0);
  std::memcpy(b.data(), &v, sizeof v < 16 ? sizeof v : 16);
  b.resize(10);
  return b;
}

std::vector<unsigned char> RawExtended(uint64_t mantissa, uint16_t word) {
  std::vector<unsigned char> b(10);
  std::memcpy(b.data(), &mantissa, 8);
  std::memcpy(b.data() + 8, &word, 2);
  return b;
}

TEST(ExtendedReals, ConvertLikeTheMachinesOwnLongDoubleInTheDoubleRange) {
  for (long double v : {0.0L, 1.0L, -1.0L, 25.4L, 0.1L, 1e300L, -3.5e-300L, 2.2250738585072014e-308L,
                        1.7976931348623157e308L, 123456789.125L}) {
    const auto b = Extended(v);
    const double got = ExtendedRealAsDouble(b.data());
    // The fraction is cut, not rounded: the result is the long double
    // truncated toward zero to 52 fraction bits.
    const double nearest = double(v);
    EXPECT_LE(std::fabs(got - nearest), std::fabs(nearest) * DBL_EPSILON) << double(v);
    EXPECT_LE(std::fabs((long double)got), std::fabs(v)) << double(v);
    // Back to an extended real: exactly the double as a long double.
    unsigned char e[10];
    DoubleAsExtendedReal(got, e);
    EXPECT_EQ(std::memcmp(e, Extended((long double)got).data(), 10), 0) << double(v);
  }
  unsigned char e[10];
  DoubleAsExtendedReal(-0.0, e);
  EXPECT_EQ(std::memcmp(e, Extended(-0.0L).data(), 10), 0);
  DoubleAsExtendedReal(std::numeric_limits<double>::infinity(), e);
  EXPECT_EQ(std::memcmp(e, Extended(std::numeric_limits<long double>::infinity()).data(), 10), 0);
  DoubleAsExtendedReal(4.9e-324, e);  // subnormal: integer bit clear, word 0x3C01
  EXPECT_EQ(e[8], 0x01);
  EXPECT_EQ(e[9], 0x3C);
  EXPECT_EQ(e[7] & 0x80, 0);
}

TEST(ExtendedReals, ValuesOutsideTheDoubleRangeAndSpecialForms) {
  struct Case {
    uint64_t mantissa;
    uint16_t word;
    double want;
  } cases[] = {
      {0x8000000000000000ull, 1000, DBL_MIN},           // far below the double range
      {0x8000000000000000ull, 0x8000 | 1000, DBL_MIN},  // negative: still positive
      {0x8000000000000000ull, 20000, DBL_MAX},          // far above
      {0x8000000000000000ull, 0x8000 | 20000, DBL_MAX},
      {0, 0x8000 | 5, -0.0},
      {0x4000000000000000ull, 16383, 0.0},              // an unnormal: integer bit clear
      {0x8000000000000000ull, 0x7FFF, std::numeric_limits<double>::infinity()},
      {0x8000000000000000ull, 0xFFFF, -std::numeric_limits<double>::infinity()},
  };
  for (const Case& c : cases) {
    const auto b = RawExtended(c.mantissa, c.word);
    const double got = ExtendedRealAsDouble(b.data());
    EXPECT_EQ(got, c.want) << c.word;
    EXPECT_EQ(std::signbit(got), std::signbit(c.want)) << c.word;
  }
  const auto nan = RawExtended(0xC000000000000000ull, 0x7FFF);
  EXPECT_TRUE(std::isnan(ExtendedRealAsDouble(nan.data())));
  const auto lowNan = RawExtended(0x8000000000000001ull, 0xFFFF);  // only low fraction bits
  EXPECT_TRUE(std::isnan(ExtendedRealAsDouble(lowNan.data())));
}

TEST(ExtendedReals, ConvertingAFieldOfTheOtherByteOrderKeepsItThere) {
  auto field = Extended(25.4L);
  std::reverse(field.begin(), field.end());
  ConvertRealField(true, field.data(), false);
  double d;
  std::reverse(field.begin(), field.begin() + 8);
  std::memcpy(&d, field.data(), 8);
  EXPECT_DOUBLE_EQ(d, 25.4);
  // And back: the extended real in the other order again.
  std::reverse(field.begin(), field.begin() + 8);
  ConvertRealField(false, field.data(), false);
  std::reverse(field.begin(), field.end());
  EXPECT_EQ(ExtendedRealAsDouble(field.data()), d);
}

TEST(SubRecordSwaps, EverySwapTwiceGivesBackItsBytes) {
  std::vector<unsigned char> bytes(256);
  for (size_t i = 0; i < bytes.size(); ++i) bytes[i] = uint8_t(i * 37 + 11);
  using Swap = void (*)(void*);
  const Swap swaps[] = {SwapBytes80, SwapNodeHeaderBase, SwapNodeHeaderFull, SwapWorldPt, SwapWorldPt3,
                        SwapWorldRect, SwapWorldCube, SwapTransformMatrix, SwapDoublePair, SwapRealWithShort,
                        SwapLongAndShort, SwapShortTriple, SwapRealAndPoint3, SwapLongRect, SwapLongPoint3,
                        SwapLongCube, SwapOldTransform, SwapShortRect, SwapPictureHead};
  for (Swap s : swaps) {
    std::vector<unsigned char> b = bytes;
    s(b.data());
    EXPECT_NE(b, bytes);
    s(b.data());
    EXPECT_EQ(b, bytes);
  }
  // The base form leaves the attribute at 34 alone, the full form does not.
  std::vector<unsigned char> b = bytes;
  SwapNodeHeaderBase(b.data());
  EXPECT_EQ(std::memcmp(b.data() + 34, bytes.data() + 34, 4), 0);
  SwapNodeHeaderFull(b.data());
  EXPECT_NE(std::memcmp(b.data() + 34, bytes.data() + 34, 4), 0);
  // Short triples leave bytes 4 to 7 alone.
  b = bytes;
  SwapShortTriple(b.data());
  EXPECT_EQ(std::memcmp(b.data() + 4, bytes.data() + 4, 4), 0);
}

std::vector<unsigned char> ColorTable(int16_t last, int entries) {
  std::vector<unsigned char> t(size_t(8 + 8 * entries));
  for (size_t i = 0; i < t.size(); ++i) t[i] = uint8_t(i + 1);
  std::memcpy(t.data() + 6, &last, 2);
  return t;
}

TEST(SubRecordSwaps, ColourTablesWalkTheirEntriesInsideTheirData) {
  // Out and back: the entries walked by the count in memory order.
  auto t = ColorTable(2, 3);
  const auto original = t;
  EXPECT_TRUE(SwapColorTable(t.data(), t.data() + t.size(), kSwapOutOfMemoryOrder));
  EXPECT_TRUE(SwapColorTable(t.data(), t.data() + t.size(), kSwapIntoMemoryOrder));
  EXPECT_EQ(t, original);
  // Last index -1: only the head.
  t = ColorTable(-1, 2);
  const auto noEntries = t;
  EXPECT_TRUE(SwapColorTable(t.data(), t.data() + t.size(), kSwapOutOfMemoryOrder));
  EXPECT_EQ(std::memcmp(t.data() + 8, noEntries.data() + 8, 16), 0);
  // A count beyond the data: nothing past the head is touched.
  t = ColorTable(100, 2);
  const auto tooMany = t;
  EXPECT_FALSE(SwapColorTable(t.data(), t.data() + t.size(), kSwapOutOfMemoryOrder));
  EXPECT_EQ(std::memcmp(t.data() + 8, tooMany.data() + 8, 16), 0);
}

TEST(SubRecordSwaps, PixelMapBlocksFollowTheirOffsetsOnlyInsideTheBlock) {
  std::vector<unsigned char> block(20 + 50 + 8 + 16, 0);
  const int32_t p = 20, c = 70;
  std::memcpy(block.data() + 2, &p, 4);
  std::memcpy(block.data() + p + 42, &c, 4);
  const int16_t last = 1;
  std::memcpy(block.data() + c + 6, &last, 2);
  for (size_t i = 0; i < block.size(); ++i)
    if (block[i] == 0) block[i] = uint8_t(i);
  std::memcpy(block.data() + 2, &p, 4);
  std::memcpy(block.data() + p + 42, &c, 4);
  std::memcpy(block.data() + c + 6, &last, 2);
  const auto original = block;
  EXPECT_TRUE(SwapPixelMapBlock(block.data(), block.data() + block.size(), kSwapOutOfMemoryOrder));
  EXPECT_NE(block, original);
  EXPECT_TRUE(SwapPixelMapBlock(block.data(), block.data() + block.size(), kSwapIntoMemoryOrder));
  EXPECT_EQ(block, original);
  // An offset past the block is refused before anything beyond the head.
  const int32_t far = 100000;
  std::memcpy(block.data() + 2, &far, 4);
  EXPECT_FALSE(SwapPixelMapBlock(block.data(), block.data() + block.size(), kSwapOutOfMemoryOrder));
  const int32_t negative = -8;
  std::memcpy(block.data() + 2, &negative, 4);
  EXPECT_FALSE(SwapPixelMapBlock(block.data(), block.data() + block.size(), kSwapOutOfMemoryOrder));
}

TEST(SubRecordSwaps, SampleArraysBySampleWidth) {
  const std::vector<unsigned char> data = {1, 2, 3, 4, 5, 6, 7};
  auto d = data;
  SwapSampleArray(d.data(), 7, 16);
  EXPECT_EQ(d, (std::vector<unsigned char>{2, 1, 4, 3, 6, 5, 7}));
  d = data;
  SwapSampleArray(d.data(), 7, 32);
  EXPECT_EQ(d, (std::vector<unsigned char>{4, 3, 2, 1, 5, 6, 7}));
  d = data;
  SwapSampleArray(d.data(), 7, 8);
  EXPECT_EQ(d, data);
}

TEST(SubRecordSwaps, OldRecordHeadsSwapTheTypeWordOnlyWhenAsked) {
  unsigned char head[18] = {};
  head[12] = 0;
  head[13] = 25;
  head[14] = 1;
  head[15] = 2;
  SwapOldRecordHead(head, false);
  EXPECT_EQ(head[13], 25);
  EXPECT_EQ(head[14], 2);
  SwapOldRecordHead(head, true);
  EXPECT_EQ(head[12], 25);
  EXPECT_EQ(head[14], 1);
}

}  // namespace
