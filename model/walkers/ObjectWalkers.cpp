#include "model/walkers/ObjectWalkers.h"

#include "foundation/progress/ProgressIndicators.h"
#include "app/windows/DocumentWindowRecord.h"
#include "architecture/roofs/RoofEntryArray.h"
#include "drawing/engine/CurrentLayerView.h"
#include "drawing/objects/DrawableArea.h"
#include "exchange/documents/MessageSystem.h"
#include "foundation/platform/UserLog.h"
#include "model/filing/DrawingRecord.h"
#include "model/objects/CurrentDrawing.h"
#include "model/objects/LayerVisibility.h"
#include "model/objects/NodeHolds.h"
#include "model/objects/ObjectModelHooks.h"
#include "model/objects/ObjectProperties.h"
#include "presentation/viewports/PartitionTree.h"
#include "presentation/viewports/ViewportGroups.h"

#include <cstring>
#include <vector>

int16_t gWalkGroupDepth = 0;
int16_t gWalkSymbolDepth = 0;
int16_t gWalkViewportDepth = 0;
uint8_t gKeepGroupMemberMask = 0;

namespace {

constexpr int32_t kMarkedProperty = 21;
constexpr int32_t kHoldsMarkedProperty = 31;
constexpr int32_t kMarkCategory = 1;
constexpr int kMaxOwnerClimb = 4096;
constexpr int kSymbolFolderNode = 92;

// Containers entered by the walk in progress, across nested walks.
int gContainerNesting = 0;

// Saves the drawing state that walks change and puts it back at scope end;
// holds message-bar texts back meanwhile.
class TWalkStateSaver {
 public:
  explicit TWalkStateSaver(bool layerLevel)
      : fLayerLevel(layerLevel),
        fLayerView(gCurrentLayerViewRecord),
        fViewSettings(gCurrentViewSettings),
        fWindow(&GetCurrentDocumentWindowRecord()) {
    TMessageSystem::BeginDefer();
    std::memcpy(fWindowState, fWindow->fWalkState, sizeof fWindowState);
    if (fLayerLevel) {
      fDrawable = gDrawableWorldRect;
      fClip = gClipWorldRect;
    }
  }
  ~TWalkStateSaver() {
    gCurrentLayerViewRecord = fLayerView;
    gCurrentViewSettings = fViewSettings;
    std::memcpy(fWindow->fWalkState, fWindowState, sizeof fWindowState);
    if (fLayerLevel) {
      gDrawableWorldRect = fDrawable;
      gClipWorldRect = fClip;
    }
    TMessageSystem::EndDefer();
  }
  TWalkStateSaver(const TWalkStateSaver&) = delete;
  TWalkStateSaver& operator=(const TWalkStateSaver&) = delete;

 private:
  bool fLayerLevel;
  LayerViewRecord fLayerView;
  ViewSettingsRecord fViewSettings;
  TDocumentWindowRecord* fWindow;
  int16_t fWindowState[4];
  WorldRect fDrawable;
  WorldRect fClip;
};

// A core walk starts with its depths at 0 and leaves the depths of a walk
// that started it as they were.
class TWalkDepthScope {
 public:
  TWalkDepthScope() : fGroup(gWalkGroupDepth), fSymbol(gWalkSymbolDepth), fViewport(gWalkViewportDepth) {
    gWalkGroupDepth = gWalkSymbolDepth = gWalkViewportDepth = 0;
  }
  ~TWalkDepthScope() {
    gWalkGroupDepth = fGroup;
    gWalkSymbolDepth = fSymbol;
    gWalkViewportDepth = fViewport;
  }
  TWalkDepthScope(const TWalkDepthScope&) = delete;
  TWalkDepthScope& operator=(const TWalkDepthScope&) = delete;

 private:
  int16_t fGroup, fSymbol, fViewport;
};

// Raises a counter for the scope.
template <class T>
class TRaise {
 public:
  explicit TRaise(T& counter) : fCounter(counter) { ++fCounter; }
  ~TRaise() { --fCounter; }
  TRaise(const TRaise&) = delete;
  TRaise& operator=(const TRaise&) = delete;

