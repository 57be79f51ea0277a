#include "model/walkers/ObjectWalkers.h"

#include "foundation/progress/ProgressIndicators.h"
#include "architecture/roofs/RoofEntryArray.h"
#include "drawing/engine/CurrentLayerView.h"
#include "drawing/objects/DrawableArea.h"
#include "exchange/documents/MessageSystem.h"
#include "model/objects/CurrentDrawing.h"
#include "model/objects/NodeHolds.h"
#include "model/objects/ObjectModelHooks.h"
#include "model/objects/ObjectProperties.h"
#include "model/objects/ObjectTestSupport.h"
#include "presentation/viewports/PartitionTree.h"
#include "presentation/viewports/ViewportGroups.h"

#include <gtest/gtest.h>

#include <map>
#include <stdexcept>
#include <string>
#include <vector>

using namespace objtest;

namespace {

std::map<int32_t, ObjectHandle> gRefs;

ObjectHandle LookUpRef(int32_t ref) {
  auto it = gRefs.find(ref);
  return it == gRefs.end() ? nullptr : it->second;
}

ObjectHandle WithRef(ObjectHandle h, int32_t ref) {
  NodeOf(h)->fRefNumber = ref;
  gRefs[ref] = h;
  return h;
}

ObjectHandle AddChild(ObjectHandle container, ObjectHandle h) {
  InsertObject(h, kInsertLastChild, container);
  return h;
}

ObjectHandle MakeContainer(int type) {
  ObjectHandle h = Make(type, kGroupSize);
  EnsureContainerEndNode(h);
  return h;
}

ObjectHandle MakeInstance(int32_t defRef) {
  ObjectHandle h = Make(kSymbolNode, kGroupSize);
  WriteNodeField(h, kSymbolDefRefOffset, defRef);
  return h;
}

void SetState(ObjectHandle h, uint16_t bits, bool on) {
  if (on)
    NodeOf(h)->fState |= bits;
  else
    NodeOf(h)->fState &= uint16_t(~bits);
}

// Names the nodes of a test so that visit orders read as text.
struct Names {
  std::map<ObjectHandle, std::string> names;
  ObjectHandle operator()(ObjectHandle h, const std::string& name) {
    names[h] = name;
    return h;
  }
  std::string Of(const std::vector<ObjectHandle>& v) const {
    std::string s;
    for (ObjectHandle h : v) {
      if (!s.empty()) s += ' ';
      auto it = names.find(h);
      s += it == names.end() ? "?" : it->second;
    }
    return s;
  }
};

// Collects every node but end nodes.
void Collect(ObjectHandle h, void* data) {
  if (!IsEndNode(h)) static_cast<std::vector<ObjectHandle>*>(data)->push_back(h);
}
bool CollectUntil(ObjectHandle h, void* data) {
  Collect(h, data);
  return false;
}

class ObjectWalkersTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ObjectModelHooks() = TObjectModelHooks{};
    ObjectModelHooks().refNumberToHandle = LookUpRef;
  }
  void TearDown() override {
    ObjectModelHooks() = TObjectModelHooks{};
    gViewportGroupHooks = TViewportGroupHooks{};
    gRefs.clear();
    gWalkAllObjects = 0;
    gWalkPropertyFilter = 0;
    gKeepGroupMemberMask = 0;
    gResetDrawingClipHook = nullptr;
    TMessageSystem::sShowHook = nullptr;
    gCurrentLayerViewRecord = LayerViewRecord{};
    gCurrentViewSettings = ViewSettingsRecord{};
  }
};

// --- the core walk ---

TEST_F(ObjectWalkersTest, OptionsDecideWhichContainersAreEnteredAndMembersComeFirst) {
  TestDocument doc(1);
  Names n;
  ObjectHandle layer = doc.layers[0];
  ObjectHandle line = n(AddChild(layer, MakeLine()), "line");
  ObjectHandle group = n(AddChild(layer, MakeGroup()), "group");
  n(AddChild(group, MakeLine()), "member");
  ObjectHandle def = n(WithRef(MakeContainer(kSymbolDefNode), 500), "def");
  n(AddChild(def, MakeLine()), "defMember");
  n(AddChild(layer, MakeInstance(500)), "instance");
  ObjectHandle plugin = n(AddChild(layer, MakeContainer(kSymbolDefNode)), "container16");
  n(AddChild(plugin, MakeLine()), "inner");
  InsertObject(n(Make(kTagNode, 60), "record"), kInsertLastAttached, line);

  struct Case {
    uint16_t options;
    const char* expected;
  } cases[] = {
      {0, "line group instance container16"},
      {kWalkAttached, "record line group instance container16"},
      {kWalkEnterGroupsLayers, "line member group instance container16"},
      {kWalkEnterContainers, "line member group instance inner container16"},
      {kWalkEnterSymbols, "line group defMember instance container16"},
      {kWalkEnterContainers | kWalkAttached | kWalkEnterSymbols,
       "record line member group defMember instance inner container16"},
      {0x80 | 0x100, "line group instance container16"},  // ignored bits
  };
  for (const Case& c : cases) {
    std::vector<ObjectHandle> got;
    ForEachObject(Collect, GetNodeFirstChild(layer), 0, c.options, &got);
    EXPECT_EQ(n.Of(got), c.expected) << "options " << c.options;
  }
  DisposeObjectTree(def);
}

