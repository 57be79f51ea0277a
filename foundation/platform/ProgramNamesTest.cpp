#include "foundation/platform/ProgramNames.h"

#include <gtest/gtest.h>

TEST(ProgramNames, FormsKeepTheirTextsWithinTheirLimits) {
  EXPECT_EQ(kWallStyleFormat.Length(), 23u);  // the longest text of its form fits in 63
  EXPECT_EQ(kCriteriaIndent.Length(), 4u);
  EXPECT_EQ(kCriteriaSeparator.Length(), 10u);
  EXPECT_EQ(sizeof(kCriteriaSeparator.bytes), 21u);
  EXPECT_EQ(kNoSketchStyle.Length(), 9u);
  EXPECT_STREQ(LightListChoice(16).fText, "Inside Group");
  EXPECT_STREQ(LightListChoice(99).fText, "Blank");
  EXPECT_STREQ(kChainDimensionValues[4].fText, "fHorizVert");
}

TEST(ProgramNames, FramingCommandsAreRecognisedWithoutRegardToCase) {
  EXPECT_TRUE(IsFramingCommandText("frame from walls..."));
  EXPECT_TRUE(IsFramingCommandText("Frame From Roof..."));
  EXPECT_FALSE(IsFramingCommandText("Frame From Walls"));
}
