#include "modeling/kernel/WorldKernelGeometry.h"

#include "drawing/curves/ArcGeometry.h"
#include "drawing/shapes/BoxNodeHandler.h"
#include "model/mesh/Polygon3D.h"
#include "modeling/kernel/KitKernelCurves.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <utility>

using namespace kernel;

namespace {

constexpr double kTwoPi = 2 * std::numbers::pi;
constexpr KernelVector kZAxis{0, 0, 1};
constexpr KernelVector kXAxis{1, 0, 0};

double WorldToKernelLength(double length) { return length / (gKernelScaleFactor * 10000.0); }

KernelVector Normalised(const KernelVector& v) {
  const double len = std::sqrt(v.x * v.x + v.y * v.y + v.z * v.z);
  if (!(len > 0) || !std::isfinite(len)) return KernelVector{0, 0, 0};
  return KernelVector{v.x / len, v.y / len, v.z / len};
}

bool IsZero(const KernelVector& v) { return v.x == 0 && v.y == 0 && v.z == 0; }

KernelInterval AskInterval(KernelTag curve) {
  KernelInterval interval;
  AskKernelCurveInterval(curve, &interval.t0, &interval.t1);
  return interval;
}

}  // namespace

KernelTag CreateKernelLine(const WorldPt3& p1, const WorldPt3& p2, KernelInterval* interval) {
  *interval = KernelInterval{};
  KernelVector a, b;
  WorldToKernelPoint(p1.x, p1.y, p1.z, a);
  WorldToKernelPoint(p2.x, p2.y, p2.z, b);
  if (!IsInsideKernelSizeBox(a) || !IsInsideKernelSizeBox(b)) return 0;
  const KernelVector direction = Normalised(KernelVector{p2.x - p1.x, p2.y - p1.y, p2.z - p1.z});
  if (IsZero(direction)) return 0;
  KernelTag line = 0;
  if (CreateKernelLine(a, direction, &line) != KernelError::kOk) return 0;
  const double dx = b.x - a.x, dy = b.y - a.y, dz = b.z - a.z;
  *interval = KernelInterval{0, std::sqrt(dx * dx + dy * dy + dz * dz)};
  return line;
}

KernelTag CreateKernelLineFromKernelPoints(const KernelVector& p1, const KernelVector& p2, KernelInterval* interval) {
  WorldPt3 a, b;
  KernelToWorldPoint(p1.x, p1.y, p1.z, a);
  KernelToWorldPoint(p2.x, p2.y, p2.z, b);
  return CreateKernelLine(a, b, interval);
}

KernelTag CreateKernelLineFromWorldPts(const WorldPt& p1, const WorldPt& p2, KernelInterval* interval) {
  return CreateKernelLine(WorldPt3(p1.x, p1.y, 0), WorldPt3(p2.x, p2.y, 0), interval);
}

KernelVector PerpendicularVector(const KernelVector& v) {
  const KernelVector turned{-v.y, v.x, 0};
  if (std::hypot(turned.x, turned.y) >= 1e-6) return Normalised(turned);
  return KernelVector{v.z, 0, -v.x};
}

KernelTag CreateKernelPlane(const WorldPt3& point, const KernelVector& normal) {
  KernelVector origin;
  WorldToKernelPoint(point.x, point.y, point.z, origin);
  KernelTag plane = 0;
  if (CreateKernelPlane(origin, normal, PerpendicularVector(normal), &plane) != KernelError::kOk) return 0;
  return plane;
}

KernelTag MakeKernelBoxSheet(const WorldPt3& point, const KernelVector& normal) {
  const KernelTag plane = CreateKernelPlane(point, normal);
  if (!plane) return 0;
  KernelTag body = 0;
  const KernelError e = CreateKernelSheetFromPlane(plane, KernelUVBox{-500, -500, 500, 500}, &body);
  DeleteKernelEntity(plane);
  return e == KernelError::kOk && IsKernelEntity(body) ? body : 0;
}

KernelTag CreateKernelCircleAt(const WorldPt& centre, double radius, KernelInterval* interval) {
  *interval = KernelInterval{};
  KernelVector c;
  WorldPtToKernelPoint(centre, c);
  KernelTag circle = 0;
  if (CreateKernelCircle(c, kZAxis, kXAxis, WorldToKernelLength(radius), &circle) != KernelError::kOk) return 0;
  *interval = AskInterval(circle);
  return circle;
}