 private:
  T& fCounter;
};

ObjectHandle RefToHandle(int32_t refNumber) {
  auto lookup = ObjectModelHooks().refNumberToHandle;
  return lookup && refNumber ? lookup(refNumber) : nullptr;
}

// The definition a symbol instance names, null when there is none.
ObjectHandle SymbolDefinitionOf(ObjectHandle instance) {
  int32_t ref = 0;
  if (GetNodeType(instance) != kSymbolNode || !ReadNodeField(instance, kSymbolDefRefOffset, &ref)) return nullptr;
  ObjectHandle def = RefToHandle(ref);
  return GetNodeType(def) == kSymbolDefNode ? def : nullptr;
}

bool Visit(ObjectHandle h, const ObjectWalkParams& p) {
  if (p.untilProc) return p.untilProc(h, p.userData);
  if (p.proc) p.proc(h, p.userData);
  return false;
}

// Where a walk goes after offering h, given the node it read before. A next
// node that the callback disposed is not walked: the walk goes on from h's
// present neighbour, or ends when h has left its list as well.
ObjectHandle Resume(ObjectHandle h, ObjectHandle next, bool forward) {
  if (!next || !IsObjectNodeDisposalPending(next)) return next;
  LogMessage(2, "Beta ForEach Alert 1 - object type %d", GetNodeType(next));
  if (IsObjectNodeDisposalPending(h)) return nullptr;
  if (!GetNodePrev(h) && !GetNodeNext(h) && !NodeLinkHas(h, kLinkOwnerMask)) return nullptr;
  return forward ? GetNodeNext(h) : GetNodePrev(h);
}

// Offers each node of a chain to fn (true stops), reading the neighbour
// first and holding both while fn runs.
template <class Fn>
bool WalkChain(ObjectHandle first, bool forward, Fn&& fn) {
  for (ObjectHandle h = first; NodeOf(h);) {
    TObjectNodeHold holdThis(h);
    ObjectHandle next = forward ? GetNodeNext(h) : GetNodePrev(h);
    TObjectNodeHold holdNext(next);
    if (fn(h)) return true;
    h = Resume(h, next, forward);
  }
  return false;
}

// Walks a nested list (members or attached records) unless the nesting
// bound is reached.
template <class Fn>
bool WalkNested(ObjectHandle first, Fn&& fn) {
  if (!first || gContainerNesting >= kMaxWalkContainerDepth) return false;
  TRaise<int> nesting(gContainerNesting);
  return fn(first);
}

// --- the core walk ---

bool CoreWalkList(ObjectHandle first, ObjectWalkParams& p);

bool WalkMembers(ObjectHandle container, ObjectWalkParams& p) {
  return WalkNested(GetNodeFirstChild(container), [&](ObjectHandle f) { return CoreWalkList(f, p); });
}

bool EnterNode(ObjectHandle h, ObjectWalkParams& p) {
  const bool groupsAndLayers = p.options & (kWalkEnterContainers | kWalkEnterGroupsLayers);
  switch (GetNodeType(h)) {
    case kGroupNode: {
      if (!groupsAndLayers) return false;
      TRaise<int16_t> depth(gWalkGroupDepth);
      const uint16_t mask = p.stateMask;
      // Members of a selected group count as selected.
      if (!gMemberSelectionMode && !gKeepGroupMemberMask) p.stateMask &= uint16_t(~kNodeSelected);
      bool stop = WalkMembers(h, p);
      p.stateMask = mask;
      return stop;
    }
    case kLayerNode:
    case kDocumentHeaderNode:
      if (!groupsAndLayers) return false;
      MakeLayerCurrentView(h);
      return WalkMembers(h, p);
    case kSymbolNode: {
      if (!(p.options & kWalkEnterSymbols) || gWalkSymbolDepth >= kMaxWalkSymbolDepth) return false;
      TRaise<int16_t> depth(gWalkSymbolDepth);
      ObjectHandle def = SymbolDefinitionOf(h);
      return def && WalkMembers(def, p);
    }
    case kViewportNode: {
      if (!(p.options & kWalkEnterViewports)) return false;
      TRaise<int16_t> depth(gWalkViewportDepth);
      TViewportObjectHandler viewport(h, false);
      if (WalkMembers(viewport.GetSubGroup(kViewportAnnotationGroup), p)) return true;
      if (WalkMembers(viewport.GetSubGroup(kViewportCropGroup), p)) return true;
      return viewport.IsSectionViewport() && WalkMembers(viewport.GetSubGroup(kViewportSectionGroup), p);
    }
    default: {
      if (!HasChildList(h)) return false;
      bool enter = gMarkedObjectsMode ? GetObjectBoolProperty(h, kHoldsMarkedProperty, kMarkCategory)
                                      : (p.options & kWalkEnterContainers) != 0;
      return enter && WalkMembers(h, p);
    }
  }
}

bool CoreWalkNode(ObjectHandle h, ObjectWalkParams& p) {
  const uint16_t state = GetNodeState(h);
  if ((state & p.stateMask) != p.stateMask && gWalkViewportDepth <= 0) return false;
  if ((p.options & kWalkSkipLocked) && (state & kNodeLocked)) return false;
  if ((p.options & kWalkAttached) &&
      WalkNested(GetNodeAuxList(h), [&](ObjectHandle f) { return CoreWalkList(f, p); }))
    return true;
  if ((p.options & (kWalkEnterContainers | kWalkEnterGroupsLayers | kWalkEnterSymbols | kWalkEnterViewports)) &&
      EnterNode(h, p))
    return true;
  if (gMarkedObjectsMode && !GetObjectBoolProperty(h, kMarkedProperty, kMarkCategory)) return false;
  return Visit(h, p);
}

bool CoreWalkList(ObjectHandle first, ObjectWalkParams& p) {
  return WalkChain(first, true, [&](ObjectHandle h) { return CoreWalkNode(h, p); });
}

// --- layers ---

TDrawingRecord* CurrentDoc() { return HasCurrentDrawingWindow() ? gCurrentDrawing : nullptr; }

bool IsVisibleOrGrayed(ObjectHandle layer) {
  int16_t v = GetLayerVisibility(layer, false);
  return v == kVisible || v == kGrayed;
}

// Whether a layer takes part in the working layers; with grayedToo grayed
// layers do as well (the view layers).
bool LayerTakesPart(ObjectHandle layer, bool grayedToo) {
  if (!grayedToo) return IsLayerShownForWalk(layer);
  if (gMemberSelectionMode) return true;
  if (!IsVisibleOrGrayed(layer)) return false;
  const TObjectModelHooks& hooks = ObjectModelHooks();
  if (hooks.isUnifiedViewOn && hooks.isUnifiedViewOn()) return true;
  double scale = hooks.getLayerScale ? hooks.getLayerScale(layer) : 1.0;
  double current = hooks.getCurrentLayerScale ? hooks.getCurrentLayerScale() : 1.0;
  if (!IsNearlyEqual(scale, current)) return false;
  int viewKind = hooks.getLayerViewKind ? hooks.getLayerViewKind(layer) : kProjectionTopPlan;
  return viewKind == kProjectionTopPlan || (gCurrentDrawing && layer == gCurrentDrawing->fActiveLayer);
}

bool ViewLayersUseSingleContainer() {
  const TObjectModelHooks& hooks = ObjectModelHooks();
  bool unified = hooks.isUnifiedViewOn && hooks.isUnifiedViewOn();
  int viewKind = hooks.getCurrentViewKind ? hooks.getCurrentViewKind() : kProjectionTopPlan;
  return !unified && viewKind != kProjectionTopPlan;
}

// Gives fn the active container, or the layers that take part from the last
// to the first.
template <class Fn>
bool WorkingLayers(bool viewLayers, Fn&& fn) {
  TDrawingRecord* doc = CurrentDoc();
  if (!doc) return false;
  bool single = viewLayers && (doc->fLayerOptions & kLayerOptionModifyOthers) ? ViewLayersUseSingleContainer()
                                                                             : UsesSingleContainer();
  if (single) {
    ObjectHandle container = GetActiveContainer();
    return container && fn(container);
  }
  ObjectHandle last = GetChainLast(GetDocumentLayerList(doc));
  return WalkChain(last, false, [&](ObjectHandle layer) {
    return GetNodeType(layer) == kLayerNode && LayerTakesPart(layer, viewLayers) && fn(layer);
  });
}

// Gives fn every layer of the document, first to last, that passes the test.
template <class Test, class Fn>
bool EveryLayer(Test&& test, Fn&& fn) {
  return WalkChain(GetFirstLayer(), true,
                   [&](ObjectHandle h) { return GetNodeType(h) == kLayerNode && test(h) && fn(h); });
}

bool ModifiesOtherLayers(const TDrawingRecord* doc) {
  return (doc->fLayerOptions & kLayerOptionModifyOthers) && !doc->fContainerEditing;
}

bool DocumentWalk(ObjectWalkParams& p) {
  TDrawingRecord* doc = CurrentDoc();
  if (!doc) return false;
  auto walkLayer = [&](ObjectHandle layer) {
    if (!doc->fContainerEditing) MakeLayerCurrentView(layer);
    return CoreWalkList(GetNodeFirstChild(layer), p);
  };
  if (p.options & kWalkAllLayers) return EveryLayer([](ObjectHandle) { return true; }, walkLayer);
  if (p.options & kWalkShownLayers) {
    if (ModifiesOtherLayers(doc)) return EveryLayer(IsVisibleOrGrayed, walkLayer);
    return CoreWalkList(GetFirstChildSkipping90(GetActiveContainer()), p);
  }
  return WorkingLayers(false, [&](ObjectHandle container) {
    MakeLayerCurrentView(container);
    return CoreWalkList(GetNodeFirstChild(container), p);
  });
}

bool RunCoreWalk(ObjectHandle list, ObjectWalkParams& p) {
  TWalkStateSaver saver(false);
  TWalkDepthScope depths;
  return list ? CoreWalkList(list, p) : DocumentWalk(p);
}

// --- deep walks ---

bool DeepWalk(ObjectHandle first, const ObjectWalkParams& p) {
  return WalkChain(first, true, [&](ObjectHandle h) {
    if (NodeTypeHasFlag(GetNodeType(h), kTypeIsContainer) && HasChildList(h)) {
      MakeLayerCurrentView(h);
      if (WalkNested(GetNodeFirstChild(h), [&](ObjectHandle f) { return DeepWalk(f, p); })) return true;
    }
    return Visit(h, p);
  });
}

void SymbolDefinitionsUsed(ObjectHandle first, const ObjectWalkParams& p) {
  WalkChain(first, true, [&](ObjectHandle h) {
    if (NodeTypeHasFlag(GetNodeType(h), kTypeIsContainer) && HasChildList(h))
      WalkNested(GetNodeFirstChild(h), [&](ObjectHandle f) {
        SymbolDefinitionsUsed(f, p);
        return false;
      });
    if (ObjectHandle def = SymbolDefinitionOf(h)) Visit(def, p);
    return false;
  });
}

ObjectHandle SymbolDefinitions(ObjectHandle first, ObjectHandleProc fn, void* userData, ObjectHandle& last) {
  SkipObjectsOfType(kPlaceholderNode, &first, false);
  WalkChain(first, true, [&](ObjectHandle h) {
    int type = GetNodeType(h);
    if (type == kSymbolDefNode) {
      last = fn(h, userData);
      return last != nullptr;
    }
    if (type == kSymbolFolderNode && HasChildList(h))
      return WalkNested(GetNodeFirstChild(h), [&](ObjectHandle f) {
        return SymbolDefinitions(f, fn, userData, last) != nullptr;
      });
    return false;
  });
  return last;
}

}  // namespace

