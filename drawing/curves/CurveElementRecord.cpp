#include "drawing/curves/CurveElementRecord.h"

#include "drawing/curves/ArcObject.h"
#include "model/objects/ArcPolyline.h"
#include "model/objects/NodeCreation.h"
#include "model/objects/ObjectLists.h"
#include "model/objects/ObjectProperties.h"
#include "model/objects/TypedCreators.h"
#include "modeling/segmentation/PolylineNodes.h"

namespace {

// Polyline vertex kinds: corner, Bezier and cubic-spline vertices.
constexpr uint8_t kPolyCornerKind = 0;
constexpr uint8_t kPolyBezierKind = 1;
constexpr uint8_t kPolyCubicKind = 2;

}  // namespace

void CurveElementRecord::SetFromCurve(const TCurve& curve) {
  fBounds.SetEmpty();
  switch (curve.fType) {
    case kCurveSegment:
      fStart = curve.GetStartPoint();
      fEnd = curve.GetEndPoint();
      fBounds = curve.GetBounds();
      break;
    case kCurveBezier: case kCurveCubicVertexBezier: {
      const auto& b = static_cast<const TBezier&>(curve);
      fP0 = b.fP0, fP1 = b.fP1, fP2 = b.fP2;
      fBounds = GetThreePointBounds(fP0, fP1, fP2);
      break;
    }
    case kCurveArc:
      fArc = static_cast<const TArcCurve&>(curve).fArc;
      fBounds = curve.GetBounds();
      break;
    case kCurveEllipticalArc: {
      const auto& e = static_cast<const TEllipticalArc&>(curve);
      fCenter = e.fCenter, fRadii = e.fRadii, fStartAngle = e.fStartAngle, fSweepAngle = e.fSweepAngle;
      fBounds = curve.GetBounds();
      break;
    }
    default:
      break;
  }
  fType = curve.fType;
}

CurveElementRecord MakeCurveElementRecord(const TCurve& curve) {
  CurveElementRecord r;
  r.SetFromCurve(curve);
  r.RecomputeBounds();
  return r;
}

void CurveElementRecord::CopyGeometryFrom(const CurveElementRecord& other) {
  fType = other.fType;
  fBounds = other.fBounds;
  switch (other.fType) {
    case kCurveBezier: case kCurveCubicVertexBezier: fP0 = other.fP0, fP1 = other.fP1, fP2 = other.fP2; break;
    case kCurveArc: fArc = other.fArc; break;
    case kCurveEllipticalArc:
      fCenter = other.fCenter, fRadii = other.fRadii, fStartAngle = other.fStartAngle, fSweepAngle = other.fSweepAngle;
      break;
    default: fStart = other.fStart, fEnd = other.fEnd; break;
  }
}

WorldPt CurveElementRecord::GetStartPoint() const {
  switch (fType) {
    case kCurveEllipticalArc: return TEllipticalArc(*this).GetStartPoint();
    case kCurveBezier: case kCurveCubicVertexBezier: return fP0;
    case kCurveArc: return fArc.fStart;
    default: return fStart;
  }
}

WorldPt CurveElementRecord::GetEndPoint() const {
  switch (fType) {
    case kCurveEllipticalArc: return TEllipticalArc(*this).GetEndPoint();
    case kCurveBezier: case kCurveCubicVertexBezier: return fP2;
    case kCurveArc: return fArc.fEnd;
    default: return fEnd;
  }
}

WorldPt CurveElementRecord::GetPointAt(double t) const {
  switch (fType) {
    case kCurveArc: return fArc.PointAtParameter(t);
    case kCurveEllipticalArc: return TEllipticalArc(*this).GetPointAt(t);
    case kCurveBezier: case kCurveCubicVertexBezier:
      if (t == 0) return fP0;
      if (t == 1) return fP2;
      return TBezier(*this).GetPointAt(t);
    default: return TSegment(fStart, fEnd).GetPointAt(t);
  }
}

WorldPt CurveElementRecord::GetTangentAt(double t) const {
  switch (fType) {
    case kCurveArc: return fArc.TangentAtParameter(t);
    case kCurveEllipticalArc: return TEllipticalArc(*this).GetTangentAt(t);
    case kCurveBezier: case kCurveCubicVertexBezier:
      if (t == 0) return fP1 - fP0;
      if (t == 1) return fP2 - fP1;
      return TBezier(*this).GetTangentAt(t);
    default: return fEnd - fStart;
  }
}

bool CurveElementRecord::GetParameterOfPoint(const WorldPt& point, double* t) const {
  switch (fType) {
    case kCurveSegment: return TSegment(fStart, fEnd).GetParameterOfPoint(point, kCurveTolerance, 0, 1, t);
    case kCurveArc: return fArc.GetParameterOfPoint(point, t);
    default:
      if (t) *t = 0;
      return false;
  }
}

