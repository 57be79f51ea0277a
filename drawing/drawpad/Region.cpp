#include "drawing/drawpad/Region.h"

#include <algorithm>
#include <cmath>

namespace {

Rect32 Overlap(const Rect32& a, const Rect32& b) {
  return {std::max(a.top, b.top), std::max(a.left, b.left), std::min(a.bottom, b.bottom),
          std::min(a.right, b.right)};
}

// a minus b, as up to four rectangles.
void Subtract(const Rect32& a, const Rect32& b, std::vector<Rect32>* out) {
  Rect32 o = Overlap(a, b);
  if (o.IsEmpty()) {
    out->push_back(a);
    return;
  }
  if (a.top < o.top) out->push_back({a.top, a.left, o.top, a.right});
  if (o.bottom < a.bottom) out->push_back({o.bottom, a.left, a.bottom, a.right});
  if (a.left < o.left) out->push_back({o.top, a.left, o.bottom, o.left});
  if (o.right < a.right) out->push_back({o.top, o.right, o.bottom, a.right});
}

std::vector<Rect32> Minus(const std::vector<Rect32>& a, const std::vector<Rect32>& b) {
  std::vector<Rect32> cur = a;
  for (const Rect32& cut : b) {
    std::vector<Rect32> next;
    for (const Rect32& r : cur) Subtract(r, cut, &next);
    cur.swap(next);
  }
  return cur;
}

std::vector<Point16> PointsOf(PolyHandle poly) {
  std::vector<Point16> v;
  int n = PolyPointCount(poly);
  for (int i = 0; i < n; ++i) {
    Point16 p;
    if (PolyPoint(poly, i, &p)) v.push_back(p);
  }
  return v;
}

}  // namespace

bool TRegion::SetEmpty() {
  rects_.clear();
  return true;
}

bool TRegion::SetRect(const Rect16& r) { return SetRect(r.left, r.top, r.right, r.bottom); }

bool TRegion::SetRect(int32_t left, int32_t top, int32_t right, int32_t bottom) {
  rects_.clear();
  Rect32 r{top, left, bottom, right};
  if (!r.IsEmpty()) rects_.push_back(r);
  return true;
}

void TRegion::AddSpan(int32_t top, int32_t left, int32_t right) {
  if (right <= left) return;
  // Merge with a rectangle that ends on this row with the same span.
  for (Rect32& r : rects_) {
    if (r.bottom == top && r.left == left && r.right == right) {
      r.bottom = top + 1;
      return;
    }
  }
  rects_.push_back({top, left, top + 1, right});
}

bool TRegion::SetOval(int32_t left, int32_t top, int32_t right, int32_t bottom) {
  rects_.clear();
  if (right <= left || bottom <= top) return true;
  double cx = (left + right) / 2.0, cy = (top + bottom) / 2.0;
  double rx = (right - left) / 2.0, ry = (bottom - top) / 2.0;
  for (int32_t y = top; y < bottom; ++y) {
    double t = (y + 0.5 - cy) / ry;
    double q = 1 - t * t;
    if (q < 0) continue;
    double half = rx * std::sqrt(q);
    int32_t l = int32_t(std::ceil(cx - half - 0.5));
    int32_t r = int32_t(std::ceil(cx + half - 0.5));
    AddSpan(y, std::max(l, left), std::min(r, right));
  }
  return true;
}

void TRegion::SetFromSpans(const std::vector<Point16>& pts) {
  rects_.clear();
  if (pts.size() < 3) return;
  int32_t top = pts[0].v, bottom = pts[0].v;
  for (const Point16& p : pts) {
    top = std::min<int32_t>(top, p.v);
    bottom = std::max<int32_t>(bottom, p.v);
  }
  std::vector<double> xs;
  size_t n = pts.size();
  for (int32_t y = top; y < bottom; ++y) {
    double yc = y + 0.5;
    xs.clear();
    for (size_t i = 0; i < n; ++i) {
      const Point16& a = pts[i];
      const Point16& b = pts[(i + 1) % n];
      if ((a.v <= yc) == (b.v <= yc)) continue;
      xs.push_back(a.h + (yc - a.v) * (b.h - a.h) / double(b.v - a.v));
    }
    std::sort(xs.begin(), xs.end());
    for (size_t i = 0; i + 1 < xs.size(); i += 2)
      AddSpan(y, int32_t(std::ceil(xs[i] - 0.5)), int32_t(std::ceil(xs[i + 1] - 0.5)));
  }
}

bool TRegion::SetPolygon(PolyHandle poly) {
  SetFromSpans(PointsOf(poly));
  return true;
}

bool TRegion::SetPolygon(const TKVPoly& poly) {
  SetFromSpans(poly.points);
  return true;
}

bool TRegion::CopyFrom(const TRegion& other) {
  rects_ = other.rects_;
  return true;
}

bool TRegion::Intersect(const TRegion& a, const TRegion& b) {
  std::vector<Rect32> out;
  for (const Rect32& x : a.rects_)
    for (const Rect32& y : b.rects_) {
      Rect32 o = Overlap(x, y);
      if (!o.IsEmpty()) out.push_back(o);
    }
  rects_.swap(out);
  return true;
}

bool TRegion::Union(const TRegion& a, const TRegion& b) {
  std::vector<Rect32> out = a.rects_;
  std::vector<Rect32> extra = Minus(b.rects_, a.rects_);
  out.insert(out.end(), extra.begin(), extra.end());
  rects_.swap(out);
  return true;
}

bool TRegion::Difference(const TRegion& a, const TRegion& b) {
  rects_ = Minus(a.rects_, b.rects_);
  return true;
}

bool TRegion::Offset(int32_t dh, int32_t dv) {
  for (Rect32& r : rects_) {
    r.top += dv;
    r.bottom += dv;
    r.left += dh;
    r.right += dh;
  }
  return true;
}

bool TRegion::ContainsRect(int32_t left, int32_t top, int32_t right, int32_t bottom) const {
  Rect32 q{top, left, bottom, right};
  for (const Rect32& r : rects_)
    if (!Overlap(r, q).IsEmpty()) return true;
  return false;
}

bool TRegion::GetBounds(Rect32* out) const {
  if (!out) return false;
  Rect32 b;
  if (!rects_.empty()) {
    b = rects_[0];
    for (const Rect32& r : rects_) {
      b.top = std::min(b.top, r.top);
      b.left = std::min(b.left, r.left);
      b.bottom = std::max(b.bottom, r.bottom);
      b.right = std::max(b.right, r.right);
    }
  }
  *out = b;
  return true;
}
