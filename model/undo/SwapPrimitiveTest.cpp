#include "model/undo/SwapPrimitive.h"

#include "foundation/memory/HandleMemory.h"
#include "foundation/platform/UserLog.h"
#include "model/bounds/BoundsCalculator.h"
#include "model/objects/NodeHolds.h"
#include "model/objects/TypedCreators.h"
#include "model/objects/ObjectTestSupport.h"
#include "model/support/ObjectNames.h"
#include "model/undo/DocumentStatePrimitives.h"
#include "model/undo/MovePrimitive.h"
#include "model/undo/SelectionPrimitives.h"
#include "model/undo/NameTable.h"
#include "model/undo/UndoSystem.h"
#include "model/undo/UndoTestSupport.h"
#include "presentation/viewports/LayerCacheNotice.h"

#include <gtest/gtest.h>

#include <cstring>
#include <algorithm>
#include <functional>
#include <random>
#include <string>
#include <vector>

namespace {

using namespace objtest;
using namespace undotest;

// One node of a drawing as the comparison sees it: where it stands (depth and
// whether it hangs in a child or an attached list) and its bytes, with the
// fields that hold handle ids zeroed and the link word's undo bits masked.
// Placeholders are passed over: they only hold list positions.
struct NodeImage {
  int depth;
  bool attached;
  std::vector<unsigned char> bytes;
  bool operator==(const NodeImage&) const = default;
};

void Zero(std::vector<unsigned char>& b, size_t offset, size_t n) {
  if (offset + n <= b.size()) std::memset(b.data() + offset, 0, n);
}

void ImageList(ObjectHandle first, int depth, bool attached, std::vector<NodeImage>& out) {
  for (ObjectHandle h = first; h; h = GetNodeNext(h)) {
    const int type = GetNodeType(h);
    if (type == kPlaceholderNode || type == kRefTableNode || type == kNameTableNode) continue;
    std::vector<unsigned char> bytes(size_t(GetNodeSize(h)));
    std::memcpy(bytes.data(), *h, bytes.size());
    for (size_t off : {0u, 4u, 8u, 26u}) Zero(bytes, off, 4);
    if (HasChildList(h)) Zero(bytes, 88, 8);
    if (IsEndNode(h)) Zero(bytes, 40, 4);
    if (type == kLayerNode) Zero(bytes, size_t(kLayerChangeWordOffset), 2);  // cache bookkeeping
    bytes[31] &= 0x0F;  // link word, high byte: the undo bits
    out.push_back({depth, attached, std::move(bytes)});
    if (HasChildList(h)) ImageList(GetNodeFirstChild(h), depth + 1, false, out);
    ImageList(GetNodeAuxList(h), depth + 1, true, out);
  }
}

std::vector<NodeImage> Image(ObjectHandle root) {
  std::vector<NodeImage> out;
  ImageList(root, 0, false, out);
  return out;
}

// Every numbered node of the tree is the one its number finds.
std::vector<std::string> RefFaults(ObjectHandle root) {
  std::vector<std::string> faults;
  std::vector<ObjectHandle> nodes;
  CollectObjectTree(root, nodes);
  for (ObjectHandle h : nodes) {
    const int32_t r = NodeOf(h)->fRefNumber;
    if (r && GetNodeType(h) != kPlaceholderNode && RefNumberToHandle(r) != h)
      faults.push_back("number " + std::to_string(r) + " does not find its object");
  }
  return faults;
}

std::vector<std::pair<std::string, int32_t>> Names() {
  std::vector<std::pair<std::string, int32_t>> names;
  for (int32_t i = 1; i <= GetNameTableCount(); ++i) {
    PStr63 name;
    int32_t r = 0;
    GetNameTableEntry(i, name, &r);
    names.emplace_back(std::string(reinterpret_cast<const char*>(name.Data()) + 1, name.Length()), r);
  }
  return names;
}

int CountPlaceholders(ObjectHandle root) {
  std::vector<ObjectHandle> nodes;
  CollectObjectTree(root, nodes);
  int n = 0;
  for (ObjectHandle h : nodes) n += GetNodeType(h) == kPlaceholderNode;
  return n;
}

PStr63 LayerNameOf(ObjectHandle layer) {
  const unsigned char* p = reinterpret_cast<const unsigned char*>(*layer) + kLayerNameOffset;
  return PStr63(std::string(reinterpret_cast<const char*>(p + 1), std::min<size_t>(p[0], 63)).c_str());
}

// A drawing of two layers: layer 0 holds a, b and a group g with c and d,
// layer 1 holds e. Every object is selected (undo selects what it puts
// back), numbered, and a and g are named.
class SwapScenarioTest : public UndoFixture {
 public:
  void SetUp() override {
    UndoFixture::SetUp();
    if (HasFatalFailure()) return;
    a = Line(doc.layers[0]);
    b = Line(doc.layers[0]);
    g = MakeGroup();
    SetObjectSelected(g, true);
    InsertObject(g, kInsertLastChild, doc.layers[0]);
    c = Line(g);
    d = Line(g);
    e = Line(doc.layers[1]);
    ObjectHandle* all[] = {&a, &b, &g, &c, &d, &e};
    for (int i = 0; i < 6; ++i) {
      refs[i] = AssignObjectRefNumber(*all[i]);
      ASSERT_NE(refs[i], 0);
    }
    SetObjectName(PStr63("Alpha"), a);
    SetObjectName(PStr63("Group"), g);
    SetObjectName(PStr63("Member"), c);
    DiscardUndoHistory();  // the naming is not part of the scenarios
  }
  // A selected line with coordinates and bounds of its own, so that moves
  // come back exactly.
  ObjectHandle Line(ObjectHandle container) {
    ObjectHandle h = MakeLine(true);
    InsertObject(h, kInsertLastChild, container);
    const double v = double(++lines);
    WriteNodeField(h, kLineStartOffset, WorldPt(v, 2 * v));
    WriteNodeField(h, kLineEndOffset, WorldPt(v + 4, v - 3));
    RecalcObjectBounds(h);
    return h;
  }
  int lines = 0;
  static void Change(ObjectHandle h, double v) {
    const double bounds[4] = {v, v, v + 1, v + 1};
    WriteNodeField(h, offsetof(NodeRecord, fBounds), bounds);
  }
  void ExpectSame(const std::vector<NodeImage>& before, const char* when) {
    EXPECT_TRUE(Image(doc.header) == before) << when;
    EXPECT_EQ(CheckTree(doc.header), std::vector<std::string>{}) << when;
    EXPECT_EQ(RefFaults(doc.header), std::vector<std::string>{}) << when;
  }

