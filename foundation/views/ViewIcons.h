// Icons drawn into a view's port. Apart from the view headers, whose region
// type differs from the drawing ports' one.
#pragma once

#include "foundation/platform/ImageCache.h"

struct TPortTag;

// Draws the icon at the top-left corner of the port, the current port kept;
// false without a port or an icon, or when it cannot be drawn.
bool DrawIconInPort(TPortTag* port, TIconHolder* icon);
