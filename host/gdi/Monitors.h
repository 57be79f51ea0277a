// The display monitors, from the screens Qt knows: their rectangles, work
// areas, depths and which one is primary; the primary monitor's size and
// the screen resolution.
#pragma once

#include "drawing/drawpad/PadTypes.h"

#include <vector>

struct TMonitorRecord {
  Rect16 monitor;
  Rect16 workArea;
  int16_t bitsPerPixel = 0;
  uint8_t primary = 0;
};

// Appends one record per monitor; answers the list's count, 0 without a
// display.
int EnumerateMonitors(std::vector<TMonitorRecord>* list);
// The primary monitor's width and height in pixels; false when there is none.
bool GetPrimaryMonitorSize(int32_t* width, int32_t* height);
// The primary monitor's size in inches at its logical resolution.
bool GetDisplaySizeInches(double* x, double* y);
// Pixels per inch of the primary monitor, across and down.
bool GetScreenResolution(double* h, double* v);
