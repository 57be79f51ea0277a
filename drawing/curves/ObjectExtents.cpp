#include "drawing/curves/ObjectExtents.h"

#include "drawing/curves/ArcObject.h"
#include "drawing/curves/WorldPredicates.h"
#include "drawing/engine/PlanRotation.h"
#include "drawing/engine/PlanarMapping.h"
#include "drawing/engine/ViewCubes.h"
#include "foundation/records/TaggedData.h"
#include "foundation/records/TaggedDataOperations.h"
#include "model/attributes/ByClassAttributes.h"
#include "model/handlers/GraphicObjectHandler.h"
#include "model/objects/TypedCreators.h"
#include "model/filing/DrawingRecord.h"
#include "model/objects/MarkerRecords.h"
#include "model/objects/Walkers.h"
#include "model/undo/SwapPrimitive.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <memory>

namespace {

constexpr OSType kModelRectTag = FourCharCode("modl");
constexpr uint16_t kModelRectKey = 0;

void ToView(ObjectHandle object, WorldPt& p) {
  const int32_t ref = GetEffectivePlanarRef(object);
  if (ref == 0 || !PlanarPointToScreenPoint(ref, p)) PlanRotationTransformPoint(p);
}

double AngleOfVector2D(const WorldPt& v) { return std::atan2(v.y, v.x) * 57.29577951308232; }

}  // namespace

bool GetObjectModelRect(ObjectHandle object, WorldRect* out) {
  uint32_t count = 0;
  if (!GetTaggedDataCount(object, kModelRectTag, kTaggedDoubles, kModelRectKey, &count) || count < 4) return false;
  double v[4];
  for (int i = 0; i < 4; ++i) {
    void* element = nullptr;
    if (!GetTaggedDataElement(object, kModelRectTag, kTaggedDoubles, kModelRectKey, i, &element) || !element)
      return false;
    std::memcpy(&v[i], element, sizeof(double));
  }
  if (out) *out = WorldRect(v[1], v[0], v[3], v[2]);
  return true;
}

bool SetObjectModelRect(ObjectHandle object, const WorldRect& rect, bool withUndo) {
  uint32_t count = 0;
  const bool exists = GetTaggedDataCount(object, kModelRectTag, kTaggedDoubles, kModelRectKey, &count) && count >= 4;
  if (exists && withUndo) AddUndoPrimitive(std::make_unique<TUndoSwapPrimitive>(1, object));
  if (!exists && !CreateTaggedDataValue(object, kModelRectTag, kTaggedDoubles, kModelRectKey, 4)) return false;
  const double v[4] = {rect.left, rect.top, rect.right, rect.bottom};
  for (int i = 0; i < 4; ++i)
    if (!SetTaggedDataElement(object, kModelRectTag, kTaggedDoubles, kModelRectKey, i, &v[i])) return false;
  if (!exists && withUndo) AddUndoPrimitive(std::make_unique<TUndoSwapPrimitive>(1, object));
  return true;
}

bool GetObjectExtent2D(ObjectHandle object, WorldRect* out) {
  WorldRect r;
  bool ok = false;
  switch (GetNodeType(object)) {
    case kLineNode: {
      WorldPt a, b;
      if (ReadNodeField(object, kLineStartOffset, &a) && ReadNodeField(object, kLineEndOffset, &b)) {
        ToView(object, a);
        ToView(object, b);
        r.SetCorners(a, b);
        ok = true;
      }
      break;
    }
    case kArcNode:
      r = GetArcObjectBounds(object, GetEffectiveFillPattern(object) != 0);
      ok = true;
      break;
    case kRectNode: case kOvalNode: case kRoundRectNode:
      ok = ReadNodeStoredBounds(object, r);
      break;
    case kLocusNode: {
      WorldPt p;
      if (ReadNodeField(object, kLocusPointOffset, &p)) {
        ToView(object, p);
        r = p.IsNearlyZero() ? WorldRect(0, 0, 0, 0) : WorldRect(p.y, p.x, p.y, p.x);
        ok = true;
      }
      break;
    }
    default:
      break;
  }
  if (!ok) r.SetEmpty();
  if (out) *out = r;
  return ok;
}

WorldPt GetObjectCenterPoint(ObjectHandle object) {
  WorldPt c(kUnsetCoord, kUnsetCoord);
  switch (GetNodeType(object)) {
    case kLineNode: {
      WorldPt a, b;
      if (ReadNodeField(object, kLineStartOffset, &a) && ReadNodeField(object, kLineEndOffset, &b))
        c = (a + b) * 0.5;
      return c;
    }
    case kArcNode: {
      ArcGeometry arc;
      return GetArcObjectDefinition(object, &arc) ? arc.fCenter : c;
    }
    case kLocusNode:
      ReadNodeField(object, kLocusPointOffset, &c);
      return c;
    case kRectNode: case kOvalNode: case kRoundRectNode: {
      WorldRect r;
      if (!ReadNodeStoredBounds(object, r)) return WorldPt(0, 0);
      c = r.Center();
      PlanRotationInverseTransformPoint(c);
      return c;
    }
    default:
      return WorldPt(0, 0);
  }
}

