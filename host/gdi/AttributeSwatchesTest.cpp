// Swatches of line styles and fill patterns drawn into raster pads, and the
// current document's attribute lists read by index.
#include "foundation/platform/AttributeSwatches.h"

#include "drawing/drawpad/StandardPatterns.h"
#include "drawing/engine/BackgroundColors.h"
#include "foundation/files/FileIdentifier.h"
#include "foundation/platform/ImageCache.h"
#include "foundation/platform/ResourceFiles.h"
#include "foundation/platform/SystemInformation.h"
#include "host/gdi/DrawPadGDI.h"
#include "host/toolbox/MemoryManager.h"
#include "host/toolbox/ResourceManager.h"
#include "model/attributes/LineWeightList.h"
#include "model/filing/DrawingRecord.h"
#include "model/filing/read/AllGet.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

namespace {

constexpr uint32_t kBlack = 0x000000, kWhite = 0xFFFFFF;

// A current document with a dash-style list of two styles, at 72 pixels per
// inch and one unit per inch: "Dash" of 4 and 2 pixels, "Dot" of 1 and 1.
class AttributeSwatches : public ::testing::Test {
 protected:
  void SetUp() override {
    RegisterRasterDrawPads();
    DisplayHooks().screenPixelsPerInch = [] { return 96.0; };
    fDoc.fScreenPixelsPerInch = 72;
    gCurrentDrawing = &fDoc;
    gCurrentUnits.fUnitFactor = 1.0;
    fList = NewHandleClear(42 + 2 * kDashStyleRecordSize);
    const int16_t count = 2;
    std::memcpy(*fList + 40, &count, 2);
    AddStyle(0, {4 / 72.0, 2 / 72.0}, "Dash", 11);
    AddStyle(1, {1 / 72.0, 1 / 72.0}, "Dot", 12);
    gCurrentDashStyles = fList;
    ASSERT_TRUE(NewSwatchPad(60, 12, &fPad));
  }
  void TearDown() override {
    DisposeSwatchPad(fPad);
    gCurrentDashStyles = nullptr;
    gCurrentDrawing = nullptr;
    DisposeHandle(fList);
    DisplayHooks() = TDisplayHooks{};
  }
  void AddStyle(int index, const std::vector<double>& lengths, const char* name, int16_t id) {
    uint8_t record[kDashStyleRecordSize];
    BuildDashStyleRecord(record, lengths, false, name);
    std::memcpy(record + 258, &id, 2);
    std::memcpy(*fList + 42 + index * kDashStyleRecordSize, record, kDashStyleRecordSize);
  }
  bool Line(int32_t weight, int16_t style, bool leaveRoom = false) {
    TDrawPad* image = nullptr;
    const bool drawn = DrawAttributeSwatch(kSwatchLineStyle, weight, style, kBlack, kWhite, leaveRoom, fPad, &image);
    EXPECT_EQ(image, drawn ? fPad : nullptr);
    return drawn;
  }
  // One row of the swatch: '#' black, '.' the background.
  std::string Row(int y, int from = 0, int to = 60) {
    std::string s;
    for (int x = from; x < to; ++x) s += (Image().pixel(x, y) & 0xFFFFFF) == 0 ? '#' : '.';
    return s;
  }
  const QImage& Image() { return *static_cast<TDrawPadGDI*>(fPad)->Image(); }

