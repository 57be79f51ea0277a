#include "model/objects/ArcPolyline.h"

#include "foundation/memory/HandleMemory.h"
#include "model/objects/NodeCreation.h"
#include "model/objects/ObjectLists.h"
#include "model/objects/ObjectModelHooks.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace {

constexpr double kFullTurn = 2 * std::numbers::pi;

void WriteVertex(ObjectHandle h, int index, WorldPt p, uint8_t flags, uint8_t kind) {
  if (auto inverse = ObjectModelHooks().planRotationInverseTransformPoint) inverse(&p);
  long at = kPolylineVerticesOffset + index * kPolylineVertexSize;
  WriteNodeField(h, at, p.y);
  WriteNodeField(h, at + 8, p.x);
  WriteNodeField(h, at + 16, flags);
  WriteNodeField(h, at + 17, kind);
}

}  // namespace

bool GetNodeBounds(ObjectHandle h, WorldRect* out) {
  double b[4];
  if (!out || !NodeTypeHasFlag(GetNodeType(h), kTypeHas2DBounds) ||
      !ReadNodeField(h, offsetof(NodeRecord, fBounds), &b))
    return false;
  *out = WorldRect(b[0], b[1], b[2], b[3]);
  return true;
}

bool StoreNodeBounds(ObjectHandle h, const WorldRect& r) {
  if (!NodeTypeHasFlag(GetNodeType(h), kTypeHas2DBounds)) return false;
  const double b[4] = {r.top, r.left, r.bottom, r.right};
  return WriteNodeField(h, offsetof(NodeRecord, fBounds), b);
}

int GetPolylineVertexCount(ObjectHandle polyline) {
  int16_t count = 0;
  if (GetNodeType(polyline) != kPolylineNode || !ReadNodeField(polyline, kPolylineCountOffset, &count)) return 0;
  long room = (GetNodeSize(polyline) - kPolylineVerticesOffset) / kPolylineVertexSize;
  if (count < 0) return 0;
  return count > room ? int(room) : count;
}

bool GetPolylineVertex(ObjectHandle polyline, int index, PolylineVertex* out) {
  if (!out || index < 0 || index >= GetPolylineVertexCount(polyline)) return false;
  long at = kPolylineVerticesOffset + index * kPolylineVertexSize;
  return ReadNodeField(polyline, at, &out->point.y) && ReadNodeField(polyline, at + 8, &out->point.x) &&
         ReadNodeField(polyline, at + 16, &out->flags) && ReadNodeField(polyline, at + 17, &out->kind);
}

ObjectHandle CreateArcPolyline(const WorldRect& rect, double startAngle, double sweep, bool selected,
                               double maxStep) {
  if (sweep == 0 || !std::isfinite(sweep) || !std::isfinite(startAngle) || !(maxStep > 0)) return nullptr;
  ObjectHandle h = nullptr;
  NewObjectNode(kPolylineVerticesOffset, kPolylineNode, selected, &h);
  if (!h) return nullptr;

  if (sweep < 0) {
    startAngle += sweep;
    sweep = -sweep;
  }
  if (sweep > kFullTurn && !IsNearlyEqual(sweep, kFullTurn)) {
    // Taken down by whole turns; a whole number of turns is a full circle.
    double rest = std::fmod(sweep, kFullTurn);
    sweep = IsNearlyZero(rest) || IsNearlyEqual(rest, kFullTurn) ? kFullTurn : rest;
  }
  const double endAngle = startAngle + sweep;

  double q = sweep / maxStep;
  double rounded = std::trunc(q >= 0 ? q + 0.5000000001 : q - 0.5000000001);
  int segments = int(std::clamp(rounded, -32767.0, 32767.0));
  const bool fullCircle = IsNearlyEqual(sweep, kFullTurn);
  int count = fullCircle ? segments : (segments == 0 ? 4 : segments + 3);
  if (count < 1 || !ResizeLockedHandle(h, kPolylineVerticesOffset + count * kPolylineVertexSize)) {
    DisposeObjectNode(h);
    return nullptr;
  }
  WriteNodeField(h, kPolylineCountOffset, int16_t(count));

  const WorldPt c = rect.Center();
  const bool proper = !(rect.top < rect.bottom || rect.right < rect.left);
  const double rx = proper ? rect.right - c.x : 0.0;
  const double ry = proper ? rect.top - c.y : 0.0;
  WorldRect bounds(c.y, c.x, c.y, c.x);
  auto pointAt = [&](double t, double scale) {
    WorldPt p(c.x + rx * std::cos(t) / scale, c.y + ry * std::sin(t) / scale);
    bounds.UniteWithPoint(p);
    return p;
  };

  int v = 0;
  if (!fullCircle) {
    WriteVertex(h, v++, c, 0, kCornerVertex);
    WriteVertex(h, v++, pointAt(endAngle, 1.0), kPolylineVertexFlag, kCornerVertex);
  }
  const int arcEnd = fullCircle ? count : count - 1;
  if (maxStep < sweep && segments > 0) {
    const double half = sweep / segments / 2;
    const double scale = std::cos(half);
    for (int k = 0; v < arcEnd; ++k)
      WriteVertex(h, v++, pointAt(endAngle - half * (2 * k + 1), scale), kPolylineVertexFlag, kBezierVertex);
  } else {
    const double half = sweep / 2;
    WriteVertex(h, v++, pointAt(endAngle - half, std::cos(half)), kPolylineVertexFlag, kBezierVertex);
  }
  if (!fullCircle) WriteVertex(h, count - 1, pointAt(startAngle, 1.0), 0, kCornerVertex);
  StoreNodeBounds(h, bounds);
  return h;
}
