// Grid geometry, the first grid value, the render globals and the frame of
// the drawing aids.
#include "drawing/engine/ViewSupport.h"

#include "drawing/drawpad/RecordingScreen.h"
#include "drawing/engine/RenderState.h"
#include "drawing/engine/ViewProjection.h"
#include "model/objects/NodeCreation.h"
#include "model/objects/ObjectLists.h"

#include <gtest/gtest.h>

namespace {

using Op = TRecordingDrawPad::Op;

TEST(ViewSupport, FirstGridValue) {
  struct Case {
    double v, o, s, expected;
  } cases[] = {{10, 0, 3, 12}, {9, 0, 3, 9}, {-1, 0, 3, 0}, {7, 1, 3, 7}, {7.5, 1, 3, 10}};
  for (const Case& c : cases) EXPECT_DOUBLE_EQ(FirstGridValue(c.v, c.o, c.s), c.expected) << c.v;
}

TEST(ViewSupport, PlaneGridLinesHalveDownToTheMaximum) {
  PlaneGridGeometry g;
  BuildPlaneGridGeometry(&g, 1000, 1, 1, TransformMatrix(), false, 100);
  EXPECT_EQ(g.lineCountX, 62);
  EXPECT_EQ(g.spacingX, 8);
  EXPECT_EQ(g.lineCountY, 62);
  EXPECT_EQ(g.halfExtentX, 62 * 8);
  EXPECT_EQ(g.cornerPM.x, 496);
  EXPECT_EQ(g.cornerPM.y, -496);
  // No spacing: the maximum number of lines over the size.
  BuildPlaneGridGeometry(&g, 1000, 0, 0, TransformMatrix(), true, 0);
  EXPECT_EQ(g.lineCountX, 25);
  EXPECT_EQ(g.spacingX, 20);
  EXPECT_EQ(g.halfExtentX, 500);
  // A spacing larger than the size gives one line at half the size.
  BuildPlaneGridGeometry(&g, 10, 100, 100, TransformMatrix(), false, 100);
  EXPECT_EQ(g.lineCountX, 1);
  EXPECT_EQ(g.spacingX, 5);
}

TEST(ViewSupport, LinesMeetTheGroundUnlessHorizontal) {
  WorldPt3 out;
  EXPECT_FALSE(IntersectLineWithGround(WorldPt3(0, 0, 5), WorldPt3(1, 0, 0), &out));
  ASSERT_TRUE(IntersectLineWithGround(WorldPt3(0, 0, 10), WorldPt3(1, 2, -2), &out));
  EXPECT_EQ(out.x, 5);
  EXPECT_EQ(out.y, 10);
  EXPECT_EQ(out.z, 0);
}

TEST(ViewSupport, TheViewportBeingRenderedIsForgottenOnceItIsNoViewport) {
  ObjectHandle viewport = nullptr;
  NewObjectNode(300, kViewportNode, false, &viewport);
  gViewportBeingRendered = viewport;
  EXPECT_EQ(GetCheckedViewportBeingRendered(), viewport);
  EXPECT_TRUE(IsRenderingViewport());
  NodeOf(viewport)->fType = kRectNode;
  EXPECT_EQ(GetCheckedViewportBeingRendered(), nullptr);
  EXPECT_EQ(gViewportBeingRendered, nullptr);
  EXPECT_FALSE(IsRenderingViewport());
  gDLViewportBeingRendered = viewport;
  EXPECT_EQ(GetCheckedDLViewportBeingRendered(), nullptr);
  EXPECT_EQ(gDLViewportBeingRendered, nullptr);
  DisposeObjectTree(viewport);
}

TEST(ViewSupport, PageAndBreaks) {
  bool page = false, breaks = true;
  EXPECT_FALSE(ShouldDrawPageAndBreaks(true, &page, &breaks));
  EXPECT_TRUE(page);
  ViewSupportHooks().showPageBreaks = [] { return true; };
  ViewSupportHooks().hidePageOnDesignLayers = [] { return true; };
  EXPECT_TRUE(ShouldDrawPageAndBreaks(true, &page, &breaks));
  EXPECT_FALSE(ShouldDrawPageAndBreaks(false, &page, &breaks));
  EXPECT_FALSE(page);
  ViewSupportHooks() = TViewSupportHooks{};
}

TEST(ViewSupport, FramesAndWorldSegmentsDrawOnThePad) {
  TRecordingScreen screen;
  gDrawPad = &screen.pad;
  DrawFrameWithCornerMarks(WorldRect(50, -50, -50, 50), false);
  auto lines = screen.pad.CallsOf(Op::LineTo);
  ASSERT_EQ(lines.size(), 4u);
  EXPECT_EQ(lines[0].points[0], (Point16{-50, 50}));  // the top side ends top right
  screen.pad.calls.clear();
  DrawFrameWithCornerMarks(WorldRect(50, -50, -50, 50), true);
  lines = screen.pad.CallsOf(Op::LineTo);
  ASSERT_GE(lines.size(), 4u);
  EXPECT_EQ(lines[0].points[0], (Point16{-50, 37}));  // stops 13 short of the corner
  screen.pad.calls.clear();
  WorldQuad quad;
  quad.corner[0] = WorldPt(0, 0);
  quad.corner[1] = WorldPt(10, 0);
  quad.corner[2] = WorldPt(10, 10);
  quad.corner[3] = WorldPt(0, 10);
  DrawRotatedBoxOutline(quad);
  lines = screen.pad.CallsOf(Op::LineTo);
  ASSERT_EQ(lines.size(), 4u);
  EXPECT_EQ(lines[1].points[0], (Point16{-10, 10}));
  gDrawPad = nullptr;
}

}  // namespace

