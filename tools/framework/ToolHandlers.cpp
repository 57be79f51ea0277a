#include "tools/framework/ToolHandlers.h"

#include "tools/framework/ModeBar.h"
#include "tools/framework/ToolHooks.h"
#include "tools/framework/ToolPointState.h"
#include "tools/framework/ToolSystem.h"
#include "tools/snapping/CursorState.h"

#include "foundation/progress/ProgressIndicators.h"

#include <cstdlib>
#include <typeinfo>

namespace {

// What a suspended tool gets back when the tool pushed over it is popped.
struct TSavedToolState {
  TDataBarFields dataBarFields;
  int16_t dataBarLayout = 0;
  void* customBar = nullptr;
  bool trackMouse = true;
  bool clickDrag = false;
  TSmartCursorState smartCursor;
  TWindowCursorState cursor;
};

// What the suspended tool had: its data bar, its smart cursor and cursor.
std::unique_ptr<TSavedToolState> SaveToolState(TToolHandler_& suspended, int32_t status) {
  auto state = std::make_unique<TSavedToolState>();
  const TToolFrameworkHooks& hooks = ToolFrameworkHooks();
  if (hooks.getDataBarFields) hooks.getDataBarFields(state->dataBarFields);
  state->dataBarLayout = CurrentDataBarLayout();
  if (hooks.currentCustomBar) state->customBar = hooks.currentCustomBar();
  state->trackMouse = suspended.trackMouse;
  state->clickDrag = status == kStatusClickDrag;
  state->smartCursor = gSmartCursorState;
  state->cursor = CurrentCursorState();
  return state;
}

struct TToolStackNode {
  std::unique_ptr<TToolHandler_> handler;
  std::unique_ptr<TSavedToolState> state;
};

std::vector<std::unique_ptr<TToolStackNode>> gToolStack;
TToolHandler_* gOverrideHandler = nullptr;
bool gPushing = false;
bool gPopping = false;
std::unique_ptr<TSavedToolState> gStateToRestore;
bool gScriptInteraction = false;

void TrackMouse(bool on) {
  if (auto f = ToolFrameworkHooks().trackMouse) f(on);
}

// The tool's message (from its definition) in the data bar.
void ShowToolMessage(const ToolDefinition& def) { ShowDataBarMessage(def.message, false); }

void RebuildToolDataBar(const ToolDefinition& def) {
  RebuildDataBarFields(def.dataBarLayout > 0 ? def.dataBarLayout : ((def.flags & kToolDefEveryMove) ? 25 : 12));
}

int32_t CallHandler(TToolHandler_& handler, int32_t event, intptr_t m1, intptr_t m2) {
  TToolCallToolProc* caller = handler.ProcCaller();
  return caller ? caller->Call(event, m1, m2) : 0;
}

// The resumed tool gets its data bar, mouse tracking and smart cursor back.
void RestoreToolState(TToolHandler_& resumed, const TSavedToolState& state) {
  const TToolFrameworkHooks& hooks = ToolFrameworkHooks();
  if (state.customBar != nullptr && hooks.setCustomBar) {
    hooks.setCustomBar(state.customBar);
  } else {
    RebuildDataBarFields(state.dataBarLayout);
    if (hooks.setDataBarFields) hooks.setDataBarFields(state.dataBarFields);
  }
  if (resumed.GetNumPoints() > 0) TrackMouse(state.trackMouse);
  gSmartCursorState = state.smartCursor;
  CurrentCursorState() = state.cursor;
}

}  // namespace

TToolHandler_& GetDefaultToolHandler() {
  static TToolHandler_ handler;
  return handler;
}

TToolHandler_& GetCurrentToolHandler() {
  if (gOverrideHandler) return *gOverrideHandler;
  if (!gToolStack.empty() && gToolStack.back() && gToolStack.back()->handler) return *gToolStack.back()->handler;
  return GetDefaultToolHandler();
}

TToolHandler_::~TToolHandler_() { RemoveAllBehaviors(); }

void TToolHandler_::TakeSnapshot() {
  fSnapshot.reset();
  if (HasCurrentDocumentWindow()) ClearSmartCursorPending();
  if (CurrentViewKind() != kViewKindPlan && ToolSnapshotAllowed())
    fSnapshot = std::make_unique<TSmartCursorSnapshot>(gSmartCursorState);
}

void TToolHandler_::DropSnapshot() {
  ClearSmartCursorPending();
  fSnapshot.reset();
}

