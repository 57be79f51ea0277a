#include "drawing/engine/LayerViewServices.h"

#include "drawing/engine/RenderState.h"
#include "model/objects/ObjectTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace objtest;

namespace {

TEST(LayerViewServicesTest, WindowStateNeedsACurrentWindow) {
  TestDocument doc(1);
  ASSERT_NE(GetUnifiedViewState(), nullptr);
  GetUnifiedViewState()->fOn = true;
  EXPECT_TRUE(IsUnifiedViewOn());
  EXPECT_TRUE(IsLayerInUnifiedView(nullptr));  // the active layer, a design layer
  SetPlanRotationActive(true);
  EXPECT_TRUE(IsPlanRotationActive());

  // Window 2 has its own state; an index past the open windows is no window.
  gOpenDocWindowCount = 2;
  gCurrentDocWindowIndex = 2;
  EXPECT_FALSE(IsUnifiedViewOn());
  EXPECT_FALSE(IsPlanRotationActive());
  gCurrentDocWindowIndex = 3;
  EXPECT_EQ(GetUnifiedViewState(), nullptr);
  SetPlanRotationActive(true);  // ignored
  EXPECT_FALSE(IsPlanRotationActive());

  gCurrentDocWindowIndex = 1;
  WriteNodeField(doc.layers[0], kLayerKindOffset, int16_t(2));
  EXPECT_FALSE(IsLayerInUnifiedView(nullptr));  // a sheet layer
  *GetUnifiedViewState() = TUnifiedViewState{};
  SetPlanRotationActive(false);
}

TEST(LayerViewServicesTest, SheetLayersTakeOnlyThePlanView) {
  TestDocument doc(1);
  ClearInvalidDrawingArea();
  alignas(8) ViewSettingsRecord current;
  alignas(8) ViewSettingsRecord perspective;
  perspective.fProjection = kProjectionPerspective;
  EXPECT_TRUE(ApplyViewSettings(perspective, &current, false));
  EXPECT_EQ(current.fProjection, kProjectionPerspective);
  EXPECT_EQ(gInvalidDrawingAreaCalls, 0);

  WriteNodeField(doc.layers[0], kLayerKindOffset, int16_t(2));
  current.fProjection = kProjectionTopPlan;
  EXPECT_FALSE(ApplyViewSettings(perspective, &current, true));
  EXPECT_EQ(current.fProjection, kProjectionTopPlan);
  EXPECT_EQ(gInvalidDrawingAreaCalls, 0);
  EXPECT_FALSE(ApplyViewSettings(perspective, nullptr, true));
}

TEST(LayerViewServicesTest, ScreenRectangleNeedsAUsableMapping) {
  const LayerViewRecord saved = gCurrentLayerViewRecord;
  const WorldRect before(1, 2, 3, 4);
  gViewWorldRect = before;
  struct Case {
    double zoom, originH, originV;
  } cases[] = {{0, 0, 0}, {-1, 0, 0}, {NAN, 0, 0}, {1, INFINITY, 0}, {1, 0, NAN}};
  for (const Case& c : cases) {
    gCurrentLayerViewRecord.fValues[0] = c.zoom;
    gCurrentLayerViewRecord.fValues[1] = c.originH;
    gCurrentLayerViewRecord.fValues[2] = c.originV;
    EXPECT_FALSE(SetViewRectsFromScreenRect(Rect16{0, 0, 10, 10})) << c.zoom;
    EXPECT_EQ(gViewWorldRect.top, before.top);
  }
  gCurrentLayerViewRecord = saved;
}

}  // namespace
