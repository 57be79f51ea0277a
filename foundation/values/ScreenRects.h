// 16-bit screen rectangles of the current view: saturating growth, union and
// intersection, world rectangles and points converted into them within the
// drawable range (gDrawableWorldRect), and page inches turned into pixels at
// the current zoom.
//
// All rectangle arithmetic saturates at the 16-bit range, so that growing a
// rectangle near the edge of the coordinate space never wraps around.
#pragma once

#include "drawing/drawpad/PadTypes.h"
#include "model/geometry/WorldGeometry.h"

#include <algorithm>
#include <cstdint>

namespace screenrects_detail {
inline int16_t Saturate(int v) { return int16_t(std::clamp(v, -32768, 32767)); }
}  // namespace screenrects_detail

// The all-zero rectangle stands for no area.
inline bool IsZeroRect16(const Rect16& r) { return r.top == 0 && r.left == 0 && r.bottom == 0 && r.right == 0; }

// Moves left and right in by dh and top and bottom in by dv, each edge
// saturating at -32768..32767; negative values grow the rectangle.
inline void InsetRect16(Rect16& r, int dh, int dv) {
  using screenrects_detail::Saturate;
  r.left = Saturate(r.left + dh);
  r.right = Saturate(r.right - dh);
  r.top = Saturate(r.top + dv);
  r.bottom = Saturate(r.bottom - dv);
}

// The smallest rectangle holding both.
inline void UnionRect16(const Rect16& a, const Rect16& b, Rect16& out) {
  out = Rect16{std::min(a.top, b.top), std::min(a.left, b.left), std::max(a.bottom, b.bottom),
               std::max(a.right, b.right)};
}

// The intersection and true when the two overlap with positive area; all
// zero and false otherwise (rectangles that only share an edge included).
inline bool SectRect16(const Rect16& a, const Rect16& b, Rect16& out) {
  if (a.top < b.bottom && b.top < a.bottom && a.left < b.right && b.left < a.right) {
    out = Rect16{std::max(a.top, b.top), std::max(a.left, b.left), std::min(a.bottom, b.bottom),
                 std::min(a.right, b.right)};
    return true;
  }
  out = Rect16{};
  return false;
}

// Where a world rectangle lies for the screen: 0 it is empty or not finite,
// 1 part of it lies beyond the drawable range, 2 it lies within it.
int ClassifyWorldRectForScreen(const WorldRect& r);

// Both corners converted (top-left and bottom-right, vertical axis inverted)
// when the rectangle lies within the drawable range; false and an all-zero
// rectangle otherwise.
bool WorldRectToScreenRectChecked(const WorldRect& r, Rect16& out);
// The part of the rectangle inside the drawable range, converted; false and
// an all-zero rectangle when nothing remains.
bool WorldRectToScreenRectClipped(const WorldRect& r, Rect16& out);
// A rectangle of the view plane (an object's projected extent) on the
// screen; all zero when it is empty or reaches beyond the drawable range.
void ProjectedWorldRectToScreenRect(Rect16& out, const WorldRect& r);

// Whether the point lies in the drawable range (edges included).
bool WorldPtInScreenRange(const WorldPt& p);
// The point on the screen, clamped to the 16-bit range.
void WorldPtToViewPt(Point16& out, const WorldPt& p);
// Both points converted when both lie in the drawable range; else false and
// both outputs (0, 0).
bool WorldPointsToScreenPoints(const WorldPt& a, const WorldPt& b, Point16& outA, Point16& outB);

// A length in page inches in pixels of the current view: inches x screen
// pixels per inch x zoom of the current drawing, rounded half away from
// zero, limited to -32767..32767 and, while the screen coordinate limit is
// set, to 1 - limit..limit. 0 without a current drawing.
int16_t InchesToPixels(double inches);
