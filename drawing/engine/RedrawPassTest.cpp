// The redraw pass on a recording pad: clip and erase, the layer list with
// its grid, page and greyed layers, the two-pass mode, the outer clips and
// the stop test with a fake clock.
#include "drawing/engine/RedrawPass.h"

#include "drawing/drawpad/RecordingScreen.h"
#include "drawing/engine/LayerViewServices.h"
#include "drawing/engine/ObjectDrawing.h"
#include "drawing/engine/PlanRotation.h"
#include "model/objects/ObjectTestSupport.h"

#include <gtest/gtest.h>

#include <array>
#include <climits>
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

}  // namespace
