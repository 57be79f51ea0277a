#include "model/attributes/ByClassAttributes.h"

#include "model/attributes/AttributeTestSupport.h"
#include "model/objects/ObjectLists.h"

#include <gtest/gtest.h>

#include <climits>
#include <functional>
#include <string>

using namespace attrtest;

namespace {

class ByClassTest : public AttributeTest {};

// A rectangle with distinctive own attributes.
void GiveOwnAttributes(ObjectHandle h) {
  NodeRecord* n = NodeWithSize(h, kNodeAttributesEnd);
  ASSERT_NE(n, nullptr);
  n->fLineStyle = 3;
  n->fLineWeight = 20;
  n->fFillFore = 11;
  n->fFillBack = 12;
  n->fPenFore = 13;
  n->fPenBack = 14;
  n->fOpacity[0] = 40;
  n->fFill = 5;
}

TEST_F(ByClassTest, SingleFlagSettersResetTheOwnAttributeOnlyWhenSetAndOnlyForTypesThatCarryIt) {
  struct Case {
    std::string name;
    std::function<void(ObjectHandle, bool)> setter;
    uint16_t bit;
    int type;
    bool extendedPalette;
    std::function<std::string(const NodeRecord&)> fields;  // the fields the setter may reset
    std::string afterSet;
  };
  auto colorsFill = [](const NodeRecord& n) { return std::to_string(n.fFillFore) + "/" + std::to_string(n.fFillBack); };
  auto colorsPen = [](const NodeRecord& n) { return std::to_string(n.fPenFore) + "/" + std::to_string(n.fPenBack); };
  auto style = [](const NodeRecord& n) { return std::to_string(n.fLineStyle); };
  auto weight = [](const NodeRecord& n) { return std::to_string(n.fLineWeight); };
  auto opacity = [](const NodeRecord& n) { return std::to_string(n.fOpacity[0]); };
  auto fill = [](const NodeRecord& n) { return std::to_string(n.fFill); };
  const Case cases[] = {
      {"fill colours", SetNodeFillColorByClass, kFillColorByClass, kRectNode, false, colorsFill, "255/0"},
      {"fill colours, extended palette", SetNodeFillColorByClass, kFillColorByClass, kRectNode, true, colorsFill, "257/256"},
      {"fill colours, line has no fill", SetNodeFillColorByClass, kFillColorByClass, kLineNode, false, colorsFill, "11/12"},
      {"pen colours", SetNodePenColorByClass, kPenColorByClass, kRectNode, false, colorsPen, "255/0"},
      {"line style", SetNodeLSByClass, kLSByClass, kRectNode, false, style, "0"},
      {"line style, layer takes no attributes", SetNodeLSByClass, kLSByClass, kLayerNode, false, style, "3"},
      {"line weight", SetNodeLWByClass, kLWByClass, kRectNode, false, weight, "0"},
      {"opacity", SetNodeOpacityByClass, kOpacityByClass, kRectNode, false, opacity, "100"},
      {"fill", SetNodeFPatByClass, kFPatByClass, kRectNode, false, fill, "0"},
      {"fill, line has no fill", SetNodeFPatByClass, kFPatByClass, kLineNode, false, fill, "5"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    gExtendedPaletteMode = c.extendedPalette;
    ObjectHandle h = Node(c.type, 600);
    GiveOwnAttributes(h);
    NodeOf(h)->fByClass = 0x0001;  // a bit the setters leave alone
    std::string before = c.fields(*NodeOf(h));

    c.setter(h, true);
    EXPECT_EQ(NodeOf(h)->fByClass, c.bit | 0x0001);
    EXPECT_EQ(c.fields(*NodeOf(h)), c.afterSet);

    GiveOwnAttributes(h);
    c.setter(h, false);
    EXPECT_EQ(NodeOf(h)->fByClass, 0x0001);
    EXPECT_EQ(c.fields(*NodeOf(h)), before) << "clearing only clears the bit";
  }
}

TEST_F(ByClassTest, MarkerFlagResetsMarkerStylesThroughTheMarkerRecord) {
  static TMarkerPart start, end;
  static int normalized;
  start = {};
  end = {};
  start.style = 0x0105;
  end.style = 7;
  normalized = 0;
  AttributeHooks().hasMarkerRecord = [](ObjectHandle) { return true; };
  AttributeHooks().getMarkers = [](ObjectHandle, TMarkerPart* s, TMarkerPart* e) {
    *s = start;
    *e = end;
    return true;
  };
  AttributeHooks().setMarkers = [](ObjectHandle, const TMarkerPart& s, const TMarkerPart& e) {
    start = s;
    end = e;
    return true;
  };
  AttributeHooks().normalizeMarker = [](TMarkerPart*) { ++normalized; };
  ObjectHandle h = Node(kLayerNode, 600);  // no type test for markers
  SetNodeMarkerByClass(h, true);
  EXPECT_EQ(start.style, 0);
  EXPECT_EQ(end.style, 0);
  EXPECT_EQ(normalized, 2);
  EXPECT_EQ(GetNodeByClass(h), kMarkerByClass);
}

TEST_F(ByClassTest, WholeFlagWordKeepsOpacityValueWhileTheSingleSetterResetsIt) {
  ObjectHandle a = Node(kRectNode);
  GiveOwnAttributes(a);
  SetNodeByClassFlags(a, 0x0300);
  EXPECT_EQ(NodeOf(a)->fByClass, 0x0300);
  EXPECT_EQ(NodeOf(a)->fOpacity[0], 40);
  EXPECT_TRUE(IsOpacityByClass(a));

  ObjectHandle b = Node(kRectNode);
  GiveOwnAttributes(b);
  SetNodeOpacityByClass(b, true);
  EXPECT_EQ(NodeOf(b)->fOpacity[0], 100);

  ObjectHandle c = Node(kRectNode);
  GiveOwnAttributes(c);
  NodeOf(c)->fByClass = 0x0100;
  EXPECT_TRUE(IsOpacityByClass(c)) << "either opacity bit counts";

  ObjectHandle d = Node(kRectNode);
  GiveOwnAttributes(d);
  SetNodeByClassFlags(d, 0xFFFF);
  const NodeRecord& n = *NodeOf(d);
  EXPECT_EQ(n.fByClass, 0xFFFF);
  EXPECT_EQ(n.fFill, 0);
  EXPECT_EQ(n.fLineStyle, 0);
  EXPECT_EQ(n.fLineWeight, 0);
  EXPECT_EQ(n.fFillFore, 255);
  EXPECT_EQ(n.fPenBack, 0);
  EXPECT_EQ(n.fOpacity[0], 40);
}

TEST_F(ByClassTest, SetObjectClassStoresOnlyWhatTheTypeAndTheCheckAllow) {
  objtest::TestDocument doc;
  doc.record.fDefaultClass = 900;
  MakeClass(100, {});
  Registered(200, kLayerNode, 600);
  struct Case {
    const char* name;
    int type;
    int32_t ref;
    bool check;
    bool document;
    int32_t expected;
  };
  const Case cases[] = {
      {"class, checked", kRectNode, 100, true, true, 100},
      {"layer reference, checked: default class", kRectNode, 200, true, true, 900},
      {"unknown reference, checked: default class", kRectNode, 555, true, true, 900},
      {"unknown reference, checked, no document: unchanged", kRectNode, 555, true, false, 7},
      {"anything, unchecked", kRectNode, 555, false, true, 555},
      {"layer type takes no class", kLayerNode, 100, true, true, 7},
      {"layer type: the class can be cleared", kLayerNode, 0, false, true, 0},
      {"symbol definition takes a class", kSymbolDefNode, 100, true, true, 100},
      {"layer link takes a class", kLayerLinkNode, 555, false, true, 555},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TDrawingRecord* saved = gCurrentDrawing;
    if (!c.document) gCurrentDrawing = nullptr;
    ObjectHandle h = Node(c.type, 600);
    NodeOf(h)->fClass = 7;
    SetObjectClass(h, c.ref, c.check);
    EXPECT_EQ(NodeOf(h)->fClass, c.expected);
    gCurrentDrawing = saved;
  }
}

TEST_F(ByClassTest, EffectiveAttributesComeFromTheClassOnlyWhenFlaggedAndResolvable) {
  TClassAttributes cls;
  cls.lineStyle = -4;
  cls.lineWeight = 30;
  cls.fillFore = 21;
  cls.fillBack = 22;
  cls.penFore = 23;
  cls.penBack = 24;
  cls.fill = 9;
  cls.opacity = 60;
  MakeClass(100, cls);
  Registered(200, kLayerNode, 600);
  Registered(300, kClassNode, 50);  // a class node too short for its attributes

  struct Case {
    const char* name;
    int32_t classRef;
    uint16_t byClass;
    const char* expected;  // style weight fillFore fillBack penFore penBack opacity fill
  };
  const Case cases[] = {
      {"no flags: own", 100, 0, "3 20 11 12 13 14 40 5"},
      {"all flags: class", 100, 0xFFFF, "-4 30 21 22 23 24 60 9"},
      {"line style only", 100, kLSByClass, "-4 20 11 12 13 14 40 5"},
      {"one opacity bit", 100, 0x0200, "3 20 11 12 13 14 60 5"},
      {"class does not resolve: own", 555, 0xFFFF, "3 20 11 12 13 14 40 5"},
      {"reference names a layer: own", 200, 0xFFFF, "3 20 11 12 13 14 40 5"},
      {"short class record: own", 300, 0xFFFF, "3 20 11 12 13 14 40 5"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ObjectHandle h = Node(kRectNode);
    GiveOwnAttributes(h);
    NodeOf(h)->fClass = c.classRef;
    NodeOf(h)->fByClass = c.byClass;
    TEffectiveColors colors;
    GetEffectiveColors(h, &colors);
    TLineAttributes line;
    GetEffectiveLineAttributes(h, &line);
    std::string got = std::to_string(line.style) + " " + std::to_string(line.weight) + " " +
                      std::to_string(colors.fillFore) + " " + std::to_string(colors.fillBack) + " " +
                      std::to_string(colors.penFore) + " " + std::to_string(colors.penBack) + " " +
                      std::to_string(GetEffectiveOpacity(h)) + " " + std::to_string(GetEffectiveFillPattern(h));
    EXPECT_EQ(got, c.expected);
    EXPECT_EQ(GetEffectiveLineStyle(h), line.style);
    EXPECT_EQ(GetEffectiveLineWeight(h), line.weight);
  }
  EXPECT_EQ(GetEffectiveOpacity(Node(kSymbolDefNode)), 100) << "types without own opacity are opaque";
}

// Viewport state of the override tests.
struct ViewportState {
  int sheetVisibility = 0;
  bool sheetHasOverride = true;
  bool usesDL = false;
  int dlSettingsFlag = 0;
  int dlClassFlag = 0;  // -1: class not listed
  int dlVisibility = 0;
  bool dlHasOverride = true;
};
ViewportState gVp;

TClassOverrideRecord OverrideWithStyle(int8_t style) {
  TClassOverrideRecord r;
  InitClassOverrideRecord(&r);
  r.lineStyle = style;
  r.penBack = uint16_t(style * 10);
  return r;
}

TEST_F(ByClassTest, ViewportClassOverridesApplyAsTheViewportsBeingRenderedDecide) {
  TClassAttributes cls;
  cls.lineStyle = 1;
  cls.penBack = 10;
  MakeClass(100, cls);
  TAttributeHooks& hk = AttributeHooks();
  hk.getViewportClassVisibility = [](ObjectHandle, int32_t, int* v) {
    *v = gVp.sheetVisibility;
    return true;
  };
  hk.getViewportClassOverride = [](ObjectHandle, int32_t, TClassOverrideRecord* r) {
    *r = OverrideWithStyle(5);  // sheet record: style 5
    return gVp.sheetHasOverride;
  };
  hk.viewportUsesDesignLayerOverrides = [](ObjectHandle) { return gVp.usesDL; };
  hk.getDLViewportSettingsFlag = [](ObjectHandle) { return gVp.dlSettingsFlag; };
  hk.getDLViewportClassFlag = [](ObjectHandle, int32_t, int* f) {
    *f = gVp.dlClassFlag;
    return gVp.dlClassFlag >= 0;
  };
  hk.findDLViewportOverrideEntry = [](ObjectHandle, int32_t, int* f, int* v) {
    *f = gVp.dlClassFlag;
    *v = gVp.dlVisibility;
    return gVp.dlClassFlag >= 0;
  };
  hk.getDLViewportClassOverride = [](ObjectHandle, int32_t, TClassOverrideRecord* r) {
    *r = OverrideWithStyle(7);  // design-layer record: style 7
    return gVp.dlHasOverride;
  };
  ObjectHandle sheet = Node(kViewportNode);
  ObjectHandle dl = Node(kViewportNode);

  struct Case {
    const char* name;
    bool sheetOn, dlOn;
    ViewportState state;
    int expectedStyle;
    int expectedPenBack;
  };
  const Case cases[] = {
      {"no viewport: class", false, false, {}, 1, 10},
      {"sheet viewport, class visible: sheet record", true, false, {}, 5, 50},
      {"sheet viewport, class grayed: sheet record", true, false, {.sheetVisibility = 2}, 5, 50},
      {"sheet viewport, class invisible: class", true, false, {.sheetVisibility = -1}, 1, 10},
      {"sheet viewport without record: class", true, false, {.sheetHasOverride = false}, 1, 10},
      {"sheet uses design-layer overrides: design-layer record, sheet record for pen back", true, true,
       {.usesDL = true}, 7, 50},
      {"sheet uses design-layer overrides, class not listed: class", true, true, {.usesDL = true, .dlClassFlag = -1}, 1,
       10},
      {"sheet uses design-layer overrides, class flagged: class", true, true, {.usesDL = true, .dlClassFlag = 1}, 1, 10},
      {"design-layer viewport alone: its record", false, true, {}, 7, 70},
      {"design-layer viewport alone, class invisible in it: class", false, true, {.dlVisibility = -1}, 1, 10},
      {"design-layer own flag wins over the sheet viewport", true, true, {.dlSettingsFlag = 1}, 7, 70},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    gVp = c.state;
    gViewportBeingRendered = c.sheetOn ? sheet : nullptr;
    gDLViewportBeingRendered = c.dlOn ? dl : nullptr;
    ObjectHandle h = Node(kRectNode);
    GiveOwnAttributes(h);
    NodeOf(h)->fClass = 100;
    NodeOf(h)->fByClass = kLSByClass | kPenColorByClass;
    EXPECT_EQ(GetEffectiveLineStyle(h), c.expectedStyle);
    EXPECT_EQ(GetEffectivePenBackColor(h), c.expectedPenBack);
  }
  gVp = {};
}

double gScale = 1;
int16_t gRenderMode = 0;

TEST_F(ByClassTest, LineWeightIsScaledByTheViewportBeingDrawn) {
  AttributeHooks().getViewportLineWeightScale = [](ObjectHandle) { return gScale; };
  AttributeHooks().getViewportRenderMode = [](ObjectHandle) { return gRenderMode; };
  ObjectHandle vp = Node(kViewportNode);
  struct Case {
    const char* name;
    uint8_t weight;
    double scale;
    bool drawn;          // viewport being drawn
    bool rendered3DSegs;  // sheet viewport rendered while 3D segments draw
    int16_t mode;
    bool viewportal;
    uint8_t expected;
  };
  const Case cases[] = {
      {"no viewport: unchanged", 7, 2, false, false, 0, false, 7},
      {"weight 1 at half scale stays 1", 1, 0.5, true, false, 0, false, 1},
      {"weight 200 at scale 2 is capped at 255", 200, 2, true, false, 0, false, 255},
      {"1.5 rounds half away from zero to 2", 3, 0.5, true, false, 0, false, 2},
      {"weight 10 at 1.26", 10, 1.26, true, false, 0, false, 13},
      {"weight 0 stays 0", 0, 2, true, false, 0, false, 0},
      {"viewport drawer in mode 18: unscaled", 10, 3, true, false, 18, true, 10},
      {"mode 18 without the drawer: scaled", 10, 3, true, false, 18, false, 30},
      {"rendered sheet viewport while 3D segments draw", 10, 2, false, true, 0, false, 20},
      {"viewport without line-weight data: unscaled", 10, -1, true, false, 0, false, 10},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    gScale = c.scale;
    gRenderMode = c.mode;
    gViewportBeingDrawn = c.drawn ? vp : nullptr;
    gViewportBeingRendered = c.rendered3DSegs ? vp : nullptr;
    gDraw3DSegsActive = c.rendered3DSegs;
    gDrawingViewportal = c.viewportal;
    ObjectHandle h = Node(kRectNode);
    NodeOf(h)->fLineWeight = c.weight;
    EXPECT_EQ(GetEffectiveLineWeight(h), c.expected);
  }
}

TEST_F(ByClassTest, FillKindsOfReferences) {
  Registered(10, 66);
  Registered(11, 108);
  Registered(12, 120);
  Registered(13, 119);
  Registered(14, kRectNode);
  Registered(15, kViewportNode);
  struct Case {
    int32_t fill;
    int kind;
    bool valid;
    bool accepted;
  };
  const Case cases[] = {
      {0, 1, true, false},    {1, 2, true, false},      {2, 2, true, false},      {3, 3, true, false},
      {71, 3, true, false},   {72, 0, false, false},    {-10, 4, true, false},    {-11, 5, true, false},
      {-12, 6, true, false},  {-13, 7, true, false},    {-14, 0, false, false},   {-15, 0, false, true},
      {-99, 0, false, false}, {INT32_MIN, 0, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.fill);
    EXPECT_EQ(GetFillStyleKind(c.fill), c.kind);
    EXPECT_EQ(IsValidFillReference(c.fill), c.valid);
    EXPECT_EQ(IsAcceptedFillReference(c.fill), c.accepted);
  }
  gFillsOffMode = true;
  EXPECT_EQ(GetFillStyleKind(1), 0);
  EXPECT_TRUE(IsAcceptedFillReference(500));
}

bool gEnsureOk = true;
int gEnsureCalls = 0;
bool gEditingTile = false;

class FillPatternTest : public ByClassTest {
 protected:
  void SetUp() override {
    ByClassTest::SetUp();
    gEnsureOk = true;
    gEnsureCalls = 0;
    gEditingTile = false;
    AttributeHooks().ensureFillSpace = [](ObjectHandle, bool) {
      ++gEnsureCalls;
      return gEnsureOk;
    };
    AttributeHooks().isEditingTile = [] { return gEditingTile; };
    Registered(10, 66);   // hatch
    Registered(11, 108);  // tile
    Registered(12, 120);  // gradient
  }
};

TEST_F(FillPatternTest, StoringFills) {
  TClassAttributes cls;
  cls.fill = -10;
  MakeClass(100, cls);
  struct Case {
    const char* name;
    int type;
    int32_t stored;
    uint16_t byClass;
    int32_t fill;
    int keep;
    bool ensureOk;
    bool editingTile;
    bool expected;
    int32_t expectedFill;
    uint16_t expectedByClass;
    int expectedEnsures;
  };
  const Case cases[] = {
      {"pattern", kRectNode, 0, 0, 5, 0, true, false, true, 5, 0, 0},
      {"same fill again", kRectNode, 5, 0, 5, 0, true, false, false, 5, 0, 0},
      {"same fill, by class before: stored and flag cleared", kRectNode, 5, kFPatByClass, 5, 0, true, false, true, 5, 0,
       0},
      {"keep by class", kRectNode, 0, kFPatByClass, 5, 1, true, false, true, 5, kFPatByClass, 1},
      {"invalid fill", kRectNode, 5, 0, 72, 0, true, false, false, 5, 0, 0},
      {"hatch updates the fill space", kRectNode, 0, 0, -10, 0, true, false, true, -10, 0, 1},
      {"hatch on a line needs no fill space", kLineNode, 0, 0, -10, 0, true, false, true, -10, 0, 0},
      {"fill space fails: old fill and flag back", kRectNode, 5, kFPatByClass, -12, 2, false, false, false, 5,
       kFPatByClass, 1},
      {"gradient on an extrude", kExtrudeNode, 0, 0, -12, 0, true, false, false, 0, 0, 0},
      {"gradient on a render polygon", kRenderPolygonNode, 0, 0, -12, 0, true, false, false, 0, 0, 0},
      {"hatch on an extrude", kExtrudeNode, 0, 0, -10, 0, true, false, true, -10, 0, 1},
      {"tile while a tile is edited", kRectNode, 0, 0, -11, 0, true, true, false, 0, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    gEnsureOk = c.ensureOk;
    gEditingTile = c.editingTile;
    gEnsureCalls = 0;
    ObjectHandle h = Node(c.type);
    NodeOf(h)->fClass = 100;
    NodeOf(h)->fFill = c.stored;
    NodeOf(h)->fByClass = c.byClass;
    EXPECT_EQ(SetObjectFillPattern(h, c.fill, c.keep), c.expected);
    EXPECT_EQ(NodeOf(h)->fFill, c.expectedFill);
    EXPECT_EQ(NodeOf(h)->fByClass, c.expectedByClass);
    EXPECT_EQ(gEnsureCalls, c.expectedEnsures);
  }
  EXPECT_FALSE(SetObjectFillPattern(nullptr, 1, 0));
  EXPECT_FALSE(SetObjectFillPattern(Node(kRectNode, 50), 1, 0)) << "node without an attribute block";
}

TEST_F(FillPatternTest, ClassDrivenFillDecidesByTheClassKind) {
  TClassAttributes cls;
  cls.fill = -12;  // gradient
  MakeClass(100, cls);
  ObjectHandle h = Node(kRectNode);
  NodeOf(h)->fClass = 100;
  NodeOf(h)->fByClass = kFPatByClass;
  EXPECT_TRUE(SetObjectFillPattern(h, 1, 1));
  EXPECT_EQ(gEnsureCalls, 1) << "a solid own fill under a gradient class still needs the fill space";
}

TEST_F(FillPatternTest, ViewportCropObjectsLoseTheirFill) {
  static ObjectHandle crop;
  crop = Node(kPolyNode);
  AttributeHooks().isViewportCropObject = [](ObjectHandle h) { return h == crop; };
  NodeOf(crop)->fFill = 5;
  // A polygon carries a fill, so the sheet crop test does not apply.
  EXPECT_TRUE(SetObjectFillPattern(crop, 3, 0));

  ObjectHandle text = Node(kLocusNode);  // no fill flag
  crop = text;
  NodeOf(text)->fFill = 5;
  EXPECT_FALSE(SetObjectFillPattern(text, 3, 0));
  EXPECT_EQ(NodeOf(text)->fFill, 0);

  ObjectHandle dlCrop = Node(kPolyNode);
  crop = dlCrop;
  AttributeHooks().isViewportCropObject = nullptr;
  AttributeHooks().isDLViewportCropObject = [](ObjectHandle h) { return h == crop; };
  NodeOf(dlCrop)->fByClass = kFPatByClass;
  EXPECT_TRUE(SetObjectFillPattern(dlCrop, 3, 1));
  EXPECT_EQ(NodeOf(dlCrop)->fFill, 0);
  EXPECT_EQ(NodeOf(dlCrop)->fByClass, 0);
}

TEST_F(FillPatternTest, SyncFillFromClassAndRawFills) {
  ObjectHandle h = Node(kRectNode);
  NodeOf(h)->fFill = 5;
  SyncFillFromClass(h, true);
  EXPECT_EQ(NodeOf(h)->fFill, 0);
  EXPECT_EQ(NodeOf(h)->fByClass, kFPatByClass);
  EXPECT_EQ(gEnsureCalls, 1);
  SyncFillFromClass(h, false);
  EXPECT_EQ(NodeOf(h)->fByClass, 0);

  NodeOf(h)->fByClass = kFPatByClass | kLSByClass;
  SetNodeFillRaw(h, 99, true);
  EXPECT_EQ(NodeOf(h)->fFill, 99);
  EXPECT_EQ(NodeOf(h)->fByClass, kFPatByClass | kLSByClass);
  SetNodeFillRaw(h, 98, false);
  EXPECT_EQ(NodeOf(h)->fByClass, kLSByClass);
}

ObjectHandle gMemberGroup = nullptr;

TEST_F(FillPatternTest, ViewportPassesAChangeBetweenNoFillAndFillToItsBitmaps) {
  gMemberGroup = objtest::MakeGroup();
  Refs()[-1] = gMemberGroup;  // disposed with the registered nodes
  ObjectHandle bitmap = objtest::Make(kBitmapNode, 144);
  ObjectHandle rect = objtest::Make(kRectNode, 144);
  ASSERT_TRUE(InsertObject(bitmap, kInsertLastChild, gMemberGroup));
  ASSERT_TRUE(InsertObject(rect, kInsertLastChild, gMemberGroup));
  AttributeHooks().getViewportRenderMode = [](ObjectHandle) { return int16_t(3); };
  AttributeHooks().isRasterRenderMode = [](int16_t mode) { return mode == 3; };
  AttributeHooks().getViewportSubGroup = [](ObjectHandle, int kind) { return kind == 3 ? gMemberGroup : nullptr; };

  ObjectHandle vp = Node(kViewportNode);
  EXPECT_TRUE(SetObjectFillPattern(vp, 1, 0));
  EXPECT_EQ(NodeOf(bitmap)->fFill, 1);
  EXPECT_EQ(NodeOf(rect)->fFill, 0) << "only bitmaps follow";

  EXPECT_TRUE(SetObjectFillPattern(vp, 2, 0));
  NodeOf(bitmap)->fFill = 7;
  EXPECT_EQ(NodeOf(bitmap)->fFill, 7) << "solid to solid is no change between none and some";
  EXPECT_TRUE(SetObjectFillPattern(vp, 0, 0));
  EXPECT_EQ(NodeOf(bitmap)->fFill, 0);
}

WorldPt gOrigin, gDirection;
double gWidth = 0, gHeight = 0;
int gReshapes = 0;
bool gAxisAligned = true;

TEST_F(ByClassTest, SetObjectBoundsReshapesOnlyAxisAlignedBoxesWithANormalRectangle) {
  AttributeHooks().isBoxAxisAligned = [](ObjectHandle) { return gAxisAligned; };
  AttributeHooks().setRotBox = [](ObjectHandle, const WorldPt& o, const WorldPt& d, double w, double h) {
    gOrigin = o;
    gDirection = d;
    gWidth = w;
    gHeight = h;
    ++gReshapes;
  };
  struct Case {
    const char* name;
    int type;
    WorldRect r;
    bool reshape;
    bool aligned;
    int reshapes;
  };
  const Case cases[] = {
      {"rectangle", kRectNode, WorldRect(10, 1, 4, 5), true, true, 1},
      {"oval", kOvalNode, WorldRect(10, 1, 4, 5), true, true, 1},
      {"rounded rectangle", kRoundRectNode, WorldRect(10, 1, 4, 5), true, true, 1},
      {"no reshape", kRectNode, WorldRect(10, 1, 4, 5), false, true, 0},
      {"inverted rectangle", kRectNode, WorldRect(4, 1, 10, 5), true, true, 0},
      {"rotated rectangle", kRectNode, WorldRect(10, 1, 4, 5), true, false, 0},
      {"polygon", kPolyNode, WorldRect(10, 1, 4, 5), true, true, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    gReshapes = 0;
    gAxisAligned = c.aligned;
    ObjectHandle h = Node(c.type);
    SetObjectBounds(h, c.r, c.reshape);
    const NodeRecord& n = *NodeOf(h);
    EXPECT_EQ(n.fBounds[0], c.r.top);
    EXPECT_EQ(n.fBounds[1], c.r.left);
    EXPECT_EQ(n.fBounds[2], c.r.bottom);
    EXPECT_EQ(n.fBounds[3], c.r.right);
    EXPECT_EQ(gReshapes, c.reshapes);
  }
  gReshapes = 0;
  SetObjectBounds(Node(kRectNode), WorldRect(10, 1, 4, 5), true);
  EXPECT_EQ(gOrigin.x, 1);
  EXPECT_EQ(gOrigin.y, 4);
  EXPECT_EQ(gDirection.x, 1);
  EXPECT_EQ(gDirection.y, 0);
  EXPECT_EQ(gWidth, 4);
  EXPECT_EQ(gHeight, 6);

  // Nodes without room for bounds, or of a type without them, are left alone.
  ObjectHandle small = Node(kRectNode, 60);
  SetObjectBounds(small, WorldRect(10, 1, 4, 5), true);
  ObjectHandle layerLink = Node(kClassNode, 144);
  double before = NodeOf(layerLink)->fBounds[0];
  SetObjectBounds(layerLink, WorldRect(10, 1, 4, 5), false);
  EXPECT_EQ(NodeOf(layerLink)->fBounds[0], before);
}

}  // namespace