bool UsesSingleContainer() { return IsActiveContainerOnly(); }

void ForEachObject(ObjectWalkProc proc, ObjectHandle list, uint16_t stateMask, uint16_t options, void* userData) {
  if (!proc) return;
  ObjectWalkParams p{proc, nullptr, userData, stateMask, options};
  RunCoreWalk(list, p);
}

bool ForEachObjectUntil(ObjectWalkUntilProc proc, ObjectHandle list, uint16_t stateMask, uint16_t options,
                        void* userData) {
  if (!proc) return false;
  ObjectWalkParams p{nullptr, proc, userData, stateMask, options};
  return RunCoreWalk(list, p);
}

void ForEachObjectDeep(ObjectWalkProc proc, ObjectHandle list, void* userData) {
  if (!proc) return;
  TWalkStateSaver saver(false);
  DeepWalk(list, ObjectWalkParams{proc, nullptr, userData, 0, 0});
}

bool ForEachObjectDeepUntil(ObjectWalkUntilProc proc, ObjectHandle list, void* userData) {
  if (!proc) return false;
  TWalkStateSaver saver(false);
  return DeepWalk(list, ObjectWalkParams{nullptr, proc, userData, 0, 0});
}

void ForEachSymbolDefinitionUsed(ObjectWalkProc proc, ObjectHandle list, void* userData) {
  if (!proc) return;
  TWalkStateSaver saver(false);
  SymbolDefinitionsUsed(list, ObjectWalkParams{proc, nullptr, userData, 0, 0});
}

