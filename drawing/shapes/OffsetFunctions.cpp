#include "drawing/shapes/OffsetFunctions.h"

#include "drawing/engine/LayerViewServices.h"
#include "drawing/engine/PlanRotation.h"
#include "drawing/engine/PlanarMapping.h"
#include "drawing/engine/ViewSettingsRecord.h"
#include "drawing/shapes/MoveEngine.h"

bool TMoveFunctions::RecordsUndo() const { return fState && !fState->noUndo; }

bool TMoveFunctions::GetAnchor3D(WorldPt3* out) const {
  if (!fState || !fState->anchor3D) return false;
  if (out) *out = *fState->anchor3D;
  return true;
}

void T2DMoveFunctions::OffsetTransform(TransformMatrix& m) {
  m.m[9] += fState->offset2D.x;
  m.m[10] += fState->offset2D.y;
}
void T2DMoveFunctions::OffsetPlaneX(double& x) { x += fState->offset2D.x; }
void T2DMoveFunctions::OffsetPlaneY(double& y) { y += fState->offset2D.y; }
void T2DMoveFunctions::MoveSubObject(ObjectHandle object) {
  MoveObjectEngine(object, fState->offset2D, fState->zOffset, fState->noUndo, false, WorldPt3(0, 0, 0), true, false,
                   nullptr);
}

void T3DMoveFunctions::OffsetX(double& x) { x += fState->worldOffset3D.x; }
void T3DMoveFunctions::OffsetY(double& y) { y += fState->worldOffset3D.y; }
void T3DMoveFunctions::OffsetZ(double& z) { z += fState->worldOffset3D.z; }
void T3DMoveFunctions::OffsetTransform(TransformMatrix& m) {
  m.m[9] += fState->worldOffset3D.x;
  m.m[10] += fState->worldOffset3D.y;
  m.m[11] += fState->worldOffset3D.z;
}
void T3DMoveFunctions::OffsetPlaneX(double& x) { x += fState->viewOffset2D.x; }
void T3DMoveFunctions::OffsetPlaneY(double& y) { y += fState->viewOffset2D.y; }
void T3DMoveFunctions::MoveSubObject(ObjectHandle object) {
  MoveObjectEngine(object, WorldPt(0, 0), 0, fState->noUndo, true, fState->worldOffset3D, true, true, nullptr);
}

// ---------------------------------------------------------------------------

void ScalePointAboutCenter2D(WorldPt& point, const WorldPt3& factors, const WorldPt3& centre) {
  const bool turned = IsPlanRotationActive();
  if (turned) PlanRotationTransformPoint(point);
  point.x = centre.x + (point.x - centre.x) * factors.x;
  point.y = centre.y + (point.y - centre.y) * factors.y;
  if (turned) PlanRotationInverseTransformPoint(point);
}

void ScalePoint3DInFrame(const ScaleState& state, WorldPt3& point) {
  if (!state.inFrame) TransformPoint(WorldPt3(point), gCurrentViewSettings.fViewMatrix, point);
  point.x = state.centre.x + (point.x - state.centre.x) * state.factors.x;
  point.y = state.centre.y + (point.y - state.centre.y) * state.factors.y;
  point.z = state.centre.z + (point.z - state.centre.z) * state.factors.z;
  if (!state.inFrame) TransformPoint(WorldPt3(point), state.backTransform, point);
}

void TScaleHandlerFunctions::ScalePoint(WorldPt& point) {
  WorldPt p;
  TransformPoint2D(point, fFrame, p);
  ScaleX(p.x);
  ScaleY(p.y);
  InverseTransformPoint2D(p, fFrame, point);
}

void TScaleHandlerFunctions::ScalePoint3D(WorldPt3& point) {
  WorldPt3 p;
  TransformPoint(point, fFrame, p);
  ScaleX(p.x);
  ScaleY(p.y);
  ScaleZ(p.z);
  InverseTransformPoint(p, fFrame, point);
}

void TAsymmetricScaleFunctions::ScaleX(double& x) { x = fState->centre.x + (x - fState->centre.x) * fState->factors.x; }
void TAsymmetricScaleFunctions::ScaleY(double& y) { y = fState->centre.y + (y - fState->centre.y) * fState->factors.y; }
void TAsymmetricScaleFunctions::ScaleZ(double& z) { z = fState->centre.z + (z - fState->centre.z) * fState->factors.z; }
void TAsymmetricScaleFunctions::ScalePoint(WorldPt& point) {
  ScalePointAboutCenter2D(point, fState->factors, fState->centre);
}
void TAsymmetricScaleFunctions::ScalePoint3D(WorldPt3& point) { ScalePoint3DInFrame(*fState, point); }
bool TAsymmetricScaleFunctions::IsUniform() const { return !fState->allObjects; }

void TAsymmetricScaleFunctions::ScaleSubObject(ObjectHandle object) {
  ScaleObjectEngineFn engine = ScaleObjectEngineEntry();
  if (!engine) return;
  // The members are scaled in the container's frame, which stands in for
  // the view matrix for the nested call.
  TViewMatrixSaver saved;
  GetFrame(gCurrentViewSettings.fViewMatrix);
  engine(object, *fState);
}

ScaleObjectEngineFn& ScaleObjectEngineEntry() {
  static ScaleObjectEngineFn engine = nullptr;
  return engine;
}
