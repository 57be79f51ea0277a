#include "model/objects/LayerLinkCrop.h"

#include "drawing/drawpad/RecordingDrawPad.h"
#include "drawing/engine/LayerViewServices.h"
#include "model/attributes/ByClassAttributes.h"
#include "model/objects/ArcPolyline.h"
#include "model/objects/LayerViews.h"
#include "model/objects/ObjectModelHooks.h"
#include "model/objects/ObjectTestSupport.h"
#include "model/objects/TypedCreators.h"
#include "model/undo/UndoSystem.h"
#include "drawing/engine/ViewSettingsRecord.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <vector>

using namespace objtest;

namespace {

// What the pass drawer saw of each object it was handed.
struct Drawn {
  ObjectHandle object;
  TRedrawContext* context;
  int32_t fill;
  uint16_t byClass;
  int8_t lineStyle;
  bool visible;
  bool mode15;
};
std::vector<Drawn> gDrawn;
bool gThrowOnDraw = false;

void RecordDraw(ObjectHandle h, TRedrawContext* context) {
  NodeRecord* n = NodeWithSize(h, kNodeAttributesEnd);
  gDrawn.push_back({h, gRedrawContext, n->fFill, n->fByClass, n->fLineStyle, (n->fState & kNodeVisible) != 0,
                    context && context->IsInMode(15)});
  if (gThrowOnDraw) throw std::runtime_error("draw failed");
}

class LayerLinkCropTest : public ::testing::Test {
 protected:
  void SetUp() override {
    gDrawn.clear();
    gThrowOnDraw = false;
    gPassObjectDrawer = RecordDraw;
    SetUndoRecordingSuspended(false);
  }
  void TearDown() override {
    gPassObjectDrawer = nullptr;
    LayerServiceHooks() = TLayerServiceHooks{};
    ObjectModelHooks() = TObjectModelHooks{};
    SetUndoRecordingSuspended(false);
    DiscardUndoHistory();
  }
  // A layer link in the layer, with a reference number.
  static ObjectHandle AddLink(ObjectHandle layer, int32_t ref = 77) {
    ObjectHandle link = Make(kLayerLinkNode, kLayerLinkNodeSize);
    NodeOf(link)->fRefNumber = ref;
    InsertObject(link, kInsertLastChild, layer);
    return link;
  }
  static ObjectHandle Rect(int32_t fill = 5) {
    ObjectHandle r = Make(kRectNode, 144);
    NodeOf(r)->fFill = fill;
    return r;
  }
};

TEST_F(LayerLinkCropTest, GroupsAreFoundAndMadeByKind) {
  TestDocument doc(1);
  ObjectHandle link = AddLink(doc.layers[0]);
  EXPECT_EQ(FindLayerLinkGroup(link, kLayerLinkCropGroup), nullptr);
  ObjectHandle crop = GetOrCreateLayerLinkGroup(link, kLayerLinkCropGroup);
  ObjectHandle cache = GetOrCreateLayerLinkGroup(link, kLayerLinkCacheGroup);
  ASSERT_NE(crop, nullptr);
  ASSERT_NE(cache, nullptr);
  EXPECT_NE(crop, cache);
  EXPECT_EQ(FindLayerLinkGroup(link, kLayerLinkCropGroup), crop);
  EXPECT_EQ(FindLayerLinkGroup(link, kLayerLinkCacheGroup), cache);
  EXPECT_EQ(GetOrCreateLayerLinkGroup(link, kLayerLinkCacheGroup), cache);  // not made twice
  EXPECT_EQ(ListOf(GetNodeAuxList(link)).size(), 2u);
  EXPECT_EQ(GetNodeType(crop), kGroupNode);
  uint32_t tag = 0;
  ReadNodeField(GetNodeAuxList(crop), 40, &tag);
  EXPECT_EQ(tag, kLayerLinkCropTag);
  EXPECT_EQ(GetNodeSize(GetNodeAuxList(crop)), kLayerLinkGroupTagSize);
  EXPECT_EQ(CountUndoPrimitives(), 0u);
  EXPECT_FALSE(IsUndoRecordingSuspended());  // the switch is put back
  EXPECT_TRUE(CheckTree(doc.header).empty());

  // Other kinds, and nodes that are not layer links.
  ObjectHandle group = MakeGroup();
  for (int kind : {0, 3, -1}) {
    EXPECT_EQ(FindLayerLinkGroup(link, kind), nullptr);
    EXPECT_EQ(GetOrCreateLayerLinkGroup(link, kind), nullptr);
  }
  EXPECT_EQ(GetOrCreateLayerLinkGroup(group, kLayerLinkCropGroup), nullptr);
  EXPECT_EQ(GetOrCreateLayerLinkGroup(nullptr, kLayerLinkCropGroup), nullptr);
  EXPECT_EQ(GetNodeAuxList(group), nullptr);
  DisposeObjectTree(group);
}

TEST_F(LayerLinkCropTest, CropObjectSkipsPlaceholdersAndLiesInTheLayerPlane) {
  TestDocument doc(1);
  ObjectHandle link = AddLink(doc.layers[0]);
  EXPECT_EQ(GetLayerLinkCropObject(link), nullptr);
  ObjectHandle group = GetOrCreateLayerLinkGroup(link, kLayerLinkCropGroup);
  EXPECT_EQ(GetLayerLinkCropObject(link), nullptr);  // an empty group
  InsertObject(NewPlaceholderNode(), kInsertLastChild, group);
  ObjectHandle rect = Rect();
  NodeOf(rect)->fPlanarRef = 12;
  InsertObject(rect, kInsertLastChild, group);
  EXPECT_EQ(GetLayerLinkCropObject(link), rect);
  EXPECT_EQ(+NodeOf(rect)->fPlanarRef, 0);
  EXPECT_EQ(GetLayerLinkCropObject(rect), nullptr);
  EXPECT_EQ(GetLayerLinkCropObject(nullptr), nullptr);
}

TEST_F(LayerLinkCropTest, CropDrawnWithoutFillAndPutBack) {
  TestDocument doc(1);
  ObjectHandle link = AddLink(doc.layers[0]);
  ObjectHandle rect = Rect(9);
  NodeRecord* n = NodeOf(rect);
  n->fByClass = kFPatByClass | kFillColorByClass | kLSByClass;
  n->fFillFore = 3;
  n->fPenBack = 4;
  ASSERT_TRUE(SetLayerLinkGroupContents(rect, link, kLayerLinkCropGroup));
  TRedrawContext context(nullptr);

  DrawLayerLinkCropOrCache(link, kLayerLinkCropGroup, &context);
  ASSERT_EQ(gDrawn.size(), 1u);
  EXPECT_EQ(gDrawn[0].object, rect);
  EXPECT_EQ(gDrawn[0].fill, 0);
  EXPECT_EQ(gDrawn[0].byClass & kFPatByClass, 0);
  EXPECT_EQ(gDrawn[0].context, &context);
  EXPECT_EQ(gRedrawContext, nullptr);  // the context was current only for the draw
  EXPECT_EQ(+n->fFill, 9);
  EXPECT_EQ(+n->fByClass, kFPatByClass | kFillColorByClass | kLSByClass);
  EXPECT_EQ(+n->fFillFore, 3);
  EXPECT_EQ(+n->fPenBack, 4);

  // Kind 2 draws the visible children of the cache group; other kinds nothing.
  gDrawn.clear();
  ObjectHandle shown = Rect(), hidden = Rect();
  NodeOf(hidden)->fState &= uint16_t(~kNodeVisible);
  ObjectHandle chain = nullptr;
  LinkIntoObjectList(shown, true, &chain);
  LinkIntoObjectList(hidden, true, &chain);
  ASSERT_TRUE(SetLayerLinkGroupContents(chain, link, kLayerLinkCacheGroup));
  DrawLayerLinkCropOrCache(link, kLayerLinkCacheGroup, &context);
  DrawLayerLinkCropOrCache(link, 3, &context);
  DrawLayerLinkCropOrCache(rect, kLayerLinkCropGroup, &context);
  ASSERT_EQ(gDrawn.size(), 1u);
  EXPECT_EQ(gDrawn[0].object, shown);
}

TEST_F(LayerLinkCropTest, CropDrawnFilledAsTheLinkAndPutBackAfterAFailedDraw) {
  TestDocument doc(1);
  ObjectHandle link = AddLink(doc.layers[0], 41);
  ObjectHandle rect = Rect(0);
  NodeRecord* n = NodeOf(rect);
  n->fState &= uint16_t(~kNodeVisible);
  n->fLineStyle = -3;
  n->fByClass = kLSByClass;
  ASSERT_TRUE(SetLayerLinkGroupContents(rect, link, kLayerLinkCropGroup));
  n->fLineStyle = -3;  // by class, yet its own value kept
  TRedrawContext context(nullptr);
  SetPlanRotationActive(true);

  for (bool fails : {false, true}) {
    gDrawn.clear();
    gThrowOnDraw = fails;
    if (fails)
      EXPECT_THROW(DrawLayerLinkCropFilled(link, &context), std::runtime_error);
    else
      DrawLayerLinkCropFilled(link, &context);
    ASSERT_EQ(gDrawn.size(), 1u);
    EXPECT_EQ(gDrawn[0].fill, -41);
    EXPECT_TRUE(gDrawn[0].visible);
    EXPECT_EQ(gDrawn[0].lineStyle, 0);
    EXPECT_EQ(gDrawn[0].byClass & kLSByClass, 0);
    EXPECT_TRUE(gDrawn[0].mode15);  // plan rotation is on
    // Put back.
    EXPECT_EQ(+n->fFill, 0);
    EXPECT_EQ(+n->fLineStyle, -3);
    EXPECT_EQ(+n->fByClass, kLSByClass);
    EXPECT_FALSE(+n->fState & kNodeVisible);
    EXPECT_FALSE(context.IsInMode(15));
  }
  SetPlanRotationActive(false);
}

TEST_F(LayerLinkCropTest, NewCropReplacesTheOld) {
  TestDocument doc(1);
  ObjectHandle layer = doc.layers[0];
  ObjectHandle link = AddLink(layer);
  ObjectHandle first = Rect(), second = Rect();
  InsertObject(second, kInsertLastChild, layer);  // an object of the drawing becomes the crop
  NodeOf(second)->fPlanarRef = 5;
  ASSERT_TRUE(SetLayerLinkGroupContents(first, link, kLayerLinkCropGroup));
  ASSERT_TRUE(SetLayerLinkGroupContents(second, link, kLayerLinkCropGroup));
  ObjectHandle group = FindLayerLinkGroup(link, kLayerLinkCropGroup);
  EXPECT_EQ(GetLayerLinkCropObject(link), second);
  EXPECT_EQ(+NodeOf(second)->fPlanarRef, 0);
  EXPECT_EQ(GetNodeOwner(second), group);
  EXPECT_EQ(ListOf(GetNodeFirstChild(group)).size(), 2u);  // the crop and the end node
  EXPECT_EQ(CountUndoPrimitives(), 0u);
  EXPECT_TRUE(CheckTree(doc.header).empty());

  // Refused: other kinds, null chain, not a link, a chain that holds the link.
  ObjectHandle r = Rect();
  EXPECT_FALSE(SetLayerLinkGroupContents(r, link, 0));
  EXPECT_FALSE(SetLayerLinkGroupContents(nullptr, link, kLayerLinkCropGroup));
  EXPECT_FALSE(SetLayerLinkGroupContents(r, r, kLayerLinkCropGroup));
  EXPECT_FALSE(SetLayerLinkGroupContents(link, link, kLayerLinkCacheGroup));
  EXPECT_EQ(GetNodeOwner(link), layer);
  DisposeObjectNode(r);
  EXPECT_TRUE(CheckTree(doc.header).empty());
}

TEST_F(LayerLinkCropTest, ChainMovedIntoTheCacheWithItsBounds) {
  TestDocument doc(1);
  ObjectHandle link = AddLink(doc.layers[0]);
  ObjectHandle a = Rect(), b = Rect();
  StoreNodeBounds(a, WorldRect(10, 0, 0, 10));
  StoreNodeBounds(b, WorldRect(5, -5, -20, 2));
  ObjectHandle chain = nullptr;
  LinkIntoObjectList(a, true, &chain);
  LinkIntoObjectList(b, true, &chain);
  ASSERT_TRUE(SetLayerLinkGroupContents(chain, link, kLayerLinkCacheGroup));
  ObjectHandle cache = FindLayerLinkGroup(link, kLayerLinkCacheGroup);
  EXPECT_EQ(GetNodeOwner(a), cache);
  EXPECT_EQ(GetNodeOwner(b), cache);
  WorldRect bounds;
  ASSERT_TRUE(GetNodeBounds(cache, &bounds));
  EXPECT_EQ(bounds.top, 10);
  EXPECT_EQ(bounds.left, -5);
  EXPECT_EQ(bounds.bottom, -20);
  EXPECT_EQ(bounds.right, 10);
  EXPECT_TRUE(CheckTree(doc.header).empty());
}

TEST_F(LayerLinkCropTest, ResetCachesOfCroppedLinksInDesignLayers) {
  TestDocument doc(2);
  ObjectHandle design = doc.layers[0], sheet = doc.layers[1];
  WriteNodeField(sheet, kLayerKindOffset, int16_t(2));
  auto addCache = [](ObjectHandle link) {
    ObjectHandle r = Make(kRectNode, 144);
    SetLayerLinkGroupContents(r, link, kLayerLinkCacheGroup);
  };
  auto addCrop = [](ObjectHandle link) { SetLayerLinkGroupContents(Make(kRectNode, 144), link, kLayerLinkCropGroup); };
  ObjectHandle cropped = AddLink(design);
  addCrop(cropped);
  addCache(cropped);
  ObjectHandle uncropped = AddLink(design);
  addCache(uncropped);
  // A cropped link two groups deep.
  ObjectHandle outer = MakeGroup(), inner = MakeGroup();
  InsertObject(outer, kInsertLastChild, design);
  InsertObject(inner, kInsertLastChild, outer);
  ObjectHandle deep = AddLink(inner);
  addCrop(deep);
  addCache(deep);
  ObjectHandle onSheet = AddLink(sheet);
  addCrop(onSheet);
  addCache(onSheet);
  // A design-layer viewport.
  ObjectHandle viewport = Make(kPluginObjectNode, 300);
  InsertObject(viewport, kInsertLastChild, design);
  static std::vector<ObjectHandle> dropped;
  dropped.clear();
  LayerServiceHooks().isDesignLayerViewport = [](ObjectHandle) { return true; };
  LayerServiceHooks().deleteDLViewportCache = [](ObjectHandle h) { dropped.push_back(h); };

  ResetLayerLinkCaches();
  EXPECT_EQ(FindLayerLinkGroup(cropped, kLayerLinkCacheGroup), nullptr);
  EXPECT_EQ(FindLayerLinkGroup(deep, kLayerLinkCacheGroup), nullptr);
  EXPECT_NE(FindLayerLinkGroup(cropped, kLayerLinkCropGroup), nullptr);  // the crop stays
  EXPECT_NE(FindLayerLinkGroup(uncropped, kLayerLinkCacheGroup), nullptr);
  EXPECT_NE(FindLayerLinkGroup(onSheet, kLayerLinkCacheGroup), nullptr);  // sheet layers are left
  EXPECT_EQ(dropped, std::vector<ObjectHandle>{viewport});
  EXPECT_TRUE(CheckTree(doc.header).empty());
}

class RectRecordingPortal : public TDrawPortal {
 public:
  int Draw(TRedrawContext*) override {
    seen = gViewWorldRect;
    clip = gClipWorldRect;
    if (fail) throw std::runtime_error("portal failed");
    return 0;
  }
  WorldRect seen, clip;
  bool fail = false;
};

TEST_F(LayerLinkCropTest, PortalDrawsInTheScreenRectanglesWorldArea) {
  const LayerViewRecord saved = gCurrentLayerViewRecord;
  // Ten pixels to the world unit; world (0, 0) at screen (-1000, 500).
  gCurrentLayerViewRecord.fValues[0] = 10;
  gCurrentLayerViewRecord.fValues[1] = -1000;
  gCurrentLayerViewRecord.fValues[2] = 500;
  const WorldRect before(1, 2, 3, 4);
  gDrawableWorldRect = gClipWorldRect = gViewWorldRect = before;
  RectRecordingPortal portal;
  for (bool fails : {false, true}) {
    portal.fail = fails;
    if (fails)
      EXPECT_THROW(DrawPortalWithSavedRects(&portal, nullptr, Rect16{10, 20, 30, 60}), std::runtime_error);
    else
      DrawPortalWithSavedRects(&portal, nullptr, Rect16{10, 20, 30, 60});
    EXPECT_DOUBLE_EQ(portal.seen.top, 49);
    EXPECT_DOUBLE_EQ(portal.seen.left, 102);
    EXPECT_DOUBLE_EQ(portal.seen.bottom, 47);
    EXPECT_DOUBLE_EQ(portal.seen.right, 106);
    EXPECT_DOUBLE_EQ(portal.clip.right, 106);
    for (const WorldRect* r : {&gDrawableWorldRect, &gClipWorldRect, &gViewWorldRect}) {
      EXPECT_EQ(r->top, before.top);
      EXPECT_EQ(r->right, before.right);
    }
  }
  gCurrentLayerViewRecord = saved;
  DrawPortalWithSavedRects(nullptr, nullptr, Rect16{});
}

// A portal that notes the pad and view it was drawn with.
class PadRecordingPortal : public TDrawPortal {
 public:
  int Draw(TRedrawContext* context) override {
    pad = context ? context->Pad() : nullptr;
    currentPad = gRedrawContext ? gRedrawContext->Pad() : nullptr;
    seen = gViewWorldRect;
    originH = gCurrentLayerViewRecord.fValues[1];
    if (fail) throw std::runtime_error("portal failed");
    return 0;
  }
  TDrawPad* pad = nullptr;
  TDrawPad* currentPad = nullptr;  // the pad of the current context during the draw
  WorldRect seen;
  double originH = 0;
  bool fail = false;
};

TEST_F(LayerLinkCropTest, FixUpPaintsThePortalOnThePadOrAnOffscreen) {
  const LayerViewRecord saved = gCurrentLayerViewRecord;
  TRedrawContext* const savedContext = gRedrawContext;
  gCurrentLayerViewRecord.fValues[0] = 10;
  gCurrentLayerViewRecord.fValues[1] = -1000;
  gCurrentLayerViewRecord.fValues[2] = 500;
  TRecordingDrawPad device, offscreen;
  PadRecordingPortal portal;
  LayerLinkDrawFixerUpper fixUp(&portal);
  const Rect16 deviceRect{10, 20, 30, 60};

  struct Case {
    const char* what;
    bool offset;
    bool fails;
  } cases[] = {{"on the pad", false, false}, {"at an offset", true, false}, {"failing at an offset", true, true}};
  for (const Case& c : cases) {
    portal = PadRecordingPortal{};
    portal.fail = c.fails;
    auto paint = [&] {
      if (c.offset)
        fixUp.PaintAtOffset(&offscreen, Point16{5, 15}, deviceRect);
      else
        fixUp.Paint(&device, deviceRect);
    };
    if (c.fails)
      EXPECT_THROW(paint(), std::runtime_error) << c.what;
    else
      paint();
    EXPECT_EQ(portal.pad, c.offset ? &offscreen : &device) << c.what;
    EXPECT_EQ(portal.currentPad, portal.pad) << c.what;
    // The same world area either way.
    EXPECT_DOUBLE_EQ(portal.seen.top, 49) << c.what;
    EXPECT_DOUBLE_EQ(portal.seen.left, 102) << c.what;
    EXPECT_DOUBLE_EQ(portal.seen.right, 106) << c.what;
    EXPECT_EQ(portal.originH, c.offset ? -1015 : -1000) << c.what;
    EXPECT_EQ(gCurrentLayerViewRecord.fValues[1], -1000) << c.what;
    EXPECT_EQ(gCurrentLayerViewRecord.fValues[2], 500) << c.what;
    EXPECT_EQ(gRedrawContext, savedContext) << c.what;
  }

  // Without a portal or a pad nothing is drawn.
  portal = PadRecordingPortal{};
  fixUp.Paint(nullptr, deviceRect);
  fixUp.PaintAtOffset(nullptr, Point16{}, deviceRect);
  LayerLinkDrawFixerUpper(nullptr).Paint(&device, deviceRect);
  EXPECT_EQ(portal.pad, nullptr);
  gCurrentLayerViewRecord = saved;
}

}  // namespace

