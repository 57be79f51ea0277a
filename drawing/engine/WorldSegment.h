// Drawing a world segment on the current draw pad.
#pragma once

#include "model/geometry/WorldGeometry.h"

// Draws the segment on the current redraw context's pad. While the pad
// records a draw list (SkipDeviceDrawing), the segment is recorded in world
// coordinates: RecordMoveTo to the first point, RecordLineTo (flag 0) to the
// second. Otherwise it is converted to screen points, clipped to the drawable
// area (WorldSegmentToScreenChecked, with the plan rotation when it is
// pending), and drawn with MoveTo and LineTo. False, drawing nothing, without
// a pad or when nothing of it can be converted.
bool DrawWorldSegment(const WorldPt& a, const WorldPt& b);
