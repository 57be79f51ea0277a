#include "model/bounds/ScreenBounds.h"

#include "drawing/engine/CurrentLayerView.h"
#include "drawing/engine/InvalidationSink.h"
#include "drawing/engine/RenderState.h"
#include "drawing/engine/SelectionHandles.h"
#include "drawing/engine/ViewMetrics.h"
#include "drawing/objects/DrawableArea.h"
#include "foundation/values/ScreenRects.h"
#include "foundation/values/WorldToScreen.h"
#include "model/bounds/BoundsTestSupport.h"
#include "model/bounds/Invalidation.h"
#include "model/handlers/GraphicObjectHandler.h"
#include "model/objects/MarkerRecords.h"
#include "model/requests/RequestDispatcher.h"
#include "model/support/ObjectRoutines.h"

#include <cstring>
#include <functional>
#include <numbers>
#include <ostream>
#include <string>
#include <vector>

static std::ostream& operator<<(std::ostream& os, const Rect16& r) {
  return os << "{" << r.top << ", " << r.left << ", " << r.bottom << ", " << r.right << "}";
}
static std::ostream& operator<<(std::ostream& os, const TRecordingInvalidationSink::Entry& e) {
  return os << e.area << " flag " << e.flag;
}

using namespace boundstest;

namespace {

// The view of every test: one pixel per world unit, the world origin at
// pixel (500, 500), the window 1000 pixels square, 72 pixels to the inch.
// A world point (x, y) lands on h = 500 + x, v = 500 - y.
constexpr int16_t kWindow[4] = {0, 0, 1000, 1000};

class ScreenBoundsTest : public BoundsFixture {
 protected:
  void SetUp() override {
    BoundsFixture::SetUp();
    savedRecord = gCurrentLayerViewRecord;
    savedDrawable = gDrawableWorldRect;
    savedScreenHooks = ScreenBoundsHooks();
    savedInvalidationHooks = InvalidationHooks();
    savedRadius = gSelectionGripRadius;
    gCurrentLayerViewRecord.fValues[0] = 1;
    gCurrentLayerViewRecord.fValues[1] = 500;
    gCurrentLayerViewRecord.fValues[2] = 500;
    gDrawableWorldRect = DrawableWorldRectForCurrentMapping();
    // Walks make each layer current: the layers hold the same view.
    for (ObjectHandle layer : doc.layers) {
      WriteNodeField(layer, kLayerViewRecordOffset, gCurrentLayerViewRecord);
      WriteNodeField(layer, kLayerViewSettingsOffset, ViewSettingsRecord());
    }
    doc.record.fZoom = 1;
    doc.record.fScreenPixelsPerInch = 72;
    std::memcpy(doc.record.fScreenRect, kWindow, sizeof kWindow);
    // Code n is n pixels wide below 16; containers (entry 255) 4 pixels.
    int16_t widths[kLineWeightPixelTableSize];
    for (int i = 0; i < kLineWeightPixelTableSize; ++i) widths[i] = int16_t(i % 16);
    widths[255] = 4;
    SetLineWeightPixelTable(widths);
    gSelectionGripRadius = 3;  // handles 6 pixels wide
    gDrawingUpdatesOn = true;
    gSuppressInvalidation = false;
    gScriptDefersRedraw = false;
    gRequestDispatcher().SendRequest(RequestCodes::kEdit, 0);  // nothing pending
  }
  void TearDown() override {
    gCurrentLayerViewRecord = savedRecord;
    gDrawableWorldRect = savedDrawable;
    ScreenBoundsHooks() = savedScreenHooks;
    InvalidationHooks() = savedInvalidationHooks;
    gSelectionGripRadius = savedRadius;
    ResetLineWeightPixelTable();
    gDrawingUpdatesOn = true;
    gSuppressInvalidation = false;
    gScriptDefersRedraw = false;
    gRequestDispatcher().SendRequest(RequestCodes::kEdit, 0);
    BoundsFixture::TearDown();
  }

  LayerViewRecord savedRecord;
  WorldRect savedDrawable;
  TScreenBoundsHooks savedScreenHooks;
  TInvalidationHooks savedInvalidationHooks;
  int16_t savedRadius = 0;
};

ObjectHandle Weighted(ObjectHandle h, uint8_t weight) {
  NodeOf(h)->fLineWeight = weight;
  return h;
}

// A node of the type with stored bounds (world top, left, bottom, right).
ObjectHandle Boxed(int type, long size, WorldRect bounds, uint8_t weight = 1) {
  ObjectHandle h = Make(type, size);
  WriteNodeField(h, offsetof(NodeRecord, fBounds), bounds);
  return Visible(Weighted(h, weight));
}

ObjectHandle Locus(WorldPt p) {
  ObjectHandle h = nullptr;
  CreateLocusObject(&h, false, p);
  return Visible(h);
}

ObjectHandle Selected(ObjectHandle h) {
  NodeOf(h)->fState |= kNodeSelected;
  return h;
}

// Gives the object a marker record with the beginning marker shown.
void AddShownMarker(ObjectHandle h, int16_t size, int16_t secondSize = 0) {
  ObjectHandle record = Make(kMarkerRecordNode, kMarkerRecordNodeSize);
  TMarkerRecord marker, hidden;
  marker.shown = 1;
  marker.markerSize = size;
  marker.secondSize = secondSize;
  WriteNodeField(record, kBeginningMarkerOffset, marker);
  WriteNodeField(record, kEndMarkerOffset, hidden);
  InsertObject(record, kInsertFirstAttached, h);
}

bool LociAcross() { return true; }

}  // namespace

