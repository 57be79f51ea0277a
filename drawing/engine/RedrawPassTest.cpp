// The redraw pass on a recording pad: clip and erase, the layer list with
// its grid, page and greyed layers, the two-pass mode, the outer clips and
// the stop test with a fake clock.
#include "drawing/engine/RedrawPass.h"

#include "drawing/drawpad/RecordingScreen.h"
#include "drawing/engine/LayerDrawing.h"
#include "drawing/engine/LayerViewServices.h"
#include "drawing/engine/ObjectDrawing.h"
#include "drawing/engine/PlanRotation.h"
#include "drawing/engine/RenderState.h"
#include "drawing/engine/ViewSupport.h"
#include "drawing/objects/PostScriptComments.h"
#include "foundation/platform/Alerts.h"
#include "foundation/strings/TXString.h"
#include "host/toolbox/ResourceManager.h"
#include "model/objects/ObjectTestSupport.h"
#include "model/support/GeneralPreferences.h"
#include "presentation/viewports/ViewportGroups.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <climits>
#include <memory>
#include <string>
#include <vector>

namespace {

using Op = TRecordingDrawPad::Op;

// Counts the regions the pass erases.
class TRegionPad : public TRecordingDrawPad {
 public:
  int erasedRegions = 0;

 protected:
  void d_EraseRgn(const TRegion&) override { ++erasedRegions; }
};

struct TDrawnObject {
  ObjectHandle object;
  bool gray;
  bool objectColors;
  bool firstOfTwo;
};
std::vector<TDrawnObject> gDrawn;

bool RecordObject(ObjectHandle object, int, const Rect16*) {
  const TRedrawContext* c = gRedrawContext;
  gDrawn.push_back({object, c->redrawToGray, c->IsInMode(kModeObjectColors), c->IsInMode(34)});
  return true;
}

uint32_t gFakeTicks = 0;
uint32_t FakeClock() { return gFakeTicks; }

class RedrawPassTest : public ::testing::Test {
 protected:
  void SetUp() override {
    gDrawn.clear();
    ObjectDrawingHooks().drawObjectOfType = &RecordObject;
    RedrawPassHooks() = TRedrawPassHooks{};
    gDrawPad = &screen_.pad;
    doc_.record.fShowOtherLayers = 1;
    for (ObjectHandle layer : doc_.layers) NodeOf(layer)->fState |= kNodeVisible;
    NodeOf(doc_.header)->fState |= kNodeVisible;
  }
  void TearDown() override {
    ObjectDrawingHooks().drawObjectOfType = nullptr;
    RedrawPassHooks() = TRedrawPassHooks{};
    SetStopTestClock(nullptr);
    ResetStopTestCounters();
    SetPlanRotationActive(false);
    gDrawPad = nullptr;
    gCurrentViewSettings = savedView_;
  }
  // A shown line from (x0, y0) to (x1, y1) in a layer.
  ObjectHandle Line(ObjectHandle layer, double x0, double y0, double x1, double y1) {
    ObjectHandle h = objtest::MakeLine();
    NodeOf(h)->fState |= kNodeVisible;
    const double bounds[4] = {std::max(y0, y1), std::min(x0, x1), std::min(y0, y1), std::max(x0, x1)};
    WriteNodeField(h, 56, bounds);
    InsertObject(h, kInsertLastChild, layer);
    return h;
  }
  int Erased() const { return int(screen_.pad.DeviceCallsOf(Op::EraseRect).size()); }
  static int Lines(const TRecordingDrawPad& pad) { return int(pad.DeviceCallsOf(Op::LineTo).size()); }

  objtest::TestDocument doc_{2};
  TRecordingScreen screen_;

