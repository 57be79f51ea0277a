#include "drawing/shapes/MoveSteps.h"

#include "drawing/curves/ArcObject.h"
#include "drawing/curves/ObjectExtents.h"
#include "drawing/engine/LayerViewServices.h"
#include "drawing/engine/ViewCubes.h"
#include "drawing/engine/ViewSettingsRecord.h"
#include "model/attributes/ByClassAttributes.h"
#include "model/bounds/Bounds3D.h"
#include "model/bounds/BoundsCalculator.h"
#include "model/geometry/Transform.h"
#include "model/handlers/GraphicObjectHandler.h"
#include "model/mesh/MeshFaces.h"
#include "model/objects/ArcPolyline.h"
#include "model/objects/LayerLinkCrop.h"
#include "model/objects/ObjectModelHooks.h"
#include "model/objects/TypedCreators.h"
#include "model/objects/Walkers.h"

#include <vector>

namespace {

constexpr long kMaxChildren = 1L << 22;

bool InTopPlanView() { return gCurrentViewSettings.fProjection == kProjectionTopPlan; }

void RefreshBounds(ObjectHandle object) {
  const TMoveEngineHooks& hooks = MoveEngineHooks();
  if (hooks.isPurgeScanActive && hooks.isPurgeScanActive()) {
    if (hooks.setPurgeScanMark) hooks.setPurgeScanMark(object);
    return;
  }
  RecalcObjectBounds(object);
}

template <class T>
void AddToField(ObjectHandle object, long offset, const WorldPt& d) {
  T value;
  if (!ReadNodeField(object, offset, &value)) return;
  value += d;
  WriteNodeField(object, offset, value);
}

void AddToPoint3(ObjectHandle object, long offset, const WorldPt3& d) {
  WorldPt3 p;
  if (!ReadNodeField(object, offset, &p)) return;
  p += d;
  WriteNodeField(object, offset, p);
}

void AddToRectIfNotEmpty(ObjectHandle object, long offset, const WorldPt& d) {
  WorldRect r;
  if (!ReadNodeField(object, offset, &r) || r.left > r.right || r.bottom > r.top) return;
  r.Offset(d);
  WriteNodeField(object, offset, r);
}

void OffsetModelRect(ObjectHandle object, const WorldPt& d) {
  WorldRect r;
  if (!GetObjectModelRect(object, &r) || r.left > r.right || r.bottom > r.top) return;
  r.Offset(d);
  SetObjectModelRect(object, r, false);
}

// Planar steps: in the top/plan view the stored bounds move with the object;
// in any other view they are recomputed afterwards.
template <class Edit>
void PlanarStep(ObjectHandle object, const WorldPt& d, Edit edit) {
  const bool plan = InTopPlanView();
  if (plan) OffsetStoredBounds(object, d);
  edit();
  if (!plan) RecalcObjectBounds(object);
}

void MovePolygonVertices(ObjectHandle object, const WorldPt& d) {
  int16_t count = 0;
  if (ReadNodeField(object, kPolygonCountOffset, &count))
    for (long i = 0; i < count; ++i) AddToField<WorldPt>(object, kPolygonVerticesOffset + i * kPolygonVertexSize, d);
  OffsetModelRect(object, d);
}

void MovePolylineVertices(ObjectHandle object, const WorldPt& d) {
  int16_t count = 0;
  if (ReadNodeField(object, kPolygonCountOffset, &count))
    for (long i = 0; i < count; ++i) AddToField<WorldPt>(object, kPolygonVerticesOffset + i * kPolylineVertexSize, d);
  OffsetModelRect(object, d);
}

void MovePolylineAndAttached(ObjectHandle object, const WorldPt& d) {
  MovePolylineVertices(object, d);
  long guard = 0;
  for (ObjectHandle h = GetNodeAuxList(object); h && guard < kMaxChildren; h = GetNodeNext(h), ++guard)
    if (GetNodeType(h) == kPolylineNode) MovePolylineVertices(h, d);
}

void MoveSymbolInstance(ObjectHandle object, MoveState& state) {
  int32_t defRef = 0;
  ReadNodeField(object, kSymbolDefRefOffset, &defRef);
  auto lookUp = ObjectModelHooks().refNumberToHandle;
  const ObjectHandle definition = lookUp ? lookUp(defRef) : nullptr;
  if (GetNodeType(definition) != kSymbolDefNode) return;
  const bool planar = GetEffectivePlanarRef(object) != 0;
  if (planar && (!state.inObjectPlane || state.use3D)) {
    // Moved in 3D: its placement carries the move.
    state.viewMatrix = gCurrentViewSettings.fViewMatrix;
    ComputeMoveOffsets(state);
    TransformMatrix m;
    if (GetObjectEntityMatrix(object, &m)) {
      m.m[9] += state.worldOffset3D.x, m.m[10] += state.worldOffset3D.y, m.m[11] += state.worldOffset3D.z;
      SetObjectEntityMatrix(object, m);
    }
    state.offset2D = state.viewOffset2D;
    RefreshBounds(object);
    return;
  }
  if (state.use3D) {
    state.viewMatrix = gCurrentViewSettings.fViewMatrix;
    ComputeMoveOffsets(state);
  }
  if (!planar) OffsetStoredBounds(object, state.offset2D);
  double x = 0, y = 0;
  if (ReadNodeField(object, kSymbolInsertXOffset, &x) && ReadNodeField(object, kSymbolInsertYOffset, &y)) {
    WriteNodeField(object, kSymbolInsertXOffset, x + state.offset2D.x);
    WriteNodeField(object, kSymbolInsertYOffset, y + state.offset2D.y);
  }
  if (state.use3D) state.offset2D = state.viewOffset2D;
  if (planar) ResetObjectBounds(object);
}

void MoveDimension(ObjectHandle object, MoveState& state) {
  const WorldPt d = state.offset2D;
  const bool plan = InTopPlanView();
  if (plan) OffsetStoredBounds(object, d);
  MoveChildObjects(GetNodeFirstChild(object), state);
  AddToField<WorldPt>(object, kDimensionFirstPointOffset, d);
  AddToField<WorldPt>(object, kDimensionSecondPointOffset, d);
  uint8_t kind = 0;
  ReadNodeField(object, kDimensionKindOffset, &kind);
  if (kind >= 3 && kind <= 6) AddToRectIfNotEmpty(object, kDimensionExtraRectOffset, d);
  if (!plan) RecalcObjectBounds(object);
}

void MoveLayerLink(ObjectHandle object, MoveState& state) {
  AddToPoint3(object, kLayerLinkOffsetOffset, state.worldOffset3D);
  if (ObjectHandle group = FindLayerLinkGroup(object, 0))
    MoveObjectEngine(group, state.offset2D, 0, true, false, WorldPt3(0, 0, 0), state.inObjectPlane, false, nullptr);
  RefreshBounds(object);
}

void MoveWallEnds(ObjectHandle object, MoveState& state) {
  state.offset2D = WorldPt(state.worldOffset3D.x, state.worldOffset3D.y);
  AddToField<WorldPt>(object, kWallStartOffset, state.offset2D);
  AddToField<WorldPt>(object, kWallEndOffset, state.offset2D);
  if (auto moved = MoveEngineHooks().wallEndsMoved) moved(object, state.worldOffset3D.z);
  RecalcObjectBounds(object);
}

void MoveSlab(ObjectHandle object, MoveState& state) {
  state.offset2D = WorldPt(state.worldOffset3D.x, state.worldOffset3D.y);
  for (long offset : kSlabPointOffsets) AddToField<WorldPt>(object, offset, state.offset2D);
  double elevation = 0;
  if (ReadNodeField(object, kSlabElevationOffset, &elevation))
    WriteNodeField(object, kSlabElevationOffset, elevation + state.worldOffset3D.z);
  if (state.use3D) {
    MoveChildObjectsFlat(GetNodeFirstChild(object), state);
  } else {
    // The slab's members lie in its plane: their offset is already there.
    const uint8_t saved = state.inObjectPlane;
    state.inObjectPlane = 1;
    MoveChildObjects(GetNodeFirstChild(object), state);
    state.inObjectPlane = saved;
  }
  if (auto rebuild = MoveEngineHooks().rebuildSlab) rebuild(object);
  RefreshBounds(object);
}

void MoveLight(ObjectHandle object, MoveState& state) {
  int16_t mode = 0;
  ReadNodeField(object, kLightAlignmentOffset, &mode);
  auto find = MoveEngineHooks().findLightGroup;
  auto moveGroup = [&](ObjectHandle group) {
    MoveObjectEngine(group, state.offset2D, state.zOffset, state.noUndo, state.use3D, state.offset3D,
                     state.inObjectPlane, state.includeLayerPlaneObjects, nullptr);
  };
  if (mode == 4) {
    const ObjectHandle aligned = find ? find(object, FourCharCode("alng"), true) : nullptr;
    const ObjectHandle linked = find ? find(object, FourCharCode("llng"), false) : nullptr;
    if (aligned && linked) {
      moveGroup(aligned);
      moveGroup(linked);
    }
  } else if (mode == 5) {
    if (const ObjectHandle linked = find ? find(object, FourCharCode("llng"), true) : nullptr) moveGroup(linked);
  } else {
    state.viewMatrix = gCurrentViewSettings.fViewMatrix;
    ComputeMoveOffsets(state);
    AddToPoint3(object, kLightPositionOffset, state.worldOffset3D);
    state.offset2D = state.viewOffset2D;
  }
  if (auto moved = MoveEngineHooks().lightMoved) moved(object);
}

}  // namespace

