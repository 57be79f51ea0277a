#include "drawing/engine/PlanRotation.h"

#include "drawing/engine/ViewSettingsRecord.h"
#include "drawing/curves/ArcGeometry.h"
#include "drawing/engine/InvalidationSink.h"
#include "drawing/engine/PlanarReferences.h"
#include "drawing/engine/ViewProjection.h"
#include "drawing/engine/ViewSupport.h"
#include "model/objects/NodeRecord.h"
#include "model/requests/RequestDispatcher.h"

#include <algorithm>
#include <cmath>
#include <cstddef>

int32_t gInteractiveFeedbackSpace = 0;

namespace {

int32_t gDefaultPlanarRef = 0;
constexpr long kPlanarRefEnd = long(offsetof(NodeRecord, fPlanarRef) + sizeof(int32_t));

bool SameAxis(const double* a, const double* b) {
  // Relative 1e-6 test of each component against the larger magnitude.
  for (int i = 0; i < 3; ++i) {
    const double scale = std::max({1.0, std::fabs(a[i]), std::fabs(b[i])});
    if (std::fabs(a[i] - b[i]) > 1e-6 * scale) return false;
  }
  return true;
}

void TransformCorners(WorldQuad& q, void (*transform)(WorldPt&)) {
  if (q.IsEmpty()) return;
  for (WorldPt& c : q.corner) transform(c);
}

}  // namespace

TransformMatrix GetPlanRotationMatrix() { return gCurrentViewSettings.fViewMatrix; }

namespace {
double AngleOfMatrix(bool allowNegative) {
  const double* m = gCurrentViewSettings.fViewMatrix.m;
  if (std::fabs(m[0]) <= 1e-13) return m[1] > 0 ? 90.0 : 270.0;
  double angle = std::atan2(m[1], m[0]) * 57.29577951308232;
  if (angle < 0 && !allowNegative) angle += 360.0;
  return angle;
}
}  // namespace

double GetPlanRotationAngle(bool allowNegative) {
  if (!IsPlanRotationActive()) return 0;
  return AngleOfMatrix(allowNegative);
}

double GetViewPlanRotationAngle(bool allowNegative) {
  if (IsPlanRotationActive() || IsPlanRotationView(gCurrentViewSettings)) return AngleOfMatrix(allowNegative);
  return 0;
}

bool IsPlanRotationView(const ViewSettingsRecord& view) {
  const bool orthogonalTurned =
      view.fProjection == kProjectionOrthogonal && (!HasCurrentPlanWindow() || IsPlanRotatedViewFlagSet());
  const bool downward = view.fProjection == kProjectionTopPlan || orthogonalTurned;
  const double* m = view.fViewMatrix.m;
  return downward && m[8] == 1.0 && m[0] != 1.0 && m[4] != 1.0;
}

bool IsCurrentViewTopOrthogonal() {
  const ViewSettingsRecord& view = gCurrentViewSettings;
  if (view.fProjection != kProjectionOrthogonal) return false;
  const TransformMatrix identity;
  for (int row = 0; row < 3; ++row)
    if (!SameAxis(view.fViewMatrix.m + row * 3, identity.m + row * 3)) return false;
  return view.fViewMatrix.m[9] == 0 && view.fViewMatrix.m[10] == 0;
}

void PlanRotationTransformPoint(WorldPt& p) {
  if (!IsPlanRotationActive()) return;
  const double* m = gCurrentViewSettings.fViewMatrix.m;
  const double x = p.x, y = p.y;
  p.Set(x * m[0] + y * m[3] + m[9], x * m[1] + y * m[4] + m[10]);
}

void PlanRotationInverseTransformPoint(WorldPt& p) {
  if (!IsPlanRotationActive()) return;
  const double* m = gCurrentViewSettings.fViewMatrix.m;
  const double x = p.x - m[9], y = p.y - m[10];
  p.Set(x * m[0] + y * m[1], x * m[3] + y * m[4]);
}

void PlanRotationTransformPoint2(WorldPt& p) {
  if (!IsPlanRotationActive()) return;
  const double* m = gCurrentViewSettings.fViewMatrix.m;
  const double x = p.x, y = p.y;
  p.Set(x * m[0] + y * m[3], x * m[1] + y * m[4]);
}

