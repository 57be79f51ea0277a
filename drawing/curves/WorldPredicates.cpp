#include "drawing/curves/WorldPredicates.h"

#include "drawing/curves/ArcObject.h"
#include "drawing/engine/ViewSettingsRecord.h"

bool WorldRectsIntersectExact(const WorldRect& a, const WorldRect& b) {
  return b.top >= a.bottom && b.bottom <= a.top && b.right >= a.left && b.left <= a.right;
}

bool IntersectWorldRects(const WorldRect& a, const WorldRect& b, WorldRect* out) {
  WorldRect r;
  const bool ordered = a.bottom <= a.top && a.left <= a.right && b.bottom <= b.top && b.left <= b.right;
  if (ordered && b.bottom <= a.top && b.left <= a.right && b.right >= a.left && b.top >= a.bottom) {
    r = WorldRect(std::min(a.top, b.top), std::max(a.left, b.left), std::max(a.bottom, b.bottom),
                  std::min(a.right, b.right));
    if (!r.IsInvertedBeyondTolerance()) {
      if (out) *out = r;
      return true;
    }
  }
  if (out) out->SetEmpty();
  return false;
}

bool WorldPtsNearlyEqual(WorldPt a, WorldPt b, double tolerance) {
  return NearlyEqualWithTolerance(a.x, b.x, tolerance) && NearlyEqualWithTolerance(a.y, b.y, tolerance);
}

TAxisComparison CompareWorldPtsPerAxis(const WorldPt& a, const WorldPt& b) {
  return {a.x > b.x || IsNearlyEqual(a.x, b.x), a.y > b.y || IsNearlyEqual(a.y, b.y)};
}

WorldPt CanonicalDirection(const WorldPt& v) {
  if (v.y < 0 || (v.y == 0 && v.x < 0)) return v.Negated();
  return v;
}

WorldPt ProjectPointToCurrentView(const WorldPt3& p) {
  WorldPt out(kUnsetCoord, kUnsetCoord);
  const double* m = gCurrentViewSettings.fViewMatrix.m;
  out.x = p.x * m[0] + p.y * m[3] + p.z * m[6] + m[9];
  out.y = p.x * m[1] + p.y * m[4] + p.z * m[7] + m[10];
  return out;
}

bool IsBetweenWithTolerance(double v, double e1, double e2) {
  if (e2 > e1) return (v > e1 || IsNearlyEqual(v, e1)) && (v < e2 || IsNearlyEqual(v, e2));
  return (v < e1 || IsNearlyEqual(v, e1)) && (v > e2 || IsNearlyEqual(v, e2));
}

bool ShortIsBetween(int16_t v, int16_t e1, int16_t e2) {
  return e2 > e1 ? v >= e1 && v <= e2 : v <= e1 && v >= e2;
}

bool FloatIsBetween(float v, float e1, float e2) {
  return e2 > e1 ? v >= e1 && v <= e2 : v <= e1 && v >= e2;
}

bool IsPointInSegmentBox(const WorldPt& p, const WorldPt& a, const WorldPt& b) {
  return IsBetweenWithTolerance(p.x, a.x, b.x) && IsBetweenWithTolerance(p.y, a.y, b.y);
}

bool IsArcFullCircle(ObjectHandle arcNode) {
  ArcGeometry arc;
  if (!GetArcObjectDefinition(arcNode, &arc)) return false;
  return (arc.fFlags & (kArcValid | kArcFullCircle)) == (kArcValid | kArcFullCircle);
}

WorldPt GetArcNodeCenter(ObjectHandle arcNode) {
  ArcGeometry arc;
  if (!GetArcObjectDefinition(arcNode, &arc)) return WorldPt(0, 0);
  return arc.fCenter;
}
