#include "drawing/objects/PolylineCurveIterator.h"

#include "model/objects/ArcPolyline.h"

#include <cmath>
#include <initializer_list>

namespace {

// A polyline with more vertices than this gets a cache of control points.
constexpr int kCachedVertexCount = 5;
// An arc vertex whose point lies this close to the chord of its tangent
// points is a straight piece.
constexpr double kChordTolerance = 1e-9;

WorldRect BoxOf(std::initializer_list<WorldPt> points) {
  WorldRect r;
  for (const WorldPt& p : points) r.UniteWithPoint(p);
  return r;
}

}  // namespace

TPolylineCurveIterator::TPolylineCurveIterator(ObjectHandle object, bool treatAsClosed, TCalcCntrlPtCache* cache)
    : fCache(cache), fTreatAsClosed(treatAsClosed) {
  SetPolyline(object);
}

TPolylineCurveIterator::TPolylineCurveIterator(const TPolylineCurveIterator& other) { *this = other; }

TPolylineCurveIterator& TPolylineCurveIterator::operator=(const TPolylineCurveIterator& other) {
  if (this == &other) return *this;
  if (fCache && fPolyline != other.fPolyline) fCache->Clear();
  fClipRect = other.fClipRect;
  fPolyline = other.fPolyline;
  fIndex = other.fIndex;
  fEnd = other.fEnd;
  fShape = other.fShape;
  fVertex = other.fVertex ? &fShape.vertices[size_t(other.fVertex - other.fShape.vertices.data())] : nullptr;
  fSegment = other.fSegment;
  fArc = other.fArc;
  fBezier = other.fBezier;
  fCurve = other.fCurve == &other.fSegment ? static_cast<TCurve*>(&fSegment)
           : other.fCurve == &other.fArc   ? static_cast<TCurve*>(&fArc)
           : other.fCurve == &other.fBezier ? static_cast<TCurve*>(&fBezier)
                                            : nullptr;
  fPendingSegment = other.fPendingSegment ? &fSegment : nullptr;
  fEdgeVisible = other.fEdgeVisible;
  fArcFromStart = other.fArcFromStart;
  fTreatAsClosed = other.fTreatAsClosed;
  fClipToRect = other.fClipToRect;
  fCullArcs = other.fCullArcs;
  return *this;
}

TPolylineCurveIterator::~TPolylineCurveIterator() {
  if (fOwnsCache) delete fCache;
}

void TPolylineCurveIterator::SetClipRect(const WorldRect& rect) {
  fClipRect = rect;
  fClipToRect = true;
}

void TPolylineCurveIterator::ClearWalk() {
  fVertex = nullptr;
  fCurve = nullptr;
  fPendingSegment = nullptr;
}

void TPolylineCurveIterator::SetPolyline(ObjectHandle object) {
  if (!ReadPolylineShape(object, &fShape)) {
    fPolyline = nullptr;
    fIndex = 0;
    fEnd = -1;
    ClearWalk();
    if (fCache) fCache->Clear();
    return;
  }
  const int n = fShape.Count();
  fPolyline = object;
  fIndex = 0;
  fEnd = int16_t(fTreatAsClosed || fShape.closed ? n : n - 1);
  ClearWalk();
  if (n == 0) return;
  fVertex = &fShape.vertices[0];
  if (!fCache && n > kCachedVertexCount) {
    fCache = new TSimpleCalcCntrlPtCache;
    fOwnsCache = true;
  }
  if (!MakeCurve()) {
    Next();
  } else if (!fShape.closed && !fTreatAsClosed && fCurve == &fSegment &&
             !WorldPtsDiffer(fSegment.fStart, fSegment.fEnd)) {
    // A zero-length first piece of an open polyline is skipped.
    Next();
  }
}

bool TPolylineCurveIterator::Next() {
  bool delivered = false;
  while (fPolyline && fIndex < fEnd) {
    delivered = Step();
    if (delivered) return true;
  }
  return delivered;
}

bool TPolylineCurveIterator::Step() {
  if (!fPolyline) {
    fIndex = fEnd;
    ClearWalk();
    return true;
  }
  if (fPendingSegment) {
    fPendingSegment = nullptr;
    if (Culled(fSegment.GetBounds())) {
      fCurve = nullptr;
      return false;
    }
    fCurve = &fSegment;
    return true;
  }
  ++fIndex;
  if (fIndex >= fEnd) {
    fVertex = nullptr;
    fCurve = nullptr;
    return true;
  }
  fVertex = &fShape.vertices[size_t(fShape.Wrap(fIndex))];
  return MakeCurve();
}

void TPolylineCurveIterator::SetPendingSegment(const WorldPt& from, const WorldPt& to) {
  if (!WorldPtsDiffer(from, to)) return;
  fSegment.Set(from, to);
  fPendingSegment = &fSegment;
}

bool TPolylineCurveIterator::MakeCurve() {
  if (!fVertex) return true;
  fPendingSegment = nullptr;
  const int i = fShape.Wrap(fIndex);
  const int next = fShape.Wrap(i + 1);
  const int kind = fShape.EffectiveKind(i);
  const WorldPt p = fShape.ControlPoint(i);
  if (fClipToRect && fCullArcs && kind == kArcVertex &&
      Culled(BoxOf({fShape.vertices[size_t(fShape.Wrap(i - 1))].point, p, fShape.vertices[size_t(next)].point}))) {
    fCurve = nullptr;
    return false;
  }
  const WorldPt s = VertexCurveStart(fShape, i, fCache);
  const WorldPt e = VertexCurveEnd(fShape, i, fCache);
  const WorldPt n = VertexCurveStart(fShape, next, fCache);
  switch (kind) {
    case kCornerVertex: {
      fEdgeVisible = (fVertex->flags & 0x80) != 0;
      if (Culled(BoxOf({p, n}))) {
        fCurve = nullptr;
        return false;
      }
      fSegment.Set(p, n);
      fCurve = &fSegment;
      return true;
    }
    case kBezierVertex:
    case kCubicVertex: {
      if (Culled(BoxOf({s, p, e}))) {
        fCurve = nullptr;
        return false;
      }
      fBezier.Set(s, p, e, kind == kCubicVertex);
      fCurve = &fBezier;
      SetPendingSegment(e, n);
      return true;
    }
    case kArcVertex: {
      TCalcCntrlPt cached;
      if (fClipToRect && fCache && fCache->GetControlPoints(int16_t(i), &cached) &&
          Culled(BoxOf({cached.tangent1, cached.tangent2, p}))) {
        fCurve = nullptr;
        SetPendingSegment(e, n);
        return false;
      }
      ArcGeometry arc;
      const double chord = WorldPtDistance(s, e);
      const bool straight = std::fabs(WorldPtDistance(s, p) + WorldPtDistance(p, e) - chord) <= kChordTolerance;
      if (straight || !arc.SetTangentToCorner(s, p, e)) {
        fSegment.Set(s, n);
        fCurve = &fSegment;
        return true;
      }
      fArc = TArcCurve(arc);
      fArcFromStart = !WorldPtsDiffer(arc.fStart, s);
      fCurve = &fArc;
      SetPendingSegment(e, n);
      return true;
    }
    default:
      fCurve = nullptr;
      return false;
  }
}

TPolylineFillCurveIterator::TPolylineFillCurveIterator(ObjectHandle object, TCalcCntrlPtCache* cache)
    : TPolylineCurveIterator(object, false, cache) {
  if (fPolyline) fEnd = int16_t(fShape.Count());
}
