#include "model/objects/NodeRecord.h"

#include "foundation/memory/HandleMemory.h"
#include "host/toolbox/MemoryManager.h"
#include "model/objects/NodeCreation.h"
#include "model/objects/ObjectLists.h"
#include "model/undo/UndoSystem.h"

#include <gtest/gtest.h>

#include <cstring>
#include <limits>
#include <vector>

namespace {

ObjectHandle MakeNode(long size, int type) {
  ObjectHandle h = nullptr;
  NewObjectNode(size, type, false, &h);
  return h;
}

// Every byte of the node, as the file would see it.
std::vector<uint8_t> Bytes(ObjectHandle h) {
  long n = GetHandleSize(h);
  return std::vector<uint8_t>(reinterpret_cast<uint8_t*>(*h), reinterpret_cast<uint8_t*>(*h) + n);
}

uint32_t U32At(ObjectHandle h, long offset) {
  uint32_t v = 0;
  std::memcpy(&v, *h + offset, 4);
  return v;
}

TEST(NodeRecord, HeaderFieldsLandAtTheirFileOffsets) {
  ObjectHandle h = MakeNode(144, kGroupNode);
  ObjectHandle a = MakeNode(56, kLineNode), b = MakeNode(56, kLineNode), c = MakeNode(56, kLineNode);
  ASSERT_TRUE(h && a && b && c);
  NodeRecord* n = NodeOf(h);
  SetNodeNext(h, a);
  SetNodePrev(h, b);
  SetNodeAuxList(h, c);
  n->fReserved12 = 0xA5;
  n->fRefNumber = 0x01020304;
  n->fState = 0x4100;
  n->fClass = -7;
  n->fByClass = 0xBEEF;
  SetNodeOwner(h, a);
  n->fLink = 0x0100;
  n->fProperties = 0x8001;
  n->fPlanarRef = -1;
  n->fReserved38 = 0x1234;
  n->fLineStyle = -3;
  n->fLineWeight = 9;
  n->fFillFore = 0x1111;
  n->fFillBack = 0x2222;
  n->fPenFore = 0x3333;
  n->fPenBack = 0x4444;
  n->fOpacity[0] = 50;
  n->fOpacity[1] = 60;
  n->fFill = -12;
  SetNodeFirstChild(h, b);
  SetNodeLastChild(h, c);

  std::vector<uint8_t> r = Bytes(h);
  EXPECT_EQ(U32At(h, 0), HandleToId(a));
  EXPECT_EQ(U32At(h, 4), HandleToId(b));
  EXPECT_EQ(U32At(h, 8), HandleToId(c));
  EXPECT_EQ(r[12], 0xA5);
  EXPECT_EQ(r[13], kGroupNode);
  EXPECT_EQ(U32At(h, 14), 0x01020304u);
  EXPECT_EQ(r[18], 0x00);  // little-endian 0x4100
  EXPECT_EQ(r[19], 0x41);
  EXPECT_EQ(int32_t(U32At(h, 20)), -7);
  EXPECT_EQ(r[24], 0xEF);
  EXPECT_EQ(U32At(h, 26), HandleToId(a));
  EXPECT_EQ(r[31], 0x01);
  EXPECT_EQ(r[33], 0x80);
  EXPECT_EQ(int32_t(U32At(h, 34)), -1);
  EXPECT_EQ(r[38], 0x34);
  EXPECT_EQ(int8_t(r[40]), -3);
  EXPECT_EQ(r[41], 9);
  EXPECT_EQ(r[42], 0x11);
  EXPECT_EQ(r[44], 0x22);
  EXPECT_EQ(r[46], 0x33);
  EXPECT_EQ(r[48], 0x44);
  EXPECT_EQ(r[50], 50);
  EXPECT_EQ(r[51], 60);
  EXPECT_EQ(int32_t(U32At(h, 52)), -12);
  EXPECT_EQ(U32At(h, 88), HandleToId(b));
  EXPECT_EQ(U32At(h, 92), HandleToId(c));
  // Handles read back from their ids.
  EXPECT_EQ(GetNodeNext(h), a);
  EXPECT_EQ(GetNodePrev(h), b);
  EXPECT_EQ(GetNodeAuxList(h), c);
  EXPECT_EQ(GetNodeOwner(h), a);
  EXPECT_EQ(GetNodeFirstChild(h), b);
  EXPECT_EQ(GetNodeLastChild(h), c);
  for (ObjectHandle x : {h, a, b, c}) DisposeHandle(x);
}

TEST(NodeRecord, NewNodesGetEmptyBoundsByType) {
  constexpr double kMax = std::numeric_limits<double>::max();
  struct Case {
    int type;
    long size;
    bool bounds2D;
    bool bounds3D;
  };
  const Case cases[] = {
      {kGroupNode, 144, true, true},  {kLayerNode, 600, true, true}, {kPoly3DNode, 200, true, true},
      {kLineNode, 92, false, false},  {kRectNode, 136, true, false}, {kDocumentHeaderNode, 96, true, false},
      {kPlaceholderNode, 40, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.type);
    ObjectHandle h = MakeNode(c.size, c.type);
    ASSERT_TRUE(h);
    double b[4] = {};
    if (c.size >= 88) {
      ASSERT_TRUE(ReadNodeField(h, 56, &b));
      if (c.bounds2D) {
        EXPECT_EQ(b[0], -kMax);  // top
        EXPECT_EQ(b[1], kMax);   // left
        EXPECT_EQ(b[2], kMax);   // bottom
        EXPECT_EQ(b[3], -kMax);  // right
      } else {
        EXPECT_EQ(b[0], 0.0);
      }
    }
    if (c.size >= 144) {
      double cube[6] = {};
      ASSERT_TRUE(ReadNodeField(h, 96, &cube));
      EXPECT_EQ(cube[0], c.bounds3D ? -kMax : 0.0);
      EXPECT_EQ(cube[5], c.bounds3D ? kMax : 0.0);
    }
    EXPECT_EQ(HGetState(h) & kHandleLockedBit, kHandleLockedBit);
    EXPECT_TRUE(NodeStateHas(h, kNodeVisible));
    DisposeHandle(h);
  }
}

TEST(NodeRecord, TypeFlagTable) {
  struct Case {
    int type;
    uint16_t word;
  };
  const Case cases[] = {{0, 0},         {2, 0x61A9},  {11, 0x610F},  {25, 0x05D3},  {31, 0x0D06},
                        {32, 0x0004},   {68, 0x75FF}, {86, 0x7FFF},  {90, 0},       {100, 0x0004},
                        {106, 0x0004},  {107, 0x0C00}, {121, 0},     {122, 0x374B}, {127, 0x0C00}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.type);
    EXPECT_EQ(NodeTypeFlags[c.type], c.word);
    EXPECT_EQ(NodeTypeHasFlag(c.type, 0xFFFF), c.word != 0);
  }
  EXPECT_TRUE(NodeTypeHasFlag(kGroupNode, kTypeIsContainer));
  EXPECT_FALSE(NodeTypeHasFlag(kPoly3DNode, kTypeIsContainer));
  EXPECT_TRUE(NodeTypeHasFlag(kPoly3DNode, kTypeHas2DBounds));
  for (int bad : {-1, -128, 128, 1000}) EXPECT_FALSE(NodeTypeHasFlag(bad, 0xFFFF));
}

