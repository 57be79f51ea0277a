// Object-list callbacks: walking sibling lists and attached-record lists,
// finding tagged auxiliary records and deleting objects, as offered to
// plug-ins.
#pragma once

#include "model/objects/NodeRecord.h"

// Matches an auxiliary record of any aux type.
constexpr OSType kAnyAuxType = FourCharCode("****");

// The node's next link; null for a null handle.
ObjectHandle CB_NextObject(ObjectHandle h);

// The first auxiliary record (node type 76) in the object's attached-record
// list whose aux type (32-bit at node offset 40) equals `auxType`; '****'
// matches any. Null for a null object, an empty list or no match.
ObjectHandle CB_FindTaggedAuxData(ObjectHandle object, OSType auxType);

// The given record itself, or the first after it along the next links, that is
// an auxiliary record of the aux type ('****' any); null for a null handle or
// when none follows. Pass the node after the last hit to continue a walk.
ObjectHandle FindNextTaggedAuxData(ObjectHandle record, OSType auxType);

// Unlinks the node from its list and deletes it without an undo step: with
// `disposeDirectly` through DisposeObjectTree, otherwise through the object
// model's deletion routine. Null handles, end nodes (type 0) and placeholders
// (type 90) are left alone.
void CB_DeleteObject(ObjectHandle h, bool disposeDirectly);
