// Operations on the vertex records of polylines and polygons: corners and
// the spans that start at them, the effective kind of a vertex, where a
// polyline's line-end markers sit and which way they point, points at a
// distance along a path, vertex counts of any object, the complexity of
// extrude and sweep profiles, and a few small object utilities.
//
// Polyline (type 21): a 16-bit vertex count at 90 and 36-byte vertex records
// from 92: the point (y, x) at 0, a flag byte at 16 (0x80: the span that
// starts at a corner; on the last vertex, the path runs on back to vertex 0),
// the kind at 17 (0 corner, 1, 2, 3 curve kinds), a second point (y, x) at 20
// that kind 2 uses. Polygons (5, 8) keep their count at 90 and 16-byte points
// from 92. Counts that the node cannot hold are cut to the records it holds.
#pragma once

#include "model/geometry/Transform.h"
#include "model/geometry/WorldGeometry.h"
#include "model/objects/ArcPolyline.h"
#include "model/objects/NodeRecord.h"

#include <cstdint>
#include <vector>

constexpr long kPolylineSecondPointOffset = 20;  // within a vertex record
constexpr long kPolygonPointSize = 16;
constexpr long kRoofEdgeCountOffset = 124;  // type 82, and the path object of a roof (83)

// The index brought into 0 .. count - 1; negative indexes count from the
// end. 0 for a count of 0 or less.
int WrapVertexIndex(int count, int index);
// The nearest corner (kind 0) at or before the index, going backwards
// cyclically; the index itself when a whole turn finds none; 0 for an index
// out of range.
int FindCornerAtOrBefore(ObjectHandle polyline, int index);
// Sets or clears flag 0x80 on the corner at or before the index and on every
// vertex after it up to the next corner.
void SetVertexSpanFlag(ObjectHandle polyline, int index, bool set);
// Sets or clears flag 0x80 of the last vertex; clearing also makes the first
// and the last vertex corners.
void SetLastVertexFlag(ObjectHandle polyline, bool set);
// True when a vertex has kind 1 or 2, or a polyline in the attached list has.
bool HasCurveVertices(ObjectHandle polyline);
bool HasAttachedPolyline(ObjectHandle node);
// The second point for kind 2, else the vertex point; the unset point for an
// index out of range.
WorldPt GetVertexPoint(ObjectHandle polyline, int index);
// A polyline is closed when it has vertices and its first or last vertex is
// not a corner or its last vertex carries flag 0x80.
bool IsPolylineClosed(ObjectHandle polyline);
// The vertex's kind; the first and last vertex of an open polyline answer 0.
int GetEffectiveVertexKind(ObjectHandle polyline, int index);
// Exchanges the vertex point and the second point of every kind-2 vertex.
void SwapKind2VertexPoints(ObjectHandle polyline);

// A line-end marker record as the marker code keeps it.
struct TMarkerRecord {
  int16_t style = 0;
  int16_t markerSize = 2048;  // 1/16384 inch
  uint8_t markerAngle = 15;
  uint8_t field1 = 0;
  uint8_t field2 = 0;
  uint8_t shown = 255;
  int16_t secondSize = 0;
};

// Where a polyline's line-end markers sit and which way they point. Angles in
// degrees; points mapped through the matrix when one is given. False for a
// node that is not a polyline with vertices.
bool GetPolylineMarkerGeometry(ObjectHandle polyline, double* startAngle, double* endAngle, WorldPt* startPoint,
                               WorldPt* endPoint, int16_t* firstIndex, int16_t* lastIndex,
                               const TransformMatrix* matrix);
// The path of a polyline as points: its curves cut up by the curve services
// when they are there, else its vertex points.
std::vector<WorldPt> PolylinePathPoints(ObjectHandle polyline);
// The point at a straight distance from one end of the polyline's path
// (measured from the reference point to the walked vertices); the unset point
// when the path runs out first or without a polyline.
WorldPt FindPointAlongPath(ObjectHandle polyline, double distance, bool fromEnd, const WorldPt& reference);

// The vertex count of polygons (5, 8), polylines (21) and 3D polygons (25),
// roof edges (82), roofs (83) through their path object, and path plug-in
// objects through their path; 0 for other objects.
int GetObjectVertexCount(ObjectHandle object);
// Grows a polygon by one point; false when the node cannot grow.
bool AppendPolygonVertex(ObjectHandle polygon, const WorldPt& point);

