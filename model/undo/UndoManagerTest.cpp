#include "model/undo/UndoSystem.h"

#include "app/windows/DocumentWindowRecord.h"
#include "foundation/memory/HandleMemory.h"
#include "foundation/platform/UserLog.h"
#include "model/objects/ObjectTestSupport.h"
#include "model/undo/UndoHooks.h"
#include "model/undo/UndoTestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

namespace {

using namespace objtest;
using namespace undotest;

// What the test primitives and callbacks did, in order.
std::vector<std::string> gTrace;

class TTracePrimitive : public TUndoPrimitive {
 public:
  explicit TTracePrimitive(std::string name) : fName(std::move(name)) {}
  ~TTracePrimitive() override { gTrace.push_back("~" + fName); }
  void Swap() override { gTrace.push_back("swap " + fName); }

 private:
  std::string fName;
};

class TTraceCallback : public TUndoEndEventCallback {
 public:
  explicit TTraceCallback(std::string name) : fName(std::move(name)) {}
  ~TTraceCallback() override { gTrace.push_back("~" + fName); }
  void Run() override { gTrace.push_back("run " + fName); }

 private:
  std::string fName;
};

bool Add(const char* name) { return AddUndoPrimitive(std::make_unique<TTracePrimitive>(name)); }

class UndoManagerTest : public UndoFixture {
 protected:
  void SetUp() override {
    UndoFixture::SetUp();
    gTrace.clear();
  }
  TUndoManager& M() { return *CurrentUndoManager(); }
};

TEST_F(UndoManagerTest, EventsUndoLastToFirstAndRedoFirstToLast) {
  BeginUndoEvent(1);
  Add("a");
  Add("b");
  EndUndoEvent();
  BeginUndoEvent(2);
  Add("c");
  EndUndoEvent();
  ASSERT_EQ(M().EventCount(), 2u);
  EXPECT_EQ(M().fCurrentIndex, 1);

  UndoLastEvent();
  UndoLastEvent();
  EXPECT_EQ(M().fCurrentIndex, -1);
  RedoNextEvent();
  EXPECT_EQ(gTrace, (std::vector<std::string>{"swap c", "swap b", "swap a", "swap a", "swap b"}));
  EXPECT_EQ(M().fCurrentIndex, 0);

  // A new event drops the undone one: its primitives go last to first.
  gTrace.clear();
  BeginUndoEvent(3);
  EXPECT_EQ(gTrace, (std::vector<std::string>{"~c"}));
  EXPECT_EQ(M().EventCount(), 2u);
  Add("d");
  EndUndoEvent();

  // A done event destroys its primitives first to last.
  gTrace.clear();
  DiscardUndoHistory();
  EXPECT_EQ(gTrace, (std::vector<std::string>{"~a", "~b", "~d"}));
  EXPECT_EQ(M().EventCount(), 0u);
  EXPECT_EQ(M().fCurrentIndex, -1);
}

TEST_F(UndoManagerTest, AnEventMarksTheWindowsDocumentChangedUntilItIsSaved) {
  TDocumentWindowRecord& window = GetDocumentWindowRecord(0);
  window.MarkClean();
  EXPECT_FALSE(window.IsDirty());
  BeginUndoEvent(1);
  Add("a");
  EndUndoEvent();
  // Closing asks whether to save because the window record says so.
  EXPECT_TRUE(window.IsDirty());
  window.MarkClean();
  EXPECT_EQ(WindowDocumentChanged(1), 0);
  EXPECT_EQ(WindowDocumentChanged(19), 0);
}

TEST_F(UndoManagerTest, RecordingFollowsTheOptionsAndRollbackMarks) {
  struct Case {
    const char* what;
    std::vector<int> options;
    bool mark;
    bool recorded;
  } cases[] = {
      {"no option", {}, false, true},
      {"a scope option outside a scope", {4}, false, false},
      {"a scope option inside a scope", {4}, true, true},
      {"two scope options inside a scope", {0, 5}, true, true},
      {"any other option, even inside a scope", {36}, true, false},
      {"a scope option beside another", {4, 20}, true, false},
  };
  for (const Case& c : cases) {
    ASSERT_TRUE(ResetWindowUndoManager(1));
    gTrace.clear();
    // The mark is pushed before the options, as a begin with a mark does.
    if (c.mark) PushRollbackMark();
    for (int o : c.options) SetUndoOption(o);
    EXPECT_EQ(IsUndoRecordingSuspended(), !c.recorded) << c.what;
    EXPECT_EQ(Add("p"), c.recorded) << c.what;
    EXPECT_EQ(CountUndoPrimitives(), c.recorded ? 1u : 0u) << c.what;
    // A refused primitive is destroyed at once, and no event is opened for it.
    if (!c.recorded) {
      EXPECT_EQ(gTrace, std::vector<std::string>{"~p"}) << c.what;
      EXPECT_EQ(M().EventCount(), 0u) << c.what;
    }
  }
  // Without a manager nothing is recorded and every option reads as set.
  DestroyWindowUndoManager(1);
  gCurrentDocWindowIndex = 0;
  EXPECT_FALSE(Add("q"));
  EXPECT_TRUE(HasUndoOption(3));
  EXPECT_TRUE(IsUndoRecordingSuspended());
  gCurrentDocWindowIndex = 1;
}

TEST_F(UndoManagerTest, APrimitiveWithoutEventOpensOneNotBegunExplicitly) {
  EXPECT_FALSE(IsUndoEventOpen());
  EXPECT_TRUE(Add("a"));
  ASSERT_TRUE(IsUndoEventOpen());
  EXPECT_EQ(M().LastEvent()->fBegunExplicitly, 0);
  FinishUndoAction();
  EXPECT_FALSE(IsUndoEventOpen());
  EXPECT_EQ(M().EventCount(), 1u);
}

TEST_F(UndoManagerTest, ANullPrimitiveDiscardsTheHistoryAndTheNextEndIsSwallowed) {
  BeginUndoEvent(1);
  Add("a");
  EndUndoEvent();
  BeginUndoEvent(2);
  Add("b");
  EXPECT_FALSE(AddUndoPrimitive(nullptr));
  EXPECT_EQ(M().EventCount(), 0u);
  EXPECT_EQ(M().fFailureCode, kUndoFailureNone);
  EXPECT_TRUE(HasUndoOption(kUndoOptionAfterFailure));
  EXPECT_TRUE(Logged("Undo history discarded after failure 1"));
  // The end of the interrupted event only clears option 19.
  EndUndoEvent();
  EXPECT_FALSE(HasUndoOption(kUndoOptionAfterFailure));
  EXPECT_EQ(M().EventCount(), 0u);
  // A callback offered while a failure is pending is refused and destroyed.
  SetUndoFailure(kUndoFailureMemory, 0);
  gTrace.clear();
  EXPECT_FALSE(AddUndoEndEventCallback(std::make_unique<TTraceCallback>("cb")));
  EXPECT_EQ(gTrace, std::vector<std::string>{"~cb"});
}

TEST_F(UndoManagerTest, TheHistoryIsTrimmedToItsLimit) {
  struct Case {
    int16_t limit;
    int events;
    size_t kept;
  } cases[] = {{3, 5, 3}, {1, 2, 1}, {0, 2, 0}};
  for (const Case& c : cases) {
    ASSERT_TRUE(ResetWindowUndoManager(1));
    UndoPreferences().fMaxNumberOfUndos = c.limit;
    gTrace.clear();
    for (int i = 0; i < c.events; ++i) {
      BeginUndoEvent(1);
      Add(std::to_string(i).c_str());
      EndUndoEvent();
    }
    EXPECT_EQ(M().EventCount(), c.kept) << "limit " << c.limit;
    EXPECT_EQ(M().fCurrentIndex, int(c.kept) - 1) << "limit " << c.limit;
    // The oldest events went first, each alone.
    std::vector<std::string> destroyed;
    for (const std::string& t : gTrace)
      if (t[0] == '~') destroyed.push_back(t);
    EXPECT_EQ(destroyed.size(), size_t(c.events) - c.kept) << "limit " << c.limit;
    if (!destroyed.empty()) {
      EXPECT_EQ(destroyed.front(), "~0") << "limit " << c.limit;
    }
  }
  // Limit 0: each begin says so in the log, and nothing is kept.
  EXPECT_TRUE(Logged("Event: (MAX-0)"));
  EXPECT_FALSE(HasUndoOption(kUndoOptionAfterFailure));

  // Lowering the limit later trims the kept events.
  ASSERT_TRUE(ResetWindowUndoManager(1));
  UndoPreferences().fMaxNumberOfUndos = 10;
  for (int i = 0; i < 4; ++i) {
    BeginUndoEvent(1);
    Add("x");
    EndUndoEvent();
  }
  UndoPreferences().fMaxNumberOfUndos = 2;
  gOpenDocWindowCount = 1;
  TrimAllUndoHistories();
  EXPECT_EQ(M().EventCount(), 2u);
}

TEST_F(UndoManagerTest, NestedBeginsJoinTheOuterEvent) {
  BeginUndoEvent(1);
  Add("outer");
  PushUndoNesting();
  BeginUndoEvent(2);
  Add("inner");
  EndUndoEvent();
  EXPECT_TRUE(IsUndoEventOpen());  // the inner end leaves the outer event open
  PopUndoNesting();
  EndUndoEvent();
  ASSERT_EQ(M().EventCount(), 1u);
  // The inner begin left one marker primitive carrying its nesting level.
  auto& prims = M().LastEvent()->fPrimitives;
  ASSERT_EQ(prims.size(), 3u);
  auto* marker = dynamic_cast<TUndoInternalUndoBeginEventPrimitive*>(prims[1].get());
  ASSERT_NE(marker, nullptr);
  EXPECT_EQ(marker->fMarkLevel, 1);
  EXPECT_TRUE(Logged("Begin Internal Event:"));

  // A view change begun while an event is open at level 0 closes nothing and
  // its end is swallowed.
  BeginUndoEvent(1);
  Add("a");
  BeginUndoEventWithKind(1, 2);
  EXPECT_EQ(M().fSkipNextEnd, 1);
  EndUndoEvent();
  EXPECT_TRUE(IsUndoEventOpen());
  EndUndoEvent();
  EXPECT_FALSE(IsUndoEventOpen());
}

TEST_F(UndoManagerTest, EndCallbacksRunWhenTheEventClosesAndMayRecord) {
  class TRecordingCallback : public TUndoEndEventCallback {
   public:
    void Run() override {
      gTrace.push_back("run");
      Add("late");
    }
  };
  BeginUndoEvent(1);
  Add("a");
  EXPECT_TRUE(AddUndoEndEventCallback(std::make_unique<TRecordingCallback>()));
  EXPECT_EQ(gTrace, std::vector<std::string>{});
  EndUndoEvent();
  EXPECT_EQ(gTrace, std::vector<std::string>{"run"});
  EXPECT_EQ(CountUndoPrimitives(), 2u);  // recorded into the closing event
  EXPECT_EQ(M().EventCount(), 1u);
}

TEST_F(UndoManagerTest, EmptyEventsAreCancelledAndSelectionEventsMerged) {
  BeginUndoEvent(1);
  EndUndoEvent();
  EXPECT_EQ(M().EventCount(), 0u);

  // Two selection events with the same change stamp whose primitives only
  // snapshot objects become one.
  ObjectHandle a = MakeLine(), b = MakeLine();
  InsertObject(a, kInsertLastChild, doc.layers[0]);
  InsertObject(b, kInsertLastChild, doc.layers[0]);
  BeginUndoEventWithKind(1, kUndoEventSelection);
  AddBeforeChangeUndo(a);
  EndUndoEvent();
  BeginUndoEventWithKind(1, kUndoEventSelection);
  AddBeforeChangeUndo(b);
  EndUndoEvent();
  EXPECT_EQ(M().EventCount(), 1u);
  EXPECT_EQ(M().fCurrentIndex, 0);
  DiscardUndoHistory();
}

TEST_F(UndoManagerTest, UndoAndRedoWithNothingToDoOnlySignal) {
  int signals = 0;
  static int* counter = nullptr;
  counter = &signals;
  UndoHooks().attentionSignal = [] { ++*counter; };
  UndoLastEvent();
  RedoNextEvent();
  EXPECT_EQ(signals, 2);
  BeginUndoEvent(1);
  Add("a");
  EndUndoEvent();
  RedoNextEvent();  // nothing undone
  UndoLastEvent();
  UndoLastEvent();  // everything undone
  EXPECT_EQ(signals, 4);
  EXPECT_EQ(gTrace, std::vector<std::string>{"swap a"});
}

TEST_F(UndoManagerTest, TheServicesAroundEventsAndSwapsAreCalled) {
  ObjectHandle layer = doc.layers[0];
  auto word = [&] {
    uint16_t w = 0;
    ReadNodeField(layer, kLayerChangeWordOffset, &w);
    return w;
  };
  // The layer-cache notice marks the owner layer by what is recorded.
  struct Case {
    int type;
    long size;
    uint16_t bits;
  } cases[] = {{kLineNode, kLineSize, 0x4}, {kLightNode, 200, 0x7}, {kGroupNode, kGroupSize, 0x6}};
  for (const Case& c : cases) {
    ObjectHandle h = Make(c.type, c.size);
    InsertObject(h, kInsertLastChild, layer);
    BeginUndoEvent(1);
    EXPECT_EQ(word(), 0) << c.type;  // every begin clears the marks
    AddBeforeChangeUndo(h);
    EXPECT_EQ(word(), c.bits) << c.type;
    EndUndoEvent();
  }
  gLayerCacheNoticeSuspended = 1;
  BeginUndoEvent(1);
  AddBeforeChangeUndo(GetNodeFirstChild(layer));
  EXPECT_EQ(word(), 0);
  EndUndoEvent();
  gLayerCacheNoticeSuspended = 0;

  // Constraints are brought up to date at every end.
  static int updates = 0;
  gUpdateWindowConstraints = [] { ++updates; };
  BeginUndoEvent(1);
  EndUndoEvent();
  EXPECT_EQ(updates, 1);
  gUpdateWindowConstraints = nullptr;

  // An undo leaves container editing, puts the tool cursor back and clears
  // the smart cursor's caches.
  ObjectHandle g = MakeGroup();
  InsertObject(g, kInsertLastChild, layer);
  BeginUndoEvent(1);
  AddBeforeChangeUndo(g);
  EndUndoEvent();
  EnterContainerEditState(g);
  ASSERT_TRUE(IsEditingContainer());
  SetToolCursor(7);
  gSmartCursorState = {true, 12, 3};
  UndoHooks().afterEventSwapped = [](bool, bool) { SetToolCursor(1); };
  UndoLastEvent();
  EXPECT_FALSE(IsEditingContainer());
  EXPECT_EQ(GetToolCursorId(), 7);
  EXPECT_EQ(gSmartCursorState.cachedPoints, 0);
  EXPECT_EQ(gSmartCursorState.cues, 0);
  gSmartCursorState = {};
  DiscardUndoHistory();
}

TEST(UndoMarksTest, MarksAreReadAndWrittenAsOneValue) {
  ObjectHandle h = MakeLine();
  struct Case {
    uint16_t before;
    int value;
    uint16_t after;
  } cases[] = {{0x1000, 2, 0x2000}, {0x3000, 0, 0}, {0, 3, 0x3000}, {0x2000, 1, 0x1000}, {0x1000, 4, 0x1000},
               {0x5000, -1, 0x5000}};
  for (const Case& c : cases) {
    NodeOf(h)->fLink = c.before;
    SetObjectUndoMarks(h, &c.value);
    EXPECT_EQ(NodeOf(h)->fLink, c.after) << c.value;
  }
  NodeOf(h)->fLink = 0x6000;
  EXPECT_EQ(GetObjectUndoMarks(h), 2);
  EXPECT_EQ(GetObjectUndoMarks(nullptr), 0);
  SetObjectUndoMarks(h, nullptr);
  DisposeObjectTree(h);
}

TEST(UndoSmallFunctionsTest, ComparisonsAndLengths) {
  EXPECT_TRUE(IsEqualToEither(3, 1, 3));
  EXPECT_FALSE(IsEqualToEither(3, 1, 2));
  EXPECT_TRUE(ArePointsNearlyEqual(1.0, 2.0, 1.0 + 1e-15, 2.0));
  EXPECT_FALSE(ArePointsNearlyEqual(1.0, 2.0, 1.0, 2.001));
  const uint8_t v200 = 200, v5 = 5, v50 = 50;
  const int32_t lo = 10;
  const int16_t hi = 100;
  EXPECT_EQ(ClampByteValue(&v200, &lo, &hi), 100);
  EXPECT_EQ(ClampByteValue(&v5, &lo, &hi), 10);
  EXPECT_EQ(ClampByteValue(&v50, &lo, &hi), 50);
  unsigned char record[104] = {};
  EXPECT_EQ(ExpectedRecordLength(record, 104), 104);
  const int32_t counts[4] = {1, 2, 3, 4};
  std::memcpy(record + 88, counts, sizeof counts);
  EXPECT_EQ(ExpectedRecordLength(record, 104), 104 + 24 + 8 + 24 + 64);
  EXPECT_EQ(ExpectedRecordLength(record, 100), 0);  // too short to hold the counts
}

TEST(PlaceholderTest, APlaceholderIsAnEmptyHiddenNodeAndMemoryShortageIsReported) {
  TestDocument doc;
  ASSERT_TRUE(ResetWindowUndoManager(1));
  ObjectHandle p = NewPlaceholderNode();
  ASSERT_NE(p, nullptr);
  EXPECT_EQ(GetNodeType(p), kPlaceholderNode);
  EXPECT_EQ(GetNodeSize(p), kNodeHeaderSize);
  EXPECT_EQ(GetNodeState(p) & (kNodeVisible | kNodeSelected), 0);
  DisposeObjectNode(p);

  BeginUndoEvent(1);
  AddUndoPrimitive(std::make_unique<TTracePrimitive>("kept"));
  const long budget = GetMemoryBudget();
  SetMemoryBudget(GetBytesInUse() + 100);
  EXPECT_EQ(NewPlaceholderNode(), nullptr);
  SetMemoryBudget(budget);
  ClearMemErrorFlag();
  EXPECT_EQ(CurrentUndoManager()->fFailureCode, kUndoFailureMemory);
  EndUndoEvent();  // the end of the running operation discards the history
  EXPECT_EQ(CurrentUndoManager()->EventCount(), 0u);
  DestroyWindowUndoManager(1);
}

}  // namespace

