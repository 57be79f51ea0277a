// Drawing a world segment on the current draw pad.
#pragma once

#include "model/geometry/WorldGeometry.h"

// Converts the segment to screen points, clipped to the drawable area
// (WorldSegmentToScreenChecked, with the plan rotation when it is pending),
// and draws it on the current redraw context's pad with MoveTo and LineTo.
// False, drawing nothing, without a pad or when nothing of it can be
// converted.
bool DrawWorldSegment(const WorldPt& a, const WorldPt& b);
