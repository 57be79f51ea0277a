#include "tools/framework/ToolBehaviors.h"

#include "drawing/drawpad/DrawPad.h"
#include "tools/framework/ToolDispatch.h"
#include "tools/framework/ToolHandlers.h"
#include "tools/framework/ToolHooks.h"
#include "tools/framework/ToolPointState.h"
#include "tools/framework/ToolSystem.h"
#include "tools/snapping/CursorState.h"

#include "foundation/strings/PascalStrings.h"
#include "host/toolbox/ResourceManager.h"
#include "model/undo/UndoManager.h"

#include <cmath>

namespace {

bool gBlitDraw3D = false;

int32_t CallCaller(TToolHandler_& handler, int32_t event) {
  TToolCallToolProc* caller = handler.ProcCaller();
  return caller ? caller->Call(event, 0, 0) : 0;
}

bool Near(double a, double b) { return std::fabs(a - b) <= 1e-13; }

}  // namespace

int32_t TToolNormalDraw::Draw(TToolHandler_& handler) {
  return gDrawPad != nullptr ? CallCaller(handler, kToolDrawFeedback) : 0;
}

TToolBlitDraw3D::TToolBlitDraw3D() { gBlitDraw3D = true; }
TToolBlitDraw3D::~TToolBlitDraw3D() = default;
int32_t TToolBlitDraw3D::Draw(TToolHandler_& handler) { return CallCaller(handler, kToolDrawFeedback); }

int32_t TToolMouseMove::MouseMoved(TToolHandler_& handler) {
  if (gDrawPad == nullptr) return 0;
  UpdateToolPointState(handler, true);
  return CallCaller(handler, kToolMouseMoved);
}

int32_t TToolBlitDrawMouseMove::MouseMoved(TToolHandler_& handler) {
  if (gDrawPad == nullptr) return 0;
  UpdateToolPointState(handler, true);
  const int32_t answer = CallCaller(handler, kToolMouseMoved);
  { TToolDrawPadState release(gDrawPad, 1); }
  return answer;
}

int32_t TToolPointAdded::PointAdded(TToolHandler_& handler) {
  if (TToolData* data = handler.PointData()) data->AddPoint(handler);
  DeleteActivePointConstraint();
  UpdateToolPointState(handler, false);
  TToolCallToolProc* caller = handler.ProcCaller();
  if (caller == nullptr) return 0;
  const int32_t answer = caller->Call(kToolPointAdded, 0, 0);
  if (answer == kToolAnswerFinished) return answer;
  if (caller->Call(kToolStatusQuery, 0, 0) == kStatusComplete) return kToolAnswerFinished;
  return answer;
}

bool TToolData::AddPoint(TToolHandler_& handler) {
  ToolPointRecord r;
  handler.GetCurrentPoint3D(r.position);
  r.second = r.position;
  handler.GetCurrentPoint2D(r.position2D);
  handler.GetCurrentPixel(r.pixelV, r.pixelH);
  fPoints.push_back(r);
  if (fPoints.size() == 1) BeginToolInteraction(handler);
  return true;
}

bool TToolData::RemoveLastPoint(TToolHandler_& handler) {
  if (fPoints.empty()) return false;
  fPoints.pop_back();
  if (fPoints.empty()) EndToolInteraction(handler);
  return true;
}

const ToolPointRecord* TToolData::At(int32_t index) const {
  return index >= 0 && index < int32_t(fPoints.size()) ? &fPoints[size_t(index)] : nullptr;
}

int32_t TOnePtStatus::Status() { return OnePointStatus(); }
int32_t TTwoPtStatus::Status() { return TwoPointStatus(); }
int32_t TPolyPtStatus::Status() { return PolygonStatus(); }

