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

// The node types whose own fields of the current layout are swapped here
// when no extension is installed for them: end-of-list node (0), line (2),
// rectangle and oval (3, 4), polygon and freehand (5, 8), arc (6), 3D locus
// (9), text (10, with its character block), rounded rectangle (13), locus
// (17), polyline (21), extrude and multiple extrude (24, 38), 3D polygon
// (25), layer link (29), layer (31, the fields the program reads), reference
// table (33), sweep (34), class index table (35), mesh (40), index list (41),
// the container of type 51, name table (55), wall (68), tag node (76), colour
// table (80), light (81), roof edge (82), roof (83), CSG solid (84), boundary
// representation (85), plug-in object (86), roof element (87), round wall
// (89), class (94), solid (95), wall data (107, 127), NURBS curve (111) and
// NURBS surface (113) and composite surface (114, its section block). Every
// other type swaps the common layout only.
bool HasBuiltInSwapLayout(int type);

// The dormer of a roof element (element kind 1) keeps from element offset
// 54 on the doubles its dormer kind chooses: kind 0 one, then a flag byte at
// 62 and one double at 64 when it is set, two when it is clear; kind 1
// three; kind 2 two; kinds 3 and 4 four. Reverses them; `dormerKind` is in
// memory order, other kinds have no such part. The caller makes sure the
// element's 134 bytes are there.
void SwapDormerKindPart(unsigned char* element, int16_t dormerKind);
constexpr long kRoofAdornerElementSize = 134;

// The number of parameters of a solid primitive of a kind: 12 for kinds 0
// and 4, 3 for kind 1, 6 for kind 2, 5 for kind 3, none for any other kind.
long SolidParameterCount(int16_t kind);

// The data of a NURBS surface from its six 32-bit counts at `countsAt` (u and
// v control points, u and v knots, two further values): u × v control points
// of four doubles, then the u and v knots. The counts steer the walk: they
// are read after their own swap in direction 0, before it in direction 1.
// False, with nothing swapped after the counts, when a count is negative or
// above kMaxNurbsSurfaceCount or the data runs past `size`.
bool SwapNurbsSurfaceData(unsigned char* record, long size, long countsAt, int32_t direction);
constexpr int32_t kMaxNurbsSurfaceCount = 100000;

// The common node header of the current layout: reference number, class,
// by-class flags and the 32-bit attribute at 34, and the state and link
// words that the reader tests. The record head words, the attached-list
// word, the owner and the type byte are left alone (the reader resets
// them).
void SwapCurrentNodeHeader(ObjectHandle node);

// Brings a whole record of the current layout, written in the other byte
// order, into memory order (direction 0), or back (direction 1): the header,
// the 2D bounds of the types that carry them, and the type data.
void SwapCurrentRecord(ObjectHandle node, int32_t direction);