bool ArcKernelInterval(double startAngle, double endAngle, bool validFullCircle, KernelInterval* interval) {
  // Angles that are not finite would never settle below.
  if (!std::isfinite(startAngle) || !std::isfinite(endAngle)) return false;
  const double a0 = startAngle;
  double a1 = validFullCircle ? a0 + kTwoPi : endAngle;
  while (a1 <= a0) a1 += kTwoPi;
  while (a1 - a0 >= kTwoPi + std::numbers::pi * 0.1 / 180) a1 -= kTwoPi;
  if (a1 - a0 > kTwoPi || std::fabs(a1 - a0 - kTwoPi) < 1e-13) a1 = a0 + kTwoPi;
  *interval = KernelInterval{a0, a1};
  return true;
}

KernelTag CreateKernelCircleFromArc(const ArcGeometry& arc, KernelInterval* interval) {
  *interval = KernelInterval{};
  KernelInterval range;
  if (!ArcKernelInterval(arc.GetStartAngle(), arc.GetEndAngle(), arc.IsValidFullCircle(), &range)) return 0;
  KernelVector c;
  WorldPtToKernelPoint(arc.fCenter, c);
  KernelTag circle = 0;
  if (CreateKernelCircle(c, kZAxis, kXAxis, WorldToKernelLength(arc.GetRadius()), &circle) != KernelError::kOk)
    return 0;
  *interval = range;
  return circle;
}

KernelTag CreateKernelEllipseFromBox(const WorldPt& corner, double width, double height, const WorldPt& direction,
                                     KernelInterval* interval) {
  *interval = KernelInterval{};
  const double len = std::hypot(direction.x, direction.y);
  if (!(len > 0) || !std::isfinite(len) || !std::isfinite(width) || !std::isfinite(height)) return 0;
  WorldPt along(direction.x / len, direction.y / len);
  WorldPt across(-along.y, along.x);
  if (width < 0) along = WorldPt(-along.x, -along.y);
  if (height < 0) across = WorldPt(-across.x, -across.y);
  const double w = std::fabs(width), h = std::fabs(height);
  const WorldPt centre(corner.x + along.x * w / 2 + across.x * h / 2, corner.y + along.y * w / 2 + across.y * h / 2);
  const WorldPt reference = w > h ? along : across;
  KernelVector c;
  WorldPtToKernelPoint(centre, c);
  KernelTag ellipse = 0;
  if (CreateKernelEllipse(c, kZAxis, KernelVector{reference.x, reference.y, 0},
                          WorldToKernelLength(std::max(w, h) / 2), WorldToKernelLength(std::min(w, h) / 2),
                          &ellipse) != KernelError::kOk)
    return 0;
  *interval = KernelInterval{0, kTwoPi};
  return ellipse;
}

bool IsQuadraticBezierStraight(const TBezier& segment) {
  const WorldPt& a = segment.fP0;
  const WorldPt& m = segment.fP1;
  const WorldPt& b = segment.fP2;
  const double dx = b.x - a.x, dy = b.y - a.y;
  const double len = std::hypot(dx, dy);
  const double distance =
      len > 0 ? std::fabs((m.x - a.x) * dy - (m.y - a.y) * dx) / len : std::hypot(m.x - a.x, m.y - a.y);
  return NearlyEqualWithTolerance(distance, 0.0, 1e-5);
}

KernelTag KernelCurveFromQuadraticBezier(const TBezier& segment, KernelInterval* interval) {
  *interval = KernelInterval{};
  if (IsQuadraticBezierStraight(segment)) {
    KernelVector a, b;
    WorldPtToKernelPoint(segment.fP0, a);
    WorldPtToKernelPoint(segment.fP2, b);
    if (AreKernelVectorsEqual(a, b)) return 0;
    return CreateKernelLineFromWorldPts(segment.fP0, segment.fP2, interval);
  }
  kit::KitStack stack;
  kit::KitCurve* curve = stack.NewCurve();
  std::vector<kit::KitPoint> points;
  for (const WorldPt& p : {segment.fP0, segment.fP1, segment.fP2}) points.push_back(kit::KitPoint{p.x, p.y, 0, 1});
  if (kit::MakeKitCurve(points, 2, {0, 0, 0, 1, 1, 1}, curve) != kit::KitError::kOk) return 0;
  const KernelTag tag = KernelBCurveFromKitCurve(*curve, false);
  if (tag) *interval = AskInterval(tag);
  return tag;
}

