#include "tools/framework/ToolSupport.h"

#include "drawing/curves/ArcObject.h"
#include "model/geometry/PageConversions.h"
#include "model/objects/ObjectProperties.h"
#include "tools/framework/ToolEvents.h"
#include "tools/framework/ToolHandlers.h"
#include "tools/framework/ToolSystem.h"

#include <cmath>
#include <memory>
#include <numbers>

namespace {

ObjectHandle gHoverObject = nullptr;
ObjectHandle gPreviousHoverObject = nullptr;
HoverPicker gHoverPicker = nullptr;
bool gTileEditing = false;
std::unique_ptr<TTileEditingFeedback> gTileFeedback;
ObjectTransformer gObjectTransformer = nullptr;

// The program's nearness tolerance, used absolutely for the sweep.
constexpr double kSweepTolerance = 1e-13;

// The preview arc (6, index), or none when the arc sweeps nothing.
ObjectHandle SetPreviewArc(const ArcGeometry& arc, int16_t index) {
  CToolInteractiveDraw& draw = GetCurrentToolHandler().InteractiveDraw();
  if (std::abs(arc.fSweepDegrees) <= kSweepTolerance) {
    draw.RemoveFeedbackObject(kArcNode, index);
    return nullptr;
  }
  ObjectHandle h = draw.GetFeedbackObject(kArcNode, index);
  if (h == nullptr || !SetArcObjectDefinition(h, arc, true)) return nullptr;
  draw.MarkChanged();
  return h;
}

}  // namespace

int32_t ActionHandlerSlotForEvent(int32_t event) {
  switch (event) {
    case kToolInitialise: return 1;
    case kToolTerminate: return 2;
    case kToolActivate: return 3;
    case kToolDeactivate: return 7;
    case kToolCursor: return 12;
    case kToolModeBarChange: return 14;
    case kToolButtonCommand: return 15;
    case kToolFeedbackShown: return 16;
    case kToolFeedbackHidden: return 17;
    case kToolPointAdded: return 5;
    case kToolMouseMoved: return 9;
    case kToolDoubleClick: return 13;
    case kToolDrawFeedback: return 10;
    case kToolComplete: return 4;
    case kToolStatusQuery: return 11;
    case kToolPointRemoved: return 6;
    case kToolRedrawFeedback: return 8;
    case kToolSelectionIndicationQuery: return 18;
    case kToolHelp: return 19;
    case kToolPlaneModeQuery: return 20;
    case kToolInitialised:
    case kToolIdle:
    case kToolSimilarObject:
    case kToolViewRecheck: return 0;
    default: return -1;
  }
}

int32_t DispatchToolEventToActionHandler(TToolActionHandler* handler, int32_t event, intptr_t object,
                                         intptr_t argument, intptr_t* result, intptr_t extra) {
  if (handler == nullptr) return 2;
  const int32_t slot = ActionHandlerSlotForEvent(event);
  if (slot == 0) return 0;
  if (slot < 0) return 2;
  return handler->OnSlot(slot, object, argument, result, extra);
}

bool RegularPolygonVertices(std::vector<WorldPt>& out, const WorldPt& p, const WorldPt& q, int32_t n, int16_t mode,
                            bool sideFlag) {
  if (n < 3) return false;
  const double alpha = std::numbers::pi / n;
  WorldPt c = p;
  double radius = 0, theta0 = 0;
  const double dx = q.x - p.x, dy = q.y - p.y;
  const double distance = std::hypot(dx, dy);
  if (mode == 3) {
    if (distance == 0) return false;
    const double ex = dx / distance, ey = dy / distance;
    const double nx = sideFlag ? -ey : ey, ny = sideFlag ? ex : -ex;
    const double half = distance / 2;
    radius = half / std::sin(alpha);
    const double toCentre = half / std::tan(alpha);
    c = WorldPt((p.x + q.x) / 2 + toCentre * nx, (p.y + q.y) / 2 + toCentre * ny);
    theta0 = std::atan2(p.y - c.y, p.x - c.x);
  } else if (mode == 2) {
    radius = distance / std::cos(alpha);
    theta0 = std::atan2(dy, dx) + alpha;
  } else {
    radius = distance;
    theta0 = std::atan2(dy, dx);
  }
  out.clear();
  for (int32_t i = 0; i < n; ++i) {
    const double phi = theta0 + 2 * std::numbers::pi * i / n;
    out.emplace_back(c.x + radius * std::cos(phi), c.y + radius * std::sin(phi));
  }
  return true;
}