int32_t TToolCallToolProcImp::Call(int32_t event, intptr_t message1, intptr_t message2) {
  const TToolSystem& ts = gToolSystem();
  ToolEventProc proc = ts.GetToolProc(fToolIndex);
  if (proc == nullptr) return 0;
  if (!fPluginTool) return proc(event, message1, message2, fUserData, nullptr);
  // A plug-in tool runs with its own resources current and gets the callback
  // block; its completion is one undo event unless one is already open.
  const int16_t savedResFile = CurResFile();
  const ToolRecord& record = ts.tools[size_t(fToolIndex)];
  if (record.resFile > 0) UseResFile(record.resFile);
  const bool undoAround = event == kToolComplete && !IsUndoEventOpen();
  if (undoAround) {
    Str255 undoName = {};
    CStringToStr255(record.name.c_str(), undoName, sizeof(undoName));
    BeginUndoEventNamed(undoName, 0);
  }
  TPluginCallbackBlock block;
  if (auto f = ToolFrameworkHooks().pluginCallbackTable) block.callbacks = f();
  const int32_t answer = proc(event, message1, message2, fUserData, &block);
  if (undoAround) EndUndoEvent();
  UseResFile(savedResFile);
  return answer;
}

int32_t TRunTempInternalMenuTool::Call(int32_t event, intptr_t message1, intptr_t message2) {
  if (fHandler == nullptr) return 0;
  TMenuToolEvent record{event, message1, message2};
  return fHandler(10, record, fData);
}

std::unique_ptr<TToolCallToolProcImp> MakeToolProcCaller(intptr_t* userData, bool pluginTool) {
  const TToolSystem& ts = gToolSystem();
  if (ts.tools.empty() || !ts.IsValidIndex(ts.currentIndex)) return nullptr;
  return std::make_unique<TToolCallToolProcImp>(ts.currentIndex, userData, pluginTool);
}

bool AddStandardToolBehavior(int32_t type) {
  std::unique_ptr<TToolBehavior_> b;
  switch (type) {
    case 0: b = std::make_unique<TToolMouseMove>(); break;
    case 1: b = std::make_unique<TToolBlitDrawMouseMove>(); break;
    case 2: b = std::make_unique<TOnePtStatus>(); break;
    case 3: b = std::make_unique<TTwoPtStatus>(); break;
    case 4: b = std::make_unique<TPolyPtStatus>(); break;
    case 5: b = std::make_unique<TConstrainPerpindicular>(GetCurrentToolHandler()); break;
    case 6: b = std::make_unique<TClientObject>(); break;
    default: return false;
  }
  return GetCurrentToolHandler().AddBehavior(std::move(b));
}

void UseBlitDraw3D(bool on) {
  gBlitDraw3D = on;
  TToolHandler_& h = GetCurrentToolHandler();
  if (on) {
    h.AddBehavior(std::make_unique<TToolBlitDrawMouseMove>());
    h.AddBehavior(std::make_unique<TToolBlitDraw3D>());
  } else {
    h.AddBehavior(std::make_unique<TToolNormalDraw>());
    h.AddBehavior(std::make_unique<TToolMouseMove>());
  }
}

bool IsBlitDraw3D() { return gBlitDraw3D; }

bool CurrentToolAcceptsMode(int32_t value) {
  TToolCallToolProc* c = GetCurrentToolHandler().ProcCaller();
  return c != nullptr && c->AcceptsMode(value);
}

bool IsClickDragStatus() {
  TToolCallToolProc* c = GetCurrentToolHandler().ProcCaller();
  return c != nullptr && c->Call(kToolStatusQuery, 0, 0) == kStatusClickDrag;
}

bool PushInternalMenuTool(MenuToolHandler handler, intptr_t data, bool threeD) {
  const TToolSystem& ts = gToolSystem();
  auto h = std::make_unique<TAutoPopToolHandler>();
  h->toolIndex = ts.emptyToolIndex[threeD ? 1 : 0];
  if (!h->AddBehavior(std::make_unique<TRunTempInternalMenuTool>(handler, data))) return false;
  PushToolHandler(std::move(h));
  return true;
}