  // Handles may change (a snapshot stands in for its object): finds the
  // objects again by their numbers.
  void Refind() {
    ObjectHandle* all[] = {&a, &b, &g, &c, &d, &e};
    for (int i = 0; i < 6; ++i) *all[i] = RefNumberToHandle(refs[i]);
  }

  ObjectHandle a = nullptr, b = nullptr, g = nullptr, c = nullptr, d = nullptr, e = nullptr;
  int32_t refs[6] = {};
};

TEST_F(SwapScenarioTest, ChangesUndoAndRedoToTheSameNodeLists) {
  struct Scenario {
    const char* name;
    std::function<void(SwapScenarioTest&)> run;
    int placeholdersAfterUndo;  // list positions held while undone
  } scenarios[] = {
      {"create",
       [](SwapScenarioTest& t) {
         ObjectHandle x = MakeLine(true);
         InsertObject(x, kInsertAfter, t.a);
         AssignObjectRefNumber(x);
         EXPECT_TRUE(AddAfterInsertUndo(x));
         SetObjectName(PStr63("New"), x);
       },
       1},
      {"change",
       [](SwapScenarioTest& t) {
         EXPECT_TRUE(AddBeforeChangeUndo(t.b));
         Change(t.b, 5);
         EXPECT_TRUE(AddBeforeChangeUndo(t.g));
         Change(t.g, 7);
         Change(t.c, 8);  // a member changes with its group's snapshot
       },
       0},
      {"move between layers",
       [](SwapScenarioTest& t) {
         EXPECT_TRUE(AddBeforeMoveUndo(t.e));
         InsertObject(t.e, kInsertFirstChild, t.doc.layers[0]);
         EXPECT_TRUE(AddAfterMoveUndo(t.e));
       },
       1},
      {"delete named",
       [](SwapScenarioTest& t) {
         ObjectHandle victim = t.a;
         DeleteObject(&victim);
       },
       0},
      {"delete a group with a named member",
       [](SwapScenarioTest& t) {
         ObjectHandle victim = t.g;
         DeleteObject(&victim);
         EXPECT_FALSE(NameTableContains(PStr63("Member")));
       },
       0},
      {"nested events of every kind",
       [](SwapScenarioTest& t) {
         ObjectHandle x = MakeLine(true);
         InsertObject(x, kInsertLastChild, t.doc.layers[1]);
         AddAfterInsertUndo(x);
         PushUndoNesting();
         BeginUndoEvent(2);
         AddBeforeChangeUndo(t.g);
         Change(t.d, 3);
         AddBeforeMoveUndo(t.b);
         InsertObject(t.b, kInsertLastChild, t.doc.layers[1]);
         AddAfterMoveUndo(t.b);
         EndUndoEvent();
         PopUndoNesting();
         ObjectHandle victim = t.e;
         DeleteObject(&victim);
         // A new object deleted in the same event leaves nothing behind.
         ObjectHandle y = MakeLine(true);
         InsertObject(y, kInsertLastChild, t.doc.layers[0]);
         AddAfterInsertUndo(y);
         DeleteObject(&y);
       },
       3},
      {"an inner event moving an object changed before it, and keeping the selection",
       [](SwapScenarioTest& t) {
         // The line moves, changes under a snapshot, and moves again in an
         // inner event: the second move must act on the line in the
         // drawing, never on the snapshot that the first move is handed.
         EXPECT_TRUE(AddUndoPrimitive(std::make_unique<TUndoMovePrimitive>(WorldPt(1, 1), t.b, true, false)));
         UndoRotateObjectEntry()(t.b, 0, WorldPt3(1, 1, 0), false, false);
         EXPECT_TRUE(AddBeforeChangeUndo(t.b));
         WriteNodeField(t.b, kLineStartOffset, WorldPt(1, 2));
         WriteNodeField(t.b, kLineEndOffset, WorldPt(5, 9));
         RecalcObjectBounds(t.b);
         PushUndoNesting();
         BeginUndoEvent(2);
         EXPECT_TRUE(AddUndoPrimitive(std::make_unique<TUndoMovePrimitive>(WorldPt(3, -4), t.b, true, false)));
         UndoRotateObjectEntry()(t.b, 0, WorldPt3(3, -4, 0), false, false);
         EXPECT_TRUE(AddUndoPrimitive(std::make_unique<TUndoSelectionPrimitive>(false, false)));
         EndUndoEvent();
         PopUndoNesting();
       },
       0},
  };
  for (const Scenario& s : scenarios) {
    SCOPED_TRACE(s.name);
    const std::vector<NodeImage> before = Image(doc.header);
    const auto namesBefore = Names();
    BeginUndoEvent(1);
    s.run(*this);
    EndUndoEvent();
    ASSERT_EQ(CurrentUndoManager()->EventCount(), 1u);
    const std::vector<NodeImage> after = Image(doc.header);
    const auto namesAfter = Names();
    EXPECT_FALSE(after == before);

    for (int round = 0; round < 2; ++round) {
      UndoLastEvent();
      ExpectSame(before, "after undo");
      EXPECT_EQ(Names(), namesBefore);
      EXPECT_EQ(CountPlaceholders(doc.header), s.placeholdersAfterUndo);
      RedoNextEvent();
      ExpectSame(after, "after redo");
      EXPECT_EQ(Names(), namesAfter);
    }
    // Undo once more and drop the event: what it kept is disposed, and the
    // placeholders that held positions go with it.
    UndoLastEvent();
    DiscardUndoHistory();
    ExpectSame(before, "after the undone event was discarded");
    EXPECT_EQ(CountPlaceholders(doc.header), 0);
    Refind();
  }
}

// Long runs of mixed events, undos and redos, with the history cut to a few
// events: every undo and redo must give back the node lists seen before.
TEST_F(SwapScenarioTest, RandomHistoriesReturnToEverySeenState) {
  UndoPreferences().fMaxNumberOfUndos = 4;
  std::mt19937 rng(20261217);
  auto pick = [&](int n) { return int(rng() % unsigned(n)); };
  auto topLevel = [&]() {
    std::vector<ObjectHandle> v;
    for (ObjectHandle layer : doc.layers)
      for (ObjectHandle h = GetNodeFirstChild(layer); h; h = GetNodeNext(h))
        if (GetNodeType(h) > 0 && GetNodeType(h) != kPlaceholderNode) v.push_back(h);
    return v;
  };
  auto place = [&](ObjectHandle h) {
    std::vector<ObjectHandle> targets = topLevel();
    targets.erase(std::remove(targets.begin(), targets.end(), h), targets.end());
    if (targets.empty() || pick(3) == 0)
      InsertObject(h, kInsertLastChild, doc.layers[size_t(pick(2))]);
    else
      InsertObject(h, pick(2) ? kInsertAfter : kInsertBefore, targets[size_t(pick(int(targets.size())))]);
  };
  // Lines with real coordinates and bounds, so that moves come back exactly.
  auto realLine = [&](ObjectHandle h) {
    const double v = double(pick(50));
    WriteNodeField(h, kLineStartOffset, WorldPt(v, v + 1));
    WriteNodeField(h, kLineEndOffset, WorldPt(v + 4, v - 2));
    RecalcObjectBounds(h);
  };
  for (ObjectHandle h : {a, b, c, d, e}) realLine(h);
  // Layers with names of their own, by which layer primitives find them.
  for (size_t i = 0; i < doc.layers.size(); ++i) {
    const PStr63 name(("Layer " + std::to_string(i + 1)).c_str());
    std::memcpy(static_cast<char*>(*doc.layers[i]) + kLayerNameOffset, name.Data(), name.Length() + 1u);
  }
  RecalcObjectBounds(g);
  std::vector<std::vector<NodeImage>> images{Image(doc.header)};
  size_t done = 0;  // events now in the drawing
  int names = 0;
  for (int step = 0; step < 300; ++step) {
    SCOPED_TRACE(step);
    const int action = pick(6);
    TUndoManager* m = CurrentUndoManager();
    if (action == 0 && done > 0) {
      UndoLastEvent();
      --done;
      ASSERT_TRUE(Image(doc.header) == images[done]) << "undo";
    } else if (action == 1 && done + 1 < images.size()) {
      RedoNextEvent();
      ++done;
      ASSERT_TRUE(Image(doc.header) == images[done]) << "redo";
    } else {
      const size_t before = m->EventCount() - (images.size() - 1 - done);
      BeginUndoEvent(1);
      for (int op = 0, ops = 1 + pick(3); op < ops; ++op) {
        std::vector<ObjectHandle> objects = topLevel();
        const int kind = objects.empty() ? 0 : pick(7);
        ObjectHandle h = objects.empty() ? nullptr : objects[size_t(pick(int(objects.size())))];
        if (kind == 0) {
          ObjectHandle x = MakeLine(true);
          realLine(x);
          place(x);
          AssignObjectRefNumber(x);
          AddAfterInsertUndo(x);
          if (pick(2)) SetObjectName(PStr63(("N" + std::to_string(++names)).c_str()), x);
        } else if (kind == 1) {
          AddBeforeChangeUndo(h);
          Change(h, double(step));
        } else if (kind == 2) {
          AddBeforeMoveUndo(h);
          place(h);
          AddAfterMoveUndo(h);
        } else if (kind == 3) {
          DeleteObject(&h);
        } else if (kind == 4) {
          // A move kept as its offset, not as a copy.
          const WorldPt offset(double(pick(7) - 3), double(pick(7) - 3));
          AddUndoPrimitive(std::make_unique<TUndoMovePrimitive>(offset, h, true, false));
          UndoRotateObjectEntry()(h, 0, WorldPt3(offset.x, offset.y, 0), false, false);
        } else if (kind == 5) {
          // A layer's settings, found again by its name.
          ObjectHandle layer = doc.layers[size_t(pick(2))];
          const PStr63 name = LayerNameOf(layer);
          AddUndoPrimitive(std::make_unique<TUndoLayerPrimitive>(layer, name.Data()));
          WriteNodeField(layer, kLayerVisibilityOffset, int16_t(pick(3) - 1));
          WriteNodeField(layer, 520, uint8_t(step));
        } else {
          // The selection kept as it is (every object stays selected).
          AddUndoPrimitive(std::make_unique<TUndoSelectionPrimitive>(false, false));
        }
      }
      EndUndoEvent();
      images.resize(done + 1);
      images.push_back(Image(doc.header));
      ++done;
      // The oldest event fell off the front when the history was full.
      if (m->EventCount() == before) {
        images.erase(images.begin());
        --done;
      }
    }
    ASSERT_EQ(m->EventCount() + 1, images.size());
    ASSERT_EQ(CheckTree(doc.header), std::vector<std::string>{});
    ASSERT_EQ(RefFaults(doc.header), std::vector<std::string>{});
  }
  DiscardUndoHistory();
  ASSERT_TRUE(Image(doc.header) == images[done]);
  EXPECT_EQ(CountPlaceholders(doc.header), 0);
}

TEST_F(SwapScenarioTest, DiscardingDoneEventsKeepsTheDrawingAndFreesWhatTheyKept) {
  const long start = GetBytesInUse();
  BeginUndoEvent(1);
  AddBeforeChangeUndo(b);
  Change(b, 9);
  ObjectHandle victim = e;
  DeleteObject(&victim);
  EndUndoEvent();
  EXPECT_GT(GetBytesInUse(), start);  // b's snapshot, e and its placeholder
  const std::vector<NodeImage> after = Image(doc.header);
  DiscardUndoHistory();
  ExpectSame(after, "after the done event was discarded");
  EXPECT_EQ(CountPlaceholders(doc.header), 0);
  EXPECT_EQ(RefNumberToHandle(NodeOf(b)->fRefNumber), b);
  EXPECT_LT(GetBytesInUse(), start);  // e is gone for good
}

TEST_F(SwapScenarioTest, TrimmedEventsLetGoOfWhatTheyKept) {
  struct Case {
    int16_t limit;
    size_t kept;
  } cases[] = {{2, 2}, {1, 1}, {0, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.limit);
    ASSERT_TRUE(ResetWindowUndoManager(1));
    UndoPreferences().fMaxNumberOfUndos = c.limit;
    // Four events: a new object, a change, a move and a deletion.
    ObjectHandle x = Line(doc.layers[1]);
    BeginUndoEvent(1);
    AddAfterInsertUndo(x);
    EndUndoEvent();
    BeginUndoEvent(1);
    AddBeforeChangeUndo(b);
    Change(b, 12);
    EndUndoEvent();
    BeginUndoEvent(1);
    AddBeforeMoveUndo(x);
    InsertObject(x, kInsertFirstChild, doc.layers[0]);
    AddAfterMoveUndo(x);
    EndUndoEvent();
    const std::vector<NodeImage> beforeDelete = Image(doc.header);
    BeginUndoEvent(1);
    ObjectHandle victim = x;
    DeleteObject(&victim);
    EndUndoEvent();
    const std::vector<NodeImage> after = Image(doc.header);
    EXPECT_EQ(CurrentUndoManager()->EventCount(), c.kept);
    EXPECT_EQ(CheckTree(doc.header), std::vector<std::string>{});
    // Only the placeholders of kept events hold positions: the deletion's
    // and the old place of the move.
    EXPECT_EQ(CountPlaceholders(doc.header), int(c.kept));
    if (c.kept >= 1) {
      UndoLastEvent();
      ExpectSame(beforeDelete, "after undoing the deletion");
      RedoNextEvent();
    }
    DiscardUndoHistory();
    ExpectSame(after, "after the history was discarded");
    EXPECT_EQ(CountPlaceholders(doc.header), 0);
    Refind();
  }
}

TEST_F(SwapScenarioTest, EarlierPrimitivesNameTheSnapshotThatReplacedTheirObject) {
  // Event 1 moves b; event 2 changes it. Undoing event 2 puts b's snapshot
  // in its place, so event 1 must move the snapshot back, not the old node.
  BeginUndoEvent(1);
  AddBeforeMoveUndo(b);
  InsertObject(b, kInsertLastChild, doc.layers[1]);
  AddAfterMoveUndo(b);
  EndUndoEvent();
  const int32_t rb = refs[1];
  BeginUndoEvent(2);
  AddBeforeChangeUndo(b);
  Change(b, 4);
  EndUndoEvent();
  UndoLastEvent();
  ObjectHandle restored = RefNumberToHandle(rb);
  ASSERT_NE(restored, nullptr);
  EXPECT_NE(restored, b);
  UndoLastEvent();
  EXPECT_EQ(GetNodeOwner(RefNumberToHandle(rb)), doc.layers[0]);
  EXPECT_EQ(GetNodePrev(RefNumberToHandle(rb)), a);
  EXPECT_EQ(CheckTree(doc.header), std::vector<std::string>{});
}

TEST_F(SwapScenarioTest, ASnapshotOfATextKeepsItsOwnCharacters) {
  constexpr long kTextBlock = 196;
  ObjectHandle text = Make(kTextNode, 220, true);
  InsertObject(text, kInsertLastChild, doc.layers[0]);
  AssignObjectRefNumber(text);
  const int32_t r = NodeOf(text)->fRefNumber;
  Handle block = NewHandle(5);
  std::memcpy(*block, "Hello", 5);
  WriteNodeField(text, kTextBlock, HandleToId(block));

  BeginUndoEvent(1);
  AddBeforeChangeUndo(text);
  std::memcpy(*block, "World", 5);  // the text is edited in its block
  EndUndoEvent();
  UndoLastEvent();
  ObjectHandle restored = RefNumberToHandle(r);
  uint32_t id = 0;
  ASSERT_TRUE(ReadNodeField(restored, kTextBlock, &id));
  Handle restoredBlock = HandleFromId(id);
  ASSERT_NE(restoredBlock, nullptr);
  EXPECT_NE(restoredBlock, block);
  EXPECT_EQ(std::string(*restoredBlock, 5), "Hello");
  RedoNextEvent();
  ASSERT_TRUE(ReadNodeField(RefNumberToHandle(r), kTextBlock, &id));
  EXPECT_EQ(HandleFromId(id), block);
  DiscardUndoHistory();
  // Node disposal leaves text blocks to their owners.
  DisposeHandle(block);
  DisposeHandle(restoredBlock);
}

TEST_F(SwapScenarioTest, OrderViolationsAreRefused) {
  struct Case {
    const char* what;
    std::function<bool(SwapScenarioTest&)> run;  // answers whether the last primitive was kept
    const char* logged;
  } cases[] = {
      {"a second snapshot of the same object in one event",
       [](SwapScenarioTest& t) {
         AddBeforeChangeUndo(t.b);
         return AddBeforeChangeUndo(t.b);
       },
       nullptr},
      {"an insertion after another primitive for the object",
       [](SwapScenarioTest& t) {
         AddBeforeChangeUndo(t.b);
         return AddAfterInsertUndo(t.b);
       },
       nullptr},
      {"a snapshot of an object inserted in this event",
       [](SwapScenarioTest& t) {
         ObjectHandle x = t.Line(t.doc.layers[0]);
         AddAfterInsertUndo(x);
         return AddBeforeChangeUndo(x);
       },
       nullptr},
      {"a member of a container on its own",
       [](SwapScenarioTest& t) { return AddBeforeChangeUndo(t.c); }, nullptr},
      {"an insertion of an object that was modified earlier",
       [](SwapScenarioTest& t) {
         AddBeforeChangeUndo(t.b);
         EndUndoEvent();
         BeginUndoEvent(1);
         return AddAfterInsertUndo(t.b);
       },
       "Beta Undo Alert 2"},
  };
  for (const Case& c : cases) {
    ASSERT_TRUE(ResetWindowUndoManager(1));
    ResetUserLogForTesting();
    gLoggingOn = 1;
    gBufferLogMessages = 1;
    BeginUndoEvent(1);
    EXPECT_FALSE(c.run(*this)) << c.what;
    EndUndoEvent();
    if (c.logged) {
      EXPECT_TRUE(Logged(c.logged)) << c.what;
    }
    UndoLastEvent();  // undoing what was kept leaves a sound drawing
    EXPECT_EQ(CheckTree(doc.header), std::vector<std::string>{}) << c.what;
    DiscardUndoHistory();
    Refind();
    for (ObjectHandle h : {a, b, g, e}) NodeOf(h)->fLink &= 0x0FFF;  // a fresh start for the next case
  }

  // Anything after a deletion of the object is refused in the same event.
  BeginUndoEvent(1);
  TUndoSwapPrimitive deleting(TUndoSwapPrimitive::eBeforeDelete, e);
  ASSERT_TRUE(deleting.IsRecording());
  UnlinkObject(e);  // as the deletion would; the primitive disposes of it
  TUndoSwapPrimitive after(TUndoSwapPrimitive::eBeforeMove, e);
  EXPECT_FALSE(after.IsRecording());
  EndUndoEvent();
}

TEST_F(SwapScenarioTest, RefusedEntriesLeaveNoPlaceholderBehind) {
  // An object whose marks say it was deleted cannot be recorded again: the
  // refusal is logged and nothing of the attempt stays in the drawing.
  const int deleted = 3;
  struct Case {
    const char* what;
    std::function<void(SwapScenarioTest&)> run;
  } cases[] = {
      {"move", [](SwapScenarioTest& t) { EXPECT_FALSE(AddBeforeMoveUndo(t.b)); }},
      {"arrival", [](SwapScenarioTest& t) { EXPECT_FALSE(AddAfterMoveUndo(t.b)); }},
      {"deletion",
       [](SwapScenarioTest& t) {
         ObjectHandle victim = t.b;
         DeleteObject(&victim);  // without a primitive the object is disposed at once
         EXPECT_FALSE(IsLiveHandle(t.b) && GetNodeType(t.b) == kLineNode && GetNodeOwner(t.b));
       }},
  };
  for (const Case& c : cases) {
    ResetUserLogForTesting();
    gLoggingOn = 1;
    gBufferLogMessages = 1;
    SetObjectUndoMarks(b, &deleted);
    const long bytes = GetBytesInUse();
    BeginUndoEvent(1);
    c.run(*this);
    EndUndoEvent();
    EXPECT_EQ(CurrentUndoManager()->EventCount(), 0u) << c.what;
    EXPECT_EQ(CountPlaceholders(doc.header), 0) << c.what;
    EXPECT_EQ(CheckTree(doc.header), std::vector<std::string>{}) << c.what;
    EXPECT_TRUE(Logged("Beta Undo Alert 1 - object type 2")) << c.what;
    if (std::string(c.what) != "deletion") {
      EXPECT_EQ(GetBytesInUse(), bytes) << c.what;
      EXPECT_EQ(GetNodeLink(b) & kUndoMarkInEvent, 0) << c.what;  // not left marked as recorded
    }
  }
}

TEST_F(SwapScenarioTest, ANodeDisposedUnderItsPrimitiveIsNeverReached) {
  BeginUndoEvent(1);
  AddBeforeChangeUndo(b);
  Change(b, 2);
  EndUndoEvent();
  const std::vector<NodeImage> before = Image(doc.header);
  // Deleted without undo while the event still names it: the node is only
  // marked, since the primitive holds it.
  ObjectHandle victim = b;
  DeleteObjectEx(&victim, false);
  EXPECT_TRUE(IsLiveHandle(b));
  EXPECT_TRUE(IsObjectNodeDisposalPending(b));
  auto* swap = dynamic_cast<TUndoSwapPrimitive*>(CurrentUndoManager()->LastEvent()->fPrimitives[0].get());
  ASSERT_NE(swap, nullptr);
  EXPECT_FALSE(swap->CheckHandles());
  EXPECT_TRUE(Logged("FATAL: master pointer of TUndoSwapPrimitive currentObject is not in the handle table!"));

  const std::vector<NodeImage> afterDelete = Image(doc.header);
  UndoLastEvent();
  // The drawing stays as it was; only undo is lost, and the log says why.
  ExpectSame(afterDelete, "after the refused undo");
  EXPECT_EQ(CurrentUndoManager()->EventCount(), 0u);
  EXPECT_TRUE(Logged("Undo history discarded after failure 1"));
  EXPECT_FALSE(IsLiveHandle(b));  // freed with the last hold
  (void)before;
}

TEST_F(SwapScenarioTest, ASnapshotThatCannotBeMadeDiscardsOnlyTheHistory) {
  BeginUndoEvent(1);
  AddBeforeChangeUndo(a);
  Change(a, 1);
  EndUndoEvent();
  BeginUndoEvent(2);
  const long budget = GetMemoryBudget();
  SetMemoryBudget(GetBytesInUse() + 100);
  AddBeforeChangeUndo(g);
  SetMemoryBudget(budget);
  ClearMemErrorFlag();
  Change(g, 6);
  EndUndoEvent();
  EXPECT_EQ(CurrentUndoManager()->EventCount(), 0u);
  EXPECT_TRUE(Logged("Undo history discarded after failure"));
  EXPECT_EQ(CheckTree(doc.header), std::vector<std::string>{});
  double top = 0;
  ReadNodeField(g, offsetof(NodeRecord, fBounds), &top);
  EXPECT_EQ(top, 6);  // the change itself stands
}

TEST_F(SwapScenarioTest, SeveralObjectsInOnePrimitive) {
  const std::vector<NodeImage> before = Image(doc.header);
  BeginUndoEvent(1);
  auto p = TUndoSwapPrimitive::ConstructForHandles(TUndoSwapPrimitive::eBeforeChange, {a, nullptr, b, e});
  ASSERT_TRUE(p && p->IsRecording());
  EXPECT_EQ(p->Entries().size(), 3u);
  EXPECT_GT(p->KeptBytes(), 0);
  AddUndoPrimitive(std::move(p));
  for (ObjectHandle h : {a, b, e}) Change(h, 11);
  // A run of siblings and the selection are recorded the same way.
  auto run = TUndoSwapPrimitive::ConstructForRun(TUndoSwapPrimitive::eBeforeMove, a, g);
  ASSERT_TRUE(run && run->IsRecording());
  EXPECT_EQ(run->Entries().size(), 3u);
  AddUndoPrimitive(std::move(run));
  ObjectHandle moved[] = {a, b, g};
  for (ObjectHandle h : moved) InsertObject(h, kInsertLastChild, doc.layers[1]);
  EndUndoEvent();
  UndoLastEvent();
  ExpectSame(before, "after undo");
  RedoNextEvent();
  UndoLastEvent();
  ExpectSame(before, "after the second undo");
}

}  // namespace

