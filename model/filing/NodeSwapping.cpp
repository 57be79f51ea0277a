#include "model/filing/NodeSwapping.h"

#include "foundation/memory/ByteAccess.h"
#include "foundation/records/TaggedData.h"
#include "host/toolbox/MemoryManager.h"
#include "model/filing/convert/SwapLayouts.h"
#include "model/geometry/NurbsCurvePiece.h"
#include "model/objects/TypedCreators.h"
#include "modeling/composite/CompositeSectionSwap.h"

#include <algorithm>
#include <cstring>

#include <array>
#include <cstddef>

namespace {

std::array<TNodeTypeSwapExtension, 128>& Extensions() {
  static std::array<TNodeTypeSwapExtension, 128> table{};
  return table;
}

// Reverses `count` fields of `width` bytes from `offset` on, when the node
// holds all of them.
void SwapFields(ObjectHandle node, long offset, int width, int count) {
  NodeRecord* n = NodeWithSize(node, offset + long(width) * count);
  if (!n) return;
  auto* bytes = reinterpret_cast<unsigned char*>(n);
  for (int i = 0; i < count; ++i) ReverseBytes(bytes + offset + long(width) * i, std::size_t(width));
}

void SwapFieldsAt(unsigned char* at, int width, long count) {
  for (long i = 0; i < count; ++i) ReverseBytes(at + long(width) * i, std::size_t(width));
}

void SwapCommonLayout(ObjectHandle node) {
  const int type = GetNodeType(node);
  if (NodeTypeHasFlag(type, kTypeHasAttributes) && NodeWithSize(node, kNodeAttributesEnd)) {
    SwapFields(node, offsetof(NodeRecord, fFillFore), 2, 4);
    // A 3D locus keeps its point from offset 54 on, where others keep the fill.
    if (type != kLocus3DNode) SwapFields(node, offsetof(NodeRecord, fFill), 4, 1);
  }
  if (NodeTypeHasFlag(type, kTypeIsContainer)) SwapFields(node, offsetof(NodeRecord, fFirstChild), 4, 2);
  if (NodeTypeHas3DBounds(type)) SwapFields(node, offsetof(NodeRecord, fBounds3D), 8, 6);
}

// A count of `width` bytes that steers a walk: in direction 0 it is reversed
// before it is read, in direction 1 after. Answers the count in memory order,
// 0 when the node does not hold it.
long SwapCount(ObjectHandle node, long offset, int width, int32_t direction) {
  NodeRecord* n = NodeWithSize(node, offset + width);
  if (!n) return 0;
  auto* field = reinterpret_cast<unsigned char*>(n) + offset;
  if (direction == 0) ReverseBytes(field, std::size_t(width));
  long count = 0;
  if (width == 2) {
    int16_t v;
    std::memcpy(&v, field, 2);
    count = v;
  } else {
    int32_t v;
    std::memcpy(&v, field, 4);
    count = v;
  }
  if (direction != 0) ReverseBytes(field, std::size_t(width));
  return count;
}

// Walks `count` entries of `entrySize` bytes from `offset` while they lie
// inside the node; answers the offset after the last entry walked.
template <class Entry>
long WalkEntries(ObjectHandle node, long offset, long count, long entrySize, Entry entry) {
  const long size = GetNodeSize(node);
  for (long i = 0; i < count && offset + entrySize <= size; ++i, offset += entrySize) entry(offset);
  return offset;
}

void SwapPolygonLike(ObjectHandle node, int32_t direction, long vertexSize) {
  const long count = SwapCount(node, 90, 2, direction);
  WalkEntries(node, 92, count, vertexSize, [&](long at) {
    SwapFields(node, at, 8, 2);
    if (vertexSize < 36) return;
    uint8_t kind = 0;
    ReadNodeField(node, at + 17, &kind);
    if (kind == 2) {
      SwapFields(node, at + 20, 8, 2);
    } else if (kind == 3) {
      SwapFields(node, at + 20, 8, 1);
      SwapFields(node, at + 28, 2, 2);
    }
  });
}

void SwapTextNode(ObjectHandle node, int32_t direction) {
  SwapFields(node, 88, 8, 3);
  SwapFields(node, 116, 8, 8);
  SwapFields(node, 186, 8, 1);
  const long d = SwapCount(node, 112, 2, direction);
  const long e = SwapCount(node, 114, 2, direction);
  const long f = SwapCount(node, 194, 2, direction);
  const long a = SwapCount(node, 200, 2, direction);
  const long b = SwapCount(node, 202, 2, direction);
  const long c = SwapCount(node, 204, 2, direction);
  long at = 206;
  at += 2 * std::max(0L, a);
  WalkEntries(node, 206, a, 2, [&](long p) { SwapFields(node, p, 2, 1); });
  WalkEntries(node, at, b, 22, [&](long p) {
    SwapFields(node, p, 2, 3);
    SwapFields(node, p + 8, 2, 1);
    SwapFields(node, p + 10, 8, 1);
    SwapFields(node, p + 18, 4, 1);
  });
  at += 22 * std::max(0L, b);
  WalkEntries(node, at, c, 4, [&](long p) { SwapFields(node, p, 2, 2); });
  at += 4 * std::max(0L, c);
  WalkEntries(node, at, d, 10, [&](long p) { SwapFields(node, p, 8, 1); });
  at += 10 * std::max(0L, d);
  WalkEntries(node, at, e, 8, [&](long p) { SwapFields(node, p, 8, 1); });
  // The characters live in their own block.
  uint32_t id = 0;
  ReadNodeField(node, 196, &id);
  Handle block = id ? HandleFromId(id) : nullptr;
  if (block && f > 0) {
    const long n = std::min(f, long(GetHandleSize(block)) / 2);
    for (long i = 0; i < n; ++i) ReverseBytes(*block + 2 * i, 2);
  }
}

// Roof edge node: the roof attributes, then the edge records of 58 bytes.
void SwapRoofEdgeNode(ObjectHandle node, int32_t direction) {
  SwapFields(node, 90, 8, 2);
  SwapFields(node, 106, 2, 1);
  SwapFields(node, 116, 8, 1);
  SwapFields(node, 130, 8, 6);
  const long count = SwapCount(node, 124, 2, direction);
  WalkEntries(node, 178, count, 58, [&](long at) {
    SwapFields(node, at, 8, 5);
    SwapFields(node, at + 40, 2, 1);
    SwapFields(node, at + 42, 8, 2);
  });
}

// Roof adorner node: two thicknesses, then elements of 134 bytes, each a
// dormer (kind 1) or a skylight (kind 2) followed by its two points.
void SwapRoofAdornerNode(ObjectHandle node, int32_t direction) {
  SwapFields(node, 88, 8, 2);
  const long count = SwapCount(node, 104, 2, direction);
  WalkEntries(node, 106, count, kRoofAdornerElementSize, [&](long at) {
    const long kind = SwapCount(node, at, 2, direction);
    if (kind == 1) {
      SwapFields(node, at + 2, 2, 1);
      SwapFields(node, at + 6, 8, 2);
      SwapFields(node, at + 22, 4, 1);
      SwapFields(node, at + 26, 8, 2);
      SwapFields(node, at + 44, 8, 1);
      const long dormerKind = SwapCount(node, at + 52, 2, direction);
      SwapDormerKindPart(reinterpret_cast<unsigned char*>(*node) + at, int16_t(dormerKind));
    } else if (kind == 2) {
      SwapFields(node, at + 2, 2, 1);
      SwapFields(node, at + 4, 8, 2);
      SwapFields(node, at + 22, 4, 1);
    }
    SwapFields(node, at + 86, 8, 6);
  });
}

// A light: its fixed fields, then the light's value table at 274: two
// WorldPt3, a double, a 16-bit value, the counts a and b, a 32-bit value and
// a + (a + 1) × b 32-bit values.
void SwapLightNode(ObjectHandle node, int32_t direction) {
  SwapFields(node, 88, 8, 3);
  SwapFields(node, 114, 8, 4);
  SwapFields(node, 152, 8, 2);
  SwapFields(node, 168, 2, 4);
  SwapFields(node, 176, 8, 3);
  SwapFields(node, 200, 2, 1);
  SwapFields(node, 202, 8, 5);
  SwapFields(node, 242, 2, 2);
  SwapFields(node, 246, 8, 1);
  for (long at : {254L, 258L, 262L, 266L}) SwapFields(node, at, 2, 1);
  SwapFields(node, 270, 4, 1);
  constexpr long kTable = 274;
  SwapFields(node, kTable, 8, 7);
  SwapFields(node, kTable + 56, 2, 1);
  const long a = SwapCount(node, kTable + 58, 4, direction);
  const long b = SwapCount(node, kTable + 62, 4, direction);
  SwapFields(node, kTable + 66, 4, 1);
  if (a < 0 || b < 0 || a > 1000000 || b > 1000000) return;
  WalkEntries(node, kTable + 70, a + (a + 1) * b, 4, [&](long at) { SwapFields(node, at, 4, 1); });
}

// A solid primitive: two bytes at 88, the kind, a 32-bit value, the
// transform, the cube and the kind's parameters.
void SwapSolidNode(ObjectHandle node, int32_t direction) {
  const long n = SolidParameterCount(int16_t(SwapCount(node, 90, 2, direction)));
  SwapFields(node, 92, 4, 1);
  SwapFields(node, 96, 8, 12);
  SwapFields(node, 192, 8, 6);
  WalkEntries(node, 240, n, 8, [&](long at) { SwapFields(node, at, 8, 1); });
}

// A boundary representation: four 32-bit counts at 88, then points (three
// doubles), values, pairs and quadruples of 32-bit values. Arrays that the
// node does not hold whole are left as they are.
void SwapBoundaryRepNode(ObjectHandle node, int32_t direction) {
  long counts[4];
  for (int i = 0; i < 4; ++i) counts[i] = SwapCount(node, 88 + 4 * i, 4, direction);
  const long strides[4] = {24, 4, 8, 16};
  long at = 104;
  const long size = GetNodeSize(node);
  for (int i = 0; i < 4; ++i) {
    if (counts[i] < 0 || (size - at) / strides[i] < counts[i]) return;
    at += counts[i] * strides[i];
  }
  at = 104;
  for (int i = 0; i < 4; ++i) {
    SwapFields(node, at, i == 0 ? 8 : 4, int(counts[i] * (i == 0 ? 3 : strides[i] / 4)));
    at += counts[i] * strides[i];
  }
}

// A NURBS curve: one curve piece from 88, its four counts first, then its
// control points, knots and fit points, all doubles. The arrays of a piece
// whose counts do not agree with each other and with the node are left.
void SwapNurbsCurveNode(ObjectHandle node, int32_t direction) {
  constexpr long kPieceAt = 88;
  NodeRecord* n = NodeWithSize(node, kPieceAt + long(sizeof(NurbsCurvePiece)));
  if (!n) return;
  auto* piece = reinterpret_cast<NurbsCurvePiece*>(reinterpret_cast<unsigned char*>(n) + kPieceAt);
  if (direction == 0) SwapFields(node, kPieceAt, 4, 4);
  const size_t available = size_t(GetNodeSize(node) - kPieceAt);
  if (IsNurbsCurvePieceConsistent(*piece, available)) {
    const long doubles = 4L * piece->fControlPointCount + piece->fKnotCount + 3L * piece->fFitPointCount;
    SwapFields(node, kPieceAt + long(sizeof(NurbsCurvePiece)), 8, int(doubles));
  }
  if (direction != 0) SwapFields(node, kPieceAt, 4, 4);
}

// A 3D polygon: its vertex count at 90, the value at 144 and the vertices.
void SwapPoly3DNode(ObjectHandle node, int32_t direction) {
  const long n = SwapCount(node, 90, 2, direction);
  SwapFields(node, 144, 4, 1);
  WalkEntries(node, 148, n, 24, [&](long at) { SwapFields(node, at, 8, 3); });
}

// A mesh: the value at 144, the vertex count at 148 and, when the node holds
// exactly that many, the vertices' coordinates.
void SwapMeshNode(ObjectHandle node, int32_t direction) {
  SwapFields(node, 144, 4, 1);
  long n = SwapCount(node, 148, 2, direction);
  if (n < 0) n = 0;
  if (GetNodeSize(node) != 152 + 28 * n) return;
  WalkEntries(node, 152, n, 28, [&](long at) { SwapFields(node, at, 8, 3); });
}

// An index list (type 41): its count at 90 and, when the node holds exactly
// that many, its 16-bit values from 144.
void SwapIndexListNode(ObjectHandle node, int32_t direction) {
  long n = SwapCount(node, 90, 2, direction);
  if (n < 0) n = 0;
  if (GetNodeSize(node) == 144 + 2 * n) SwapFields(node, 144, 2, int(n));
}

// A NURBS surface: the value at 88, the two values after it, then its data.
void SwapNurbsSurfaceNode(ObjectHandle node, int32_t direction) {
  SwapFields(node, 88, 4, 3);
  if (NodeRecord* n = NodeWithSize(node, 124))
    SwapNurbsSurfaceData(reinterpret_cast<unsigned char*>(n), GetNodeSize(node), 100, direction);
}

bool SwapBuiltInLayout(ObjectHandle node, int type, int32_t direction) {
  switch (type) {
    case kEndNode: SwapFields(node, 40, 4, 1); return true;
    case kCompositeSurfaceNode:
      // The section block behind the header; its table steers the walk.
      if (NodeWithSize(node, kNodeHeaderSize + 6))
        SwapCompositeSectionBlock(reinterpret_cast<unsigned char*>(*node) + kNodeHeaderSize, direction,
                                  reinterpret_cast<unsigned char*>(*node) + GetHandleSize(node));
      return true;
    case kLightNode: SwapLightNode(node, direction); return true;
    case kBRepNode: SwapBoundaryRepNode(node, direction); return true;
    case kSolidNode: SwapSolidNode(node, direction); return true;
    case kExtrudeNode: case kMultiExtrudeNode:
      // The multiple extrude's cube is not among the common 3D bounds.
      if (type == kMultiExtrudeNode) SwapFields(node, 96, 8, 6);
      SwapFields(node, 144, 8, 12);
      SwapFields(node, 244, 8, 2);
      SwapFields(node, 260, 4, 1);
      return true;
    case kSweepNode:
      SwapFields(node, 144, 8, 12);
      SwapFields(node, 244, 8, 6);
      SwapFields(node, 292, 4, 1);
      return true;
    case kPoly3DNode: SwapPoly3DNode(node, direction); return true;
    case kMeshNode: SwapMeshNode(node, direction); return true;
    case 41: SwapIndexListNode(node, direction); return true;
    case 51:
      // The graphic fields of the header (the type has no attributes) and
      // its four 16-bit values where other types keep their bounds.
      SwapFields(node, 42, 2, 4);
      SwapFields(node, 52, 4, 1);
      SwapFields(node, 60, 2, 4);
      SwapFields(node, 96, 2, 1);
      return true;
    case kRoofNode:
      // The cube and the two values; the roof is no 3D-bounds type.
      SwapFields(node, 96, 8, 6);
      SwapFields(node, 146, 4, 2);
      return true;
    case kSolidCSGNode:
      SwapFields(node, 144, 8, 12);
      SwapFields(node, 322, 4, 1);
      return true;
    case kNurbsSurfaceNode: SwapNurbsSurfaceNode(node, direction); return true;
    case kNurbsCurveNode: SwapNurbsCurveNode(node, direction); return true;
    case kLineNode: SwapFields(node, 56, 8, 4); return true;
    case kRectNode: case kOvalNode: SwapFields(node, 88, 8, 6); return true;
    case kRoundRectNode: SwapFields(node, 88, 8, 8); return true;
    case kPolyNode: case kFreehandNode: SwapPolygonLike(node, direction, 16); return true;
    case kPolylineNode: SwapPolygonLike(node, direction, 36); return true;
    case kArcNode:
      SwapFields(node, 92, 8, 8);
      SwapFields(node, 156, 2, 1);
      return true;
    case kLocus3DNode: SwapFields(node, 54, 8, 3); return true;
    case kTextNode: SwapTextNode(node, direction); return true;
    case kLocusNode: SwapFields(node, 56, 8, 2); return true;
    case kLayerLinkNode:
      // The graphic header's colours and fill, which the type's flags do
      // not announce.
      SwapFields(node, 42, 2, 4);
      SwapFields(node, 52, 4, 1);
      SwapFields(node, 88, 8, 12);
      SwapFields(node, 184, 4, 1);
      return true;
    case kLayerNode:
      SwapFields(node, kLayerVisibilityOffset, 2, 1);
      SwapFields(node, kLayerKindOffset, 2, 1);
      return true;
    case 33: {
      const long count = SwapCount(node, 40, 4, direction);
      WalkEntries(node, 44, count + 1, 8, [&](long p) { SwapFields(node, p, 4, 2); });
      return true;
    }
    case 55: {
      const long count = SwapCount(node, 48, 4, direction);
      WalkEntries(node, 52, count + 1, 68, [&](long p) { SwapFields(node, p, 4, 1); });
      return true;
    }
    case kTagNode: {
      SwapFields(node, 40, 4, 1);
      // The tagged data of a record in the other byte order is converted on
      // its first use.
      uint32_t tag = 0;
      uint8_t version = 0, flags = 0;
      if (direction == 0 && ReadNodeField(node, 40, &tag) && tag == kTaggedDataAuxType &&
          ReadNodeField(node, kTaggedRecordVersionOffset, &version) && version == kTaggedRecordCurrentVersion &&
          ReadNodeField(node, kTaggedRecordFlagsOffset, &flags))
        WriteNodeField(node, kTaggedRecordFlagsOffset, uint8_t(flags | kTaggedRecordSwapPending));
      return true;
    }
    case kColorTableNode: SwapFields(node, 40, 2, 3 * 256); return true;
    case kRoofEdgeNode: SwapRoofEdgeNode(node, direction); return true;
    case kRoofElementNode: SwapRoofAdornerNode(node, direction); return true;
    case kPluginObjectNode:
      SwapFields(node, 144, 8, 4);
      SwapFields(node, 176, 4, 1);
      SwapFields(node, 180, 8, 12);
      SwapFields(node, 276, 2, 2);
      SwapFields(node, 282, 2, 1);
      return true;
    case kClassNode:
      SwapFields(node, 42, 2, 4);
      SwapFields(node, 52, 4, 1);
      SwapFields(node, 60, 2, 2);
      SwapFields(node, 68, 2, 3);
      SwapFields(node, 78, 2, 2);
      SwapFields(node, 82, 4, 6);
      return true;
    case kSymbolNode: case 35: case kWallNode: case kRoundWallNode: case 107: case 127: case kDimensionNode:
    case kSlabNode:
      // Symbol instances, class index tables, walls, round walls, wall
      // data, dimensions and slabs: by their current layout's table.
      SwapCurrentLayoutFields(*node, GetNodeSize(node), type, direction);
      return true;
    default:
      return false;
  }
}

}  // namespace

