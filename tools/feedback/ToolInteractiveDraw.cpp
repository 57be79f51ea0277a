#include "tools/feedback/ToolInteractiveDraw.h"

#include "drawing/drawpad/DrawPad.h"
#include "drawing/drawpad/DrawPadSavers.h"
#include "drawing/engine/ObjectDrawing.h"
#include "drawing/regeneration/RegenerationManager.h"
#include "model/geometry/PageConversions.h"
#include "model/objects/ObjectLists.h"
#include "model/objects/TypedCreators.h"
#include "tools/framework/ToolHandlers.h"
#include "tools/snapping/CursorState.h"

namespace {

// Rectangles and arcs, outside the drawing's lists.
ObjectHandle MakeFeedbackObject(int16_t type) {
  ObjectHandle h = nullptr;
  if (type == kRectNode) CreateRectObject(&h, WorldPt(0, 0), WorldPt(1, 0), 0, 0, kActiveClass, false, false, false);
  else if (type == kArcNode) CreateArcObject(&h, false);
  return h;
}

FeedbackObjectMaker gMaker = &MakeFeedbackObject;

}  // namespace

void SetFeedbackObjectMaker(FeedbackObjectMaker maker) { gMaker = maker ? maker : &MakeFeedbackObject; }

CToolInteractiveDraw::~CToolInteractiveDraw() { RemoveAllObjects(); }

ObjectHandle CToolInteractiveDraw::GetFeedbackObject(int16_t type, int16_t index) {
  const Key key{type, index};
  if (auto it = fObjects.find(key); it != fObjects.end()) return it->second;
  ObjectHandle h = gMaker(type);
  if (h == nullptr) return nullptr;
  fObjects[key] = h;
  fChanged = true;
  return h;
}

void CToolInteractiveDraw::RemoveFeedbackObject(int16_t type, int16_t index) {
  auto it = fObjects.find({type, index});
  if (it == fObjects.end()) return;
  ObjectHandle h = it->second;
  fObjects.erase(it);
  DeleteObject(&h);
  fChanged = true;
}

void CToolInteractiveDraw::RemoveAllObjects() {
  while (!fObjects.empty()) RemoveFeedbackObject(fObjects.begin()->first.first, fObjects.begin()->first.second);
}

TFeedbackMarker* CToolInteractiveDraw::GetMarker(int16_t kind, int16_t index) {
  if (kind < 101 || kind > 106) return nullptr;
  TFeedbackMarker& m = fMarkers[{kind, index}];
  m.kind = kind;
  fChanged = true;
  return &m;
}

void CToolInteractiveDraw::RemoveMarker(int16_t kind, int16_t index) {
  if (fMarkers.erase({kind, index})) fChanged = true;
}

void CToolInteractiveDraw::RemoveAllMarkers() {
  if (!fMarkers.empty()) fChanged = true;
  fMarkers.clear();
}

bool CToolInteractiveDraw::TakeChanged() {
  const bool changed = fChanged;
  fChanged = false;
  return changed;
}

void CToolInteractiveDraw::Forget(ObjectHandle object) {
  for (auto it = fObjects.begin(); it != fObjects.end();) {
    if (it->second == object) {
      it = fObjects.erase(it);
      fChanged = true;
    } else {
      ++it;
    }
  }
}

void CToolInteractiveDraw::Draw() const {
  if (gDrawPad == nullptr || fSuspended) return;
  for (const auto& [key, object] : fObjects) DrawObjectInCurrentView(object, nullptr);
  for (const auto& [key, marker] : fMarkers) {
    if (marker.points.empty()) continue;
    Point16 p;
    ConvertWorldPtToViewPt(marker.points.front(), p);
    gDrawPad->DPMoveToPoint(p);
    if (marker.points.size() == 1) {
      // A point: a small cross.
      gDrawPad->DPMoveTo(int16_t(p.h - 3), p.v);
      gDrawPad->DPLineTo(int16_t(p.h + 3), p.v);
      gDrawPad->DPMoveTo(p.h, int16_t(p.v - 3));
      gDrawPad->DPLineTo(p.h, int16_t(p.v + 3));
      continue;
    }
    for (size_t i = 1; i < marker.points.size(); ++i) {
      ConvertWorldPtToViewPt(marker.points[i], p);
      gDrawPad->DPLineToPoint(p);
    }
    if (marker.kind >= 105) {
      ConvertWorldPtToViewPt(marker.points.front(), p);
      gDrawPad->DPLineToPoint(p);
    }
  }
}

void RedrawToolOverlay(bool force) {
  CToolInteractiveDraw& draw = GetCurrentToolHandler().InteractiveDraw();
  if (!draw.TakeChanged() && !force) return;
  if (gRegenerationManager == nullptr) return;
  TDrawPad* pad = gRegenerationManager->GetOverlayPad();
  if (pad == nullptr) return;
  pad->ClearToTransparent();
  TDrawPad* saved = gDrawPad;
  gDrawPad = pad;
  {
    // Markers in a one-pixel black pen; the preview objects draw with
    // their own attributes.
    TDrawPadPenSaver pen(pad);
    const int16_t mode = pad->GetTransferMode();
    pad->SetTransferMode(0);
    pad->SetPen(1, kPadBlack, kPadWhite, 2, -1);
    draw.Draw();
    pad->SetTransferMode(mode);
  }
  gDrawPad = saved;
  gRegenerationManager->ComposeRect(0, 0, 0, 0);
  gRegenerationManager->PresentRect(0, 0, 0, 0);
}

namespace {
struct TCrosshair {
  int16_t v = 0;
  int16_t h = 0;
  bool placed = false;
};
TCrosshair gCrosshair;
}  // namespace

bool MoveCrosshair(bool force) {
  const TWindowCursorState& cursor = CurrentCursorState();
  const bool moved = !gCrosshair.placed || cursor.pixelV != gCrosshair.v || cursor.pixelH != gCrosshair.h;
  if (!moved && !force) return false;
  gCrosshair = TCrosshair{cursor.pixelV, cursor.pixelH, true};
  RedrawToolOverlay(true);
  return true;
}

void ResetCrosshair() { gCrosshair = TCrosshair{}; }