 private:
  ViewSettingsRecord savedView_ = gCurrentViewSettings;
};

TEST_F(RedrawPassTest, AnEmptyIntersectionErasesAndDrawsNothing) {
  Line(doc_.layers[0], -10, -10, 10, 10);
  screen_.context.SetContext(kOutputRegeneration, false);
  RedrawTheDrawing(screen_.context, Rect16{0, 0, 20, 20}, Rect16{30, 30, 40, 40}, nullptr, true);
  EXPECT_EQ(Erased(), 0);
  EXPECT_TRUE(gDrawn.empty());
  // Without a pad nothing happens at all.
  gDrawPad = nullptr;
  RedrawTheDrawing(screen_.context, Rect16{-50, -50, 50, 50}, Rect16{-50, -50, 50, 50}, nullptr, true);
  EXPECT_TRUE(gDrawn.empty());
}

TEST_F(RedrawPassTest, ErasingFollowsTheOutputKind) {
  TRegionPad pad;
  screen_.context.SetPad(&pad);
  gDrawPad = &pad;
  TRegion region;
  region.SetRect(Rect16{-20, -20, 20, 20});
  struct Case {
    int32_t kind;
    bool withRegion;
    int rects, regions;
  } cases[] = {{kOutputRegeneration, false, 1, 0}, {kOutputScreen, true, 0, 1}, {kOutputPrinting, true, 0, 0},
               {kOutputPrinting, false, 0, 0},     {kOutputImageExport, false, 1, 0}};
  for (const Case& c : cases) {
    pad.device.clear();
    pad.erasedRegions = 0;
    screen_.context.SetContext(c.kind, false);
    RedrawTheDrawing(screen_.context, Rect16{-20, -20, 20, 20}, Rect16{-50, -50, 50, 50},
                     c.withRegion ? &region : nullptr, false);
    EXPECT_EQ(int(pad.DeviceCallsOf(Op::EraseRect).size()), c.rects) << c.kind;
    EXPECT_EQ(pad.erasedRegions, c.regions) << c.kind;
    EXPECT_EQ(screen_.context.GetContextKind(), kOutputScreen) << "every pass ends on screen";
  }
}

TEST_F(RedrawPassTest, TwoLayersWithGridPageAndAGreyedLayer) {
  ObjectHandle active = Line(doc_.layers[0], -10, -10, 10, 10);
  ObjectHandle other = Line(doc_.layers[1], -5, 0, 5, 0);
  doc_.record.fGrayOtherLayers = 1;
  RedrawPassHooks().drawingGrid = [](TDrawingGrid* g) {
    g->spacingX = g->spacingY = 10;
    return true;
  };
  RedrawPassHooks().pageWorldRect = [](WorldRect* r) {
    *r = WorldRect(40, -40, -40, 40);
    return true;
  };
  screen_.context.SetContext(kOutputRegeneration, false);
  RedrawTheDrawing(screen_.context, Rect16{-50, -50, 50, 50}, Rect16{-50, -50, 50, 50}, nullptr, true);
  ASSERT_EQ(gDrawn.size(), 2u);
  EXPECT_EQ(gDrawn[0].object, active);
  EXPECT_FALSE(gDrawn[0].gray);
  EXPECT_TRUE(gDrawn[0].objectColors);
  EXPECT_EQ(gDrawn[1].object, other);
  EXPECT_TRUE(gDrawn[1].gray);  // the other layer is greyed
  EXPECT_FALSE(gDrawn[1].objectColors);
  EXPECT_FALSE(screen_.context.redrawToGray);  // not past the pass
  // The grid: lines at -50 .. 50 every 10 in both directions (the area grown
  // by two pixels), then the page's four sides.
  EXPECT_EQ(Lines(screen_.pad), 11 + 11 + 4);
  EXPECT_EQ(Erased(), 1);

  // Printing shows neither the screen grid nor the page; a hidden layer is
  // not drawn.
  screen_.pad.device.clear();
  gDrawn.clear();
  WriteNodeField(doc_.layers[1], kLayerVisibilityOffset, int16_t(-1));
  doc_.record.fGrayOtherLayers = 0;
  screen_.context.SetContext(kOutputPrinting, false);
  RedrawTheDrawing(screen_.context, Rect16{-50, -50, 50, 50}, Rect16{-50, -50, 50, 50}, nullptr, false);
  EXPECT_EQ(Lines(screen_.pad), 0);
  ASSERT_EQ(gDrawn.size(), 1u);
  EXPECT_EQ(gDrawn[0].object, active);
}

TEST_F(RedrawPassTest, APlanTurnedByAQuarterTurnTurnsTheGrid) {
  RedrawPassHooks().drawingGrid = [](TDrawingGrid* g) {
    g->spacingX = 10;
    g->spacingY = 25;
    return true;
  };
  SetPlanRotationActive(true);
  double* m = gCurrentViewSettings.fViewMatrix.m;
  m[0] = 0, m[1] = 1, m[3] = -1, m[4] = 0;
  screen_.context.SetContext(kOutputRegeneration, false);
  RedrawTheDrawing(screen_.context, Rect16{-50, -50, 50, 50}, Rect16{-50, -50, 50, 50}, nullptr, true);
  // The lines every 10 along x run across the screen now: every one of them
  // is horizontal.
  int horizontal = 0, vertical = 0;
  const auto moves = screen_.pad.DeviceCallsOf(Op::MoveTo), lines = screen_.pad.DeviceCallsOf(Op::LineTo);
  ASSERT_EQ(moves.size(), lines.size());
  for (size_t i = 0; i < lines.size(); ++i) {
    if (moves[i].points[0].v == lines[i].points[0].v) ++horizontal;
    if (moves[i].points[0].h == lines[i].points[0].h) ++vertical;
  }
  EXPECT_EQ(horizontal, 11);
  EXPECT_EQ(vertical, 5);
}

TEST_F(RedrawPassTest, TwoPassModeDrawsTheLayersTwiceMarksOnce) {
  // A group: the first pass draws groups, symbols and walls only. (Culling
  // is off: an empty group has no screen bounds.)
  const uint8_t savedCulling = gBoundsCullingOn;
  gBoundsCullingOn = 0;
  ObjectHandle group = objtest::MakeGroup();
  NodeOf(group)->fState |= kNodeVisible;
  InsertObject(group, kInsertLastChild, doc_.layers[0]);
  Line(doc_.layers[0], -10, -10, 10, 10);
  RedrawPassHooks().drawingGrid = [](TDrawingGrid* g) {
    g->spacingX = g->spacingY = 50;
    return true;
  };
  screen_.pad.features |= 1u << kPadFeatureCachedLayers;
  screen_.context.SetContext(kOutputScreen, false);  // raster output
  RedrawTheDrawing(screen_.context, Rect16{-50, -50, 50, 50}, Rect16{-50, -50, 50, 50}, nullptr, true);
  ASSERT_EQ(gDrawn.size(), 3u);
  EXPECT_TRUE(gDrawn[0].firstOfTwo);
  EXPECT_EQ(gDrawn[0].object, group);
  EXPECT_FALSE(gDrawn[1].firstOfTwo);
  EXPECT_FALSE(gDrawn[2].firstOfTwo);
  gBoundsCullingOn = savedCulling;
  EXPECT_EQ(Lines(screen_.pad), 3 + 3);  // one grid
  EXPECT_FALSE(screen_.context.IsInMode(33));
}

TEST_F(RedrawPassTest, OuterClipsKeepDeviceCoordinatesInRange) {
  struct Case {
    int32_t kind;
    double half;
  } cases[] = {{kOutputRegeneration, 16283}, {kOutputScreen, 16283}, {kOutputPrinting, 32766}};
  for (const Case& c : cases) {
    screen_.context.SetContext(c.kind, false);
    gPassWorldClip = WorldRect(10, -10, -10, 10);
    ResetTDClip(screen_.context);
    if (c.kind == kOutputPrinting) {
      // Printing keeps a square about the clip's centre.
      EXPECT_NEAR(gDrawableWorldRect.right, 16382, 1e-9);
    } else {
      EXPECT_EQ(gDrawableWorldRect.right, c.half);
      EXPECT_EQ(gDrawableWorldRect.top, c.half);
    }
    // The inner clip: four times the clip about its centre.
    EXPECT_EQ(gClipWorldRect.right, 40) << c.kind;
    EXPECT_EQ(gClipWorldRect.bottom, -40) << c.kind;
  }
  gPassWorldClip = WorldRect();
  ResetTDClip(screen_.context);
  EXPECT_TRUE(gClipWorldRect.IsEmpty());
}

TEST_F(RedrawPassTest, StopTestReadsTheClockAdaptivelyAndPollsEverySixTicks) {
  SetStopTestClock(&FakeClock);
  ResetStopTestCounters();
  gFakeTicks = 100;
  static bool keyDown = false;
  keyDown = false;
  RedrawContextHooks().userAbortKey = [] { return keyDown; };
  TRedrawContext& c = screen_.context;
  c.SetContext(kOutputScreen, false);
  // The first eight calls read no clock; the ninth polls (the last poll was
  // long ago) and finds no key.
  for (int i = 0; i < 9; ++i) EXPECT_FALSE(UserStopDrawingImp(c));
  keyDown = true;
  gFakeTicks = 100;
  for (int i = 0; i < 9; ++i) EXPECT_FALSE(UserStopDrawingImp(c)) << i;  // 0 ticks since: the interval grows
  gFakeTicks = 110;
  bool stopped = false;
  for (int i = 0; i < 20 && !stopped; ++i) stopped = UserStopDrawingImp(c);
  EXPECT_TRUE(stopped);
  EXPECT_TRUE(IsStopRequested(c));
  EXPECT_TRUE(UserStopDrawingImp(c));  // stays until cleared
  ClearStopRequest(c);
  EXPECT_FALSE(IsStopRequested(c));

  // A clock that wrapped only resets the poll time.
  ResetStopTestCounters();
  gFakeTicks = 1000;
  for (int i = 0; i < 9; ++i) UserStopDrawingImp(c);
  ClearStopRequest(c);
  gFakeTicks = 5;
  for (int i = 0; i < 9; ++i) EXPECT_FALSE(UserStopDrawingImp(c));

  // Off, the test answers false whatever keys are held; thinned calls reach
  // it only every n-th time.
  c.fStopCheckEnabled = false;
  gFakeTicks = 5000;
  for (int i = 0; i < 60; ++i) EXPECT_FALSE(UserStopDrawing(c, 2));
  c.fStopCheckEnabled = true;

  // A waiting view change stops the pass for it; other kinds never stop.
  keyDown = false;
  RedrawPassHooks().viewChangeInput = [] { return true; };
  EXPECT_TRUE(StopForViewChangeNow(c));
  EXPECT_TRUE(c.fStoppedForViewChange);
  ClearViewChangeStop(c);
  ClearStopRequest(c);
  c.SetContext(kOutputPictureComments, false);
  ResetStopTestCounters();
  gFakeTicks = 9000;
  for (int i = 0; i < 40; ++i) EXPECT_FALSE(UserStopDrawingImp(c));
  RedrawContextHooks().userAbortKey = nullptr;
}

TEST_F(RedrawPassTest, PrintingStopsWhenTheJobIsCancelledOrMissing) {
  SetStopTestClock(&FakeClock);
  ResetStopTestCounters();
  gFakeTicks = 500;
  TRedrawContext& c = screen_.context;
  c.SetContext(kOutputPrinting, false);
  bool stopped = false;
  for (int i = 0; i < 9; ++i) stopped = UserStopDrawingImp(c);
  EXPECT_TRUE(stopped);  // no print job
  ClearStopRequest(c);
  int job = 0;
  c.SetPrintJob(&job);
  RedrawPassHooks().printJobCancelled = [](void*) { return false; };
  ResetStopTestCounters();
  for (int i = 0; i < 9; ++i) stopped = UserStopDrawingImp(c);
  EXPECT_FALSE(stopped);
}

TEST_F(RedrawPassTest, DrawingLayersAreFoundByTheirKeyAndFlushedWithTheirPad) {
  TRecordingDrawPad other;
  TRedrawContext& c = screen_.context;
  TransformMatrix turned;
  turned.m[0] = 0, turned.m[1] = 1, turned.m[3] = -1, turned.m[4] = 0;
  const WorldRect box(10, 0, 0, 10);
  const TDrawingLayerKey plain = MakeDrawingLayerKey(c, TransformMatrix(), 1, box, 0, &screen_.pad, nullptr, false,
                                                     false, 0, 100);
  const TDrawingLayerKey turnedKey = MakeDrawingLayerKey(c, turned, 1, box, 0, &screen_.pad, nullptr, false, false, 0,
                                                         100);
  EXPECT_FALSE(plain.transformDiffers);
  EXPECT_TRUE(turnedKey.transformDiffers);
  // A z coefficient counts only with a geometry flag.
  TransformMatrix tilted;
  tilted.m[8] = 0.5;
  EXPECT_FALSE(MakeDrawingLayerKey(c, tilted, 1, box, 0, &screen_.pad, nullptr, false, false, 0, 100).transformDiffers);
  EXPECT_TRUE(MakeDrawingLayerKey(c, tilted, 1, box, 0, &screen_.pad, nullptr, true, false, 0, 100).transformDiffers);

  StoreDrawingLayer(plain, TDrawingLayerValue{7, 0, 0});
  StoreDrawingLayer(turnedKey, TDrawingLayerValue{8, 0, 0});
  TDrawingLayerKey onOther = plain;
  onOther.pad = &other;
  StoreDrawingLayer(onOther, TDrawingLayerValue{9, 0, 0});
  ASSERT_NE(FindDrawingLayer(plain), nullptr);
  EXPECT_EQ(FindDrawingLayer(plain)->layerId, 7);
  EXPECT_EQ(FindDrawingLayer(turnedKey)->layerId, 8);
  // Scales below 100 percent tell keys apart by their percentage.
  TDrawingLayerKey half = plain;
  half.percentage = 50;
  TDrawingLayerKey third = plain;
  third.percentage = 30;
  EXPECT_TRUE(DrawingLayerKeyLess(third, half) != DrawingLayerKeyLess(half, third));
  TDrawingLayerKey full = plain;
  full.percentage = 120;
  EXPECT_FALSE(DrawingLayerKeyLess(full, plain) || DrawingLayerKeyLess(plain, full));

  TDrawingLayerValue& value = *FindDrawingLayer(plain);
  ReleaseDrawingLayer(value);
  EXPECT_EQ(value.useCount, 0);
  value.useCount = INT32_MAX;
  RetainDrawingLayer(value);
  EXPECT_EQ(value.useCount, INT32_MAX);

  FlushDrawingLayers(&screen_.pad);
  EXPECT_EQ(FindDrawingLayer(plain), nullptr);
  EXPECT_NE(FindDrawingLayer(onOther), nullptr);
  FlushDrawingLayers(nullptr);
  EXPECT_EQ(FindDrawingLayer(onOther), nullptr);
}

TEST_F(RedrawPassTest, ALayerStateAViewportSupplies) {
  TRedrawContext& c = screen_.context;
  const uint8_t options[3] = {1, 1, 60};
  TExplicitLayerState state;
  state.visibility = 0;
  state.fillColors = 0x00010002;
  state.penColors = 0x00030004;
  state.transferIndex = 3;
  state.drawOptions = options;
  ASSERT_TRUE(SetLayerStateExplicit(c, state));
  uint32_t fill = 0, pen = 0;
  c.GetLayerColors(&fill, &pen);
  EXPECT_EQ(fill, 0x00010002u);
  EXPECT_EQ(pen, 0x00030004u);
  auto lastMode = [&] {
    const auto modes = screen_.pad.DeviceCallsOf(Op::SetTransferMode);
    return modes.empty() || modes.back().values.empty() ? -1 : modes.back().values[0];
  };
  EXPECT_EQ(lastMode(), 3);  // a pad without opacity takes the transfer mode
  EXPECT_EQ(c.fDrawOptions[2], 60);
  EXPECT_TRUE(c.IsInMode(kModeLayerVisible));
  state.visibility = 2;
  ASSERT_TRUE(SetLayerStateExplicit(c, state));
  EXPECT_EQ(lastMode(), 0);  // greyed: plain copying
  state.visibility = -1;
  EXPECT_FALSE(SetLayerStateExplicit(c, state));
}

TEST_F(RedrawPassTest, EachPassReadsTheDocumentsDrawingOptions) {
  screen_.context.SetContext(kOutputRegeneration, false);
  screen_.context.fDrawOptions = {9, 9, 9};
  RedrawTheDrawing(screen_.context, Rect16{-5, -5, 5, 5}, Rect16{-5, -5, 5, 5}, nullptr, false);
  EXPECT_EQ(screen_.context.fDrawOptions, (std::array<uint8_t, 3>{1, 0, 40}));  // no record
  ObjectHandle record = objtest::Make(kTagNode, 52);
  WriteNodeField(record, 40, uint32_t(0x57664F70));  // 'WfOp'
  const uint8_t bytes[7] = {0, 75, 0, 0, 0, 0, 1};
  for (int i = 0; i < 7; ++i) WriteNodeField(record, 44 + i, bytes[i]);
  ASSERT_TRUE(InsertObject(record, kInsertLastAttached, doc_.header));
  RedrawTheDrawing(screen_.context, Rect16{-5, -5, 5, 5}, Rect16{-5, -5, 5, 5}, nullptr, false);
  EXPECT_EQ(screen_.context.fDrawOptions, (std::array<uint8_t, 3>{0, 1, 75}));
}


// ---------------------------------------------------------------------------
// Editing inside a container, the object drawn over a pass, the page map,
// the image of an interrupted pass and PostScript output.

class ContainerEditPassTest : public RedrawPassTest {
 protected:
  void SetUp() override {
    RedrawPassTest::SetUp();
    savedCulling_ = gBoundsCullingOn;
    gBoundsCullingOn = 0;  // empty groups have no screen bounds
    savedOptions2_ = GeneralPreferences().fOptions2;
  }
  void TearDown() override {
    gBoundsCullingOn = savedCulling_;
    GeneralPreferences().fOptions2 = savedOptions2_;
    doc_.record.fContainerEditing = 0;
    doc_.record.fEditedContainer = nullptr;
    RedrawPassTest::TearDown();
  }
  // A shown group holding one shown line, inside `owner`.
  ObjectHandle EditedGroup(ObjectHandle owner, ObjectHandle* member) {
    ObjectHandle group = objtest::MakeGroup();
    NodeOf(group)->fState |= kNodeVisible;
    EXPECT_TRUE(InsertObject(group, kInsertLastChild, owner));
    *member = Line(group, -1, -1, 1, 1);
    doc_.record.fContainerEditing = 1;
    doc_.record.fEditedContainer = group;
    return group;
  }
  void ShowOthers(bool on) {
    uint16_t& o = GeneralPreferences().fOptions2;
    o = on ? uint16_t(o | kPrefShowOtherObjsInGroups) : uint16_t(o & ~kPrefShowOtherObjsInGroups);
  }
  void Pass() {
    screen_.context.SetContext(kOutputRegeneration, false);
    RedrawTheDrawing(screen_.context, Rect16{-50, -50, 50, 50}, Rect16{-50, -50, 50, 50}, nullptr, true);
  }
  std::vector<ObjectHandle> DrawnObjects() const {
    std::vector<ObjectHandle> out;
    for (const TDrawnObject& d : gDrawn) out.push_back(d.object);
    return out;
  }

