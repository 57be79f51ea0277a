// Loci as crosses, their extension lines while snapping to loci, and the
// preference that hides them.
#include "drawing/engine/Loci.h"

#include "drawing/drawpad/RecordingScreen.h"
#include "drawing/engine/LayerViewServices.h"
#include "model/filing/DrawingRecord.h"
#include "model/objects/NodeCreation.h"
#include "model/objects/ObjectLists.h"
#include "model/objects/TypedCreators.h"

#include <gtest/gtest.h>

namespace {

using Op = TRecordingDrawPad::Op;

class LociTest : public ::testing::Test {
 protected:
  void SetUp() override {
    gDrawPad = &screen.pad;
    gViewWorldRect = WorldRect(50, -50, -50, 50);
  }
  void TearDown() override {
    gDrawPad = nullptr;
    gViewWorldRect = fSavedView;
    LociHooks() = TLociHooks{};
    for (ObjectHandle h : fMade) DisposeObjectTree(h);
  }
  ObjectHandle Locus(const WorldPt& p) {
    ObjectHandle h = nullptr;
    CreateLocusObject(&h, false, p);
    fMade.push_back(h);
    return h;
  }

  WorldRect fSavedView = gViewWorldRect;
  TRecordingScreen screen;
  std::vector<ObjectHandle> fMade;
};

TEST_F(LociTest, ALocusIsASixPixelCross) {
  EXPECT_TRUE(DrawLocus(Locus(WorldPt(10, 20))));
  const auto moves = screen.pad.CallsOf(Op::MoveTo);
  const auto lines = screen.pad.CallsOf(Op::LineTo);
  ASSERT_EQ(moves.size(), 2u);
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_EQ(moves[0].points[0], (Point16{-23, 13}));
  EXPECT_EQ(lines[0].points[0], (Point16{-17, 7}));
  EXPECT_EQ(moves[1].points[0], (Point16{-23, 7}));
  EXPECT_EQ(lines[1].points[0], (Point16{-17, 13}));
}

TEST_F(LociTest, ALocusOutsideTheViewHasNoCrossButItsExtensionLines) {
  ObjectHandle far = Locus(WorldPt(80, 20));
  EXPECT_FALSE(DrawLocus(far));
  EXPECT_TRUE(screen.pad.CallsOf(Op::LineTo).empty());
  screen.context.SetMode(8, true);
  LociHooks().snapToLoci = [] { return true; };
  EXPECT_TRUE(DrawLocus(far));
  const auto lines = screen.pad.CallsOf(Op::LineTo);
  ASSERT_EQ(lines.size(), 2u);  // across the view, where they can be drawn
  EXPECT_EQ(lines[0].points[0], (Point16{-20, 50}));
  EXPECT_EQ(lines[1].points[0], (Point16{50, 80}));
}

TEST_F(LociTest, TheHideLociPreferenceHidesThreeDLoci) {
  EXPECT_TRUE(AreLociShownByPreference());  // no preferences
  TDrawingRecord record;
  TDrawingRecord* saved = gCurrentDrawing;
  gCurrentDrawing = &record;
  static bool hide;
  hide = true;
  LociHooks().hideLoci = [] { return hide; };
  EXPECT_FALSE(AreLociShownByPreference());
  ObjectHandle locus = CreateLocus3DObject(WorldPt3(0, 0, 0), false);
  fMade.push_back(locus);
  EXPECT_FALSE(DrawLocus3D(locus));
  hide = false;
  LociHooks().hideLociWhileToolWorks = [] { return true; };
  LociHooks().currentToolKind = [] { return 3; };
  EXPECT_FALSE(AreLociShownByPreference());
  LociHooks().currentToolKind = [] { return 0; };
  EXPECT_TRUE(AreLociShownByPreference());
  gCurrentDrawing = saved;
}

TEST_F(LociTest, HighlightMarksOnlyInToolPreviewsOfModeTwo) {
  DrawHighlightPointMark(WorldPt(0, 0));
  EXPECT_TRUE(screen.pad.CallsOf(Op::FillRect).empty());
  screen.context.SetMode(14, true);
  LociHooks().selectionHighlightingMode = [] { return int32_t(2); };
  DrawHighlightPointMark(WorldPt(10, 0));
  const auto fills = screen.pad.CallsOf(Op::FillRect);
  ASSERT_EQ(fills.size(), 1u);
  EXPECT_EQ(fills[0].rect, (Rect16{-3, 7, 3, 13}));
}

}  // namespace
