// Small per-object states: the selection flag, boolean object properties,
// the working-plane reference and the keyed associations of an object.
#pragma once

#include "model/objects/NodeRecord.h"

#include <cstdint>

// Sets or clears kNodeSelected. When the value changes and the node is not a
// render polygon (type 67), the selection is marked as changed.
void SetObjectSelected(ObjectHandle h, bool selected);

// kNodeVisible and kNodeSelected set and kNodeLocked clear.
bool IsSelectedAndShown(ObjectHandle h);

// The node's own handle, found from its links: the next node's previous
// link, the previous node's next link, the owner's list head, or the owner
// link of the first attached record. Null when none leads back to the node.
ObjectHandle HandleFromNode(const NodeRecord* node);

// Boolean properties. Registry index 0 to 15: a bit of fProperties; 16 and
// more: a property record in the attached list; below 0 (not registered):
// reads false and cannot be set.
void SetObjectBoolProperty(ObjectHandle h, int32_t propertyId, bool set, int32_t category);
bool GetObjectBoolProperty(ObjectHandle h, int32_t propertyId, int32_t category);
void SetObjectBoolPropertyByIndex(ObjectHandle h, int index, int32_t propertyId, bool set, int32_t category);
bool GetObjectBoolPropertyByIndex(ObjectHandle h, int index, int32_t propertyId, int32_t category);

// Stores the working-plane reference. An object with a reference number and
// a constraint record is queued for constraint update unless it lies in a
// layer plane both before and after the change.
void SetObjectPlanarRef(ObjectHandle h, int32_t planeRef);

// Wall inserts: symbols, and plug-in objects unless the property test is
// made, the insertion override is off and the object's property 7 is set.
bool IsWallInsertType(ObjectHandle h, bool skipPropertyTest);
// As IsWallInsertType, but a symbol whose definition has bit 0x40 of its byte
// at 144 set is refused while the override is off.
bool CanInsertIntoWall(ObjectHandle h, bool skipPropertyTest);

// Keyed association records (type 124): a 16-bit count at 40 and 8-byte
// entries from 42 (key 16-bit at 0, value 32-bit at 4). A count that does not
// fit the node (negative, or more entries than the block holds) is cut to the
// entries that do fit.
constexpr long kKeyedCountOffset = 40;
constexpr long kKeyedEntriesOffset = 42;
constexpr long kKeyedEntrySize = 8;

// Number of entries the record really holds.
int GetKeyedEntryCount(ObjectHandle record);
bool GetKeyedEntry(ObjectHandle record, int index, int16_t* key, int32_t* value);
bool SetKeyedEntry(ObjectHandle record, int index, int16_t key, int32_t value);

// The object's keyed association record, null when none.
ObjectHandle FindKeyedAssociationRecord(ObjectHandle object);
// Value of the first entry with the key in the object's record; 0 when none.
int32_t FindKeyedValue(ObjectHandle object, int16_t key);
// Grows the record by one (zeroed) entry; false when the block cannot grow.
bool AppendKeyedEntry(ObjectHandle record);
// Removes the last entry whose key and value match.
bool RemoveKeyedEntry(int16_t key, int32_t value, ObjectHandle record);
// Removes every entry with the key; true when any was removed.
bool RemoveKeyedEntries(int16_t key, ObjectHandle record);
bool RemoveObjectKeyedEntry(ObjectHandle object, int16_t key, int32_t value);
