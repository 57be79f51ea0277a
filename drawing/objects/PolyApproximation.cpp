#include "drawing/objects/PolyApproximation.h"

#include "drawing/objects/ArcPointEmitters.h"
#include "drawing/objects/DrawableArea.h"
#include "drawing/objects/PolylineCurveIterator.h"
#include "drawing/objects/SegmentationVariants.h"
#include "foundation/values/WorldToScreen.h"
#include "model/objects/ArcPolyline.h"
#include "model/objects/TypedCreators.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace {

// The deepest level a Bezier piece is cut to.
constexpr int16_t kMaxBezierLevel = 8;

class TCollectingStream : public TVertexStream {
 public:
  explicit TCollectingStream(TSegmentation* s) : TVertexStream(s) {}
  void Point(const WorldPt& p) override { points.push_back(p); }
  std::vector<WorldPt> points;
};

// The level of a Bezier piece: the imaging segmentation of device polygons
// judges each piece by its size; any other takes its fixed level.
int16_t BezierLevel(const TSegmentation& s, const TBezier& b) {
  if (const auto* imaging = dynamic_cast<const TDrwObjectByQDPolyImagingSegmentation*>(&s))
    return std::clamp<int16_t>(imaging->GetBezierRecursionLevel(b.fP0, b.fP1, b.fP2), 1, kMaxBezierLevel);
  return std::clamp<int16_t>(s.fLevel, 0, kMaxBezierLevel);
}

void AddCurve(const TCurve& curve, TSegmentation& s, bool visible, TPolyApproxList* out) {
  switch (curve.fType) {
    case kCurveSegment: out->Add(curve.GetEndPoint(), visible); return;
    case kCurveBezier:
    case kCurveCubicVertexBezier: {
      const auto& b = static_cast<const TBezier&>(curve);
      const int pieces = 1 << BezierLevel(s, b);
      for (int k = 1; k <= pieces; ++k) out->Add(b.GetPointAt(double(k) / pieces), visible);
      return;
    }
    case kCurveArc: {
      TCollectingStream stream(&s);
      SegmentArcCurve(static_cast<const TArcCurve&>(curve), 0, stream, 0, true, false);
      // The points run clockwise from the arc's end; the walk may need them
      // the other way round.
      std::vector<WorldPt>& p = stream.points;
      if (p.empty()) return;
      const WorldPt from = out->points.empty() ? curve.GetStartPoint() : out->points.back();
      if (WorldPtDistance(p.back(), from) < WorldPtDistance(p.front(), from)) std::reverse(p.begin(), p.end());
      for (const WorldPt& q : p) out->Add(q, visible);
      return;
    }
    default: return;
  }
}

// Sutherland-Hodgman clipping of a closed outline against one edge.
template <typename Inside, typename Cross>
std::vector<WorldPt> ClipEdge(const std::vector<WorldPt>& in, Inside inside, Cross cross) {
  std::vector<WorldPt> out;
  if (in.empty()) return out;
  WorldPt prev = in.back();
  for (const WorldPt& p : in) {
    const bool pIn = inside(p), prevIn = inside(prev);
    if (pIn) {
      if (!prevIn) out.push_back(cross(prev, p));
      out.push_back(p);
    } else if (prevIn) {
      out.push_back(cross(prev, p));
    }
    prev = p;
  }
  return out;
}

std::vector<WorldPt> ClipToRect(std::vector<WorldPt> pts, const WorldRect& r) {
  auto atX = [](const WorldPt& a, const WorldPt& b, double x) {
    const double t = (x - a.x) / (b.x - a.x);
    return WorldPt(x, a.y + t * (b.y - a.y));
  };
  auto atY = [](const WorldPt& a, const WorldPt& b, double y) {
    const double t = (y - a.y) / (b.y - a.y);
    return WorldPt(a.x + t * (b.x - a.x), y);
  };
  pts = ClipEdge(pts, [&](const WorldPt& p) { return p.x >= r.left; },
                 [&](const WorldPt& a, const WorldPt& b) { return atX(a, b, r.left); });
  pts = ClipEdge(pts, [&](const WorldPt& p) { return p.x <= r.right; },
                 [&](const WorldPt& a, const WorldPt& b) { return atX(a, b, r.right); });
  pts = ClipEdge(pts, [&](const WorldPt& p) { return p.y >= r.bottom; },
                 [&](const WorldPt& a, const WorldPt& b) { return atY(a, b, r.bottom); });
  pts = ClipEdge(pts, [&](const WorldPt& p) { return p.y <= r.top; },
                 [&](const WorldPt& a, const WorldPt& b) { return atY(a, b, r.top); });
  return pts;
}

