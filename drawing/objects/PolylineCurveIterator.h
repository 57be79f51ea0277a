// The walk over a polyline's vertices as curves: a segment for a corner, a
// quadratic Bezier for a Bezier or cubic vertex, an arc for an arc vertex,
// and the straight piece that joins a curve's end to the next vertex's
// start. Pieces outside a clip rectangle can be culled.
//
//   for (TPolylineCurveIterator it(polyline, false, nullptr); it.More(); it.Next())
//     if (it.fCurve) ... it.fEdgeVisible ...
#pragma once

#include "drawing/curves/Curves.h"
#include "drawing/curves/PolylineCurves.h"
#include "model/objects/NodeRecord.h"

#include <cstdint>

class TPolylineCurveIterator {
 public:
  // The cache may be null and is not owned; without one, a polyline of more
  // than 5 vertices gets a cache of the iterator's own.
  TPolylineCurveIterator(ObjectHandle object, bool treatAsClosed, TCalcCntrlPtCache* cache);
  // Starts without a cache, then assigns.
  TPolylineCurveIterator(const TPolylineCurveIterator& other);
  // Copies everything but the cache; the target's cache is cleared when the
  // target takes on another polyline.
  TPolylineCurveIterator& operator=(const TPolylineCurveIterator& other);
  virtual ~TPolylineCurveIterator();

  virtual bool Query() const { return false; }
  // Steps until a step delivers a curve (or the walk ends); answers the
  // last step's result, false when the walk is over.
  virtual bool Next();
  // Builds the curve of the current vertex; false when it has none (culled,
  // hidden from the clip rectangle, unknown kind).
  virtual bool MakeCurve();
  virtual bool Step();

  void SetClipRect(const WorldRect& rect);
  void SetArcCulling(bool on) { fCullArcs = on; }
  bool More() const { return fPolyline && fIndex < fEnd; }

  WorldRect fClipRect;
  ObjectHandle fPolyline = nullptr;
  int16_t fIndex = 0;
  int16_t fEnd = -1;
  const TPolylineVertexRecord* fVertex = nullptr;
  TCurve* fCurve = nullptr;
  TSegment* fPendingSegment = nullptr;
  TSegment fSegment;
  TArcCurve fArc;
  TBezier fBezier;
  TCalcCntrlPtCache* fCache = nullptr;
  bool fOwnsCache = false;
  bool fEdgeVisible = true;
  bool fArcFromStart = true;
  bool fTreatAsClosed = false;
  bool fClipToRect = false;
  bool fCullArcs = false;

 protected:
  void SetPolyline(ObjectHandle object);
  void ClearWalk();
  bool Culled(const WorldRect& box) const { return fClipToRect && !box.Intersects(fClipRect); }
  void SetPendingSegment(const WorldPt& from, const WorldPt& to);

  TPolylineShape fShape;
};

// The walk of a polyline's fill outline: always includes the closing piece.
class TPolylineFillCurveIterator : public TPolylineCurveIterator {
 public:
  TPolylineFillCurveIterator(ObjectHandle object, TCalcCntrlPtCache* cache);
};