// The drawn area of each kind of object as handed to the redraw, to the
// pixel.
TEST_F(ScreenBoundsTest, DrawnAreasByKind) {
  struct Case {
    const char* what;
    std::function<ObjectHandle()> make;
    bool lociAcross;
    Rect16 bounds;
    Rect16 drawn;
  };
  const WorldRect wide(10, 0, -10, 100);  // 100 x 20 pixels: {490, 500, 510, 600}
  const std::vector<Case> cases = {
      // Width 1: the full width (1), 2 more for being horizontal, then 1.
      {"horizontal thin line", [] { return Weighted(Line({0, 0}, {100, 0}), 1); }, false, {500, 500, 500, 600},
       {496, 496, 504, 604}},
      // The same line sloped: no 2 more (and no 8 either, being 24 high).
      {"sloped thin line", [] { return Weighted(Line({0, 0}, {100, 20}), 1); }, false, {480, 500, 500, 600},
       {478, 498, 502, 602}},
      // A vertical line 3 pixels wide gets its full width and no 2 more.
      {"vertical wide line", [] { return Weighted(Line({0, 0}, {0, 100}), 3); }, false, {400, 500, 500, 500},
       {396, 496, 504, 504}},
      // A marker of 1/2 inch (36 pixels) adds half of it (18), once in the
      // line's own bounds and once for every kind of object.
      {"line with a shown marker",
       [] {
         ObjectHandle h = Weighted(Line({0, 0}, {100, 20}), 1);
         AddShownMarker(h, 8192);
         return h;
       },
       false, {480, 500, 500, 600}, {442, 462, 538, 638}},
      // The larger of the two sizes counts.
      {"marker with a larger second size",
       [] {
         ObjectHandle h = Weighted(Line({0, 0}, {100, 20}), 1);
         AddShownMarker(h, 8192, 16384);
         return h;
       },
       false, {480, 500, 500, 600}, {406, 426, 574, 674}},
      // A locus: the 8-pixel square, 16 drawn, then 1.
      {"locus", [] { return Locus({10, 20}); }, false, {476, 506, 484, 514}, {471, 501, 489, 519}},
      {"locus across the window", [] { return Locus({10, 20}); }, true, {0, 0, 1000, 1000}, {-5, -5, 1005, 1005}},
      // A 3D locus: the square round its projected point, grown by 4, then 1.
      {"3D locus", [] { return Visible(CreateLocus3DObject(WorldPt3(10, 20, 5), false)); }, false,
       {476, 506, 484, 514}, {471, 501, 489, 519}},
      // A quarter arc of radius 50 about the origin, drawn with its centre:
      // half its width (1 / 2 = 0) and 3, then 1.
      {"arc",
       [] {
         ArcGeometry arc;
         arc.SetByCenterRadiusAngles(WorldPt(0, 0), 50, 0, std::numbers::pi / 2);
         ObjectHandle h = nullptr;
         CreateArcObjectDefined(&h, false, arc);
         NodeOf(h)->fState &= uint16_t(~kNodeSelected);  // made selected
         return Weighted(Visible(h), 1);
       },
       false, {450, 500, 500, 550}, {446, 496, 504, 554}},
      // A rectangle: half its weight code plus 1 (2 / 2), then 1.
      {"rectangle", [&] { return Boxed(kRectNode, kRectNodeSize, wide); }, false, {490, 500, 510, 600},
       {488, 498, 512, 602}},
      // 2 pixels high: after the growth of 1 and 1 it is 6 high and grows by
      // 8 at the top and the bottom.
      {"flat rectangle",
       [] { return Boxed(kRectNode, kRectNodeSize, WorldRect(10, 0, 8, 100)); }, false, {490, 500, 492, 600},
       {480, 498, 502, 602}},
      // 4 pixels high: 8 high at that point, no further growth.
      {"rectangle 8 pixels high at the test",
       [] { return Boxed(kRectNode, kRectNodeSize, WorldRect(10, 0, 6, 100)); }, false, {490, 500, 494, 600},
       {488, 498, 496, 602}},
      // A narrow one grows sideways instead.
      {"narrow rectangle",
       [] { return Boxed(kRectNode, kRectNodeSize, WorldRect(10, 0, -10, 2)); }, false, {490, 500, 510, 502},
       {488, 490, 512, 512}},
      // Selected: the handle size (6) on every side.
      {"selected rectangle", [&] { return Selected(Boxed(kRectNode, kRectNodeSize, wide)); }, false,
       {490, 500, 510, 600}, {482, 492, 518, 608}},
      // A bitmap has no line margin, whatever its weight code.
      {"bitmap", [&] { return Boxed(kBitmapNode, 200, wide, 9); }, false, {490, 500, 510, 600},
       {489, 499, 511, 601}},
      // A text: its frame margin h = 3 (4 sideways, 5 up and down), then
      // half of 3, then 1.
      {"text", [&] { return Boxed(kTextNode, 300, wide, 9); }, false, {490, 500, 510, 600}, {483, 494, 517, 606}},
      // A group: the container weight (4 + 1) halved, one inch (72), then 1.
      {"group",
       [&] {
         ObjectHandle g = Group({Locus({10, 20})});
         WriteNodeField(g, offsetof(NodeRecord, fBounds), wide);
         return g;
       },
       false, {490, 500, 510, 600}, {415, 425, 585, 675}},
      // A group holding a locus with loci across the window: the window.
      {"group with a locus across the window",
       [&] {
         ObjectHandle inner = Group({Locus({10, 20})});
         ObjectHandle g = Group({inner});
         WriteNodeField(g, offsetof(NodeRecord, fBounds), wide);
         return g;
       },
       true, {490, 500, 510, 600}, {-1, -1, 1001, 1001}},
  };
  for (const Case& c : cases) {
    ScreenBoundsHooks().lociAcrossWindow = c.lociAcross ? &LociAcross : nullptr;
    ObjectHandle h = c.make();
    Rect16 bounds{}, drawn{};
    EXPECT_TRUE(GetObjectScreenBounds(h, bounds, drawn)) << c.what;
    EXPECT_EQ(bounds, c.bounds) << c.what;
    EXPECT_EQ(drawn, c.drawn) << c.what;
    DisposeObjectTree(h);
  }
}