namespace {

class TMarkedTracePrimitive : public TTracePrimitive {
 public:
  TMarkedTracePrimitive(std::string name, int16_t level) : TTracePrimitive(std::move(name)) { fMarkLevel = level; }
};

TEST_F(UndoManagerTest, RollbackMarksFollowTheUndoOffOption) {
  SetUndoOption(kUndoOptionUndoOff);
  UndoPreferences().fMaxNumberOfUndos = 0;
  PushRollbackMark();
  EXPECT_EQ(UndoPreferences().fMaxNumberOfUndos, 1);
  PushRollbackMark();
  M().PopMark();
  EXPECT_EQ(UndoPreferences().fMaxNumberOfUndos, 1);
  M().PopMark();
  EXPECT_EQ(UndoPreferences().fMaxNumberOfUndos, 0);
  ClearUndoOption(kUndoOptionUndoOff);
}

TEST_F(UndoManagerTest, ARollbackWhileRecordingIsStoppedChangesNothing) {
  BeginUndoEvent(1, 1);
  Add("a");
  SetUndoOption(kUndoOptionPlugin);
  EXPECT_FALSE(RollBackUndoScope(1));
  SetUndoOption(kUndoOptionRollbackAnswer);
  EXPECT_TRUE(RollBackUndoScope(1));
  EXPECT_TRUE(gTrace.empty());
  EXPECT_TRUE(HasRollbackMarks());
  ClearUndoOption(kUndoOptionPlugin);
  ClearUndoOption(kUndoOptionRollbackAnswer);
  EXPECT_FALSE(RollBackUndoScope(1));
  EXPECT_EQ(gTrace, (std::vector<std::string>{"swap a", "~a"}));
  EXPECT_EQ(M().EventCount(), 0u);
}

TEST_F(UndoManagerTest, UndoToMarkAndDropFromMarkStopAtTheMarkersLevel) {
  BeginUndoEvent(1);
  PushUndoNesting();
  PushRollbackMark();  // level 1
  Add("a");
  AddUndoPrimitive(std::make_unique<TMarkedTracePrimitive>("marker", 1));
  Add("b");
  Add("c");
  TUndoEvent* ev = M().LastEvent();
  ev->UndoToMark(0);
  // Last to first down to the marker; each removed primitive is destroyed.
  EXPECT_EQ(gTrace, (std::vector<std::string>{"swap c", "~c", "swap b", "~b", "swap marker", "~marker"}));
  ASSERT_EQ(ev->fPrimitives.size(), 1u);

  // Without a primitive at the mark's level, every primitive goes.
  gTrace.clear();
  Add("d");
  ev->fPrimitives.back()->fMarkLevel = 0;
  M().fRollbackMarks.back() = 3;
  ev->DropPrimitivesFromMark();
  EXPECT_EQ(gTrace, (std::vector<std::string>{"~d", "~a"}));
  EXPECT_TRUE(ev->fPrimitives.empty());
  M().PopMark();
  PopUndoNesting();
  EndUndoEvent();
}

}  // namespace

