#include "tools/framework/ToolDispatch.h"

#include "drawing/drawpad/DrawPad.h"
#include "foundation/platform/UserLog.h"
#include "model/geometry/WorldGeometry.h"
#include "tools/framework/ToolHandlers.h"
#include "tools/framework/ToolHooks.h"
#include "tools/framework/ToolPointState.h"
#include "tools/framework/ToolSystem.h"

#include <cmath>
#include <memory>

namespace {

std::unique_ptr<WorldPt> gLastCompletedPoint;

constexpr RequestCode kDocumentChanged = MakeRequestCode("DOCC");
constexpr RequestCode kPlanView = MakeRequestCode("P3DV");
constexpr RequestCode kScriptReset = MakeRequestCode("PSRs");
constexpr RequestCode kDataBar = MakeRequestCode("dBar");
constexpr RequestCode kRemovePoint = MakeRequestCode("rtpt");
constexpr RequestCode kShowFeedback = MakeRequestCode("DScm");
constexpr RequestCode kHideFeedback = MakeRequestCode("UScm");

int32_t Forward(int32_t event, intptr_t message1, intptr_t message2) {
  TToolCallToolProc* caller = GetCurrentToolHandler().ProcCaller();
  return caller ? caller->Call(event, message1, message2) : 0;
}

int32_t ForwardOnPad(int32_t event, intptr_t message1, intptr_t message2, int32_t mode) {
  if (gDrawPad == nullptr) return 0;
  TToolDrawPadState state(gDrawPad, mode);
  return Forward(event, message1, message2);
}

void Refresh() {
  if (auto f = ToolFrameworkHooks().refreshScreen) f();
}

bool NearlyEqual(const WorldPt& a, const WorldPt& b) {
  return std::fabs(a.x - b.x) <= 1e-13 && std::fabs(a.y - b.y) <= 1e-13;
}

// The point-added step of event 100.
int32_t PointAddedStep(TToolHandler_& handler) {
  auto* behavior = dynamic_cast<TToolPointAdded*>(handler.Behavior(kBehaviorPointAdded));
  if (behavior == nullptr) return 0;
  UpdateToolPointState(handler, false);
  const int32_t answer = behavior->PointAdded(handler);
  Forward(kToolStatusQuery, 0, 0);
  return answer;
}

}  // namespace

int32_t TToolSystem::CallTool(int32_t event, intptr_t message1, intptr_t message2) {
  if (!currentDefinition || !IsValidIndex(currentIndex)) return 0;
  const ToolRecord& record = tools[size_t(currentIndex)];
  const int16_t id = record.id;
  int32_t answer = DispatchToolEvent(event, message1, message2, id, &currentUserData);

  if (answer == -1 || answer == kToolAnswerReturnToSelection) {
    if (selectionToolIndex >= 0) SelectTool(selectionToolIndex);
    return 0;
  }
  if (answer == kToolAnswerFinished) {
    const ToolDefinition& def = *currentDefinition;
    LogMessage(5, "Tool: '%.*s'", int(def.name[0]), reinterpret_cast<const char*>(def.name + 1));
    if (event == kToolStatusQuery) return answer;
    TToolHandler_& handler = GetCurrentToolHandler();
    // Completion reaches the tool whether or not a draw pad exists: a tool
    // that counts as complete must get the chance to make its object before
    // its points are cleared.
    int32_t c;
    if (auto* complete = dynamic_cast<TToolComplete*>(handler.Behavior(kBehaviorComplete))) {
      c = complete->Complete(handler);
    } else {
      c = Forward(kToolComplete, 0, 0);
    }
    if (c == kToolAnswerGiveUp) {
      if (HasTemporaryTools() && IsTemporaryToolIndex(currentIndex)) PopToolHandler();
      else handler.ClearPoints();
      return answer;
    }
    if (id == -235) gRequestDispatcher().PostRequest(kDataBar, 0);
    else RebuildDataBarFields((currentDefinition && (currentDefinition->flags & kToolDefEveryMove)) ? 25 : 12);
    handler.ClearPoints();
    if (id == kToolIdScriptTool && currentUserData != 0) {
      // The custom script tool's data may name a plug-in; the plug-in layer
      // reads its own object and decides (until the loader exists nothing
      // runs).
      if (auto run = ToolFrameworkHooks().runCustomToolPlugin) run(currentUserData);
    }
    if (dynamic_cast<TAutoPopToolHandler*>(&handler) != nullptr && HasTemporaryTools()) PopToolHandler();
    if (c == kToolAnswerReturnToSelection && selectionToolIndex >= 0) SelectTool(selectionToolIndex);
    return answer;
  }
  if (answer == kToolAnswerGiveUp) {
    if (HasTemporaryTools() && IsTemporaryToolIndex(currentIndex)) PopToolHandler();
    else GetCurrentToolHandler().ClearPoints();
    return answer;
  }
  if (event == kToolCursor && answer == 0 && currentDefinition) return currentDefinition->cursorId;
  return answer;
}

