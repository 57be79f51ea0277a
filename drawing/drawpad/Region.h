// A device region: an area of pixels held as disjoint rectangles. The pads
// clip to regions and report invalid areas in them; back ends turn them
// into their own region type.
#pragma once

#include "drawing/drawpad/PadTypes.h"

#include <vector>

class TRegion {
 public:
  TRegion() = default;

  bool SetEmpty();
  bool SetRect(const Rect16& r);
  bool SetRect(int32_t left, int32_t top, int32_t right, int32_t bottom);
  // The ellipse inscribed in the rectangle: the pixels whose centres lie in it.
  bool SetOval(int32_t left, int32_t top, int32_t right, int32_t bottom);
  // Alternate (even-odd) filling; fewer than 3 points give an empty region.
  bool SetPolygon(PolyHandle poly);
  bool SetPolygon(const TKVPoly& poly);
  bool CopyFrom(const TRegion& other);
  bool Intersect(const TRegion& a, const TRegion& b);
  bool Union(const TRegion& a, const TRegion& b);
  bool Difference(const TRegion& a, const TRegion& b);
  bool Offset(int32_t dh, int32_t dv);
  // Whether any part of the rectangle lies in the region.
  bool ContainsRect(int32_t left, int32_t top, int32_t right, int32_t bottom) const;
  bool GetBounds(Rect32* out) const;
  bool IsEmpty() const { return rects_.empty(); }

  const std::vector<Rect32>& Rects() const { return rects_; }

 private:
  void SetFromSpans(const std::vector<Point16>& points);
  // Adds one row's span, merging it into the rectangle above when they line up.
  void AddSpan(int32_t top, int32_t left, int32_t right);

  std::vector<Rect32> rects_;
};