void PlanRotationInverseTransformPoint2(WorldPt& p) {
  if (!IsPlanRotationActive()) return;
  const double* m = gCurrentViewSettings.fViewMatrix.m;
  const double x = p.x, y = p.y;
  p.Set(x * m[0] + y * m[1], x * m[3] + y * m[4]);
}

void PlanRotationTransformQuad(WorldQuad& q) {
  if (IsPlanRotationActive()) TransformCorners(q, &PlanRotationTransformPoint);
}

void PlanRotationInverseTransformQuad(WorldQuad& q) {
  if (IsPlanRotationActive()) TransformCorners(q, &PlanRotationInverseTransformPoint);
}

int32_t GetDefaultPlanarRef() { return gDefaultPlanarRef; }

int32_t GetPlanarRefOrDefault(int32_t planarRef) { return planarRef ? planarRef : gDefaultPlanarRef; }

TDefaultPlanarRefSaver::TDefaultPlanarRefSaver(int32_t planarRef) { Set(planarRef); }

void TDefaultPlanarRefSaver::Set(int32_t planarRef) {
  if (!fSet) {
    fSaved = gDefaultPlanarRef;
    fSet = true;
  }
  gDefaultPlanarRef = planarRef;
}

void TDefaultPlanarRefSaver::SetFromInstance(ObjectHandle instance) {
  const int type = GetNodeType(instance);
  if (gDefaultPlanarRef != 0 || (type != kSymbolNode && type != kPluginObjectNode)) return;
  int32_t ref = 0;
  if (GetObjectPlanarRef(instance, &ref) && ref != 0 && IsValidPlanarRef(ref)) Set(ref);
}

TDefaultPlanarRefSaver::~TDefaultPlanarRefSaver() {
  if (fSet) gDefaultPlanarRef = fSaved;
}

TObjectPlanarRefSaver::TObjectPlanarRefSaver(ObjectHandle object, int32_t planarRef) : fObject(object) {
  NodeRecord* node = NodeWithSize(object, kPlanarRefEnd);
  if (!node) return;
  fSaved = node->fPlanarRef;
  node->fPlanarRef = planarRef;
  fSet = true;
}

TObjectPlanarRefSaver::~TObjectPlanarRefSaver() {
  if (!fSet) return;
  if (NodeRecord* node = NodeWithSize(fObject, kPlanarRefEnd)) node->fPlanarRef = fSaved;
}

namespace {

void TurnArc(ArcGeometry& arc, void (*turn)(WorldPt&)) {
  if (!IsPlanRotationActive()) return;
  WorldPt centre = arc.fCenter, start = arc.fStart, end = arc.fEnd;
  turn(centre);
  turn(start);
  turn(end);
  if ((arc.fFlags & kArcValid) && (arc.fFlags & kArcFullCircle))
    arc.SetCircle(centre, start);
  else
    arc.SetByCenterStartEndDirection(centre, start, end);
}

}  // namespace

void PlanRotationTransformArc(ArcGeometry& arc) { TurnArc(arc, &PlanRotationTransformPoint); }

void PlanRotationInverseTransformArc(ArcGeometry& arc) { TurnArc(arc, &PlanRotationInverseTransformPoint); }

bool gOriginFollowsPlanRotation = true;

void AdjustUserOriginForViewChange(const ViewSettingsRecord& oldView, const ViewSettingsRecord& newView, bool doIt) {
  if (!gOriginFollowsPlanRotation || !doIt) return;
  if (IsSameMatrix(oldView.fViewMatrix, newView.fViewMatrix) && oldView.fProjection == newView.fProjection) return;
  const TViewSupportHooks& hooks = ViewSupportHooks();
  WorldPt origin;
  if (!hooks.getUserOrigin || !hooks.setUserOrigin || !hooks.getUserOrigin(&origin)) return;
  if (IsPlanRotationView(oldView)) InverseTransformPoint2D(WorldPt(origin), oldView.fViewMatrix, origin);
  if (IsPlanRotationView(newView)) TransformPoint2D(WorldPt(origin), newView.fViewMatrix, origin);
  hooks.setUserOrigin(origin);
  gRequestDispatcher().PostRequest(MakeRequestCode("Orgn"), 0);
  RefreshRulersOfCurrentWindow();
}
