#include "model/attributes/DefaultAttributes.h"

#include "model/attributes/AttributeTestSupport.h"
#include "model/attributes/ByClassAttributes.h"
#include "model/undo/UndoSystem.h"

#include <gtest/gtest.h>

#include <vector>

using namespace attrtest;

namespace {

class DefaultAttributesTest : public AttributeTest {
 protected:
  void SetUp() override {
    AttributeTest::SetUp();
    TCurrentAttributes& cur = doc.record.fAttributes;
    cur.lineStyle = 3;
    cur.lineWeight = 9;
    cur.fill = 4;
    cur.fillFore = 31;
    cur.fillBack = 32;
    cur.penFore = 33;
    cur.penBack = 34;
    cur.opacity = 70;
    cur.byClassDefaults = 0;
    doc.record.fActiveClass = 100;
    doc.record.fDefaultClass = 100;
    TClassAttributes active;
    active.lineStyle = 5;
    active.lineWeight = 40;
    MakeClass(100, active);
  }
  // A new node as creation makes it: visible, not selected.
  ObjectHandle New(int type, long size = 144) { return Node(type, size); }

  objtest::TestDocument doc;
};

TEST_F(DefaultAttributesTest, NewObjectTakesTheCurrentAttributes) {
  ObjectHandle h = New(kRectNode);
  NodeOf(h)->fByClass = 0xFFFF;
  ApplyDefaultAttributes(144, h, 100);
  const NodeRecord& n = *NodeOf(h);
  EXPECT_EQ(n.fClass, 100);
  EXPECT_EQ(n.fLineStyle, 3);
  EXPECT_EQ(n.fLineWeight, 9);
  EXPECT_EQ(n.fFill, 4);
  EXPECT_EQ(n.fFillFore, 31);
  EXPECT_EQ(n.fFillBack, 32);
  EXPECT_EQ(n.fPenFore, 33);
  EXPECT_EQ(n.fPenBack, 34);
  EXPECT_EQ(n.fOpacity[0], 70);
  EXPECT_EQ(n.fByClass & 0x03FC, 0) << "no attribute is taken from the class";
}

TEST_F(DefaultAttributesTest, ClassAndVisibilityOfNewObjects) {
  MakeClass(200, {}, -1);  // invisible class
  MakeClass(201, {}, 2);   // grayed class
  Registered(300, kLayerNode, 600);
  struct Case {
    const char* name;
    int type;
    int32_t classRef;
    int32_t expectedClass;
    bool expectedVisible;
  };
  const Case cases[] = {
      {"visible class", kRectNode, 100, 100, true},
      {"invisible class: hidden", kRectNode, 200, 200, false},
      {"grayed class: visible", kRectNode, 201, 201, true},
      {"symbol definition of an invisible class stays visible", kSymbolDefNode, 200, 200, true},
      {"layer reference: the active class, visibility untouched", kRectNode, 300, 100, true},
      {"negative reference: the active class", kRectNode, -5, 100, true},
      {"group-like node without attributes gets no class", kLayerNode, 100, 0, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ObjectHandle h = New(c.type, 600);
    NodeOf(h)->fClass = 77;
    ASSERT_TRUE(NodeStateHas(h, kNodeVisible));
    ApplyDefaultAttributes(600, h, c.classRef);
    EXPECT_EQ(NodeOf(h)->fClass, c.expectedClass);
    EXPECT_EQ(NodeStateHas(h, kNodeVisible), c.expectedVisible);
  }
}

TEST_F(DefaultAttributesTest, ShortRecordsGetTheClassOnly) {
  ObjectHandle h = New(kBlank62Node, 44);
  NodeOf(h)->fType = kRectNode;  // a rectangle type in a 44-byte block
  ApplyDefaultAttributes(44, h, 100);
  EXPECT_EQ(NodeOf(h)->fClass, 100);
  EXPECT_EQ(GetNodeSize(h), 44);

  // A size that claims more than the block holds is not trusted.
  ObjectHandle small = New(kRectNode, 50);
  ApplyDefaultAttributes(144, small, 100);
  EXPECT_EQ(NodeOf(small)->fClass, 100);
}

TEST_F(DefaultAttributesTest, LineStyleChecks) {
  TClassAttributes dashed;
  dashed.lineStyle = -3;
  MakeClass(210, dashed);
  struct Case {
    const char* name;
    int type;
    int8_t currentStyle;
    int32_t classRef;
    uint16_t byClassDefaults;
    int8_t expectedStyle;
    bool expectedLSByClass;
  };
  const Case cases[] = {
      {"dash on a type that draws dashes", kRectNode, -2, 100, 0, -2, false},
      {"dash on a type without dashes becomes solid", kBitmapNode, -2, 100, 0, 2, false},
      {"class dash on a type without dashes", kBitmapNode, 1, 210, kDefaultLSByClass, 2, false},
      {"class dash on a rectangle stays by class", kRectNode, 1, 210, kDefaultLSByClass, 0, true},
      {"text whose class gives style 5", kTextNode, 1, 100, kDefaultLSByClass, 2, false},
      {"text with its own style 2", kTextNode, 2, 100, 0, 2, false},
      {"text with its own style 4", kTextNode, 4, 100, 0, 2, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    doc.record.fAttributes.lineStyle = c.currentStyle;
    doc.record.fAttributes.byClassDefaults = c.byClassDefaults;
    ObjectHandle h = New(c.type);
    ApplyDefaultAttributes(144, h, c.classRef);
    EXPECT_EQ(NodeOf(h)->fLineStyle, c.expectedStyle);
    EXPECT_EQ((NodeOf(h)->fByClass & kLSByClass) != 0, c.expectedLSByClass);
  }
}

TEST_F(DefaultAttributesTest, ByClassChoicesOfTheDrawingAndOfTheClass) {
  TClassAttributes all;
  all.options = kClassUseAttributes;
  MakeClass(220, all);
  struct Case {
    const char* name;
    int32_t classRef;
    uint16_t defaults;
    uint16_t expected;
  };
  const Case cases[] = {
      {"none", 100, 0, 0},
      {"each default bit maps to its flag", 100, 0xFE00 | 0x0400,
       kFPatByClass | kFillColorByClass | kLSByClass | kPenColorByClass | kLWByClass | kMarkerByClass | kOpacityByClass},
      {"line weight only", 100, kDefaultLWByClass, kLWByClass},
      {"opacity", 100, kDefaultOpacityByClass, kOpacityByClass},
      {"class with use-class-attributes ignores the drawing's choices", 220, kDefaultLWByClass, 0xFFFF},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    doc.record.fAttributes.byClassDefaults = c.defaults;
    ObjectHandle h = New(kRectNode);
    ApplyDefaultAttributes(144, h, c.classRef);
    EXPECT_EQ(NodeOf(h)->fByClass, c.expected);
  }
}

std::vector<int> gParts;
std::vector<bool> gUndoOptionDuring;

TEST_F(DefaultAttributesTest, ClassTexturesUnderTheUndoOption) {
  TClassAttributes textured;
  textured.options = kClassUseTextures;
  MakeClass(230, textured);
  AttributeHooks().isTexturableObject = [](ObjectHandle) { return true; };
  AttributeHooks().setClassPartTexture = [](ObjectHandle, int part) {
    gParts.push_back(part);
    gUndoOptionDuring.push_back(HasUndoOption(kUndoOptionClassTextures));
  };
  struct Case {
    int type;
    int32_t classRef;
    std::vector<int> parts;
  };
  const Case cases[] = {
      {kExtrudeNode, 230, {3}},
      {kWallNode, 230, {3, 7, 8}},
      {kRoundWallNode, 230, {3, 7, 8}},
      {kRoofNode, 230, {3, 17, 20}},
      {kExtrudeNode, 100, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.type);
    gParts.clear();
    gUndoOptionDuring.clear();
    ApplyDefaultAttributes(144, New(c.type), c.classRef);
    EXPECT_EQ(gParts, c.parts);
    for (bool on : gUndoOptionDuring) EXPECT_TRUE(on);
    EXPECT_FALSE(HasUndoOption(kUndoOptionClassTextures));
  }
}

TEST_F(DefaultAttributesTest, NothingWithoutHandleOrDrawing) {
  ApplyDefaultAttributes(144, nullptr, 100);
  ObjectHandle h = New(kRectNode);
  TDrawingRecord* saved = gCurrentDrawing;
  gCurrentDrawing = nullptr;
  ApplyDefaultAttributes(144, h, 100);
  gCurrentDrawing = saved;
  EXPECT_EQ(NodeOf(h)->fClass, 0);
  EXPECT_EQ(NodeOf(h)->fLineWeight, 0);
}

TEST_F(DefaultAttributesTest, CopyingAttributesCopiesTheByClassWordLast) {
  ObjectHandle src = New(kRectNode);
  ObjectHandle dst = New(kOvalNode);
  NodeRecord& s = *NodeOf(src);
  s.fClass = 100;
  s.fLineStyle = 6;
  s.fLineWeight = 12;
  s.fOpacity[0] = 55;
  s.fFillFore = 41;
  s.fFillBack = 42;
  s.fPenFore = 43;
  s.fPenBack = 44;
  s.fFill = 8;
  s.fByClass = kFillColorByClass;
  EXPECT_TRUE(CopyGraphicAttributes(src, dst));
  const NodeRecord& d = *NodeOf(dst);
  EXPECT_EQ(d.fClass, 100);
  EXPECT_EQ(d.fLineStyle, 6);
  EXPECT_EQ(d.fLineWeight, 12);
  EXPECT_EQ(d.fOpacity[0], 55);
  EXPECT_EQ(d.fFill, 8);
  EXPECT_EQ(d.fPenFore, 43);
  EXPECT_EQ(d.fFillFore, 255) << "the copied by-class word resets the fill colours";
  EXPECT_EQ(d.fFillBack, 0);
  EXPECT_EQ(d.fByClass, kFillColorByClass);

  EXPECT_FALSE(CopyGraphicAttributes(nullptr, dst));
  EXPECT_FALSE(CopyGraphicAttributes(src, nullptr));
}

TMarkerPart gSrcStart, gDstStart;
bool gDstHasRecord = false;

TEST_F(DefaultAttributesTest, CopyingAttributesCopiesMarkersUnlessSuppressed) {
  static ObjectHandle src;
  static bool suppressed;
  src = New(kLineNode);
  ObjectHandle dst = New(kLineNode);
  gSrcStart = {};
  gSrcStart.style = 9;
  gDstStart = {};
  gDstHasRecord = false;
  suppressed = true;
  TAttributeHooks& hk = AttributeHooks();
  hk.canCarryMarkers = [](ObjectHandle) { return true; };
  hk.hasMarkerRecord = [](ObjectHandle h) { return h == src || gDstHasRecord; };
  hk.ensureMarkerRecord = [](ObjectHandle) { return gDstHasRecord = true; };
  hk.getMarkers = [](ObjectHandle, TMarkerPart* s, TMarkerPart* e) {
    *s = gSrcStart;
    *e = gSrcStart;
    return true;
  };
  hk.setMarkers = [](ObjectHandle, const TMarkerPart& s, const TMarkerPart&) {
    gDstStart = s;
    return true;
  };
  hk.isMarkerCopySuppressed = [] { return suppressed; };
  CopyGraphicAttributes(src, dst);
  EXPECT_FALSE(gDstHasRecord);
  suppressed = false;
  CopyGraphicAttributes(src, dst);
  EXPECT_TRUE(gDstHasRecord);
  EXPECT_EQ(gDstStart.style, 9);
}

TEST_F(DefaultAttributesTest, SaveAdoptAndRestoreCurrentAttributes) {
  TClassAttributes cls;
  cls.lineWeight = 40;
  MakeClass(240, cls);
  ObjectHandle plugin = New(kPluginObjectNode, 300);
  NodeRecord& p = *NodeOf(plugin);
  p.fClass = 240;
  p.fLineWeight = 5;
  p.fLineStyle = 2;
  p.fFill = 6;
  p.fByClass = kLWByClass;
  doc.record.fAttributes.gradient.origin[0] = 3.5;
  doc.record.fAttributes.opacity2 = 20;

  TAttributeSnapshot snap;
  SaveAndAdoptCurrentAttributes(&snap, plugin);
  EXPECT_EQ(snap.lineWeight, 9);
  EXPECT_EQ(snap.activeClass, 100);
  EXPECT_EQ(snap.gradient.origin[0], 3.5);
  const TCurrentAttributes& cur = doc.record.fAttributes;
  EXPECT_EQ(cur.lineWeight, 40) << "the class's weight";
  EXPECT_EQ(cur.lineStyle, 2);
  EXPECT_EQ(cur.fill, 6);
  EXPECT_EQ(cur.byClassDefaults, kDefaultLWByClass);
  EXPECT_EQ(cur.opacity, 100);
  EXPECT_EQ(doc.record.fActiveClass, 240);

  // An object made now takes the plug-in object's attributes.
  ObjectHandle made = New(kRectNode);
  ApplyDefaultAttributes(144, made, -1);
  EXPECT_EQ(NodeOf(made)->fClass, 240);
  EXPECT_EQ(NodeOf(made)->fByClass, kLWByClass);
  EXPECT_EQ(GetEffectiveLineWeight(made), 40);

  static int resets;
  resets = 0;
  AttributeHooks().isScriptRunning = [] { return true; };
  AttributeHooks().resetAllVisibilities = [](bool) { ++resets; };
  RestoreCurrentAttributes(snap);
  EXPECT_EQ(cur.lineWeight, 9);
  EXPECT_EQ(cur.lineStyle, 3);
  EXPECT_EQ(cur.fill, 4);
  EXPECT_EQ(cur.byClassDefaults, 0);
  EXPECT_EQ(cur.opacity, 70);
  EXPECT_EQ(cur.opacity2, 70);
  EXPECT_EQ(doc.record.fActiveClass, 100);
  EXPECT_EQ(cur.gradient.origin[0], 3.5);
  EXPECT_EQ(resets, 1);
}

TEST(DefaultAttributesWithoutDrawing, SnapshotStaysUnset) {
  TDrawingRecord* saved = gCurrentDrawing;
  gCurrentDrawing = nullptr;
  TAttributeSnapshot snap;
  snap.lineWeight = 77;
  SaveAndAdoptCurrentAttributes(&snap, nullptr);
  EXPECT_EQ(snap.lineWeight, 0);
  EXPECT_EQ(snap.gradient.origin[0], 1e100);
  EXPECT_EQ(snap.image.angle, 1e100);
  RestoreCurrentAttributes(snap);
  gCurrentDrawing = saved;
}

}  // namespace