int32_t DispatchToolEvent(int32_t event, intptr_t message1, intptr_t message2, int16_t toolId, intptr_t* userData) {
  TToolSystem& ts = gToolSystem();
  TToolHandler_& handler = GetCurrentToolHandler();
  switch (event) {
    case kToolActivate: {
      ts.toolVariable = ts.currentDefinition && !(ts.currentDefinition->flags & kToolDefNoToolVariable) ? 1 : 0;
      ts.activationVariable = 0;
      PrepareToolSwitch();
      return ActivateCurrentTool(event, message1, message2, toolId, userData);
    }
    case kToolDeactivate: {
      PrepareToolSwitch();
      const int32_t answer = DeactivateCurrentTool(message1, message2);
      gLastCompletedPoint.reset();
      return answer;
    }
    case kToolCursor:
      if (gDrawPad != nullptr && ts.drawingOn) return ForwardOnPad(event, message1, message2, 0);
      return Forward(event, message1, message2);
    case kToolModeBarChange:
    case kToolRedrawFeedback: return ForwardOnPad(event, message1, message2, 1);
    case kToolPointAdded: {
      const int32_t answer = HasCurrentDocumentWindow() ? PointAddedStep(handler) : 0;
      TToolHandler_& now = GetCurrentToolHandler();
      WorldPt last, before;
      const int32_t n = now.GetNumPoints();
      if (n >= 2 && now.GetPoint2D(n - 1, last) && now.GetPoint2D(n - 2, before) && !NearlyEqual(last, before) &&
          Forward(kToolStatusQuery, 0, 0) == kStatusComplete) {
        gLastCompletedPoint = std::make_unique<WorldPt>(last);
      }
      return answer;
    }
    case kToolMouseMoved:
      if (!HasCurrentDocumentWindow()) return 0;
      return handler.MouseMoveBehavior() ? handler.MouseMoveBehavior()->MouseMoved(handler) : 0;
    case kToolDoubleClick: {
      bool repeat = false;
      auto clickClick = ToolFrameworkHooks().clickClickDrawing;
      if ((clickClick == nullptr || clickClick()) && gLastCompletedPoint && handler.GetNumPoints() == 0) {
        WorldPt mouse;
        handler.GetCurrentPoint2D(mouse);
        repeat = NearlyEqual(mouse, *gLastCompletedPoint);
      }
      const int32_t answer = Forward(event, message1, message2);
      if (answer == kToolAnswerGiveUp) return answer;
      const int32_t status = Forward(kToolStatusQuery, 0, 0);
      if (status == kStatusNoPoint && repeat) return kToolAnswerDoubleClickEnds;
      if (status == kStatusNoPoint && answer != kToolAnswerReturnToSelection) return 0;
      return answer;
    }
    case kToolDrawFeedback: return ts.drawingOn ? Forward(event, message1, message2) : 0;
    case kToolIdle: {
      if (Forward(event, message1, message2) != 0) Refresh();
      return 0;
    }
    case kToolSelectionIndicationQuery:
    case kToolViewRecheck:
    // Completion reaches the tool without a draw pad too, so the object the
    // user clicked is made.
    case kToolComplete: return Forward(event, message1, message2);
    default:
      if (gDrawPad == nullptr) return 0;
      return Forward(event, message1, message2);
  }
}

TToolDrawPadState::TToolDrawPadState(TDrawPad* pad, int32_t mode) : fPad(pad), fMode(mode) {
  if (fPad == nullptr) return;
  fSavedTransferMode = fPad->GetTransferMode();
  fPad->SetTransferMode(2);
  fPad->SetPen(1, kPadBlack, kPadWhite, 2, -1);
}

TToolDrawPadState::~TToolDrawPadState() {
  if (fPad == nullptr) return;
  fPad->SetTransferMode(fSavedTransferMode);
  fPad->SetPen(1, kPadBlack, kPadWhite, 2, -1);
}