WorldRect GetPolyObjectBounds(ObjectHandle object, bool raw, bool store) {
  WorldRect r, unmapped;
  const int type = GetNodeType(object);
  if (type != kPolyNode && type != kFreehandNode) return r;
  const bool keepUnmapped = store && !raw && (ObjectNeedsPlanarProjection(object) || IsPlanRotationActive());
  int16_t count = 0;
  ReadNodeField(object, kPolygonCountOffset, &count);
  for (long i = 0; i < count; ++i) {
    WorldPt p;
    if (!ReadNodeField(object, kPolygonVerticesOffset + i * kPolygonVertexSize, &p)) break;
    if (keepUnmapped) unmapped.UniteWithPoint(p);
    if (!raw) ToView(object, p);
    r.UniteWithPoint(p);
  }
  if (store) {
    SetObjectBounds(object, r, false);
    SetObjectModelRect(object, keepUnmapped ? unmapped : r, false);
  }
  return r;
}

void MatrixToAngleAndFlips(const TransformMatrix& t, double* angle, bool* flipHorizontal, bool* flipVertical) {
  const double* m = t.m;
  constexpr double kPi = 3.14159265358979323846;
  constexpr double kThreeHalves = 4.71238898038469;
  bool fh = false, fv = false;
  const double s = -m[3];
  double d = std::fabs(std::asin(std::clamp(s, -1.0, 1.0)));
  if (m[0] == 0 && s == -1) {
    d = kThreeHalves;
  } else if (s == 0 && m[0] == -1) {
    d = kPi;
  } else if (m[0] < 0) {
    if (s > 0) d = kPi - d;
    else if (s < 0) d = d + kPi;
  } else if (m[0] > 0 && s < 0) {
    d = 2 * kPi - d;
  }
  auto round4 = [](double v) { return std::floor(v * 10000 + 0.5) / 10000; };
  if (d == kPi / 2 || d == kThreeHalves) {
    if (-m[1] == s && s > 0) {
      (d == kPi / 2 ? fv : fh) = true;
    } else if (-m[1] == s && s < 0) {
      (d == kThreeHalves ? fv : fh) = true;
    }
  } else if (d != 0 && d != kPi) {
    fh = round4(std::cos(d)) != round4(m[0]);
    fv = round4(std::cos(d)) != round4(m[4]);
  } else if (m[4] != m[0]) {
    double expected = -1;
    if (m[0] < 0 && m[4] > 0) expected = kPi;
    else if (m[4] < 0 && m[0] > 0) expected = 0;
    if (expected >= 0) (d != expected ? fh : fv) = true;
  }
  if (angle) *angle = d * 57.29577951308232;
  if (flipHorizontal) *flipHorizontal = fh;
  if (flipVertical) *flipVertical = fv;
}

double OutlineSignedArea(OutlineVertexFn vertex, ObjectHandle object, int count) {
  if (!vertex || count < 3) return 0;
  auto at = [&](int i) {
    WorldPt p(0, 0);
    vertex(&p, object, i);
    return p;
  };
  auto cross = [](const WorldPt& a, const WorldPt& b) { return a.x * b.y - a.y * b.x; };
  const WorldPt p0 = at(0);
  WorldPt prev = at(1), cur = at(2);
  double sum = cross(p0, prev) + cross(prev, cur) + cross(cur, p0);
  for (int k = 3; k < count; ++k) {
    prev = cur;
    cur = at(k);
    sum += cross(p0, prev) + cross(prev, cur) + cross(cur, p0);
  }
  return sum;
}

bool PolygonVertexFromZero(WorldPt* out, ObjectHandle polygon, int index) {
  int16_t count = 0;
  if (!out || !ReadNodeField(polygon, kPolygonCountOffset, &count) || index < 0 || index >= count) return false;
  return ReadNodeField(polygon, kPolygonVerticesOffset + long(index) * kPolygonVertexSize, out);
}

int OutlineOrientationSign(ObjectHandle polygon) {
  int16_t count = 0;
  ReadNodeField(polygon, kPolygonCountOffset, &count);
  const double area = OutlineSignedArea(&PolygonVertexFromZero, polygon, count);
  return area > 0 ? 0 : area < 0 ? -1 : 1;
}

