#include "model/objects/Copying.h"

#include "foundation/memory/HandleMemory.h"
#include "foundation/records/TaggedData.h"
#include "model/handlers/GraphicObjectHandler.h"
#include "model/objects/AttachedRecords.h"
#include "model/objects/ObjectTestSupport.h"
#include "model/objects/TypedCreators.h"
#include "model/objects/Walkers.h"
#include "model/support/ObjectNames.h"
#include "model/undo/NameTable.h"
#include "model/undo/UndoManager.h"
#include "model/undo/UndoSystem.h"

#include <gtest/gtest.h>

#include <cstring>
#include <set>
#include <string>
#include <vector>

namespace {

using namespace objtest;

int32_t Ref(ObjectHandle h) { return NodeOf(h)->fRefNumber; }

std::string NameOf(ObjectHandle h) {
  PStr63 name;
  GetObjectName(name, h);
  return std::string(reinterpret_cast<const char*>(name.Data()) + 1, name.Length());
}

void Name(ObjectHandle h, const char* name) { SetObjectName(PStr63(name), h); }

ObjectHandle Attach(ObjectHandle owner, int type, long size) {
  ObjectHandle r = Make(type, size);
  InsertObject(r, kInsertLastAttached, owner);
  return r;
}

ObjectHandle Tag(ObjectHandle owner, OSType kind, OSType tag) {
  ObjectHandle r = Attach(owner, kTagNode, 64);
  WriteNodeField(r, 40, kind);
  WriteNodeField(r, kTaggedRecordTagOffset, tag);
  return r;
}

std::vector<int> AttachedTypes(ObjectHandle h) {
  std::vector<int> v;
  for (ObjectHandle a = GetNodeAuxList(h); a; a = GetNodeNext(a)) v.push_back(GetNodeType(a));
  return v;
}

// The node types of a tree in walk order (node, attached list, children).
void Shape(ObjectHandle h, std::string& out) {
  out += std::to_string(GetNodeType(h));
  if (ObjectHandle a = GetNodeAuxList(h)) {
    out += "[";
    for (; a; a = GetNodeNext(a)) Shape(a, out);
    out += "]";
  }
  if (HasChildList(h)) {
    out += "(";
    for (ObjectHandle c = GetNodeFirstChild(h); c; c = GetNodeNext(c)) {
      Shape(c, out);
      out += " ";
    }
    out += ")";
  }
}
std::string Shape(ObjectHandle h) {
  std::string s;
  Shape(h, s);
  return s;
}

class CopyingTest : public ::testing::Test {
 protected:
  void SetUp() override {
    savedServices = CopyServices();
    savedHandlerServices = HandlerServices();
    DiscardUndoHistory();
  }
  void TearDown() override {
    CopyServices() = savedServices;
    HandlerServices() = savedHandlerServices;
    gUnlockCopies = 1;
    gUniqueNamesForCopies = 1;
    gImportingObjects = 0;
    DiscardUndoHistory();
  }
  ObjectHandle InLayer(ObjectHandle h) {
    InsertObject(h, kInsertLastChild, doc.layers[0]);
    return h;
  }

