#include "model/objects/ObjectLists.h"

#include "foundation/memory/HandleMemory.h"
#include "foundation/platform/UserLog.h"
#include "model/objects/NodeHolds.h"
#include "model/objects/ObjectModelHooks.h"
#include "model/objects/ObjectProperties.h"
#include "model/objects/ObjectTestSupport.h"
#include "model/objects/Walkers.h"
#include "model/undo/UndoSystem.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <random>

using namespace objtest;

namespace {

// Runs a block with the free memory held below the allocation reserve, so
// that every checked allocation fails.
template <class F>
void WithMemoryShort(F&& f) {
  long budget = GetMemoryBudget();
  SetMemoryBudget(GetBytesInUse() + 100);
  f();
  SetMemoryBudget(budget);
  ClearMemErrorFlag();
}

class ObjectListsTest : public ::testing::Test {
 protected:
  void TearDown() override {
    DiscardUndoHistory();
    ClearMemErrorFlag();
  }
};

TEST_F(ObjectListsTest, InsertPositions) {
  TestDocument doc(1);
  ObjectHandle layer = doc.layers[0];
  ObjectHandle end = GetNodeLastChild(layer);
  ASSERT_TRUE(IsEndNode(end));
  ObjectHandle a = MakeLine(), b = MakeLine(), c = MakeLine(), d = MakeLine();

  EXPECT_TRUE(InsertObject(a, kInsertLastChild, layer));
  EXPECT_TRUE(InsertObject(b, kInsertFirstChild, layer));
  EXPECT_TRUE(InsertObject(c, kInsertAfter, end));  // after an end node: before it
  EXPECT_TRUE(InsertObject(d, kInsertBefore, a));
  EXPECT_EQ(ListOf(GetNodeFirstChild(layer)), (std::vector<ObjectHandle>{b, d, a, c, end}));
  EXPECT_EQ(GetNodeLastChild(layer), end);
  EXPECT_TRUE(CheckTree(doc.header).empty());

  // Attached lists: an empty list becomes the chain, then first and last.
  ObjectHandle r1 = Make(kTagNode, 60), r2 = Make(kTagNode, 60), r3 = Make(kTagNode, 60);
  EXPECT_TRUE(InsertObject(r1, kInsertLastAttached, a));
  EXPECT_EQ(GetNodeAuxList(a), r1);
  EXPECT_EQ(GetNodeOwner(r1), a);
  EXPECT_EQ(GetNodeLink(r1) & kLinkOwnerMask, kLinkInAuxList);
  EXPECT_TRUE(InsertObject(r2, kInsertFirstAttached, a));
  EXPECT_TRUE(InsertObject(r3, kInsertLastAttached, a));
  EXPECT_EQ(ListOf(GetNodeAuxList(a)), (std::vector<ObjectHandle>{r2, r1, r3}));
  EXPECT_TRUE(CheckTree(doc.header).empty());

  // Refusals: null, self, a non-container for child positions, a container
  // into its own child list.
  ObjectHandle g = MakeGroup(), inner = MakeLine();
  InsertObject(g, kInsertLastChild, layer);
  InsertObject(inner, kInsertLastChild, g);
  EXPECT_FALSE(InsertObject(nullptr, kInsertBefore, a));
  EXPECT_FALSE(InsertObject(a, kInsertBefore, nullptr));
  EXPECT_FALSE(InsertObject(a, kInsertBefore, a));
  EXPECT_FALSE(InsertObject(b, kInsertLastChild, a));
  EXPECT_FALSE(InsertObject(g, kInsertLastChild, g));
  EXPECT_FALSE(InsertObject(g, kInsertAfter, inner));
  EXPECT_FALSE(InsertObject(g, kInsertFirstAttached, inner));
  EXPECT_FALSE(InsertObject(b, short(9), a));
  // A refused move leaves the node where it was.
  EXPECT_EQ(GetParentObject(b), layer);
  EXPECT_EQ(GetParentObject(g), layer);
  EXPECT_TRUE(CheckTree(doc.header).empty());
}

TEST_F(ObjectListsTest, ActiveContainerPosition) {
  TestDocument doc(2);
  ObjectHandle a = MakeLine();
  EXPECT_TRUE(InsertObject(a, kInsertActiveContainer, nullptr));
  EXPECT_EQ(GetParentObject(a), doc.layers[0]);
  EXPECT_EQ(GetNodeNext(a), GetNodeLastChild(doc.layers[0]));

  ObjectHandle g = MakeGroup();
  InsertObject(g, kInsertLastChild, doc.layers[1]);
  doc.record.fContainerEditing = 1;
  doc.record.fEditedContainer = g;
  ObjectHandle b = MakeLine();
  EXPECT_TRUE(InsertObject(b, kInsertActiveContainer, nullptr));
  EXPECT_EQ(GetParentObject(b), g);
  // With a target, position 6 is position 0.
  ObjectHandle c = MakeLine();
  EXPECT_TRUE(InsertObject(c, kInsertActiveContainer, a));
  EXPECT_EQ(GetNodeNext(c), a);

  // Without a current window nothing is inserted.
  gCurrentDocWindowIndex = 0;
  ObjectHandle d = MakeLine();
  EXPECT_FALSE(InsertObject(d, kInsertActiveContainer, nullptr));
  gCurrentDocWindowIndex = 1;
  EXPECT_TRUE(CheckTree(doc.header).empty());
  DisposeObjectNode(d);
}

TEST_F(ObjectListsTest, InsertObjectListMovesAttachedChainButContainerChildAlone) {
  TestDocument doc(2);
  ObjectHandle src = doc.layers[0], dst = doc.layers[1];
  ObjectHandle a = MakeLine(), b = MakeLine(), c = MakeLine();
  for (ObjectHandle h : {a, b, c}) InsertObject(h, kInsertLastChild, src);
  ObjectHandle srcEnd = GetNodeLastChild(src);

  // A container child moves alone; the source keeps its end node.
  EXPECT_TRUE(InsertObjectList(b, kInsertLastChild, dst));
  EXPECT_EQ(ListOf(GetNodeFirstChild(src)), (std::vector<ObjectHandle>{a, c, srcEnd}));
  EXPECT_EQ(GetNodeLastChild(src), srcEnd);
  EXPECT_EQ(GetParentObject(b), dst);
  EXPECT_EQ(GetNodeNext(b), GetNodeLastChild(dst));

  // An attached-list node moves with every node after it.
  ObjectHandle r[4];
  for (ObjectHandle& h : r) {
    h = Make(kTagNode, 60);
    InsertObject(h, kInsertLastAttached, a);
  }
  EXPECT_TRUE(InsertObjectList(r[1], kInsertLastAttached, c));
  EXPECT_EQ(ListOf(GetNodeAuxList(a)), (std::vector<ObjectHandle>{r[0]}));
  EXPECT_EQ(ListOf(GetNodeAuxList(c)), (std::vector<ObjectHandle>{r[1], r[2], r[3]}));
  // InsertObject of a linked node moves only the node.
  EXPECT_TRUE(InsertObject(r[2], kInsertLastAttached, a));
  EXPECT_EQ(ListOf(GetNodeAuxList(c)), (std::vector<ObjectHandle>{r[1], r[3]}));
  EXPECT_EQ(ListOf(GetNodeAuxList(a)), (std::vector<ObjectHandle>{r[0], r[2]}));
  // Moving a chain next to one of its own nodes is refused and changes nothing.
  EXPECT_FALSE(InsertObjectList(r[1], kInsertAfter, r[3]));
  EXPECT_EQ(ListOf(GetNodeAuxList(c)), (std::vector<ObjectHandle>{r[1], r[3]}));
  EXPECT_TRUE(CheckTree(doc.header).empty());
}

TEST_F(ObjectListsTest, FailedEndNodeStillInsertsInPlace) {
  ObjectHandle g = Make(kGroupNode, kGroupSize);  // no end node yet
  ObjectHandle a = MakeLine(), b = MakeLine(), c = MakeLine();
  WithMemoryShort([&] {
    EXPECT_FALSE(EnsureContainerEndNode(g));
    EXPECT_TRUE(InsertObject(a, kInsertLastChild, g));  // empty: the chain is the list
    EXPECT_TRUE(InsertObject(b, kInsertLastChild, g));  // after the last child
    EXPECT_TRUE(InsertObject(c, kInsertFirstChild, g)); // before the first child
  });
  EXPECT_EQ(ListOf(GetNodeFirstChild(g)), (std::vector<ObjectHandle>{c, a, b}));
  EXPECT_EQ(GetNodeLastChild(g), b);
  EXPECT_TRUE(CheckTree(g).empty());
  // Later the end node is added after the last child.
  EXPECT_TRUE(EnsureContainerEndNode(g));
  EXPECT_TRUE(IsEndNode(GetNodeLastChild(g)));
  EXPECT_EQ(GetNodePrev(GetNodeLastChild(g)), b);
  EXPECT_TRUE(CheckTree(g).empty());
  DisposeObjectTree(g);
}

TEST_F(ObjectListsTest, UnlinkKeepsOwnerFieldsRight) {
  ObjectHandle g = MakeGroup();
  ObjectHandle a = MakeLine(), b = MakeLine(), c = MakeLine();
  for (ObjectHandle h : {a, b, c}) InsertObject(h, kInsertLastChild, g);
  ObjectHandle cursor = b;
  EXPECT_EQ(UnlinkObjectAdvancing(b, 0, &cursor), b);
  EXPECT_EQ(cursor, c);
  EXPECT_EQ(GetNodeOwner(b), nullptr);
  EXPECT_EQ(GetNodeLink(b) & kLinkOwnerMask, 0);
  EXPECT_EQ(UnlinkObject(nullptr), nullptr);
  // A range that ends at the end node takes it along; fLastChild follows.
  ObjectHandle end = GetNodeLastChild(g);
  UnlinkToEndOfList(c, nullptr);
  EXPECT_EQ(ListOf(c), (std::vector<ObjectHandle>{c, end}));
  EXPECT_EQ(GetNodeLastChild(g), a);
  EXPECT_TRUE(CheckTree(g).empty());
  UnlinkObject(a);
  EXPECT_EQ(GetNodeFirstChild(g), nullptr);
  EXPECT_EQ(GetNodeLastChild(g), nullptr);
  for (ObjectHandle h : {a, b, c, end, g}) DisposeObjectTree(h);
}

TEST_F(ObjectListsTest, DeleteObjectListOnFirstChildRemovesEndNodeToo) {
  long before = GetBytesInUse();
  {
    ObjectHandle g = MakeGroup();
    for (int i = 0; i < 3; ++i) InsertObject(MakeGroup(), kInsertLastChild, g);
    InsertObject(MakeLine(), kInsertLastChild, GetNodeFirstChild(g));
    ObjectHandle head = GetNodeFirstChild(g);
    DeleteObjectList(&head);
    EXPECT_EQ(head, nullptr);
    EXPECT_EQ(GetNodeFirstChild(g), nullptr);
    EXPECT_EQ(GetNodeLastChild(g), nullptr);
    DeleteObjectEx(&g, false);
    EXPECT_EQ(g, nullptr);
  }
  EXPECT_EQ(GetBytesInUse(), before);
}

TEST_F(ObjectListsTest, DeletionWithUndoKeepsTopLevelObjectForThePrimitive) {
  TestDocument doc(1);
  ObjectHandle layer = doc.layers[0];
  ObjectHandle g = MakeGroup(), inner = MakeLine(), x = MakeLine();
  InsertObject(g, kInsertLastChild, layer);
  InsertObject(inner, kInsertLastChild, g);
  InsertObject(x, kInsertLastChild, layer);
  long before = GetBytesInUse();

  BeginUndoEvent(1, 0);
  ObjectHandle victim = g;
  DeleteObject(&victim);
  EXPECT_EQ(victim, nullptr);
  // The placeholder marks its place; the group is kept, held by the primitive.
  ObjectHandle placeholder = GetNodeFirstChild(layer);
  EXPECT_EQ(GetNodeType(placeholder), kPlaceholderNode);
  EXPECT_EQ(GetNodeNext(placeholder), x);
  EXPECT_TRUE(IsLiveHandle(g));
  EXPECT_TRUE(IsLiveHandle(inner));
  EXPECT_EQ(GetObjectNodeHoldCount(g), 1);
  EXPECT_TRUE(NodeLinkHas(g, kLinkUndoHeld));
  EXPECT_EQ(CountUndoPrimitives(), 1u);

  // A node inside the group gets no placeholder and no primitive of its own.
  ObjectHandle y = MakeGroup(), yInner = MakeLine();
  InsertObject(y, kInsertLastChild, layer);
  InsertObject(yInner, kInsertLastChild, y);
  ObjectHandle v2 = yInner;
  DeleteObject(&v2);
  EXPECT_EQ(CountUndoPrimitives(), 1u);
  EXPECT_EQ(ListOf(GetNodeFirstChild(y)).size(), 1u);  // only the end node
  EndUndoEvent();
  EXPECT_TRUE(CheckTree(doc.header).empty());

  // Discarding the event disposes the group and takes the placeholder out.
  ObjectHandle del = y;
  DeleteObjectEx(&del, false);
  DiscardUndoHistory();
  EXPECT_EQ(GetNodeFirstChild(layer), x);
  EXPECT_LT(GetBytesInUse(), before);
  EXPECT_TRUE(CheckTree(doc.header).empty());
}

TEST_F(ObjectListsTest, DisposingAHeldNodeDefersItAndLogs) {
  ResetUserLogForTesting();
  gLoggingOn = 1;
  gBufferLogMessages = 1;
  gLoggingLevel = 10;
  TestDocument doc(1);  // a primitive records, and holds its nodes, only in a document window
  ObjectHandle g = MakeGroup(), a = MakeLine();
  InsertObject(a, kInsertLastChild, g);
  InsertObject(g, kInsertLastChild, doc.layers[0]);
  {
    // Members are recorded through their container: the primitive holds g.
    auto prim = std::make_unique<TUndoSwapPrimitive>(TUndoSwapPrimitive::kChanged, g, nullptr);
    ObjectHandle del = g;
    DeleteObjectEx(&del, false);  // frees a, but g is still held
    EXPECT_FALSE(IsLiveHandle(a));
    EXPECT_TRUE(IsLiveHandle(g));
    EXPECT_TRUE(IsObjectNodeDisposalPending(g));
    EXPECT_EQ(GetNodeOwner(g), nullptr);
    EXPECT_EQ(GetNodeNext(g), nullptr);
    bool logged = false;
    for (const TLogBufferEntry& e : GetBufferedLogLines())
      logged |= e.line.find("Beta Undo Alert 6 - object type 11") != std::string::npos;
    EXPECT_TRUE(logged);
  }
  EXPECT_FALSE(IsLiveHandle(g));
  ResetUserLogForTesting();
}

TEST_F(ObjectListsTest, WalkCallbackMayDeleteTheNodeItIsOffered) {
  long before = GetBytesInUse();
  ObjectHandle g = MakeGroup();
  ObjectHandle n[4];
  for (ObjectHandle& h : n) {
    h = MakeLine();
    InsertObject(h, kInsertLastChild, g);
  }
  struct Data {
    ObjectHandle victim;
    int offered = 0;
    bool liveDuringCallback = true;
  } data{n[1]};
  auto cb = [](ObjectHandle h, void* p) {
    auto* d = static_cast<Data*>(p);
    ++d->offered;
    if (h == d->victim) {
      ObjectHandle del = h;
      DeleteObjectEx(&del, false);
      d->liveDuringCallback = IsLiveHandle(h) && GetNodeType(h) == kLineNode;
    }
    return false;
  };
  WalkObjectList(GetNodeFirstChild(g), 0, true, cb, &data, false, false);
  EXPECT_TRUE(data.liveDuringCallback);
  EXPECT_EQ(data.offered, 2);  // the deleted node's links lead nowhere
  EXPECT_FALSE(IsLiveHandle(n[1]));
  EXPECT_EQ(ListOf(GetNodeFirstChild(g)).size(), 4u);  // three lines and the end node
  EXPECT_TRUE(CheckTree(g).empty());
  DeleteObjectEx(&g, false);
  EXPECT_EQ(GetBytesInUse(), before);
}

TEST_F(ObjectListsTest, DisposingALinkedNodeTakesItOut) {
  ObjectHandle g = MakeGroup();
  ObjectHandle a = MakeLine(), b = MakeLine(), c = MakeLine();
  for (ObjectHandle h : {a, b, c}) InsertObject(h, kInsertLastChild, g);
  ObjectHandle r1 = Make(kTagNode, 60), r2 = Make(kTagNode, 60);
  InsertObject(r1, kInsertLastAttached, g);
  InsertObject(r2, kInsertLastAttached, g);
  DisposeObjectTree(b);
  DisposeObjectNode(a);
  DisposeObjectNode(r1);
  EXPECT_EQ(ListOf(GetNodeFirstChild(g)).size(), 2u);  // c and the end node
  EXPECT_EQ(GetNodeFirstChild(g), c);
  EXPECT_EQ(GetNodeAuxList(g), r2);
  EXPECT_TRUE(CheckTree(g).empty());
  DisposeObjectTree(g);
}

// Nesting read from a damaged document can be very deep: disposal and walks
// must not exhaust the stack.
TEST_F(ObjectListsTest, DeepNestingIsDisposedAndWalkedSafely) {
  long before = GetBytesInUse();
  ObjectHandle inner = MakeLine();
  for (int i = 0; i < 50000; ++i) {
    ObjectHandle outer = Make(kGroupNode, kGroupSize);
    ASSERT_TRUE(InsertObject(inner, kInsertLastChild, outer));
    inner = outer;
  }
  int visited = 0;
  auto count = [](ObjectHandle, void* p) {
    ++*static_cast<int*>(p);
    return false;
  };
  WalkObjectList(inner, 0, true, count, &visited, true, false);
  EXPECT_GT(visited, 1000);
  EXPECT_LT(visited, 5000);
  DeleteObjectEx(&inner, false);
  EXPECT_EQ(GetBytesInUse(), before);
}

TEST_F(ObjectListsTest, LinkIntoObjectListAndMerge) {
  ObjectHandle head = nullptr;
  ObjectHandle v[6];
  for (int i = 0; i < 6; ++i) {
    v[i] = MakeLine();
    NodeOf(v[i])->fRefNumber = i;
  }
  // a: 0 2 4, b: 1 3 5
  for (int i : {2, 4}) LinkIntoObjectList(v[i], true, &head);
  LinkIntoObjectList(v[0], false, &head);
  ObjectHandle headB = nullptr;
  for (int i : {1, 3, 5}) LinkIntoObjectList(v[i], true, &headB);
  EXPECT_EQ(ListOf(head), (std::vector<ObjectHandle>{v[0], v[2], v[4]}));
  auto byRef = [](ObjectHandle a, ObjectHandle b, void*) { return NodeOf(a)->fRefNumber < NodeOf(b)->fRefNumber; };
  ObjectHandle merged = MergeSortedObjectLists(head, headB, byRef, nullptr);
  EXPECT_EQ(ListOf(merged), (std::vector<ObjectHandle>{v[0], v[1], v[2], v[3], v[4], v[5]}));
  ObjectHandle prev = nullptr;
  for (ObjectHandle h : ListOf(merged)) {
    EXPECT_EQ(GetNodePrev(h), prev);
    EXPECT_EQ(GetNodeLink(h) & kLinkOwnerMask, 0);
    prev = h;
  }
  DeleteObjectList(&merged);
}

std::map<int32_t, ObjectHandle> gRefs;

TEST_F(ObjectListsTest, DeferredDeleteRunsWhenTheEventEnds) {
  TestDocument doc(1);
  ObjectModelHooks().refNumberToHandle = [](int32_t ref) {
    auto it = gRefs.find(ref);
    return it == gRefs.end() ? ObjectHandle(nullptr) : it->second;
  };
  ObjectHandle keeper = MakeLine(), doomed = MakeLine(), placeholder = Make(kPlaceholderNode, 40);
  for (ObjectHandle h : {keeper, doomed, placeholder}) InsertObject(h, kInsertLastChild, doc.layers[0]);
  gRefs = {{1, keeper}, {2, doomed}, {3, placeholder}};
  ObjectHandle rec = Make(kKeyedAssociationNode, kKeyedEntriesOffset + 3 * kKeyedEntrySize);
  WriteNodeField(rec, kKeyedCountOffset, int16_t(3));
  const int16_t keys[3] = {5, 4, 5};
  const int32_t values[3] = {7, 7, 8};
  for (int i = 0; i < 3; ++i) SetKeyedEntry(rec, i, keys[i], values[i]);
  InsertObject(rec, kInsertFirstAttached, keeper);

  BeginUndoEvent(1, 0);
  auto dd = std::make_unique<DeferredDelete>();
  dd->AddEntryRemoval(1, 7);
  dd->AddEntryRemoval(3, 7);   // a placeholder is passed over
  dd->AddEntryRemoval(99, 7);  // no such object
  dd->AddDeletion(2);
  dd->AddDeletion(98);
  RegisterUndoEndEventCallback(std::move(dd));
  EXPECT_EQ(GetKeyedEntryCount(rec), 3);  // nothing happens before the event ends
  EndUndoEvent();

  EXPECT_EQ(GetKeyedEntryCount(rec), 1);
  EXPECT_EQ(FindKeyedValue(keeper, 5), 8);
  EXPECT_EQ(GetParentObject(doomed), nullptr);  // deleted, kept by its primitive
  EXPECT_EQ(CountUndoPrimitives(), 2u);      // keeper changed, doomed deleted
  EXPECT_TRUE(CheckTree(doc.header).empty());
  ObjectModelHooks() = TObjectModelHooks{};
  gRefs.clear();
}

TEST_F(ObjectListsTest, KeyedReferencesAreCleanedUpOnDelete) {
  static std::vector<ObjectHandle> resets;
  static bool slabLike = true;
  TObjectModelHooks& hooks = ObjectModelHooks();
  hooks.refNumberToHandle = [](int32_t ref) {
    auto it = gRefs.find(ref);
    return it == gRefs.end() ? ObjectHandle(nullptr) : it->second;
  };
  hooks.resetObjectViaPlugin = [](ObjectHandle h) { resets.push_back(h); };
  hooks.isSlabLikePluginObject = [](ObjectHandle) { return slabLike; };
  TestDocument doc(1);
  auto keyed = [](ObjectHandle owner, std::vector<std::pair<int16_t, int32_t>> entries) {
    ObjectHandle r = Make(kKeyedAssociationNode, kKeyedEntriesOffset + long(entries.size()) * kKeyedEntrySize);
    WriteNodeField(r, kKeyedCountOffset, int16_t(entries.size()));
    for (size_t i = 0; i < entries.size(); ++i) SetKeyedEntry(r, int(i), entries[i].first, entries[i].second);
    InsertObject(r, kInsertFirstAttached, owner);
    return r;
  };

  ObjectHandle dependant = MakeLine(), plain = MakeLine();
  InsertObject(dependant, kInsertLastChild, doc.layers[0]);
  gRefs = {{50, dependant}};
  keyed(plain, {{5, 50}, {6, 1}});
  EXPECT_TRUE(CleanUpKeyedReferencesOnDelete(plain));  // key 6: it has dependants
  EXPECT_EQ(resets, std::vector<ObjectHandle>{dependant});
  SetUndoOption(16);
  resets.clear();
  ObjectHandle other = MakeLine();
  keyed(other, {{5, 50}});
  EXPECT_FALSE(CleanUpKeyedReferencesOnDelete(other));
  EXPECT_TRUE(resets.empty());  // undo option 16 holds the reset back
  ClearUndoOption(16);

  // A slab-like plug-in object lets go of the walls bound to it.
  ObjectHandle slab = Make(kPluginObjectNode, 300);
  NodeOf(slab)->fRefNumber = 70;
  ObjectHandle wall1 = Make(kWallNode, 200), wall2 = Make(kWallNode, 200), wall3 = Make(kRoundWallNode, 200);
  for (ObjectHandle h : {slab, wall1, wall2, wall3}) InsertObject(h, kInsertLastChild, doc.layers[0]);
  gRefs[71] = wall1;
  gRefs[72] = wall2;
  gRefs[73] = wall3;
  keyed(slab, {{8, 71}, {8, 72}, {8, 73}});
  ObjectHandle rec1 = keyed(wall1, {{8, 70}});
  keyed(wall2, {{8, 70}, {4, 9}});
  keyed(wall3, {{8, 70}});
  SetObjectSelected(wall3, true);  // selected and unlocked: passed over
  ObjectHandle victim = slab;
  BeginUndoEvent(1, 0);
  DeleteObject(&victim);
  EndUndoEvent();
  EXPECT_FALSE(IsLiveHandle(rec1) && GetNodeType(rec1) == kKeyedAssociationNode);  // emptied and deleted
  EXPECT_EQ(GetNodeAuxList(wall1), nullptr);
  EXPECT_EQ(FindKeyedValue(wall2, 8), 0);
  EXPECT_EQ(FindKeyedValue(wall2, 4), 9);
  EXPECT_EQ(FindKeyedValue(wall3, 8), 70);
  EXPECT_EQ(CountUndoPrimitives(), 3u);  // two walls changed, the slab deleted
  EXPECT_TRUE(CheckTree(doc.header).empty());
  DeleteObjectEx(&other, false);
  DeleteObjectEx(&plain, false);
  ObjectModelHooks() = TObjectModelHooks{};
  gRefs.clear();
}

// Many random operations over a document; the link invariants are checked
// after every step, and every node is accounted for.
TEST_F(ObjectListsTest, RandomOperationsKeepInvariants) {
  // The undo system keeps one reserve block for the whole process from the
  // first document on; make it before counting.
  { TestDocument warmUp(1); }
  long before = GetBytesInUse();
  {
    TestDocument doc(3);
    std::mt19937 rng(20261217);
    auto pick = [&](size_t n) { return size_t(std::uniform_int_distribution<size_t>(0, n - 1)(rng)); };
    std::vector<ObjectHandle> freeNodes;  // free single nodes (with their subtrees)
    int linkedCount = 0, deletedCount = 0, maxDepth = 0;

    auto reachable = [&] {
      std::set<ObjectHandle> seen;
      CheckTree(doc.header, seen);
      return std::vector<ObjectHandle>(seen.begin(), seen.end());
    };
    auto movable = [&](ObjectHandle h) {
      return h != doc.header && !IsEndNode(h) && GetNodeType(h) != kLayerNode;
    };

    for (int step = 0; step < 3000; ++step) {
      SCOPED_TRACE(step);
      std::vector<ObjectHandle> inDoc = reachable();
      int op = int(pick(10));
      if (op <= 1 || freeNodes.empty()) {
        // New nodes join the free pool.
        ObjectHandle h = pick(3) == 0 ? (pick(2) ? MakeGroup() : Make(kGroupNode, kGroupSize)) : MakeLine();
        if (pick(4) == 0) InsertObject(Make(kTagNode, 60), kInsertLastAttached, h);
        freeNodes.push_back(h);
      } else if (op <= 4) {
        // Insert a free node or move a linked one.
        bool fromPool = pick(2) == 0;
        ObjectHandle node = fromPool ? freeNodes[pick(freeNodes.size())] : inDoc[pick(inDoc.size())];
        ObjectHandle target = inDoc[pick(inDoc.size())];
        short pos = short(pick(6));
        if (!movable(node)) continue;
        if ((pos == kInsertBefore || pos == kInsertAfter) && target == doc.header) continue;
        bool linked = pick(2) ? InsertObject(node, pos, target) : InsertObjectList(node, pos, target);
        if (linked && fromPool) freeNodes.erase(std::find(freeNodes.begin(), freeNodes.end(), node));
        linkedCount += linked;
        int depth = 0;
        for (ObjectHandle p = node; linked && p; p = GetNodeOwner(p)) ++depth;
        maxDepth = std::max(maxDepth, depth);
      } else if (op <= 6) {
        // Unlink a node into the free pool.
        ObjectHandle node = inDoc[pick(inDoc.size())];
        if (!movable(node) || GetNodeOwner(node) == nullptr) continue;
        UnlinkObject(node);
        freeNodes.push_back(node);
      } else if (op == 7) {
        // Delete a linked or a free node without undo.
        if (pick(2)) {
          ObjectHandle node = inDoc[pick(inDoc.size())];
          if (!movable(node) || GetNodeType(node) == kLayerNode) continue;
          DeleteObjectEx(&node, false);
          ++deletedCount;
        } else {
          size_t i = pick(freeNodes.size());
          ObjectHandle node = freeNodes[i];
          freeNodes.erase(freeNodes.begin() + long(i));
          DeleteObjectEx(&node, false);
        }
      } else if (op == 8) {
        // Delete a whole attached list.
        ObjectHandle node = inDoc[pick(inDoc.size())];
        ObjectHandle head = GetNodeAuxList(node);
        DeleteObjectList(&head);
        EXPECT_EQ(GetNodeAuxList(node), nullptr);
      } else {
        // A walk that unlinks every third node it meets into the pool.
        struct W {
          std::vector<ObjectHandle>* pool;
          int n = 0;
        } w{&freeNodes};
        auto cb = [](ObjectHandle h, void* p) {
          auto* d = static_cast<W*>(p);
          if (++d->n % 3 == 0 && !IsEndNode(h) && GetNodeType(h) != kLayerNode && GetNodeOwner(h)) {
            UnlinkObject(h);
            d->pool->push_back(h);
          }
          return false;
        };
        WalkObjectList(GetNodeFirstChild(doc.layers[pick(doc.layers.size())]), 0, pick(2) == 0, cb, &w, true,
                       true);
      }

      std::set<ObjectHandle> seen;
      std::vector<std::string> faults = CheckTree(doc.header, seen);
      for (ObjectHandle f : freeNodes) {
        auto more = CheckTree(f, seen);
        faults.insert(faults.end(), more.begin(), more.end());
      }
      ASSERT_TRUE(faults.empty()) << faults.front();
      for (ObjectHandle layer : doc.layers) ASSERT_EQ(GetParentObject(layer), doc.header);
    }
    // The run really moved, nested and deleted nodes.
    EXPECT_GT(linkedCount, 300);
    EXPECT_GT(deletedCount, 30);
    EXPECT_GE(maxDepth, 4);
    for (ObjectHandle f : freeNodes) DeleteObjectEx(&f, false);
  }
  EXPECT_EQ(GetBytesInUse(), before);
}

}  // namespace
