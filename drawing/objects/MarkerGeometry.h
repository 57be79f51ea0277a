// End markers (arrowheads and their kin) at the ends of lines, arcs,
// polylines and polygons: the point set of a marker at one end, its outline
// as a polyline node, and the trimming of a shape's frame so that it stops
// at a filled marker's base instead of running through it.
//
// Marker record fields as the object model names them: `style` (bits 0-6
// the kind, 7-9 the sub-style, 10-12 the variant, 13-14 the openness code,
// 15 reversed), `markerSize` (the length, 1/16384 inch), `markerAngle`
// (whole degrees), `field1` (the thickness basis, its low 4 bits), `field2`
// (the own thickness), `shown` (1 shown) and `secondSize` (the width).
#pragma once

#include "model/geometry/WorldGeometry.h"
#include "model/objects/NodeRecord.h"
#include "model/objects/PolylineVertices.h"

#include <array>
#include <cstdint>

class TDrawSegType;

// The 34 points of a marker at one end; point k is entry k.
using TMarkerPointSet = std::array<WorldPt, 34>;
constexpr int kMarkerPointCount = 34;

// Parts of the style word.
inline int MarkerKind(int16_t style) { return style & 0x7F; }
inline int MarkerVariant(int16_t style) { return (style >> 10) & 7; }
inline uint16_t MarkerOpenness(int16_t style) { return uint16_t(style) & 0x6000; }
inline bool MarkerReversed(int16_t style) { return (uint16_t(style) & 0x8000) != 0; }

// The sine of an angle in degrees from a table of whole-degree sines,
// interpolated linearly between whole degrees.
double SinDegTable(double degrees);

// Fills the point set of a marker whose tip is (tipY, tipX): length d, angle
// alpha (degrees), width w (world lengths) and line angle L (degrees; the
// direction -L points from the tip back along the line).
void ComputeMarkerGeometry(TMarkerPointSet& points, double tipY, double tipX, int16_t style, double d, double alpha,
                           double w, double L);

// The two-pass flag of the marker drawing: which stroke of a two-stroke
// marker (kind 12) is drawn.
extern bool gMarkerSecondStrokePass;

// The marker's outline as a new free polyline node (the caller owns it);
// null for a kind above 12 or when memory is short. A pass selector whose
// low 16 bits are not 0 sets the two-pass flag to (selector == 1) for the
// call.
ObjectHandle BuildMarkerPolyline(const TMarkerPointSet& points, int16_t style, int32_t passSelector);

// Whether the object has a shown marker that may trim its frame (never in
// feedback and highlight drawing, modes 14 and 17).
bool HasMarkerToTrim(ObjectHandle object);

// Replaces `end` by the point where this marker trims the shape; false (end
// untouched) when it does not trim. The view test takes the drawable area.
bool ChooseMarkerTrimPoint(const TMarkerRecord& marker, const TMarkerPointSet& points, WorldPt& end,
                           int32_t planarRef);

// A marker length or width in page units (1/16384 inch) as a world length.
double MarkerLengthToWorld(int16_t pageUnits);

// The line angle L of a marker at an end whose outward direction (away
// from the shape) has the given angle in degrees.
inline double MarkerLineAngle(double outwardDegrees) { return 180.0 - outwardDegrees; }

// Trims a line drawer's end points (after SetupEndPoints) at its markers.
void AdjustLineEndsForMarkers(TDrawSegType& segment);

// A free copy of a polyline or polygon whose marked ends are moved to their
// trim points, or null when no end is trimmed; the caller deletes the copy.
// A polyline's end is cut where its path first lies as far from the end
// vertex as the trim point: the vertices the cut passes go, a curve the cut
// falls in (Bezier, cubic or arc vertex) keeps the rest of the same curve,
// and corners are put in where the curves beyond would otherwise change. A
// polygon loses the vertices the trim passes.
ObjectHandle MakeMarkerTrimmedPolyline(ObjectHandle polyline);
ObjectHandle MakeMarkerTrimmedPolygon(ObjectHandle polygon);

// One curved span of a polyline's path: a quadratic Bezier from `start` over
// `control` to `end` (Bezier and cubic vertices), or with `arc` the circular
// arc of `radius` about `centre` from `start` to `end` (arc vertices, less
// than half a turn), whose tangents at its ends meet at `control`.
struct TCurveSpan {
  bool arc = false;
  WorldPt start, control, end;
  WorldPt centre;
  double radius = 0;
};
// Cuts the span at its first point that lies as far from `origin` as `at`
// does: `start` becomes that point and `control` the control point of the
// rest of the same curve (for an arc, the meeting point of the tangents at
// the cut and at `end`). False, with nothing changed, when the span never
// gets that far from `origin` (the cut's parameter would lie outside 0..1).
bool CutCurveSegmentAtPoint(TCurveSpan& span, const WorldPt& origin, const WorldPt& at);
// The same for an arc: its ends turned to the directions of the trim points.
ObjectHandle MakeMarkerTrimmedArc(ObjectHandle arc);