// Objects that cannot be placed answer false; the caller's extra margin
// adds to every side, and a selected object takes the larger of it and the
// handle size.
TEST_F(ScreenBoundsTest, FailuresAndExtraMargins) {
  const WorldRect wide(10, 0, -10, 100);
  struct Case {
    const char* what;
    std::function<ObjectHandle()> make;
    int16_t margin;
    bool ok;
    Rect16 drawn;
  } cases[] = {
      {"line beyond the 16-bit range", [] { return Line({0, 0}, {1e9, 0}); }, -1, false, {}},
      {"locus beyond the 16-bit range", [] { return Locus({0, 1e9}); }, -1, false, {}},
      {"layer", [] { return Make(kLayerNode, objtest::kLayerSize); }, -1, false, {}},
      {"rectangle without bounds", [] { return Visible(Make(kRectNode, kRectNodeSize)); }, -1, false, {}},
      {"margin 10", [&] { return Boxed(kRectNode, kRectNodeSize, wide); }, 10, true, {478, 488, 522, 612}},
      {"margin 0 adds nothing", [&] { return Boxed(kRectNode, kRectNodeSize, wide); }, 0, true, {488, 498, 512, 602}},
      {"selected with margin 2", [&] { return Selected(Boxed(kRectNode, kRectNodeSize, wide)); }, 2, true,
       {482, 492, 518, 608}},
      {"selected with margin 9", [&] { return Selected(Boxed(kRectNode, kRectNodeSize, wide)); }, 9, true,
       {479, 489, 521, 611}},
  };
  for (const Case& c : cases) {
    ObjectHandle h = c.make();
    Rect16 bounds{}, drawn{};
    EXPECT_EQ(ComputeObjectScreenBounds(h, bounds, drawn, c.margin), c.ok) << c.what;
    EXPECT_EQ(drawn, c.drawn) << c.what;
    DisposeObjectTree(h);
  }
}

// A rectangle that reaches beyond the drawable range is not placed, but the
// part that can be drawn is still its drawn area, so that the visible part
// of a huge object gets redrawn.
TEST_F(ScreenBoundsTest, PartlyDrawableBoundsKeepTheirVisiblePart) {
  ObjectHandle h = Boxed(kRectNode, kRectNodeSize, WorldRect(10, 0, -10, 1e9), 2);
  Rect16 bounds{}, drawn{};
  EXPECT_FALSE(GetObjectScreenBounds(h, bounds, drawn));
  EXPECT_EQ(bounds, Rect16{});
  EXPECT_EQ(drawn, (Rect16{489, 499, 511, 32767}));
  DisposeObjectTree(h);
}

// Markers of a symbol's definition or a group's members widen the symbol by
// an inch; a path group of a plug-in object is not looked into.
TEST_F(ScreenBoundsTest, MarkedObjectsInsideContainers) {
  auto markedLine = [] {
    ObjectHandle l = Line({0, 0}, {10, 0});
    AddShownMarker(l, 4096);
    return l;
  };
  ObjectHandle plain = Group({Line({0, 0}, {10, 0})});
  ObjectHandle marked = Group({Group({markedLine()})});
  EXPECT_FALSE(ListHasObjectWithMarkers(GetNodeFirstChild(plain)));
  EXPECT_TRUE(ListHasObjectWithMarkers(GetNodeFirstChild(marked)));
  ObjectModelHooks().isPathOrProfileGroup = [](ObjectHandle) { return true; };
  EXPECT_FALSE(ListHasObjectWithMarkers(GetNodeFirstChild(marked)));
  ObjectModelHooks().isPathOrProfileGroup = nullptr;

  ObjectHandle def = Definition(77, {markedLine()});
  InsertObject(def, kInsertLastChild, Layer(1));
  ObjectHandle symbol = Make(kSymbolNode, kSymbolNodeSize);
  Visible(symbol);
  WriteNodeField(symbol, offsetof(NodeRecord, fBounds), WorldRect(10, 0, -10, 100));
  int16_t widths[kLineWeightPixelTableSize] = {};
  SetLineWeightPixelTable(widths);  // the container weight (0 + 1) halves to 0
  Rect16 bounds{}, drawn{};
  ASSERT_TRUE(GetObjectScreenBounds(symbol, bounds, drawn));
  EXPECT_EQ(drawn, (Rect16{489, 499, 511, 601})) << "no definition yet";
  SetSymbolDefinitionRef(symbol, 77);
  bounds = drawn = Rect16{};
  ASSERT_TRUE(GetObjectScreenBounds(symbol, bounds, drawn));
  EXPECT_EQ(drawn, (Rect16{417, 427, 583, 673}));
  DisposeObjectTree(plain);
  DisposeObjectTree(marked);
  DisposeObjectTree(symbol);
}