  TDrawingRecord fDoc;
  Handle fList = nullptr;
  TDrawPad* fPad = nullptr;
};

TEST_F(AttributeSwatches, PadsNeedARealSize) {
  TDrawPad* pad = nullptr;
  EXPECT_FALSE(NewSwatchPad(1, 10, &pad));
  EXPECT_FALSE(NewSwatchPad(10, 0, &pad));
  EXPECT_EQ(pad, nullptr);
  EXPECT_FALSE(DisposeSwatchPad(nullptr));
}

TEST_F(AttributeSwatches, SolidLinesTakeThePenOfTheirWeight) {
  ASSERT_TRUE(Line(7, 0));  // 7 mils at 96 ppi: 0.672, at least one pixel
  EXPECT_EQ(Row(6, 0, 6), ".#####");
  EXPECT_EQ(Row(5, 0, 6), "......");
  EXPECT_EQ(Row(6, 55, 60), "#####");  // to x = w - 1
  ASSERT_TRUE(Line(7, 0, true));  // room for a text at the right: to x = w - 29
  EXPECT_EQ(Row(6, 28, 34), "####..");
  ASSERT_TRUE(Line(50, 0));  // 4.8 mils of pixels: a pen of 4
  int rows = 0;
  for (int y = 0; y < 12; ++y) rows += Image().pixel(20, y) & 0xFFFFFF ? 0 : 1;
  EXPECT_EQ(rows, 4);
}

TEST_F(AttributeSwatches, HairlinesDashesAndTheCrossSwatch) {
  ASSERT_TRUE(Line(0, 0));  // a dotted hairline
  EXPECT_EQ(Row(6, 0, 13), ".##..##..##..");
  ASSERT_TRUE(Line(7, 1));  // "Dash": 4 on, 2 off
  EXPECT_EQ(Row(6, 0, 14), ".####..####..#");
  ASSERT_TRUE(Line(30, 2));  // "Dot" with a pen of 2: two rows of dots
  EXPECT_EQ(Row(6, 0, 6), ".#.#.#");
  EXPECT_EQ(Row(7, 0, 6), ".#.#.#");
  EXPECT_EQ(Row(5, 0, 6), "......");
  ASSERT_TRUE(Line(7, kSwatchCrossStyle));
  // The line to w/2 - 8, the middles of two crosses, the line again from w/2 + 8.
  EXPECT_EQ(Row(6, 20, 40), "###...#.......#...##");
  EXPECT_EQ(Row(3, 23, 38), "#.....#.#.....#");  // their top corners
  struct Case {
    int32_t weight;
    int16_t style;
  } refused[] = {{-1, 0}, {7, -2}, {7, 3}};
  for (const Case& c : refused) {
    EXPECT_FALSE(Line(c.weight, c.style)) << c.weight << " " << c.style;
    EXPECT_EQ(Row(6), std::string(60, '.'));  // the background only
  }
}

TEST_F(AttributeSwatches, FillPatternsFillTheCornerSquare) {
  const std::string path = std::string(PLANORA_BINARY_DIR) + "/app/PlanoraImages.ziv";
  const short ref = OpenResourceFile(TFileIdentifier(path.c_str()), fsRdPerm);
  ASSERT_NE(ref, -1);
  ResetStandardPatterns();
  TDrawPad* image = nullptr;
  ASSERT_TRUE(DrawAttributeSwatch(kSwatchFillPattern, 4, 0, kBlack, kWhite, false, fPad, &image));
  EXPECT_EQ(Row(0, 0, 10), "#.#.#.#...");  // the grey checker, 8 wide
  EXPECT_EQ(Row(1, 0, 10), ".#.#.#.#..");
  EXPECT_EQ(Row(8, 0, 10), "..........");
  EXPECT_FALSE(DrawAttributeSwatch(kSwatchFillPattern, 72, 0, kBlack, kWhite, false, fPad, &image));
  EXPECT_EQ(image, nullptr);
  ResetStandardPatterns();
  CloseResourceFile(ref);
}

TEST_F(AttributeSwatches, DashStylesByIndex) {
  EXPECT_EQ(GetDashStyleCount(), 2);
  EXPECT_EQ(GetDashStyleId(1), 12);
  EXPECT_EQ(GetDashStyleId(2), -1);
  EXPECT_EQ(GetDashStyleId(-1), -1);
  TXString name;
  ASSERT_TRUE(GetDashStyleName(0, name));
  EXPECT_EQ(std::string(name.fText, name.fLength), "Dash");
  EXPECT_FALSE(GetDashStyleName(5, name));
  // A count above what the list holds reads only what is there.
  const int16_t damaged = 40;
  std::memcpy(*fList + 40, &damaged, 2);
  EXPECT_EQ(GetDashStyleCount(), 2);
  gCurrentDrawing = nullptr;  // no document: no styles
  EXPECT_EQ(GetDashStyleCount(), 0);
  EXPECT_EQ(GetDashStyleId(0), -1);
}

TEST_F(AttributeSwatches, LineWeightsColoursIconsAndSettings) {
  LineWeightList() = {TLineWeightEntry{7, {1, 2, 3, 4}, 0x5A, 0}, TLineWeightEntry{14, {}, 0x01, 0}};
  EXPECT_EQ(GetLineWeightCount(), 2);
  int16_t weight = 0, v[4] = {};
  uint8_t low = 0, high = 0;
  ASSERT_TRUE(GetLineWeightEntry(0, &weight, &v[0], &v[1], &v[2], &v[3], &low, &high));  // below 1: the first
  EXPECT_EQ(weight, 7);
  EXPECT_EQ(v[3], 4);
  EXPECT_EQ(low, 0x0A);
  EXPECT_EQ(high, 0x05);
  ASSERT_TRUE(GetLineWeightEntry(2, &weight, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr));
  EXPECT_EQ(weight, 14);
  EXPECT_FALSE(GetLineWeightEntry(3, &weight, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr));
  LineWeightList().clear();

  ResetColorPalette();
  uint16_t r = 1, g = 1, b = 1;
  ASSERT_TRUE(GetColorIndexRGB(255, &r, &g, &b));
  EXPECT_EQ(r, ColorPalette()[255].red);
  ASSERT_TRUE(GetColorIndexRGB(256, &r, &g, &b));
  EXPECT_EQ(r, 0xFFFF);
  ASSERT_TRUE(GetColorIndexRGB(257, &r, &g, &b));
  EXPECT_EQ(b, 0);
  EXPECT_FALSE(GetColorIndexRGB(258, &r, &g, &b));

  TIconHolder holder{1, 16, 14, nullptr};
  TIconHolder* ref = &holder;
  int16_t w = 0, h = 0;
  ASSERT_TRUE(GetIconSize(&ref, &w, &h));
  EXPECT_EQ(h, 14);
  ref = nullptr;
  EXPECT_FALSE(GetIconSize(&ref, &w, &h));

  EXPECT_FALSE(IsSettingsBit13Set());
  GlobalSettings().words[2] = 0x2000;
  EXPECT_TRUE(IsSettingsBit13Set());
  GlobalSettings() = TGlobalSettings{};
  uint8_t marker[kMarkerRecordSize] = {};
  EXPECT_FALSE(GetMarkerFromCode(3, marker, false));  // no marker module yet
}

}  // namespace