bool SwapNurbsSurfaceData(unsigned char* record, long size, long countsAt, int32_t direction) {
  if (!record || size < countsAt + 24) return false;
  // The counts in memory order, read before anything is swapped.
  int32_t counts[6];
  std::memcpy(counts, record + countsAt, sizeof counts);
  if (direction == 0) SwapFieldsAt(reinterpret_cast<unsigned char*>(counts), 4, 6);
  for (int i = 0; i < 4; ++i)
    if (counts[i] < 0 || counts[i] > kMaxNurbsSurfaceCount) return false;
  const long doubles = 4L * counts[0] * counts[1] + counts[2] + counts[3];
  if ((size - countsAt - 24) / 8 < doubles) return false;
  SwapFieldsAt(record + countsAt, 4, 6);
  SwapFieldsAt(record + countsAt + 24, 8, doubles);
  return true;
}

long SolidParameterCount(int16_t kind) {
  switch (kind) {
    case 0: case 4: return 12;
    case 1: return 3;
    case 2: return 6;
    case 3: return 5;
    default: return 0;
  }
}

bool HasBuiltInSwapLayout(int type) {
  switch (type) {
    case 0: case 2: case 3: case 4: case 5: case 6: case 8: case 9: case 10: case 13: case 17: case 21: case 24:
    case 25: case 29: case 31: case 33: case 34: case 35: case 38: case 40: case 41: case 51: case 55: case 68:
    case 76: case 80: case 81: case 82: case 83: case 84: case 85: case 86: case 87: case 89: case 94: case 95:
    case 107: case 111: case 113: case 114: case 127: case kDimensionNode: case kSlabNode:
      return true;
    default:
      return false;
  }
}

