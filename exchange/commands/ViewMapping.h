// Mapping of world segments into the view of the draw pad, for the object
// drawers, snapping and tools.
//
// Inline only, so that the object model can convert segments without linking
// the document-wide commands.
#pragma once

#include "foundation/values/WorldToScreen.h"

// Clips a world segment to the part of the world that maps into the 16-bit
// view range and converts its ends to view pixels; false when nothing of it
// lies there.
inline bool WorldSegmentToScreen(const WorldPt& a, const WorldPt& b, Point16& outA, Point16& outB) {
  return WorldSegmentToScreenChecked(a, b, outA, outB);
}