namespace {

// The box of a rectangle or oval handler: corner, unit direction, signed
// width and height; false when the handler holds no box of its type.
bool ReadBox(const TRectangularObjectHandler& box, WorldPt* corner, WorldPt* direction, double* width,
             double* height) {
  if (!box.Object() || !box.GetRotBoxOrigin(corner) || !box.GetRotBoxDirection(direction)) return false;
  *width = box.GetRotBoxWidth();
  *height = box.GetRotBoxHeight();
  return true;
}

}  // namespace

KernelTag CreateKernelEllipseFromOvalNode(ObjectHandle oval, KernelInterval* interval) {
  *interval = KernelInterval{};
  WorldPt corner, direction;
  double width = 0, height = 0;
  if (!ReadBox(TOvalNodeHandler(oval), &corner, &direction, &width, &height)) return 0;
  return CreateKernelEllipseFromBox(corner, width, height, direction, interval);
}

bool KernelLinesFromRectangleNode(ObjectHandle rectangle, KernelCurveList* out) {
  out->curves.clear();
  out->intervals.clear();
  WorldPt o, d;
  double w = 0, h = 0;
  if (!ReadBox(TBoxNodeHandler(rectangle), &o, &d, &w, &h)) return false;
  const WorldPt n(-d.y, d.x);
  const WorldPt corners[4] = {o, WorldPt(o.x + w * d.x, o.y + w * d.y),
                              WorldPt(o.x + w * d.x + h * n.x, o.y + w * d.y + h * n.y),
                              WorldPt(o.x + h * n.x, o.y + h * n.y)};
  for (int i = 0; i < 4; ++i) {
    KernelInterval interval;
    out->curves.push_back(CreateKernelLineFromWorldPts(corners[i], corners[(i + 1) % 4], &interval));
    out->intervals.push_back(interval);
  }
  return true;
}

bool KernelLinesFrom3DPolygonNode(ObjectHandle polygon, KernelCurveList* out) {
  out->curves.clear();
  out->intervals.clear();
  if (GetNodeType(polygon) != kPoly3DNode) return false;
  const int n = Get3DPolygonVertexCount(polygon);
  if (n < 2) return false;
  std::vector<WorldPt3> v(static_cast<size_t>(n));
  for (int i = 0; i < n; ++i)
    if (!Get3DPolygonVertex(polygon, i, v[size_t(i)])) return false;
  auto add = [&](const WorldPt3& a, const WorldPt3& b) {
    KernelInterval interval;
    const KernelTag line = CreateKernelLine(a, b, &interval);
    if (!line) return false;
    out->curves.push_back(line);
    out->intervals.push_back(interval);
    return true;
  };
  WorldPt3 start = v[0];
  for (int i = 1; i < n; ++i)
    if (add(start, v[size_t(i)])) start = v[size_t(i)];
  if (n > 2 && Is3DPolygonClosed(polygon)) add(v[size_t(n - 1)], v[0]);
  return true;
}

void NormaliseQuarterArcInterval(double* a, double* b) {
  constexpr double kNear = 1e-9;
  if (std::fabs(*b - *a) > std::numbers::pi / 2 + kNear) {
    if (std::fabs(*a) < kNear) *a = kTwoPi;
    else if (std::fabs(*b) < kNear) *b = kTwoPi;
    else if (std::fabs(*a - kTwoPi) < kNear) *a = 0;
    else if (std::fabs(*b - kTwoPi) < kNear) *b = 0;
  }
  if (*a > *b) std::swap(*a, *b);
}

namespace {

// The four corners of a box, counter-clockwise when the height runs to the
// left of the width: from the corner point along the width, across, back
// along the height.
void BoxCorners(const WorldPt& o, const WorldPt& d, const WorldPt& n, double w, double h, WorldPt corners[4]) {
  corners[0] = o;
  corners[1] = WorldPt(o.x + w * d.x, o.y + w * d.y);
  corners[2] = WorldPt(o.x + w * d.x + h * n.x, o.y + w * d.y + h * n.y);
  corners[3] = WorldPt(o.x + h * n.x, o.y + h * n.y);
}

void AppendSides(const WorldPt corners[4], KernelCurveList* out) {
  for (int i = 0; i < 4; ++i) {
    KernelInterval interval;
    out->curves.push_back(CreateKernelLineFromWorldPts(corners[i], corners[(i + 1) % 4], &interval));
    out->intervals.push_back(interval);
  }
}

}  // namespace