 private:
  uint8_t savedCulling_ = 1;
  uint16_t savedOptions2_ = 0;
};

TEST_F(ContainerEditPassTest, AnEditedGroupShowsTheOtherObjectsOnlyWhenAsked) {
  ObjectHandle outside = Line(doc_.layers[0], -20, -20, 20, 20);
  ObjectHandle member = nullptr;
  ObjectHandle group = EditedGroup(doc_.layers[0], &member);
  Line(doc_.layers[1], -5, 0, 5, 0);  // another layer: not drawn while editing
  // The layer drawer shows the group's surroundings (its parent).
  ViewSupportHooks().groupEditPreference = [] { return true; };
  ShowOthers(false);
  Pass();
  EXPECT_EQ(DrawnObjects(), std::vector<ObjectHandle>{member});
  gDrawn.clear();
  ShowOthers(true);
  Pass();
  // The layer first (the group is one of its objects), then the group's own.
  EXPECT_EQ(DrawnObjects(), (std::vector<ObjectHandle>{outside, group, member}));
  ViewSupportHooks().groupEditPreference = nullptr;
}

TEST_F(ContainerEditPassTest, ContainersDrawThroughTheirOwners) {
  ShowOthers(false);
  // A group inside a symbol definition: the definition's list is drawn.
  ObjectHandle definition = objtest::Make(kSymbolDefNode, objtest::kGroupSize);
  EnsureContainerEndNode(definition);
  ObjectHandle member = nullptr;
  ObjectHandle group = EditedGroup(definition, &member);
  Pass();
  EXPECT_EQ(DrawnObjects(), std::vector<ObjectHandle>{group});
  DisposeObjectTree(definition);

  // A boundary group of a slab: a copy of the slab is drawn and deleted.
  gDrawn.clear();
  ObjectHandle slab = objtest::Make(kSlabNode, objtest::kGroupSize);
  EnsureContainerEndNode(slab);
  NodeOf(slab)->fState |= kNodeVisible;
  InsertObject(slab, kInsertLastChild, doc_.layers[0]);
  EditedGroup(slab, &member);
  Pass();
  ASSERT_EQ(gDrawn.size(), 1u);
  EXPECT_NE(gDrawn[0].object, slab);
  EXPECT_EQ(NodeOf(gDrawn[0].object), nullptr);  // the copy is gone

  // A group of a viewport's annotations on a sheet layer: the viewport is
  // drawn, its layer's scale divided by the viewport's for the time.
  gDrawn.clear();
  static ObjectHandle viewport = nullptr;
  static double scaleSeen = 0;
  viewport = objtest::Make(kViewportNode, objtest::kGroupSize);
  NodeOf(viewport)->fState |= kNodeVisible;
  InsertObject(viewport, kInsertLastChild, doc_.layers[0]);
  WriteNodeField(doc_.layers[0], kLayerKindOffset, int16_t(2));
  RedrawPassHooks().viewportScale = [](ObjectHandle) { return 4.0; };
  ObjectDrawingHooks().drawObjectOfType = [](ObjectHandle object, int, const Rect16*) {
    if (object == viewport) scaleSeen = gCurrentLayerViewRecord.fScale;
    gDrawn.push_back({object, false, false, false});
    return true;
  };
  gCurrentLayerViewRecord.fScale = 1;
  const double before = gCurrentLayerViewRecord.fScale;
  ObjectHandle annotations = objtest::MakeGroup();
  member = Line(annotations, -1, -1, 1, 1);
  ASSERT_TRUE(InsertObject(annotations, kInsertLastAttached, viewport));
  doc_.record.fContainerEditing = 1;
  doc_.record.fEditedContainer = annotations;
  Pass();
  EXPECT_EQ(DrawnObjects(), std::vector<ObjectHandle>{viewport});
  EXPECT_DOUBLE_EQ(scaleSeen, before / 4);
  EXPECT_EQ(gCurrentLayerViewRecord.fScale, before);

  // A section viewport on a design layer is drawn only in the second of two
  // passes.
  WriteNodeField(doc_.layers[0], kLayerKindOffset, int16_t(1));
  gViewportGroupHooks.isSectionViewport = [](ObjectHandle) { return true; };
  screen_.pad.features |= 1u << kPadFeatureCachedLayers;
  gDrawn.clear();
  screen_.context.SetContext(kOutputScreen, false);  // raster output: two passes
  RedrawTheDrawing(screen_.context, Rect16{-50, -50, 50, 50}, Rect16{-50, -50, 50, 50}, nullptr, true);
  EXPECT_EQ(DrawnObjects(), std::vector<ObjectHandle>{viewport});
  gViewportGroupHooks = TViewportGroupHooks{};
}

TEST_F(ContainerEditPassTest, AnEditedRoofWithTheOthersShownDrawsEveryLayer) {
  ObjectHandle roof = objtest::Make(kRoofNode, objtest::kGroupSize);
  EnsureContainerEndNode(roof);
  NodeOf(roof)->fState |= kNodeVisible;
  InsertObject(roof, kInsertLastChild, doc_.layers[0]);
  Line(roof, -1, -1, 1, 1);
  doc_.record.fContainerEditing = 1;
  doc_.record.fEditedContainer = roof;
  static std::vector<ObjectHandle> layersDrawn;
  layersDrawn.clear();
  LayerDrawingHooks().setupLayerState = [](ObjectHandle layer) {
    layersDrawn.push_back(layer);
    return true;
  };
  struct Case {
    bool showOthers;
    std::vector<ObjectHandle> layers;
  } cases[] = {{true, {doc_.layers[0], doc_.layers[1]}}, {false, {}}};
  for (const Case& c : cases) {
    layersDrawn.clear();
    gDrawn.clear();
    ShowOthers(c.showOthers);
    Pass();
    EXPECT_EQ(layersDrawn, c.layers) << c.showOthers;
    // Without the others only the roof's container drawer draws its object;
    // with them each layer's drawer shows it (the layers stand for the
    // edited container) and the pass ends there.
    EXPECT_EQ(gDrawn.size(), c.showOthers ? 2u : 1u);
  }
  LayerDrawingHooks().setupLayerState = nullptr;
}

TEST_F(RedrawPassTest, AnObjectWaitingToBeOnTopIsDrawnAfterTheLayersOnce) {
  Line(doc_.layers[0], -10, -10, 10, 10);
  ObjectHandle top = objtest::MakeLine();
  NodeOf(top)->fState |= kNodeVisible;
  WriteNodeField(top, 56, std::array<double, 4>{5, -5, -5, 5});
  gPendingTopObject = top;
  screen_.context.SetContext(kOutputRegeneration, false);
  RedrawTheDrawing(screen_.context, Rect16{-50, -50, 50, 50}, Rect16{-50, -50, 50, 50}, nullptr, true);
  ASSERT_EQ(gDrawn.size(), 2u);
  EXPECT_EQ(gDrawn[1].object, top);
  EXPECT_EQ(gPendingTopObject, nullptr);
  DisposeObjectTree(top);
}

TEST_F(RedrawPassTest, ThePageMapIsThePageInDeviceInches) {
  const int16_t savedResolution = gOutputResolution;
  std::copy_n(std::array<int32_t, 4>{0, 0, 1100, 850}.begin(), 4, doc_.record.fPagePixelRect);
  struct Case {
    int16_t resolution;
    double scale, across, down;
  } cases[] = {{100, 1, 8.5, 11}, {200, 0.5, 8.5, 11}, {50, 2, 8.5, 11}, {0, 1, 8.5, 11}, {100, -1, 8.5, 11}};
  doc_.record.fPageMapFactors[0] = doc_.record.fPageMapFactors[1] = 0;
  for (const Case& c : cases) {
    gOutputResolution = c.resolution;
    doc_.record.fOutputScaleFactor = c.scale;
    SetupPageMap();  // no resolution or scale: the factors stay
    EXPECT_DOUBLE_EQ(doc_.record.fPageMapFactors[0], c.across) << c.resolution;
    EXPECT_DOUBLE_EQ(doc_.record.fPageMapFactors[1], c.down) << c.resolution;
  }
  gOutputResolution = savedResolution;
}

// An image pad that records what it copies out.
class TImagePad : public TRecordingDrawPad {
 public:
  struct Copy {
    TDrawPad* destination;
    Rect32 source, target;
  };
  std::vector<Copy>* copies = nullptr;

