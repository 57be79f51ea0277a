#include "tools/framework/ToolPointState.h"

#include "tools/framework/ToolHandlers.h"
#include "tools/framework/ToolSystem.h"
#include "tools/snapping/CursorState.h"

#include "app/windows/DocumentWindowRecord.h"
#include "drawing/engine/PlanarMapping.h"
#include "drawing/engine/PlanarReferences.h"
#include "drawing/engine/PlaneTable.h"
#include "model/requests/RequestDispatcher.h"

namespace {

std::unique_ptr<ToolPointConstraint> gActiveConstraint;

// The default state: the cursor's positions, 3D on the layer plane.
void DefaultState(const TWindowCursorState& cursor, WorldPt3& position, WorldPt3& second, WorldPt& position2D) {
  position2D = cursor.position2D;
  if (gToolSystem().planeMode) {
    position = cursor.position3D;
  } else {
    position = WorldPt3(cursor.position2D.x, cursor.position2D.y, 0.0);
  }
  second = position;
}

double Dot(const WorldPt3& a, const WorldPt3& b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
WorldPt3 Minus(const WorldPt3& a, const WorldPt3& b) { return WorldPt3(a.x - b.x, a.y - b.y, a.z - b.z); }

// A plane matrix holds the x axis, the y axis, the normal and the origin.
TransformMatrix PlaneMatrix(const TToolPlaneRecord& plane) {
  TransformMatrix m;
  const WorldPt3* rows[4] = {&plane.xAxis, &plane.yAxis, &plane.normal, &plane.origin};
  for (int r = 0; r < 4; ++r) {
    m.m[3 * r] = rows[r]->x;
    m.m[3 * r + 1] = rows[r]->y;
    m.m[3 * r + 2] = rows[r]->z;
  }
  return m;
}

void SetWorkingPlaneMatrix(const TransformMatrix& m) {
  if (auto set = PlanarRefHooks().setWorkingPlane) set(m);
  gRequestDispatcher().PostRequest(MakeRequestCode("wpch"), 0);
}

// Replaces the active constraint and recomputes the current handler's state.
bool InstallConstraint(std::unique_ptr<ToolPointConstraint> constraint) {
  gActiveConstraint = std::move(constraint);
  UpdateToolPointState(GetCurrentToolHandler(), false);
  return gActiveConstraint != nullptr;
}

}  // namespace

PlanarContext::PlanarContext(int32_t planeSource, const TToolPlaneRecord& plane) : fPlane(plane) {
  TransformMatrix reference;
  if (!GetPlanarRefMatrix(planeSource, &reference)) return;
  fValid = true;
  const TransformMatrix wanted = PlaneMatrix(plane);
  TransformMatrix working;
  if (GetWorkingPlaneMatrix(&working) == 0 && !PlanesAreCoplanar(wanted, working, nullptr)) {
    fSavedWorkingPlane = std::make_unique<TransformMatrix>(working);
    SetWorkingPlaneMatrix(wanted);
  }
  fSnapshot = std::make_unique<TSmartCursorSnapshot>(gSmartCursorState);
}

PlanarContext::~PlanarContext() {
  if (fSavedWorkingPlane) SetWorkingPlaneMatrix(*fSavedWorkingPlane);
}

bool PlanarContext::Constrain(const TWindowCursorState& cursor, WorldPt3& position, WorldPt3& second,
                              WorldPt& position2D) {
  DefaultState(cursor, position, second, position2D);
  if (fValid && !fSavedWorkingPlane && gToolSystem().planeMode) {
    const WorldPt3 d = Minus(position, fPlane.origin);
    position2D = WorldPt(Dot(d, fPlane.xAxis), Dot(d, fPlane.yAxis));
  }
  return true;
}

TConstrainPerpindicular::TConstrainPerpindicular(const TToolHandler_& handler) {
  fHasWindow = HasCurrentDocumentWindow();
  if (!fHasWindow) return;
  TSmartCursorState& sc = gSmartCursorState;
  fSavedPerpendicular = sc.perpendicularSnap;
  fSavedSecond = sc.secondSnap;
  sc.perpendicularSnap = true;
  sc.secondSnap = false;
  WorldPt3 last = CurrentCursorState().position3D;
  const int32_t n = handler.GetNumPoints();
  if (n > 0) handler.GetPoint3D(n - 1, last);
  fSavedReference = sc.referencePoint;
  sc.referencePoint = last;
  fSavedDatum = sc.datum;
  sc.datum = last;
}

TConstrainPerpindicular::~TConstrainPerpindicular() {
  if (!fHasWindow) return;
  TSmartCursorState& sc = gSmartCursorState;
  sc.perpendicularSnap = fSavedPerpendicular;
  sc.secondSnap = fSavedSecond;
  sc.referencePoint = fSavedReference;
  sc.datum = fSavedDatum;
}

bool ConstrainAlong3DLine::Constrain(const TWindowCursorState& cursor, WorldPt3& position, WorldPt3&, WorldPt&) {
  const WorldPt3& p = cursor.position3D;
  const double e = (p.x - fOrigin.x) * fDirection.x + (p.y - fOrigin.y) * fDirection.y + (p.z - fOrigin.z) * fDirection.z;
  position = WorldPt3(fOrigin.x + e * fDirection.x, fOrigin.y + e * fDirection.y, fOrigin.z + e * fDirection.z);
  return true;
}

void UpdateToolPointState(TToolHandler_& handler, bool moving) {
  (void)moving;
  const TWindowCursorState& cursor = CurrentCursorState();
  WorldPt3 position, second;
  WorldPt position2D;
  if (gActiveConstraint) gActiveConstraint->Constrain(cursor, position, second, position2D);
  else DefaultState(cursor, position, second, position2D);
  handler.SetCurrentPoint(position, second, position2D, cursor.pixelV, cursor.pixelH);
}

bool ConstrainToLine(const WorldPt3& origin, const WorldPt3& direction) {
  return InstallConstraint(std::make_unique<ConstrainAlong3DLine>(origin, direction));
}

bool SetPlanarContext(int32_t planeSource, const TToolPlaneRecord& plane) {
  // The old context goes first, so that it gives the working plane back
  // before the new one reads it.
  gActiveConstraint.reset();
  return InstallConstraint(std::make_unique<PlanarContext>(planeSource, plane));
}

void DeleteActivePointConstraint() { gActiveConstraint.reset(); }
bool HasActivePointConstraint() { return gActiveConstraint != nullptr; }
