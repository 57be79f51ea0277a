// Object-level plane geometry shared across the program: the 2D extent of an
// object as drawn, its reference centre, the bounds of polygon objects and
// the model rectangle they keep as tagged data, the decomposition of a
// transform into an angle and mirror flags, the signed area of an outline
// and the angle between two directions.
#pragma once

#include "model/geometry/Transform.h"
#include "model/geometry/WorldGeometry.h"
#include "model/objects/NodeRecord.h"
#include "model/objects/PolylineVertices.h"

// The object's model rectangle (tagged data "modl": left, top, right,
// bottom): false when it has none.
bool GetObjectModelRect(ObjectHandle object, WorldRect* out);
// Writes it, creating the record when missing. With `withUndo` the change is
// recorded in the current undo event first.
bool SetObjectModelRect(ObjectHandle object, const WorldRect& rect, bool withUndo);

// The extent of lines, box-like objects, arcs and loci as the view shows
// them; false and the empty rectangle for other objects.
bool GetObjectExtent2D(ObjectHandle object, WorldRect* out);
// Line midpoint, arc centre, locus point, or the centre of a box-like
// object's stored rectangle taken back into the object's own plane.
WorldPt GetObjectCenterPoint(ObjectHandle object);
// The bounds of a polygon or freehand object's vertices, mapped to the view
// unless `raw`; with `store`, kept as the stored bounds and the model
// rectangle (unmapped) as well.
WorldRect GetPolyObjectBounds(ObjectHandle object, bool raw, bool store);

// The first attached node of type 82, or null.
ObjectHandle FindAttachedType82(ObjectHandle object);

// The rectangle a line-end marker covers at the tip, pointing along the
// angle (degrees), in world units of the current document and layer scale.
WorldRect GetMarkerBounds(const WorldPt& tip, double angle, const TMarkerRecord& marker);
// The rectangles of an object's shown markers (lines, arcs and polylines);
// false, both left alone, when it has no marker record.
bool GetObjectMarkerBounds(ObjectHandle object, WorldRect* beginRect, WorldRect* endRect);

// Angle (degrees) and mirror flags of a transform's plan part.
void MatrixToAngleAndFlips(const TransformMatrix& m, double* angle, bool* flipHorizontal, bool* flipVertical);

// The fields of an angular dimension that its angles come from; the
// dimension code reads them from its node.
struct TAngularDimensionFields {
  WorldPt first, second;  // the two measured points
  WorldPt centre;         // the top-left corner of the dimension's rectangle
  uint8_t flags = 0;      // 0x40: the sweep within a half turn either way; 0x80: text at half the sweep
  double textAngle = 0;   // the stored text angle (degrees)
};
// The start angle and sweep (degrees) of an angular dimension, and the
// direction of its text (a canonical unit vector).
void AngularDimensionAngles(const TAngularDimensionFields& dimension, double* sweep, double* start,
                            WorldPt* direction);

// Twice the signed area of an outline of `count` vertices (index from 0),
// positive counter-clockwise; 0 for fewer than three.
using OutlineVertexFn = bool (*)(WorldPt* out, ObjectHandle object, int index);
double OutlineSignedArea(OutlineVertexFn vertex, ObjectHandle object, int count);
bool PolygonVertexFromZero(WorldPt* out, ObjectHandle polygon, int index);
// 0 counter-clockwise, -1 clockwise, 1 without area.
int OutlineOrientationSign(ObjectHandle polygon);
// Degrees in [0, 360) from the direction O-B to the direction O-A.
double AngleBetweenDirections(const WorldPt& origin, const WorldPt& first, const WorldPt& second);