void UpdateHoverPick(int16_t v, int16_t h) {
  gHoverObject = nullptr;
  if (gHoverPicker != nullptr) {
    WorldPt point;
    const int32_t packed = int32_t((uint32_t(uint16_t(h)) << 16) | uint16_t(v));
    ViewPtToWorldPt(packed, point);
    gHoverObject = gHoverPicker(point);
  }
  gPreviousHoverObject = gHoverObject;
}

bool TrackHoverPick(int16_t v, int16_t h) {
  UpdateHoverPick(v, h);
  if (IsToolInteractionActive()) return true;
  UpdateToolPlaneModeIfIdle();
  return false;
}

ObjectHandle HoverPickedObject() { return gHoverObject; }

void ForgetHoverObject(ObjectHandle object) {
  if (gHoverObject == object) gHoverObject = nullptr;
  if (gPreviousHoverObject == object) gPreviousHoverObject = nullptr;
}
void SetHoverPicker(HoverPicker picker) { gHoverPicker = picker; }

void ClearToolInteractiveDraw() {
  CToolInteractiveDraw& draw = GetCurrentToolHandler().InteractiveDraw();
  draw.RemoveAllObjects();
  draw.RemoveAllMarkers();
}

void RemoveInteractiveObject(int16_t kind, int16_t index, bool marker) {
  CToolInteractiveDraw& draw = GetCurrentToolHandler().InteractiveDraw();
  if (marker) draw.RemoveMarker(kind, index);
  else draw.RemoveFeedbackObject(kind, index);
}

void MoveInteractiveMarker(const WorldPt& point, int16_t index) {
  if (TFeedbackMarker* m = GetCurrentToolHandler().InteractiveDraw().GetMarker(101, index)) m->points = {point};
}

void DrawInteractiveLine(const WorldPt& p, const WorldPt& q, int16_t index, bool styleFlag) {
  if (p.x == q.x && p.y == q.y) return;
  if (TFeedbackMarker* m = GetCurrentToolHandler().InteractiveDraw().GetMarker(styleFlag ? 104 : 103, index))
    m->points = {p, q};
}

void DrawInteractiveArc(const ArcGeometry& arc) { SetPreviewArc(arc, 0); }

void DrawInteractiveArcAt(const ArcGeometry& arc, int32_t planarRef, int16_t index) {
  if (ObjectHandle h = SetPreviewArc(arc, index)) SetObjectPlanarRef(h, planarRef);
}

void SetObjectTransformer(ObjectTransformer transformer) { gObjectTransformer = transformer; }

int32_t ApplyTransformCallback(int32_t option, const TApplyTransformRecord* record) {
  if (record == nullptr || gObjectTransformer == nullptr) return 0;
  return gObjectTransformer(record->object, record->transform, record->flag, option);
}

void MoveWallBreaksForEnd(std::vector<TWallBreakPosition>& breaks, bool start, double oldLength, double newLength) {
  const double half = oldLength / 2;
  for (size_t i = breaks.size(); i-- > 0;) {
    TWallBreakPosition& b = breaks[i];
    if (b.kind != 1 && b.kind != 2) continue;
    const bool keepsEnd = (b.flags & kWallBreakKeepsEnd) != 0;
    bool gone = false;
    if (start) {
      if (keepsEnd && b.position < half) {
        b.position = 0;
      } else {
        b.position += newLength - oldLength;
        gone = b.position < 0;
      }
    } else {
      if (keepsEnd && b.position > half) b.position = newLength;
      gone = b.position > newLength;
    }
    if (gone) breaks.erase(breaks.begin() + std::ptrdiff_t(i));
  }
}

bool IsTileEditingActive() { return gTileEditing; }

void SetTileEditingActive(bool on) {
  gTileEditing = on;
  if (on && !gTileFeedback) gTileFeedback = std::make_unique<TTileEditingFeedback>();
  if (!on) gTileFeedback.reset();
}

void SetTileEditingFeedback(int16_t kind, double first, double second, int16_t mode, int32_t extra,
                            bool blackBackground) {
  if (!gTileFeedback) return;
  TTileEditingFeedback& f = *gTileFeedback;
  f.kind = kind;
  f.first = first;
  f.second = second;
  f.mode = mode;
  f.extra = extra;
  if (mode >= 3) {
    f.mode = blackBackground ? 1 : 2;
    f.first = 0;
    f.second = -1;
  }
}

const TTileEditingFeedback* TileEditingFeedback() { return gTileFeedback.get(); }
