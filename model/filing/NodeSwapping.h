// Byte-order swapping of the type-specific part of node records: the fields
// that follow the 40-byte common header. The common header itself, and the
// 2D bounds (which the node's handler swaps through its functions), are not
// touched here.
//
// Five routines serve the node types, as the file format groups them. Each
// swaps the fields of the common record layout that the type has: the
// attribute block (colours and fill reference) of types with attributes, the
// child-list links of containers and the 3D bounds of types that carry them.
// The fields that only one type knows are swapped by that type's extension,
// which its subsystem installs with SetNodeTypeSwapExtension.
#pragma once

#include "model/objects/NodeRecord.h"

#include <cstdint>

enum class TNodeSwapRoutine {
  kShapes,            // 3, 4, 13, 82, 85, 87, 95, 111, 113, 122
  kRoofAndRoundWall,  // 83, 89
  kCSG,               // 84
  kPlugin,            // 86
  kOther,             // every other type
};

TNodeSwapRoutine NodeSwapRoutineFor(int type);

// Swaps the node's type-specific fields with the routine of its type.
// `direction` (0 from file order, 1 to file order) tells extensions whether
// the counts they read are in memory order before or after the swap. Nodes
// too small for a field leave that field alone.
void SwapNodeTypeData(ObjectHandle node, int32_t direction);

// The same through a named routine.
void SwapNodeDataWith(TNodeSwapRoutine routine, ObjectHandle node, int32_t direction);

// Swaps the fields beyond the common record layout of one node type.
using TNodeTypeSwapExtension = void (*)(ObjectHandle node, int32_t direction);
void SetNodeTypeSwapExtension(int type, TNodeTypeSwapExtension extension);
