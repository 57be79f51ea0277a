#include "drawing/curves/ArcObject.h"

#include "drawing/engine/PlanarMapping.h"
#include "drawing/engine/ViewCubes.h"
#include "model/geometry/LengthConversions.h"
#include "model/geometry/Transform.h"
#include "model/objects/ArcPolyline.h"
#include "host/toolbox/MemoryManager.h"
#include "model/attributes/ByClassAttributes.h"
#include "model/filing/DrawingRecord.h"
#include "model/objects/MarkerRecords.h"
#include "model/objects/NodeCreation.h"
#include "model/objects/TypedCreators.h"

#include <cmath>
#include <cstddef>
#include <cstring>
#include <numbers>
#include "model/objects/ObjectLists.h"
#include "model/objects/Walkers.h"

namespace {

// The node's record bytes when it is an arc node that holds the whole record.
char* ArcBytes(ObjectHandle node) {
  if (GetNodeType(node) != kArcNode) return nullptr;
  NodeRecord* n = NodeWithSize(node, kArcGeometryOffset + kArcGeometryStoredSize);
  return n ? reinterpret_cast<char*>(n) + kArcGeometryOffset : nullptr;
}

// After the arc was set: markers on a full circle carry nothing.
void DropRedundantMarkerRecord(ObjectHandle arcNode, const ArcGeometry& arc) {
  if (auto drop = ArcObjectHooks().dropRedundantMarkerRecord) {
    drop(arcNode);
    return;
  }
  if (!arc.IsFullCircle()) return;
  ObjectHandle record = nullptr;
  if (!FindObjectOfTypeInList(GetNodeAuxList(arcNode), &record, kMarkerRecordNode)) return;
  UnlinkObject(record);
  DisposeObjectNode(record);
}

}  // namespace

TArcObjectHooks& ArcObjectHooks() {
  static TArcObjectHooks hooks;
  return hooks;
}

bool SetArcObjectDefinition(ObjectHandle arcNode, const ArcGeometry& arc, bool update) {
  char* bytes = ArcBytes(arcNode);
  if (!bytes || !arc.IsValid()) return false;
  arc.Store(bytes);
  if (update) {
    DropRedundantMarkerRecord(arcNode, arc);
    StoreNodeBounds(arcNode, GetArcObjectBounds(arcNode, true));
  }
  return true;
}

bool GetArcObjectDefinition(ObjectHandle arcNode, ArcGeometry* out) {
  const char* bytes = ArcBytes(arcNode);
  if (!bytes || !out) return false;
  out->Load(bytes);
  return true;
}

WorldRect GetArcObjectBounds(ObjectHandle arcNode, bool includeCenter) {
  ArcGeometry arc;
  if (!GetArcObjectDefinition(arcNode, &arc)) return WorldRect();
  if (!ObjectNeedsPlanarProjection(arcNode)) return arc.GetExtentBounds(includeCenter, false);
  const WorldRect local = arc.GetExtentBounds(includeCenter, true);
  if (local.IsEmpty() || IsInsideSymbolOrPluginObject(arcNode)) return local;
  // The plane's rectangle carried into the view.
  WorldPt corners[4] = {WorldPt(local.left, local.top), WorldPt(local.right, local.top),
                        WorldPt(local.left, local.bottom), WorldPt(local.right, local.bottom)};
  if (!PlanarRectToScreenPoints(NodeOf(arcNode)->fPlanarRef, corners)) return local;
  WorldRect r;
  for (const WorldPt& c : corners) r.UniteWithPoint(c);
  return r;
}

namespace {

bool StoreArcAndBounds(ObjectHandle arcNode, const ArcGeometry& arc) {
  char* bytes = ArcBytes(arcNode);
  if (!bytes) return false;
  arc.Store(bytes);
  StoreNodeBounds(arcNode, GetArcObjectBounds(arcNode, true));
  return true;
}

}  // namespace

bool TranslateArcObject(ObjectHandle arcNode, const WorldPt& offset) {
  ArcGeometry arc;
  if (!GetArcObjectDefinition(arcNode, &arc) || !arc.Translate(offset)) return false;
  return StoreArcAndBounds(arcNode, arc);
}

bool ScaleArcObject(ObjectHandle arcNode, const WorldPt& origin, double sx, double sy) {
  ArcGeometry arc;
  if (!GetArcObjectDefinition(arcNode, &arc) || !arc.ScaleAboutPoint(origin, sx, sy)) return false;
  return StoreArcAndBounds(arcNode, arc);
}

bool TransformArcObject(ObjectHandle arcNode, const TransformMatrix& m) {
  ArcGeometry arc;
  if (!GetArcObjectDefinition(arcNode, &arc) || !arc.Transform(m)) return false;
  if (IsMirroringTransform(m) && HasMarkerRecord(arcNode)) {
    const ObjectHandle record = FindMarkerRecordNode(arcNode);
    TMarkerRecord begin, end;
    if (ReadNodeField(record, kBeginningMarkerOffset, &begin) && ReadNodeField(record, kEndMarkerOffset, &end)) {
      WriteNodeField(record, kBeginningMarkerOffset, end);
      WriteNodeField(record, kEndMarkerOffset, begin);
    }
  }
  return StoreArcAndBounds(arcNode, arc);
}

bool IsPointOnArcObjectEdge(ObjectHandle arcNode, const WorldPt& p) {
  ArcGeometry arc;
  if (!GetArcObjectDefinition(arcNode, &arc) || !arc.IsPointInSweep(p)) return false;
  double tolerance = 0;
  PixelsToWorldLengthInto(3, tolerance);
  return std::fabs(WorldPtDistance(arc.fCenter, p) - arc.GetRadius()) < tolerance;
}