bool TToolHandler_::AddBehavior(std::unique_ptr<TToolBehavior_> behavior) {
  if (!behavior) return false;
  if (auto* draw = dynamic_cast<TToolDraw*>(behavior.get())) {
    behavior.release();
    fDraw.reset(draw);
    return true;
  }
  if (auto* move = dynamic_cast<TToolMouseMove*>(behavior.get())) {
    behavior.release();
    fMouseMove.reset(move);
    return true;
  }
  if (auto* caller = dynamic_cast<TToolCallToolProc*>(behavior.get())) {
    // A menu command run as a temporary tool keeps its own caller.
    if (dynamic_cast<TRunTemporaryMenuToolBase*>(fCaller.get()) != nullptr) return fCaller != nullptr;
    behavior.release();
    fCaller.reset(caller);
    return true;
  }
  if (auto* data = dynamic_cast<TToolData*>(behavior.get())) {
    behavior.release();
    fData.reset(data);
    return true;
  }
  const int32_t kind = behavior->Kind();
  fBehaviors[kind] = std::move(behavior);
  return true;
}

TToolBehavior_* TToolHandler_::Behavior(int32_t kind) const {
  auto it = fBehaviors.find(kind);
  return it == fBehaviors.end() ? nullptr : it->second.get();
}

void TToolHandler_::RemoveAllBehaviors() {
  fBehaviors.clear();
  fDraw.reset();
  fMouseMove.reset();
  fCaller.reset();
  fData.reset();
}

int32_t TToolHandler_::GetNumPoints() const { return fData ? fData->Count() : 0; }

bool TToolHandler_::GetPoint3D(int32_t index, WorldPt3& out) const {
  const ToolPointRecord* r = fData ? fData->At(index) : nullptr;
  if (!r) return false;
  out = r->position;
  return true;
}

bool TToolHandler_::GetPoint2D(int32_t index, WorldPt& out) {
  if (index == 0 && anchor) {
    out = *anchor;
    return true;
  }
  const ToolPointRecord* r = fData ? fData->At(index) : nullptr;
  if (!r) return false;
  out = r->position2D;
  return true;
}

bool TToolHandler_::GetPointPixel(int32_t index, int16_t& v, int16_t& h) const {
  const ToolPointRecord* r = fData ? fData->At(index) : nullptr;
  if (!r) return false;
  v = r->pixelV;
  h = r->pixelH;
  return true;
}

void TToolHandler_::RemoveLastPoint() {
  if (!fData) return;
  fData->RemoveLastPoint(*this);
  if (fData->Count() == 0) anchor.reset();
  DeleteActivePointConstraint();
  UpdateToolPointState(*this, false);
  CallHandler(*this, kToolPointRemoved, 0, 0);
}

void TToolHandler_::ClearPoints() {
  while (fData && fData->RemoveLastPoint(*this)) {
    if (anchor && fData->Count() == 0) anchor.reset();
    CallHandler(*this, kToolPointRemoved, 1, 0);
  }
  DeleteActivePointConstraint();
}

void TToolHandler_::SetCurrentPoint(const WorldPt3& position, const WorldPt3& second, const WorldPt& position2D,
                                    int16_t v, int16_t h) {
  fCurrent3D = position;
  fCurrentSecond = second;
  fCurrent2D = position2D;
  fPixelV = v;
  fPixelH = h;
}

bool TToolHandler_::IsDragBeyondThreshold(int16_t v, int16_t h) {
  TToolSystem& ts = gToolSystem();
  if (CallHandler(*this, kToolStatusQuery, 0, 0) != kStatusClickDrag) return false;
  const int16_t threshold = ts.currentDefinition ? ts.currentDefinition->dragThreshold : 0;
  int16_t pv = 0, ph = 0;
  if (GetPointPixel(0, pv, ph) && (threshold < 1 || std::abs(pv - v) > threshold || std::abs(ph - h) > threshold))
    return true;
  ClearPoints();
  return false;
}

void TToolHandler_::SaveWorkingPlane(TToolPlaneRecord& out, bool flatten) {
  // The working plane of the document is the layer plane until 3D views
  // bring their own.
  fSavedPlane = TToolPlaneRecord{};
  out = fSavedPlane;
  fRestorePlane = flatten;
}

void TToolHandler_::RestoreWorkingPlane() { fRestorePlane = false; }

// --- The stack ---------------------------------------------------------------