Point16 Device(const WorldPt& p) {
  Point16 q;
  WorldToScreenPoint(p, q);
  return q;
}

void AddDevicePoint(TKVPoly& poly, const Point16& p) {
  if (poly.points.empty() || !(poly.points.back() == p)) poly.points.push_back(p);
}

}  // namespace

void TPolyApproxList::Add(const WorldPt& p, bool edgeVisible) {
  if (!points.empty()) visible.back() = edgeVisible;
  points.push_back(p);
  visible.push_back(false);
}

bool BuildPolylineApproxList(ObjectHandle polyline, TSegmentation& segmentation, TPolyApproxList* out) {
  out->Clear();
  TPolylineCurveIterator it(polyline, false, nullptr);
  if (!it.fPolyline) return false;
  out->closed = it.fEnd == int16_t(GetPolylineVertexCount(polyline));
  bool started = false;
  for (; it.More(); it.Next()) {
    if (!it.fCurve) continue;
    const WorldPt start = it.fCurve->GetStartPoint();
    if (!started || WorldPtsDiffer(out->points.back(), start)) {
      // A piece that does not join on (a culled or skipped piece before it)
      // is reached by a hidden edge.
      out->Add(start, false);
      started = true;
    }
    AddCurve(*it.fCurve, segmentation, it.fEdgeVisible, out);
  }
  if (out->closed && out->points.size() > 1 && !WorldPtsDiffer(out->points.front(), out->points.back())) {
    // The closing piece came back to the start: the point is there once.
    out->points.pop_back();
    out->visible.pop_back();
  }
  return !out->IsEmpty();
}

bool BuildArcApproxList(const ArcGeometry& arc, TSegmentation& segmentation, bool filled, TPolyApproxList* out) {
  out->Clear();
  TCollectingStream stream(&segmentation);
  SegmentArcCurve(TArcCurve(arc), 0, stream, 0, true, false);
  if (stream.points.size() < 2) return false;
  for (const WorldPt& p : stream.points) out->Add(p, true);
  if (arc.IsFullCircle()) {
    out->points.pop_back();
    out->visible.pop_back();
    out->closed = true;
    out->visible.back() = true;
  } else if (filled) {
    out->Add(arc.fCenter, false);
    out->closed = true;
  }
  return true;
}

bool BuildOvalApproxList(const WorldRect& rect, TSegmentation& segmentation, TPolyApproxList* out) {
  out->Clear();
  if (rect.IsEmpty()) return false;
  TCollectingStream stream(&segmentation);
  SegmentRectOvalArc(rect, 0, 360, 0, stream, 0, false, false);
  for (const WorldPt& p : stream.points) out->Add(p, true);
  out->closed = true;
  if (!out->visible.empty()) out->visible.back() = true;
  return !out->IsEmpty();
}

bool BuildPolygonApproxList(ObjectHandle polygon, TPolyApproxList* out) {
  out->Clear();
  const int type = GetNodeType(polygon);
  int16_t count = 0;
  uint16_t flags = 0;
  if ((type != kPolyNode && type != kFreehandNode) || !ReadNodeField(polygon, kPolygonCountOffset, &count) ||
      !ReadNodeField(polygon, kPolygonFlagsOffset, &flags) || count <= 0)
    return false;
  const long room = (GetNodeSize(polygon) - kPolygonVerticesOffset) / kPolygonVertexSize;
  const long n = std::min<long>(count, room);
  // The vertices are read in one go: the node holds them all.
  const auto* bytes = reinterpret_cast<const unsigned char*>(NodeWithSize(polygon, kPolygonVerticesOffset + n * kPolygonVertexSize));
  if (!bytes) return false;
  out->points.resize(size_t(n));
  out->visible.assign(size_t(n), true);
  for (long i = 0; i < n; ++i) {
    WorldPt& p = out->points[size_t(i)];
    std::memcpy(&p.y, bytes + kPolygonVerticesOffset + i * kPolygonVertexSize, sizeof p.y);
    std::memcpy(&p.x, bytes + kPolygonVerticesOffset + i * kPolygonVertexSize + 8, sizeof p.x);
  }
  out->closed = (flags & 0x0100) != 0;
  if (!out->visible.empty()) out->visible.back() = out->closed;
  return !out->IsEmpty();
}