TEST_F(ObjectWalkersTest, StateMaskLockedBitAndMembersOfSelectedGroups) {
  TestDocument doc(1);
  Names n;
  ObjectHandle layer = doc.layers[0];
  n(AddChild(layer, MakeLine(true)), "selected");
  n(AddChild(layer, MakeLine(false)), "plain");
  ObjectHandle locked = n(AddChild(layer, MakeLine(true)), "locked");
  SetState(locked, kNodeLocked, true);
  ObjectHandle group = n(AddChild(layer, MakeGroup()), "group");
  SetState(group, kNodeSelected, true);
  n(AddChild(group, MakeLine(false)), "member");

  struct Case {
    uint16_t mask, options;
    uint8_t memberSelection, keepMask;
    const char* expected;
  } cases[] = {
      {kNodeSelected, 0, 0, 0, "selected locked group"},
      {kNodeSelected, kWalkSkipLocked, 0, 0, "selected group"},
      {kNodeSelected | kNodeVisible, kWalkEnterGroupsLayers, 0, 0, "selected locked member group"},
      {kNodeSelected, kWalkEnterGroupsLayers, 1, 0, "selected locked group"},
      {kNodeSelected, kWalkEnterGroupsLayers, 0, 1, "selected locked group"},
      {kNodeVisible, 0, 0, 0, "selected plain locked group"},
  };
  for (const Case& c : cases) {
    gMemberSelectionMode = c.memberSelection;
    gKeepGroupMemberMask = c.keepMask;
    std::vector<ObjectHandle> got;
    ForEachObject(Collect, GetNodeFirstChild(layer), c.mask, c.options, &got);
    EXPECT_EQ(n.Of(got), c.expected) << "mask " << c.mask << " options " << c.options;
  }
}

TEST_F(ObjectWalkersTest, MarkedObjectsModeVisitsMarkedObjectsAndEntersMarkedContainers) {
  TestDocument doc(1);
  // Properties 21 and 31 as bits of the property word.
  ObjectModelHooks().getObjectPropertyIndex = [](int32_t id, int32_t) { return id == 21 ? 1 : id == 31 ? 2 : -1; };
  Names n;
  ObjectHandle layer = doc.layers[0];
  ObjectHandle marked = n(AddChild(layer, MakeLine()), "marked");
  n(AddChild(layer, MakeLine()), "unmarked");
  ObjectHandle holder = n(AddChild(layer, MakeContainer(kSymbolDefNode)), "holder");
  ObjectHandle inner = n(AddChild(holder, MakeLine()), "inner");
  SetObjectBoolProperty(marked, 21, true, 1);
  SetObjectBoolProperty(inner, 21, true, 1);
  SetObjectBoolProperty(holder, 31, true, 1);

  gMarkedObjectsMode = 1;
  std::vector<ObjectHandle> got;
  ForEachObject(Collect, GetNodeFirstChild(layer), 0, 0x01, &got);  // no entering option: containers stay closed
  EXPECT_EQ(n.Of(got), "marked");
  got.clear();
  ForEachObject(Collect, GetNodeFirstChild(layer), 0, kWalkEnterGroupsLayers, &got);
  EXPECT_EQ(n.Of(got), "marked inner");
}

TEST_F(ObjectWalkersTest, SymbolThatContainsItselfIsEnteredTwentyTimes) {
  TestDocument doc(1);
  ObjectHandle def = WithRef(MakeContainer(kSymbolDefNode), 7);
  ObjectHandle self = AddChild(def, MakeInstance(7));
  ObjectHandle instance = AddChild(doc.layers[0], MakeInstance(7));
  struct Seen {
    int visits = 0;
    int deepest = 0;
  } seen;
  ForEachObject(
      [](ObjectHandle, void* data) {
        auto* s = static_cast<Seen*>(data);
        ++s->visits;
        s->deepest = std::max<int>(s->deepest, gWalkSymbolDepth);
      },
      instance, kNodeVisible, kWalkEnterSymbols, &seen);
  (void)self;
  EXPECT_EQ(seen.deepest, kMaxWalkSymbolDepth);
  EXPECT_EQ(seen.visits, 1 + kMaxWalkSymbolDepth);  // the outer instance and one per level entered
  EXPECT_EQ(gWalkSymbolDepth, 0);
  DisposeObjectTree(def);
}

