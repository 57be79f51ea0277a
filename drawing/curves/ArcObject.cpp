#include "drawing/curves/ArcObject.h"

#include "model/objects/ArcPolyline.h"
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
    StoreNodeBounds(arcNode, arc.GetExtentBounds(true));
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
  return arc.GetExtentBounds(includeCenter);
}
