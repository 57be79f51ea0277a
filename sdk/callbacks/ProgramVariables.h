// Program variables: plug-ins, scripts and the program itself read the
// program's settings by selector number into a caller's value buffer, whose
// layout the selector fixes (1 byte for a Boolean or byte, 2 for a short, 8
// for a double).
//
// Answered so far: the current drawing's settings that viewports take over,
//   47  Boolean  document option word bit 14
//   66  byte     the low byte of the render option short
//   67  short    the render option double as 1 (0), 2 (0.25), 3 (0.5), 4 (other)
//   72  double   the render angle in degrees
// Every other selector is not answered yet (false).
#pragma once

#include <cstdint>

enum : int16_t {
  kProgramVariableOptionBit14 = 47,
  kProgramVariableRenderOptionShort = 66,
  kProgramVariableRenderOptionDouble = 67,
  kProgramVariableRenderAngle = 72,
};

// Writes the selector's current value into the buffer; true when it was
// answered. False for a null buffer and, for the settings of the current
// drawing, while there is none (the buffer is then left as it was). Only the
// bytes of the selector's type are written. `layerRelative` is passed by the
// program's own callers and the script routines as true, by plug-ins as
// false; none of the selectors above depends on it.
bool CB_GetProgramVariable(int16_t selector, void* value, bool layerRelative = true);