TEST_F(ObjectWalkersTest, ViewportGroupsAreWalkedWhateverTheMask) {
  TestDocument doc(1);
  Names n;
  ObjectHandle viewport = n(AddChild(doc.layers[0], Make(kViewportNode, kGroupSize, true)), "viewport");
  static ObjectHandle groups[5];
  for (short kind : {1, 2, 4}) {
    groups[kind] = MakeGroup();
    n(AddChild(groups[kind], MakeLine(false)), "kind" + std::to_string(kind));
  }
  static bool section;
  gViewportGroupHooks.getSubGroup = [](ObjectHandle, short kind) { return kind < 5 ? groups[kind] : nullptr; };
  gViewportGroupHooks.isSectionViewport = [](ObjectHandle) { return section; };

  for (bool isSection : {false, true}) {
    section = isSection;
    std::vector<ObjectHandle> got;
    ForEachObject(Collect, viewport, kNodeSelected, kWalkEnterViewports, &got);
    EXPECT_EQ(n.Of(got), isSection ? "kind2 kind1 kind4 viewport" : "kind2 kind1 viewport");
    got.clear();
    ForEachObject(Collect, viewport, kNodeSelected, 0, &got);
    EXPECT_EQ(n.Of(got), "viewport");
  }
  EXPECT_EQ(gWalkViewportDepth, 0);
  for (short kind : {1, 2, 4}) DisposeObjectTree(groups[kind]);
}

TEST_F(ObjectWalkersTest, UntilStopsAtAMemberAndTheContainerIsNotOffered) {
  TestDocument doc(1);
  Names n;
  ObjectHandle group = n(AddChild(doc.layers[0], MakeGroup()), "group");
  ObjectHandle stopper = n(AddChild(group, MakeLine()), "stopper");
  n(AddChild(group, MakeLine()), "after");
  n(AddChild(doc.layers[0], MakeLine()), "next");
  struct Run {
    ObjectHandle stopAt;
    std::vector<ObjectHandle> seen;
  } run{stopper, {}};
  bool stopped = ForEachObjectUntil(
      [](ObjectHandle h, void* data) {
        auto* r = static_cast<Run*>(data);
        Collect(h, &r->seen);
        return h == r->stopAt;
      },
      group, 0, kWalkEnterGroupsLayers, &run);
  EXPECT_TRUE(stopped);
  EXPECT_EQ(n.Of(run.seen), "stopper");
}

// --- deletion during walks ---

TEST_F(ObjectWalkersTest, CallbackMayDeleteTheNodeItIsGiven) {
  using Walk = void (*)(ObjectWalkProc, ObjectHandle, void*);
  struct Case {
    const char* name;
    Walk walk;
  } cases[] = {
      {"ForEachObject", [](ObjectWalkProc p, ObjectHandle l, void* d) { ForEachObject(p, l, kNodeVisible, 0, d); }},
      {"ForEachInObjectList", ForEachInObjectList},
      {"ForEachObjectDeep", ForEachObjectDeep},
  };
  for (const Case& c : cases) {
    TestDocument doc(1);
    for (int i = 0; i < 4; ++i) AddChild(doc.layers[0], MakeLine());
    int visits = 0;
    c.walk(
        [](ObjectHandle h, void* data) {
          if (IsEndNode(h)) return;
          ++*static_cast<int*>(data);
          ObjectHandle victim = h;
          DeleteObjectEx(&victim, false);
        },
        GetNodeFirstChild(doc.layers[0]), &visits);
    EXPECT_EQ(visits, 4) << c.name;
    EXPECT_TRUE(IsEndNode(GetNodeFirstChild(doc.layers[0]))) << c.name;
    EXPECT_TRUE(CheckTree(doc.header).empty()) << c.name;
  }
}