void SwapCurrentNodeHeader(ObjectHandle node) {
  if (!NodeOf(node)) return;
  SwapFields(node, offsetof(NodeRecord, fRefNumber), 4, 1);
  SwapFields(node, offsetof(NodeRecord, fState), 2, 1);
  SwapFields(node, offsetof(NodeRecord, fClass), 4, 1);
  SwapFields(node, offsetof(NodeRecord, fByClass), 2, 1);
  SwapFields(node, offsetof(NodeRecord, fLink), 2, 1);
  SwapFields(node, offsetof(NodeRecord, fPlanarRef), 4, 1);
}

void SwapCurrentRecord(ObjectHandle node, int32_t direction) {
  const int type = GetNodeType(node);
  if (type < 0) return;
  SwapCurrentNodeHeader(node);
  if (NodeTypeHasFlag(type, kTypeHas2DBounds)) SwapFields(node, offsetof(NodeRecord, fBounds), 8, 4);
  SwapNodeTypeData(node, direction);
}

TNodeSwapRoutine NodeSwapRoutineFor(int type) {
  switch (type) {
    case 3: case 4: case 13: case 82: case 85: case 87: case 95: case 111: case 113: case 122:
      return TNodeSwapRoutine::kShapes;
    case 83: case 89:
      return TNodeSwapRoutine::kRoofAndRoundWall;
    case 84:
      return TNodeSwapRoutine::kCSG;
    case 86:
      return TNodeSwapRoutine::kPlugin;
    default:
      return TNodeSwapRoutine::kOther;
  }
}

