#include "tools/framework/ToolPointState.h"

#include "tools/framework/ToolHandlers.h"
#include "tools/framework/ToolSystem.h"
#include "tools/snapping/CursorState.h"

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

}  // namespace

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
  gActiveConstraint = std::make_unique<ConstrainAlong3DLine>(origin, direction);
  UpdateToolPointState(GetCurrentToolHandler(), false);
  return true;
}

void DeleteActivePointConstraint() { gActiveConstraint.reset(); }
bool HasActivePointConstraint() { return gActiveConstraint != nullptr; }