TEST_F(ObjectWalkersTest, DisposingTheNodeAWalkHoldsNextDoesNotFreeItUnderTheWalk) {
  struct Case {
    bool deleteCurrentToo;
    const char* expected;
  } cases[] = {
      {false, "a c"},  // goes on from a's new neighbour
      {true, "a"},     // a has left the list as well: the walk ends
  };
  for (const Case& c : cases) {
    TestDocument doc(1);
    Names n;
    ObjectHandle a = n(AddChild(doc.layers[0], MakeLine()), "a");
    ObjectHandle b = n(AddChild(doc.layers[0], MakeLine()), "b");
    n(AddChild(doc.layers[0], MakeLine()), "c");
    struct Run {
      ObjectHandle a, b;
      bool both;
      std::vector<ObjectHandle> seen;
    } run{a, b, c.deleteCurrentToo, {}};
    ForEachObject(
        [](ObjectHandle h, void* data) {
          auto* r = static_cast<Run*>(data);
          Collect(h, &r->seen);
          if (h != r->a) return;
          ObjectHandle victim = r->b;
          DeleteObjectEx(&victim, false);
          // Still referred to by the walk: not freed yet.
          EXPECT_TRUE(IsObjectNodeDisposalPending(r->b));
          if (r->both) {
            victim = h;
            DeleteObjectEx(&victim, false);
          }
        },
        a, kNodeVisible, 0, &run);
    EXPECT_EQ(n.Of(run.seen), c.expected);
    EXPECT_FALSE(IsLiveHandle(b));  // freed at the walk's last release
    EXPECT_TRUE(CheckTree(doc.header).empty());
  }
}

// --- document forms and the drawing state ---

void SetLayerScale(ObjectHandle layer, double scale) {
  LayerViewRecord record;
  record.fScale = scale;
  WriteNodeField(layer, kLayerViewRecordOffset, record);
}

struct LayerVisit {
  std::vector<ObjectHandle> objects;
  std::vector<double> scales;  // current layer scale when each object was offered
};

void RecordScale(ObjectHandle h, void* data) {
  if (IsEndNode(h)) return;
  auto* v = static_cast<LayerVisit*>(data);
  v->objects.push_back(h);
  v->scales.push_back(gCurrentLayerViewRecord.fScale);
}

TEST_F(ObjectWalkersTest, DocumentFormsChooseTheLayersAndMakeEachCurrent) {
  TestDocument doc(3);
  Names n;
  for (int i = 0; i < 3; ++i) {
    SetLayerScale(doc.layers[size_t(i)], 10.0 * (i + 1));
    n(AddChild(doc.layers[size_t(i)], MakeLine()), "L" + std::to_string(i + 1));
  }
  // Layer 3 is hidden; the active layer is layer 1.
  WriteNodeField(doc.layers[2], kLayerVisibilityOffset, int16_t(-1));
  // The scales only show which layer is current; no layer is left out for
  // its scale here.
  ObjectModelHooks().getLayerScale = [](ObjectHandle) { return 1.0; };
  ObjectModelHooks().getCurrentLayerScale = [] { return 1.0; };

  struct Case {
    uint16_t options;
    uint16_t layerOptions;
    uint8_t grayOthers;
    const char* expected;
    std::vector<double> scales;
  } cases[] = {
      {kWalkAllLayers, 0, 0, "L1 L2 L3", {10, 20, 30}},
      {0, 0, 0, "L2 L1", {20, 10}},  // working layers: last to first, visible only
      {kWalkShownLayers, 0, 0, "L1", {1}},  // the active container, not made current
      {kWalkShownLayers, kLayerOptionModifyOthers, 0, "L1 L2", {10, 20}},
      {kWalkShownLayers, kLayerOptionModifyOthers, 1, "L1 L2", {10, 20}},  // grayed layers too
      {0, kLayerOptionActiveLayerOnly, 0, "L1", {10}},
  };
  for (const Case& c : cases) {
    doc.record.fLayerOptions = c.layerOptions;
    doc.record.fGrayOtherLayers = c.grayOthers;
    gCurrentLayerViewRecord.fScale = 1;
    LayerVisit visit;
    ForEachObject(RecordScale, nullptr, kNodeVisible, c.options, &visit);
    EXPECT_EQ(n.Of(visit.objects), c.expected) << "options " << c.options;
    EXPECT_EQ(visit.scales, c.scales) << "options " << c.options;
    EXPECT_EQ(gCurrentLayerViewRecord.fScale, 1) << "restored after the walk";
  }

  // Without a current document nothing is visited.
  gCurrentDocWindowIndex = 0;
  LayerVisit none;
  ForEachObject(RecordScale, nullptr, 0, kWalkAllLayers, &none);
  EXPECT_TRUE(none.objects.empty());
  EXPECT_FALSE(ForEachObjectUntil(CollectUntil, nullptr, 0, 0, &none.objects));
}

