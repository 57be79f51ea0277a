#include "foundation/platform/FontNameMap.h"

#include "host/system/FontFaces.h"

#include <gtest/gtest.h>

// The font configuration library keeps its caches to the end of the process.
extern "C" __attribute__((used, visibility("default"))) const char* __lsan_default_suppressions() {
  return "leak:libfontconfig\n";
}

TEST(FontNameMap, FontNumbersFindInstalledFacesAndUnknownNumbersNone) {
  EXPECT_EQ(FontNameRecord(0).number, 0);
  EXPECT_EQ(FontNameRecord(kFontNameRecordCount - 1).number, 16640);
  EXPECT_EQ(FaceNameForFontNumber(999), "");

  InitFontNameMap(true);
  for (int i = 0; i < kFontNameRecordCount; ++i) {
    const TFontNameRecord& record = FontNameRecord(i);
    const std::string face = FaceNameForFontNumber(record.number);
    EXPECT_FALSE(face.empty()) << record.documentName;
    EXPECT_EQ(face.find(','), std::string::npos) << record.documentName;  // one family, not the list
  }
  // A face of another system is matched by an installed family.
  const std::string arial = FaceNameForFontNumber(1);
  EXPECT_TRUE(hostfont::IsFamilyInstalled(arial) || arial == "Arial") << arial;
  EXPECT_FALSE(hostfont::IsFamilyInstalled(""));
  EXPECT_FALSE(hostfont::IsFamilyInstalled("Planora No Such Family"));
}
