#include "model/objects/LayerViews.h"

#include "drawing/engine/CurrentLayerView.h"
#include "drawing/engine/LayerViewServices.h"
#include "drawing/engine/RenderState.h"
#include "model/objects/ObjectTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace objtest;

namespace {

class LayerViewsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    savedRecord_ = gCurrentLayerViewRecord;
    savedSettings_ = gCurrentViewSettings;
    savedUnits_ = gCurrentUnits;
    ClearInvalidDrawingArea();
  }
  void TearDown() override {
    gCurrentLayerViewRecord = savedRecord_;
    gCurrentViewSettings = savedSettings_;
    gCurrentUnits = savedUnits_;
    LayerServiceHooks() = TLayerServiceHooks{};
    ClearInvalidDrawingArea();
  }
  static void GiveLayerView(ObjectHandle layer, double scale, int16_t projection, int16_t renderMode) {
    LayerViewRecord record;
    record.fScale = scale;
    WriteNodeField(layer, kLayerViewRecordOffset, record);
    ViewSettingsRecord settings;
    settings.fProjection = projection;
    settings.fRenderMode = renderMode;
    WriteNodeField(layer, kLayerViewSettingsOffset, settings);
  }

 private:
  alignas(8) LayerViewRecord savedRecord_;
  alignas(8) ViewSettingsRecord savedSettings_;
  TDocumentUnitsRecord savedUnits_;
};

TEST_F(LayerViewsTest, PageScaleFactor) {
  TestDocument doc(1);
  struct Case {
    double zoom;
    int32_t ppi;
    double unit;
    double scale;
    double expected;  // NaN: left as it was
  } cases[] = {
      {1, 72, 1, 1, 144.0 / 72 * 25.4},
      {2, 96, 1, 50, 144.0 / 192 * 50 * 25.4},
      {0.5, 72, 10, 1, 144.0 / 36 * 10 * 25.4},
      {0, 72, 1, 1, NAN},   // no zoom: nothing to divide by
      {1, 0, 1, 1, NAN},    // no resolution
      {-1, 72, 1, 1, NAN},  // a damaged zoom
  };
  for (const Case& c : cases) {
    doc.record.fZoom = c.zoom;
    doc.record.fScreenPixelsPerInch = c.ppi;
    doc.record.fPageScaleFactor = -7;
    gCurrentUnits.fUnitFactor = c.unit;
    gCurrentLayerViewRecord.fScale = c.scale;
    RecomputePageScaleFactor();
    if (std::isnan(c.expected))
      EXPECT_EQ(doc.record.fPageScaleFactor, -7) << c.zoom << " " << c.ppi;
    else
      EXPECT_DOUBLE_EQ(doc.record.fPageScaleFactor, c.expected) << c.zoom << " " << c.ppi;
  }
}

TEST_F(LayerViewsTest, LoadLayerViewStateCopiesTheLayersRecords) {
  TestDocument doc(2);
  ObjectHandle other = doc.layers[1];
  GiveLayerView(doc.layers[0], 2, kProjectionTopPlan, 0);
  GiveLayerView(other, 100, kProjectionPerspective, 4);
  doc.record.fZoom = 1;
  doc.record.fScreenPixelsPerInch = 72;
  gCurrentUnits.fUnitFactor = 1;

  LoadLayerViewState(other, false);
  EXPECT_EQ(gCurrentLayerViewRecord.fScale, 100);
  EXPECT_EQ(gCurrentViewSettings.fProjection, kProjectionPerspective);
  EXPECT_EQ(gCurrentViewSettings.fRenderMode, 4);
  EXPECT_DOUBLE_EQ(doc.record.fPageScaleFactor, 2 * 100 * 25.4);
  EXPECT_EQ(gInvalidDrawingAreaCalls, 0);  // not applied

  doc.record.fScreenRect[2] = 300;
  doc.record.fScreenRect[3] = 400;
  LoadActiveLayerViewState(true);
  EXPECT_EQ(gCurrentLayerViewRecord.fScale, 2);
  EXPECT_EQ(gCurrentViewSettings.fProjection, kProjectionTopPlan);
  EXPECT_EQ(gInvalidDrawingAreaCalls, 1);  // applied: the window is redrawn
  EXPECT_EQ(gInvalidDrawingArea, (Rect16{0, 0, 300, 400}));

  // Not a layer, or a layer too short for the records: the state stays.
  ObjectHandle line = MakeLine();
  ObjectHandle shortLayer = Make(kLayerNode, 300);
  LoadLayerViewState(line, false);
  LoadLayerViewState(shortLayer, false);
  LoadLayerViewState(nullptr, false);
  EXPECT_EQ(gCurrentLayerViewRecord.fScale, 2);
  EXPECT_EQ(gCurrentViewSettings.fProjection, kProjectionTopPlan);
  DisposeObjectNode(line);
  DisposeObjectNode(shortLayer);
}