TEST_F(ObjectWalkersTest, WorkingAndViewLayers) {
  TestDocument doc(3);
  Names n;
  for (int i = 0; i < 3; ++i) n(doc.layers[size_t(i)], "L" + std::to_string(i + 1));
  doc.record.fGrayOtherLayers = 1;  // the other layers are grayed

  auto run = [&](bool (*walk)(ObjectWalkUntilProc, void*)) {
    std::vector<ObjectHandle> got;
    walk(CollectUntil, &got);
    return n.Of(got);
  };
  EXPECT_EQ(run(ForEachWorkingLayer), "L1");        // grayed layers do not take part
  EXPECT_EQ(run(ForEachViewLayer), "L3 L2 L1");     // they do in view walks
  gMemberSelectionMode = 1;
  EXPECT_EQ(run(ForEachWorkingLayer), "L3 L2 L1");  // every layer
  gMemberSelectionMode = 0;

  // Container editing: the edited container alone.
  ObjectHandle group = n(AddChild(doc.layers[1], MakeGroup()), "edited");
  doc.record.fContainerEditing = 1;
  doc.record.fEditedContainer = group;
  EXPECT_TRUE(UsesSingleContainer());
  EXPECT_EQ(run(ForEachWorkingLayer), "edited");
  EXPECT_EQ(run(ForEachViewLayer), "edited");
  // With the modify-others option the view layers ignore container editing
  // while the view is top/plan.
  doc.record.fLayerOptions = kLayerOptionModifyOthers;
  EXPECT_EQ(run(ForEachViewLayer), "L3 L2 L1");
  ObjectModelHooks().getCurrentViewKind = [] { return int(kProjectionPerspective); };
  EXPECT_EQ(run(ForEachViewLayer), "edited");
  doc.record.fContainerEditing = 0;
}

TEST_F(ObjectWalkersTest, LayerWalksMakeLayersCurrentResetTheClipAndRestoreTheState) {
  TestDocument doc(2);
  SetLayerScale(doc.layers[0], 2);
  SetLayerScale(doc.layers[1], 3);
  static int resets;
  resets = 0;
  gResetDrawingClipHook = [] {
    ++resets;
    gDrawableWorldRect = WorldRect(1, 2, 3, 4);
  };
  const WorldRect before(10, 0, 0, 10);
  gDrawableWorldRect = before;
  gCurrentViewSettings.fRenderMode = 5;

  LayerVisit visit;
  ForEachLayer(RecordScale, &visit);
  EXPECT_EQ(visit.objects, doc.layers);
  EXPECT_EQ(visit.scales, (std::vector<double>{2, 3}));
  EXPECT_EQ(resets, 2);
  EXPECT_EQ(gDrawableWorldRect.top, before.top);
  EXPECT_EQ(gCurrentLayerViewRecord.fScale, 1);
  EXPECT_EQ(gCurrentViewSettings.fRenderMode, 5);

  // Shown layers: every visible layer with modify-others, else the active
  // container; a sheet layer as active layer keeps it to the container.
  std::vector<ObjectHandle> got;
  ForEachShownLayer(Collect, &got);
  EXPECT_EQ(got, std::vector<ObjectHandle>{doc.layers[0]});
  doc.record.fLayerOptions = kLayerOptionModifyOthers;
  got.clear();
  ForEachShownLayer(Collect, &got);
  EXPECT_EQ(got, doc.layers);
  WriteNodeField(doc.layers[0], kLayerKindOffset, int16_t(2));
  got.clear();
  ForEachShownLayer(Collect, &got);
  EXPECT_EQ(got, std::vector<ObjectHandle>{doc.layers[0]});
}

TEST_F(ObjectWalkersTest, MessagesAreHeldAndStateRestoredAlsoWhenAnExceptionLeaves) {
  TestDocument doc(1);
  AddChild(doc.layers[0], MakeLine());
  AddChild(doc.layers[0], MakeLine());
  static std::vector<std::string> shown;
  shown.clear();
  TMessageSystem::sShowHook = [](const TXString& text, short) { shown.push_back(std::string(text.CharAt(0, true), text.GetLength())); };

  static int count;
  count = 0;
  ForEachObject(
      [](ObjectHandle h, void*) {
        if (!IsEndNode(h)) TMessageSystem::Post(TXString(count++ ? "second" : "first"), 1);
      },
      nullptr, 0, 0, nullptr);
  EXPECT_EQ(shown, std::vector<std::string>{"second"});

  gCurrentLayerViewRecord.fScale = 4;
  SetLayerScale(doc.layers[0], 9);
  EXPECT_THROW(ForEachObject(
                   [](ObjectHandle, void*) {
                     throw std::runtime_error("stop");
                   },
                   doc.header, 0, kWalkEnterGroupsLayers, nullptr),
               std::runtime_error);
  EXPECT_EQ(gCurrentLayerViewRecord.fScale, 4);
  EXPECT_EQ(TMessageSystem::DeferCount(), 0);
  EXPECT_EQ(gWalkGroupDepth, 0);
}

