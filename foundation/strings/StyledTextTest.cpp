#include "foundation/strings/StyledText.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

namespace {

std::u16string Plain(const TStyledText& text) {
  const TXUniString all = text.GetPlainText();
  return std::u16string(all.GetText(), all.GetLength());
}

TEST(StyledText, AClearedRecordIsLeftAlignedWithNothingInIt) {
  TStyledText text;
  text.flag = 3;
  text.alignment = kAlignJustify;
  text.backgroundColor = 2;
  text.leftIndent = text.rightIndent = text.firstLineIndent = 4.0;
  text.AppendRun(TStyledTextRun(0, 1, 0, 0, 0, 0, 0, 0, 0, 12.0, u"ab", 2));
  text.AppendColor({1, 2, 3});
  text.AppendFont(TStyledTextFont());
  text.AppendTabStop({1, 30.0, 1});
  text.Clear();
  EXPECT_EQ(text.flag, 0);
  EXPECT_EQ(text.alignment, kAlignLeft);
  EXPECT_EQ(text.backgroundColor, 0);
  EXPECT_EQ(text.RunCount(), 0);
  EXPECT_TRUE(text.colors.empty() && text.fonts.empty() && text.tabStops.empty());
  EXPECT_EQ(text.leftIndent + text.rightIndent + text.firstLineIndent, 0.0);
}

TEST(StyledText, RunFlagsTakeTheirLowestBitAndCopiesDropTheUnusedBits) {
  TStyledTextRun run(2, 3, 1, 2, 1, 1, 1, 1, 4, 16.0, u"hello", 5, {1}, {3});
  // Bold 3 counts as on, underline 2 as off.
  EXPECT_EQ(run.attributes, kRunBold | kRunItalic | kRunStyleFlag4 | kRunStyleFlag5 | kRunSuperscript | kRunSubscript);
  run.attributes |= kRunParagraphBefore | 0xC0 | 0x400;
  const TStyledTextRun copy(run);
  EXPECT_EQ(copy.attributes, (run.attributes & 0x33Fu));
  EXPECT_EQ(copy.fontIndex, 2);
  EXPECT_EQ(copy.colorIndex, 4);
  EXPECT_EQ(copy.size, 16.0);
  EXPECT_EQ(std::u16string(copy.text.GetText(), copy.text.GetLength()), u"hello");
  EXPECT_EQ(copy.lineBreakPositions, std::vector<int32_t>{1});
  EXPECT_EQ(copy.escapedPositions, std::vector<int32_t>{3});
}

TEST(StyledText, SetFontExtendsTheTableWithNewEntries) {
  TStyledText text;
  TStyledTextFont arial;
  std::strcpy(arial.faceName, "Arial");
  arial.family = kFontFamilySwiss;
  text.SetFont(3, arial);
  ASSERT_EQ(text.fonts.size(), 4u);
  for (int i = 0; i < 3; ++i) {
    EXPECT_STREQ(text.fonts[i].faceName, "");
    EXPECT_EQ(text.fonts[i].family, kFontFamilyRoman);
  }
  EXPECT_STREQ(text.fonts[3].faceName, "Arial");
  text.SetFont(-1, arial);
  EXPECT_EQ(text.fonts.size(), 4u);
}

TEST(StyledText, SizesScaleAndTravelAsHalfPoints) {
  TStyledText text;
  text.AppendRun(TStyledTextRun(0, 0, 0, 0, 0, 0, 0, 0, 0, 10.0, u"a", 1));
  text.AppendRun(TStyledTextRun(0, 0, 0, 0, 0, 0, 0, 0, 0, 12.0, u"bc", 2));
  text.ScaleSizes(0.0);
  EXPECT_EQ(text.runs[0].size, 10.0);
  text.ScaleSizes(2.0);
  EXPECT_EQ(text.runs[0].size, 20.0);
  EXPECT_EQ(text.runs[1].size, 24.0);
  EXPECT_EQ(Plain(text), u"abc");
  EXPECT_EQ(RunSizeToHalfPoints(16.0), 24);
  EXPECT_EQ(HalfPointsToRunSize(24), 16.0);
  EXPECT_EQ(RunSizeToHalfPoints(1.0), 2);  // 1.5 rounds half up
  // A copy is independent of its source.
  TStyledText copy(text);
  text.runs[0].size = 1.0;
  EXPECT_EQ(copy.runs[0].size, 20.0);
}

}  // namespace