  TestDocument doc;
  TCopyServices savedServices;
  THandlerServices savedHandlerServices;
};

TEST_F(CopyingTest, ReferenceNumbersFollowTheOptions) {
  HandlerServices().isDesignLayerViewportPlugin = nullptr;
  CopyServices().getPluginObjectName = [](ObjectHandle, PStr63& out) {
    out = PStr63("custom STAIR");
    return true;
  };
  struct Case {
    int type;
    bool keepRef;
    bool anonymous;
    bool importing;
    bool keeps;
  } cases[] = {
      {kLineNode, false, false, false, false},
      {kLineNode, true, false, false, true},
      {kLineNode, true, true, false, false},
      {116, false, false, false, true},  // wall outlines keep theirs
      {116, false, true, false, false},
      {kPluginObjectNode, true, false, false, false},  // "Custom Stair", any case
      {kPluginObjectNode, true, false, true, true},    // unless objects are imported
  };
  for (const Case& c : cases) {
    ObjectHandle source = InLayer(Make(c.type, 300));
    const int32_t r = GetObjectRefNumber(source);
    ASSERT_NE(r, 0);
    gImportingObjects = c.importing;
    ObjectHandle copy = CloneObjectEx(nullptr, source, c.keepRef, false, false, false, nullptr, false, c.anonymous);
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(Ref(copy), c.keeps ? r : 0) << "type " << c.type;
    EXPECT_EQ(RefNumberToHandle(r), source) << "the table still names the source";
    DisposeObjectTree(copy);
  }
  ObjectHandle line = InLayer(MakeLine());
  const int32_t r = GetObjectRefNumber(line);
  ObjectHandle plain = CloneObject(line), kept = CloneObjectKeepRef(line);
  EXPECT_EQ(Ref(plain), 0);
  EXPECT_EQ(Ref(kept), r);
  DisposeObjectTree(plain);
  DisposeObjectTree(kept);
}

TEST_F(CopyingTest, ACopyIsFreeUnlockedAndWithoutUndoBits) {
  struct Case {
    int type;
    bool unlockSwitch;
    bool keepLocked;
    bool staysLocked;
  } cases[] = {
      {kLineNode, true, false, false},
      {kLineNode, true, true, true},
      {kLineNode, false, false, true},
      {49, true, false, true},
  };
  for (const Case& c : cases) {
    ObjectHandle source = InLayer(Make(c.type, 100));
    NodeOf(source)->fState |= kNodeLocked | kNodeSelected;
    NodeOf(source)->fLink |= kLinkUndoMask;
    Attach(source, kKeyedAssociationNode, 50);
    gUnlockCopies = c.unlockSwitch;
    ObjectHandle copy = CloneObjectEx(nullptr, source, false, false, c.keepLocked, false, nullptr, false, false);
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(NodeStateHas(copy, kNodeLocked), c.staysLocked) << "type " << c.type;
    EXPECT_TRUE(NodeStateHas(copy, kNodeSelected));
    EXPECT_EQ(GetNodeLink(copy) & kLinkUndoMask, 0);
    EXPECT_EQ(HGetState(copy) & kHandleLockedBit, kHandleLockedBit);
    EXPECT_TRUE(CheckTree(copy).empty());
    ASSERT_NE(GetNodeAuxList(copy), nullptr);
    EXPECT_NE(GetNodeAuxList(copy), GetNodeAuxList(source));
    EXPECT_EQ(GetNodeOwner(GetNodeAuxList(copy)), copy);
    EXPECT_TRUE(CheckTree(doc.header).empty()) << "the source's tree is untouched";
    DisposeObjectTree(copy);
  }
}

TEST_F(CopyingTest, PerDocumentAttachedRecordsAreLeftOut) {
  CopyServices().getViewportGroupKind = [](ObjectHandle g) {
    int16_t kind = 0;
    ReadNodeField(g, 96, &kind);
    return int(kind);
  };
  ObjectHandle source = InLayer(Make(kExtrudeNode, 144));
  Attach(source, 42, 60);
  Attach(source, kBRepNode, 60);
  Tag(source, FourCharCode("DLST"), 0);
  Tag(source, FourCharCode("TCDT"), 0);
  Tag(source, kTaggedDataAuxType, FourCharCode("pxpm"));
  Tag(source, kTaggedDataAuxType, FourCharCode("vpcm"));
  Tag(source, kTaggedDataAuxType, FourCharCode("rwrs"));
  Tag(source, kTaggedDataAuxType, FourCharCode("abcd"));
  ObjectHandle cache = Attach(source, kGroupNode, 144);
  WriteNodeField(cache, 96, int16_t(3));
  ObjectHandle crop = Attach(source, kGroupNode, 144);
  WriteNodeField(crop, 96, int16_t(1));

  ObjectHandle filtered = CloneObject(source);
  EXPECT_EQ(AttachedTypes(filtered), (std::vector<int>{kTagNode, kGroupNode}));
  ObjectHandle every = CloneObjectEx(nullptr, source, false, false, false, true, nullptr, false, false);
  EXPECT_EQ(AttachedTypes(every), (std::vector<int>{42, kBRepNode, kTagNode, kTagNode, kGroupNode, kGroupNode}));
  EXPECT_TRUE(CheckTree(filtered).empty());
  EXPECT_TRUE(CheckTree(every).empty());
  DisposeObjectTree(filtered);
  DisposeObjectTree(every);
}

TEST_F(CopyingTest, ADeepCopyOfAGroupOwnsItsMembersAndEndNodes) {
  ObjectHandle outer = InLayer(MakeGroup());
  ObjectHandle inner = MakeGroup();
  InsertObject(MakeLine(), kInsertLastChild, outer);
  InsertObject(inner, kInsertLastChild, outer);
  ObjectHandle innerLine = MakeLine();
  InsertObject(innerLine, kInsertLastChild, inner);
  Attach(innerLine, kKeyedAssociationNode, 50);
  Attach(outer, kKeyedAssociationNode, 50);
  GetObjectRefNumber(innerLine);

  ObjectHandle copy = CopyObject(outer);
  ASSERT_NE(copy, nullptr);
  EXPECT_EQ(Shape(copy), Shape(outer));
  std::set<ObjectHandle> sourceNodes, copyNodes;
  EXPECT_TRUE(CheckTree(doc.header, sourceNodes).empty());
  EXPECT_TRUE(CheckTree(copy, copyNodes).empty());
  for (ObjectHandle h : copyNodes) EXPECT_EQ(sourceNodes.count(h), 0u) << "a node is shared with the source";
  ObjectHandle end = GetNodeLastChild(copy);
  ASSERT_TRUE(IsEndNode(end));
  EXPECT_EQ(GetEndNodeOwner(end), copy);
  ObjectHandle innerCopy = GetNodePrev(end);
  EXPECT_EQ(GetEndNodeOwner(GetNodeLastChild(innerCopy)), innerCopy);
  EXPECT_EQ(Ref(GetNodeFirstChild(innerCopy)), 0);

  // Disposing the copy leaves the source whole.
  DisposeObjectTree(copy);
  EXPECT_TRUE(CheckTree(doc.header).empty());
  EXPECT_EQ(Shape(outer), "11[124](2 11(2[124] 0 ) 0 )");

  // A shallow clone of a container has no members, never the source's.
  ObjectHandle shallow = CloneObject(outer);
  EXPECT_EQ(GetNodeFirstChild(shallow), nullptr);
  DisposeObjectTree(shallow);
  EXPECT_TRUE(CheckTree(doc.header).empty());
}

TEST_F(CopyingTest, TypeSpecificBlocksAreTheCopysOwn) {
  // A text with its text block; a text without one gets an empty block.
  for (bool withBlock : {true, false}) {
    ObjectHandle text = InLayer(Make(kTextNode, 220));
    Handle block = nullptr;
    if (withBlock) {
      NewHandleFromBytes("hello", &block, 5);
      WriteNodeField(text, 196, HandleToId(block));
      WriteNodeField(text, 194, int16_t(5));
    }
    ObjectHandle copy = CloneObject(text);
    uint32_t id = 0;
    int16_t length = -1;
    ReadNodeField(copy, 196, &id);
    ReadNodeField(copy, 194, &length);
    Handle copied = HandleFromId(id);
    ASSERT_NE(copied, nullptr);
    EXPECT_NE(copied, block);
    EXPECT_EQ(length, withBlock ? 5 : 0);
    EXPECT_EQ(GetHandleSize(copied), withBlock ? 5 : 0);
    if (withBlock) {
      EXPECT_EQ(std::memcmp(*copied, "hello", 5), 0);
    }
    DisposeHandle(copied);
    DisposeObjectTree(copy);
    if (block) DisposeHandle(block);
  }
  // A picture's block is duplicated, its cache field cleared; a field that
  // names no live block comes out 0.
  ObjectHandle pict = InLayer(Make(kPictNode, 220));
  Handle picture = nullptr;
  NewHandleFromBytes("pict", &picture, 4);
  WriteNodeField(pict, 184, HandleToId(picture));
  WriteNodeField(pict, 204, int32_t(77));
  ObjectHandle copy = CloneObject(pict);
  uint32_t id = 0;
  int32_t cache = -1;
  ReadNodeField(copy, 184, &id);
  ReadNodeField(copy, 204, &cache);
  EXPECT_NE(HandleFromId(id), nullptr);
  EXPECT_NE(HandleFromId(id), picture);
  EXPECT_EQ(cache, 0);
  DisposeHandle(HandleFromId(id));
  DisposeObjectTree(copy);
  DisposeHandle(picture);

  // A layer's type-44 record does not follow its copy.
  ObjectHandle layer = doc.layers[1];
  Attach(layer, kBlank62Node, 62);
  Attach(layer, kKeyedAssociationNode, 50);
  ObjectHandle layerCopy = CloneObject(layer);
  EXPECT_EQ(AttachedTypes(layerCopy), std::vector<int>{kKeyedAssociationNode});
  DisposeObjectTree(layerCopy);
}

TEST_F(CopyingTest, CopiedLightsAndViewportsGetUniqueNames) {
  struct Case {
    int type;
    bool uniqueSwitch;
    bool keepRef;
    std::string expected;  // name of the copy
  } cases[] = {
      {kLightNode, true, false, "Sun-2"},
      {kLightNode, false, false, "Sun-2"},  // the switch is for viewports
      {kViewportNode, true, false, "Sun-2"},
      {kViewportNode, false, false, ""},
      {kViewportNode, true, true, ""},  // a kept number keeps the name where it is
      {kLineNode, true, false, ""},
  };
  for (const Case& c : cases) {
    ObjectHandle source = InLayer(Make(c.type, 200));
    Name(source, "Sun");
    ASSERT_EQ(NameOf(source), "Sun");
    gUniqueNamesForCopies = c.uniqueSwitch;
    ObjectHandle copy = CloneObjectEx(nullptr, source, c.keepRef, false, false, false, nullptr, false, false);
    EXPECT_EQ(NameOf(copy), c.expected) << "type " << c.type;
    EXPECT_EQ(NameOf(source), "Sun");
    if (!c.keepRef) SetObjectName(PStr63(""), copy);
    DisposeObjectTree(copy);
    SetObjectName(PStr63(""), source);
  }
}

TEST_F(CopyingTest, KeyedEntriesThatMustNotFollowACopyAreCleared) {
  for (int ownerType : {kLineNode, kViewportNode}) {
    ObjectHandle owner = InLayer(Make(ownerType, 200));
    for (int16_t key = 1; key <= 7; ++key) AddKeyedEntry(owner, key, 100 + key);
    ObjectHandle copy = CloneObject(owner);
    ObjectHandle record = FindKeyedAssociationRecord(copy);
    ASSERT_NE(record, nullptr);
    KeyedEntries expected = {{1, 101}, {2, 0}, {3, 103}, {4, ownerType == kViewportNode ? 104 : 0},
                             {5, 0},   {6, 0}, {7, 107}};
    EXPECT_EQ(KeyedEntriesOf(record), expected) << "owner type " << ownerType;
    EXPECT_EQ(KeyedEntriesOf(FindKeyedAssociationRecord(owner))[1].second, 102) << "the source keeps its values";
    DisposeObjectTree(copy);
  }
}

TEST_F(CopyingTest, TheSelectionCopyTakesSelectedVisibleObjectsAndWallInserts) {
  ObjectHandle a = InLayer(MakeLine(true));
  InLayer(MakeLine(false));
  ObjectHandle hidden = InLayer(MakeLine(true));
  NodeOf(hidden)->fState &= uint16_t(~kNodeVisible);
  ObjectHandle wall = InLayer(Make(kWallNode, 200, true));
  EnsureContainerEndNode(wall);
  ObjectHandle door = Make(kSymbolNode, 120, true);
  InsertObject(door, kInsertLastChild, wall);
  InsertObject(Make(kSymbolNode, 120, false), kInsertLastChild, wall);
  ObjectHandle plainWall = InLayer(Make(kWallNode, 200, true));
  EnsureContainerEndNode(plainWall);
  NodeOf(a)->fLineWeight = 7;

  ObjectHandle head = nullptr, tail = nullptr;
  bool any = false;
  CopyObjectList(nullptr, nullptr, &head, &tail, false, true, false, &any, nullptr, false);
  ASSERT_TRUE(any);
  std::vector<ObjectHandle> copies = ListOf(head);
  ASSERT_EQ(copies.size(), 3u);
  EXPECT_EQ(int(NodeOf(copies[0])->fLineWeight), 7);
  EXPECT_EQ(GetNodeType(copies[1]), kSymbolNode);  // the wall's selected insert, not the wall
  EXPECT_EQ(GetNodeType(copies[2]), kWallNode);    // a wall without selected inserts is copied
  EXPECT_EQ(tail, copies[2]);
  EXPECT_EQ(Shape(copies[2]), "68(0 )");
  for (ObjectHandle c : copies) EXPECT_EQ(GetNodeOwner(c), nullptr);
  DeleteObjectList(&head);

  // copy-all takes every top-level object of the shown layers.
  CopyObjectList(nullptr, nullptr, &head, &tail, false, true, true, &any, nullptr, false);
  EXPECT_EQ(ListOf(head).size(), 5u);  // the wall still gives its selected insert
  DeleteObjectList(&head);
}

TEST_F(CopyingTest, AWallCopyGetsCopiedInsertsBehindItsOwnEndNode) {
  static ObjectHandle refitted = nullptr;
  CopyServices().refitCopiedWall = [](ObjectHandle wall, void*) { refitted = wall; };
  ObjectHandle wall = InLayer(Make(kWallNode, 200));
  EnsureContainerEndNode(wall);
  ObjectHandle door = Make(kSymbolNode, 120);
  ObjectHandle marker = Make(kLineNode, 92);
  InsertObject(door, kInsertLastChild, wall);
  InsertObject(marker, kInsertLastChild, wall);
  const int32_t doorRef = GetObjectRefNumber(door);
  GetObjectRefNumber(marker);

  int map = 0;
  ObjectHandle copy = CopyObjectTree(&CloneObjectFunction, wall, &map, 0);
  ASSERT_NE(copy, nullptr);
  EXPECT_EQ(Shape(copy), "68(15 2 0 )");
  EXPECT_TRUE(CheckTree(copy).empty());
  EXPECT_EQ(refitted, copy);
  std::vector<ObjectHandle> inserts = ListOf(GetNodeFirstChild(copy));
  EXPECT_EQ(Ref(inserts[0]), doorRef) << "for the wall code to remap";
  EXPECT_EQ(Ref(inserts[1]), 0);
  EXPECT_EQ(RefNumberToHandle(doorRef), door);
  DisposeObjectTree(copy);
}

TEST_F(CopyingTest, DuplicatesOfHeavyObjectsAreFourLociAtTheCorners) {
  struct Case {
    int type;
    uint16_t meshVertices;
    int attached;
    bool loci;
  } cases[] = {
      {kMeshNode, 3999, 0, false}, {kMeshNode, 4000, 0, true}, {kGroupNode, 0, 0, true},
      {kExtrudeNode, 0, 99, false}, {kExtrudeNode, 0, 100, true}, {kLineNode, 0, 0, false},
  };
  for (const Case& c : cases) {
    ObjectHandle source = InLayer(Make(c.type, 200));
    if (HasChildList(source)) EnsureContainerEndNode(source);
    WriteNodeField(source, 148, c.meshVertices);
    NodeRecord* n = NodeOf(source);
    n->fBounds[0] = 20;  // top, left, bottom, right
    n->fBounds[1] = 1;
    n->fBounds[2] = 5;
    n->fBounds[3] = 30;
    // The end node counts too: 99 nodes below the object in all.
    for (int i = 0; i + (HasChildList(source) ? 1 : 0) < c.attached; ++i) Attach(source, kKeyedAssociationNode, 50);
    GetObjectRefNumber(source);

    ObjectHandle dup = DuplicateObject(source);
    ASSERT_NE(dup, nullptr);
    EXPECT_TRUE(CheckTree(dup).empty());
    EXPECT_EQ(Ref(dup), 0);
    if (c.loci) {
      EXPECT_EQ(GetNodeType(dup), kGroupNode) << "type " << c.type;
      std::vector<ObjectHandle> members = ListOf(GetNodeFirstChild(dup));
      ASSERT_EQ(members.size(), 5u);
      std::set<std::pair<double, double>> points;
      for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(GetNodeType(members[i]), kLocusNode);
        WorldPt p;
        ReadNodeField(members[i], kLocusPointOffset, &p);
        points.insert({p.x, p.y});
      }
      EXPECT_EQ(points, (std::set<std::pair<double, double>>{{1, 20}, {30, 20}, {30, 5}, {1, 5}}));
      WorldRect gb;
      ReadNodeStoredBounds(dup, gb);
      EXPECT_EQ(gb.top, 20);
      EXPECT_EQ(gb.right, 30);
    } else {
      EXPECT_EQ(GetNodeType(dup), c.type) << "vertices " << c.meshVertices << " attached " << c.attached;
    }
    DisposeObjectTree(dup);
  }
}