// With the show-constraints setting, a constrained object's constraint
// marks widen it: 8 pixels for a kind the painter does not draw, what the
// painter says for kinds 8 to 13.
TEST_F(ScreenBoundsTest, ConstraintMargins) {
  ScreenBoundsHooks().showConstraints = [] { return true; };
  ScreenBoundsHooks().getConstraintKind = [](ObjectHandle c) {
    int16_t kind = 0;
    ReadNodeField(c, 40, &kind);
    return int(kind);
  };
  ScreenBoundsHooks().growForConstraint = [](ObjectHandle, int kind, Rect16*, int16_t* m) {
    *m = std::max<int16_t>(*m, int16_t(kind * 2));
  };
  auto constrained = [](int16_t kind) {
    ObjectHandle h = Boxed(kRectNode, kRectNodeSize, WorldRect(10, 0, -10, 100));
    NodeOf(h)->fRefNumber = 5;
    ObjectHandle c = Make(kConstraintRecordNode, 60);
    WriteNodeField(c, 40, kind);
    InsertObject(c, kInsertFirstAttached, h);
    return h;
  };
  struct Case {
    const char* what;
    int16_t kind;
    int32_t ref;
    int grow;
  } cases[] = {{"other kind", 3, 5, 8}, {"painted kind", 11, 5, 22}, {"without reference number", 3, 0, 0}};
  for (const Case& c : cases) {
    ObjectHandle h = constrained(c.kind);
    NodeOf(h)->fRefNumber = c.ref;
    Rect16 bounds{}, drawn{};
    ASSERT_TRUE(GetObjectScreenBounds(h, bounds, drawn)) << c.what;
    Rect16 expected{488, 498, 512, 602};
    InsetRect16(expected, -c.grow, -c.grow);
    EXPECT_EQ(drawn, expected) << c.what;
    DisposeObjectTree(h);
  }
  // A group gathers its constrained members' marks.
  ObjectHandle g = Group({constrained(3)});
  WriteNodeField(g, offsetof(NodeRecord, fBounds), WorldRect(10, 0, -10, 100));
  Rect16 bounds{}, drawn{};
  ASSERT_TRUE(GetObjectScreenBounds(g, bounds, drawn));
  EXPECT_EQ(drawn, (Rect16{407, 417, 593, 683}));
  DisposeObjectTree(g);
}

// Each collected pair counts once; zero rectangles are ignored.
TEST_F(ScreenBoundsTest, AccumulatorUnitesRealRectangles) {
  ScreenBoundsAccumulator acc;
  AddScreenRects(acc, Rect16{}, Rect16{});
  EXPECT_TRUE(acc.boundsEmpty && acc.drawnEmpty);
  AddScreenRects(acc, Rect16{0, 0, 10, 10}, Rect16{});
  EXPECT_TRUE(acc.boundsEmpty);
  EXPECT_FALSE(acc.drawnEmpty);
  AddScreenRects(acc, Rect16{-5, 5, 3, 20}, Rect16{1, 2, 3, 4});
  EXPECT_EQ(acc.drawn, (Rect16{-5, 0, 10, 20}));
  EXPECT_EQ(acc.bounds, (Rect16{1, 2, 3, 4}));
}

TEST_F(ScreenBoundsTest, SaturatingRectangleArithmetic) {
  Rect16 r{0, 32000, 10, 32500};
  InsetRect16(r, -1000, 0);
  EXPECT_EQ(r, (Rect16{0, 31000, 10, 32767}));
  r = Rect16{0, 32000, 10, 32500};
  InsetRect16(r, 1000, 0);
  EXPECT_EQ(r.left, 32767);
  Rect16 out{1, 1, 1, 1};
  EXPECT_FALSE(SectRect16(Rect16{0, 0, 10, 10}, Rect16{10, 0, 20, 10}, out));
  EXPECT_EQ(out, Rect16{});
  EXPECT_TRUE(SectRect16(Rect16{0, 0, 10, 10}, Rect16{5, -5, 20, 5}, out));
  EXPECT_EQ(out, (Rect16{5, 0, 10, 5}));
}

TEST_F(ScreenBoundsTest, InchesToPixelsRoundsAndLimits) {
  struct Case {
    double zoom;
    double inches;
    int16_t limit;
    int16_t pixels;
  } cases[] = {
      {1, 1, 0, 72},     {2, 0.5, 0, 72},   {1, 1.0 / 144, 0, 1}, {1, -1.0 / 144, 0, -1},
      {1, 1000, 0, 32767}, {1, -1000, 0, -32767}, {1, 10, 100, 100},   {1, -10, 100, -99},
  };
  const int16_t savedLimit = gScreenCoordLimit;
  for (const Case& c : cases) {
    doc.record.fZoom = c.zoom;
    gScreenCoordLimit = c.limit;
    EXPECT_EQ(InchesToPixels(c.inches), c.pixels) << c.inches << " at " << c.zoom;
  }
  gScreenCoordLimit = savedLimit;
}

