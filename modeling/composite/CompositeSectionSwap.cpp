#include "modeling/composite/CompositeSectionSwap.h"

#include "foundation/memory/ByteAccess.h"
#include "modeling/composite/KeyedTable.h"

namespace {

// How the fields of one element of a section are laid out: widths in bytes,
// in order; an empty layout is an opaque stream.
struct TSectionLayout {
  uint8_t widths[12];
  uint8_t fieldCount;
};

const TSectionLayout* LayoutOfTag(uint16_t tag) {
  static const TSectionLayout kThreeDoubles{{8, 8, 8}, 3};
  static const TSectionLayout kFourDoubles{{8, 8, 8, 8}, 4};
  static const TSectionLayout kOneLong{{4}, 1};
  static const TSectionLayout kFiveShorts{{2, 2, 2, 2, 2}, 5};
  static const TSectionLayout kSurfaceHeader{{4, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2}, 12};
  static const TSectionLayout kPolygonHeader{{4, 2, 2, 4}, 4};
  static const TSectionLayout kOneDouble{{8}, 1};
  static const TSectionLayout kShortAndLong{{2, 4}, 2};
  switch (tag) {
    case 0: case 12: return &kThreeDoubles;   // vertices, trim control points
    case 1: case 18: return &kFourDoubles;    // control points, body placement
    case 2: return &kOneLong;                 // polygon indices
    case 3: case 7: case 8: return &kFiveShorts;  // trim pieces, curves
    case 4: return &kSurfaceHeader;
    case 5: return &kPolygonHeader;
    case 9: return &kOneDouble;               // knots
    case 11: case 13: case 14: return &kShortAndLong;  // trim curves, polylines
    default: return nullptr;                  // streams and unknown tags
  }
}

}  // namespace

void SwapCompositeSection(void* data, uint32_t size, uint16_t tag, int /*direction*/) {
  const TSectionLayout* layout = LayoutOfTag(tag);
  if (!layout || !data) return;
  uint32_t element = 0;
  for (int i = 0; i < layout->fieldCount; ++i) element += layout->widths[i];
  auto* p = static_cast<unsigned char*>(data);
  for (uint32_t at = 0; size - at >= element; at += element)
    for (int i = 0, offset = 0; i < layout->fieldCount; offset += layout->widths[i], ++i)
      ReverseBytes(p + at + offset, layout->widths[i]);
}

bool SwapCompositeSectionBlock(void* block, int direction, const void* end) {
  return KeyedTableSwap(block, direction, SwapCompositeSection, end);
}