namespace {

ObjectHandle ShapeOfType(int type) {
  ObjectHandle h = Make(type, 144);
  return h;
}

// What the portal's contents drawer saw.
struct PortalSeen {
  int calls = 0;
  bool portalFlag = false;
  bool cropInLink = true;
  bool mode9 = false;
  bool planRotation = false;
};
PortalSeen gPortalSeen;
bool gThrowInContents = false;

void RecordContents(ObjectHandle link, TRedrawContext* context) {
  ++gPortalSeen.calls;
  gPortalSeen.portalFlag = gDrawingLayerLinkPortal;
  gPortalSeen.cropInLink = FindLayerLinkGroup(link, kLayerLinkCropGroup) != nullptr;
  gPortalSeen.mode9 = context && context->IsInMode(9);
  gPortalSeen.planRotation = IsPlanRotationActive();
  if (gThrowInContents) throw std::runtime_error("contents failed");
}

}  // namespace

TEST_F(LayerLinkCropTest, CountsKindsAndAcceptedTypes) {
  TestDocument doc(1);
  ObjectHandle link = AddLink(doc.layers[0]);
  EXPECT_EQ(CountLayerLinkGroupObjects(link, kLayerLinkCacheGroup), 0);  // no group yet
  ObjectHandle crop = GetOrCreateLayerLinkGroup(link, kLayerLinkCropGroup);
  ObjectHandle cache = GetOrCreateLayerLinkGroup(link, kLayerLinkCacheGroup);
  InsertObject(Rect(), kInsertLastChild, cache);
  InsertObject(Rect(), kInsertLastChild, cache);
  InsertObject(NewPlaceholderNode(), kInsertLastChild, cache);
  EXPECT_EQ(CountLayerLinkGroupObjects(link, kLayerLinkCacheGroup), 2);
  EXPECT_EQ(CountLayerLinkGroupObjects(link, kLayerLinkCropGroup), 0);
  EXPECT_EQ(CountLayerLinkGroupObjects(link, 3), -1);
  EXPECT_EQ(CountLayerLinkGroupObjects(doc.layers[0], kLayerLinkCropGroup), -1);

  EXPECT_EQ(GetLayerLinkGroupKind(crop), kLayerLinkCropGroup);
  EXPECT_EQ(GetLayerLinkGroupKind(cache), kLayerLinkCacheGroup);
  EXPECT_EQ(GetLayerLinkGroupKind(link), 0);
  EXPECT_EQ(GetGroupLayerLink(crop), link);
  EXPECT_EQ(GetGroupLayerLink(link), nullptr);

  // Rectangles are crop shapes, not cache shapes.
  EXPECT_FALSE(LayerLinkGroupHoldsOnlyAcceptedTypes(link, kLayerLinkCacheGroup));
  EXPECT_TRUE(LayerLinkGroupHoldsOnlyAcceptedTypes(link, kLayerLinkCropGroup));  // empty
  ObjectHandle rect = Rect();
  InsertObject(rect, kInsertLastChild, crop);
  EXPECT_TRUE(LayerLinkGroupHoldsOnlyAcceptedTypes(link, kLayerLinkCropGroup));
  EXPECT_TRUE(IsLayerLinkCropShape(rect));
  EXPECT_FALSE(IsLayerLinkCacheShape(rect));
  EXPECT_TRUE(IsGeneratedGroup(crop));
  EXPECT_FALSE(IsGeneratedGroup(cache));
  EXPECT_FALSE(LayerLinkGroupHoldsOnlyAcceptedTypes(doc.layers[0], kLayerLinkCropGroup));

  struct Row {
    int type;
    bool crop, cache;
  };
  for (const Row& r : {Row{kLineNode, false, true}, Row{kPolyNode, true, true}, Row{kBitmapNode, false, true},
                       Row{kArcNode, true, false}, Row{kTextNode, false, false}, Row{kPolylineNode, true, true}}) {
    EXPECT_EQ(IsLayerLinkCropType(r.type), r.crop) << r.type;
    EXPECT_EQ(IsLayerLinkCacheType(r.type), r.cache) << r.type;
  }
  // A shape outside a link's group is neither.
  ObjectHandle loose = ShapeOfType(kPolyNode);
  InsertObject(loose, kInsertLastChild, doc.layers[0]);
  EXPECT_FALSE(IsLayerLinkCropShape(loose));

  EXPECT_TRUE(DeleteLayerLinkGroup(link, kLayerLinkCacheGroup));
  EXPECT_FALSE(DeleteLayerLinkGroup(link, kLayerLinkCacheGroup));
  EXPECT_EQ(FindLayerLinkGroup(link, kLayerLinkCacheGroup), nullptr);
  EXPECT_TRUE(CheckTree(doc.header).empty());
}