// ---------------------------------------------------------------------------
// What the redraw is handed.

TEST_F(ScreenBoundsTest, InvalidateObjectHandsOverTheDrawnAreaCutToTheWindow) {
  struct Case {
    const char* what;
    std::function<ObjectHandle()> make;
    std::vector<TRecordingInvalidationSink::Entry> expected;
  };
  const std::vector<Case> cases = {
      {"thin horizontal line", [] { return Weighted(Line({0, 0}, {100, 0}), 1); }, {{{496, 496, 504, 604}, 1}}},
      {"selected rectangle",
       [] { return Selected(Boxed(kRectNode, kRectNodeSize, WorldRect(10, 0, -10, 100))); },
       {{{482, 492, 518, 608}, 1}}},
      {"rectangle across the window's corner",
       [] { return Boxed(kRectNode, kRectNodeSize, WorldRect(600, -600, 400, -400)); }, {{{0, 0, 102, 102}, 1}}},
      {"rectangle outside the window",
       [] { return Boxed(kRectNode, kRectNodeSize, WorldRect(10, 2000, -10, 2100)); }, {}},
      {"layer", [] { return Make(kLayerNode, objtest::kLayerSize); }, {{{0, 0, 1000, 1000}, 1}}},
      {"null", [] { return ObjectHandle(nullptr); }, {}},
  };
  for (const Case& c : cases) {
    ObjectHandle h = c.make();
    TRecordingInvalidationSink sink;
    InvalidateObject(h);
    EXPECT_EQ(sink.entries, c.expected) << c.what;
    if (h) DisposeObjectTree(h);
  }
}

TEST_F(ScreenBoundsTest, SwitchesThatStopInvalidation) {
  static std::vector<ObjectHandle> deferred;
  deferred.clear();
  InvalidationHooks().addToScriptRedrawArea = [](ObjectHandle h) { deferred.push_back(h); };
  ObjectHandle h = Weighted(Line({0, 0}, {100, 0}), 1);
  struct Case {
    const char* what;
    bool updates, suppressed, scriptDefers, window;
    size_t handed, deferred;
  } cases[] = {
      {"updates on", true, false, false, true, 1, 0},
      {"updates off", false, false, false, true, 0, 0},
      {"suppressed", true, true, false, true, 0, 0},
      {"suppressed while a script defers", false, true, true, true, 0, 0},
      {"script defers with updates off", false, false, true, true, 0, 1},
      {"script defers with updates on", true, false, true, true, 1, 0},
      {"no current window", true, false, false, false, 0, 0},
  };
  for (const Case& c : cases) {
    gDrawingUpdatesOn = c.updates;
    gSuppressInvalidation = c.suppressed;
    gScriptDefersRedraw = c.scriptDefers;
    gCurrentDocWindowIndex = c.window ? 1 : 0;
    deferred.clear();
    TRecordingInvalidationSink sink;
    InvalidateObject(h);
    EXPECT_EQ(sink.entries.size(), c.handed) << c.what;
    EXPECT_EQ(deferred.size(), c.deferred) << c.what;
  }
  gCurrentDocWindowIndex = 1;
  DisposeObjectTree(h);
}

// While a tile is edited its rectangle, grown by 2, stands for every change;
// a viewport whose contents need updating is grown by 2.
TEST_F(ScreenBoundsTest, EditedTilesAndViewportsNeedingUpdate) {
  static ObjectHandle tile = nullptr;
  tile = Make(kTileFillNode, 200);
  InvalidationHooks().getEditPathTile = [] { return tile; };
  InvalidationHooks().getTileScreenRect = [](ObjectHandle t, Rect16* out) {
    if (t != tile) return false;
    *out = Rect16{10, 20, 30, 40};
    return true;
  };
  ObjectHandle line = Weighted(Line({0, 0}, {100, 0}), 1);
  {
    TRecordingInvalidationSink sink;
    InvalidateObject(line);
    doc.record.fContainerEditing = 1;
    InvalidateObject(line);
    doc.record.fContainerEditing = 0;
    const std::vector<TRecordingInvalidationSink::Entry> expected = {{{496, 496, 504, 604}, 1},
                                                                     {{8, 18, 32, 42}, 1}};
    EXPECT_EQ(sink.entries, expected);
  }
  ObjectHandle viewport = Boxed(kViewportNode, 400, WorldRect(10, 0, -10, 100));
  static bool needsUpdate = false;
  InvalidationHooks().viewportNeedsUpdate = [](ObjectHandle) { return needsUpdate; };
  {
    TRecordingInvalidationSink sink;
    InvalidateObject(viewport);
    needsUpdate = true;
    InvalidateObject(viewport);
    ASSERT_EQ(sink.entries.size(), 2u);
    Rect16 grown = sink.entries[0].area;
    InsetRect16(grown, -2, -2);
    EXPECT_EQ(sink.entries[1].area, grown);
  }
  DisposeObjectTree(line);
  DisposeObjectTree(viewport);
  DisposeObjectTree(tile);
}

