#include "model/objects/TypedCreators.h"

#include "drawing/curves/ArcObject.h"
#include "drawing/engine/PlanRotation.h"
#include "drawing/shapes/BoxNodeHandler.h"
#include "foundation/memory/HandleMemory.h"
#include "model/attributes/AttributeTestSupport.h"
#include "model/attributes/ByClassAttributes.h"
#include "model/geometry/Transform.h"
#include "model/objects/ArcPolyline.h"
#include "model/objects/ObjectModelHooks.h"
#include "model/support/ObjectNames.h"
#include "model/undo/NameTable.h"

#include "host/toolbox/ResourceManager.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstring>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <numbers>
#include <vector>

namespace {

using objtest::CheckTree;
using objtest::ListOf;
using objtest::TestDocument;

constexpr int32_t kClassRef = 700;

class TypedCreatorsTest : public attrtest::AttributeTest {
 protected:
  void SetUp() override {
    AttributeTest::SetUp();
    Calls().clear();
    gObjectCreationFlag = 0;
  }
  void TearDown() override {
    for (ObjectHandle h : free_) DisposeObjectTree(h);
    CreationHooks() = TCreationHooks{};
    ArcObjectHooks() = TArcObjectHooks{};
    AttributeTest::TearDown();
  }
  // A new object that stays free: disposed at the end of the test.
  ObjectHandle Keep(ObjectHandle h) {
    if (h) free_.push_back(h);
    return h;
  }
  // What the hooks saw: the object and the creation flag at the time.
  struct Call {
    const char* hook;
    ObjectHandle object;
    uint8_t creationFlag;
  };
  static std::vector<Call>& Calls() {
    static std::vector<Call> calls;
    return calls;
  }
  static void RecordHooks() {
    CreationHooks().applyCurrentMarkers = [](ObjectHandle h) { Calls().push_back({"markers", h, gObjectCreationFlag}); };
    CreationHooks().updateNewObjectMarkers = [](ObjectHandle h) {
      Calls().push_back({"update", h, gObjectCreationFlag});
    };
    CreationHooks().getContainerPlanarTransform = [](ObjectHandle h) {
      Calls().push_back({"planar", h, gObjectCreationFlag});
    };
  }
  static void SetCurrentAttributes(TestDocument& doc) {
    TCurrentAttributes& a = doc.record.fAttributes;
    a.lineStyle = 3;
    a.lineWeight = 20;
    a.fill = 5;
    a.fillFore = 11;
    a.fillBack = 12;
    a.penFore = 13;
    a.penBack = 14;
    a.opacity = 60;
  }