TEST_F(LayerViewsTest, UnifiedViewShowsDesignLayersThroughTheSourceLayer) {
  TestDocument doc(3);
  ObjectHandle source = doc.layers[0], design = doc.layers[1], sheet = doc.layers[2];
  WriteNodeField(sheet, kLayerKindOffset, int16_t(2));
  GiveLayerView(source, 4, kProjectionPerspective, 3);
  GiveLayerView(design, 8, kProjectionTopPlan, 0);
  GiveLayerView(sheet, 1, kProjectionTopPlan, 0);
  TUnifiedViewState* state = GetUnifiedViewState();
  ASSERT_NE(state, nullptr);
  state->fOn = true;
  state->fSourceLayer = source;
  state->fOptions[kUnifiedOptionSameScaleOnly] = 0;

  LoadLayerViewState(design, false);
  EXPECT_EQ(gCurrentLayerViewRecord.fScale, 4);
  EXPECT_EQ(gCurrentViewSettings.fProjection, kProjectionPerspective);
  // With option 3 each layer keeps its scale; the view is still shared.
  state->fOptions[kUnifiedOptionSameScaleOnly] = 1;
  LoadLayerViewState(design, false);
  EXPECT_EQ(gCurrentLayerViewRecord.fScale, 8);
  EXPECT_EQ(gCurrentViewSettings.fProjection, kProjectionPerspective);
  state->fOptions[kUnifiedOptionSameScaleOnly] = 0;
  LoadLayerViewState(sheet, false);  // sheet layers keep their own view
  EXPECT_EQ(gCurrentLayerViewRecord.fScale, 1);
  EXPECT_EQ(gCurrentViewSettings.fProjection, kProjectionTopPlan);
  // Without a source layer the current view is the shared one.
  state->fSourceLayer = nullptr;
  gCurrentViewSettings.fRenderMode = 9;
  LoadLayerViewState(design, false);
  EXPECT_EQ(gCurrentViewSettings.fRenderMode, 9);
  EXPECT_EQ(gCurrentLayerViewRecord.fScale, 1);
  *state = TUnifiedViewState{};
}

TEST_F(LayerViewsTest, RefreshAsksTheSheetLayerCheckOnlyOutsideAPlainPlanView) {
  TestDocument doc(1);
  ObjectHandle sheet = doc.layers[0];
  WriteNodeField(sheet, kLayerKindOffset, int16_t(2));
  GiveLayerView(sheet, 3, kProjectionTopPlan, 0);
  static int asked = 0;
  asked = 0;
  LayerServiceHooks().canLoadSheetLayerView = [] {
    ++asked;
    return false;
  };
  struct Case {
    int16_t projection;
    bool turned;
    bool refreshed;
  } cases[] = {
      {kProjectionTopPlan, false, true},        // plain plan view: the check is not asked
      {kProjectionTopPlan, true, false},        // a turned plan: refused
      {kProjectionPerspective, false, false},   // another view kind: refused
  };
  for (const Case& c : cases) {
    asked = 0;
    gCurrentLayerViewRecord.fScale = 1;
    gCurrentViewSettings = ViewSettingsRecord();
    gCurrentViewSettings.fProjection = c.projection;
    if (c.turned) gCurrentViewSettings.fViewMatrix.m[1] = 1;
    RefreshActiveLayerViewState(false);
    EXPECT_EQ(gCurrentLayerViewRecord.fScale, c.refreshed ? 3 : 1) << c.projection << c.turned;
    EXPECT_EQ(asked, c.refreshed ? 0 : 1);
  }
  // A design layer never asks.
  WriteNodeField(sheet, kLayerKindOffset, int16_t(1));
  asked = 0;
  RefreshActiveLayerViewState(false);
  EXPECT_EQ(gCurrentLayerViewRecord.fScale, 3);
  EXPECT_EQ(asked, 0);
}

}  // namespace