void ApproxToDevice(const TPolyApproxList& list, bool clip, TDevicePoly* out) {
  *out = TDevicePoly();
  const size_t n = list.points.size();
  if (n < 2) return;
  // Within the drawable area every point is converted once; beyond it the
  // fill is clipped as an area and the frame edge by edge.
  std::vector<Point16> device;
  if (!clip) {
    device.reserve(n);
    for (const WorldPt& p : list.points) device.push_back(Device(p));
  }
  out->fill.points.reserve(n);
  if (clip) {
    for (const WorldPt& p : ClipToRect(list.points, gDrawableWorldRect)) AddDevicePoint(out->fill, Device(p));
  } else {
    for (const Point16& p : device) AddDevicePoint(out->fill, p);
  }
  // The frame: the visible edges, as runs of the frame polygon.
  const size_t edges = list.closed ? n : n - 1;
  bool allVisible = true;
  for (size_t i = 0; i < edges; ++i) allVisible = allVisible && list.visible[i];
  if (allVisible && !clip) {
    out->frame = out->fill;
    if (list.closed) out->frame.points.push_back(out->frame.points.front());
    return;
  }
  bool inRun = false;
  for (size_t i = 0; i < edges; ++i) {
    if (!list.visible[i]) {
      inRun = false;
      continue;
    }
    Point16 da, db;
    if (clip) {
      if (!WorldSegmentToScreenChecked(list.points[i], list.points[(i + 1) % n], da, db)) {
        inRun = false;
        continue;
      }
    } else {
      da = device[i];
      db = device[(i + 1) % n];
    }
    if (!inRun || !(out->frame.points.back() == da)) {
      out->frame.points.push_back(da);
      out->runs.push_back(TPolyRun{out->frame.Count() - 1, out->frame.Count() - 1});
    }
    out->frame.points.push_back(db);
    out->runs.back().end = out->frame.Count() - 1;
    inRun = true;
  }
}

int ClassifyRectForView(const WorldRect& r) {
  if (!gViewClippingOn) return 2;
  if (r.IsEmpty() || !std::isfinite(r.top) || !std::isfinite(r.left) || !std::isfinite(r.bottom) ||
      !std::isfinite(r.right))
    return 0;
  const WorldRect& band = gDrawableWorldRect;
  if (band.IsEmpty()) return 2;
  if (!r.Intersects(band)) return 0;
  return band.Contains(r) ? 2 : 1;
}

int ClassifySegmentForView(const WorldPt& a, const WorldPt& b) {
  if (!gViewClippingOn) return 2;
  if (!std::isfinite(a.x) || !std::isfinite(a.y) || !std::isfinite(b.x) || !std::isfinite(b.y)) return 0;
  const WorldRect& band = gDrawableWorldRect;
  if (band.IsEmpty()) return 2;
  if (band.ContainsPoint(a) && band.ContainsPoint(b)) return 2;
  // Liang-Barsky: the part of the segment between the band's four sides.
  double t0 = 0, t1 = 1;
  const double dx = b.x - a.x, dy = b.y - a.y;
  const double p[4] = {-dx, dx, -dy, dy};
  const double q[4] = {a.x - band.left, band.right - a.x, a.y - band.bottom, band.top - a.y};
  for (int k = 0; k < 4; ++k) {
    if (p[k] == 0) {
      if (q[k] < 0) return 0;
      continue;
    }
    const double t = q[k] / p[k];
    if (p[k] < 0) {
      t0 = std::max(t0, t);
    } else {
      t1 = std::min(t1, t);
    }
    if (t0 > t1) return 0;
  }
  return 1;
}