namespace {

// Resizes a node's block, letting it move even while it is locked; false,
// the block as it was, when memory is short.
bool ResizeNodeBlock(ObjectHandle h, long size) {
  const int8_t state = HGetState(h);
  HUnlock(h);
  SetHandleSize(h, size);
  const bool ok = MemError() == 0 && GetNodeSize(h) == size;
  HSetState(h, state);
  return ok;
}

// The fill kind an arc is picked by: hollow arcs by their rim, filled ones
// by their pie.
int ArcFillKind(ObjectHandle arcNode) { return GetEffectiveFillPattern(arcNode) == 0 ? 1 : 2; }

}  // namespace

bool IsPointInArcObject(ObjectHandle arcNode, const WorldPt& p, const double* tolerance) {
  ArcGeometry arc;
  if (!GetArcObjectDefinition(arcNode, &arc) || !arc.IsPointInSweep(p)) return false;
  double tol = 0;
  if (tolerance) tol = *tolerance;
  else PixelsToWorldLengthInto(3, tol);
  const double r = arc.GetRadius(), d = WorldPtDistance(arc.fCenter, p);
  switch (ArcFillKind(arcNode)) {
    case 1: return std::fabs(r - d) < tol;
    case 2: case 3: case 6: case 7: return d < r + tol;
    default: return false;
  }
}

void GetArcMarkerAngles(ObjectHandle arcNode, double* startAngle, double* endAngle, WorldPt* startPoint,
                        WorldPt* endPoint, const TransformMatrix* transform) {
  ArcGeometry arc;
  if (!GetArcObjectDefinition(arcNode, &arc)) return;
  TMarkerRecord begin, end;
  if (HasMarkerRecord(arcNode)) {
    GetEffectiveBeginningMarker(arcNode, begin);
    GetEffectiveEndMarker(arcNode, end);
  }
  const double a0 = arc.GetCwStartDegrees(), s = arc.GetSweepDegrees();
  const double pixel = PixelsToWorldLength(1);
  const WorldRect bounds = GetArcObjectBounds(arcNode, true);
  const double w = pixel > 0 && !bounds.IsEmpty() ? bounds.Width() / pixel : 0;
  if (w == 0 || s == 0) return;
  const TDrawingRecord* doc = gCurrentDrawing;
  const double pixelsPerInch = doc ? doc->fZoom * doc->fScreenPixelsPerInch : 72;
  auto spanOf = [&](const TMarkerRecord& m) {
    switch (m.style & 0x7f) {
      case 0: case 1: case 5: case 7: case 8: case 9: {
        const double p = std::round(m.markerSize / 16384.0 * pixelsPerInch);
        return p * 360 / (w * std::numbers::pi);
      }
      default:
        return 0.0;
    }
  };
  if (startAngle) *startAngle = a0 + spanOf(begin) / 2;
  if (endAngle) *endAngle = a0 + s - spanOf(end) / 2 - 180;
  WorldPt first = arc.fEnd, second = arc.fStart;
  if (transform) {
    TransformPoint2D(WorldPt(first), *transform, first);
    TransformPoint2D(WorldPt(second), *transform, second);
  }
  if (startPoint) *startPoint = first;
  if (endPoint) *endPoint = second;
}

bool ConvertArcObjectToPolyline(ObjectHandle* object, const WorldRect& rect, double startAngle, double sweep) {
  if (!object || !*object) return false;
  ObjectHandle polyline = CreateArcPolyline(rect, startAngle, sweep, false, std::numbers::pi / 6);
  if (!polyline) return false;
  bool converted = false;
  if (GetNodeType(polyline) == kPolylineNode && GetPolylineVertexCount(polyline) >= 3) {
    const long size = GetNodeSize(polyline);
    const long from = offsetof(NodeRecord, fBounds);
    if (ResizeNodeBlock(*object, size)) {
      std::memcpy(**object + from, *polyline + from, size_t(size - from));
      NodeOf(*object)->fType = kPolylineNode;
      converted = true;
    }
  }
  DisposeObjectNode(polyline);
  return converted;
}

bool ConvertCircularOvalToArcObject(ObjectHandle* oval) {
  if (!oval || GetNodeType(*oval) != kOvalNode) return false;
  WorldRect r;
  ReadNodeField(*oval, offsetof(NodeRecord, fBounds), &r);
  if (r.IsEmpty()) r = WorldRect(0, 0, 0, 0);
  const WorldPt c = r.Center();
  if (std::fabs((r.right - c.x) - (r.top - c.y)) > 3.0) return false;
  ArcGeometry circle;
  if (!circle.SetCircle(c, WorldPt(r.right, c.y))) return false;
  ObjectHandle arc = nullptr;
  CreateArcObject(&arc, false);
  if (!arc) return false;
  bool converted = false;
  if (SetArcObjectDefinition(arc, circle, true)) {
    // The oval keeps its own header, attributes and attached records; the
    // arc's bounds and geometry follow them.
    const long size = GetNodeSize(arc);
    const long from = offsetof(NodeRecord, fBounds);
    if (ResizeNodeBlock(*oval, size)) {
      std::memcpy(**oval + from, *arc + from, size_t(size - from));
      NodeOf(*oval)->fType = kArcNode;
      converted = true;
    }
  }
  DisposeObjectNode(arc);
  return converted;
}

void NewHandleFromCString(const char* text, Handle* out) {
  if (!out) return;
  *out = nullptr;
  if (!text) return;
  const long n = long(std::strlen(text));
  PtrToHand(text, out, n);
}
