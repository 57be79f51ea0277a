#include "foundation/values/ScreenRects.h"

#include "drawing/objects/DrawableArea.h"
#include "foundation/values/WorldToScreen.h"
#include "model/filing/DrawingRecord.h"

#include <cmath>

namespace {

bool IsFiniteRect(const WorldRect& r) {
  return std::isfinite(r.top) && std::isfinite(r.left) && std::isfinite(r.bottom) && std::isfinite(r.right);
}

// The rectangle's corners on the screen, ordered; no rotation is applied
// (a rectangle stays axis-aligned only in the unrotated view).
Rect16 Convert(const WorldRect& r) {
  const int16_t x1 = WorldXToScreen(r.left), x2 = WorldXToScreen(r.right);
  const int16_t y1 = WorldYToScreen(r.top), y2 = WorldYToScreen(r.bottom);
  return Rect16{std::min(y1, y2), std::min(x1, x2), std::max(y1, y2), std::max(x1, x2)};
}

bool Contains(const WorldRect& outer, const WorldRect& inner) {
  return inner.left >= outer.left && inner.right <= outer.right && inner.bottom >= outer.bottom &&
         inner.top <= outer.top;
}

}  // namespace

int ClassifyWorldRectForScreen(const WorldRect& r) {
  if (r.IsEmpty() || !IsFiniteRect(r)) return 0;
  const WorldRect& d = gDrawableWorldRect;
  if (d.IsEmpty() || !Contains(d, r)) return 1;
  return 2;
}

bool WorldRectToScreenRectChecked(const WorldRect& r, Rect16& out) {
  if (ClassifyWorldRectForScreen(r) != 2) {
    out = Rect16{};
    return false;
  }
  out = Convert(r);
  return true;
}

bool WorldRectToScreenRectClipped(const WorldRect& r, Rect16& out) {
  out = Rect16{};
  if (ClassifyWorldRectForScreen(r) == 0) return false;
  const WorldRect& d = gDrawableWorldRect;
  if (d.IsEmpty()) return false;
  const WorldRect c(std::min(r.top, d.top), std::max(r.left, d.left), std::max(r.bottom, d.bottom),
                    std::min(r.right, d.right));
  if (c.IsEmpty()) return false;
  out = Convert(c);
  return true;
}

void ProjectedWorldRectToScreenRect(Rect16& out, const WorldRect& r) { WorldRectToScreenRectChecked(r, out); }

bool WorldPtInScreenRange(const WorldPt& p) {
  return std::isfinite(p.x) && std::isfinite(p.y) && gDrawableWorldRect.ContainsPoint(p);
}

void WorldPtToViewPt(Point16& out, const WorldPt& p) {
  out.h = WorldXToScreen(p.x);
  out.v = WorldYToScreen(p.y);
}

bool WorldPointsToScreenPoints(const WorldPt& a, const WorldPt& b, Point16& outA, Point16& outB) {
  if (!WorldPtInScreenRange(a) || !WorldPtInScreenRange(b)) {
    outA = outB = Point16{};
    return false;
  }
  WorldPtToViewPt(outA, a);
  WorldPtToViewPt(outB, b);
  return true;
}

int16_t InchesToPixels(double inches) {
  if (!gCurrentDrawing) return 0;
  const double v = inches * double(gCurrentDrawing->fScreenPixelsPerInch) * gCurrentDrawing->fZoom;
  if (std::isnan(v)) return 0;
  double r;
  if (v >= 32767.0) r = 32767.0;
  else if (v <= -32767.0) r = -32767.0;
  else if (v > 0) r = std::trunc(v + 0.5000000001);
  else if (v < 0) r = std::trunc(v - 0.5000000001);
  else r = 0;
  r = std::clamp(r, -32767.0, 32767.0);
  const int limit = gScreenCoordLimit;
  if (limit > 0) r = std::clamp(r, double(1 - limit), double(limit));
  return int16_t(r);
}
