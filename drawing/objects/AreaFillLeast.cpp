// The least fill of the area drawers: solid and pattern fills through the
// shape's plain fill, other kinds undrawn, until the area fills (resource
// fills, hatches, crop fills and their substitutes) replace this file.
#include "drawing/objects/ShapeDrawers.h"

#include "drawing/shapes/FillStyle.h"
#include "foundation/platform/CycleTimers.h"
#include "model/attributes/ByClassAttributes.h"

void TDraw2DAreaType::_DrawFill() {
  TCycleTimer timer(2, "TDraw2DAreaType::_DrawFill");
  if (!gRedrawContext) return;
  int32_t fill = 0;
  GetEffectiveFill(gRedrawContext, fObject, &fill, nullptr);
  auto mirror = RedrawContextHooks().documentObjectColors;
  const bool objectColors = mirror ? mirror() : gRedrawContext->IsInDrawingMode(kModeObjectColors);
  if (!objectColors || fill == 0) return;
  const int kind = GetFillStyleKind(fill);
  if (kind == kFillKindSolid || kind == kFillKindPattern) DrawBitmapFill();
}