TEST_F(ObjectWalkersTest, NestedWalkLeavesTheOuterDepthsAsTheyWere) {
  TestDocument doc(1);
  ObjectHandle viewport = AddChild(doc.layers[0], Make(kViewportNode, kGroupSize, true));
  static ObjectHandle annotation;
  annotation = MakeGroup();
  AddChild(annotation, MakeLine(false));
  AddChild(annotation, MakeLine(false));
  gViewportGroupHooks.getSubGroup = [](ObjectHandle, short kind) { return kind == 2 ? annotation : nullptr; };
  int visits = 0;
  ForEachObject(
      [](ObjectHandle h, void* data) {
        if (IsEndNode(h) || GetNodeType(h) == kViewportNode) return;
        ++*static_cast<int*>(data);
        EXPECT_EQ(gWalkViewportDepth, 1);
        ForEachInObjectList([](ObjectHandle, void*) {}, h, nullptr);
        ForEachObject([](ObjectHandle, void*) {}, h, 0, 0, nullptr);  // resets, then restores
      },
      viewport, kNodeSelected, kWalkEnterViewports, &visits);
  EXPECT_EQ(visits, 2);  // both unselected members passed the mask
  DisposeObjectTree(annotation);
}

// --- walkers without saved state ---

TEST_F(ObjectWalkersTest, ListWalksBackwardWalksAndOwnerClimbs) {
  TestDocument doc(2);
  Names n;
  n(AddChild(doc.layers[0], MakeLine()), "a");
  ObjectHandle group = n(AddChild(doc.layers[0], MakeGroup()), "g");
  ObjectHandle inner = n(AddChild(group, MakeGroup()), "inner");
  ObjectHandle leaf = n(AddChild(inner, MakeLine()), "leaf");
  n(AddChild(doc.layers[1], MakeLine()), "b");
  n(doc.layers[0], "L1");
  n(doc.layers[1], "L2");
  n(doc.header, "header");

  // FindInObjectList: 0 for an empty list, else the first non-zero answer.
  EXPECT_EQ(FindInObjectList([](ObjectHandle, void*) -> int16_t { return 5; }, nullptr, nullptr), 0);
  auto groupType = [](ObjectHandle h, void*) -> int16_t { return GetNodeType(h) == kGroupNode ? 42 : 0; };
  EXPECT_EQ(FindInObjectList(groupType, GetNodeFirstChild(doc.layers[0]), nullptr), 42);

  std::vector<ObjectHandle> got;
  ForEachObjectBackward(Collect, GetNodeLastChild(doc.layers[0]), &got);
  EXPECT_EQ(n.Of(got), "g a");
  got.clear();
  ForEachObjectBackward(Collect, nullptr, &got);  // working layers: last layer first
  EXPECT_EQ(n.Of(got), "b g a");

  got.clear();
  ForEachEnclosingContainerUntil(CollectUntil, leaf, &got);
  EXPECT_EQ(n.Of(got), "inner g L1 header");
  got.clear();
  EXPECT_TRUE(ForEachEnclosingContainerUntil([](ObjectHandle h, void*) { return GetNodeType(h) == kGroupNode; },
                                             leaf, nullptr));
  ObjectHandle freeLine = MakeLine();
  EXPECT_FALSE(ForEachEnclosingContainerUntil(CollectUntil, freeLine, &got));
  EXPECT_TRUE(got.empty());
  DisposeObjectNode(freeLine);

  got.clear();
  ForEachObjectDeep(Collect, GetNodeFirstChild(doc.layers[0]), &got);
  EXPECT_EQ(n.Of(got), "a leaf inner g");
  EXPECT_TRUE(ForEachObjectDeepUntil([](ObjectHandle h, void*) { return GetNodeType(h) == kLineNode; },
                                     doc.header, nullptr));
}

