#include "model/handlers/HandlerClassTree.h"

#include "modeling/segmentation/FaceConsumers.h"

#include <cstddef>
#include <cstring>

namespace {

void StoredBoundsOf(ObjectHandle object, WorldRect& bounds) { ReadNodeStoredBounds(object, bounds); }

}  // namespace

namespace {

// More nodes than any list of a sound document holds; a longer walk is going
// round a damaged, circular list.
constexpr long kMaxListSteps = 1L << 22;

ObjectHandle FindInList(ObjectHandle first, int type) {
  long steps = 0;
  for (ObjectHandle h = first; h && steps < kMaxListSteps; h = GetNodeNext(h), ++steps)
    if (GetNodeType(h) == type) return h;
  return nullptr;
}

}  // namespace

ObjectHandle FindSolidBRepNode(ObjectHandle solid) {
  if (!NodeOf(solid)) return nullptr;
  if (ObjectHandle brep = FindInList(GetNodeAuxList(solid), kBRepNode)) return brep;
  if (NodeTypeHasFlag(GetNodeType(solid), kTypeIsContainer)) return FindInList(GetNodeFirstChild(solid), kBRepNode);
  return nullptr;
}

void AddObjectTextureReferences(ObjectHandle object, TMapList& list, bool flag) {
  const THandlerServices& services = HandlerServices();
  if (!object || !services.texturesAvailable || !services.texturesAvailable()) return;
  if (services.collectTextureReferences) services.collectTextureReferences(object, list, flag);
}

// ---------------------------------------------------------------------------

void TContainerObjectHandler::ApplyFunctions(int32_t kind, THandlerFunctions& functions) {
  TGraphicObjectHandler::ApplyFunctions(kind, functions);
}

// ---------------------------------------------------------------------------
// Meshes

bool TMeshHandler::Reset(int16_t) { return true; }
void TMeshHandler::GetStoredBounds(WorldRect& bounds) { StoredBoundsOf(fObject, bounds); }

void TMeshHandler::Get3DBounds(WorldCube& cube) {
  NodeRecord* n = NodeWithSize(fObject, kNodeBounds3DEnd);
  if (!n || n->fType != kMeshNode) return;
  std::memcpy(&cube, reinterpret_cast<const char*>(n) + offsetof(NodeRecord, fBounds3D), sizeof cube);
}

int32_t TMeshHandler::GetShapePaneKind(TPaneFactoryFlags&) { return kMeshShapePaneKind; }
int32_t TMeshHandler::GetMaterialPaneKind(TPaneFactoryFlags&) { return k3DMaterialPaneKind; }
void TMeshHandler::Get3DSegments(int16_t&, T3DSegmentHandlerFunctions&) {}
void TMeshHandler::Get3DPoints(int16_t&, T3DPointHandlerFunctions&) {}
bool TMeshHandler::Get3DFaces(T3DFaceHandlerFunctions&) { return true; }

// ---------------------------------------------------------------------------
// Solids

bool TSolidHandler::Reset(int16_t) { return true; }
void TSolidHandler::GetStoredBounds(WorldRect& bounds) { StoredBoundsOf(fObject, bounds); }
void TSolidHandler::AddTextureReferences(TMapList& list, bool flag) { AddObjectTextureReferences(fObject, list, flag); }
int32_t TSolidHandler::GetShapePaneKind(TPaneFactoryFlags&) { return kSolidShapePaneKind; }
int32_t TSolidHandler::GetMaterialPaneKind(TPaneFactoryFlags&) { return k3DMaterialPaneKind; }
void TSolidHandler::Get3DSegments(int16_t&, T3DSegmentHandlerFunctions&) {}
void TSolidHandler::Get3DPoints(int16_t&, T3DPointHandlerFunctions&) {}

bool TSolidHandler::Get3DFaces(T3DFaceHandlerFunctions& consumer) {
  auto find = HandlerServices().findSolidBRep;
  ObjectHandle brep = find ? find(fObject) : nullptr;
  if (!brep || GetNodeType(brep) != kBRepNode) return false;
  TBoundaryRepHandler brepHandler(brep);
  T3DFaceWithSolidIDsHandlerFunctions tagged(consumer, fObject);
  return brepHandler.Get3DFaces(tagged);
}

