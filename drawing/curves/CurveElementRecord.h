// The plain-record form of one curve: its geometry by type code, its bounds
// and the code. Copied bytewise, kept in arrays, and passed where a curve's
// class does not matter (snapping, intersections against a record, curve
// pieces).
#pragma once

#include "drawing/curves/Curves.h"

#include <cstdint>

struct CurveElementRecord {
  // Geometry by type code: a segment's two points; a Bezier's three control
  // points; an arc record; an elliptical arc's centre, radii and angles.
  WorldPt fStart{kUnsetCoord, kUnsetCoord}, fEnd{kUnsetCoord, kUnsetCoord};
  WorldPt fP0{kUnsetCoord, kUnsetCoord}, fP1{kUnsetCoord, kUnsetCoord}, fP2{kUnsetCoord, kUnsetCoord};
  ArcGeometry fArc;
  WorldPt fCenter{kUnsetCoord, kUnsetCoord}, fRadii{kUnsetCoord, kUnsetCoord};
  double fStartAngle = 0, fSweepAngle = 0;
  // The curve's bounds; all 1e100 in a fresh record.
  WorldRect fBounds{kUnsetCoord, kUnsetCoord, kUnsetCoord, kUnsetCoord};
  uint8_t fType = kCurveNone;

  CurveElementRecord() = default;
  CurveElementRecord(const CurveElementRecord&) = default;
  CurveElementRecord& operator=(const CurveElementRecord&) = default;

  void SetFromCurve(const TCurve& curve);
  void CopyGeometryFrom(const CurveElementRecord& other);

  WorldPt GetStartPoint() const;
  WorldPt GetEndPoint() const;
  WorldPt GetPointAt(double t) const;
  WorldPt GetTangentAt(double t) const;
  bool GetParameterOfPoint(const WorldPt& point, double* t) const;
  void RecomputeBounds();
  bool IsNearlyEqual(const CurveElementRecord& other) const;

  void Scale(double factor);
  // A line, arc, elliptical-arc or polyline object of the curve, selected or
  // not; null when it cannot be made.
  ObjectHandle CreateObject(bool select) const;
};

CurveElementRecord MakeCurveElementRecord(const TCurve& curve);

// A curve piece: the record and what the piece operations keep about it.
struct CurvePieceRecord : CurveElementRecord {
  int16_t fSourceType = -1;
  uint8_t fIsRemoved = 0;
  uint8_t fStartAtCrossing = 0;
  uint8_t fEndAtCrossing = 0;
  uint8_t fIsVisible = 1;
  int32_t fEndSideLink = -1;
  int32_t fStartSideLink = -1;
  uint8_t fIsForward = 1;

  CurvePieceRecord() = default;
  CurvePieceRecord(const CurvePieceRecord&) = default;
  CurvePieceRecord& operator=(const CurvePieceRecord&) = default;

  void SetFromCurve(const TCurve& curve);
  // The part of the piece's curve between the parameters.
  static CurvePieceRecord MakeSubPiece(const CurvePieceRecord& piece, double t0, double t1);
};