namespace {

// A rollback inside an open event takes back exactly the changes recorded
// since its mark, and the marker, and leaves the rest of the event open.
TEST_F(SwapScenarioTest, ARollbackInsideAnOpenEventRemovesExactlyTheMarkedTail) {
  const std::vector<NodeImage> before = Image(doc.header);
  BeginUndoEvent(1);
  AddBeforeChangeUndo(b);
  Change(b, 5);
  const std::vector<NodeImage> outerDone = Image(doc.header);
  TUndoEvent* ev = CurrentUndoManager()->LastEvent();
  ASSERT_EQ(ev->fPrimitives.size(), 1u);

  PushUndoNesting();
  BeginUndoEvent(2, 1);  // an inner scope with a rollback mark
  ASSERT_EQ(ev->fPrimitives.size(), 2u);  // the marker
  EXPECT_TRUE(Logged("Begin Internal Event:"));
  EXPECT_EQ(UndoState().fInternalScope, 0);
  AddBeforeChangeUndo(g);
  Change(g, 7);
  AddBeforeMoveUndo(e);
  InsertObject(e, kInsertFirstChild, doc.layers[0]);
  AddAfterMoveUndo(e);
  ObjectHandle victim = a;
  DeleteObject(&victim);
  EXPECT_GT(ev->fPrimitives.size(), 2u);

  EXPECT_FALSE(RollBackUndoScope(1));
  Refind();
  ExpectSame(outerDone, "after the rollback");
  EXPECT_EQ(ev->fPrimitives.size(), 1u);
  EXPECT_FALSE(HasRollbackMarks());
  EXPECT_EQ(UndoState().fInternalScope, 1);
  EXPECT_TRUE(CurrentUndoManager()->IsEventOpen());
  EndUndoEvent();
  PopUndoNesting();
  EndUndoEvent();
  ASSERT_EQ(CurrentUndoManager()->EventCount(), 1u);

  for (int round = 0; round < 2; ++round) {
    UndoLastEvent();
    ExpectSame(before, "after undo");
    RedoNextEvent();
    ExpectSame(outerDone, "after redo");
  }
  DiscardUndoHistory();
}

TEST_F(SwapScenarioTest, ARollbackOfAWholeEventUndoesAndRemovesIt) {
  BeginUndoEvent(1);
  AddBeforeChangeUndo(b);
  Change(b, 2);
  EndUndoEvent();
  const std::vector<NodeImage> kept = Image(doc.header);

  BeginUndoEvent(3, 1);
  AddBeforeChangeUndo(g);
  Change(g, 9);
  ObjectHandle victim = e;
  DeleteObject(&victim);
  EXPECT_FALSE(RollBackUndoScope(1));
  Refind();
  ExpectSame(kept, "after the rollback");
  EXPECT_TRUE(Logged("Undo and Remove Action:"));
  EXPECT_EQ(CurrentUndoManager()->EventCount(), 1u);
  EXPECT_EQ(CurrentUndoManager()->fCurrentIndex, 0);
  EXPECT_FALSE(HasRollbackMarks());
  EXPECT_FALSE(CurrentUndoManager()->IsEventOpen());
  // The earlier event is still there to undo.
  UndoLastEvent();
  RedoNextEvent();
  ExpectSame(kept, "after undo and redo of the earlier event");
  DiscardUndoHistory();
}

}  // namespace
