#include "settings/interactive/InteractiveSettings.h"

#include "model/support/GeneralPreferences.h"
#include "settings/xml/XMLSettingsFile.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

class InteractiveSettingsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    GetInteractiveSettings().SetDefaults();
    xml.NewDocument("PlanoraPreferences");
    ASSERT_TRUE(xml.GetNode("Interactive", kXMLCreateMissing, section.Reset()));
  }
  void TearDown() override {
    GetInteractiveSettings().SetDefaults();
    GeneralPreferences() = TGeneralPreferences();
  }
  void Set(const char* key, const char* value) { xml.SetNodeValue(section.Get(), key, value); }
  TInteractiveSettings& Read(bool resetting = false) {
    EXPECT_TRUE(ReadInteractiveSection(xml, section.Get(), resetting));
    return GetInteractiveSettings();
  }
  TXMLSettingsFile xml;
  TInterfaceRef<IXMLFileNode> section;
};

TEST_F(InteractiveSettingsTest, DefaultsMatchTheTable) {
  const TInteractiveSettings& d = GetDefaultInteractiveSettings();
  EXPECT_EQ(d.fSelectionRadius, 0.06);
  EXPECT_EQ(d.fSnapRadius, 0.1425);
  EXPECT_EQ(d.fSnapAngleCount, 2);
  EXPECT_EQ(d.fSnapAnglesDegrees[0], 45);
  EXPECT_EQ(d.fSnapAnglesDegrees[1], 30);
  EXPECT_EQ(d.fFloatingDatumTimeSeconds, 2.0);
  EXPECT_EQ(d.fStyles[22].fMask, 250u);
  EXPECT_EQ(d.fStyles[22].fOpacity1, 66);
  EXPECT_EQ(d.fStyles[22].fSize1, 5.0);
  EXPECT_EQ(d.fStyles[19].fFlagA, 0);
  EXPECT_EQ(d.fStyles[0].fFlagB, 1);
  EXPECT_NEAR(d.fStyles[12].fBackColor.GetCMYK()[1], 0.47059, 1e-6);
  // A 72 pixels-per-inch screen: a grip radius of 0.04 inch is 3 pixels.
  EXPECT_EQ(d.GetGripRect()[0], -3);
  EXPECT_EQ(d.GetGripRect()[3], 3);
  // Style 18's size 0.2476 inch is within 0.1515..0.25: 17.8 pixels.
  EXPECT_EQ(d.GetExitEditContextFramePixels(), 18);
}

TEST_F(InteractiveSettingsTest, PixelCountsAgreeWithinHalfAPixel) {
  int16_t v = 0, h = 0;
  SetInteractiveScreenResolution(100, 104);
  InchesToScreenPixels(0.1, v, h);  // 10 and 10.4: the same count
  EXPECT_EQ(v, 10);
  EXPECT_EQ(h, 10);
  SetInteractiveScreenResolution(100, 120);
  InchesToScreenPixels(0.1, v, h);
  EXPECT_EQ(h, 12);
  SetInteractiveScreenResolution(-5, std::nan(""));  // refused
  InchesToScreenPixels(1e9, v, h);                    // saturates
  EXPECT_EQ(v, 32767);
  SetInteractiveScreenResolution(72, 72);
}

TEST_F(InteractiveSettingsTest, RadiiAreClampedAndOrdered) {
  struct Case {
    const char* selection;
    const char* snap;
    double wantSelection, wantSnap;
  } cases[] = {
      {"0.5", nullptr, 0.25, 0.25},    {"0.001", nullptr, 0.016, 0.1425}, {"0.2", "0.1", 0.2, 0.2},
      {nullptr, "0.9", 0.06, 0.25},    {"abc", nullptr, 0.016, 0.1425},
  };
  for (const Case& c : cases) {
    SetUp();
    if (c.selection) Set("SelectionRadius", c.selection);
    if (c.snap) Set("SnapRadius", c.snap);
    const TInteractiveSettings& s = Read();
    EXPECT_EQ(s.fSelectionRadius, c.wantSelection) << (c.selection ? c.selection : "-");
    EXPECT_EQ(s.fSnapRadius, c.wantSnap) << (c.snap ? c.snap : "-");
  }
}

TEST_F(InteractiveSettingsTest, StylesReadOnlyTheAttributesTheirMaskHas) {
  Set("SmartCursorSelectionBoxPattern", "9");           // style 0 has no pattern bit
  Set("SmartCursorSelectionBoxOpacity", "300");         // keeps the low byte
  Set("SmartCursorSelectionBoxForeColor", "0.5,0.25");  // fewer than four numbers
  Set("SmartCursorSnapBoxForeColor", "1.5,0.25,0,-1");  // clamped
  const TInteractiveSettings& s = Read();
  EXPECT_EQ(s.fStyles[0].fPattern, 2);
  EXPECT_EQ(s.fStyles[0].fOpacity, 44);
  EXPECT_TRUE(s.fStyles[0].fForeColor.IsEqual(GetDefaultInteractiveSettings().fStyles[0].fForeColor));
  const auto v = s.fStyles[1].fForeColor.GetCMYK();
  EXPECT_EQ(v[0], 1);
  EXPECT_EQ(v[1], 0.25);
  EXPECT_EQ(v[3], 0);
}

