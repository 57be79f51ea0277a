// Creators of attached records: keyed association records, transform
// records and the blank type-44 record.
#pragma once

#include "model/geometry/Transform.h"
#include "model/objects/NodeRecord.h"

#include <cstdint>

// A blank, unselected type-44 node of 62 bytes; null when memory is short.
ObjectHandle NewType44Node();

// When the owner has no keyed association record yet, one with room for
// `count` entries (count stored at 40), first in the owner's attached list.
// Null when the owner already has one, or when memory is short.
ObjectHandle CreateKeyedAssociationRecord(ObjectHandle owner, int count);
// Appends (key, value), after taking out an equal pair, so that a key may hold
// several values and a repeated pair moves to the end; creates a one-entry
// record when the owner has none. False when growing or creating fails.
bool AddKeyedEntry(ObjectHandle owner, int16_t key, int32_t value);
// Gives the first entry with the key the value, or appends the pair; creates
// a one-entry record when the owner has none. False when that fails.
bool SetKeyedValue(ObjectHandle owner, int16_t key, int32_t value);

// Transform records (type 77, 172 bytes): a flag byte at 40, the transform at
// 72 and a 32-bit value at 168.
constexpr long kTransformRecordSize = 172;
constexpr long kTransformRecordFlagOffset = 40;
constexpr long kTransformRecordMatrixOffset = 72;
constexpr long kTransformRecordValueOffset = 168;
ObjectHandle CreateTransformRecord(const TransformMatrix& transform, int32_t value);
// Creates one and puts it first in the document's transform record list (the
// type-78 node inside the document's type-57 node, made on demand). Null when
// memory is short or no document is current.
ObjectHandle AddTransformRecord(const TransformMatrix& transform, int32_t value);