TEST_F(LayerLinkCropTest, MovingIntoAGroupLeavesTheFormerList) {
  TestDocument doc(1);
  ObjectHandle link = AddLink(doc.layers[0]);
  ObjectHandle rect = Rect();
  InsertObject(rect, kInsertLastChild, doc.layers[0]);
  EXPECT_FALSE(MoveToLayerLinkGroup(rect, link, kLayerLinkCropGroup));  // no group: nothing
  EXPECT_EQ(GetNodeOwner(rect), doc.layers[0]);

  ObjectHandle crop = GetOrCreateLayerLinkGroup(link, kLayerLinkCropGroup);
  EXPECT_TRUE(MoveToLayerLinkGroup(rect, link, kLayerLinkCropGroup));
  EXPECT_EQ(GetNodeOwner(rect), crop);
  EXPECT_EQ(GetLayerLinkCropObject(link), rect);
  EXPECT_TRUE(CheckTree(doc.header).empty());
}

TEST_F(LayerLinkCropTest, EditedLayerLinkIsTheOwnerOfTheEditedGroup) {
  TestDocument doc(1);
  ObjectHandle link = AddLink(doc.layers[0]);
  ObjectHandle crop = GetOrCreateLayerLinkGroup(link, kLayerLinkCropGroup);
  EXPECT_EQ(GetEditedLayerLink(), nullptr);
  doc.record.fContainerEditing = 1;
  doc.record.fEditedContainer = crop;
  EXPECT_EQ(GetEditedLayerLink(), link);
  ObjectHandle plain = MakeGroup();
  InsertObject(plain, kInsertLastChild, doc.layers[0]);
  doc.record.fEditedContainer = plain;
  EXPECT_EQ(GetEditedLayerLink(), nullptr);
}

