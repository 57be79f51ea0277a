// Conversion steps that the converters of several old layouts share: the
// marker record of an old marker description, the box and corners of an old
// text, the picture data an old picture node carries after its fixed part,
// the reals of an old view record and the starting values of the arc work
// record.
#pragma once

#include "model/objects/NodeRecord.h"

#include <cstdint>

// Writes the 10-byte marker record of an old style and size at `out`.
void MarkerFromOldStyle(void* out, int32_t style, int32_t size);
// Writes the 10-byte marker record that records of the current layout get
// where older layouts had none: style 2, size 1024, angle 15, 2, 2, 0 and
// 1024.
void WriteDefaultMarkerRecord(void* out);

// The box of an old text (layouts 40 to 61: rectangle at 26, width at 50,
// height at 54, justification at 60), centred on the old rectangle's centre
// when `centre`. False for a record too short.
bool OldTextBox(bool centre, ObjectHandle record, int32_t rect[4]);
// The four corners (top left, top right, bottom left, bottom right) of the
// box turned by the text's angle (degrees at 62) about its centre, each an
// old point (y, x).
bool OldTextBoxCorners(ObjectHandle record, int32_t corners[4][2]);

// Moves the picture data behind the fixed part of an old picture node into a
// block of its own, named at 184 of a new 208-byte node that replaces the old
// one in `*record`. 0, or -108 (the variable cleared, both nodes disposed of).
int16_t SplitPictureData(ObjectHandle* record, int16_t formatValue);

// The reals of an old view record: 10-byte slots at 0, 10, 20, 30, 40, 58
// and 68 (whole when `extendedForm`, else their first 8 bytes), and the
// 16-bit value at 50.
void SwapOldViewReals(void* view, bool extendedForm);

// The arc work record's rectangle at 42 empty, its six doubles from 80 unset.
void InitArcWorkRecord(void* work);