namespace {

bool LayerWalk(const ObjectWalkParams& p) {
  TWalkStateSaver saver(true);
  if (!CurrentDoc()) return false;
  return EveryLayer([](ObjectHandle) { return true; },
                    [&](ObjectHandle layer) {
                      MakeLayerCurrentView(layer);
                      ResetDrawingClip();
                      return Visit(layer, p);
                    });
}

bool ShownLayerWalk(const ObjectWalkParams& p) {
  TWalkStateSaver saver(true);
  TDrawingRecord* doc = CurrentDoc();
  if (!doc) return false;
  if (ModifiesOtherLayers(doc) && GetLayerKind(GetActiveLayer()) != 2)
    return EveryLayer(IsVisibleOrGrayed, [&](ObjectHandle layer) {
      MakeLayerCurrentView(layer);
      ResetDrawingClip();
      return Visit(layer, p);
    });
  ObjectHandle container = GetActiveContainer();
  return container && Visit(container, p);
}

}  // namespace

void ForEachLayer(ObjectWalkProc proc, void* userData) {
  if (proc) LayerWalk(ObjectWalkParams{proc, nullptr, userData, 0, 0});
}

bool ForEachLayerUntil(ObjectWalkUntilProc proc, void* userData) {
  return proc && LayerWalk(ObjectWalkParams{nullptr, proc, userData, 0, 0});
}