// The selection's area: the union of the visible selected objects' drawn
// areas grown by 4; locked ones only with flag 1.
TEST_F(ScreenBoundsTest, SelectionAreaIsTheUnionOfSelectedObjects) {
  ObjectHandle a = Selected(Boxed(kRectNode, kRectNodeSize, WorldRect(10, 0, -10, 100)));     // {482, 492, 518, 608}
  ObjectHandle b = Selected(Boxed(kRectNode, kRectNodeSize, WorldRect(-100, 200, -120, 300)));  // {592, 692, 628, 808}
  ObjectHandle locked = Selected(Boxed(kRectNode, kRectNodeSize, WorldRect(300, 0, 280, 100)));  // {192, 492, 228, 608}
  NodeOf(locked)->fState |= kNodeLocked;
  ObjectHandle unselected = Boxed(kRectNode, kRectNodeSize, WorldRect(400, -400, -400, 400));
  for (ObjectHandle h : {a, b, locked, unselected}) InsertObject(h, kInsertLastChild, Layer());
  {
    TRecordingInvalidationSink sink;
    InvalidateSelectionArea(0);
    InvalidateSelectionArea(1);
    const std::vector<TRecordingInvalidationSink::Entry> expected = {{{478, 488, 632, 812}, 1},
                                                                     {{188, 488, 632, 812}, 1}};
    EXPECT_EQ(sink.entries, expected);
  }
  Rect16 bounds{}, drawn{};
  ASSERT_TRUE(GetScreenBoundsOfObjects(GetNodeFirstChild(Layer()), bounds, drawn, 0));
  EXPECT_EQ(bounds, (Rect16{490, 500, 620, 800}));
  EXPECT_EQ(drawn, (Rect16{478, 488, 632, 812}));
  {
    // In a raster render mode the rulers are refreshed instead.
    static int rulerRefreshes = 0;
    rulerRefreshes = 0;
    auto savedRulers = gRefreshRulersOfCurrentWindowHook;
    gRefreshRulersOfCurrentWindowHook = [] { ++rulerRefreshes; };
    InvalidationHooks().isCurrentRenderModeRaster = [] { return true; };
    TRecordingInvalidationSink sink;
    InvalidateSelectionArea(0);
    EXPECT_TRUE(sink.entries.empty());
    EXPECT_EQ(rulerRefreshes, 1);
    gRefreshRulersOfCurrentWindowHook = savedRulers;
  }
  // Nothing selected: nothing handed over, and RefreshSelection still posts.
  for (ObjectHandle h : {a, b, locked}) NodeOf(h)->fState &= uint16_t(~kNodeSelected);
  InvalidationHooks().isCurrentRenderModeRaster = nullptr;
  TRecordingInvalidationSink sink;
  RefreshSelection();
  EXPECT_TRUE(sink.entries.empty());
  EXPECT_TRUE(gRequestDispatcher().IsRequestPending(RequestCodes::kEdit));
}

TEST_F(ScreenBoundsTest, ChangeNotificationsAndTheEditRequest) {
  static std::vector<std::pair<int, intptr_t>> notices;
  notices.clear();
  BoundsHooks().renderPipelineChange = [](int kind, intptr_t argument) {
    notices.push_back({kind, argument});
    return 0;
  };
  static int16_t toolId = 0;
  static const char* toolName = nullptr;
  InvalidationHooks().getCurrentTool = [](int16_t* id, unsigned char name[256]) {
    if (!toolName) return false;
    *id = toolId;
    name[0] = uint8_t(std::strlen(toolName));
    std::memcpy(name + 1, toolName, name[0]);
    return true;
  };
  ObjectHandle h = Line({0, 0}, {1, 1});
  struct Case {
    const char* what;
    const char* tool;
    int16_t id;
    bool updates;
    ObjectHandle object;
    std::vector<std::pair<int, intptr_t>> notices;
    bool edit;
  } cases[] = {
      {"no tool", nullptr, 0, true, h, {{4, intptr_t(h)}}, true},
      {"selection tool", "Selection Tool", 1, true, h, {{4, intptr_t(h)}}, true},
      {"plant tool", "Plant Tool", 5, true, h, {{4, intptr_t(h)}}, false},
      {"plant tool in other letter case", "plant tool", 5, true, h, {{4, intptr_t(h)}}, true},
      {"tool -341", "Other", -341, true, h, {{4, intptr_t(h)}}, false},
      {"no object", "Selection Tool", 1, true, nullptr, {{1, 1}}, true},
      {"updates off", "Selection Tool", 1, false, h, {}, true},
  };
  for (const Case& c : cases) {
    toolName = c.tool;
    toolId = c.id;
    gDrawingUpdatesOn = c.updates;
    notices.clear();
    gRequestDispatcher().SendRequest(RequestCodes::kEdit, 0);
    NotifyObjectChanged(c.object);
    EXPECT_EQ(notices, c.notices) << c.what;
    EXPECT_EQ(gRequestDispatcher().IsRequestPending(RequestCodes::kEdit), c.edit) << c.what;
  }
  DisposeObjectTree(h);
}

// ---------------------------------------------------------------------------
// Kinds measured through their handlers.