TEST(NodeRecord, Locus3DPointOverlapsFill) {
  ObjectHandle h = MakeNode(78, kLocus3DNode);
  ASSERT_TRUE(h);
  const double p[3] = {0.1, -2.5, 3.25};  // 0.1 has non-zero low bytes
  ASSERT_TRUE(WriteNodeField(h, kLocus3DPointOffset, p));
  double back[3] = {};
  ASSERT_TRUE(ReadNodeField(h, kLocus3DPointOffset, &back));
  EXPECT_EQ(back[2], 3.25);
  // The point's first double spans offsets 54 to 61: the upper half of fFill.
  EXPECT_NE(NodeOf(h)->fFill & int32_t(0xFFFF0000), 0);
  EXPECT_FALSE(NodeTypeHasFlag(kLocus3DNode, kTypeHasFill));
  // The node ends at 78: a field past it is refused.
  EXPECT_FALSE(ReadNodeField(h, 72, &back));
  DisposeHandle(h);
}

TEST(NodeRecord, Poly3DOffsets88To95AreTypeSpecific) {
  ObjectHandle h = MakeNode(200, kPoly3DNode);
  ObjectHandle other = MakeNode(56, kLineNode);
  ASSERT_TRUE(h && other);
  const uint32_t data[2] = {0xCAFEF00D, 0x12345678};
  ASSERT_TRUE(WriteNodeField(h, 88, data));
  EXPECT_FALSE(HasChildList(h));
  EXPECT_EQ(GetNodeFirstChild(h), nullptr);
  SetNodeFirstChild(h, other);
  SetNodeLastChild(h, other);
  ResetNodeLinks(h);
  EXPECT_EQ(U32At(h, 88), 0xCAFEF00Du);
  EXPECT_EQ(U32At(h, 92), 0x12345678u);
  DisposeHandle(h);
  DisposeHandle(other);
}

