#include "drawing/engine/WorldSegment.h"

#include "drawing/objects/RedrawContext.h"
#include "foundation/values/WorldToScreen.h"

bool DrawWorldSegment(const WorldPt& a, const WorldPt& b) {
  TDrawPad* pad = gRedrawContext ? gRedrawContext->Pad() : nullptr;
  if (!pad) return false;
  if (pad->SkipDeviceDrawing()) {
    // Device drawing would be lost while a draw list is recorded; the list
    // keeps the segment in world coordinates.
    pad->RecordMoveTo(a.x, a.y);
    pad->RecordLineTo(b.x, b.y, 0);
    return true;
  }
  Point16 sa, sb;
  if (!WorldSegmentToScreenChecked(a, b, sa, sb)) return false;
  pad->MoveTo(sa);
  pad->LineTo(sb);
  return true;
}