TEST_F(ObjectWalkersTest, SymbolDefinitionsOfTheLibraryAndThoseInUse) {
  TestDocument doc(1);
  Names n;
  ObjectHandle library = GetDocumentAuxNode54();
  ASSERT_TRUE(library);
  InsertObject(NewPlaceholderNode(), kInsertFirstChild, library);
  ObjectHandle d1 = n(WithRef(AddChild(library, MakeContainer(kSymbolDefNode)), 11), "d1");
  ObjectHandle folder = AddChild(library, MakeContainer(92));
  InsertObject(NewPlaceholderNode(), kInsertFirstChild, folder);
  n(WithRef(AddChild(folder, MakeContainer(kSymbolDefNode)), 12), "d2");
  n(WithRef(AddChild(library, MakeContainer(kSymbolDefNode)), 13), "d3");

  std::vector<ObjectHandle> got;
  ObjectHandle last = ForEachSymbolDefinition(
      [](ObjectHandle h, void* data) -> ObjectHandle {
        static_cast<std::vector<ObjectHandle>*>(data)->push_back(h);
        return nullptr;
      },
      nullptr, &got);
  EXPECT_EQ(n.Of(got), "d1 d2 d3");
  EXPECT_EQ(last, nullptr);
  last = ForEachSymbolDefinition([](ObjectHandle h, void*) { return GetNodeType(h) == kSymbolDefNode ? h : nullptr; },
                                 nullptr, nullptr);
  EXPECT_EQ(last, d1);

  // In use: instances in the list and inside its containers, members first.
  ObjectHandle layer = doc.layers[0];
  ObjectHandle group = AddChild(layer, MakeGroup());
  AddChild(group, MakeInstance(12));
  AddChild(layer, MakeInstance(13));
  AddChild(layer, MakeInstance(99));  // no such definition
  got.clear();
  ForEachSymbolDefinitionUsed(Collect, GetNodeFirstChild(layer), &got);
  EXPECT_EQ(n.Of(got), "d2 d3");
}

TEST_F(ObjectWalkersTest, SourceObjectsOfAnEntryArray) {
  TestDocument doc(1);
  Names n;
  ObjectHandle source1 = WithRef(AddChild(doc.layers[0], MakeGroup()), 21);
  n(AddChild(source1, MakeLine()), "s1");
  ObjectHandle source2 = WithRef(AddChild(doc.layers[0], MakeGroup()), 22);
  n(AddChild(source2, MakeLine()), "s2");
  ObjectHandle other = WithRef(AddChild(doc.layers[0], MakeGroup()), 23);
  n(AddChild(other, MakeLine()), "other");

  ObjectHandle sheet = AddChild(doc.layers[0], Make(kRoofNode, kGroupSize));
  ObjectHandle outer = Make(kRoofEdgeNode, 60);
  InsertObject(outer, kInsertLastAttached, sheet);
  // Four entries of which three fit the block; kinds 1, 3 (not a source), 2.
  ObjectHandle entries = Make(kRoofElementNode, kEntryArrayEntriesOffset + 3 * kEntryArrayEntrySize);
  InsertObject(entries, kInsertLastAttached, outer);
  WriteNodeField(entries, kEntryArrayCountOffset, int16_t(4));
  const int16_t kinds[] = {1, 3, 2};
  const int32_t refs[] = {21, 23, 22};
  for (int i = 0; i < 3; ++i) {
    WriteNodeField(entries, kEntryArrayEntriesOffset + i * kEntryArrayEntrySize, kinds[i]);
    WriteNodeField(entries, kEntryArrayEntriesOffset + i * kEntryArrayEntrySize + 4, refs[i]);
  }
  EXPECT_EQ(GetEntryArrayCount(entries), 3);

  std::vector<ObjectHandle> got;
  ForEachWorksheetSourceObject(Collect, sheet, kNodeVisible, kWalkEnterSymbols, &got);
  EXPECT_EQ(n.Of(got), "s1 s2");
  got.clear();
  ForEachWorksheetSourceObject(Collect, sheet, kNodeVisible, 0, &got);
  EXPECT_TRUE(got.empty());
  ForEachWorksheetSourceObject(Collect, source1, kNodeVisible, kWalkEnterSymbols, &got);
  EXPECT_TRUE(got.empty());
}

// --- partition trees ---

class PartitionTreeTest : public ObjectWalkersTest {
 protected:
  void SetUp() override {
    ObjectWalkersTest::SetUp();
    for (const char* name : {"R", "r1", "A", "B", "C", "f1", "s1"}) Polygon(name);
    // R: first A, second B, member r1 and a member that is no polygon; B: first C.
    nodeA.fNode = polys["A"];
    nodeC.fNode = polys["C"];
    nodeB = {&nodeC, nullptr, polys["B"], nullptr, 0};
    root = {&nodeA, &nodeB, polys["R"], polys["r1"], 0};
    notPolygon = MakeLine();
    LinkIntoObjectList(notPolygon, true, &root.fMembers);
    tree.fRoot = &root;
    tree.fFirstList = polys["f1"];
    tree.fSecondList = polys["s1"];
  }
  void TearDown() override {
    for (auto& [name, h] : polys) DisposeObjectTree(h);
    DisposeObjectTree(notPolygon);
    ObjectWalkersTest::TearDown();
  }
  ObjectHandle Polygon(const std::string& name) {
    ObjectHandle h = n(Make(kRenderPolygonNode, 60), name);
    polys[name] = h;
    return h;
  }
  std::string Walk(int16_t order, bool first, bool second, bool selectedOnly = false,
                   ProgressIndicator* progress = nullptr) {
    std::vector<ObjectHandle> got;
    TXString text("Hidden line");
    ForEachPartitionTreeNode(&tree, CollectUntil, order, first, second, selectedOnly, progress,
                             progress ? &text : nullptr, &got);
    return n.Of(got);
  }

