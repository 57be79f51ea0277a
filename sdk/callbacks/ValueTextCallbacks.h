// Numbers and angles as the plug-in interface writes and reads them: the
// number formatter by style (general, fixed, scientific ...) and precision,
// and angles in the document's angle unit. Dialog fields bound to numbers
// and angles show and read their values through these, so that a plug-in
// and a dialog agree on the text of a value.
#pragma once

#include "foundation/strings/TXString.h"

#include <cstdint>

// `mode` is the style (0 general with at most `digits` decimals, 1 fixed,
// 3 scientific, ...); `digits` 0 takes the formatter's default of 8.
void FormatNumberSDK(int16_t mode, int16_t digits, double value, TXString& out);
// Degrees as the document shows angles.
void FormatAngleSDK(double degrees, TXString& out);
// An angle text in the document's angle unit, in degrees; false (and the
// value untouched) when the text holds no finite angle.
bool ParseAngleSDK(const TXString& text, double& degrees);