TEST_F(CopyingTest, DuplicatesLeaveOutRoleGroupMembersAndViewportCaches) {
  CopyServices().hasPluginRoleGroup = [](ObjectHandle) { return true; };
  ObjectHandle plugin = InLayer(Make(kPluginObjectNode, 300));
  EnsureContainerEndNode(plugin);
  InsertObject(MakeLine(), kInsertLastChild, plugin);
  InsertObject(MakeGroup(), kInsertLastChild, plugin);
  const std::string before = Shape(plugin);
  ObjectHandle dup = DuplicateObject(plugin);
  EXPECT_EQ(Shape(dup), "86(0 )");
  EXPECT_EQ(Shape(plugin), before);
  EXPECT_TRUE(CheckTree(doc.header).empty());
  DisposeObjectTree(dup);

  static std::vector<ObjectHandle> groups;
  CopyServices().getViewportSubGroup = [](ObjectHandle, int kind) {
    return kind == 3 ? groups[0] : kind == 9 ? groups[1] : nullptr;
  };
  // A viewport keeps its cache groups among its attached records.
  ObjectHandle viewport = InLayer(Make(kViewportNode, 300));
  groups = {MakeGroup(), MakeGroup()};
  Attach(viewport, kLineNode, 92);
  InsertObject(groups[0], kInsertLastAttached, viewport);
  Attach(viewport, kLineNode, 92);
  InsertObject(groups[1], kInsertLastAttached, viewport);
  const std::vector<ObjectHandle> order = ListOf(GetNodeAuxList(viewport));
  dup = DuplicateObject(viewport);
  EXPECT_EQ(Shape(dup), "122[22]");
  EXPECT_EQ(ListOf(GetNodeAuxList(viewport)), order) << "the cache groups are back in place";
  EXPECT_TRUE(CheckTree(doc.header).empty());
  DisposeObjectTree(dup);
}