namespace {

// The marker of an inner scope keeps the view of its begin; only a rollback
// of that scope puts it back, never an ordinary undo or redo.
TEST_F(UndoManagerTest, TheMarkersViewComesBackOnlyByARollbackOfItsScope) {
  static int captured = 0;
  static std::vector<int> restored;
  captured = 0;
  restored.clear();
  UndoHooks().captureSavedView = [] {
    ObjectHandle h = nullptr;
    NewObjectNode(kNodeHeaderSize, kLineNode, false, &h);
    WriteNodeField(h, 16, int16_t(++captured));
    return h;
  };
  UndoHooks().restoreSavedView = [](ObjectHandle view) {
    int16_t id = 0;
    ReadNodeField(view, 16, &id);
    restored.push_back(id);
    return true;
  };
  UndoHooks().disposeSavedView = [](ObjectHandle view) { DisposeObjectNode(view); };
  BeginUndoEvent(1);
  Add("a");
  PushUndoNesting();
  const int before = captured;
  BeginUndoEvent(2, 1);
  const int markerView = before + 1;  // the marker captures first
  Add("b");
  EXPECT_FALSE(RollBackUndoScope(1));
  EXPECT_EQ(restored, std::vector<int>{markerView});
  EXPECT_EQ(gTrace, (std::vector<std::string>{"swap b", "~b"}));
  EndUndoEvent();
  PopUndoNesting();

  // An inner scope without a rollback: undo and redo leave its view alone.
  PushUndoNesting();
  BeginUndoEvent(3, 1);
  Add("c");
  EndUndoEvent();
  PopUndoNesting();
  EndUndoEvent();
  restored.clear();
  UndoLastEvent();
  RedoNextEvent();
  EXPECT_TRUE(std::find(restored.begin(), restored.end(), markerView) == restored.end());
  DiscardUndoHistory();
}

}  // namespace