 protected:
  bool d_CopyBitsOut(TDrawPad* destination, const Rect32& source, const Rect32& target, int16_t) override {
    copies->push_back({destination, source, target});
    return true;
  }
};

TEST_F(RedrawPassTest, AnInterruptedImageIsShownScaledIntoTheNewView) {
  std::vector<TImagePad::Copy> copies;
  auto image = std::make_unique<TImagePad>();
  image->copies = &copies;
  // The image shows the world -40 .. 40 in 160 pixels each way; the pass
  // shows -50 .. 50, so all of the image lands on the screen -40 .. 40.
  KeepInterruptedImage(screen_.context, std::move(image), WorldRect(40, -40, -40, 40), Rect16{0, 0, 160, 160});
  gKeepInterruptedImage = true;
  screen_.pad.SetClipRect(nullptr);
  screen_.pad.SetDrawRect(Rect32{-50, -50, 50, 50});
  screen_.context.SetContext(kOutputRegeneration, false);
  RedrawTheDrawing(screen_.context, Rect16{-50, -50, 50, 50}, Rect16{-50, -50, 50, 50}, nullptr, true);
  gKeepInterruptedImage = false;
  ASSERT_EQ(copies.size(), 1u);
  EXPECT_EQ(copies[0].destination, &screen_.pad);
  EXPECT_EQ(copies[0].source, (Rect32{0, 0, 160, 160}));
  EXPECT_EQ(copies[0].target, (Rect32{-40, -40, 40, 40}));
  // A view moved right by 40 shows the world -10 .. 90: only the image's
  // part from -10 on is copied.
  copies.clear();
  gCurrentLayerViewRecord.fValues[1] = -40;  // the screen origin moves left
  DrawInterruptedImage(screen_.context);
  ASSERT_EQ(copies.size(), 1u);
  EXPECT_EQ(copies[0].source.left, 60);
  EXPECT_EQ(copies[0].source.right, 160);
  EXPECT_EQ(copies[0].target.left, -50);
  gCurrentLayerViewRecord.fValues[1] = 0;
  // A pass that neither stopped nor keeps the image lets it go.
  RedrawTheDrawing(screen_.context, Rect16{-50, -50, 50, 50}, Rect16{-50, -50, 50, 50}, nullptr, true);
  EXPECT_EQ(screen_.context.fInterruptedImage, nullptr);
  // Finishing an interruption without a regeneration manager drops it too.
  KeepInterruptedImage(screen_.context, std::make_unique<TImagePad>(), WorldRect(1, 0, 0, 1), Rect16{0, 0, 1, 1});
  screen_.context.fStoppedForViewChange = true;
  EXPECT_FALSE(FinishInterruptedRedraw(screen_.context));
  EXPECT_FALSE(screen_.context.fStoppedForViewChange);
  EXPECT_EQ(screen_.context.fInterruptedImage, nullptr);
}

// The program's strings, for the texts the pass sends and shows.
class PostScriptPassTest : public RedrawPassTest {
 protected:
  void SetUp() override {
    RedrawPassTest::SetUp();
    const std::string path = std::string(PLANORA_BINARY_DIR) + "/app/PlanoraStrings.ziv";
    FSSpec spec;
    FSMakeFSSpecFromPath(path.c_str(), &spec);
    ref_ = FSpOpenResFile(&spec, fsRdPerm);
    ASSERT_GT(ref_, 0) << path;
  }
  void TearDown() override {
    if (ref_ > 0) CloseResFile(ref_);
    gAlertDisplayHook = nullptr;
    gPostScriptWarningPending = false;
    gPostScriptWarningCount = 0;
    RedrawPassTest::TearDown();
  }
  void Pass(int32_t kind) {
    screen_.context.SetContext(kind, false);
    RedrawTheDrawing(screen_.context, Rect16{-50, -50, 50, 50}, Rect16{-50, -50, 50, 50}, nullptr, false);
  }
  std::vector<int16_t> CommentKinds() const {
    std::vector<int16_t> kinds;
    for (const auto& op : screen_.pad.CallsOf(TRecordingDrawPad::Op::PictureComment))
      kinds.push_back(int16_t(op.values[0]));
    return kinds;
  }

