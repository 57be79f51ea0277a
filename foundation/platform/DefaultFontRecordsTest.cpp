#include "foundation/platform/DefaultFontRecords.h"

#include <gtest/gtest.h>

namespace {

class DefaultFontRecordsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    fSaved = PortTextHooks();
    // The image layer's measures: the ascent tells the size, the descent the font.
    PortTextHooks().fontInfo = [](const TPortFontSpec& font, bool, FontInfo* out) {
      out->ascent = font.size;
      out->descent = font.font;
      out->widMax = font.face;
      return true;
    };
  }
  void TearDown() override {
    PortTextHooks() = fSaved;
    ResetDefaultFontRecordsForTesting();
  }
  TPortTextHooks fSaved;
};

TEST_F(DefaultFontRecordsTest, TheRecordsTakeTheFacesPositionOrTheDefaultFont) {
  struct Case {
    const char* name;
    std::vector<std::string> fonts;
    bool systemFont;
    int16_t font;
  };
  const Case cases[] = {
      {"found", {"Arial", "DejaVu Sans", "ms sans serif"}, false, 2},
      {"found first", {"MS Sans Serif", "Arial"}, false, 7},
      {"not installed", {"Arial", "DejaVu Sans"}, false, 7},
      {"no fonts", {}, false, 7},
      {"system font selected", {"Arial", "MS Sans Serif"}, true, 7},
  };
  for (const Case& c : cases) {
    BuildDefaultFontRecords(c.fonts, 7, c.systemFont);
    for (const TDefaultFontRecord& record : DefaultFontRecords()) {
      EXPECT_EQ(record.font, c.font) << c.name;
      EXPECT_EQ(record.mode, 3) << c.name;
      EXPECT_EQ(record.info.descent, c.font) << c.name;  // completed in the record's own font
    }
  }
}

TEST_F(DefaultFontRecordsTest, FourSmallRecordsOneBoldAndOneLargeAndTheLabelFonts) {
  BuildDefaultFontRecords({"MS Sans Serif"}, 1, false);
  const TDefaultFontRecords& records = DefaultFontRecords();
  const int16_t sizes[] = {9, 9, 9, 9, 12};
  const uint8_t styles[] = {0, 1, 0, 0, 0};
  for (int i = 0; i < kDefaultFontRecordCount; ++i) {
    EXPECT_EQ(records[size_t(i)].size, sizes[i]) << i;
    EXPECT_EQ(records[size_t(i)].style, styles[i]) << i;
    EXPECT_EQ(records[size_t(i)].info.ascent, sizes[i]) << i;
    EXPECT_EQ(records[size_t(i)].info.widMax, styles[i]) << i;
  }
  // The label fonts keep the load-time 0 until the system font is selected.
  EXPECT_EQ(LabelTextFontForKinds34(), 0);
  EXPECT_EQ(LabelTextFontForKinds12(), 0);
  BuildDefaultFontRecords({"MS Sans Serif"}, 0x4000, true);
  EXPECT_EQ(LabelTextFontForKinds34(), 0x4000);
  EXPECT_EQ(LabelTextFontForKinds12(), 0x4000);
  EXPECT_EQ(records[4].font, 0x4000);
}

TEST_F(DefaultFontRecordsTest, WithoutTheImageLayerTheMeasuresStayEmpty) {
  PortTextHooks().fontInfo = nullptr;
  BuildDefaultFontRecords({"Arial"}, 1, false);
  EXPECT_EQ(DefaultFontRecords()[0].info.ascent, 0);
  EXPECT_EQ(FontListPosition({"a", "b"}, "B"), 1);
  EXPECT_EQ(FontListPosition({"a"}, "c"), kFontNotInList);
}

}  // namespace
