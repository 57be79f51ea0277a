// The snapping engine's cursor state of the current document window, as far
// as the tools read it: the mouse position in view pixels and the point it
// stands for in world coordinates (plan coordinates; 3D on the layer plane
// at height 0). Snapping to grid and object points joins here later; for
// now the point is the mouse position converted to world coordinates.
#pragma once

#include "host/win/input/EventRecords.h"
#include "model/geometry/WorldGeometry.h"

#include <cstdint>

struct TWindowCursorState {
  int16_t pixelV = 0;
  int16_t pixelH = 0;
  WorldPt position2D;   // unset (1e100) until the mouse was seen
  WorldPt3 position3D;
  // What the point is snapped to: 0 the plain mouse position; kinds above
  // kSnapKindObjectPoint are points of objects.
  int32_t snapKind = 0;
};
constexpr int32_t kSnapKindObjectPoint = 5;

TWindowCursorState& CurrentCursorState();

// Converts a view point to world coordinates (the active view's conversion)
// and makes it the cursor state. Replaceable for tests and views without a
// document.
void SnapViewPoint(int16_t v, int16_t h);
// A view point in world coordinates, unsnapped.
WorldPt ViewPointToWorld(int16_t v, int16_t h);
using ViewPointConverter = void (*)(int16_t v, int16_t h, WorldPt& out);
ViewPointConverter SetViewPointConverter(ViewPointConverter converter);

// The last click, kept for the snapping cues and the move functions: its
// world point, its view point, and whether the point is the raw mouse
// position (false when it is a snapped object point).
struct TLastClick {
  WorldPt world;
  EventPoint16 where;
  bool raw = true;
  bool set = false;
};
void SetLastClick(const WorldPt& world, EventPoint16 where, bool raw);
const TLastClick& GetLastClick();
// Sets the last click from the cursor state after a click at a view point:
// a point snapped to an object counts as it is, else the view point converted
// to world coordinates counts as raw.
void SetLastClickFromCursor(EventPoint16 where);
void ClearLastClick();