bool KernelCurvesFromRoundedRectangleNode(ObjectHandle roundedRectangle, KernelCurveList* out) {
  out->curves.clear();
  out->intervals.clear();
  const TRBoxNodeHandler handler(roundedRectangle);
  WorldPt o, d;
  double w = 0, h = 0, alongHeight = 0, alongWidth = 0;
  if (!ReadBox(handler, &o, &d, &w, &h) || !handler.GetCornerDiameters(&alongHeight, &alongWidth)) return false;
  WorldPt n(-d.y, d.x);
  if (w < 0) d = WorldPt(-d.x, -d.y);
  if (h < 0) n = WorldPt(-n.x, -n.y);
  w = std::fabs(w);
  h = std::fabs(h);
  if (alongHeight == 0 || alongWidth == 0) {
    WorldPt corners[4];
    BoxCorners(o, d, n, w, h, corners);
    AppendSides(corners, out);
    return true;
  }
  const double rw = alongWidth / 2, rh = alongHeight / 2;
  // Each corner with the directions into the box along the width and the height.
  struct Corner {
    WorldPt at;
    double inX, inY;
  };
  const Corner corners[4] = {
      {WorldPt(o.x + w * d.x + h * n.x, o.y + w * d.y + h * n.y), -1, -1},
      {WorldPt(o.x + h * n.x, o.y + h * n.y), 1, -1},
      {o, 1, 1},
      {WorldPt(o.x + w * d.x, o.y + w * d.y), -1, 1},
  };
  struct Arc {
    KernelTag tag = 0;
    KernelInterval interval;
    KernelVector start, end;
  };
  Arc arcs[4];
  for (int i = 0; i < 4; ++i) {
    const Corner& c = corners[i];
    const WorldPt alongW(d.x * c.inX * rw, d.y * c.inX * rw), alongH(n.x * c.inY * rh, n.y * c.inY * rh);
    const WorldPt centre(c.at.x + alongW.x + alongH.x, c.at.y + alongW.y + alongH.y);
    const WorldPt reference = rw >= rh ? d : n;
    KernelVector kc, onWidthSide, onHeightSide;
    WorldPtToKernelPoint(centre, kc);
    WorldPtToKernelPoint(WorldPt(c.at.x + alongW.x, c.at.y + alongW.y), onWidthSide);
    WorldPtToKernelPoint(WorldPt(c.at.x + alongH.x, c.at.y + alongH.y), onHeightSide);
    KernelTag ellipse = 0;
    if (CreateKernelEllipse(kc, kZAxis, KernelVector{reference.x, reference.y, 0},
                            WorldToKernelLength(std::max(rw, rh)), WorldToKernelLength(std::min(rw, rh)),
                            &ellipse) != KernelError::kOk)
      continue;
    double a = 0, b = 0;
    if (ParameteriseKernelCurve(ellipse, onWidthSide, &a) != KernelError::kOk ||
        ParameteriseKernelCurve(ellipse, onHeightSide, &b) != KernelError::kOk) {
      DeleteKernelEntity(ellipse);
      continue;
    }
    NormaliseQuarterArcInterval(&a, &b);
    arcs[i] = Arc{ellipse, KernelInterval{a, b}, {}, {}};
    EvalKernelCurve(ellipse, a, &arcs[i].start);
    EvalKernelCurve(ellipse, b, &arcs[i].end);
  }
  for (int i = 0; i < 4; ++i) {
    const Arc& arc = arcs[i];
    const Arc& next = arcs[(i + 1) % 4];
    if (arc.tag) {
      out->curves.push_back(arc.tag);
      out->intervals.push_back(arc.interval);
    }
    if (!arc.tag || !next.tag) continue;
    KernelInterval interval;
    if (const KernelTag side = CreateKernelLineFromKernelPoints(arc.end, next.start, &interval)) {
      out->curves.push_back(side);
      out->intervals.push_back(interval);
    }
  }
  return true;
}
