#include "settings/saved/SavedSettingKeys.h"

#include <gtest/gtest.h>

#include <string>

namespace {

std::string Text(ConstStr255Param p) { return std::string(reinterpret_cast<const char*>(p + 1), p[0]); }

}  // namespace

TEST(SavedSettingKeys, EachFormHoldsAtMostItsLimit) {
  const std::string longText(300, 'x');
  const TStr255Key str255(longText.c_str());
  const TPStrKey<63> p63(longText.c_str());
  const TPStrKey<20> p20(longText.c_str());
  EXPECT_EQ(str255.Length(), 255u);
  EXPECT_EQ(p63.Length(), 63u);
  EXPECT_EQ(p20.Length(), 20u);
  EXPECT_EQ(sizeof(p63.bytes), 64u);
  EXPECT_EQ(sizeof(p20.bytes), 21u);
  const TPStrKey<20> fits("SavedPrintSets");
  EXPECT_EQ(Text(fits.Get()), "SavedPrintSets");
  const TPStrKey<20> empty(nullptr);
  EXPECT_EQ(empty.Length(), 0u);
}

TEST(SavedSettingKeys, RunsAreWalkedOneEntryAtATimeFromTheFirstName) {
  EXPECT_EQ(Text(kPasteAttributeKeys.Category()), "PasteAttribute");
  EXPECT_EQ(kPasteAttributeKeys.NameCount(), 12u);
  EXPECT_EQ(Text(WalkStr255Run(kPasteAttributeKeys.FirstName(), 0)), "LayerCheck");
  EXPECT_EQ(Text(WalkStr255Run(kPasteAttributeKeys.FirstName(), 6)), "LineDashPattenCheck");  // as stored in files
  EXPECT_EQ(Text(WalkStr255Run(kPasteAttributeKeys.FirstName(), 11)), "PenBackgroundCheck");
  EXPECT_EQ(sizeof(kPasteAttributeKeys), 13u * 256u);

  EXPECT_EQ(Text(kCustomToolsKeys.Category()), "CustomTools");
  EXPECT_EQ(kCustomToolsKeys.NameCount(), 19u);
  EXPECT_EQ(Text(WalkStr255Run(kCustomToolsKeys.FirstName(), 16)), "OtherAttrSymbl");
  EXPECT_EQ(Text(WalkStr255Run(kCustomToolsKeys.FirstName(), 18)), "OtherAttrConstraint");
  EXPECT_EQ(sizeof(kCustomToolsKeys), 20u * 256u);
}

TEST(SavedSettingKeys, QuestionAnswersAndValues) {
  EXPECT_EQ(Text(kAlwaysDoSelectedAction.Get()), "AlwaysDoSelectedAction");
  EXPECT_EQ(Text(QuestionAnswerName(18).Get()), "EditObjectWthParametricContrainsts");
  EXPECT_EQ(Text(QuestionAnswerName(-1).Get()), "AddHatchDefinition");
  EXPECT_EQ(Text(kValueTrue.Get()), "T");
  EXPECT_EQ(Text(kValueFalse.Get()), "F");
  for (int i = 0; i < kQuestionAnswerNameCount; ++i) EXPECT_LE(QuestionAnswerName(i).Length(), 55u) << i;
}