double AngleBetweenDirections(const WorldPt& origin, const WorldPt& first, const WorldPt& second) {
  double a = AngleOfVector2D(first - origin) - AngleOfVector2D(second - origin) + 360;
  if (a >= 360) a -= 360;
  return a;
}

ObjectHandle FindAttachedType82(ObjectHandle object) {
  ObjectHandle found = nullptr;
  return FindObjectOfTypeInList(GetNodeAuxList(object), &found, kRoofEdgeNode) ? found : nullptr;
}

WorldRect GetMarkerBounds(const WorldPt& tip, double angle, const TMarkerRecord& marker) {
  const TDrawingRecord* doc = gCurrentDrawing;
  const double layerScale = doc ? doc->fLayerScale : 1.0;
  const double s = 25.4 * gCurrentUnits.fUnitFactor * layerScale;
  const double d = s * marker.markerSize / 16384.0, l = s * marker.secondSize / 16384.0;
  const double rad = 0.017453292519943295;
  WorldRect r;
  switch (marker.style & 0x7f) {
    case 0: case 1: case 8: {
      const double a1 = (angle - marker.markerAngle) * rad, a2 = (angle + marker.markerAngle) * rad;
      r.SetCorners(WorldPt(d * std::cos(a1), d * std::sin(a1)), WorldPt(d * std::cos(a2), d * std::sin(a2)));
      r.UniteWithPoint(WorldPt(0, 0));
      break;
    }
    case 2: case 5: case 10: r = WorldRect(l / 2, -d / 2, -l / 2, d / 2); break;
    case 3: {
      const double a = (angle + marker.markerAngle) * rad;
      const WorldPt h(d / 2 * std::cos(a), d / 2 * std::sin(a));
      r.SetCorners(h, h.Negated());
      break;
    }
    case 4: {
      const double a = angle * rad;
      for (const WorldPt& c : {WorldPt(-d / 2, -d / 2), WorldPt(d / 2, -d / 2), WorldPt(d / 2, d / 2), WorldPt(-d / 2, d / 2)})
        r.UniteWithPoint(WorldPt(c.x * std::cos(a) - c.y * std::sin(a), c.x * std::sin(a) + c.y * std::cos(a)));
      break;
    }
    case 6: case 7: case 9: case 11: r = WorldRect(l / 2, -d, -l / 2, 0); break;
    default: return WorldRect();
  }
  r.Offset(tip);
  return r;
}

bool GetObjectMarkerBounds(ObjectHandle object, WorldRect* beginRect, WorldRect* endRect) {
  if (!HasMarkerRecord(object)) return false;
  TMarkerRecord begin, end;
  GetEffectiveBeginningMarker(object, begin);
  GetEffectiveEndMarker(object, end);
  double a0 = 0, a1 = 0;
  WorldPt p0, p1;
  bool valid = false;
  switch (GetNodeType(object)) {
    case kLineNode:
      if (ReadNodeField(object, kLineStartOffset, &p0) && ReadNodeField(object, kLineEndOffset, &p1)) {
        a1 = AngleOfVector2D(p1 - p0);
        a0 = a1 + 180;
        valid = true;
      }
      break;
    case kArcNode: {
      valid = true;
      GetArcMarkerAngles(object, &a0, &a1, &p0, &p1);
      break;
    }
    case kPolylineNode: {
      int16_t first = 0, last = 0;
      valid = GetPolylineMarkerGeometry(object, &a0, &a1, &p0, &p1, &first, &last, nullptr);
      break;
    }
    default:
      break;
  }
  if (!valid) return true;
  if (beginRect && begin.shown != 0) *beginRect = GetMarkerBounds(p0, a0, begin);
  if (endRect && end.shown != 0) *endRect = GetMarkerBounds(p1, a1, end);
  return true;
}

void AngularDimensionAngles(const TAngularDimensionFields& dimension, double* sweep, double* start,
                            WorldPt* direction) {
  double s = AngleOfVector2D(dimension.first - dimension.centre);
  if (s < 0) s += 360;
  double second = AngleOfVector2D(dimension.second - dimension.centre);
  if (second < 0) second += 360;
  double w = second - s;
  if (dimension.flags & 0x40) {
    if (w < -180) w += 360;
    if (w > 180) w -= 360;
  } else if (w > -180 && w < 0) {
    w += 360;  // the reflex side
  } else if (w > 0 && w < 180) {
    w -= 360;
  }
  const double text = (dimension.flags & 0x80) ? w / 2 : dimension.textAngle;
  const double a = (text + s) * 0.017453292519943295;
  if (sweep) *sweep = w;
  if (start) *start = s;
  if (direction) *direction = CanonicalDirection(WorldPt(std::sin(a), -std::cos(a)));
}