void OffsetStoredBounds(ObjectHandle object, const WorldPt& offset) {
  WorldRect r;
  if (!ReadNodeStoredBounds(object, r) || r.IsEmpty()) return;
  WorldPt d = offset;
  if (IsPlanRotationActive()) RotationTimesVector2D(WorldPt(offset), gCurrentViewSettings.fViewMatrix, d);
  r.Offset(d);
  SetObjectBounds(object, r, false);
}

void MoveChildObjects(ObjectHandle firstChild, const MoveState& state) {
  long guard = 0;
  std::vector<ObjectHandle> children;
  for (ObjectHandle h = firstChild; h && guard < kMaxChildren; h = GetNodeNext(h), ++guard) {
    const int type = GetNodeType(h);
    if (type == kEndNode || type < 0) break;
    if (type != kPlaceholderNode) children.push_back(h);
  }
  for (ObjectHandle h : children)
    MoveObjectEngine(h, state.offset2D, state.zOffset, true, state.use3D, state.offset3D, state.inObjectPlane,
                     state.includeLayerPlaneObjects, nullptr);
}

void MoveChildObjectsFlat(ObjectHandle firstChild, const MoveState& state) {
  MoveState flat = state;
  flat.zOffset = 0;
  flat.use3D = 0;
  MoveChildObjects(firstChild, flat);
}

