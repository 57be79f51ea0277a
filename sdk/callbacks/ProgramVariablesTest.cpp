#include "sdk/callbacks/ProgramVariables.h"

#include "model/filing/DrawingRecord.h"
#include "model/support/GeneralPreferences.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

class ProgramVariablesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    saved = gCurrentDrawing;
    gCurrentDrawing = &doc;
  }
  void TearDown() override { gCurrentDrawing = saved; }
  TDrawingRecord doc;
  TDrawingRecord* saved = nullptr;
};

TEST_F(ProgramVariablesTest, RenderOptionDoubleIsAnsweredAsItsLevel) {
  struct Case {
    double stored;
    int16_t level;
  } cases[] = {{0.0, 1}, {0.25, 2}, {0.5, 3}, {0.75, 4}, {0.3, 4}, {-1.0, 4}};
  for (const Case& c : cases) {
    doc.fRenderOptionDouble = c.stored;
    int16_t level = 0;
    EXPECT_TRUE(CB_GetProgramVariable(kProgramVariableRenderOptionDouble, &level));
    EXPECT_EQ(level, c.level) << c.stored;
  }
}

TEST_F(ProgramVariablesTest, EachSelectorWritesOnlyTheBytesOfItsType) {
  doc.fRenderAngle = 37.5;
  doc.fRenderOptionShort = 0x1234;
  doc.fDocumentOptions = 0x4000 | 0x0008;
  unsigned char buffer[16];

  std::memset(buffer, 0xEE, sizeof buffer);
  ASSERT_TRUE(CB_GetProgramVariable(kProgramVariableRenderAngle, buffer));
  double angle = 0;
  std::memcpy(&angle, buffer, 8);
  EXPECT_EQ(angle, 37.5);
  EXPECT_EQ(buffer[8], 0xEE);

  std::memset(buffer, 0xEE, sizeof buffer);
  ASSERT_TRUE(CB_GetProgramVariable(kProgramVariableRenderOptionShort, buffer));
  EXPECT_EQ(buffer[0], 0x34);  // the low byte only
  EXPECT_EQ(buffer[1], 0xEE);

  std::memset(buffer, 0xEE, sizeof buffer);
  ASSERT_TRUE(CB_GetProgramVariable(kProgramVariableOptionBit14, buffer));
  EXPECT_EQ(buffer[0], 1);
  EXPECT_EQ(buffer[1], 0xEE);
  doc.fDocumentOptions = 0xBFFF;  // every bit but 14
  ASSERT_TRUE(CB_GetProgramVariable(kProgramVariableOptionBit14, buffer));
  EXPECT_EQ(buffer[0], 0);
}

TEST_F(ProgramVariablesTest, UnansweredCallsLeaveTheBufferAlone) {
  unsigned char buffer[8];
  std::memset(buffer, 0xEE, sizeof buffer);
  for (int16_t s : {kProgramVariableOptionBit14, kProgramVariableRenderOptionShort,
                    kProgramVariableRenderOptionDouble, kProgramVariableRenderAngle})
    EXPECT_FALSE(CB_GetProgramVariable(s, nullptr)) << s;
  EXPECT_FALSE(CB_GetProgramVariable(-1, buffer));
  EXPECT_FALSE(CB_GetProgramVariable(110, buffer));
  gCurrentDrawing = nullptr;
  for (int16_t s : {kProgramVariableOptionBit14, kProgramVariableRenderOptionShort,
                    kProgramVariableRenderOptionDouble, kProgramVariableRenderAngle})
    EXPECT_FALSE(CB_GetProgramVariable(s, buffer)) << s;
  for (unsigned char b : buffer) EXPECT_EQ(b, 0xEE);
}

}  // namespace

