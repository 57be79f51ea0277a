#include "foundation/values/WorldToScreen.h"

#include "drawing/engine/CurrentLayerView.h"
#include "drawing/engine/PlanRotation.h"
#include "drawing/objects/DrawableArea.h"

#include <cmath>

int16_t gScreenCoordLimit = 0;
int32_t gPlanRotationPending = 0;

namespace {

constexpr double kScreenMax = 32767.0;
constexpr double kRoundingBias = 0.5000000001;

// The zoom and the screen origin of the current mapping.
double Zoom() { return gCurrentLayerViewRecord.fValues[0]; }
double OriginH() { return gCurrentLayerViewRecord.fValues[1]; }
double OriginV() { return gCurrentLayerViewRecord.fValues[2]; }

int16_t ToScreen(double c) {
  if (std::isnan(c)) return 0;
  double r;
  if (c > kScreenMax) {
    r = kScreenMax;
  } else if (c < -kScreenMax) {
    r = -kScreenMax;
  } else if (c > 0) {
    r = std::trunc(c + kRoundingBias);
  } else if (c < 0) {
    r = std::trunc(c - kRoundingBias);
  } else {
    r = 0;
  }
  const int limit = gScreenCoordLimit;
  if (limit > 0) {
    if (r > limit) r = limit;
    if (r < 1 - limit) r = 1 - limit;
  }
  return int16_t(r);
}

// Clears gPlanRotationPending for a scope and puts it back at its end.
struct PendingRotationCleared {
  int32_t saved = gPlanRotationPending;
  PendingRotationCleared() { gPlanRotationPending = 0; }
  ~PendingRotationCleared() { gPlanRotationPending = saved; }
};

void RotateWhenPending(WorldPt& p) {
  if (gPlanRotationPending == 1) PlanRotationTransformPoint(p);
}

bool IsFinite(const WorldPt& p) { return std::isfinite(p.x) && std::isfinite(p.y); }

// Moves the end `moved` along the segment from `anchor` onto the line where
// the coordinate (x when onX, else y) is c.
void MoveOntoLine(bool onX, double c, const WorldPt& anchor, WorldPt& moved) {
  if (onX) {
    const double t = (c - anchor.x) / (moved.x - anchor.x);
    moved.Set(c, anchor.y + t * (moved.y - anchor.y));
  } else {
    const double t = (c - anchor.y) / (moved.y - anchor.y);
    moved.Set(anchor.x + t * (moved.x - anchor.x), c);
  }
}

// Cuts the segment at one edge: `below` says which side is outside. False
// when both ends lie outside it.
bool ClipAtEdge(WorldPt& a, WorldPt& b, bool onX, double edge, bool outsideBelow) {
  auto outside = [&](const WorldPt& p) {
    const double c = onX ? p.x : p.y;
    return outsideBelow ? c < edge : c > edge;
  };
  const bool aOut = outside(a), bOut = outside(b);
  if (aOut && bOut) return false;
  if (aOut) MoveOntoLine(onX, edge, b, a);
  if (bOut) MoveOntoLine(onX, edge, a, b);
  return true;
}

}  // namespace

int16_t WorldXToScreen(double x) { return ToScreen(Zoom() * x + OriginH()); }
int16_t WorldYToScreen(double y) { return ToScreen(OriginV() - Zoom() * y); }

int16_t WorldToClampedShort(double length) { return ToScreen(Zoom() * length); }

void WorldToScreenPoint(const WorldPt& p, Point16& out) {
  WorldPt q = p;
  RotateWhenPending(q);
  out.h = WorldXToScreen(q.x);
  out.v = WorldYToScreen(q.y);
}

bool WorldToScreenPointChecked(const WorldPt& p, Point16& out) {
  WorldPt q = p;
  RotateWhenPending(q);
  PendingRotationCleared cleared;
  if (!gDrawableWorldRect.ContainsPoint(q)) {
    out = Point16{};
    return false;
  }
  WorldToScreenPoint(q, out);
  return true;
}

bool WorldSegmentToScreenChecked(const WorldPt& a, const WorldPt& b, Point16& outA, Point16& outB) {
  WorldPt p = a, q = b;
  RotateWhenPending(p);
  RotateWhenPending(q);
  PendingRotationCleared cleared;
  outA = outB = Point16{};
  const WorldRect& r = gDrawableWorldRect;
  if (r.IsEmpty() || !IsFinite(p) || !IsFinite(q)) return false;
  if (!r.ContainsPoint(p) || !r.ContainsPoint(q)) {
    // Each end beyond an edge is moved to the segment's crossing with it; a
    // segment with both ends beyond one edge misses the rectangle.
    if (!ClipAtEdge(p, q, true, r.left, true) || !ClipAtEdge(p, q, true, r.right, false) ||
        !ClipAtEdge(p, q, false, r.bottom, true) || !ClipAtEdge(p, q, false, r.top, false))
      return false;
    if (!IsFinite(p) || !IsFinite(q)) return false;
  }
  WorldToScreenPoint(p, outA);
  WorldToScreenPoint(q, outB);
  return true;
}

WorldRect DrawableWorldRectForCurrentMapping() {
  const double z = Zoom(), oh = OriginH(), ov = OriginV();
  if (!(z > 0) || !std::isfinite(z) || !std::isfinite(oh) || !std::isfinite(ov)) return WorldRect();
  return WorldRect((ov + kScreenMax) / z, (-kScreenMax - oh) / z, (ov - kScreenMax) / z, (kScreenMax - oh) / z);
}