void RunMoveStep(ObjectHandle object, MoveState& state) {
  const WorldPt d = state.offset2D;
  switch (GetNodeType(object)) {
    case kLineNode:
      AddToField<WorldPt>(object, kLineStartOffset, d);
      AddToField<WorldPt>(object, kLineEndOffset, d);
      break;
    case kLocusNode:
      AddToField<WorldPt>(object, kLocusPointOffset, d);
      break;
    case kPolyNode: case kFreehandNode:
      PlanarStep(object, d, [&] { MovePolygonVertices(object, d); });
      break;
    case kPolylineNode:
      PlanarStep(object, d, [&] { MovePolylineAndAttached(object, d); });
      break;
    case kTextNode:
      PlanarStep(object, d, [&] { AddToField<WorldPt>(object, kTextAnchorOffset, d); });
      break;
    case kWorksheetNode:
      PlanarStep(object, d, [&] { AddToRectIfNotEmpty(object, kWorksheetFrameOffset, d); });
      break;
    case kBitmapNode: case kPictNode:
      PlanarStep(object, d, [&] {
        double x = 0, y = 0;
        if (ReadNodeField(object, kImagePlacementXOffset, &x) && ReadNodeField(object, kImagePlacementYOffset, &y)) {
          WriteNodeField(object, kImagePlacementXOffset, x + d.x);
          WriteNodeField(object, kImagePlacementYOffset, y + d.y);
        }
      });
      break;
    case kArcNode:
      TranslateArcObject(object, d);
      RecalcObjectBounds(object);
      break;
    case kLocus3DNode:
      AddToPoint3(object, kLocus3DPointOffset, state.worldOffset3D);
      state.offset2D = state.viewOffset2D;
      break;
    case kPoly3DNode: {
      int16_t count = 0;
      ReadNodeField(object, kFaceCountOffset, &count);
      for (long i = 0; i < count; ++i)
        AddToPoint3(object, kPoly3DVerticesOffset + i * kPoly3DVertexSize, state.worldOffset3D);
      state.offset2D = state.viewOffset2D;
      CalcObject3DBounds(object);
      break;
    }
    case kExtrudeNode: case kSweepNode: case kMultiExtrudeNode:
      AddToPoint3(object, kExtrudeTranslationOffset, state.worldOffset3D);
      RefreshBounds(object);
      state.offset2D = state.viewOffset2D;
      break;
    case kGroupNode: case kSymbolDefNode:
      MoveChildObjects(GetNodeFirstChild(object), state);
      ResetObjectBounds(object);
      break;
    case kSymbolNode:
      MoveSymbolInstance(object, state);
      break;
    case kLayerLinkNode:
      MoveLayerLink(object, state);
      break;
    case kDimensionNode:
      MoveDimension(object, state);
      break;
    case kWallNode:
      MoveWallEnds(object, state);
      break;
    case kSlabNode:
      MoveSlab(object, state);
      break;
    case kLightNode:
      MoveLight(object, state);
      break;
    case kViewportNode:
      if (auto step = MoveEngineHooks().moveStepOfType) step(object, state);
      break;
    default:
      break;
  }
}
