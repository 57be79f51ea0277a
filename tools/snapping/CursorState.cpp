#include "tools/snapping/CursorState.h"

#include "model/geometry/PageConversions.h"

namespace {

TWindowCursorState gCursorState;
TLastClick gLastClick;

void ConvertWithView(int16_t v, int16_t h, WorldPt& out) {
  const int32_t packed = int32_t((uint32_t(uint16_t(h)) << 16) | uint16_t(v));
  ViewPtToWorldPt(packed, out);
}

ViewPointConverter gConverter = &ConvertWithView;

}  // namespace

TWindowCursorState& CurrentCursorState() { return gCursorState; }

WorldPt ViewPointToWorld(int16_t v, int16_t h) {
  WorldPt p;
  gConverter(v, h, p);
  return p;
}

void SnapViewPoint(int16_t v, int16_t h) {
  gCursorState.pixelV = v;
  gCursorState.pixelH = h;
  const WorldPt p = ViewPointToWorld(v, h);
  gCursorState.position2D = p;
  gCursorState.position3D = WorldPt3(p.x, p.y, 0.0);
  gCursorState.snapKind = 0;
}

void SetLastClick(const WorldPt& world, EventPoint16 where, bool raw) {
  gLastClick.world = world;
  gLastClick.where = where;
  gLastClick.raw = raw;
  gLastClick.set = true;
}

const TLastClick& GetLastClick() { return gLastClick; }

void SetLastClickFromCursor(EventPoint16 where) {
  if (gCursorState.snapKind > kSnapKindObjectPoint)
    SetLastClick(gCursorState.position2D, where, false);
  else
    SetLastClick(ViewPointToWorld(where.v, where.h), where, true);
}

void ClearLastClick() { gLastClick = TLastClick{}; }

ViewPointConverter SetViewPointConverter(ViewPointConverter converter) {
  ViewPointConverter previous = gConverter;
  gConverter = converter ? converter : &ConvertWithView;
  return previous;
}