void PushToolHandler(std::unique_ptr<TToolHandler_> handler) {
  const size_t before = gToolStack.size();
  gOverrideHandler = nullptr;
  if (!handler || !HasCurrentDocumentWindow()) return;
  auto node = std::make_unique<TToolStackNode>();
  TToolHandler_& suspended = GetCurrentToolHandler();
  node->state = SaveToolState(suspended, CallHandler(suspended, kToolStatusQuery, 0, 0));
  node->handler = std::move(handler);
  TToolHandler_* pushed = node->handler.get();
  gToolStack.push_back(std::move(node));
  gOverrideHandler = pushed;
  if (gToolStack.size() == before + 1) {
    TToolSystem& ts = gToolSystem();
    gPushing = true;
    ts.fromPush = true;
    ts.DoSelectTool(pushed->toolIndex, false);
    gPushing = false;
    ts.fromPush = false;
  }
  gOverrideHandler = nullptr;
}

void PushTemporaryTool(int16_t toolIndex) {
  auto handler = std::make_unique<TToolHandler_>();
  handler->toolIndex = toolIndex;
  PushToolHandler(std::move(handler));
}

void PushAutoPopTool(int16_t toolIndex) {
  auto handler = std::make_unique<TAutoPopToolHandler>();
  handler->toolIndex = toolIndex;
  PushToolHandler(std::move(handler));
}

void PopToolHandler() {
  if (gToolStack.empty()) return;
  const bool wasScript = dynamic_cast<TPSScriptToolHandler*>(&GetCurrentToolHandler()) != nullptr;
  int16_t back = GetDefaultToolHandler().toolIndex;
  if (gToolStack.size() > 1) {
    const auto& under = gToolStack[gToolStack.size() - 2];
    if (under && under->handler) back = under->handler->toolIndex;
  }
  gPopping = true;
  gToolSystem().DoSelectTool(back, false);
  gPopping = false;
  if (wasScript) gRequestDispatcher().PostRequest(MakeRequestCode("PSRs"), 0);
}

bool HasTemporaryTools() { return !gToolStack.empty(); }
size_t ToolStackDepth() { return gToolStack.size(); }

bool IsTemporaryToolIndex(int32_t index) {
  const TToolSystem& ts = gToolSystem();
  return index >= 0 && (index == ts.helperToolIndex[0] || index == ts.helperToolIndex[1] || index == ts.contextToolIndex);
}

void ResetToolStack() {
  gToolStack.clear();
  gOverrideHandler = nullptr;
  gStateToRestore.reset();
  GetDefaultToolHandler().RemoveAllBehaviors();
  GetDefaultToolHandler().InteractiveDraw().RemoveAllObjects();
  GetDefaultToolHandler().InteractiveDraw().RemoveAllMarkers();
  GetDefaultToolHandler().active = false;
  GetDefaultToolHandler().busy = false;
}

bool IsToolPushing() { return gPushing; }

// --- Activation ---------------------------------------------------------------

int32_t DeactivateCurrentTool(intptr_t message1, intptr_t message2) {
  int32_t answer = 0;
  if (gPushing) {
    // The tool under the new node is only suspended: its points stay.
    TToolHandler_& suspended = gToolStack.size() == 1 ? GetDefaultToolHandler() : *gToolStack[gToolStack.size() - 2]->handler;
    gOverrideHandler = &suspended;
    CallHandler(suspended, kToolDeactivate, 1, message2);
    suspended.InteractiveDraw().SetSuspended(true);
    gOverrideHandler = nullptr;
  } else {
    TToolHandler_& handler = GetCurrentToolHandler();
    if (message1 != 1) handler.ClearPoints();
    answer = CallHandler(handler, kToolDeactivate, message1, message2);
    handler.InteractiveDraw().SetSuspended(message1 == 1);
  }
  if (gPopping) {
    if (!gToolStack.empty()) {
      gStateToRestore = std::move(gToolStack.back()->state);
      if (gToolStack.back()->handler) EndToolInteraction(*gToolStack.back()->handler);
      gToolStack.pop_back();
    }
  } else if (!gPushing) {
    TToolHandler_& handler = GetCurrentToolHandler();
    if (message1 != 1) handler.RemoveAllBehaviors();
    handler.active = false;
    EndToolInteraction(handler);
  }
  TrackMouse(false);
  GetCurrentToolHandler().trackMouse = true;
  return answer;
}