void THybridObjectHandler::Draw() {
  if (gCurrentViewSettings.fProjection == kProjectionTopPlan)
    DrawPlan();
  else
    TGraphic3DObjectHandler::Draw();
}

int32_t TSolidSphereHandler::GetShapePaneKind(TPaneFactoryFlags&) { return kSolidSphereShapePaneKind; }
int32_t TSolidConeHandler::GetShapePaneKind(TPaneFactoryFlags&) { return kSolidConeShapePaneKind; }

// ---------------------------------------------------------------------------
// CSG solids

bool CSGTreeHandler::Reset(int16_t) { return true; }
void CSGTreeHandler::GetStoredBounds(WorldRect& bounds) { StoredBoundsOf(fObject, bounds); }
void CSGTreeHandler::AddTextureReferences(TMapList& list, bool flag) { AddObjectTextureReferences(fObject, list, flag); }
int32_t CSGTreeHandler::GetShapePaneKind(TPaneFactoryFlags&) { return kCSGShapePaneKind; }
int32_t CSGTreeHandler::GetMaterialPaneKind(TPaneFactoryFlags&) { return k3DMaterialPaneKind; }
void CSGTreeHandler::Get3DSegments(int16_t&, T3DSegmentHandlerFunctions&) {}
void CSGTreeHandler::Get3DPoints(int16_t&, T3DPointHandlerFunctions&) {}
bool CSGTreeHandler::Get3DFaces(T3DFaceHandlerFunctions&) { return true; }
int16_t CSGTreeHandler::ConvertFromVersion(int16_t version, uint8_t swap) {
  return TGraphicObjectHandler::ConvertFromVersion(version, swap);
}

// ---------------------------------------------------------------------------
// Boundary representations

bool TBoundaryRepHandler::Reset(int16_t) { return true; }
void TBoundaryRepHandler::GetStoredBounds(WorldRect& bounds) { StoredBoundsOf(fObject, bounds); }
void TBoundaryRepHandler::Get3DSegments(int16_t&, T3DSegmentHandlerFunctions&) {}
void TBoundaryRepHandler::Get3DPoints(int16_t&, T3DPointHandlerFunctions&) {}

bool TBoundaryRepHandler::Get3DFaces(T3DFaceHandlerFunctions& consumer) {
  auto faces = HandlerServices().brepFaces;
  return faces ? faces(fObject, consumer) : false;
}

// ---------------------------------------------------------------------------
// Plug-in objects

bool TParametricHandler::Reset(int16_t reason) {
  auto reset = HandlerServices().resetParametricObject;
  return reset ? reset(fObject, reason) : false;
}

void TParametricHandler::Draw() {}
bool TParametricHandler::PickTest(TPickWalkContext&, int16_t, int32_t*) { return false; }
void TParametricHandler::GetStoredBounds(WorldRect& bounds) { StoredBoundsOf(fObject, bounds); }

bool TParametricHandler::FindParametricRecord(ObjectHandle* record, ObjectHandle* format) const {
  auto find = HandlerServices().findParametricRecord;
  return find ? find(fObject, record, format) : false;
}

// ---------------------------------------------------------------------------
// Roof edges and roof elements

bool TRoofEdgeHandler::Reset(int16_t) { return true; }
void TRoofEdgeHandler::DrawSimplified() {}
void TRoofEdgeHandler::Draw() {}
bool TRoofEdgeHandler::PickTest(TPickWalkContext&, int16_t, int32_t*) { return false; }
void TRoofEdgeHandler::GetStoredBounds(WorldRect& bounds) { StoredBoundsOf(fObject, bounds); }

bool TRoofAdornerHandler::Reset(int16_t) { return true; }
void TRoofAdornerHandler::DrawSimplified() {}
void TRoofAdornerHandler::Draw() {}
bool TRoofAdornerHandler::PickTest(TPickWalkContext&, int16_t, int32_t*) { return false; }
void TRoofAdornerHandler::GetStoredBounds(WorldRect& bounds) { StoredBoundsOf(fObject, bounds); }
