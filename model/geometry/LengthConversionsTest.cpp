#include "model/geometry/LengthConversions.h"

#include "model/filing/DrawingRecord.h"

#include <gtest/gtest.h>

#include <limits>

namespace {

// Installs a current drawing and unit factor for one test and puts the
// previous ones back afterwards.
class LengthConversions : public ::testing::Test {
 protected:
  void SetUp() override {
    savedDrawing_ = gCurrentDrawing;
    savedUnits_ = gCurrentUnits;
    gCurrentDrawing = &drawing_;
    gCurrentUnits.fUnitFactor = 1.0;
  }
  void TearDown() override {
    gCurrentDrawing = savedDrawing_;
    gCurrentUnits = savedUnits_;
  }
  void View(double zoom, int32_t pixelsPerInch, double layerScale) {
    drawing_.fZoom = zoom;
    drawing_.fScreenPixelsPerInch = pixelsPerInch;
    drawing_.fLayerScale = layerScale;
  }

  TDrawingRecord drawing_;
  TDrawingRecord* savedDrawing_ = nullptr;
  TDocumentUnitsRecord savedUnits_;
};

TEST_F(LengthConversions, PixelsToWorldLength) {
  struct {
    double zoom;
    int32_t ppi;
    double layerScale, unitFactor;
    int16_t pixels;
    double expected;
  } const cases[] = {
      {1, 72, 1, 1, 72, 25.4},
      {2, 72, 1, 1, 72, 12.7},
      {1, 72, 1, 1, -36, -12.7},
      {1, 96, 50, 1, 96, 25.4 * 50},  // a layer at 1:50
      {1, 72, 1, 10, 72, 254},
      {0.5, 144, 1, 1, 0, 0},
  };
  for (const auto& c : cases) {
    View(c.zoom, c.ppi, c.layerScale);
    gCurrentUnits.fUnitFactor = c.unitFactor;
    EXPECT_DOUBLE_EQ(PixelsToWorldLength(c.pixels), c.expected);
    double into = -1;
    PixelsToWorldLengthInto(c.pixels, into);
    EXPECT_DOUBLE_EQ(into, c.expected);
  }
}

TEST_F(LengthConversions, PixelsAnswerZeroWithoutAUsableView) {
  View(0, 72, 1);  // zoom not set up
  EXPECT_EQ(PixelsToWorldLength(10), 0);
  View(1, 0, 1);   // resolution not set up
  EXPECT_EQ(PixelsToWorldLength(10), 0);
  gCurrentDrawing = nullptr;
  EXPECT_EQ(PixelsToWorldLength(10), 0);
}

TEST_F(LengthConversions, PointsAndWorldLengthsDependOnlyOnTheUnitFactor) {
  for (double layerScale : {1.0, 4.0, 0.01}) {
    View(1, 72, layerScale);
    EXPECT_NEAR(WorldLengthToPoints(25.4), 72, 1e-12);
    EXPECT_NEAR(PointsToWorldLength(72), 25.4, 1e-12);
  }
  // A layer scale of 0 (a damaged layer) cancels out like any other.
  for (double layerScale : {0.0, std::numeric_limits<double>::infinity()}) {
    View(1, 72, layerScale);
    EXPECT_NEAR(WorldLengthToPoints(25.4), 72, 1e-12);
    EXPECT_NEAR(PointsToWorldLength(72), 25.4, 1e-12);
  }
  gCurrentUnits.fUnitFactor = 2.0;
  EXPECT_NEAR(WorldLengthToPoints(50.8), 72, 1e-12);
  EXPECT_NEAR(PointsToWorldLength(36), 25.4, 1e-12);
}

TEST_F(LengthConversions, WithoutACurrentDrawing) {
  gCurrentDrawing = nullptr;
  gCurrentUnits.fUnitFactor = 3.0;
  EXPECT_DOUBLE_EQ(PointsToWorldLength(72), 25.4);  // whatever the unit factor
  EXPECT_NEAR(WorldLengthToPoints(25.4 * 3), 72, 1e-12);
}

TEST_F(LengthConversions, SetZoomAndScreenRectStoresTheViewValues) {
  const int16_t rect[4] = {10, 20, 310, 420};
  SetZoomAndScreenRect(600, 96, 2.5, rect);
  EXPECT_EQ(drawing_.fZoom, 2.5);
  EXPECT_EQ(drawing_.fScreenPixelsPerInch, 96);  // the second resolution
  for (int i = 0; i < 4; ++i) EXPECT_EQ(drawing_.fScreenRect[i], rect[i]);
  SetZoomAndScreenRect(72, 72, 1, nullptr);
  EXPECT_EQ(drawing_.fScreenRect[3], 420);  // kept

  gCurrentDrawing = nullptr;
  SetZoomAndScreenRect(72, 72, 7, rect);  // nothing to store into
  EXPECT_EQ(drawing_.fZoom, 1);
}

}  // namespace
