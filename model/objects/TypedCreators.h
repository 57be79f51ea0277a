// Creation of whole objects: CreateObject (a node with the document's current
// class and attributes) and the typed creators that build a complete line,
// rectangle, oval, rounded rectangle, polygon, arc, group, locus, layer link,
// arc-shaped polyline or colour table node, optionally insert it into the
// active container and answer its handle.
//
// Every creator allocates through NewObjectNode, applies the default
// attributes before it writes the type's own fields (so those win where they
// overlap), and answers a null handle (and false where it answers a flag)
// when memory is short; no partial node is left behind.
#pragma once

#include "drawing/curves/ArcGeometry.h"
#include "drawing/engine/PlanarMapping.h"
#include "model/attributes/AttributeServices.h"
#include "model/geometry/WorldGeometry.h"
#include "model/objects/NodeRecord.h"

#include <cstdint>

// Node sizes and the offsets of the fields the creators write.
constexpr long kLineNodeSize = 92;
constexpr long kLineStartOffset = 56;
constexpr long kLineEndOffset = 72;
constexpr long kRectNodeSize = 136;
constexpr long kOvalNodeSize = 136;
constexpr long kRoundRectNodeSize = 152;
constexpr long kPolygonFlagsOffset = 88;
constexpr long kPolygonCountOffset = 90;
constexpr long kPolygonVerticesOffset = 92;
constexpr long kPolygonVertexSize = 16;
constexpr long kArcNodeSize = 158;
constexpr long kLocus3DNodeSize = 78;
constexpr long kGroupNodeSize = 144;
constexpr long kLocusNodeSize = 72;
constexpr long kLocusPointOffset = 56;
constexpr long kLayerLinkNodeSize = 194;
constexpr long kLayerLinkTransformOffset = 88;
constexpr long kLayerLinkLayerOffset = 184;
constexpr long kColorTableNodeSize = 1576;
constexpr long kColorTableOffset = 40;  // 256 entries of red, green, blue (16 bits each)
constexpr int kColorTableEntries = 256;

// State bit that the line and group creators clear on their new object.
constexpr uint16_t kNodeStateCreationBit = 0x0200;

// Class reference that stands for the document's active class.
constexpr int32_t kActiveClass = -1;

// Document-wide byte that the selection-creating line and polygon creators
// raise while they run; other subsystems read it.
extern uint8_t gObjectCreationFlag;

// Calls into other subsystems that creation needs. An entry left null means
// the subsystem is not present; creation goes on with the answer noted
// beside it. The drawing engine's entries start installed.
struct TCreationHooks {
  // Tool settings: when the document's current start or end marker is in
  // use, give the object a marker record with both markers (null: no markers).
  void (*applyCurrentMarkers)(ObjectHandle object) = nullptr;
  // Tool settings: the marker update of a new polygon (null: nothing).
  void (*updateNewObjectMarkers)(ObjectHandle object) = nullptr;
  // Drawing engine: fit a newly inserted object to the plane of the container
  // it went into (null: nothing).
  void (*getContainerPlanarTransform)(ObjectHandle object) = &AssignPlanarRefForInsertedObject;
  // Drawing engine: the planar reference that new objects get; false when
  // there is none (null: none).
  bool (*getPlanarRefForNewObject)(int32_t* planarRef) = [](int32_t* planarRef) {
    return GetPlanarRefForNewObject(nullptr, planarRef);
  };
  // Document option: rounded-rectangle corners in proportion (null: off).
  bool (*isProportionalCornersOn)() = nullptr;
};
TCreationHooks& CreationHooks();

// NewObjectNode, then the default attributes of the class (kActiveClass: the
// active class) for nodes of 56 bytes or more.
void CreateObject(long size, int type, bool selected, ObjectHandle* out, int32_t classRef);

// Lines. False (and a null handle) when the points do not differ or memory
// is short.
bool CreateLineObject(ObjectHandle* out, const WorldPt& start, const WorldPt& end, int32_t classRef,
                      bool markers);
// With the creation flag raised for the call, and markers.
bool CreateLineObjectFlagged(ObjectHandle* out, const WorldPt& start, const WorldPt& end, int32_t classRef);
// As CreateLineObjectFlagged in the active class, inserted into the active
// container.
bool CreateLineObjectInserted(ObjectHandle* out, const WorldPt& start, const WorldPt& end);

// Rotated boxes: origin corner, direction of the width edge, width and
// height. With `planar` the box handler recalculates the stored bounds as
// the view shows the box (TRectangularObjectHandler::RecalculateBounds);
// else they are the rectangle from the origin over width and height.
void CreateRectObject(ObjectHandle* out, const WorldPt& origin, const WorldPt& direction, double width,
                      double height, int32_t classRef, bool insert, bool planar, bool selected);
