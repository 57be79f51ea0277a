// Shape, transform and reset callbacks offered to plug-ins.
#pragma once

#include "model/objects/NodeRecord.h"

#include <cstdint>

// A new auxiliary record (node type 76) of `size` bytes with the aux type
// stored at offset 40, appended to the object's attached-record list when an
// object is given. Null when the size is below 44 or memory runs out.
ObjectHandle NewAuxRecord(ObjectHandle object, OSType auxType, uint32_t size);
