// Line weights as the user reads and types them: stored as a whole number of
// mils (thousandths of an inch), shown in mils, in points (sixteenths) or in
// millimetres (two decimals). The exact point and millimetre values the user
// typed for weights 1 to 255 are remembered in the conversion table that the
// preferences keep, so a weight reads back as it was typed.
#pragma once

#include "host/toolbox/MacTypes.h"

#include <array>
#include <cstdint>
#include <string>

// 512 entries: entry i is the millimetre value of weight i times 100, entry
// 256 + i its point value times 16; 0 where nothing was remembered (the
// weight's own value is shown then).
std::array<uint16_t, 512>& LineWeightConversionTable();

enum : int16_t { kLineWeightMils = 0, kLineWeightPoints = 1, kLineWeightMillimetres = 2 };

// The text of a weight in a kind (any kind other than points and millimetres
// shows mils).
std::string FormatLineWeight(int16_t index, int16_t kind);

// Reads a typed weight of a kind into `index`. A text equal (ignoring case)
// to the current text of the index changes nothing and succeeds. Otherwise
// the number is converted into mils, rounded half away from zero, and, for
// weights 1 to 255, the typed value is remembered in the table. False, and
// the index unchanged, for a text that is no number, a number past one
// billion either way, or a weight past the 16-bit range.
bool ParseLineWeight(ConstStr255Param text, int16_t kind, int16_t* index);
