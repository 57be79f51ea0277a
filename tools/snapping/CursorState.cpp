#include "tools/snapping/CursorState.h"

#include "model/geometry/PageConversions.h"

namespace {

TWindowCursorState gCursorState;

void ConvertWithView(int16_t v, int16_t h, WorldPt& out) {
  const int32_t packed = int32_t((uint32_t(uint16_t(h)) << 16) | uint16_t(v));
  ViewPtToWorldPt(packed, out);
}

ViewPointConverter gConverter = &ConvertWithView;

}  // namespace

TWindowCursorState& CurrentCursorState() { return gCursorState; }

void SnapViewPoint(int16_t v, int16_t h) {
  gCursorState.pixelV = v;
  gCursorState.pixelH = h;
  WorldPt p;
  gConverter(v, h, p);
  gCursorState.position2D = p;
  gCursorState.position3D = WorldPt3(p.x, p.y, 0.0);
}

ViewPointConverter SetViewPointConverter(ViewPointConverter converter) {
  ViewPointConverter previous = gConverter;
  gConverter = converter ? converter : &ConvertWithView;
  return previous;
}
