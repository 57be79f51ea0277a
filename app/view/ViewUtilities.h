// Small services of the drawing view module that the rest of the program
// uses.
#pragma once

#include "drawing/drawpad/PadTypes.h"

#include <QRect>

#include <cstdint>

// A host rectangle as the program's 16-bit rectangle (top, left, bottom,
// right; right and bottom just outside), each coordinate truncated to 16
// bits.
Rect16 RectToShortRect(const QRect& rect);

// The tick count in sixtieths of a second: milliseconds x 0.06, rounded.
uint32_t GetTickCount60();
uint32_t TicksFromMilliseconds(uint32_t milliseconds);

// True when the keyboard focus is on the active drawing view.
bool IsFocusOnActiveView();

// While the modal level is above 0, closes an open pop-up menu and answers
// true; otherwise false.
bool CloseKitPopupMenuIfBusy();