TEST_F(LayerLinkCropTest, PortalTakesTheCropOutWhileDrawingAndPutsItBack) {
  TestDocument doc(1);
  ObjectHandle link = AddLink(doc.layers[0]);
  ObjectHandle crop = GetOrCreateLayerLinkGroup(link, kLayerLinkCropGroup);
  LayerLinkPortalHooks().drawLinkedContents = RecordContents;
  const ViewSettingsRecord savedView = gCurrentViewSettings;
  gCurrentViewSettings.fRenderMode = 2;
  TRedrawContext context(nullptr);

  for (bool fail : {false, true}) {
    gPortalSeen = PortalSeen();
    gThrowInContents = fail;
    TDrawLLPortal portal(link);
    if (fail) {
      EXPECT_THROW(portal.Draw(&context), std::runtime_error);
    } else {
      EXPECT_EQ(portal.Draw(&context), 0);
    }
    EXPECT_EQ(gPortalSeen.calls, 1);
    EXPECT_TRUE(gPortalSeen.portalFlag);
    EXPECT_FALSE(gPortalSeen.cropInLink);  // out while the contents drew
    EXPECT_FALSE(gPortalSeen.mode9);       // no cache
    EXPECT_EQ(FindLayerLinkGroup(link, kLayerLinkCropGroup), crop) << fail;
    EXPECT_FALSE(gDrawingLayerLinkPortal);
    EXPECT_FALSE(context.IsInMode(9));
    EXPECT_TRUE(CheckTree(doc.header).empty());
  }
  gThrowInContents = false;

  // In render mode 0 an existing cache is dropped before anything is drawn.
  ObjectHandle cache = GetOrCreateLayerLinkGroup(link, kLayerLinkCacheGroup);
  InsertObject(Rect(), kInsertLastChild, cache);
  gCurrentViewSettings.fRenderMode = 0;
  gDrawn.clear();
  gPortalSeen = PortalSeen();
  TDrawLLPortal(link).Draw(&context);
  EXPECT_EQ(FindLayerLinkGroup(link, kLayerLinkCacheGroup), nullptr);
  EXPECT_TRUE(gDrawn.empty());
  EXPECT_EQ(gPortalSeen.calls, 1);

  // With a cache and a cache state of 0 or more, the cache alone is drawn.
  cache = GetOrCreateLayerLinkGroup(link, kLayerLinkCacheGroup);
  ObjectHandle cached = Rect();
  NodeOf(cached)->fState |= kNodeVisible;
  InsertObject(cached, kInsertLastChild, cache);
  gCurrentViewSettings.fRenderMode = 2;
  gDrawn.clear();
  gPortalSeen = PortalSeen();
  TDrawLLPortal(link).Draw(&context);
  ASSERT_EQ(gDrawn.size(), 1u);
  EXPECT_EQ(gDrawn[0].object, cached);
  EXPECT_EQ(gPortalSeen.calls, 0);
  // A negative cache state draws the contents as well, with mode 9 on.
  WriteNodeField(link, 188, int8_t(-1));
  TDrawLLPortal(link).Draw(&context);
  EXPECT_EQ(gPortalSeen.calls, 1);
  EXPECT_TRUE(gPortalSeen.mode9);

  gCurrentViewSettings = savedView;
  LayerLinkPortalHooks() = TLayerLinkPortalHooks{};
}