// Profile statistics of extrudes and sweeps.
struct TProfileStatistics {
  int32_t polylines = 0;
  int32_t kind2 = 0;
  int32_t kind1 = 0;
  int32_t kind3 = 0;
  int32_t corners = 0;
  int32_t polygons = 0;
  int32_t polygonVertices = 0;
  int32_t others = 0;
};
// Adds each vertex of the polyline to the counter of its kind.
void CountVertexKinds(TProfileStatistics& stats, ObjectHandle polyline);
// Fills the statistics of an extrude (24) or sweep (34) from its members.
void CollectProfileStatistics(TProfileStatistics& stats, ObjectHandle object);
int32_t ProfileWeightA(const TProfileStatistics& stats);
int32_t ProfileWeightB(const TProfileStatistics& stats);

// 1 for container types, else 0 (0xFF00 or 0xFF01 for negative types).
int HasContainerFlag(ObjectHandle node);
// Node offset of entry `index` of a keyed association record.
long KeyedEntryOffset(int index);

// Counts the objects of a list (not end nodes or placeholders); with option
// 0x0100 a wall with selected inserts counts as the number of its inserts.
int32_t CountObjects(ObjectHandle first, uint16_t options);
// Deletes every type-42 node in the object's attached list and, for
// containers, in the attached lists of its members at every depth, without
// undo; adds 4 to the counter for each.
void DeleteType42AuxNodes(ObjectHandle object, int32_t* counter);

// Walks a list: counts its objects (not end nodes or placeholders); of the
// selected ones, notes whether any is locked, keeps the last unlocked one,
// and tells whether all selected planar objects (types with plan graphics)
// share one working
// plane (0 and -1 both name the layer plane).
void CollectSelectedObjects(ObjectHandle first, int32_t* count, bool* hasLocked, bool* samePlane,
                            ObjectHandle* lastSelected);

// The number of undo levels: stored in the preferences cut to 0 .. 100 and
// handed to the current undo manager; fewer levels trim the undo list; going
// from some levels to none sets undo option 0, from none to some clears it
// and sets option 3.
constexpr int16_t kMaxUndoLevels = 100;
void SetUndoLevels(int levels);

// Record k (0, 1, ...) of the document's type-39 header node, asked for as
// -k: 180-byte records after a 58-byte header; null for a positive index,
// past the end, or without the node.
unsigned char* GetPaletteRecord(int index);

// The mark of a palette node (type 80): its class field holds 255 when set.
void SetPaletteNodeMark(ObjectHandle node, bool on);
bool IsPaletteNodeMarked(ObjectHandle node);

// A record's four order slots hold a permutation of 1 to 4. Setting slot k
// (1 to 4) to a value from 1 to 4 gives the slot that held the value the
// slot's old value; other slots or values change nothing.
void SetOrderSlot(uint8_t order[4], int slot, int value);
inline void SetOrderSlot1(uint8_t order[4], int value) { SetOrderSlot(order, 1, value); }
inline void SetOrderSlot2(uint8_t order[4], int value) { SetOrderSlot(order, 2, value); }
inline void SetOrderSlot3(uint8_t order[4], int value) { SetOrderSlot(order, 3, value); }
inline void SetOrderSlot4(uint8_t order[4], int value) { SetOrderSlot(order, 4, value); }

// Stores a 16-bit value at node offset 332 (334) when it is not negative;
// answers the value.
int16_t SetCurveField332(ObjectHandle node, int16_t value);
int16_t SetCurveField334(ObjectHandle node, int16_t value);
inline uint16_t ClearFlagBits3To7(uint16_t word) { return uint16_t(word & ~0x00F8u); }
inline bool IsType1To3(int value) { return value >= 1 && value <= 3; }
// The object's parent is a wall or round wall.
bool IsInWall(ObjectHandle object);

// Services of other subsystems. Null entries: the answer beside them.
struct TPolylineServices {
  // Curves: the path of a polyline as a polygon, curves cut into 64
  // segments each. Null: the vertex points.
  bool (*convertToPolygon)(ObjectHandle polyline, std::vector<WorldPt>& out) = nullptr;
  // Markers: the effective beginning and end markers of an object with a
  // marker record; false when it has none (the defaults then stand).
  bool (*getEffectiveMarkers)(ObjectHandle object, TMarkerRecord* begin, TMarkerRecord* end) = nullptr;
  // Roofs and path plug-in objects: their path object. Null: none.
  ObjectHandle (*getRoofPath)(ObjectHandle roof) = nullptr;
  ObjectHandle (*getPluginPath)(ObjectHandle plugin) = nullptr;
  // Walls: the selected inserts of a wall. Null: its selected members.
  int (*countSelectedWallInserts)(ObjectHandle wall) = nullptr;
  // Preferences and the undo manager: the stored number of undo levels,
  // storing it (and handing it to the current window's undo manager), and
  // trimming the undo list to it. Null: 0, nothing, nothing.
  int16_t (*getUndoLevels)() = nullptr;
  void (*storeUndoLevels)(int16_t levels) = nullptr;
  void (*trimUndoList)() = nullptr;
};

TPolylineServices& PolylineServices();