void ForEachShownLayer(ObjectWalkProc proc, void* userData) {
  if (proc) ShownLayerWalk(ObjectWalkParams{proc, nullptr, userData, 0, 0});
}

bool ForEachShownLayerUntil(ObjectWalkUntilProc proc, void* userData) {
  return proc && ShownLayerWalk(ObjectWalkParams{nullptr, proc, userData, 0, 0});
}

bool ForEachWorkingLayer(ObjectWalkUntilProc proc, void* userData) {
  if (!proc) return false;
  TWalkStateSaver saver(true);
  return WorkingLayers(false, [&](ObjectHandle container) { return proc(container, userData); });
}

bool ForEachViewLayer(ObjectWalkUntilProc proc, void* userData) {
  if (!proc) return false;
  TWalkStateSaver saver(true);
  return WorkingLayers(true, [&](ObjectHandle container) { return proc(container, userData); });
}

void ForEachWorksheetSourceObject(ObjectWalkProc proc, ObjectHandle worksheet, uint16_t stateMask,
                                  uint16_t options, void* userData) {
  if (!proc || GetNodeType(worksheet) != kRoofNode) return;
  TWalkStateSaver saver(true);
  ObjectHandle entries = GetEntryArrayOfType83(worksheet);
  const int count = GetEntryArrayCount(entries);
  for (int i = 0; i < count; ++i) {
    int16_t kind = 0;
    int32_t ref = 0;
    if (!GetEntryArrayEntry(entries, i, &kind, &ref) || (kind != 1 && kind != 2)) continue;
    ObjectHandle source = RefToHandle(ref);
    if (!source || !(options & kWalkEnterSymbols)) continue;
    ObjectWalkParams p{proc, nullptr, userData, stateMask, options};
    TWalkDepthScope depths;
    WalkMembers(source, p);
  }
}