namespace {

// A 3D handler whose box spans (0, 0, 0) to (50, 30, 5) and whose points
// are the two corners: in the top/plan view the screen rectangle
// {470, 500, 500, 550}.
class TBoxHandler : public TGraphic3DObjectHandler {
 public:
  explicit TBoxHandler(ObjectHandle h) : TGraphicObjectHandler(h), TGraphic3DObjectHandler(h) {}
  bool Reset(int16_t) override { return true; }
  void GetStoredBounds(WorldRect& r) override { ReadNodeStoredBounds(fObject, r); }
  void Get3DBounds(WorldCube& cube) override { cube = WorldCube(WorldPt3(50, 30, 5), WorldPt3(0, 0, 0)); }
  void Get3DSegments(int16_t&, T3DSegmentHandlerFunctions&) override {}
  void Get3DPoints(int16_t& status, T3DPointHandlerFunctions& c) override {
    c.Point(status, WorldPt3(0, 0, 0));
    if (status == 0) c.Point(status, WorldPt3(50, 30, 5));
  }
  bool Get3DFaces(T3DFaceHandlerFunctions&) override { return true; }
};

TGraphicObjectHandler* MakeBoxHandler(ObjectHandle h) { return NewGraphicObjectHandler<TBoxHandler>(h); }

class ScreenBoundsHandlerTest : public ScreenBoundsTest {
 protected:
  void SetUp() override {
    ScreenBoundsTest::SetUp();
    savedServices = HandlerServices();
  }
  void TearDown() override {
    HandlerServices() = savedServices;
    ScreenBoundsTest::TearDown();
  }
  THandlerServices savedServices;
};

}  // namespace

TEST_F(ScreenBoundsHandlerTest, ThreeDKindsPluginObjectsAndCurvesByTheirHandlers) {
  const WorldRect stored(10, 0, -10, 100);  // {490, 500, 510, 600} on screen
  auto pluginWithSurface = [&] {
    ObjectHandle p = Boxed(kPluginObjectNode, 300, stored, 3);
    InsertObject(Make(kCompositeSurfaceNode, 120), kInsertFirstAttached, p);
    return p;
  };
  struct Case {
    const char* what;
    std::function<ObjectHandle()> make;
    int makerType;  // 0: no handler
    bool ok;
    Rect16 drawn;
  };
  const std::vector<Case> cases = {
      // The projected box, 2 more, then 1.
      {"NURBS surface", [&] { return Boxed(kNurbsSurfaceNode, 200, stored); }, kNurbsSurfaceNode, true,
       {467, 497, 503, 553}},
      // Without a handler there is nothing to redraw; no area is invented.
      {"NURBS surface without handler", [&] { return Boxed(kNurbsSurfaceNode, 200, stored); }, 0, true, {}},
      // The surface's box grown by half of 3 + 1, then 1.
      {"plug-in object with a composite surface", pluginWithSurface, kCompositeSurfaceNode, true,
       {467, 497, 503, 553}},
      // Without the surface: its stored bounds and line weight.
      {"plain plug-in object", [&] { return Boxed(kPluginObjectNode, 300, stored, 3); }, 0, true,
       {487, 497, 513, 603}},
      // A NURBS curve: the box of its points grown by half of 3 + 1, then 1.
      {"NURBS curve", [&] { return Boxed(kNurbsCurveNode, 200, stored, 3); }, kNurbsCurveNode, true,
       {467, 497, 503, 553}},
      // Without its handler: its stored bounds.
      {"NURBS curve without handler", [&] { return Boxed(kNurbsCurveNode, 200, stored, 3); }, 0, true,
       {487, 497, 513, 603}},
  };
  for (const Case& c : cases) {
    std::fill(std::begin(HandlerServices().makers), std::end(HandlerServices().makers), nullptr);
    if (c.makerType) HandlerServices().makers[c.makerType] = &MakeBoxHandler;
    ObjectHandle h = c.make();
    Rect16 bounds{}, drawn{};
    EXPECT_EQ(GetObjectScreenBounds(h, bounds, drawn), c.ok) << c.what;
    EXPECT_EQ(drawn, c.drawn) << c.what;
    TRecordingInvalidationSink sink;
    InvalidateObject(h);
    EXPECT_EQ(sink.entries.size(), IsZeroRect16(c.drawn) ? 0u : 1u) << c.what;
    DisposeObjectTree(h);
  }
}

// Dimensions are widened by their text: twelve times the redraw's font
// scale, at least the container weight (4 + 1).
TEST_F(ScreenBoundsTest, DimensionsFollowTheFontScale) {
  struct Case {
    double fontScale;
    int grow;  // half the margin
  } cases[] = {{2, 12}, {0.1, 2}, {1e6, 2}, {-1, 2}};
  for (const Case& c : cases) {
    doc.record.fFontScale = c.fontScale;
    ObjectHandle h = Boxed(kDimensionNode, 300, WorldRect(10, 0, -10, 100));
    Rect16 bounds{}, drawn{};
    ASSERT_TRUE(GetObjectScreenBounds(h, bounds, drawn)) << c.fontScale;
    Rect16 expected{490, 500, 510, 600};
    InsetRect16(expected, -(c.grow + 1), -(c.grow + 1));
    EXPECT_EQ(drawn, expected) << c.fontScale;
    DisposeObjectTree(h);
  }
}