 private:
  std::vector<ObjectHandle> free_;
};

template <class T>
T Field(ObjectHandle h, long offset) {
  T value{};
  EXPECT_TRUE(ReadNodeField(h, offset, &value)) << "offset " << offset;
  return value;
}

// ---------------------------------------------------------------------------

TEST_F(TypedCreatorsTest, CreateObjectAppliesTheCurrentAttributesFrom56Bytes) {
  TestDocument doc(1);
  SetCurrentAttributes(doc);
  MakeClass(kClassRef, TClassAttributes{});
  doc.record.fActiveClass = kClassRef;
  struct Case {
    long size;
    int32_t classRef;
    bool attributes;
  };
  const Case cases[] = {{44, kActiveClass, false}, {55, kActiveClass, false}, {56, kActiveClass, true},
                        {92, kActiveClass, true},  {92, kClassRef, true}};
  for (const Case& c : cases) {
    ObjectHandle h = nullptr;
    CreateObject(c.size, kLineNode, true, &h, c.classRef);
    Keep(h);
    ASSERT_NE(h, nullptr);
    EXPECT_EQ(GetNodeSize(h), c.size);
    EXPECT_EQ(GetNodeState(h) & (kNodeSelected | kNodeVisible), kNodeSelected | kNodeVisible);
    EXPECT_EQ(NodeOf(h)->fClass, c.attributes ? kClassRef : 0) << c.size;
    if (c.attributes) {
      const NodeRecord* n = NodeWithSize(h, kNodeAttributesEnd);
      EXPECT_EQ(n->fLineWeight, 20);
      EXPECT_EQ(n->fFillFore, 11);
      EXPECT_EQ(n->fPenBack, 14);
    }
  }
}

TEST_F(TypedCreatorsTest, CreationFailsCleanlyWhenMemoryIsShort) {
  TestDocument doc(1);
  const long budget = GetMemoryBudget();
  SetMemoryBudget(GetBytesInUse() + 20);
  ObjectHandle line = reinterpret_cast<ObjectHandle>(1), rect = line, poly = line, group = line, end = line;
  EXPECT_FALSE(CreateLineObjectInserted(&line, WorldPt(0, 0), WorldPt(1, 1)));
  CreateRectObjectInserted(&rect, WorldPt(0, 0), WorldPt(1, 0), 1, 1, kActiveClass, false, true);
  CreatePolygonObject(&poly, 3, true, true, true, kActiveClass);
  CreateGroupObject(&group, &end, WorldRect(1, 0, 0, 1), kActiveClass, false);
  ObjectHandle locus = CreateLocus3DObject(WorldPt3(0, 0, 0), true);
  ObjectHandle link = CreateLayerLinkObject(doc.layers[0]);
  ObjectHandle arc = CreateArcPolylineWithDefaults(WorldRect(1, 0, 0, 1), 0, 1, true, true);
  ObjectHandle table = GetOrCreateColorTableNode(doc.header);
  SetMemoryBudget(budget);
  ClearMemErrorFlag();
  for (ObjectHandle h : {line, rect, poly, group, end, locus, link, arc, table}) EXPECT_EQ(h, nullptr);
  EXPECT_EQ(GetNodeFirstChild(doc.layers[0]), GetNodeLastChild(doc.layers[0]));  // only the end node
  EXPECT_EQ(GetNodeAuxList(doc.header), nullptr);
  EXPECT_EQ(gObjectCreationFlag, 0);
}

TEST_F(TypedCreatorsTest, GroupWhoseEndNodeCannotBeMadeIsNotLeftBehind) {
  TestDocument doc(1);
  const long inUse = GetBytesInUse();
  const long budget = GetMemoryBudget();
  SetMemoryBudget(inUse + kGroupNodeSize + 8);
  ObjectHandle group = nullptr, end = nullptr;
  CreateGroupObject(&group, &end, WorldRect(1, 0, 0, 1), kActiveClass, false);
  SetMemoryBudget(budget);
  ClearMemErrorFlag();
  EXPECT_EQ(group, nullptr);
  EXPECT_EQ(end, nullptr);
  EXPECT_EQ(GetBytesInUse(), inUse);
}

// ---------------------------------------------------------------------------
// Lines

TEST_F(TypedCreatorsTest, LinesNeedTwoDifferentPoints) {
  TestDocument doc(1);
  SetCurrentAttributes(doc);
  RecordHooks();
  struct Case {
    WorldPt start, end;
    bool made;
  };
  const Case cases[] = {
      {WorldPt(3, 4), WorldPt(3, 4), false},
      {WorldPt(1e6, 0), WorldPt(1e6 * (1 + 1e-15), 0), false},  // within the coordinate tolerance
      {WorldPt(0, 0), WorldPt(0, 1e-12), true},
      {WorldPt(-2, 5), WorldPt(7, -1), true},
  };
  for (const Case& c : cases) {
    Calls().clear();
    ObjectHandle h = reinterpret_cast<ObjectHandle>(1);
    EXPECT_EQ(CreateLineObject(&h, c.start, c.end, kActiveClass, true), c.made);
    Keep(h);
    if (!c.made) {
      EXPECT_EQ(h, nullptr);
      EXPECT_TRUE(Calls().empty());
      continue;
    }
    ASSERT_NE(h, nullptr);
    EXPECT_EQ(GetNodeType(h), kLineNode);
    EXPECT_EQ(GetNodeSize(h), kLineNodeSize);
    EXPECT_EQ(GetNodeState(h) & (kNodeSelected | kNodeVisible | kNodeStateCreationBit),
              kNodeSelected | kNodeVisible);
    WorldPt s = Field<WorldPt>(h, kLineStartOffset), e = Field<WorldPt>(h, kLineEndOffset);
    EXPECT_EQ(s.x, c.start.x);
    EXPECT_EQ(s.y, c.start.y);
    EXPECT_EQ(e.x, c.end.x);
    EXPECT_EQ(e.y, c.end.y);
    EXPECT_EQ(NodeWithSize(h, kNodeAttributesEnd)->fFill, 5);
    ASSERT_EQ(Calls().size(), 1u);
    EXPECT_EQ(Calls()[0].object, h);
  }
}

TEST_F(TypedCreatorsTest, LineMarkersOnlyWhenAsked) {
  RecordHooks();
  ObjectHandle h = nullptr;
  ASSERT_TRUE(CreateLineObject(&h, WorldPt(0, 0), WorldPt(1, 0), kActiveClass, false));
  Keep(h);
  EXPECT_TRUE(Calls().empty());
}

TEST_F(TypedCreatorsTest, FlaggedLineRaisesTheCreationFlagForTheCallOnly) {
  RecordHooks();
  gObjectCreationFlag = 0;
  ObjectHandle h = nullptr;
  ASSERT_TRUE(CreateLineObjectFlagged(&h, WorldPt(0, 0), WorldPt(1, 0), kActiveClass));
  Keep(h);
  ASSERT_EQ(Calls().size(), 1u);
  EXPECT_STREQ(Calls()[0].hook, "markers");
  EXPECT_EQ(Calls()[0].creationFlag, 1);
  EXPECT_EQ(gObjectCreationFlag, 0);
}

TEST_F(TypedCreatorsTest, InsertedLineGoesToTheActiveContainer) {
  TestDocument doc(2);
  RecordHooks();
  doc.record.fActiveLayer = doc.layers[1];
  ObjectHandle h = nullptr;
  ASSERT_TRUE(CreateLineObjectInserted(&h, WorldPt(0, 0), WorldPt(1, 0)));
  EXPECT_EQ(GetNodeOwner(h), doc.layers[1]);
  EXPECT_EQ(GetNodeNext(h), GetNodeLastChild(doc.layers[1]));
  ASSERT_EQ(Calls().size(), 2u);
  EXPECT_STREQ(Calls()[1].hook, "planar");
  EXPECT_EQ(Calls()[1].object, h);
  EXPECT_TRUE(CheckTree(doc.header).empty());
}

TEST_F(TypedCreatorsTest, InsertingWithoutADocumentLeavesNoFreeNode) {
  const long inUse = GetBytesInUse();
  ObjectHandle line = reinterpret_cast<ObjectHandle>(1), rect = line, locus = line;
  EXPECT_FALSE(CreateLineObjectInserted(&line, WorldPt(0, 0), WorldPt(1, 0)));
  CreateRectObjectInserted(&rect, WorldPt(0, 0), WorldPt(1, 0), 1, 1, kActiveClass, false, true);
  CreateLocus3DObjectInserted(&locus, WorldPt3(1, 2, 3));
  EXPECT_EQ(line, nullptr);
  EXPECT_EQ(rect, nullptr);
  EXPECT_EQ(locus, nullptr);
  EXPECT_EQ(GetBytesInUse(), inUse);
}

// ---------------------------------------------------------------------------
// Rotated boxes

TEST_F(TypedCreatorsTest, BoxesFromBounds) {
  struct Case {
    int type;
    WorldRect r;
    double width, height;
  };
  const Case cases[] = {
      {kRectNode, WorldRect(5, 1, 2, 4), 3, 3},
      {kOvalNode, WorldRect(10, -10, 0, 10), 20, 10},
      {kRoundRectNode, WorldRect(8, 2, 1, 12), 10, 7},
      {kRectNode, WorldRect(), 0, 0},  // empty: width and height 0
      {kOvalNode, WorldRect(), 0, 0},
      {kRoundRectNode, WorldRect(), 0, 0},
  };
  for (const Case& c : cases) {
    ObjectHandle h = nullptr;
    switch (c.type) {
      case kRectNode: CreateRectObjectFromBounds(&h, c.r, kActiveClass, false, false, true); break;
      case kOvalNode: CreateOvalObjectFromBounds(&h, c.r, kActiveClass, false, false, true); break;
      default: CreateRoundRectObjectFromBounds(&h, c.r, kActiveClass, false, false, true, 1, 1, false); break;
    }
    Keep(h);
    ASSERT_NE(h, nullptr);
    EXPECT_EQ(GetNodeType(h), c.type);
    EXPECT_EQ(GetNodeSize(h), c.type == kRoundRectNode ? kRoundRectNodeSize : kRectNodeSize);
    TRectangularObjectHandler box(h, c.type);
    EXPECT_EQ(box.GetRotBoxWidth(), c.width) << c.type;
    EXPECT_EQ(box.GetRotBoxHeight(), c.height) << c.type;
    WorldPt origin, direction;
    ASSERT_TRUE(box.GetRotBoxOrigin(&origin));
    EXPECT_EQ(origin.x, c.r.Left());
    EXPECT_EQ(origin.y, c.r.Bottom());
    if (c.width != 0) {
      ASSERT_TRUE(box.GetRotBoxDirection(&direction));
      EXPECT_EQ(direction.x, 1);
      EXPECT_EQ(direction.y, 0);
    }
    WorldRect stored;
    ASSERT_TRUE(GetNodeBounds(h, &stored));
    EXPECT_TRUE(stored.IsNearlyEqual(c.r));
  }
}

TEST_F(TypedCreatorsTest, PlanarBoxesTakeTheBoundsOfTheirCorners) {
  const double s = std::sqrt(0.5);
  struct Case {
    bool planar;
    WorldRect expected;
  };
  // A 2 by 2 rectangle turned 45 degrees about (1, 1).
  const Case cases[] = {
      {true, WorldRect(1 + 4 * s, 1 - 2 * s, 1, 1 + 2 * s)},
      {false, WorldRect(3, 1, 1, 3)},  // origin over width and height, unturned
  };
  for (const Case& c : cases) {
    ObjectHandle h = nullptr;
    CreateRectObject(&h, WorldPt(1, 1), WorldPt(1, 1), 2, 2, kActiveClass, false, c.planar, false);
    Keep(h);
    WorldRect stored;
    ASSERT_TRUE(GetNodeBounds(h, &stored));
    EXPECT_TRUE(stored.IsNearlyEqual(c.expected))
        << c.planar << ": " << stored.top << " " << stored.left << " " << stored.bottom << " " << stored.right;
    EXPECT_EQ(GetNodeState(h) & kNodeSelected, 0);
  }
}

TEST_F(TypedCreatorsTest, RoundRectCorners) {
  struct Case {
    double width, height, cornerWidth, cornerHeight;
    bool autoCorners, proportional;
    double alongWidth, alongHeight;
  };
  const Case cases[] = {
      {9, 30, 0, 0, true, false, 3, 10},    // a third of each extent
      {9, -30, 0, 0, true, true, 3, 3},     // proportional: both the smaller one
      {10, 20, 4, 5, false, false, 4, 5},   // as given
      {10, 20, 50, -1, false, false, 10, 1},  // limited to the box, magnitudes
  };
  for (const Case& c : cases) {
    if (c.proportional) CreationHooks().isProportionalCornersOn = [] { return true; };
    ObjectHandle h = nullptr;
    CreateRoundRectObject(&h, WorldPt(0, 0), WorldPt(1, 0), c.width, c.height, kActiveClass, false, false, true,
                          c.cornerWidth, c.cornerHeight, c.autoCorners);
    Keep(h);
    CreationHooks().isProportionalCornersOn = nullptr;
    double alongHeight = -1, alongWidth = -1;
    ASSERT_TRUE(TRBoxNodeHandler(h).GetCornerDiameters(&alongHeight, &alongWidth));
    EXPECT_DOUBLE_EQ(alongWidth, c.alongWidth) << c.width << "x" << c.height;
    EXPECT_DOUBLE_EQ(alongHeight, c.alongHeight) << c.width << "x" << c.height;
  }
}

TEST_F(TypedCreatorsTest, InsertedBoxesGoToTheActiveContainerAndEnsureTheirFillSpace) {
  TestDocument doc(1);
  RecordHooks();
  static std::vector<ObjectHandle> filled;
  filled.clear();
  AttributeHooks().ensureFillSpace = [](ObjectHandle h, bool) {
    filled.push_back(h);
    return true;
  };
  ObjectHandle rect = nullptr, oval = nullptr, rrect = nullptr;
  CreateRectObjectInserted(&rect, WorldPt(0, 0), WorldPt(1, 0), 1, 1, kActiveClass, false, true);
  CreateOvalObjectInserted(&oval, WorldPt(0, 0), WorldPt(1, 0), 1, 1, kActiveClass, false, true);
  CreateRoundRectObjectInserted(&rrect, WorldPt(0, 0), WorldPt(1, 0), 1, 1, kActiveClass, false, true, 0, 0, true);
  EXPECT_EQ(ListOf(GetNodeFirstChild(doc.layers[0])),
            (std::vector<ObjectHandle>{rect, oval, rrect, GetNodeLastChild(doc.layers[0])}));
  EXPECT_EQ(filled, (std::vector<ObjectHandle>{rect, oval, rrect}));
  EXPECT_EQ(Calls().size(), 3u);
  EXPECT_TRUE(CheckTree(doc.header).empty());
}

// ---------------------------------------------------------------------------
// Polygons, arcs, groups, loci, layer links

TEST_F(TypedCreatorsTest, PolygonRoomAndCount) {
  RecordHooks();
  struct Case {
    int count;
    long size;
    bool selected;
  };
  const Case cases[] = {{-4, 92, true}, {0, 92, false}, {3, 140, true}, {0x7FFF, 92 + 16L * 0x7FFF, false}};
  for (const Case& c : cases) {
    Calls().clear();
    ObjectHandle h = nullptr;
    CreatePolygonObject(&h, c.count, false, true, c.selected, kActiveClass);
    Keep(h);
    ASSERT_NE(h, nullptr);
    EXPECT_EQ(GetNodeType(h), kPolyNode);
    EXPECT_EQ(GetNodeSize(h), c.size);
    EXPECT_EQ(Field<int16_t>(h, kPolygonCountOffset), c.count < 0 ? 0 : c.count);
    EXPECT_EQ(Field<uint16_t>(h, kPolygonFlagsOffset), 0);
    EXPECT_EQ((GetNodeState(h) & kNodeSelected) != 0, c.selected);
    // Markers, then the marker update, with the flag raised only for selected polygons.
    ASSERT_EQ(Calls().size(), 2u);
    EXPECT_STREQ(Calls()[0].hook, "markers");
    EXPECT_STREQ(Calls()[1].hook, "update");
    EXPECT_EQ(Calls()[1].creationFlag, c.selected ? 1 : 0);
    EXPECT_EQ(gObjectCreationFlag, 0);
  }
  ObjectHandle tooMany = reinterpret_cast<ObjectHandle>(1);
  CreatePolygonObject(&tooMany, 0x8000, false, false, true, kActiveClass);
  EXPECT_EQ(tooMany, nullptr);
}

TEST_F(TypedCreatorsTest, ArcNodeIsSelectedVisibleAndCarriesTheMarkers) {
  TestDocument doc(1);
  RecordHooks();
  ObjectHandle free = nullptr, inserted = nullptr;
  CreateArcObject(&free, false);
  Keep(free);
  CreateArcObject(&inserted, true);
  for (ObjectHandle h : {free, inserted}) {
    ASSERT_NE(h, nullptr);
    EXPECT_EQ(GetNodeType(h), kArcNode);
    EXPECT_EQ(GetNodeSize(h), kArcNodeSize);
    EXPECT_EQ(GetNodeState(h) & (kNodeSelected | kNodeVisible), kNodeSelected | kNodeVisible);
  }
  EXPECT_EQ(GetNodeOwner(free), nullptr);
  EXPECT_EQ(GetNodeOwner(inserted), doc.layers[0]);
  ASSERT_EQ(Calls().size(), 3u);
  EXPECT_STREQ(Calls()[2].hook, "planar");
}

TEST_F(TypedCreatorsTest, GroupComesWithItsEndNodeAndStandardAttributes) {
  TestDocument doc(1);
  SetCurrentAttributes(doc);
  doc.record.fAttributes.byClassDefaults = 0xFFFF;
  MakeClass(kClassRef, TClassAttributes{});
  for (bool extended : {false, true}) {
    gExtendedPaletteMode = extended;
    ObjectHandle g = nullptr, end = nullptr;
    const WorldRect bounds(4, 1, 2, 3);
    CreateGroupObject(&g, &end, bounds, kClassRef, true);
    Keep(g);
    ASSERT_NE(g, nullptr);
    EXPECT_EQ(GetNodeSize(g), kGroupNodeSize);
    ASSERT_NE(end, nullptr);
    EXPECT_TRUE(IsEndNode(end));
    EXPECT_EQ(GetNodeFirstChild(g), end);
    EXPECT_EQ(GetNodeLastChild(g), end);
    const NodeRecord* n = NodeWithSize(g, kNodeAttributesEnd);
    EXPECT_EQ(n->fClass, kClassRef);
    EXPECT_EQ(n->fLineStyle, 2);
    EXPECT_EQ(n->fFill, 0);
    EXPECT_EQ(n->fFillFore, extended ? 257 : 255);
    EXPECT_EQ(n->fPenFore, extended ? 257 : 255);
    EXPECT_EQ(n->fFillBack, extended ? 256 : 0);
    EXPECT_EQ(n->fPenBack, extended ? 256 : 0);
    EXPECT_EQ(GetNodeByClass(g) & (kLSByClass | kFillColorByClass | kPenColorByClass), 0);
    EXPECT_TRUE(GetNodeByClass(g) & kFPatByClass);  // the fill's by-class choice is the document's
    EXPECT_EQ(GetNodeState(g) & kNodeStateCreationBit, 0);
    WorldRect stored;
    ASSERT_TRUE(GetNodeBounds(g, &stored));
    EXPECT_TRUE(stored.IsNearlyEqual(bounds));
    EXPECT_TRUE(CheckTree(g).empty());
  }
}

TEST_F(TypedCreatorsTest, LocusTakesItsOwnLineAndNoFill) {
  TestDocument doc(1);
  SetCurrentAttributes(doc);
  MakeClass(kClassRef, TClassAttributes{});
  doc.record.fActiveClass = kClassRef;
  for (uint16_t defaults : {uint16_t(0), uint16_t(0xFFFF)}) {
    doc.record.fAttributes.byClassDefaults = defaults;
    ObjectHandle h = nullptr;
    CreateLocusObject(&h, true, WorldPt(7, 8));
    Keep(h);
    ASSERT_NE(h, nullptr);
    EXPECT_EQ(GetNodeSize(h), kLocusNodeSize);
    const NodeRecord* n = NodeWithSize(h, kNodeAttributesEnd);
    EXPECT_EQ(n->fClass, kClassRef);
    EXPECT_EQ(n->fFill, 0);
    EXPECT_EQ(n->fLineStyle, 2);
    EXPECT_EQ(n->fLineWeight, 1);
    EXPECT_EQ(GetNodeByClass(h) & (kLSByClass | kLWByClass), 0);
    EXPECT_EQ((GetNodeByClass(h) & kFPatByClass) != 0, defaults != 0);  // the fill stays with the class
    WorldPt p = Field<WorldPt>(h, kLocusPointOffset);
    EXPECT_EQ(p.x, 7);
    EXPECT_EQ(p.y, 8);
  }
}

TEST_F(TypedCreatorsTest, Locus3DPointWinsOverTheFillItOverlaps) {
  TestDocument doc(1);
  SetCurrentAttributes(doc);
  const WorldPt3 p(1.5, -2.5, 3.25);
  ObjectHandle free = CreateLocus3DObject(p, false);
  Keep(free);
  ObjectHandle inserted = nullptr;
  CreateLocus3DObjectInserted(&inserted, p);
  for (ObjectHandle h : {free, inserted}) {
    ASSERT_NE(h, nullptr);
    EXPECT_EQ(GetNodeSize(h), kLocus3DNodeSize);
    WorldPt3 q = Field<WorldPt3>(h, kLocus3DPointOffset);
    EXPECT_EQ(q.x, p.x);
    EXPECT_EQ(q.y, p.y);
    EXPECT_EQ(q.z, p.z);
  }
  EXPECT_EQ(GetNodeState(free) & kNodeSelected, 0);
  EXPECT_EQ(GetNodeState(inserted) & kNodeSelected, kNodeSelected);
  EXPECT_EQ(GetNodeOwner(inserted), doc.layers[0]);
}

TEST_F(TypedCreatorsTest, LayerLinkIsLockedWithTheIdentityAndItsLayer) {
  TestDocument doc(2);
  MakeClass(kClassRef, TClassAttributes{});
  doc.record.fActiveClass = kClassRef;
  ObjectHandle h = Keep(CreateLayerLinkObject(doc.layers[1]));
  ASSERT_NE(h, nullptr);
  EXPECT_EQ(GetNodeType(h), kLayerLinkNode);
  EXPECT_EQ(GetNodeSize(h), kLayerLinkNodeSize);
  EXPECT_EQ(GetNodeState(h) & (kNodeSelected | kNodeVisible | kNodeLocked),
            kNodeSelected | kNodeVisible | kNodeLocked);
  EXPECT_EQ(NodeOf(h)->fClass, kClassRef);
  // The link names its layer by reference number.
  const int32_t ref = Field<int32_t>(h, kLayerLinkLayerOffset);
  EXPECT_GT(ref, 0);
  EXPECT_EQ(ref, GetObjectRefNumber(doc.layers[1]));
  EXPECT_EQ(RefNumberToHandle(ref), doc.layers[1]);
  TransformMatrix m = Field<TransformMatrix>(h, kLayerLinkTransformOffset);
  EXPECT_TRUE(IsIdentityTransform(m));
}

TEST_F(TypedCreatorsTest, NewObjectsFollowTheVisibilityOfTheirClass) {
  TestDocument doc(1);
  constexpr int8_t kHiddenClass = -1, kGrayedClass = 2;
  MakeClass(kClassRef, TClassAttributes{}, kHiddenClass);
  MakeClass(kClassRef + 1, TClassAttributes{}, kGrayedClass);
  for (auto [classRef, visible] : {std::pair{kClassRef, false}, std::pair{kClassRef + 1, true}}) {
    ObjectHandle line = nullptr, rect = nullptr;
    ASSERT_TRUE(CreateLineObject(&line, WorldPt(0, 0), WorldPt(1, 0), classRef, false));
    CreateRectObject(&rect, WorldPt(0, 0), WorldPt(1, 0), 1, 1, classRef, false, false, true);
    for (ObjectHandle h : {Keep(line), Keep(rect)}) {
      ASSERT_NE(h, nullptr);
      EXPECT_EQ((GetNodeState(h) & kNodeVisible) != 0, visible) << classRef;
      EXPECT_EQ(GetNodeState(h) & kNodeSelected, kNodeSelected);
    }
  }
}

TEST_F(TypedCreatorsTest, NodesMadeDuringATextEditStayUnselectedAndHidden) {
  ObjectModelHooks().isTextEditActive = [] { return true; };
  ObjectHandle link = Keep(CreateLayerLinkObject(nullptr));
  ObjectHandle poly = nullptr;
  CreatePolygonObject(&poly, 2, false, false, true, kActiveClass);
  Keep(poly);
  for (ObjectHandle h : {link, poly}) {
    ASSERT_NE(h, nullptr);
    EXPECT_EQ(GetNodeState(h) & (kNodeSelected | kNodeVisible), 0);
  }
}

TEST_F(TypedCreatorsTest, DefinedArcsCarryTheirArcAndBounds) {
  TestDocument doc(1);
  ArcGeometry arc, invalid;
  ASSERT_TRUE(arc.SetByCenterRadiusAngles(WorldPt(1, 1), 2, 0, std::numbers::pi / 2));
  ObjectHandle h = nullptr, refused = reinterpret_cast<ObjectHandle>(1);
  const long inUse = GetBytesInUse();
  CreateArcObjectDefined(&refused, true, invalid);
  EXPECT_EQ(refused, nullptr);
  EXPECT_EQ(GetBytesInUse(), inUse);
  CreateArcObjectDefined(&h, true, arc);
  ASSERT_NE(h, nullptr);
  EXPECT_EQ(GetNodeOwner(h), doc.layers[0]);
  ArcGeometry stored;
  ASSERT_TRUE(GetArcObjectDefinition(h, &stored));
  EXPECT_EQ(stored.fFlags, arc.fFlags);
  WorldRect bounds;
  ASSERT_TRUE(GetNodeBounds(h, &bounds));
  EXPECT_TRUE(bounds.IsNearlyEqual(WorldRect(3, 1, 1, 3)));
}

// A marker record like the tool settings give: first in the attached list.
void GiveMarkerRecord(ObjectHandle h) {
  ObjectHandle record = nullptr;
  NewObjectNode(60, kMarkerRecordNode, false, &record);
  ASSERT_NE(record, nullptr);
  InsertObject(record, kInsertFirstAttached, h);
}

bool HasMarkerRecordNode(ObjectHandle h) {
  ObjectHandle found = nullptr;
  return FindObjectOfTypeInList(GetNodeAuxList(h), &found, kMarkerRecordNode);
}

TEST_F(TypedCreatorsTest, FullCirclesLoseTheirMarkerRecord) {
  TestDocument doc(1);
  CreationHooks().applyCurrentMarkers = [](ObjectHandle h) { GiveMarkerRecord(h); };
  ArcGeometry circle, quarter;
  ASSERT_TRUE(circle.SetByCenterRadiusAngles(WorldPt(0, 0), 2, 0, 2 * std::numbers::pi));
  ASSERT_TRUE(circle.IsFullCircle());
  ASSERT_TRUE(quarter.SetByCenterRadiusAngles(WorldPt(0, 0), 2, 0, std::numbers::pi / 2));
  static int customDrops = 0;
  struct Case {
    const char* what;
    const ArcGeometry* arc;
    bool customDrop;
    bool keepsRecord;
  } cases[] = {
      {"full circle", &circle, false, false},
      {"quarter arc", &quarter, false, true},
      {"full circle, the tool settings decide", &circle, true, true},
  };
  for (const Case& c : cases) {
    customDrops = 0;
    void (*drop)(ObjectHandle) = [](ObjectHandle) { ++customDrops; };
    ArcObjectHooks().dropRedundantMarkerRecord = c.customDrop ? drop : nullptr;
    ObjectHandle h = nullptr;
    CreateArcObjectDefined(&h, true, *c.arc);
    ASSERT_NE(h, nullptr) << c.what;
    EXPECT_EQ(HasMarkerRecordNode(h), c.keepsRecord) << c.what;
    EXPECT_EQ(customDrops, c.customDrop ? 1 : 0) << c.what;
    EXPECT_TRUE(CheckTree(doc.header).empty()) << c.what;
  }
}

TEST_F(TypedCreatorsTest, PlanarBoxesInARotatedPlanTakeTheirViewBounds) {
  TestDocument doc(1);
  const ViewSettingsRecord savedView = gCurrentViewSettings;
  double* m = gCurrentViewSettings.fViewMatrix.m;
  m[0] = 0, m[1] = 1, m[3] = -1, m[4] = 0;  // a quarter turn: (x, y) shows at (-y, x)
  SetPlanRotationActive(true);
  struct Case {
    const char* what;
    int type;
    double width, height;
    bool planar;
    WorldRect expected;
  } cases[] = {
      // Corners (1, 1), (5, 1), (1, 3), (5, 3) turned.
      {"rectangle", kRectNode, 4, 2, true, WorldRect(5, -3, 1, -1)},
      {"rounded rectangle", kRoundRectNode, 4, 2, true, WorldRect(5, -3, 1, -1)},
      // Centre (2, 2) turned to (-2, 2), radius 1.
      {"circle", kOvalNode, 2, 2, true, WorldRect(3, -3, 1, -1)},
      {"not planar: origin over the size", kRectNode, 4, 2, false, WorldRect(3, 1, 1, 5)},
  };
  for (const Case& c : cases) {
    ObjectHandle h = nullptr;
    const WorldPt origin(1, 1), along(1, 0);
    if (c.type == kRectNode)
      CreateRectObject(&h, origin, along, c.width, c.height, kActiveClass, true, c.planar, false);
    else if (c.type == kOvalNode)
      CreateOvalObject(&h, origin, along, c.width, c.height, kActiveClass, true, c.planar, false);
    else
      CreateRoundRectObject(&h, origin, along, c.width, c.height, kActiveClass, true, c.planar, false, 0.5, 0.5,
                            false);
    ASSERT_NE(h, nullptr) << c.what;
    WorldRect stored;
    ASSERT_TRUE(GetNodeBounds(h, &stored));
    EXPECT_TRUE(stored.IsNearlyEqual(c.expected))
        << c.what << ": " << stored.top << " " << stored.left << " " << stored.bottom << " " << stored.right;
  }
  SetPlanRotationActive(false);
  gCurrentViewSettings = savedView;
}

TEST_F(TypedCreatorsTest, ArcPolylinesAreStoredWithoutThePlanRotation) {
  TestDocument doc(1);
  const ViewSettingsRecord savedView = gCurrentViewSettings;
  double* m = gCurrentViewSettings.fViewMatrix.m;
  m[0] = 0, m[1] = 1, m[3] = -1, m[4] = 0;
  SetPlanRotationActive(true);
  // A quarter of the circle of radius 2 about (0, 0); its start point (2, 0)
  // is stored turned back by a quarter turn.
  ObjectHandle h = Keep(CreateArcPolyline(WorldRect(2, -2, -2, 2), 0, std::numbers::pi / 2, false, 1));
  ASSERT_NE(h, nullptr);
  PolylineVertex last;
  ASSERT_TRUE(GetPolylineVertex(h, GetPolylineVertexCount(h) - 1, &last));
  EXPECT_NEAR(last.point.x, 0, 1e-12);
  EXPECT_NEAR(last.point.y, -2, 1e-12);
  SetPlanRotationActive(false);
  gCurrentViewSettings = savedView;
}

TEST_F(TypedCreatorsTest, NewArcsTakeThePlaneOfTheActiveLayer) {
  TestDocument doc(1);
  NodeOf(doc.layers[0])->fRefNumber = 0;
  struct Case {
    const char* what;
    int16_t layerKind;
    bool layerPlane;
  } cases[] = {{"design layer", 1, true}, {"sheet layer", 2, false}};
  for (const Case& c : cases) {
    WriteNodeField(doc.layers[0], kLayerKindOffset, c.layerKind);
    ObjectHandle arc = nullptr, poly = nullptr;
    CreateArcFromBox(&arc, 1, WorldRect(1, 0, 0, 1), true);
    CreateArcFromBox(&poly, 1, WorldRect(1, 0, 0, 3), true);
    for (ObjectHandle h : {arc, poly}) {
      ASSERT_NE(h, nullptr) << c.what;
      const int32_t ref = NodeOf(h)->fPlanarRef;
      const int32_t layerRef = NodeOf(doc.layers[0])->fRefNumber;
      if (c.layerPlane) {
        EXPECT_NE(layerRef, 0) << c.what;
        EXPECT_EQ(ref, layerRef) << c.what;
      } else {
        EXPECT_EQ(ref, 0) << c.what;
      }
    }
  }
}

TEST_F(TypedCreatorsTest, ArcsFromSquareBoxesAreArcNodes) {
  struct Case {
    int quadrant;
    WorldPt center, start, end;
  };
  // The box (top 4, left 2, bottom 1, right 5) is 3 by 3.
  const Case cases[] = {
      {1, WorldPt(2, 1), WorldPt(5, 1), WorldPt(2, 4)},
      {2, WorldPt(5, 1), WorldPt(5, 4), WorldPt(2, 1)},
      {3, WorldPt(5, 4), WorldPt(2, 4), WorldPt(5, 1)},
      {4, WorldPt(2, 4), WorldPt(2, 1), WorldPt(5, 4)},
  };
  for (const Case& c : cases) {
    ObjectHandle h = nullptr;
    CreateArcFromBox(&h, c.quadrant, WorldRect(4, 2, 1, 5), false);
    Keep(h);
    ASSERT_NE(h, nullptr);
    EXPECT_EQ(GetNodeType(h), kArcNode);
    EXPECT_EQ(GetNodeSize(h), kArcNodeSize);
    ArcGeometry arc;
    ASSERT_TRUE(GetArcObjectDefinition(h, &arc));
    EXPECT_TRUE(arc.IsValid());
    EXPECT_NEAR(arc.GetRadius(), 3, 1e-12);
    EXPECT_NEAR(arc.fSweepDegrees, 90, 1e-9);
    for (auto [got, want] : {std::pair{arc.fCenter, c.center}, {arc.fStart, c.start}, {arc.fEnd, c.end}}) {
      EXPECT_NEAR(got.x, want.x, 1e-12) << "quadrant " << c.quadrant;
      EXPECT_NEAR(got.y, want.y, 1e-12) << "quadrant " << c.quadrant;
    }
    WorldRect bounds;
    ASSERT_TRUE(GetNodeBounds(h, &bounds));
    EXPECT_TRUE(bounds.IsNearlyEqual(WorldRect(4, 2, 1, 5))) << "quadrant " << c.quadrant;
  }
}

TEST_F(TypedCreatorsTest, ArcsFromOtherBoxesArePolylinesOfTheEllipse) {
  struct Case {
    int quadrant;
    WorldPt center;
  };
  // The box (top 2, left 0, bottom 0, right 4) is 4 by 2.
  const Case cases[] = {{1, WorldPt(0, 0)}, {2, WorldPt(4, 0)}, {3, WorldPt(4, 2)}, {4, WorldPt(0, 2)}};
  for (const Case& c : cases) {
    ObjectHandle h = nullptr;
    CreateArcFromBox(&h, c.quadrant, WorldRect(2, 0, 0, 4), false);
    Keep(h);
    ASSERT_NE(h, nullptr);
    EXPECT_EQ(GetNodeType(h), kPolylineNode);
    PolylineVertex first;
    ASSERT_TRUE(GetPolylineVertex(h, 0, &first));  // an open arc starts at the ellipse's centre
    EXPECT_NEAR(first.point.x, c.center.x, 1e-12) << "quadrant " << c.quadrant;
    EXPECT_NEAR(first.point.y, c.center.y, 1e-12) << "quadrant " << c.quadrant;
    WorldRect bounds;
    ASSERT_TRUE(GetNodeBounds(h, &bounds));
    // The arc vertices at 15, 45 and 75 degrees reach the box's edges exactly.
    EXPECT_TRUE(bounds.IsNearlyEqual(WorldRect(2, 0, 0, 4)))
        << "quadrant " << c.quadrant << ": " << bounds.top << " " << bounds.left << " " << bounds.bottom << " "
        << bounds.right;
  }
}

TEST_F(TypedCreatorsTest, ArcsFromBoxesRefusalsPlaneInsertionAndMarkers) {
  TestDocument doc(1);
  RecordHooks();
  CreationHooks().getPlanarRefForNewObject = [](int32_t* ref) {
    *ref = 42;
    return true;
  };
  const long inUse = GetBytesInUse();
  for (int quadrant : {0, 5, -1}) {
    ObjectHandle h = reinterpret_cast<ObjectHandle>(1);
    CreateArcFromBox(&h, quadrant, WorldRect(1, 0, 0, 1), true);
    EXPECT_EQ(h, nullptr);
  }
  ObjectHandle empty = reinterpret_cast<ObjectHandle>(1);
  CreateArcFromBox(&empty, 1, WorldRect(), true);
  EXPECT_EQ(empty, nullptr);
  EXPECT_EQ(GetBytesInUse(), inUse);
  EXPECT_TRUE(Calls().empty());

  ObjectHandle arc = nullptr, poly = nullptr;
  CreateArcFromBox(&arc, 2, WorldRect(1, 0, 0, 1), true);
  CreateArcFromBox(&poly, 2, WorldRect(1, 0, 0, 3), true);
  for (ObjectHandle h : {arc, poly}) {
    ASSERT_NE(h, nullptr);
    const int32_t planarRef = NodeOf(h)->fPlanarRef;
    EXPECT_EQ(planarRef, 42);
    EXPECT_EQ(GetNodeOwner(h), doc.layers[0]);
  }
  // Each: fitted to the container's plane on insertion, then its markers.
  ASSERT_EQ(Calls().size(), 4u);
  EXPECT_STREQ(Calls()[0].hook, "planar");
  EXPECT_STREQ(Calls()[1].hook, "markers");
  EXPECT_EQ(Calls()[3].object, poly);
}

// ---------------------------------------------------------------------------
// Arc polylines with the document's attributes

TEST_F(TypedCreatorsTest, ArcPolylineTakesTheActiveClassAndCurrentAttributes) {
  TestDocument doc(1);
  SetCurrentAttributes(doc);
  TClassAttributes plain, useClass;
  useClass.options = kClassUseAttributes;
  struct Case {
    TClassAttributes cls;
    uint16_t defaults;
    uint16_t expectedByClass;
  };
  const Case cases[] = {
      {plain, 0, 0},
      {plain, kDefaultLWByClass | kDefaultPenColorByClass, kLWByClass | kPenColorByClass},
      {useClass, 0, 0xFFFF},
  };
  int32_t ref = kClassRef;
  for (const Case& c : cases) {
    MakeClass(++ref, c.cls);
    doc.record.fActiveClass = ref;
    doc.record.fAttributes.byClassDefaults = c.defaults;
    ObjectHandle h = CreateArcPolylineWithDefaults(WorldRect(1, -1, -1, 1), 0, std::numbers::pi / 2, true, false);
    Keep(h);
    ASSERT_NE(h, nullptr);
    EXPECT_EQ(GetPolylineVertexCount(h), 6);  // centre, end, three arc vertices of 30 degrees, start
    const NodeRecord* n = NodeWithSize(h, kNodeAttributesEnd);
    EXPECT_EQ(n->fClass, ref);
    EXPECT_EQ(GetNodeByClass(h), c.expectedByClass);
    EXPECT_EQ(n->fLineStyle, 3);
    EXPECT_EQ(n->fLineWeight, 20);
    EXPECT_EQ(n->fFill, 5);
    EXPECT_EQ(n->fFillFore, 11);
    EXPECT_EQ(n->fFillBack, 12);
    EXPECT_EQ(n->fPenFore, 13);
    EXPECT_EQ(n->fPenBack, 14);
    EXPECT_EQ(GetObjectOpacity(h), 60);
  }
}

TEST_F(TypedCreatorsTest, ArcPolylineInsertionAndRefusal) {
  TestDocument doc(1);
  EXPECT_EQ(CreateArcPolylineWithDefaults(WorldRect(1, -1, -1, 1), 0, 0, true, true), nullptr);
  ObjectHandle h = CreateArcPolylineWithDefaults(WorldRect(1, -1, -1, 1), 0, 2 * std::numbers::pi, true, true);
  ASSERT_NE(h, nullptr);
  EXPECT_EQ(GetPolylineVertexCount(h), 12);  // a full circle of 30-degree arc vertices
  EXPECT_EQ(GetNodeOwner(h), doc.layers[0]);
  EXPECT_EQ(ListOf(GetNodeFirstChild(doc.layers[0])).size(), 2u);
}

TEST_F(TypedCreatorsTest, RoundRectPolylineFollowsTheOutline) {
  ObjectHandle rrect = nullptr, rect = nullptr;
  CreateRoundRectObject(&rrect, WorldPt(10, 10), WorldPt(1, 0), 10, 6, kActiveClass, false, false, true, 2, 2, false);
  CreateRectObject(&rect, WorldPt(10, 10), WorldPt(1, 0), 10, 6, kActiveClass, false, false, true);
  Keep(rrect);
  Keep(rect);
  NodeOf(rrect)->fPlanarRef = 9;
  EXPECT_EQ(CreateRoundRectPolyline(rect, WorldRect(16, 10, 10, 20), WorldPt(2, 2), true), nullptr);
  EXPECT_EQ(CreateRoundRectPolyline(nullptr, WorldRect(16, 10, 10, 20), WorldPt(2, 2), true), nullptr);
  struct Case {
    WorldPt diameters;
    int vertices;
  };
  for (const Case& c : {Case{WorldPt(2, 2), 20}, Case{WorldPt(0, 2), 4}}) {
    ObjectHandle h = Keep(CreateRoundRectPolyline(rrect, WorldRect(16, 10, 10, 20), c.diameters, true));
    ASSERT_NE(h, nullptr);
    EXPECT_EQ(GetNodeType(h), kPolylineNode);
    ASSERT_EQ(GetPolylineVertexCount(h), c.vertices);
    PolylineVertex first, last;
    ASSERT_TRUE(GetPolylineVertex(h, 0, &first));
    ASSERT_TRUE(GetPolylineVertex(h, c.vertices - 1, &last));
    EXPECT_EQ(first.kind, 0);
    EXPECT_EQ(last.kind, c.vertices == 20 ? 1 : 0);
    EXPECT_EQ(first.point.x, c.vertices == 20 ? 19 : 20);
    EXPECT_EQ(first.point.y, 16);
    const int32_t planarRef = NodeOf(h)->fPlanarRef;
    EXPECT_EQ(planarRef, 9);
    WorldRect bounds;
    ASSERT_TRUE(GetNodeBounds(h, &bounds));
    EXPECT_TRUE(bounds.IsNearlyEqual(WorldRect(16, 10, 10, 20)));
  }
  const long inUse = GetBytesInUse();
  const long budget = GetMemoryBudget();
  SetMemoryBudget(inUse + 400);  // the node and a few vertices, not all twenty
  EXPECT_EQ(CreateRoundRectPolyline(rrect, WorldRect(16, 10, 10, 20), WorldPt(2, 2), true), nullptr);
  SetMemoryBudget(budget);
  ClearMemErrorFlag();
  EXPECT_EQ(GetBytesInUse(), inUse);
}

// In a turned plan the rounded rectangle's view bounds are turned, but its
// outline stays in its own plane and the polyline is seen where the rounded
// rectangle is.
TEST_F(TypedCreatorsTest, RoundRectPolylineInATurnedPlanStaysInTheBoxsPlane) {
  TestDocument doc(1);
  WriteNodeField(doc.layers[0], kLayerKindOffset, int16_t(2));  // the screen plane
  const ViewSettingsRecord savedView = gCurrentViewSettings;
  double* m = gCurrentViewSettings.fViewMatrix.m;
  m[0] = 0, m[1] = 1, m[3] = -1, m[4] = 0;  // (x, y) shows at (-y, x)
  SetPlanRotationActive(true);
  ObjectHandle rrect = nullptr;
  CreateRoundRectObject(&rrect, WorldPt(10, 10), WorldPt(1, 0), 10, 6, kActiveClass, false, true, true, 2, 2, false);
  ASSERT_NE(Keep(rrect), nullptr);
  WorldRect seen;
  ASSERT_TRUE(GetNodeBounds(rrect, &seen));
  EXPECT_TRUE(seen.IsNearlyEqual(WorldRect(20, -16, 10, -10)));
  ObjectHandle h = Keep(CreateRoundRectPolyline(rrect, seen, WorldPt(2, 2), true));
  ASSERT_NE(h, nullptr);
  ASSERT_EQ(GetPolylineVertexCount(h), 20);
  WorldRect plane;
  for (int i = 0; i < 20; ++i) {
    PolylineVertex v;
    ASSERT_TRUE(GetPolylineVertex(h, i, &v));
    plane.UniteWithPoint(v.point);
  }
  EXPECT_TRUE(plane.IsNearlyEqual(WorldRect(16, 10, 10, 20)));
  WorldRect bounds;
  ASSERT_TRUE(GetNodeBounds(h, &bounds));
  EXPECT_TRUE(bounds.IsNearlyEqual(seen)) << bounds.top << " " << bounds.left << " " << bounds.bottom << " "
                                          << bounds.right;
  SetPlanRotationActive(false);
  gCurrentViewSettings = savedView;
}

// ---------------------------------------------------------------------------
// Colour tables

TEST_F(TypedCreatorsTest, ColorTableNodes) {
  ObjectHandle standard = Keep(CreateColorTableNode(true));
  ObjectHandle other = Keep(CreateColorTableNode(false));
  ASSERT_NE(standard, nullptr);
  ASSERT_NE(other, nullptr);
  for (ObjectHandle h : {standard, other}) {
    EXPECT_EQ(GetNodeType(h), kColorTableNode);
    EXPECT_EQ(GetNodeSize(h), kColorTableNodeSize);
    EXPECT_EQ(GetNodeState(h) & kNodeSelected, 0);
  }
  EXPECT_EQ(NodeOf(standard)->fClass, 0);
  EXPECT_EQ(GetNodeState(standard) & kNodeLocked, 0);
  EXPECT_EQ(NodeOf(other)->fClass, 255);
  EXPECT_EQ(GetNodeState(other) & kNodeLocked, kNodeLocked);
}

// A colour lookup table resource: seed, flags, last index, then entries of
// value, red, green, blue, all big-endian.
Handle MakeClut(int16_t lastIndex, const std::vector<std::array<uint16_t, 3>>& colors) {
  std::vector<uint8_t> bytes = {0, 0, 0, 0, 0, 0, uint8_t(uint16_t(lastIndex) >> 8), uint8_t(lastIndex)};
  uint16_t value = 0;
  for (const auto& rgb : colors) {
    for (uint16_t v : {value++, rgb[0], rgb[1], rgb[2]}) {
      bytes.push_back(uint8_t(v >> 8));
      bytes.push_back(uint8_t(v));
    }
  }
  Handle h = NewHandle(long(bytes.size()));
  std::memcpy(*h, bytes.data(), bytes.size());
  return h;
}

TEST_F(TypedCreatorsTest, ColorTablesComeFromTheirResources) {
  char dir[] = "/tmp/creators-XXXXXX";
  ASSERT_NE(mkdtemp(dir), nullptr);
  const std::string path = std::string(dir) + "/colors.ziv";
  FSSpec spec;
  FSMakeFSSpecFromPath(path.c_str(), &spec);
  FSpCreateResFile(&spec, FourCharCode("PLAN"), FourCharCode("rsrc"), smSystemScript);
  const int16_t ref = FSpOpenResFile(&spec, fsRdWrPerm);
  ASSERT_GT(ref, 0);
  // 1008: two entries. 1009: a damaged count of 300 over three entries.
  AddResource(MakeClut(1, {{0xFFFF, 0x8000, 0x0001}, {1, 2, 3}}), FourCharCode("clut"), 1008, nullptr);
  AddResource(MakeClut(299, {{9, 8, 7}, {6, 5, 4}, {3, 2, 1}}), FourCharCode("clut"), 1009, nullptr);

  struct Case {
    bool standard;
    std::vector<std::array<uint16_t, 3>> colors;
  };
  const Case cases[] = {
      {true, {{0xFFFF, 0x8000, 0x0001}, {1, 2, 3}, {0, 0, 0}}},
      {false, {{9, 8, 7}, {6, 5, 4}, {3, 2, 1}, {0, 0, 0}}},
  };
  for (const Case& c : cases) {
    ObjectHandle h = Keep(CreateColorTableNode(c.standard));
    ASSERT_NE(h, nullptr);
    for (size_t i = 0; i < c.colors.size(); ++i) {
      auto rgb = Field<std::array<uint16_t, 3>>(h, kColorTableOffset + long(i) * 6);
      EXPECT_EQ(rgb, c.colors[i]) << "entry " << i << (c.standard ? " standard" : " other");
    }
  }
  CloseResFile(ref);
  std::filesystem::remove_all(dir);
}

TEST_F(TypedCreatorsTest, DocumentColorTableIsMadeOnce) {
  TestDocument doc(1);
  ObjectHandle other = objtest::Make(kTagNode, 48);
  InsertObject(other, kInsertFirstAttached, doc.header);
  ObjectHandle first = GetOrCreateColorTableNode(doc.header);
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(GetOrCreateColorTableNode(doc.header), first);
  EXPECT_EQ(ListOf(GetNodeAuxList(doc.header)), (std::vector<ObjectHandle>{other, first}));
  EXPECT_EQ(GetOrCreateColorTableNode(nullptr), nullptr);
  EXPECT_TRUE(CheckTree(doc.header).empty());
}

}  // namespace