void ForEachInObjectList(ObjectWalkProc proc, ObjectHandle list, void* userData) {
  if (!proc) return;
  WalkChain(list, true, [&](ObjectHandle h) {
    proc(h, userData);
    return false;
  });
}

bool ForEachInObjectListUntil(ObjectWalkUntilProc proc, ObjectHandle list, void* userData) {
  if (!proc) return false;
  return WalkChain(list, true, [&](ObjectHandle h) { return proc(h, userData); });
}

int16_t FindInObjectList(ObjectFindProc fn, ObjectHandle list, void* userData) {
  if (!fn) return 0;
  int16_t result = 0;
  WalkChain(list, true, [&](ObjectHandle h) {
    result = fn(h, userData);
    return result != 0;
  });
  return result;
}

void ForEachObjectBackward(ObjectWalkProc proc, ObjectHandle list, void* userData) {
  if (!proc) return;
  auto visit = [&](ObjectHandle h) {
    proc(h, userData);
    return false;
  };
  if (list) {
    WalkChain(list, false, visit);
    return;
  }
  WorkingLayers(false, [&](ObjectHandle container) { return WalkChain(GetNodeLastChild(container), false, visit); });
}

bool ForEachEnclosingContainerUntil(ObjectWalkUntilProc proc, ObjectHandle object, void* userData) {
  if (!proc) return false;
  ObjectHandle h = object;
  for (int climbed = 0; climbed < kMaxOwnerClimb && NodeLinkHas(h, kLinkInContainer); ++climbed) {
    ObjectHandle owner = GetNodeOwner(h);
    if (!owner) break;
    if (proc(owner, userData)) return true;
    h = owner;
  }
  return false;
}

ObjectHandle ForEachSymbolDefinition(ObjectHandleProc fn, ObjectHandle start, void* userData) {
  if (!fn) return nullptr;
  ObjectHandle first = start;
  if (!first) {
    if (!CurrentDoc()) return nullptr;
    first = GetNodeFirstChild(GetDocumentAuxNode54());
  }
  ObjectHandle last = nullptr;
  return SymbolDefinitions(first, fn, userData, last);
}

// --- partition trees ---

namespace {

struct TreeStep {
  enum Kind { kSubtree, kNode, kMembers } kind;
  const TPartitionTreeNode* node;
};

// Pushes the steps of one subtree so that they pop in the walk's order.
void PushSubtree(std::vector<TreeStep>& stack, const TPartitionTreeNode* t, int16_t order) {
  if (!t) return;
  if (order == kPartitionPostOrder) {
    stack.push_back({TreeStep::kNode, t});
    stack.push_back({TreeStep::kSubtree, t->fSecondChild});
    stack.push_back({TreeStep::kMembers, t});
    stack.push_back({TreeStep::kSubtree, t->fFirstChild});
    return;
  }
  bool flip = (t->fFlags & kPartitionFlipOrder) != 0;
  bool secondFirst = order == kPartitionFrontToBack ? flip : !flip;
  const TPartitionTreeNode* before = secondFirst ? t->fSecondChild : t->fFirstChild;
  const TPartitionTreeNode* after = secondFirst ? t->fFirstChild : t->fSecondChild;
  stack.push_back({TreeStep::kSubtree, after});
  stack.push_back({TreeStep::kMembers, t});
  stack.push_back({TreeStep::kNode, t});
  stack.push_back({TreeStep::kSubtree, before});
}

// The subtree a walk order covers, and the order its nodes are walked in.
const TPartitionTreeNode* StartOf(const TPartitionTree* tree, int16_t* order) {
  const TPartitionTreeNode* root = tree->fRoot;
  if (*order == kPartitionSecondSubtree || *order == kPartitionFirstSubtree) {
    bool second = *order == kPartitionSecondSubtree;
    *order = kPartitionPostOrder;
    return root ? (second ? root->fSecondChild : root->fFirstChild) : nullptr;
  }
  return root;
}

long ChainLength(ObjectHandle first) {
  long n = 0;
  for (ObjectHandle h = first; NodeOf(h); h = GetNodeNext(h)) ++n;
  return n;
}

long CountTree(const TPartitionTreeNode* start) {
  long n = 0;
  std::vector<const TPartitionTreeNode*> stack;
  if (start) stack.push_back(start);
  while (!stack.empty()) {
    const TPartitionTreeNode* t = stack.back();
    stack.pop_back();
    n += 1 + ChainLength(t->fMembers);
    if (t->fFirstChild) stack.push_back(t->fFirstChild);
    if (t->fSecondChild) stack.push_back(t->fSecondChild);
  }
  return n;
}

}  // namespace