namespace {

class PreferenceVariablesTest : public ::testing::Test {
 protected:
  void SetUp() override { GeneralPreferences() = TGeneralPreferences(); }
  void TearDown() override { GeneralPreferences() = TGeneralPreferences(); }
};

TEST_F(PreferenceVariablesTest, BooleansSetTheirBitInverseVariablesTheOpposite) {
  struct Case {
    int16_t selector;
    uint16_t TGeneralPreferences::*word;
    uint16_t bit;
    bool inverse;
  } cases[] = {
      {0, &TGeneralPreferences::fOptions1, kPrefClickClickMode, true},
      {1, &TGeneralPreferences::fOptions1, kPrefOffsetDups, true},
      {6, &TGeneralPreferences::fOptions2, kPrefHideRulers, true},
      {7, &TGeneralPreferences::fOptions2, kPrefHideScrollBars, true},
      {49, &TGeneralPreferences::fOptions4, kPrefHidePageBoundary, true},
      {18, &TGeneralPreferences::fOptions1, kPrefUseSounds, false},
      {1055, &TGeneralPreferences::fOptions2, kPrefShowOtherObjsInGroupsGray, false},
      {552, &TGeneralPreferences::fOptions4, kPrefAutosaveToCustomLocation, false},
      {29, &TGeneralPreferences::fOptions3, kPrefSpellCheckCapitalizedWords, false},
  };
  for (const Case& c : cases)
    for (uint8_t value : {uint8_t(1), uint8_t(0)}) {
      ASSERT_TRUE(CB_SetProgramVariable(c.selector, &value)) << c.selector;
      const bool bitOn = (GeneralPreferences().*(c.word) & c.bit) != 0;
      EXPECT_EQ(bitOn, c.inverse ? value == 0 : value == 1) << c.selector;
      uint8_t read = 7;
      ASSERT_TRUE(CB_GetProgramVariable(c.selector, &read));
      EXPECT_EQ(read, value) << c.selector;
    }
}

TEST_F(PreferenceVariablesTest, NumbersAndTheirRefusals) {
  struct Case {
    int16_t selector;
    int16_t value;
    bool accepted;
  } cases[] = {{54, 0, false}, {54, 1, true},  {61, 3, false}, {61, -1, false}, {61, 2, true}, {59, 250, true},
               {50, -2, true}, {74, 3, true},  {1054, 7, true}, {91, 1, true},  {71, 5, true}, {9999, 1, false}};
  for (const Case& c : cases) {
    EXPECT_EQ(CB_SetProgramVariable(c.selector, &c.value), c.accepted) << c.selector << "=" << c.value;
    if (!c.accepted) continue;
    int16_t read = 123;
    ASSERT_TRUE(CB_GetProgramVariable(c.selector, &read));
    EXPECT_EQ(read, c.value) << c.selector;
  }
  EXPECT_EQ(GeneralPreferences().fLastThicknessUnit, 0);  // -2 stored + 2
  for (uint8_t compression : {uint8_t(0), uint8_t(3)}) EXPECT_FALSE(CB_SetProgramVariable(86, &compression));
  uint8_t two = 2;
  EXPECT_TRUE(CB_SetProgramVariable(86, &two));
  EXPECT_EQ(GeneralPreferences().fDefaultCompression, 2);
  // An interval below 1 switches autosave off.
  uint8_t on = 1;
  ASSERT_TRUE(CB_SetProgramVariable(24, &on));
  int16_t interval = 0;
  ASSERT_TRUE(CB_SetProgramVariable(60, &interval));
  EXPECT_EQ(GeneralPreferences().fAutoSave, 0);
  // The light display mode lives in two bits.
  int16_t mode = 0;
  ASSERT_TRUE(CB_SetProgramVariable(61, &mode));
  EXPECT_EQ(GeneralPreferences().fOptions2 & (kPrefLightDisplayMode0 | kPrefLightDisplayMode1), kPrefLightDisplayMode0);
  EXPECT_FALSE(CB_SetProgramVariable(18, nullptr));
  EXPECT_FALSE(SetDoubleLineOptions(3));
  EXPECT_TRUE(SetDoubleLineOptions(2));
  EXPECT_EQ(GetDoubleLineOptions(), 2);
}

TEST_F(PreferenceVariablesTest, DefaultFontNameIsAStr255) {
  const unsigned char name[] = "\x05" "Arial";
  ASSERT_TRUE(CB_SetProgramVariable(kProgramVariableDefaultFontName, name));
  unsigned char read[256] = {};
  ASSERT_TRUE(CB_GetProgramVariable(kProgramVariableDefaultFontName, read));
  EXPECT_EQ(read[0], 5);
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(read + 1), 5), "Arial");
}

}  // namespace