// Nodes built from outside bytes may be shorter than their type needs.
TEST(NodeRecord, ShortNodesRefuseFieldsTheyDoNotHold) {
  ObjectHandle child = MakeNode(56, kLineNode);
  Handle shortGroup = NewHandleClear(60);  // a group record cut off after the attribute block
  Handle tiny = NewHandleClear(20);        // not even a header
  ASSERT_TRUE(child && shortGroup && tiny);
  (*shortGroup)[13] = kGroupNode;
  EXPECT_FALSE(HasChildList(shortGroup));
  SetNodeFirstChild(shortGroup, child);
  EXPECT_EQ(GetNodeFirstChild(shortGroup), nullptr);
  EXPECT_EQ(GetHandleSize(shortGroup), 60);
  double bounds[4];
  EXPECT_FALSE(ReadNodeField(shortGroup, 56, &bounds));
  EXPECT_EQ(NodeOf(tiny), nullptr);
  EXPECT_EQ(GetNodeType(tiny), -1);
  SetNodeNext(tiny, child);  // does nothing
  EXPECT_EQ(GetNodeNext(tiny), nullptr);
  ResetNodeLinks(tiny);
  EXPECT_EQ(GetNodeType(nullptr), -1);
  EXPECT_EQ(GetNodeNext(nullptr), nullptr);
  int32_t v;
  EXPECT_FALSE(ReadNodeField(child, -4, &v));
  EXPECT_FALSE(ReadNodeField(child, 54, &v));
  EXPECT_TRUE(ReadNodeField(child, 52, &v));
  DisposeHandle(child);
  DisposeHandle(shortGroup);
  DisposeHandle(tiny);
}

TEST(NodeRecord, StaleIdsReadAsNull) {
  ObjectHandle a = MakeNode(56, kLineNode), b = MakeNode(56, kLineNode);
  SetNodeNext(a, b);
  DisposeHandle(b);
  EXPECT_EQ(GetNodeNext(a), nullptr);
  DisposeHandle(a);
}

TEST(NodeRecord, ResetNodeLinksKeepsUndoBits) {
  ObjectHandle group = MakeNode(144, kGroupNode);
  ObjectHandle end = MakeNode(kEndNodeSize, kEndNode);
  ObjectHandle x = MakeNode(56, kLineNode);
  ASSERT_TRUE(group && end && x);
  for (ObjectHandle h : {group, end}) {
    SetNodeNext(h, x);
    SetNodePrev(h, x);
    SetNodeAuxList(h, x);
    SetNodeOwner(h, x);
    NodeOf(h)->fLink = kLinkInContainer | kLinkUndoHeld | kLinkUndoDeleted | kLinkDisposeBit;
  }
  SetNodeFirstChild(group, x);
  SetNodeLastChild(group, x);
  SetEndNodeOwner(end, group);
  EXPECT_EQ(GetEndNodeOwner(end), group);
  EXPECT_EQ(U32At(end, 40), HandleToId(group));
  for (ObjectHandle h : {group, end}) {
    ResetNodeLinks(h);
    EXPECT_EQ(GetNodeNext(h), nullptr);
    EXPECT_EQ(GetNodePrev(h), nullptr);
    EXPECT_EQ(GetNodeAuxList(h), nullptr);
    EXPECT_EQ(GetNodeOwner(h), nullptr);
    EXPECT_EQ(GetNodeLink(h), kLinkUndoHeld | kLinkUndoDeleted | kLinkDisposeBit);
  }
  EXPECT_EQ(GetNodeFirstChild(group), nullptr);
  EXPECT_EQ(GetNodeLastChild(group), nullptr);
  EXPECT_EQ(GetEndNodeOwner(end), nullptr);
  for (ObjectHandle h : {group, end, x}) DisposeHandle(h);
}