namespace {

bool gFirstGridFlag = true, gSecondGridFlag = false;
TransformMatrix gPlaneTransform;

TEST(ViewSupport, StandardViewGridPlaneAndObjectViewRecords) {
  const ViewSettingsRecord saved = gCurrentViewSettings;
  gCurrentViewSettings = ViewSettingsRecord();
  // The plan: a top view that answers 1 in the plan projection.
  EXPECT_EQ(GetCurrentStandardView(), 1);
  gCurrentViewSettings.fProjection = 0;
  EXPECT_EQ(GetCurrentStandardView(), IdentifyStandardView(gCurrentViewSettings.fViewMatrix));
  // On a working plane turned to the front the view is the plane's.
  TransformMatrix front;
  ASSERT_TRUE(GetStandardViewMatrix(front, 3));
  gPlaneTransform = front;
  ViewSupportHooks().workingPlaneViewTransform = [](TransformMatrix* out) {
    *out = gPlaneTransform;
    return true;
  };
  EXPECT_EQ(GetCurrentStandardView(), 3);
  ViewSupportHooks().workingPlaneViewTransform = nullptr;

  // The grid plane: outside the plan always; in it not with flags (off, on).
  ViewSupportHooks().activeLayerGridFlags = [](bool* first, bool* second) {
    *first = gFirstGridFlag;
    *second = gSecondGridFlag;
    return true;
  };
  struct Case {
    int16_t projection;
    bool first, second, allowed;
  } cases[] = {{6, true, false, true}, {6, false, true, false}, {6, true, true, true}, {0, false, true, true}};
  for (const Case& c : cases) {
    gCurrentViewSettings.fProjection = c.projection;
    gFirstGridFlag = c.first;
    gSecondGridFlag = c.second;
    EXPECT_EQ(IsGridPlaneAllowed(), c.allowed) << c.projection << c.first << c.second;
  }

  // An object's own view record, else the current one.
  gCurrentViewSettings.fRenderMode = 3;
  EXPECT_EQ(GetObjectViewRecord(nullptr).fRenderMode, 3);
  ViewSupportHooks().attachedViewRecord = [](ObjectHandle, ViewSettingsRecord* out) {
    out->fRenderMode = 9;
    return true;
  };
  EXPECT_EQ(GetObjectViewRecord(nullptr).fRenderMode, 9);
  ViewSupportHooks() = TViewSupportHooks{};
  gCurrentViewSettings = saved;
}

}  // namespace