void ShowToolFeedback() {
  TToolSystem& ts = gToolSystem();
  if (!ts.drawingOn && gDrawPad != nullptr) {
    TToolHandler_& handler = GetCurrentToolHandler();
    UpdateToolPointState(handler, true);
    ts.drawingOn = true;
    if (handler.MouseMoveBehavior()) handler.MouseMoveBehavior()->MouseMoved(handler);
  }
  gRequestDispatcher().SendRequest(kShowFeedback, 0);
}

void HideToolFeedback(bool keepScreen) {
  TToolSystem& ts = gToolSystem();
  gRequestDispatcher().SendRequest(kHideFeedback, 0);
  if (!keepScreen) Refresh();
  ts.drawingOn = false;
}

bool IsToolFeedbackShown() { return gToolSystem().drawingOn; }

void RedrawToolFeedback(int32_t kind) { ForwardOnPad(kToolRedrawFeedback, kind, 0, 1); }

void DrawToolFeedbackOn(TDrawPad* pad) {
  TToolSystem& ts = gToolSystem();
  if (!ts.drawingOn || pad == nullptr) return;
  TDrawPad* saved = gDrawPad;
  gDrawPad = pad;
  {
    TToolDrawPadState state(pad, 1);
    pad->SetTransferMode(9);
    uint8_t penOpacity = 100, fillOpacity = 100;
    pad->GetPenFillOpacity(&penOpacity, &fillOpacity);
    struct Pass {
      uint8_t opacity;
      int16_t width;
      int16_t pattern;
    };
    for (const Pass& pass : {Pass{40, 3, 1}, Pass{100, 1, 2}}) {
      pad->SetPenFillOpacity(pass.opacity, pass.opacity);
      pad->SetPen(pass.width, kPadBlack, kPadWhite, pass.pattern, -1);
      TToolHandler_& handler = GetCurrentToolHandler();
      if (TToolDraw* draw = handler.DrawBehavior()) draw->Draw(handler);
      else Forward(kToolDrawFeedback, 0, 0);
    }
    pad->SetPenFillOpacity(penOpacity, fillOpacity);
  }
  gDrawPad = saved;
}

void RestartCurrentTool() {
  TToolSystem& ts = gToolSystem();
  ts.restarting = true;
  ts.CallTool(kToolDeactivate, 1, 0);
  RebuildDataBarFields(0);
  ts.CallTool(kToolActivate, 1, 0);
  ts.restarting = false;
}

const WorldPt* LastCompletedPoint() { return gLastCompletedPoint.get(); }

bool IsClearingPoints() { return gToolSystem().clearing; }

void ToolRequestHandler(RequestCode request, uint32_t value) {
  TToolSystem& ts = gToolSystem();
  if (request == kDocumentChanged) {
    GetCurrentToolHandler().ClearPoints();
    RestartCurrentTool();
  } else if (request == kPlanView) {
    RedrawToolFeedback(2);
  } else if (request == kScriptReset) {
    if (auto f = ToolFrameworkHooks().resumeScript) f();
  } else if (request == kDataBar) {
    RestartCurrentTool();
  } else if (request == kRemovePoint) {
    TToolHandler_& handler = GetCurrentToolHandler();
    if (value != 1 && handler.GetNumPoints() != 1) {
      handler.RemoveLastPoint();
    } else {
      ts.clearing = true;
      handler.ClearPoints();
      ts.clearing = false;
      if (HasTemporaryTools() && dynamic_cast<TAutoPopToolHandler*>(&handler) != nullptr) PopToolHandler();
    }
  }
}

namespace {
constexpr RequestCode kToolRequests[] = {kDocumentChanged, kPlanView, kScriptReset, kDataBar, kRemovePoint};
}

void RegisterToolRequests() {
  for (RequestCode code : kToolRequests) gRequestDispatcher().AddFunctionHandler(&ToolRequestHandler, code);
}

void UnregisterToolRequests() {
  for (RequestCode code : kToolRequests) gRequestDispatcher().RemoveFunctionHandler(&ToolRequestHandler, code);
  ResetToolStack();
}

uint32_t ForwardSelectionRequest(uint32_t request) {
  if (request == RequestCodes::kSelection || request == RequestCodes::kEdit)
    return uint32_t(gToolSystem().CallTool(kToolSelectionChanged, 0, 0));
  return request;
}