TEST_F(CopyingTest, AFailedCopyLeavesNothingBehind) {
  ObjectHandle source = InLayer(Make(kGroupNode, 4000));
  EnsureContainerEndNode(source);
  Attach(source, kKeyedAssociationNode, 50);
  InsertObject(MakeLine(), kInsertLastChild, source);
  ClearMemErrorFlag();
  const long inUse = GetBytesInUse();
  const long budget = GetMemoryBudget();
  for (long extra : {0L, 2000L, kMemoryReserveBytes + 200, kMemoryReserveBytes + 3000}) {
    SetMemoryBudget(inUse + extra);
    ObjectHandle copy = CopyObject(source);
    SetMemoryBudget(budget);
    if (copy) {
      EXPECT_TRUE(CheckTree(copy).empty());
      DisposeObjectTree(copy);
    }
    EXPECT_EQ(GetBytesInUse(), inUse) << "budget " << extra;
  }
  SetMemoryBudget(budget);
  ClearMemErrorFlag();
  EXPECT_TRUE(CheckTree(doc.header).empty());
}

TEST_F(CopyingTest, ManyAuxObjectsCountsAttachedAndNestedNodes) {
  ObjectHandle group = InLayer(MakeGroup());  // its end node counts
  ObjectHandle inner = MakeGroup();
  InsertObject(inner, kInsertLastChild, group);
  for (int i = 0; i < 48; ++i) Attach(group, kKeyedAssociationNode, 50);
  for (int i = 0; i < 47; ++i) InsertObject(MakeLine(), kInsertLastChild, inner);
  // 48 attached, inner, the group's end node, 47 members and inner's end: 98.
  EXPECT_FALSE(HasManyAuxObjects(group));
  InsertObject(MakeLine(), kInsertLastChild, inner);
  EXPECT_FALSE(HasManyAuxObjects(group));
  Attach(GetNodeFirstChild(inner), kKeyedAssociationNode, 50);
  EXPECT_TRUE(HasManyAuxObjects(group));
  EXPECT_FALSE(HasManyAuxObjects(nullptr));
}

TEST_F(CopyingTest, AttachedRecordsOfNestedObjectsAreCopiedWithTheCopyNestingRaised) {
  static std::vector<int32_t> seen;
  CloneFunction recording = [](ObjectHandle source, const TCopyContext& context) {
    seen.push_back(UndoState().fCopyNesting);
    return CloneObjectFunction(source, context);
  };
  ObjectHandle group = InLayer(MakeGroup());
  ObjectHandle nested = MakeLine();
  InsertObject(nested, kInsertLastChild, group);
  ObjectHandle top = InLayer(MakeLine());
  for (ObjectHandle h : {nested, top}) Attach(h, kKeyedAssociationNode, 50);

  struct Case {
    ObjectHandle source;
    int32_t nesting;
  } cases[] = {{nested, 1}, {top, 0}};
  for (const Case& c : cases) {
    seen.clear();
    TCloneOptions o;
    o.cloneFunction = recording;
    o.source = c.source;
    ObjectHandle copy = CloneObjectWithOptions(o);
    EXPECT_EQ(seen, std::vector<int32_t>{c.nesting});
    EXPECT_EQ(UndoState().fCopyNesting, 0);
    DisposeObjectTree(copy);
  }
}

}  // namespace
