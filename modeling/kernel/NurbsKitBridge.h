// Questions about the shape of a NURBS curve piece, and changes of its
// parametric form, answered by the NURBS kit: the piece is copied into a kit
// curve (its effective degree, control points and knots), the kit works on it
// and what comes back is copied into new pieces owned by the caller
// (NurbsCurvePiece::Free).
//
// A piece whose counts disagree, with fewer than two control points or an
// effective degree of 0, does not become a kit curve: every query on it
// answers false, null or 0.0.
#pragma once

#include "host/nurbs/Kit.h"
#include "model/geometry/NurbsCurvePiece.h"

// Copies the piece into a kit curve; false when the kit does not accept it.
bool GetKitCurve(const NurbsCurvePiece& piece, kit::KitCurve& curve);

// A new piece without fit points holding the kit curve; null when the curve
// is not one the kit accepts or memory is short.
NurbsCurvePiece* NewNurbsCurvePieceFromKitCurve(const kit::KitCurve& curve);
// Fills a piece of `capacity` bytes with the kit curve (no fit points); with
// fit points, keeps fit points 0..lastFit as well. False, nothing written,
// when the block is too small or the curve not acceptable.
bool SetNurbsCurvePieceFromKitCurve(NurbsCurvePiece* piece, size_t capacity, const kit::KitCurve& curve);
bool SetNurbsCurvePieceFromKitCurveWithFitPoints(NurbsCurvePiece* piece, size_t capacity,
                                                 const kit::KitCurve& curve, const WorldPt3* fitPoints,
                                                 int32_t lastFit);

bool EvaluateNurbsCurve(const NurbsCurvePiece& piece, double t, WorldPt3& point);
bool EvaluateNurbsCurveTangent(const NurbsCurvePiece& piece, double t, WorldPt3& point, WorldPt3& tangent);

// Closed: the ends meet within 1e-9 of the piece's extent (at least 1e-9).
bool IsNurbsCurveClosed(const NurbsCurvePiece& piece);
// Every control point within 1e-9 of the extent (at least 1e-9) of the first.
bool IsNurbsCurvePoint(const NurbsCurvePiece& piece);
bool IsNurbsCurveLinear(const NurbsCurvePiece& piece, double tolerance);
// On true, the point and unit normal of the plane; on false they are untouched.
bool IsNurbsCurvePlanar(const NurbsCurvePiece& piece, WorldPt3& point, WorldPt3& normal, double tolerance);

// Splits at t (snapped to the first knot closer than 1e-12) into two new
// pieces; false, no pieces, when t is not inside the curve.
bool SplitNurbsCurve(const NurbsCurvePiece& piece, double t, NurbsCurvePiece*& first, NurbsCurvePiece*& second);
NurbsCurvePiece* ElevateNurbsCurveDegree(const NurbsCurvePiece& piece, int count);
// Reverses the piece in place (its fit points too); false when the piece is
// not a kit curve.
bool ReverseNurbsCurve(NurbsCurvePiece& piece);
NurbsCurvePiece* NewReversedNurbsCurve(const NurbsCurvePiece& piece);

// World length of the whole piece, or between two parameters clamped to its
// interval (0.0 when the clamped start is not before the end).
double GetNurbsCurveLength(const NurbsCurvePiece& piece);
double GetNurbsCurveLengthBetween(const NurbsCurvePiece& piece, double t0, double t1);
// A size scale of the piece: the diagonal of its control points' box.
double GetNurbsCurveExtent(const NurbsCurvePiece& piece);
