#include "foundation/values/LineWeights.h"

#include "foundation/strings/testing/PascalText.h"

#include <gtest/gtest.h>

#include <string>

namespace {

class LineWeights : public ::testing::Test {
 protected:
  void SetUp() override { LineWeightConversionTable().fill(0); }
  void TearDown() override { LineWeightConversionTable().fill(0); }

  static bool Parse(const std::string& text, int16_t kind, int16_t* index) {
    return ParseLineWeight(TestPStr(text).bytes, kind, index);
  }
};

TEST_F(LineWeights, WeightsShowInMilsPointsAndMillimetres) {
  const struct {
    int16_t index, kind;
    const char* text;
  } cases[] = {
      {14, kLineWeightMils, "14"},      {14, 7, "14"},  // any other kind: mils
      {14, kLineWeightMillimetres, "0.36"}, {10, kLineWeightPoints, "3/4"},
      {50, kLineWeightPoints, "3 5/8"}, {0, kLineWeightMillimetres, "0.00"}, {400, kLineWeightMillimetres, "10.16"},
  };
  for (const auto& c : cases) EXPECT_EQ(FormatLineWeight(c.index, c.kind), c.text) << c.index << " " << c.kind;
}

TEST_F(LineWeights, TypedWeightsAreRememberedAndReadBackAsTyped) {
  int16_t index = 1;
  ASSERT_TRUE(Parse("0.35", kLineWeightMillimetres, &index));
  EXPECT_EQ(index, 14);
  EXPECT_EQ(LineWeightConversionTable()[14], 35);
  EXPECT_EQ(FormatLineWeight(14, kLineWeightMillimetres), "0.35");

  ASSERT_TRUE(Parse("1 1/2", kLineWeightPoints, &index));
  EXPECT_EQ(index, 21);
  EXPECT_EQ(LineWeightConversionTable()[256 + 21], 24);
  EXPECT_EQ(FormatLineWeight(21, kLineWeightPoints), "1 1/2");

  ASSERT_TRUE(Parse("7+3", kLineWeightMils, &index));
  EXPECT_EQ(index, 10);
  EXPECT_EQ(LineWeightConversionTable()[10], 0) << "mils need no remembering";

  // The text already shown changes nothing, whatever the rounding would say.
  LineWeightConversionTable()[30] = 99;
  index = 30;
  ASSERT_TRUE(Parse("0.99", kLineWeightMillimetres, &index));
  EXPECT_EQ(index, 30);
}

TEST_F(LineWeights, BadWeightsAreRefusedAndChangeNothing) {
  for (const char* text : {"", "abc", "2e9", "-2e9", "1000", "0.3x"}) {
    int16_t index = 7;
    EXPECT_FALSE(Parse(text, kLineWeightMillimetres, &index)) << text;
    EXPECT_EQ(index, 7) << text;
  }
  int16_t index = 7;
  EXPECT_FALSE(Parse("40000", kLineWeightMils, &index)) << "past the 16-bit range";
  EXPECT_EQ(LineWeightConversionTable(), (std::array<uint16_t, 512>{}));
}

}  // namespace
