#include "drawing/objects/HatchDefinition.h"

#include "drawing/shapes/FillResources.h"
#include "drawing/shapes/FillStyle.h"
#include "model/objects/ObjectTestSupport.h"

#include <gtest/gtest.h>

namespace {

using namespace objtest;

THatchLevel Level(double lineLength, double offsetLength, uint16_t color) {
  THatchLevel l;
  l.lineVector = WorldPt(lineLength, 0);
  l.offsetVector = WorldPt(0, offsetLength);
  l.dashFactor = 1;
  l.color = color;
  l.penWeight = 1;
  return l;
}

TEST(HatchDefinition, CoverageAndDominantColours) {
  THatchDefinition hatch;
  hatch.background = 7;
  // Covers 0.4 in colour 3, then 1 of the rest (0.6) in colour 4.
  hatch.levels = {Level(1, 5, 3), Level(1, 1, 4)};
  THatchDensity d = EstimateHatchCoverage(hatch, 1, 256, 1);
  EXPECT_DOUBLE_EQ(d.density, 1.0);
  EXPECT_EQ(d.colorA, 4);
  EXPECT_EQ(d.colorB, 3);  // its share exceeds what is left uncovered

  hatch.levels = {Level(10, 2, 5)};  // a = 11, b = 20
  d = EstimateHatchCoverage(hatch, 1, 256, 1);
  EXPECT_DOUBLE_EQ(d.density, 0.55);
  EXPECT_EQ(d.colorA, 5);
  EXPECT_EQ(d.colorB, 7);  // no runner-up: the background

  hatch.flags = kHatchNoBackground;
  d = EstimateHatchCoverage(hatch, 1, 1, 1);
  EXPECT_EQ(d.colorA, 0);
  EXPECT_EQ(d.colorB, 0);

  // Heavier pens cover more; the weight factor thins them again.
  hatch.levels = {Level(10, 100, 5)};
  hatch.levels[0].penWeight = 4;
  EXPECT_DOUBLE_EQ(EstimateHatchCoverage(hatch, 1, 256, 1).density, 44.0 / 1000);
  EXPECT_DOUBLE_EQ(EstimateHatchCoverage(hatch, 1, 256, 4).density, 11.0 / 1000);
  EXPECT_DOUBLE_EQ(EstimateHatchCoverage(THatchDefinition(), 1, 256, 1).density, 0.0);
}

TEST(HatchDefinition, ReadsOnlyTheLevelsTheRecordHolds) {
  ObjectHandle h = Make(kHatchResourceType, 48 + 60 + 20);
  WriteNodeField(h, 40, uint16_t(kHatchNoBackground));
  WriteNodeField(h, 42, uint16_t(9));
  WriteNodeField(h, 44, int16_t(3));
  WriteNodeField(h, 48 + 56, uint16_t(12));
  THatchDefinition hatch;
  ASSERT_TRUE(ReadHatchDefinition(h, &hatch));
  EXPECT_FALSE(hatch.HasBackground());
  EXPECT_EQ(hatch.background, 9);
  ASSERT_EQ(hatch.levels.size(), 1u);
  EXPECT_EQ(hatch.FirstLevelColor(), 12);
  DisposeObjectNode(h);
  ObjectHandle line = MakeLine();
  EXPECT_FALSE(ReadHatchDefinition(line, &hatch));
  DisposeObjectNode(line);
}

TEST(FillResources, GradientAverageColour) {
  const struct {
    const char* name;
    int16_t count;
    long stopsHeld;
    std::vector<uint16_t> reds;
    bool averaged;
    int16_t red;
  } cases[] = {{"three colours", 3, 3, {100, 200, 202}, true, 167},
               {"no colours: no average", 0, 0, {}, false, 0},
               {"a count beyond the record", 5, 2, {10, 20}, true, 15}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    ObjectHandle g = Make(kGradientFillNode, 46 + 22 * (c.stopsHeld + 1));
    WriteNodeField(g, 44, c.count);
    for (size_t i = 0; i < c.reds.size(); ++i) WriteNodeField(g, 46 + 22 * long(i + 1) + 16, c.reds[i]);
    PadColor average{1, 1, 1};
    EXPECT_EQ(AverageGradientColor(g, &average), c.averaged);
    if (c.averaged) {
      EXPECT_EQ(average.red, c.red);
      EXPECT_EQ(average.green, 0);
    }
    DisposeObjectNode(g);
  }
}

}  // namespace