void CurveElementRecord::RecomputeBounds() {
  switch (fType) {
    case kCurveSegment: fBounds.SetCorners(fStart, fEnd); break;
    case kCurveBezier: case kCurveCubicVertexBezier: fBounds = GetThreePointBounds(fP0, fP1, fP2); break;
    case kCurveArc: fBounds = fArc.GetExtentBounds(false, true); break;
    case kCurveEllipticalArc: {
      const TEllipticalArc e(*this);
      fBounds = EllipticalArcBounds(fCenter, fRadii, fStartAngle, fSweepAngle, e.fStartPoint, e.fEndPoint);
      break;
    }
    default: fBounds.SetEmpty(); break;
  }
}

bool CurveElementRecord::IsNearlyEqual(const CurveElementRecord& o) const {
  if (fType < 1 || fType > 5 || fType != o.fType) return false;
  switch (fType) {
    case kCurveSegment:
      return WorldPt::IsNearlyEqual(fStart, o.fStart) && WorldPt::IsNearlyEqual(fEnd, o.fEnd);
    case kCurveBezier: case kCurveCubicVertexBezier:
      return WorldPt::IsNearlyEqual(fP0, o.fP0) && WorldPt::IsNearlyEqual(fP1, o.fP1) &&
             WorldPt::IsNearlyEqual(fP2, o.fP2);
    case kCurveArc: return fArc.IsNearlyEqual(o.fArc);
    default:
      return WorldPt::IsNearlyEqual(fCenter, o.fCenter) && WorldPt::IsNearlyEqual(fRadii, o.fRadii) &&
             fStartAngle == o.fStartAngle && fSweepAngle == o.fSweepAngle;
  }
}

void CurveElementRecord::Scale(double factor) {
  if (!fBounds.IsEmpty()) {
    fBounds.Scale(factor);
    // A negative factor turns the rectangle inside out: keep it ordered.
    if (factor < 0) fBounds = WorldRect(fBounds.bottom, fBounds.right, fBounds.top, fBounds.left);
  }
  switch (fType) {
    case kCurveSegment: fStart *= factor, fEnd *= factor; break;
    case kCurveEllipticalArc: fCenter *= factor, fRadii *= factor; break;
    case kCurveBezier: case kCurveCubicVertexBezier: fP0 *= factor, fP1 *= factor, fP2 *= factor; break;
    case kCurveArc: fArc.ScaleAboutPoint(WorldPt(0, 0), factor, factor); break;
    default: break;
  }
}

ObjectHandle CurveElementRecord::CreateObject(bool select) const {
  ObjectHandle h = nullptr;
  switch (fType) {
    case kCurveSegment:
      CreateLineObjectInserted(&h, fStart, fEnd);
      break;
    case kCurveArc:
      if (!fArc.IsValid()) return nullptr;
      CreateArcObject(&h, true);
      if (h && !SetArcObjectDefinition(h, fArc, true)) {
        UnlinkObject(h);
        DisposeObjectNode(h);
        h = nullptr;
      }
      break;
    case kCurveEllipticalArc: {
      const WorldRect r(fCenter.y + fRadii.y, fCenter.x - fRadii.x, fCenter.y - fRadii.y, fCenter.x + fRadii.x);
      h = CreateArcPolylineWithDefaults(r, fStartAngle, fSweepAngle, select, true);
      break;
    }
    case kCurveBezier: case kCurveCubicVertexBezier: {
      NewObjectNode(kPolylineVerticesOffset, kPolylineNode, select, &h);
      if (!h) return nullptr;
      const bool cubic = fType == kCurveCubicVertexBezier;
      const WorldPt middle = cubic ? (fP0 + fP1 * 2 + fP2) * 0.25 : fP1;
      if (!AddPolylineVertex(h, fP0, kPolyCornerKind, true) ||
          !AddPolylineVertex(h, middle, cubic ? kPolyCubicKind : kPolyBezierKind, true) ||
          !AddPolylineVertex(h, fP2, kPolyCornerKind, false) || !InsertObject(h, kInsertActiveContainer, nullptr)) {
        DisposeObjectNode(h);
        return nullptr;
      }
      break;
    }
    default:
      return nullptr;
  }
  if (h) SetObjectSelected(h, select);
  return h;
}

void CurvePieceRecord::SetFromCurve(const TCurve& curve) {
  *this = CurvePieceRecord();
  CurveElementRecord::SetFromCurve(curve);
}

CurvePieceRecord CurvePieceRecord::MakeSubPiece(const CurvePieceRecord& piece, double t0, double t1) {
  CurvePieceRecord out;
  switch (piece.fType) {
    case kCurveSegment:
      out = piece;
      out.fStart = piece.GetPointAt(t0);
      out.fEnd = piece.GetPointAt(t1);
      out.fSourceType = -1;
      out.fIsRemoved = out.fStartAtCrossing = out.fEndAtCrossing = 0;
      out.fEndSideLink = out.fStartSideLink = -1;
      break;
    case kCurveArc: out.SetFromCurve(TArcCurve(TArcCurve(piece), t0, t1)); break;
    case kCurveEllipticalArc: out.SetFromCurve(TEllipticalArc(TEllipticalArc(piece), t0, t1)); break;
    case kCurveBezier: case kCurveCubicVertexBezier: out.SetFromCurve(TBezier(TBezier(piece), t0, t1)); break;
    default: break;
  }
  return out;
}