// --- Click-status rules ---------------------------------------------------------

int32_t MiddleClickStatus() {
  auto f = ToolFrameworkHooks().clickClickDrawing;
  return (f == nullptr || f()) ? kStatusClickClick : kStatusClickDrag;
}

int32_t OnePointStatus() { return GetCurrentToolHandler().GetNumPoints() == 0 ? kStatusNoPoint : kStatusComplete; }

int32_t TwoPointStatus() {
  const int32_t n = GetCurrentToolHandler().GetNumPoints();
  return n == 0 ? kStatusNoPoint : n == 1 ? MiddleClickStatus() : kStatusComplete;
}

int32_t TwoPointDragStatus() {
  const int32_t n = GetCurrentToolHandler().GetNumPoints();
  return n == 0 ? kStatusNoPoint : n == 1 ? kStatusClickDrag : kStatusComplete;
}

int32_t ThreePointStatus() {
  const int32_t n = GetCurrentToolHandler().GetNumPoints();
  if (n == 0) return kStatusNoPoint;
  if (n == 1) return MiddleClickStatus();
  return n == 2 ? kStatusClickClick : kStatusComplete;
}

int32_t PolygonStatus() {
  TToolHandler_& h = GetCurrentToolHandler();
  const int32_t n = h.GetNumPoints();
  if (n <= 0) return kStatusNoPoint;
  if (n == 1) return TwoPointStatus();
  int16_t mv = 0, mh = 0, v0 = 0, h0 = 0, vb = 0, hb = 0;
  h.GetCurrentPixel(mv, mh);
  if (!h.GetPointPixel(0, v0, h0) || !h.GetPointPixel(n - 2, vb, hb)) return kStatusComplete;
  const bool plane = gToolSystem().planeMode;
  auto samePosition = [&](int32_t index) {
    if (plane) {
      WorldPt3 p, m;
      h.GetCurrentPoint3D(m);
      return h.GetPoint3D(index, p) && Near(p.x, m.x) && Near(p.y, m.y) && Near(p.z, m.z);
    }
    WorldPt p, m;
    h.GetCurrentPoint2D(m);
    return h.GetPoint2D(index, p) && Near(p.x, m.x) && Near(p.y, m.y);
  };
  const bool onFirst = (mv == v0 && mh == h0) || samePosition(0);
  const bool onBefore = (mv == vb && mh == hb) || samePosition(n - 2);
  if (!onFirst && !onBefore) return kStatusClickClick;
  // A click on the point before the last one placed it twice.
  if (onBefore) h.RemoveLastPoint();
  return h.GetNumPoints() == 1 ? kStatusClickClick : kStatusComplete;
}

int32_t PolygonStatusAfterFirst() {
  return GetCurrentToolHandler().GetNumPoints() == 1 ? kStatusClickClick : PolygonStatus();
}

// --- Standard feedback drawings --------------------------------------------------

void DrawDefaultPolyline2D() {
  TToolHandler_& h = GetCurrentToolHandler();
  std::vector<WorldPt> points;
  for (int32_t i = 0; i < h.GetNumPoints(); ++i) {
    WorldPt p;
    if (!h.GetPoint2D(i, p)) break;
    points.push_back(p);
  }
  WorldPt mouse;
  h.GetCurrentPoint2D(mouse);
  points.push_back(mouse);
  if (TFeedbackMarker* m = h.InteractiveDraw().GetMarker(103, kDefaultDrawingMarker)) m->points = std::move(points);
}

void DrawDefaultRectangle() {
  TToolHandler_& h = GetCurrentToolHandler();
  WorldPt a, b;
  if (!h.GetPoint2D(0, a)) return;
  h.GetCurrentPoint2D(b);
  if (TFeedbackMarker* m = h.InteractiveDraw().GetMarker(105, kDefaultDrawingMarker))
    m->points = {a, WorldPt(b.x, a.y), b, WorldPt(a.x, b.y)};
}
