// Fill references and their kinds.
//
// A fill reference is 0 (no fill), 1 or 2 (solid), 3 to 71 (a pattern
// index), or minus the reference number of a fill resource node whose type
// gives the kind. Resolving the node is the caller's part; the rules here
// only need its type.
#pragma once

#include <cstdint>

enum : int {
  kFillKindInvalid = 0,
  kFillKindNone = 1,
  kFillKindSolid = 2,
  kFillKindPattern = 3,
  kFillKindHatch = 4,
  kFillKindTile = 5,
  kFillKindGradient = 6,
  kFillKindImage = 7,
};

// Node types of the fill resources.
enum : int {
  kHatchResourceType = 66,
  kTileResourceType = 108,
  kImageResourceType = 119,
  kGradientResourceType = 120,
};

// While on, every fill reports kind 0 and every fill reference is accepted.
extern bool gFillsOffMode;

// The kind a resource node type gives: 66 hatch, 108 tile, 120 gradient,
// 119 image, anything else 0.
int FillKindOfResourceType(int nodeType);

// The kind of a fill reference. `resourceType` is the type of the node that
// a negative reference names (-1 when it names none); it is ignored for
// other references.
int FillKindOfReference(int32_t fill, int resourceType);

// Resource kinds: hatch, tile, gradient, image.
inline bool IsResourceFillKind(int kind) { return kind >= kFillKindHatch && kind <= kFillKindImage; }