int32_t ActivateCurrentTool(int32_t event, intptr_t message1, intptr_t message2, int16_t toolId, intptr_t* userData) {
  (void)event;
  TToolSystem& ts = gToolSystem();
  TToolHandler_& handler = GetCurrentToolHandler();
  handler.trackMouse = true;
  int32_t answer = 0;
  if (!gPopping) {
    handler.toolIndex = ts.currentIndex;
    std::unique_ptr<TToolBehavior_> caller = MakeToolProcCaller(userData, toolId >= 0);
    if (!caller || !handler.AddBehavior(std::move(caller)) || !handler.AddBehavior(std::make_unique<TToolMouseMove>()) ||
        !handler.AddBehavior(std::make_unique<TToolDataDefault>()) ||
        !handler.AddBehavior(std::make_unique<TToolPointAdded>()))
      return -1;
    ResetModeBar(0);
    if (!ts.currentDefinition) return -1;
    ShowToolMessage(*ts.currentDefinition);
    MarkModeBarChanged(0);
    MarkModeBarChanged(1);
    RebuildToolDataBar(*ts.currentDefinition);
    answer = CallHandler(handler, kToolActivate, message1, message2);
    handler.InteractiveDraw().SetSuspended(false);
    if (TToolCallToolProc* c = handler.ProcCaller()) {
      c->Enter();
      RedrawMarkedModeBar(0);
      c->Leave();
    }
  } else {
    ResetModeBar(0);
    if (!ts.currentDefinition) return 0;
    ShowToolMessage(*ts.currentDefinition);
    MarkModeBarChanged(0);
    RebuildToolDataBar(*ts.currentDefinition);
    answer = CallHandler(handler, kToolActivate, 1, message2);
    handler.InteractiveDraw().SetSuspended(false);
    RedrawMarkedModeBar(0);
    if (gStateToRestore) {
      RestoreToolState(handler, *gStateToRestore);
      gStateToRestore.reset();
    }
  }
  handler.active = true;
  return answer;
}

void PrepareToolSwitch() {
  GetCurrentToolHandler().TakeSnapshot();
  ResetSmartCursorState();
  const ToolDefinition* def = gToolSystem().currentDefinition.get();
  gSmartCursorState.everyMove = def != nullptr && (def->flags & kToolDefEveryMove) != 0;
}

bool ToolSnapshotAllowed() { return gToolSystem().currentDefinition != nullptr; }

bool ToolPlaneSnapshotReady() { return !gToolSystem().planeMode || GetCurrentToolHandler().HasSnapshot(); }

void ForgetCustomBar(void* bar) {
  if (bar == nullptr) return;
  for (const auto& node : gToolStack)
    if (node && node->state && node->state->customBar == bar) node->state->customBar = nullptr;
  if (gStateToRestore && gStateToRestore->customBar == bar) gStateToRestore->customBar = nullptr;
}

bool UserOriginRequestActive() {
  for (const auto& node : gToolStack)
    if (node && node->handler && node->handler->IsUserOriginRequest()) return true;
  return false;
}

bool CurrentRequestCancelsOnEscape() { return GetCurrentToolHandler().CancelsOnEscape(); }

bool IsToolInteractionActive() {
  if (GetDefaultToolHandler().busy) return true;
  for (const auto& node : gToolStack)
    if (node && node->handler && node->handler->busy) return true;
  return false;
}

void BeginToolInteraction(TToolHandler_& handler) {
  if (handler.GetNumPoints() == 1 && gToolSystem().currentDefinition && handler.trackMouse) TrackMouse(true);
  gRequestDispatcher().SendRequest(RequestCodes::kBeginTool, 0);
  handler.busy = true;
}

void EndToolInteraction(TToolHandler_& handler) {
  handler.busy = false;
  gRequestDispatcher().SendRequest(RequestCodes::kEndTool, 0);
  TrackMouse(false);
}

void BeginScriptInteraction() {
  if (!IsToolInteractionActive()) gRequestDispatcher().SendRequest(RequestCodes::kBeginTool, 0);
  gScriptInteraction = true;
}

void EndScriptInteraction() {
  if (!IsToolInteractionActive()) gRequestDispatcher().SendRequest(RequestCodes::kEndTool, 0);
  gScriptInteraction = false;
}

bool IsScriptInteractionFlagSet() { return gScriptInteraction; }

void SetCurrentTrackMouse(bool on) { GetCurrentToolHandler().trackMouse = on; }
bool GetCurrentTrackMouse() { return GetCurrentToolHandler().trackMouse; }

void ForgetObjectInToolHandlers(ObjectHandle object) {
  GetDefaultToolHandler().InteractiveDraw().Forget(object);
  for (const auto& node : gToolStack)
    if (node && node->handler) node->handler->InteractiveDraw().Forget(object);
}

bool CurrentMouseMoveIsStandard() {
  TToolMouseMove* m = GetCurrentToolHandler().MouseMoveBehavior();
  return m != nullptr && (typeid(*m) == typeid(TToolMouseMove) || typeid(*m) == typeid(TToolBlitDrawMouseMove));
}
