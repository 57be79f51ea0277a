#include "drawing/engine/WorldSegment.h"

#include "drawing/objects/RedrawContext.h"
#include "foundation/values/WorldToScreen.h"

bool DrawWorldSegment(const WorldPt& a, const WorldPt& b) {
  TDrawPad* pad = gRedrawContext ? gRedrawContext->Pad() : nullptr;
  if (!pad) return false;
  Point16 sa, sb;
  if (!WorldSegmentToScreenChecked(a, b, sa, sb)) return false;
  pad->MoveTo(sa);
  pad->LineTo(sb);
  return true;
}
