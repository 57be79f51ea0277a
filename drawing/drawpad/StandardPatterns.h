// The 72 standard 8x8 patterns, taken from the pixel-pattern resources
// 'ppat' 2000 to 2071, and small pen and colour helpers shared by the pads.
#pragma once

#include "drawing/drawpad/PadTypes.h"

constexpr int16_t kStandardPatternCount = 72;
constexpr int16_t kFirstPatternResource = 2000;

// Loads the table from the open resource files; a missing resource leaves
// its entry zero (all background).
void LoadStandardPatterns();
// False for an index outside 0..71.
bool GetStandardPattern(int16_t index, Pattern8* out);
// Forgets the loaded table, so that the next use loads it again.
void ResetStandardPatterns();

// Whether the pen paints with an 8x8 pattern (not solid, not a dash style).
bool IsPatternPen(const TPenRecord& pen);

// Grey-level opacity of a colour: 0 for white, 100 for black (reversed
// with invert).
double ColorDarkness(const PadColor& c, bool invert);
double OpacityForColor(double percent, const PadColor& c, bool invert);
double ScaleByOpacityForColor(double value, double percent, const PadColor& c, bool invert);
