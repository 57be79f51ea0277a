// Arc objects (node type 6, 158 bytes): the arc's ArcGeometry is stored at
// offset 92 and the node's stored bounds always hold the arc's extent with
// its centre.
#pragma once

#include "drawing/curves/ArcGeometry.h"
#include "model/objects/NodeRecord.h"

constexpr long kArcGeometryOffset = 92;

// Calls into the tool settings that arc objects need. An entry left null
// means the tool settings are not present; the answer noted beside it holds.
struct TArcObjectHooks {
  // Drops the object's marker record where it carries nothing: markers equal
  // to the defaults, or any markers on a full circle (null: a full circle
  // loses its marker record, any other arc keeps it).
  void (*dropRedundantMarkerRecord)(ObjectHandle object) = nullptr;
};
TArcObjectHooks& ArcObjectHooks();

// Copies a valid arc into an arc node. With `update` the node is brought in
// step with the new arc: its marker record is dropped where it is redundant
// (see TArcObjectHooks), then the stored bounds are recomputed. False, and
// nothing changed, for an arc that is not valid or a node that is not an arc
// node large enough for the record.
bool SetArcObjectDefinition(ObjectHandle arcNode, const ArcGeometry& arc, bool update);
// The arc stored in an arc node; false for any other node.
bool GetArcObjectDefinition(ObjectHandle arcNode, ArcGeometry* out);
// The extent of the node's arc (with its centre when asked) as the view
// shows it: under plan rotation, or carried from its working plane into the
// view for an object that needs the planar projection. The empty rectangle
// when the node holds no valid arc.
WorldRect GetArcObjectBounds(ObjectHandle arcNode, bool includeCenter);

// Moves, scales about a point and transforms the node's arc; on success the
// stored bounds follow. A failed record operation changes nothing. A
// mirroring transform swaps the beginning and end markers, so that each
// stays at its geometric end.
bool TranslateArcObject(ObjectHandle arcNode, const WorldPt& offset);
bool ScaleArcObject(ObjectHandle arcNode, const WorldPt& origin, double sx, double sy);
bool TransformArcObject(ObjectHandle arcNode, const TransformMatrix& m);
// The point's direction lies in the sweep and the point lies within three
// screen pixels of the arc's circle.
bool IsPointOnArcObjectEdge(ObjectHandle arcNode, const WorldPt& p);
// Pick test: within the sweep, near the rim of a hollow arc, or inside the
// pie of a filled one. The tolerance defaults to three screen pixels (null).
bool IsPointInArcObject(ObjectHandle arcNode, const WorldPt& p, const double* tolerance = nullptr);

// Where the arc's line-end markers sit: the angles (degrees, clockwise from
// north) at which they point and the points they sit on (the arc's end,
// then its start: the markers run clockwise), through the transform when one
// is given. Outputs are left alone for an arc that shows no width or sweep.
void GetArcMarkerAngles(ObjectHandle arcNode, double* startAngle, double* endAngle, WorldPt* startPoint,
                        WorldPt* endPoint, const TransformMatrix* transform = nullptr);

// Turns the object, in place, into the polyline of the elliptical arc of the
// rectangle from the start angle over the sweep (radians); the object keeps
// its header, links and attributes. False, the object unchanged, when the
// polyline has fewer than three vertices or memory is short.
bool ConvertArcObjectToPolyline(ObjectHandle* object, const WorldRect& rect, double startAngle, double sweep);
// Turns an oval whose half sizes differ by at most 3 units into a full-circle
// arc object, in place, starting at its rightmost point; it keeps its
// header, attributes and attached records. False, the oval unchanged,
// otherwise.
bool ConvertCircularOvalToArcObject(ObjectHandle* oval);

// A new block holding the text's bytes without the terminator.
void NewHandleFromCString(const char* text, Handle* out);
