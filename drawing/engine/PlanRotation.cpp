#include "drawing/engine/PlanRotation.h"

#include "drawing/engine/ViewSettingsRecord.h"

void PlanRotationTransformPoint(WorldPt& p) {
  if (!IsPlanRotationActive()) return;
  const double* m = gCurrentViewSettings.fViewMatrix.m;
  const double x = p.x, y = p.y;
  p.Set(x * m[0] + y * m[3] + m[9], x * m[1] + y * m[4] + m[10]);
}
