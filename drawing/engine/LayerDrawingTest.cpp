// The layer loop's paths: grey layers, the sketched pre-pass, the layer-link
// flag, the raster image of the render pipeline under unified view, the BSP
// tree walk with its grid and stop test, and the edited container standing
// for its layer.
#include "drawing/engine/LayerDrawing.h"

#include "drawing/engine/ContainerWalkers.h"
#include "drawing/engine/LayerViewServices.h"
#include "drawing/engine/ObjectWalkFixture.h"
#include "drawing/engine/RenderState.h"
#include "drawing/engine/ViewSupport.h"

#include <vector>

namespace {

struct TRendered {
  ObjectHandle layer;
  bool padFocused;
};
std::vector<TRendered> gRendered;
int gGrids = 0;
bool gGridInPolygonMode = false;
int gLoopsFinished = 0;

class LayerDrawingTest : public ObjectWalkFixture {
 protected:
  void SetUp() override {
    ObjectWalkFixture::SetUp();
    gRendered.clear();
    gGrids = 0;
    gLoopsFinished = 0;
    screen.pad.Focus();
    for (int mode : {9, 32}) screen.context.SetMode(mode, true);
  }
  void TearDown() override {
    LayerDrawingHooks() = TLayerDrawingHooks{};
    ContainerWalkHooks() = TContainerWalkHooks{};
    ViewSupportHooks() = TViewSupportHooks{};
    gCurrentRenderMode = 0;
    ObjectWalkFixture::TearDown();
  }
  // A render pipeline that renders every mode as a raster image.
  static void InstallPipeline() {
    TLayerDrawingHooks& hooks = LayerDrawingHooks();
    hooks.isRasterRenderMode = [](int16_t) { return true; };
    hooks.pipelineHandlesRenderMode = [](int16_t) { return true; };
    hooks.renderLayer = [](ObjectHandle layer, const Rect16&) {
      gRendered.push_back({layer, gDrawPad && gDrawPad->IsFocused()});
    };
    hooks.finishLayerLoop = [](const Rect16&) { ++gLoopsFinished; };
  }
  ObjectHandle Group() {
    ObjectHandle group = nullptr;
    NewObjectNode(kGroupNodeSize, kGroupNode, false, &group);
    EnsureContainerEndNode(group);
    NodeOf(group)->fState |= kNodeVisible;
    InsertObject(group, kInsertLastChild, fLayer);
    return group;
  }
  const Rect16 area{-50, -50, 50, 50};
};

TEST_F(LayerDrawingTest, AGreyLayerDrawsEveryObjectGrey) {
  ObjectHandle r = Rect(WorldRect(20, -10, -10, 30));
  NodeOf(r)->fPenFore = 255;  // black
  screen.context.redrawToGray = true;  // the layer is drawn grey
  DrawTDList(GetNodeFirstChild(fLayer), &area);
  EXPECT_TRUE(AnyGreyPen());
  EXPECT_TRUE(screen.context.redrawToGray) << "the layer stays grey for its next object";
  EXPECT_FALSE(screen.context.IsInMode(8)) << "its objects do not draw in their own colours";
}

TEST_F(LayerDrawingTest, ASketchedViewLeavesItsLayersOutOfThePrePass) {
  ObjectHandle group = Group();
  ObjectHandle part = Rect(WorldRect(20, -10, -10, 30));
  UnlinkObject(part);
  InsertObject(part, kInsertLastChild, group);
  RecalcObjectBounds(group);
  screen.context.SetMode(34, true);
  DrawOneLayer(fLayer, area);
  EXPECT_EQ(screen.pad.CallsOf(Op::BeginGroup).size(), 1u) << "the pre-pass draws containers";
  screen.pad.calls.clear();
  gCurrentRenderMode = 18;
  DrawOneLayer(fLayer, area);
  EXPECT_TRUE(screen.pad.calls.empty());
  // Mode 33 is off for a sketched layer's drawing and back afterwards.
  screen.context.SetMode(34, false);
  screen.context.SetMode(33, true);
  static bool gSketchable = true;
  ObjectDrawingHooks().drawObjectOfType = [](ObjectHandle, int, const Rect16*) {
    gSketchable = gRedrawContext->IsInMode(33);
    return true;
  };
  DrawOneLayer(fLayer, area);
  EXPECT_FALSE(gSketchable);
  EXPECT_TRUE(screen.context.IsInMode(33));
  ObjectDrawingHooks() = TObjectDrawingHooks{};
}

TEST_F(LayerDrawingTest, ALayerLinkMetIsKeptInTheLayersFlagWord) {
  Rect(WorldRect(20, -10, -10, 30));
  ObjectDrawingHooks().drawObjectOfType = [](ObjectHandle, int, const Rect16*) {
    gLayerLinkSeen = 1;
    return true;
  };
  for (int mode9 : {1, 0}) {  // the vector path and the path of unrendered layers
    screen.context.SetMode(9, mode9 != 0);
    WriteNodeField(fLayer, kLayerFlagsOffset, uint16_t(0x0001));
    DrawOneLayer(fLayer, area);
    uint16_t flags = 0;
    ReadNodeField(fLayer, kLayerFlagsOffset, &flags);
    EXPECT_EQ(flags, 0x0011) << mode9;
  }
  ObjectDrawingHooks() = TObjectDrawingHooks{};
  DrawOneLayer(fLayer, area);
  uint16_t flags = 0;
  ReadNodeField(fLayer, kLayerFlagsOffset, &flags);
  EXPECT_EQ(flags, 0x0001);
}

TEST_F(LayerDrawingTest, UnifiedViewDrawsTheActiveLayersImageFirstAndOnce) {
  Rect(WorldRect(20, -10, -10, 30));
  InstallPipeline();
  const int16_t savedIndex = gCurrentDocWindowIndex, savedCount = gOpenDocWindowCount;
  gCurrentDocWindowIndex = 1;
  gOpenDocWindowCount = 1;
  const bool mode31 = screen.context.IsInMode(31);
  for (bool unified : {false, true}) {
    GetUnifiedViewState()->fOn = unified;
    gRendered.clear();
    screen.pad.calls.clear();
    DrawLayersWithUnifiedRender(nullptr, area);
    ASSERT_EQ(gRendered.size(), 1u) << unified;
    EXPECT_EQ(gRendered[0].layer, fLayer);
    EXPECT_FALSE(gRendered[0].padFocused) << "the pad is let go while the pipeline renders";
    EXPECT_TRUE(screen.pad.IsFocused());
    EXPECT_EQ(screen.pad.CallsOf(Op::FrameRect).size(), 1u) << "the objects once, over the image";
    EXPECT_EQ(screen.context.IsInMode(31), mode31);
  }
  EXPECT_EQ(gLoopsFinished, 2);
  // In the pre-pass the image is not drawn.
  gRendered.clear();
  screen.context.SetMode(34, true);
  DrawLayersWithUnifiedRender(nullptr, area);
  EXPECT_TRUE(gRendered.empty());
  GetUnifiedViewState()->fOn = false;
  gCurrentDocWindowIndex = savedIndex;
  gOpenDocWindowCount = savedCount;
}

// A tree of polygons handed over in order, until the callback stops it.
std::vector<TBSPPolygon> gTree;
int gVisited = 0;
void WalkTree(const TBSPTraversal&, bool (*visit)(const TBSPPolygon&, TBSPWalkState*), TBSPWalkState* state) {
  gVisited = 0;
  for (const TBSPPolygon& p : gTree) {
    ++gVisited;
    if (visit(p, state)) return;
  }
}

TEST_F(LayerDrawingTest, TheBSPTreeIsDrawnAfterTheObjects) {
  static TBSPRecord record;
  TLayerDrawingHooks& hooks = LayerDrawingHooks();
  hooks.layerBSPRecord = [](ObjectHandle) { return static_cast<const TBSPRecord*>(&record); };
  hooks.walkBSPTree = &WalkTree;
  hooks.needToDrawGrid = [] { return true; };
  hooks.drawGrid = [] {
    ++gGrids;
    gGridInPolygonMode = gRedrawContext->IsInMode(37);
  };
  ObjectHandle source = Rect(WorldRect(20, -10, -10, 30));
  NodeOf(source)->fState &= uint16_t(~kNodeVisible);  // only the tree shows it
  TBSPPolygon grid;
  grid.fillPattern = -1;
  TBSPPolygon triangle;
  triangle.points = {WorldPt3(0, 0, 0), WorldPt3(20, 0, 0), WorldPt3(0, 20, 0)};
  triangle.edgeVisible = {1, 0, 1};
  triangle.fillPattern = 1;
  triangle.source = source;
  triangle.drawSetting = 7;
  gTree = {grid, triangle};
  screen.context.SetMode(7, true);
  DrawOneLayer(fLayer, area);
  EXPECT_EQ(gGrids, 1);
  EXPECT_TRUE(gGridInPolygonMode);
  EXPECT_FALSE(screen.context.IsInMode(37));
  EXPECT_EQ(screen.pad.CallsOf(Op::PaintPoly).size(), 1u);
  EXPECT_EQ(screen.pad.CallsOf(Op::LineTo).size(), 2u) << "the two visible edges";
  EXPECT_EQ(gDrawStateSetting, 0) << "the polygon's setting is put back";

  // Render modes 4 to 7 draw no frames; 6 and 7 fill white.
  screen.pad.calls.clear();
  gCurrentRenderMode = 6;
  DrawOneLayer(fLayer, area);
  EXPECT_TRUE(screen.pad.CallsOf(Op::LineTo).empty());
  EXPECT_EQ(screen.pad.CallsOf(Op::PaintPoly).size(), 1u);

  // In the pre-pass, and for a layer that is not the active one under
  // unified view, the tree is not drawn.
  screen.pad.calls.clear();
  screen.context.SetMode(34, true);
  DrawOneLayer(fLayer, area);
  EXPECT_TRUE(screen.pad.CallsOf(Op::PaintPoly).empty());
  screen.context.SetMode(34, false);

  // The stop test runs on every 21st polygon and ends the walk.
  ContainerWalkHooks().userStopDrawing = [] { return true; };
  gTree.assign(40, triangle);
  DrwBSPTree(record.traversal);
  EXPECT_EQ(gVisited, 21);
}

TEST_F(LayerDrawingTest, TheEditedContainerStandsForItsLayer) {
  Rect(WorldRect(20, -10, -10, 30));
  ObjectHandle group = Group();
  ObjectHandle inner = Polygon({WorldPt(0, 0), WorldPt(20, 0), WorldPt(0, 20)});
  UnlinkObject(inner);
  InsertObject(inner, kInsertLastChild, group);
  fRecord.fContainerEditing = true;
  fRecord.fEditedContainer = group;
  DrawOneLayer(fLayer, area);
  EXPECT_EQ(screen.pad.CallsOf(Op::FramePoly).size(), 1u);
  EXPECT_TRUE(screen.pad.CallsOf(Op::LineTo).empty()) << "the layer's rectangle is not the container's";

  // With the group-edit preference the innermost open group, else the
  // edited group's owner.
  static ObjectHandle gOpen = nullptr;
  ViewSupportHooks().groupEditPreference = [] { return true; };
  ViewSupportHooks().innermostOpenGroup = [](ObjectHandle) { return gOpen; };
  ObjectHandle target = fLayer;
  ResolveEditedContainerTarget(&target);
  EXPECT_EQ(target, fLayer) << "the group's owner";
  gOpen = inner;
  ResolveEditedContainerTarget(&target);
  EXPECT_EQ(target, inner);
  fRecord.fContainerEditing = false;
  target = fLayer;
  ResolveEditedContainerTarget(&target);
  EXPECT_EQ(target, fLayer);
}

}  // namespace