void SwapNodeDataWith(TNodeSwapRoutine, ObjectHandle node, int32_t direction) {
  // The routines share the common layout; what differs per type is in the
  // extensions.
  const int type = GetNodeType(node);
  if (type < 0) return;
  SwapCommonLayout(node);
  if (TNodeTypeSwapExtension extension = Extensions()[std::size_t(type)])
    extension(node, direction);
  else
    SwapBuiltInLayout(node, type, direction);
}

void SwapNodeTypeData(ObjectHandle node, int32_t direction) {
  const int type = GetNodeType(node);
  if (type < 0) return;
  SwapNodeDataWith(NodeSwapRoutineFor(type), node, direction);
}

void SwapDormerKindPart(unsigned char* element, int16_t dormerKind) {
  auto swap = [&](long at, int doubles) {
    for (int i = 0; i < doubles; ++i) ReverseBytes(element + at + 8 * i, 8);
  };
  switch (dormerKind) {
    case 0:
      swap(54, 1);
      swap(64, element[62] != 0 ? 1 : 2);
      break;
    case 1: swap(54, 3); break;
    case 2: swap(54, 2); break;
    case 3: case 4: swap(54, 4); break;
    default: break;
  }
}

void SetNodeTypeSwapExtension(int type, TNodeTypeSwapExtension extension) {
  if (type < 0 || type > 127) return;
  Extensions()[std::size_t(type)] = extension;
}