 private:
  int16_t ref_ = 0;
};

TEST_F(PostScriptPassTest, PostScriptPrintingStartsWithTheProlog) {
  static int epsHeaders = 0;
  epsHeaders = 0;
  RedrawPassHooks().writeEPSHeader = [](TDrawPad*) { ++epsHeaders; };
  Pass(kOutputPostScriptPrinting);
  // The prolog goes out first: begin, the text, end.
  const std::vector<int16_t> kinds = CommentKinds();
  const auto begin = std::find(kinds.begin(), kinds.end(), kCommentPostScriptBegin);
  ASSERT_LE(begin + 3, kinds.end());
  EXPECT_EQ(begin[1], kCommentPostScriptHandle);
  EXPECT_EQ(begin[2], kCommentPostScriptEnd);
  const auto text = screen_.pad.CallsOf(TRecordingDrawPad::Op::PictureComment)[size_t(begin - kinds.begin()) + 1];
  std::string prolog;
  for (size_t i = 2; i < text.values.size(); ++i) prolog.push_back(char(text.values[i]));
  EXPECT_EQ(prolog.rfind("%%BeginProlog", 0), 0u) << prolog;
  EXPECT_EQ(epsHeaders, 0);  // a design layer
  // A sheet layer printed to EPS gets the header; the screen no PostScript.
  WriteNodeField(doc_.layers[0], kLayerKindOffset, int16_t(2));
  Pass(kOutputPostScriptComments);
  EXPECT_EQ(epsHeaders, 1);
  screen_.pad.calls.clear();
  Pass(kOutputScreen);
  EXPECT_TRUE(CommentKinds().empty());
}

TEST_F(PostScriptPassTest, TheFirstPostScriptWarningIsShownOnceWithWords) {
  static std::vector<std::string> shown;
  shown.clear();
  gAlertDisplayHook = [](TAlertKind, const TXString& message, const TXString&) { shown.push_back(message.fText); };
  struct Case {
    int32_t kind;
    int count;
    size_t alerts;
  } cases[] = {{kOutputPostScriptPrinting, 1, 1}, {kOutputPostScriptPrinting, 2, 0}, {kOutputScreen, 1, 0},
               {kOutputEPSComments, 1, 1}};
  for (const Case& c : cases) {
    shown.clear();
    gPostScriptWarningPending = true;
    gPostScriptWarningCount = c.count;
    Pass(c.kind);
    EXPECT_EQ(shown.size(), c.alerts) << c.kind << " " << c.count;
    EXPECT_FALSE(gPostScriptWarningPending);
    if (!shown.empty()) {
      EXPECT_NE(shown[0].find("PostScript"), std::string::npos);
    }
  }
}

}  // namespace