bool ForEachPartitionTreeNode(const TPartitionTree* tree, ObjectWalkUntilProc proc, int16_t order,
                              bool withFirstList, bool withSecondList, bool selectedOnly,
                              ProgressIndicator* progress, const TXString* progressText, void* userData) {
  if (!tree || !proc) return false;
  const TPartitionTreeNode* start = StartOf(tree, &order);
  const bool bracketed = progress && progressText;
  if (bracketed) {
    long total = CountTree(start);
    if (withFirstList) total += ChainLength(tree->fFirstList);
    if (withSecondList) total += ChainLength(tree->fSecondList);
    progress->Start(total, *progressText);
  }

  auto visitPolygon = [&](ObjectHandle h) {
    if (GetNodeType(h) != kRenderPolygonNode) return false;
    if (progress) progress->Advance(1);
    if (selectedOnly) {
      int32_t ref = tree->fSourceRef ? tree->fSourceRef(h) : NodeOf(h)->fRefNumber;
      ObjectHandle source = RefToHandle(ref);
      if (!source || !NodeStateHas(source, kNodeSelected)) return false;
    }
    return proc(h, userData);
  };

  bool stopped = false;
  std::vector<TreeStep> stack;
  PushSubtree(stack, start, order);
  while (!stack.empty() && !stopped) {
    TreeStep step = stack.back();
    stack.pop_back();
    switch (step.kind) {
      case TreeStep::kSubtree:
        PushSubtree(stack, step.node, order);
        break;
      case TreeStep::kNode: {
        TObjectNodeHold hold(step.node->fNode);
        stopped = NodeOf(step.node->fNode) && visitPolygon(step.node->fNode);
        break;
      }
      case TreeStep::kMembers:
        stopped = WalkChain(step.node->fMembers, true, visitPolygon);
        break;
    }
  }
  if (!stopped && withFirstList) stopped = WalkChain(tree->fFirstList, true, visitPolygon);
  if (!stopped && withSecondList) stopped = WalkChain(tree->fSecondList, true, visitPolygon);
  if (bracketed) progress->End();
  return stopped;
}

bool ForEachPartitionTreeNodeWithProgress(const TPartitionTree* tree, ObjectWalkUntilProc proc, int16_t order,
                                          bool withFirstList, bool withSecondList, bool selectedOnly,
                                          const TXString& progressText, void* userData) {
  if (gSuppressProgressDisplay)
    return ForEachPartitionTreeNode(tree, proc, order, withFirstList, withSecondList, selectedOnly, nullptr,
                                    nullptr, userData);
  TDrawingRecord* doc = CurrentDoc();
  if (doc && doc->fContainerEditing) {
    WatchSpinningProgressIndicator spinning;
    return ForEachPartitionTreeNode(tree, proc, order, withFirstList, withSecondList, selectedOnly, &spinning,
                                    &progressText, userData);
  }
  TimedProgressIndicator timed(true, false, false);
  return ForEachPartitionTreeNode(tree, proc, order, withFirstList, withSecondList, selectedOnly, &timed,
                                  &progressText, userData);
}
