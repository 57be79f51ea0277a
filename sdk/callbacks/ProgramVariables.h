// Program variables: plug-ins, scripts and the program itself read and set
// the program's settings by selector number through a value buffer whose
// layout the selector fixes (1 byte for a Boolean or byte, 2 for a short, 8
// for a double, a Str255 for the default font name).
//
// Answered:
// - the current drawing's settings that viewports take over:
//   47  Boolean  document option word bit 14
//   66  byte     the low byte of the render option short
//   67  short    the render option double as 1 (0), 2 (0.25), 3 (0.5), 4 (other)
//   72  double   the render angle in degrees
// - the application preferences (GeneralPreferences), read and set; see
//   kPreferenceVariables in ProgramVariables.cpp for the selectors, their
//   fields and types. Selectors 0, 1, 6, 7 and 49 are the inverse of the
//   option bit they name.
// - the current tool's (read and set):
//   254 Boolean  track the mouse in the view while the tool holds points
//   255 Boolean  blit-drawn 3D feedback
//   402 short    the smart cursor's tracking mode
//   403 short    its snap state
//   404 short    its tracking flags
//   408 byte     1 while a tool is current (read only)
//   411 byte     the word a tool sets in its activation
// Every other selector is not answered yet (false).
#pragma once

#include <cstdint>

enum : int16_t {
  kProgramVariableClickDragMode = 0,        // inverse of "clickClickMode"
  kProgramVariableLastThicknessUnit = 50,   // stored + 2
  kProgramVariableSnapRadius = 54,
  kProgramVariableMaxUndos = 59,
  kProgramVariableAutoSaveInterval = 60,
  kProgramVariableLightDisplayMode = 61,
  kProgramVariableDimensionStandard = 71,
  kProgramVariableDefaultCompression = 86,
  kProgramVariableDefaultFontName = 100,
  kProgramVariableOptionBit14 = 47,
  kProgramVariableRenderOptionShort = 66,
  kProgramVariableRenderOptionDouble = 67,
  kProgramVariableRenderAngle = 72,
  kProgramVariableTrackMouse = 254,
  kProgramVariableBlitDraw3D = 255,
  kProgramVariableTrackingMode = 402,
  kProgramVariableSnapState = 403,
  kProgramVariableTrackingFlags = 404,
  kProgramVariableToolCurrent = 408,
  kProgramVariableToolActivationWord = 411,
};

// Writes the selector's current value into the buffer; true when it was
// answered. False for a null buffer and, for the settings of the current
// drawing, while there is none (the buffer is then left as it was). Only the
// bytes of the selector's type are written. `layerRelative` is passed by the
// program's own callers and the script routines as true, by plug-ins as
// false; none of the selectors above depends on it.
bool CB_GetProgramVariable(int16_t selector, void* value, bool layerRelative = true);

// Sets a preference from the buffer. When the value differs from the current
// one the preferences undo primitive is recorded first. False for a null
// buffer, a selector not answered, and a refused value: a snap radius below
// 1 (54), a compression other than 1 or 2 (86), a light-object display mode
// above 2 (61), double-line options above 2.
bool CB_SetProgramVariable(int16_t selector, const void* value);

// The double-line options (0, 1 or 2) of the component interface.
int16_t GetDoubleLineOptions();
bool SetDoubleLineOptions(int16_t options);