// A wall with an insert that has a 2D part is widened by an inch in the
// top/plan view only.
TEST_F(ScreenBoundsTest, WallsWithInsertsDrawnInPlan) {
  static ObjectHandle insert = nullptr;
  insert = Boxed(kRectNode, kRectNodeSize, WorldRect(1, 0, 0, 1));
  BoundsHooks().forEachWallInsert = [](ObjectHandle, BoundsObjectProc proc, void* data) { proc(insert, data); };
  ObjectHandle wall = Boxed(kWallNode, 400, WorldRect(10, 0, -10, 100));
  struct Case {
    int16_t projection;
    Rect16 drawn;
  } cases[] = {{kProjectionTopPlan, {415, 425, 585, 675}}, {kProjectionOrthogonal, {487, 497, 513, 603}}};
  for (const Case& c : cases) {
    TProjectionKindSaver projection(c.projection);
    Rect16 bounds{}, drawn{};
    ASSERT_TRUE(GetObjectScreenBounds(wall, bounds, drawn));
    EXPECT_EQ(drawn, c.drawn) << c.projection;
  }
  BoundsHooks().forEachWallInsert = [](ObjectHandle, BoundsObjectProc, void*) {};
  Rect16 bounds{}, drawn{};
  ASSERT_TRUE(GetObjectScreenBounds(wall, bounds, drawn));
  EXPECT_EQ(drawn, (Rect16{487, 497, 513, 603})) << "no insert";
  DisposeObjectTree(wall);
  DisposeObjectTree(insert);
}

// A symbol definition that holds an instance of itself (a damaged file)
// ends the search for markers.
TEST_F(ScreenBoundsTest, SelfContainingDefinitionsEndTheMarkerSearch) {
  ObjectHandle inner = Make(kSymbolNode, kSymbolNodeSize);
  SetSymbolDefinitionRef(inner, 78);
  ObjectHandle def = Definition(78, {inner});
  InsertObject(def, kInsertLastChild, Layer(1));
  EXPECT_FALSE(ListHasObjectWithMarkers(GetNodeFirstChild(def)));
}

// Collections: lights are skipped on request; without the selected bit in
// the mask, a layer seen in perspective adds its crop area.
TEST_F(ScreenBoundsTest, CollectionsSkipLightsAndAddPerspectiveCrops) {
  ObjectHandle rect = Boxed(kRectNode, kRectNodeSize, WorldRect(10, 0, -10, 100));
  ObjectHandle light = Boxed(kLightNode, 300, WorldRect(110, 0, 90, 100));
  InsertObject(rect, kInsertLastChild, Layer());
  InsertObject(light, kInsertLastChild, Layer());
  Rect16 bounds{}, drawn{};
  ASSERT_TRUE(CollectScreenBounds(GetNodeFirstChild(Layer()), kNodeVisible, 0, bounds, drawn, true));
  EXPECT_EQ(bounds, (Rect16{490, 500, 510, 600}));
  ASSERT_TRUE(CollectScreenBounds(GetNodeFirstChild(Layer()), kNodeVisible, 0, bounds, drawn, false));
  EXPECT_EQ(bounds, (Rect16{390, 500, 510, 600}));
  ViewSettingsRecord perspective;
  perspective.fProjection = kProjectionPerspective;
  perspective.SetViewRect(WorldRect(300, -300, 200, -200));  // {200, 200, 300, 300}
  WriteNodeField(Layer(1), kLayerViewSettingsOffset, perspective);
  ASSERT_TRUE(CollectScreenBounds(GetNodeFirstChild(Layer()), kNodeVisible, 0, bounds, drawn, true));
  EXPECT_EQ(bounds, (Rect16{200, 200, 510, 600}));
  EXPECT_FALSE(CollectScreenBounds(GetNodeFirstChild(Layer()), kNodeVisible | kNodeSelected, 0, bounds, drawn, true));
  EXPECT_EQ(bounds, Rect16{});
  EXPECT_EQ(drawn, Rect16{});
}

// Markers count only when shown (flag 1), and their page sizes follow the
// scale of a viewport being drawn.
TEST_F(ScreenBoundsTest, MarkersShownAndScaledByTheViewportBeingDrawn) {
  ScreenBoundsHooks().getViewportPageScale = [](ObjectHandle, ObjectHandle) { return 0.5; };
  static ObjectHandle viewport = nullptr;
  viewport = Make(kViewportNode, 400);
  struct Case {
    const char* what;
    uint8_t shown;
    bool inViewport;
    int grow;
  } cases[] = {
      {"shown", 1, false, 18},
      {"shown, drawn in a viewport at half scale", 1, true, 9},
      {"hidden (255)", 255, false, 0},
      {"hidden (0)", 0, false, 0},
  };
  const Handle savedDrawn = gViewportBeingDrawn;
  for (const Case& c : cases) {
    ObjectHandle h = Boxed(kRectNode, kRectNodeSize, WorldRect(10, 0, -10, 100));
    AddShownMarker(h, 8192);  // half an inch: 36 pixels, half of it 18
    ObjectHandle record = FindMarkerRecordNode(h);
    TMarkerRecord marker;
    ASSERT_TRUE(GetBeginningMarkerRecord(h, marker));
    marker.shown = c.shown;
    WriteNodeField(record, kBeginningMarkerOffset, marker);
    gViewportBeingDrawn = c.inViewport ? viewport : nullptr;
    Rect16 bounds{}, drawn{};
    ASSERT_TRUE(GetObjectScreenBounds(h, bounds, drawn)) << c.what;
    Rect16 expected{488, 498, 512, 602};
    InsetRect16(expected, -c.grow, -c.grow);
    EXPECT_EQ(drawn, expected) << c.what;
    DisposeObjectTree(h);
  }
  gViewportBeingDrawn = savedDrawn;
  DisposeObjectTree(viewport);
}
