// Device-space values of the draw pads: 16-bit points and rectangles in
// pixels, and the 16-bit polygon record that pads build between OpenPoly and
// ClosePoly.
#pragma once

#include "host/toolbox/MacTypes.h"

#include <cstdint>
#include <vector>

// A device point: vertical first, as the 16-bit polygon stores it.
struct Point16 {
  int16_t v = 0;
  int16_t h = 0;
  friend bool operator==(const Point16&, const Point16&) = default;
};

struct Rect16 {
  int16_t top = 0;
  int16_t left = 0;
  int16_t bottom = 0;
  int16_t right = 0;
  friend bool operator==(const Rect16&, const Rect16&) = default;
  bool IsEmpty() const { return bottom <= top || right <= left; }
};

// A 16-bit polygon: a handle to {16-bit size in bytes, bounding Rect16,
// Point16 vertices}. The vertex count is (size - 10) / 4.
using PolyHandle = Handle;

constexpr long kPolyHeaderSize = 10;
// The most vertices a 16-bit polygon can hold (its size is a 16-bit value).
constexpr int kPolyMaxPoints = 8189;

// Checked access to a polygon record. PolyPointCount answers 0 for a null or
// dead handle, a block shorter than the header, or a stored size that is
// negative or larger than the block; reads never leave the block.
int PolyPointCount(PolyHandle poly);
bool PolyBounds(PolyHandle poly, Rect16* out);
bool PolyPoint(PolyHandle poly, int index, Point16* out);

// A new polygon record from points (its bounds computed); null when there
// are more than kPolyMaxPoints points or memory is short.
PolyHandle NewPolyFromPoints(const Point16* points, int count);

// The pads' second polygon form: a count and packed vertices, held in memory
// only. Every polygon operation of the pads has a twin for it.
struct TKVPoly {
  std::vector<Point16> points;
  int Count() const { return int(points.size()); }
  // The bounding rectangle; all zero without points.
  Rect16 Bounds() const;
};
