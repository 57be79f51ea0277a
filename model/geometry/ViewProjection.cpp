#include "model/geometry/ViewProjection.h"

namespace {

// Coordinate access by axis index (0 x, 1 y, 2 z) on a three-double point.
bool ClipEndAtAxisIndex(int axis, double c, const double a[3], double b[3]) {
  if (a[axis] == b[axis]) return false;
  const double t = (c - a[axis]) / (b[axis] - a[axis]);
  for (int i = 0; i < 3; ++i) {
    if (i != axis) b[i] = a[i] + t * (b[i] - a[i]);
  }
  b[axis] = c;
  return true;
}

bool ClipEnd3D(int axis, double c, const WorldPt3& anchor, WorldPt3& moved) {
  const double a[3] = {anchor.x, anchor.y, anchor.z};
  double b[3] = {moved.x, moved.y, moved.z};
  if (!ClipEndAtAxisIndex(axis, c, a, b)) return false;
  moved.Set(b[0], b[1], b[2]);
  return true;
}

// Clips against a lower bound: keeps the part at or above low.
template <typename Pt, typename Get, typename Move>
bool ClipLow(Pt& p, Pt& q, double low, Get get, Move move) {
  if (get(p) > low) {
    if (get(q) < low) return move(low, p, q);
    return true;
  }
  if (get(q) < low) return false;
  return move(low, q, p);
}

// Clips against an upper bound: keeps the part at or below high.
template <typename Pt, typename Get, typename Move>
bool ClipHigh(Pt& p, Pt& q, double high, Get get, Move move) {
  if (get(p) < high) {
    if (get(q) > high) return move(high, p, q);
    return true;
  }
  if (get(q) > high) return false;
  return move(high, q, p);
}

}  // namespace

bool ClipSegmentEndAtX(double c, const WorldPt3& anchor, WorldPt3& moved) { return ClipEnd3D(0, c, anchor, moved); }
bool ClipSegmentEndAtY(double c, const WorldPt3& anchor, WorldPt3& moved) { return ClipEnd3D(1, c, anchor, moved); }
bool ClipSegmentEndAtZ(double c, const WorldPt3& anchor, WorldPt3& moved) { return ClipEnd3D(2, c, anchor, moved); }

bool ClipSegmentEnd2DAtX(double c, const WorldPt& anchor, WorldPt& moved) {
  if (anchor.x == moved.x) return false;
  const double t = (c - anchor.x) / (moved.x - anchor.x);
  moved.y = anchor.y + t * (moved.y - anchor.y);
  moved.x = c;
  return true;
}

bool ClipSegmentEnd2DAtY(double c, const WorldPt& anchor, WorldPt& moved) {
  if (anchor.y == moved.y) return false;
  const double t = (c - anchor.y) / (moved.y - anchor.y);
  moved.x = anchor.x + t * (moved.x - anchor.x);
  moved.y = c;
  return true;
}

bool ClipSegmentEndAtAxis(int16_t axis, double value, const double anchor[3], double moved[3]) {
  if (axis < 1 || axis > 3) return false;
  return ClipEndAtAxisIndex(axis - 1, value, anchor, moved);
}

bool ClipSegmentToCube(WorldPt3& p, WorldPt3& q, const WorldCube& box) {
  auto x = [](const WorldPt3& v) { return v.x; };
  auto y = [](const WorldPt3& v) { return v.y; };
  auto z = [](const WorldPt3& v) { return v.z; };
  auto moveX = [](double c, const WorldPt3& a, WorldPt3& b) { return ClipSegmentEndAtX(c, a, b); };
  auto moveY = [](double c, const WorldPt3& a, WorldPt3& b) { return ClipSegmentEndAtY(c, a, b); };
  auto moveZ = [](double c, const WorldPt3& a, WorldPt3& b) { return ClipSegmentEndAtZ(c, a, b); };
  return ClipLow(p, q, box.low.x, x, moveX) && ClipHigh(p, q, box.high.x, x, moveX) &&
         ClipLow(p, q, box.low.y, y, moveY) && ClipHigh(p, q, box.high.y, y, moveY) &&
         ClipLow(p, q, box.low.z, z, moveZ) && ClipHigh(p, q, box.high.z, z, moveZ);
}

bool ClipSegmentToRect(WorldPt& p, WorldPt& q, const WorldRect& rect) {
  const WorldRect r = rect.IsEmpty() ? WorldRect(0, 0, 0, 0) : rect;
  auto x = [](const WorldPt& v) { return v.x; };
  auto y = [](const WorldPt& v) { return v.y; };
  auto moveX = [](double c, const WorldPt& a, WorldPt& b) { return ClipSegmentEnd2DAtX(c, a, b); };
  auto moveY = [](double c, const WorldPt& a, WorldPt& b) { return ClipSegmentEnd2DAtY(c, a, b); };
  return ClipLow(p, q, r.left, x, moveX) && ClipHigh(p, q, r.right, x, moveX) &&
         ClipLow(p, q, r.bottom, y, moveY) && ClipHigh(p, q, r.top, y, moveY);
}

bool ProjectSegmentToView(const WorldPt3& p, const WorldPt3& q, WorldPt& outP, WorldPt& outQ,
                          const ViewSettingsRecord& view) {
  switch (view.fProjection) {
    case kProjectionOrthogonal:
      outP.Set(p.x, p.y);
      outQ.Set(q.x, q.y);
      return true;

    case kProjectionPerspective: {
      // Keep the part in front of the near plane: z at most h.
      const double h = view.fNearZ;
      WorldPt3 a = p, b = q;
      if (a.z < h) {
        if (b.z > h && !ClipSegmentEndAtZ(h, a, b)) return false;
      } else {
        if (b.z > h) return false;
        if (!ClipSegmentEndAtZ(h, b, a)) return false;
      }
      WorldPt pa, pb;
      ProjectPointPerspective(pa, a, view.fPerspectiveDistance);
      ProjectPointPerspective(pb, b, view.fPerspectiveDistance);
      if (!ClipSegmentToRect(pa, pb, view.ViewRect())) return false;
      outP = pa;
      outQ = pb;
      return true;
    }

    default:
      ProjectPointByKind(outP, p, view);
      ProjectPointByKind(outQ, q, view);
      return true;
  }
}

bool ProjectSegmentToCurrentView(const WorldPt3& p, const WorldPt3& q, WorldPt& outP, WorldPt& outQ) {
  return ProjectSegmentToView(p, q, outP, outQ, gCurrentViewSettings);
}

bool ProjectSegmentCallback(const WorldPt3& p, const WorldPt3& q, void* forward) {
  const auto* f = static_cast<const TProjectSegmentForward*>(forward);
  if (f == nullptr || f->consumer == nullptr) return false;
  WorldPt a, b;
  if (!ProjectSegmentToCurrentView(p, q, a, b)) return false;
  return f->consumer(a, b, f->userData);
}
