#include "drawing/curves/ArcObject.h"

#include "drawing/engine/PlanarMapping.h"
#include "drawing/engine/ViewCubes.h"
#include "model/geometry/LengthConversions.h"
#include "model/geometry/Transform.h"
#include "model/objects/ArcPolyline.h"
#include "model/objects/MarkerRecords.h"

#include <cmath>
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
