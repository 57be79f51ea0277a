// Typed values into doubles: every field in which the user types a number, a
// length, an area, a volume or an angle reads its text here. A lexer reads
// the text, in expression mode under the arithmetic evaluator; the whole text
// must be used and the result must be a finite number; lengths, areas and
// volumes are converted from the document's units into millimetres (square,
// cubic), angles into degrees.
//
// Texts are length-prefixed. Every function answers true when a finite number
// was read and writes the value only then. The optional error positions are
// written in expression mode when the evaluation fails (both 0 when the lexer
// recorded no position).
#pragma once

#include "foundation/values/UnitsRecord.h"
#include "host/toolbox/MacTypes.h"

#include <cstdint>

constexpr double kMillimetresPerInch = 25.4;
constexpr double kSquareMillimetresPerSquareInch = 645.16;
constexpr double kCubicMillimetresPerCubicInch = 16387.064;

// What parsing needs of the current document; the document layer fills these
// in. Without them there is no document: lengths, areas and volumes fail and
// angles read as 0.
struct TValueDocumentHooks {
  // The primary (0) or second (1) units record of the current document, or
  // null when there is none or its units are not set up.
  const TUnitsRecord* (*units)(int16_t selector) = nullptr;
  // The user origin's x (axis 1) or y (axis 2) in millimetres, from the sheet
  // layer's origin when the active layer is a sheet layer; false when it
  // cannot be read.
  bool (*userOrigin)(int16_t axis, double* millimetres) = nullptr;
};
TValueDocumentHooks& ValueDocumentHooks();

// Zero, normal or denormal.
bool IsFiniteNumber(double value);
bool IsNaN(double value);

// Lengths in millimetres, always in expression mode; the origin axis 0 adds
// nothing, 1 the user origin's x, 2 its y. The primary units' factor is used
// even for the second units (selector 1): callers parsing in the second units
// multiply by primary factor / second factor.
bool ParseDimensionText(ConstStr255Param text, double* value, int16_t originAxis, int16_t unitsSelector);
bool ParseDimensionTextWithError(ConstStr255Param text, double* value, int16_t originAxis, int16_t* errorStart,
                                 int16_t* errorEnd);
// Plain numbers; every comma is read as a decimal point.
bool ParseNumberText(ConstStr255Param text, double* value, bool expressionMode, int16_t* errorStart = nullptr,
                     int16_t* errorEnd = nullptr);
// Plain numbers as typed (the comma and the full stop are both separators).
bool ParseScalarText(ConstStr255Param text, double* value, bool expressionMode, int16_t* errorStart = nullptr,
                     int16_t* errorEnd = nullptr);
// Angles in the document's angle unit, answered in degrees.
bool ParseAngleText(ConstStr255Param text, double* value, bool expressionMode, int16_t* errorStart = nullptr,
                    int16_t* errorEnd = nullptr);
// Square and cubic millimetres, in expression mode.
bool ParseAreaText(ConstStr255Param text, double* value);
bool ParseVolumeText(ConstStr255Param text, double* value);
// The number a text holds, 0 when it holds none.
double Str255ToReal(ConstStr255Param text);