void CreateOvalObject(ObjectHandle* out, const WorldPt& origin, const WorldPt& direction, double width,
                      double height, int32_t classRef, bool insert, bool planar, bool selected);
// Corner sizes are diameters along the width and along the height. With
// `autoCorners` they are a third of the box's width and height (both the
// smaller one while proportional corners are on); each is limited to the box.
void CreateRoundRectObject(ObjectHandle* out, const WorldPt& origin, const WorldPt& direction, double width,
                           double height, int32_t classRef, bool insert, bool planar, bool selected,
                           double cornerWidth, double cornerHeight, bool autoCorners);
void CreateRectObjectInserted(ObjectHandle* out, const WorldPt& origin, const WorldPt& direction, double width,
                              double height, int32_t classRef, bool planar, bool selected);
void CreateOvalObjectInserted(ObjectHandle* out, const WorldPt& origin, const WorldPt& direction, double width,
                              double height, int32_t classRef, bool planar, bool selected);
void CreateRoundRectObjectInserted(ObjectHandle* out, const WorldPt& origin, const WorldPt& direction,
                                   double width, double height, int32_t classRef, bool planar, bool selected,
                                   double cornerWidth, double cornerHeight, bool autoCorners);
// From an axis-aligned rectangle (width and height 0 for an empty one); the
// rectangle becomes the stored bounds.
void CreateRectObjectFromBounds(ObjectHandle* out, const WorldRect& r, int32_t classRef, bool insert,
                                bool planar, bool selected);
void CreateOvalObjectFromBounds(ObjectHandle* out, const WorldRect& r, int32_t classRef, bool insert,
                                bool planar, bool selected);
void CreateRoundRectObjectFromBounds(ObjectHandle* out, const WorldRect& r, int32_t classRef, bool insert,
                                     bool planar, bool selected, double cornerWidth, double cornerHeight,
                                     bool autoCorners);

// A polygon with room for `count` vertices (a negative count counts as 0);
// the caller writes the vertices.
void CreatePolygonObject(ObjectHandle* out, int count, bool insert, bool markers, bool selected,
                         int32_t classRef);

// An arc node in the active class with the current markers; the caller sets
// its arc.
void CreateArcObject(ObjectHandle* out, bool insert);
// CreateArcObject, then the arc with its bounds; a full circle loses the
// marker record it was given. A null handle (and no node left behind) when
// the arc is not valid.
void CreateArcObjectDefined(ObjectHandle* out, bool insert, const ArcGeometry& arc);
// A quarter of the ellipse whose quarter box is `box`. Quadrant 1 is the
// upper-right quarter (0 to 90 degrees, the ellipse's centre at the box's
// bottom-left corner), 2 the upper-left (centre bottom-right), 3 the
// lower-left (centre top-right), 4 the lower-right (centre top-left). A
// square box gives an arc node, any other an arc-shaped polyline. Either gets
// the planar reference for new objects and the current markers. Null for a
// quadrant outside 1 to 4 or a box that makes no arc.
void CreateArcFromBox(ObjectHandle* out, int quadrant, const WorldRect& box, bool insert);

// A group with its end node, standard colours, line style 2 and no fill.
void CreateGroupObject(ObjectHandle* out, ObjectHandle* outEndNode, const WorldRect& bounds, int32_t classRef,
                       bool selected);

void CreateLocusObject(ObjectHandle* out, bool selected, const WorldPt& point);
ObjectHandle CreateLocus3DObject(const WorldPt3& point, bool selected);
void CreateLocus3DObjectInserted(ObjectHandle* out, const WorldPt3& point);

// A locked layer link to the layer with the identity transform.
ObjectHandle CreateLayerLinkObject(ObjectHandle layer);

// CreateArcPolyline with steps of at most 30 degrees, then the active class
// and the document's current attributes; inserted when asked.
ObjectHandle CreateArcPolylineWithDefaults(const WorldRect& rect, double startAngle, double sweep, bool selected,
                                           bool insert);

// A polyline of the rounded rectangle's outline (the 20 vertices of its
// corners and edges, or its 4 corners when a corner diameter is 0) for the
// given bounds and corner diameters (x horizontal, y vertical), in the
// rounded rectangle's working plane. Null for any other node or when memory
// is short.
ObjectHandle CreateRoundRectPolyline(ObjectHandle roundRect, const WorldRect& bounds, const WorldPt& diameters,
                                     bool selected);

// Colour table node. A non-standard one is locked and carries 255 in its
// class field; the table comes from colour lookup table resource 1009 for
// those, 1008 for standard ones. Entries the resource lacks stay 0.
ObjectHandle CreateColorTableNode(bool standard);
// The colour table node of the document's attached list; a standard one is
// made and appended when there is none.
ObjectHandle GetOrCreateColorTableNode(ObjectHandle documentHeader);