TEST(NodeRecord, ChainOwnership) {
  ObjectHandle owner = MakeNode(144, kGroupNode);
  ObjectHandle n[3];
  for (ObjectHandle& h : n) h = MakeNode(56, kLineNode);
  SetNodeNext(n[0], n[1]);
  SetNodePrev(n[1], n[0]);
  SetNodeNext(n[1], n[2]);
  SetNodePrev(n[2], n[1]);
  EXPECT_EQ(GetChainLast(n[0]), n[2]);

  SetChainOwnerContainer(n[0], owner);
  for (ObjectHandle h : n) {
    EXPECT_EQ(GetNodeOwner(h), owner);
    EXPECT_EQ(GetNodeLink(h) & kLinkOwnerMask, kLinkInContainer);
  }
  SetChainOwnerAuxList(n[1], owner);
  EXPECT_EQ(GetNodeLink(n[0]) & kLinkOwnerMask, kLinkInContainer);
  EXPECT_EQ(GetNodeLink(n[2]) & kLinkOwnerMask, kLinkInAuxList);
  CopyChainOwnership(n[0], n[2]);
  EXPECT_EQ(GetNodeLink(n[0]) & kLinkOwnerMask, kLinkInAuxList);
  ClearChainOwner(n[0]);
  for (ObjectHandle h : n) {
    EXPECT_EQ(GetNodeOwner(h), nullptr);
    EXPECT_EQ(GetNodeLink(h) & kLinkOwnerMask, 0);
  }
  SetChainOwnerContainer(nullptr, owner);  // a null chain does nothing
  for (ObjectHandle h : n) DisposeHandle(h);
  DisposeHandle(owner);
}

TEST(NodeRecord, PlaceholderAndEndNodesHaveNoAttributeBlock) {
  ObjectHandle group = MakeNode(144, kGroupNode);
  ObjectHandle placeholder = NewPlaceholderNode();
  ObjectHandle end = NewEndNode(group);
  ASSERT_TRUE(group && placeholder && end);
  EXPECT_EQ(GetNodeSize(placeholder), kNodeHeaderSize);
  EXPECT_EQ(GetNodeType(placeholder), kPlaceholderNode);
  EXPECT_EQ(GetNodeState(placeholder), 0);
  EXPECT_EQ(GetNodeSize(end), kEndNodeSize);
  EXPECT_EQ(GetNodeType(end), kEndNode);
  EXPECT_EQ(GetNodeState(end), 0);
  EXPECT_EQ(int32_t(NodeOf(end)->fRefNumber), 0);
  EXPECT_EQ(GetEndNodeOwner(end), group);
  EXPECT_EQ(HGetState(end) & kHandleLockedBit, kHandleLockedBit);
  EXPECT_FALSE(HasAttributeBlock(placeholder));
  EXPECT_FALSE(HasAttributeBlock(end));
  EXPECT_TRUE(HasAttributeBlock(group));
  for (ObjectHandle h : {group, placeholder, end}) DisposeHandle(h);
}

TEST(NodeRecord, CreationFailsCleanlyWhenMemoryIsShort) {
  ClearMemErrorFlag();
  long budget = GetMemoryBudget();
  SetMemoryBudget(GetBytesInUse() + 100);
  ObjectHandle h = reinterpret_cast<ObjectHandle>(1);
  NewObjectNode(144, kGroupNode, true, &h);
  SetMemoryBudget(budget);
  EXPECT_EQ(h, nullptr);
  EXPECT_TRUE(GetMemErrorFlag());
  ClearMemErrorFlag();
}

}  // namespace
