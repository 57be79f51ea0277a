#include "drawing/curves/ArcObject.h"

#include "model/objects/ArcPolyline.h"

namespace {

// The node's record bytes when it is an arc node that holds the whole record.
char* ArcBytes(ObjectHandle node) {
  if (GetNodeType(node) != kArcNode) return nullptr;
  NodeRecord* n = NodeWithSize(node, kArcGeometryOffset + kArcGeometryStoredSize);
  return n ? reinterpret_cast<char*>(n) + kArcGeometryOffset : nullptr;
}

}  // namespace

bool SetArcObjectDefinition(ObjectHandle arcNode, const ArcGeometry& arc, bool update) {
  char* bytes = ArcBytes(arcNode);
  if (!bytes || !arc.IsValid()) return false;
  arc.Store(bytes);
  if (update) StoreNodeBounds(arcNode, arc.GetExtentBounds(true));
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
