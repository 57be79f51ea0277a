// A draw list: drawing recorded in world coordinates while one object is
// drawn, to be played again later on any pad.
#pragma once

#include "drawing/drawpad/PadTypes.h"
#include "model/geometry/WorldGeometry.h"

#include <vector>

// Opcodes of the recorded items.
enum : int16_t {
  kDrawListPen = 1,
  kDrawListOpacity = 2,
  kDrawListFillPoly = 3,
  kDrawListFramePoly = 4,
  kDrawListFillRect = 5,
  kDrawListFrameRect = 6,
  kDrawListFillOval = 7,
  kDrawListLineTo = 8,
  kDrawListFrameOval = 9,
  kDrawListFillRoundRect = 10,
  kDrawListLineToFlagged = 11,
  kDrawListFrameRoundRect = 12,
};

struct TDrawListItem {
  int16_t opcode = 0;
  TPenRecord pen;              // kDrawListPen
  uint8_t opacity[2] = {};     // kDrawListOpacity: pen, fill
  std::vector<WorldPt> points; // lines: from and to; polygons: their points
  WorldRect rect;              // rectangles and ovals
  double oval[2] = {};         // rounded rectangles: oval width and height
};

class TDrawList {
 public:
  bool IsEmpty() const { return items.empty(); }
  std::vector<TDrawListItem> items;
};
