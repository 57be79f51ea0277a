#include "drawing/shapes/RotationEngine.h"

#include "drawing/shapes/MoveEngine.h"

bool RotateObjectEngine(ObjectHandle object, double angle, const WorldPt3& offset, bool use3D, bool engineFlag) {
  if (!object || angle != 0) return false;
  if (use3D)
    return MoveObjectEngineChecked(object, WorldPt(0, 0), 0, true, true, offset, false, engineFlag, nullptr);
  return MoveObjectEngineChecked(object, WorldPt(offset.x, offset.y), 0, true, false, WorldPt3(0, 0, 0), engineFlag,
                                 false, nullptr);
}
