// The grid and page the redraw pass shows, answered from the current
// document, its interactive settings and preferences, and drawn by a pass.
#include "app/view/DrawingAids.h"

#include "drawing/drawpad/RecordingScreen.h"
#include "drawing/engine/LayerViewServices.h"
#include "drawing/engine/ViewSupport.h"
#include "drawing/printing/PageInfoHandlers.h"
#include "model/bounds/BoundsServices.h"
#include "model/filing/DrawingRecord.h"
#include "model/geometry/PageConversions.h"
#include "model/objects/DocumentGrid.h"
#include "model/objects/ObjectTestSupport.h"
#include "model/support/GeneralPreferences.h"
#include "settings/interactive/InteractiveSettings.h"

#include <gtest/gtest.h>

namespace {

// A current document with a full-size header and one shown design layer.
class DrawingAidsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    NewObjectNode(2164, kDocumentHeaderNode, false, &header_);
    EnsureContainerEndNode(header_);
    layer_ = objtest::MakeLayer();
    InsertObject(layer_, kInsertLastChild, header_);
    NodeOf(layer_)->fState |= kNodeVisible;
    record_.fDocumentHeader = header_;
    record_.fActiveLayer = layer_;
    gCurrentDrawing = &record_;
    gCurrentDocWindowIndex = gOpenDocWindowCount = 1;
    RedrawPassHooks() = TRedrawPassHooks{};
  }
  void TearDown() override {
    RedrawPassHooks() = TRedrawPassHooks{};
    ViewSupportHooks() = savedViewHooks_;
    BoundsHooks().getPageBoundsInWorld = savedPageHook_;
    gCurrentDrawing = savedDrawing_;
    gCurrentDocWindowIndex = savedIndex_;
    gOpenDocWindowCount = savedCount_;
    GetInteractiveSettings() = savedSettings_;
    GeneralPreferences().fOptions4 = savedOptions4_;
    gCurrentViewSettings = savedView_;
    DisposeObjectTree(header_);
  }

  ObjectHandle header_ = nullptr;
  ObjectHandle layer_ = nullptr;
  TDrawingRecord record_;

 private:
  TDrawingRecord* savedDrawing_ = gCurrentDrawing;
  int16_t savedIndex_ = gCurrentDocWindowIndex;
  int16_t savedCount_ = gOpenDocWindowCount;
  TInteractiveSettings savedSettings_ = GetInteractiveSettings();
  uint16_t savedOptions4_ = GeneralPreferences().fOptions4;
  ViewSettingsRecord savedView_ = gCurrentViewSettings;
  TViewSupportHooks savedViewHooks_ = ViewSupportHooks();
  bool (*savedPageHook_)(WorldRect*) = BoundsHooks().getPageBoundsInWorld;
};

TEST_F(DrawingAidsTest, TheGridIsTheDocumentsReferenceGridWithTheSettingsSwitches) {
  WriteNodeField(header_, kHeaderReferenceGridXOffset, 10.0);
  WriteNodeField(header_, kHeaderReferenceGridYOffset, 25.0);
  WriteNodeField(header_, kHeaderSheetReferenceGridXOffset, 4.0);
  TInteractiveSettings& settings = GetInteractiveSettings();
  settings.fNotDoShowGrid = 1;
  settings.fDoPrintGrid = 1;
  TDrawingGrid grid;
  ASSERT_TRUE(GetDocumentDrawingGrid(&grid));
  EXPECT_EQ(grid.spacingX, 10);
  EXPECT_EQ(grid.spacingY, 25);
  EXPECT_FALSE(grid.onScreen);
  EXPECT_TRUE(grid.printed);
  EXPECT_EQ(grid.color, settings.fStyles[kStyleGeneralGrid].fForeColor.GetRGBTriple());
  EXPECT_EQ(grid.opacity, settings.fStyles[kStyleGeneralGrid].fOpacity);
  // A sheet layer shows the sheet layers' grid.
  WriteNodeField(layer_, kLayerKindOffset, int16_t(2));
  ASSERT_TRUE(GetDocumentDrawingGrid(&grid));
  EXPECT_EQ(grid.spacingX, 4);
  EXPECT_EQ(grid.spacingY, 12.7);  // not set: the default
  gCurrentDrawing = nullptr;
  EXPECT_FALSE(GetDocumentDrawingGrid(&grid));
}

TEST_F(DrawingAidsTest, ThePageIsHiddenOnDesignLayersByThePreferenceAndUnifiedView) {
  InstallDrawingAidHooks();
  WorldRect page;
  GeneralPreferences().fOptions4 |= kPrefHidePageBoundary;
  EXPECT_FALSE(GetShownPageWorldRect(&page));
  WriteNodeField(layer_, kLayerKindOffset, int16_t(2));
  ASSERT_TRUE(GetShownPageWorldRect(&page));
  EXPECT_NEAR(page.right, 107.95, 1e-9);  // the letter page by default
  GeneralPreferences().fOptions4 &= uint16_t(~kPrefHidePageBoundary);
  WriteNodeField(layer_, kLayerKindOffset, int16_t(1));
  EXPECT_TRUE(GetShownPageWorldRect(&page));
  // Unified view shows no page on design layers.
  ASSERT_TRUE(EnterUnifiedView(false, false));
  EXPECT_FALSE(GetShownPageWorldRect(&page));
  LeaveUnifiedView(false);
  gCurrentDrawing = nullptr;
  EXPECT_FALSE(GetShownPageWorldRect(&page));
}

TEST_F(DrawingAidsTest, APassDrawsTheDocumentsGridAndPage) {
  InstallDrawingAidHooks();
  WriteNodeField(header_, kHeaderReferenceGridXOffset, 10.0);
  WriteNodeField(header_, kHeaderReferenceGridYOffset, 10.0);
  // A page of 2 by 2 inches: 50.8 world units square about the origin.
  WriteNodeField(header_, kHeaderDrawingWidthOffset, 2.0);
  WriteNodeField(header_, kHeaderDrawingHeightOffset, 2.0);
  GetInteractiveSettings().fNotDoShowGrid = 0;
  GeneralPreferences().fOptions4 &= uint16_t(~kPrefHidePageBoundary);
  gCurrentViewSettings = ViewSettingsRecord{};  // Top/Plan
  TRecordingScreen screen;
  gDrawPad = &screen.pad;
  screen.context.SetContext(kOutputRegeneration, false);
  RedrawTheDrawing(screen.context, Rect16{-50, -50, 50, 50}, Rect16{-50, -50, 50, 50}, nullptr, true);
  gDrawPad = nullptr;
  // Eleven lines each way across the grown area, then the page's sides.
  const auto lines = screen.pad.DeviceCallsOf(TRecordingDrawPad::Op::LineTo);
  ASSERT_EQ(lines.size(), 11u + 11u + 4u);
  EXPECT_EQ(lines.back().points[0].h, -25);  // the page's last side ends at its left
  // With the screen grid switched off only the page is drawn.
  GetInteractiveSettings().fNotDoShowGrid = 1;
  TRecordingScreen again;
  gDrawPad = &again.pad;
  again.context.SetContext(kOutputRegeneration, false);
  RedrawTheDrawing(again.context, Rect16{-50, -50, 50, 50}, Rect16{-50, -50, 50, 50}, nullptr, true);
  gDrawPad = nullptr;
  EXPECT_EQ(again.pad.DeviceCallsOf(TRecordingDrawPad::Op::LineTo).size(), 4u);
}

}  // namespace
