#include "drawing/objects/ArcPointEmitters.h"

#include "drawing/drawpad/DrawPad.h"
#include "drawing/objects/SegmentationVariants.h"
#include "foundation/values/WorldToScreen.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr double kPi = 3.14159265358979323846;
// Deeper bisection than this would send more points than any device
// polygon holds.
constexpr int16_t kMaxEmittedLevel = 14;

WorldPt FramePoint(const TEllipseFrame& f, double angle) {
  return f.centre + f.cosineAxis * (f.cosineRadius * CosDegrees(angle)) +
         f.sineAxis * (f.sineRadius * SinDegrees(angle));
}

void Emit(const TEllipseFrame& f, double angle) { f.stream->Point(FramePoint(f, angle)); }

void EmitArcInterior(const TEllipseFrame& f, double a, double b, int16_t n) {
  const double m = (a + b) / 2;
  if (n < 2) {
    Emit(f, m);
    return;
  }
  EmitArcInterior(f, a, m, int16_t(n - 1));
  const double shown = m >= 360 ? m - 360 : m;
  if (f.direct && gDrawPad) {
    Point16 p;
    WorldToScreenPoint(FramePoint(f, shown), p);
    gDrawPad->LineTo(p);
  } else {
    Emit(f, shown);
  }
  EmitArcInterior(f, m, b, int16_t(n - 1));
}

WorldPt UnitOr0(const WorldPt& v) {
  const double len = std::hypot(v.x, v.y);
  return len > 0 ? v * (1 / len) : WorldPt(0, 0);
}

TEllipseFrame CircleFrame(const WorldPt& centre, double radius, TVertexStream& stream, int16_t closeKind,
                          bool direct) {
  TEllipseFrame f;
  f.cosineRadius = f.sineRadius = radius;
  f.centre = centre;
  f.stream = &stream;
  f.closeKind = closeKind;
  f.direct = direct;
  return f;
}

}  // namespace

double SinDegrees(double degrees) {
  const double r = std::fmod(degrees, 360.0);
  const double a = r < 0 ? r + 360 : r;
  if (a == 0 || a == 180) return 0;
  if (a == 90) return 1;
  if (a == 270) return -1;
  return std::sin(a * kPi / 180);
}

double CosDegrees(double degrees) { return SinDegrees(degrees + 90); }

void SegmentEllipticalArc(const TEllipseFrame& frame, double start, double sweep, int16_t level, bool includeEnds) {
  if (!frame.stream || !frame.stream->fSegmentation) return;
  if (sweep < 0) start += 360;
  double end = start + sweep;
  if (end >= 360 && start > 360) {
    start -= 360;
    end -= 360;
  }
  const bool whole = std::fabs(sweep) == 360;
  if (includeEnds || whole) Emit(frame, start);
  if (level < 3) {
    const TSegmentation& s = *frame.stream->fSegmentation;
    level = s.LevelForLength(ArcLengthBound(std::max(frame.cosineRadius, frame.sineRadius), sweep));
  }
  EmitArcInterior(frame, start, end, std::min(level, kMaxEmittedLevel));
  if (includeEnds) {
    Emit(frame, end);
    if (!whole && frame.closeKind > 0) frame.stream->Point(frame.centre);
  }
}

void SegmentParallelogramArc(const WorldPt corners[3], double start, double sweep, int16_t closeKind,
                             TVertexStream& stream, int16_t level, bool includeEnds, bool direct) {
  if (sweep == 0) return;
  const WorldPt& b = corners[0];
  const WorldPt& c = corners[1];
  const WorldPt& a = corners[2];
  TEllipseFrame f;
  f.sineAxis = UnitOr0(a - c);
  f.cosineAxis = UnitOr0(b - a);
  f.sineRadius = WorldPtDistance(a, c) / 2;
  f.cosineRadius = WorldPtDistance(b, a) / 2;
  f.centre = c + f.sineAxis * f.sineRadius + f.cosineAxis * f.cosineRadius;
  f.stream = &stream;
  f.closeKind = closeKind;
  f.direct = direct;
  SegmentEllipticalArc(f, start, sweep, level, includeEnds);
}

void SegmentCircleArc(const WorldPt& centre, double radius, double start, double sweep, int16_t closeKind,
                      TVertexStream& stream, int16_t level, bool includeEnds, bool direct) {
  if (sweep == 0) return;
  SegmentEllipticalArc(CircleFrame(centre, radius, stream, closeKind, direct), start, sweep, level, includeEnds);
}

void SegmentArcCurve(const TArcCurve& arc, int16_t closeKind, TVertexStream& stream, int16_t level,
                     bool includeEnds, bool direct) {
  const double sweep = arc.fArc.GetSweepDegrees();
  if (sweep == 0) return;
  const double radius = WorldPtDistance(arc.fArc.fStart, arc.fArc.fCenter);
  SegmentEllipticalArc(CircleFrame(arc.fArc.fCenter, radius, stream, closeKind, direct),
                       arc.fArc.GetCwStartDegrees(), sweep, level, includeEnds);
}

void SegmentRectOvalArc(const WorldRect& rect, double start, double sweep, int16_t closeKind, TVertexStream& stream,
                        int16_t level, bool includeEnds, bool direct) {
  if (sweep == 0) return;
  TEllipseFrame f = CircleFrame(WorldPt(0, 0), 0, stream, closeKind, direct);
  if (!rect.IsEmpty()) {
    f.sineRadius = (rect.right - rect.left) / 2;
    f.cosineRadius = (rect.top - rect.bottom) / 2;
    f.centre = WorldPt((rect.left + rect.right) / 2, (rect.top + rect.bottom) / 2);
  }
  SegmentEllipticalArc(f, start, sweep, level, includeEnds);
}

void SegmentArcUniform(const TArcCurve& arc, TVertexStream& stream) {
  if (!stream.fSegmentation) return;
  const int32_t count = std::clamp<int32_t>(stream.fSegmentation->fSegmentsPerCurve, 0, 32767);
  const ArcGeometry& g = arc.fArc;
  const double radius = WorldPtDistance(g.fStart, g.fCenter);
  stream.Point(g.fStart);
  if (count > 1) {
    const double step = g.GetSweepAngle() / count;
    const double a0 = std::atan2(g.fStart.y - g.fCenter.y, g.fStart.x - g.fCenter.x);
    for (int32_t k = 1; k < count; ++k) {
      const double a = a0 + k * step;
      stream.Point(g.fCenter + WorldPt(radius * std::cos(a), radius * std::sin(a)));
    }
  }
  stream.Point(g.fEnd);
}
