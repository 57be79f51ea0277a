// The undo system: primitives and their recording, undo events and the
// per-window managers, the swap primitive, the placeholder node and a few
// small helpers that live with the undo code.
#pragma once

#include "model/objects/NodeRecord.h"
#include "model/undo/SwapPrimitive.h"
#include "model/undo/UndoManager.h"
#include "model/undo/UndoPrimitive.h"

#include <cstdint>

// A new placeholder node: type 90, 40 bytes, neither visible nor selected. It
// holds a list position while the real object is elsewhere; the object
// model's walkers skip it. Null when memory is short (the current manager is
// then told of failure 2).
ObjectHandle NewPlaceholderNode();
bool IsPlaceholderNode(ObjectHandle h);

bool IsEqualToEither(int32_t a, int32_t b, int32_t c);
bool ArePointsNearlyEqual(double ax, double ay, double bx, double by);
uint8_t ClampByteValue(const uint8_t* value, const int32_t* lower, const int16_t* upper);
// 104 + 24a + 4b + 8c + 16d for the four 32-bit counts at record offsets 88,
// 92, 96 and 100; 0 when the record is shorter than 104 bytes.
long ExpectedRecordLength(const unsigned char* record, long recordSize);
