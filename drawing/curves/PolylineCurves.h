// A polyline's vertices as curves: where the curve of each vertex starts and
// ends, the control points of arc vertices (with a small cache for long
// polylines), and the derived control points of cubic spline vertices.
//
// The geometry works on a copy of the vertex records (TPolylineShape), read
// once; nothing here writes to the polyline node.
#pragma once

#include "model/geometry/WorldGeometry.h"
#include "model/objects/NodeRecord.h"

#include <cstdint>
#include <vector>

struct TPolylineVertexRecord {
  WorldPt point;
  uint8_t flags = 0;
  uint8_t kind = 0;
  double radius = 0;  // arc vertices: the arc's radius, 0 fitted to the corner
  WorldPt control;    // cubic vertices: the derived control point
};

struct TPolylineShape {
  std::vector<TPolylineVertexRecord> vertices;
  bool closed = false;

  int Count() const { return int(vertices.size()); }
  // The index brought into 0 .. count - 1.
  int Wrap(int index) const;
  // The kind, with the ends of an open polyline taken as corners.
  int EffectiveKind(int index) const;
  // The point that shapes the curve: the derived control point of a cubic
  // vertex, else the vertex point.
  WorldPt ControlPoint(int index) const;
};

// The shape of a polyline node (type 21); false (and an empty shape) for
// any other node. Cubic vertices get their derived control points.
bool ReadPolylineShape(ObjectHandle polyline, TPolylineShape* out);

// Brings the derived control points of cubic vertices up to date: each is
// set so that its curve passes through the vertex point, `passes` times over
// (neighbouring cubic vertices depend on each other).
void UpdateCubicVertices(TPolylineShape& shape, int passes);

// The calculated control points of an arc vertex: its centre, its two
// tangent points, its radius, the distance from the vertex to each tangent
// point and half the angle between its legs.
struct TCalcCntrlPt {
  WorldPt centre;
  WorldPt tangent1;
  WorldPt tangent2;
  double radius = 0;
  double tangentDistance = 0;
  double halfAngle = 0;
};

class TCalcCntrlPtCache {
 public:
  TCalcCntrlPtCache() = default;
  TCalcCntrlPtCache(const TCalcCntrlPtCache&) = delete;
  TCalcCntrlPtCache& operator=(const TCalcCntrlPtCache&) = delete;
  virtual ~TCalcCntrlPtCache() = default;
  virtual bool GetControlPoints(int16_t index, TCalcCntrlPt* out) const = 0;
  virtual void PutControlPoints(int16_t index, const TCalcCntrlPt& points) = 0;
  virtual void Clear() = 0;
};

// Two entries: an index already held is overwritten, otherwise the entry at
// the cursor, which then moves to the other one.
class TSimpleCalcCntrlPtCache : public TCalcCntrlPtCache {
 public:
  bool GetControlPoints(int16_t index, TCalcCntrlPt* out) const override;
  void PutControlPoints(int16_t index, const TCalcCntrlPt& points) override;
  void Clear() override;

  struct Entry {
    TCalcCntrlPt points;
    int16_t index = -1;
  };
  Entry fEntries[2];
  int16_t fCursor = 0;
};

// The control points of an arc vertex, from the cache when it holds them,
// else computed (and put into the cache). A vertex whose legs have no
// length or run straight on has both tangent points at the vertex.
TCalcCntrlPt ArcVertexControlPoints(const TPolylineShape& shape, int index, TCalcCntrlPtCache* cache);

// Where the curve of a vertex begins and ends: the vertex point for a
// corner, the tangent points of an arc, and for Bezier and cubic vertices
// the neighbouring corner or the midpoint of the leg to a curve neighbour.
WorldPt VertexCurveStart(const TPolylineShape& shape, int index, TCalcCntrlPtCache* cache);
WorldPt VertexCurveEnd(const TPolylineShape& shape, int index, TCalcCntrlPtCache* cache);