TEST_F(InteractiveSettingsTest, SnapAngleCountsStayWithinTheEightAngles) {
  struct Case {
    const char* count;
    int want;
  } cases[] = {{"3", 3}, {"100", 8}, {"-5", 0}, {"1e12", 0}};
  for (const Case& c : cases) {
    SetUp();
    Set("SnapAngleCount", c.count);
    Set("SnapAnglesDegrees0", "10");
    Set("SnapAnglesDegrees1", "20");
    const TInteractiveSettings& s = Read();
    EXPECT_EQ(s.fSnapAngleCount, c.want) << c.count;
    if (c.want == 3) {
      EXPECT_EQ(s.fSnapAnglesDegrees[1], 20);
      EXPECT_EQ(s.fSnapAnglesDegrees[2], 0);  // its key is missing: the default
    }
  }
  TInteractiveSettings s;
  s.ClearSnapAngles();
  for (int i = 0; i < 9; ++i) s.AddSnapAngle(i);
  EXPECT_EQ(s.fSnapAngleCount, 8);
  EXPECT_EQ(s.fSnapAnglesDegrees[7], 7);
}

TEST_F(InteractiveSettingsTest, ResettingKeepsTheSnappingPart) {
  GetInteractiveSettings().fSnapEnd = 0;
  GetInteractiveSettings().fSnapAngleCount = 5;
  Set("SnapEnd", "true");
  Set("FullScreenCursor", "true");
  const TInteractiveSettings& s = Read(true);
  EXPECT_EQ(s.fFullScreenCursor, 1);
  EXPECT_EQ(s.fSnapEnd, 0);
  EXPECT_EQ(s.fSnapAngleCount, 5);
}

TEST_F(InteractiveSettingsTest, WrittenSectionReadsBackEqual) {
  TInteractiveSettings& s = GetInteractiveSettings();
  s.fFullScreenCursor = 1;
  s.fSelectionRadius = 0.1;
  s.fSnapRadius = 0.2;
  s.fSelectionHighlightingMode = 7;
  s.fAnimationMode = -3;
  s.fHighlightingTimer = 1.5;
  s.fStyles[22].fOpacity2 = 3;
  s.fStyles[22].fSize1 = 2.5;
  s.fStyles[12].fBackColor.SetCMYK(0.1, 0.2, 0.3, 0.4);
  s.fStyles[4].fForeColor.SetCMYK(0.12345, 0, 1, 0);
  s.SetGripRadius(0.1);
  s.ClearSnapAngles();
  s.AddSnapAngle(15);
  s.AddSnapAngle(22.5);
  s.AddSnapAngle(60);
  s.fDoHorVertExtensions = 0;
  s.fUseAngularExtensions = 1;
  s.fFloatingEdgeTimeSeconds = 3.25;
  s.fConstrainTangent = 1;
  const TInteractiveSettings written(s);
  WriteInteractiveSection(xml, section.Get());
  s.SetDefaults();
  ASSERT_FALSE(s.Equals(written));
  Read();
  EXPECT_TRUE(s.Equals(written));
  EXPECT_EQ(s.GetGripRect()[2], 7);
}

TEST_F(InteractiveSettingsTest, BlackBackgroundSwapsOnlyBlackAndWhite) {
  TColorValue black, white, grey;
  black.SetCMYK(0, 0, 0, 1);
  white.SetCMYK(0, 0, 0, 0);
  grey.SetCMYK(0, 0, 0, 0.5);
  TColorValue b = black, w = white, g = grey;
  AdjustColorForBackground(b);
  EXPECT_TRUE(b.IsEqual(black));  // the option is off
  GeneralPreferences().fOptions2 |= kPrefBlackBackground;
  AdjustColorForBackground(b);
  AdjustColorForBackground(w);
  AdjustColorForBackground(g);
  EXPECT_TRUE(b.IsEqual(white));
  EXPECT_TRUE(w.IsEqual(black));
  EXPECT_TRUE(g.IsEqual(grey));
  uint16_t r = 0xFFFF, gg = 0xFFFF, bb = 0xFFFF;
  AdjustRGB16ForBackground(r, gg, bb);
  EXPECT_EQ(r + gg + bb, 0);
  r = 5;
  AdjustRGB16ForBackground(r, gg, bb);
  EXPECT_EQ(r, 5);
}

TEST_F(InteractiveSettingsTest, DisplayStyleEqualityIgnoresFlagB) {
  TInteractiveDisplayStyle a = GetDefaultInteractiveSettings().fStyles[3];
  TInteractiveDisplayStyle b;
  b.CopyFrom(a);
  EXPECT_EQ(b.fFlagB, 0);  // not copied
  EXPECT_TRUE(a.Equals(b));
  b.fSize += 1e-17;
  EXPECT_TRUE(a.Equals(b));
  b.fSize += 1e-6;
  EXPECT_FALSE(a.Equals(b));
}

}  // namespace