  Names n;
  std::map<std::string, ObjectHandle> polys;
  TPartitionTreeNode nodeA, nodeB, nodeC, root;
  TPartitionTree tree;
  ObjectHandle notPolygon = nullptr;
};

TEST_F(PartitionTreeTest, OrdersFlipAndLists) {
  struct Case {
    int16_t order;
    uint16_t rootFlags;
    bool first, second;
    const char* expected;
  } cases[] = {
      {kPartitionFrontToBack, 0, false, false, "A R r1 C B"},
      {kPartitionBackToFront, 0, false, false, "B C R r1 A"},
      {kPartitionPostOrder, 0, false, false, "A r1 C B R"},
      {kPartitionFrontToBack, kPartitionFlipOrder, false, false, "C B R r1 A"},
      {kPartitionBackToFront, kPartitionFlipOrder, false, false, "A R r1 B C"},
      {kPartitionSecondSubtree, 0, false, false, "C B"},
      {kPartitionFirstSubtree, 0, false, false, "A"},
      {kPartitionFrontToBack, 0, true, true, "A R r1 C B f1 s1"},
      {kPartitionSecondSubtree, 0, false, true, "C B s1"},
  };
  for (const Case& c : cases) {
    root.fFlags = c.rootFlags;
    EXPECT_EQ(Walk(c.order, c.first, c.second), c.expected) << "order " << c.order;
  }
}

// Counts what a walk reports.
class CountingIndicator : public ProgressIndicator {
 public:
  using ProgressIndicator::Start;
  void Start(int32_t total, ConstStr255Param) override {
    total_ = total;
    done_ = 0;
    running_ = true;
  }
  bool Advance(int32_t delta) override {
    done_ += delta;
    return true;
  }
  void End() override { running_ = false; }
  void GetState(bool* running, int32_t* count, int32_t* total, TXString*) const override {
    *running = running_;
    *count = done_;
    *total = total_;
  }
  int32_t Total() const { return total_; }
  int32_t Done() const { return done_; }
  bool IsRunning() const { return running_; }

 private:
  int32_t total_ = 0;
  int32_t done_ = 0;
  bool running_ = false;
};

TEST_F(PartitionTreeTest, ProgressCountsTheWalkedPartAndSelectedOnlyFollowsTheSource) {
  CountingIndicator progress;
  Walk(kPartitionSecondSubtree, false, false, false, &progress);
  EXPECT_EQ(progress.Total(), 2);  // only the root's second subtree
  EXPECT_EQ(progress.Done(), 2);
  EXPECT_FALSE(progress.IsRunning());

  Walk(kPartitionFrontToBack, true, true, false, &progress);
  EXPECT_EQ(progress.Total(), 8);  // five tree nodes with two members, and the two lists
  EXPECT_EQ(progress.Done(), 7);   // the member that is no polygon does not step

  TestDocument doc(1);
  ObjectHandle selected = WithRef(AddChild(doc.layers[0], MakeLine(true)), 31);
  WithRef(AddChild(doc.layers[0], MakeLine(false)), 32);
  NodeOf(polys["r1"])->fRefNumber = 31;
  NodeOf(polys["C"])->fRefNumber = 32;
  NodeOf(polys["A"])->fRefNumber = 33;  // names nothing
  EXPECT_EQ(Walk(kPartitionFrontToBack, false, false, true), "r1");
  (void)selected;

  // With an indicator of its own, suppressed or not, the walk is the same.
  for (bool suppressed : {false, true}) {
    gSuppressProgressDisplay = suppressed;
    std::vector<ObjectHandle> got;
    ForEachPartitionTreeNodeWithProgress(&tree, CollectUntil, kPartitionPostOrder, false, false, false,
                                         TXString("Hidden line"), &got);
    EXPECT_EQ(n.Of(got), "A r1 C B R");
  }
  gSuppressProgressDisplay = false;
}

}  // namespace
