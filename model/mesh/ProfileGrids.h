// Point grids of swept objects.
//
// Extrudes, multiple extrudes and sweeps keep their 2D profiles as members;
// their 3D shape is a point grid (a `ProfileGrid` record, node type 42)
// attached to the object or to its profile members, built by extruding or
// revolving each profile polygon. Drawing, snapping, bounds, rendering and
// conversion read the grids through the walkers here: points, edges and
// faces (quads or triangles, with end caps) handed to face consumers.
#pragma once

#include "model/geometry/Transform.h"
#include "model/geometry/WorldGeometry.h"
#include "model/objects/NodeRecord.h"

#include <cstdint>

// Node type of a grid record.
constexpr int kProfileGridNode = 42;

// Grid record layout (file-format offsets).
constexpr long kGridFlagsOffset = 58;
constexpr long kGridRowsOffset = 60;
constexpr long kGridColumnsOffset = 62;
constexpr long kGridPointsOffset = 64;
constexpr long kGridPointSize = 24;
// The largest grid that is built unless the caller forces it.
constexpr long kMaxGridBytes = 720024;

enum : uint16_t {
  kGridClosed = 0x0800,  // the last row connects back to the first
  kGridCapped = 0x0400,  // the first and last columns are closed by caps
};

// Offsets of the fields read from sweeps (34) and extrudes (24, 38).
constexpr long kSweepAxialOffsetOffset = 244;
constexpr long kSweepPitchOffset = 260;
constexpr long kSweepSegmentAngleOffset = 268;
constexpr long kSweepStartAngleOffset = 276;
constexpr long kSweepArcAngleOffset = 284;
constexpr long kExtrudeFirstHeightOffset = 244;
constexpr long kExtrudeSecondHeightOffset = 252;

// The size of a grid of rows x columns points; -1 when either is negative or
// the product does not fit.
long GridByteSize(long rows, long columns);

// A grid's shape: rows, columns and flags as stored, cut to the points the
// record really holds (rows x columns never exceeds them).
struct GridShape {
  int rows = 0;
  int columns = 0;
  uint16_t flags = 0;
};
// False when the handle is no usable grid record.
bool GetGridShape(ObjectHandle grid, GridShape& shape);
// The point (row, column); false outside the grid.
bool GetGridPoint(ObjectHandle grid, int row, int column, WorldPt3& out);
bool SetGridPoint(ObjectHandle grid, int row, int column, const WorldPt3& p);
// A new grid record of rows x columns zero points, not attached; null when
// memory is short or the size is not valid.
ObjectHandle NewGridRecord(int rows, int columns);

// --- sweep parameters -------------------------------------------------------

// The parameters of one sweep grid build.
struct SweepGridParams {
  double angleStep = 0;   // degrees per column
  double stepValue = 0;   // the step as stored (same as angleStep)
  double currentRise = 0;
  double totalRise = 0;
  double startAngle = 0;
  double arcAngle = 0;
  double zOffset = 0;     // the sweep's axial offset
  double axisOffset = 0;  // x of the axis in the profile plane
  int32_t columns = 0;
};

// Fills the record for the sweep with the angle step. False for a step of 0
// or more than 3600 steps; otherwise whether the sweep's profile list gave
// bounds (the axis offset comes from them).
bool SetSweepGridParameters(SweepGridParams& params, ObjectHandle sweep, double angleStep);
// Revolves the profile polygon (node type 5) into a rows x columns grid
// attached first to the owner's attached list. False, nothing attached, when
// the grid would exceed kMaxGridBytes (unless forced) or memory is short.
bool BuildSweepGrid(int32_t columns, const SweepGridParams& params, ObjectHandle profile, ObjectHandle owner,
                    bool force);
// Extrudes the profile polygon between the two heights.
bool BuildExtrudeGrid(double firstHeight, double secondHeight, ObjectHandle profile, ObjectHandle owner, bool force);

// A profile point list for FillGridColumnFromProfile.
struct GridProfilePoints {
  const WorldPt* points = nullptr;
  int count = 0;
};
// Fills column *columnCounter (then raises it) from the profile, repeating
// profile points so that every row gets one; z = column x step + base.
void FillGridColumnFromProfile(ObjectHandle grid, const GridProfilePoints& profile, int* columnCounter, double step,
                               double base);

// A closed 4-vertex polygon (type 5) of the corners of the object's 2D bounds
// (four zero points for empty bounds); null when memory is short.
ObjectHandle MakeBoundsPolygon(ObjectHandle object);

// Coarsens a sweep's segmentation: snaps the count, then halves it or rounds
// the angle step up by the table of limits. False when nothing can be
// coarsened (count 4 with a step of 90 or more).
bool AdjustSweepSegmentation(int16_t* count, double* angleStep);

// The profile bounds of a list (the list's own nodes): united 2D bounds of
// the basic 2D shapes and groups, the bounds of their planar quad where their
// plane needs the projection; a locus sets the axis offset, else the rect's
// left. While the plan is rotated the bounds are taken unrotated. True when
// any object contributed.
bool GetProfileBounds(ObjectHandle list, WorldRect& rect, double& offset);
// Types 2 to 6, 8, 13 and 21.
bool IsBasic2DShapeType(int type);

// --- walkers ------------------------------------------------------------------

// Consumers answer true to stop the walk.
using GridPointConsumer = bool (*)(const WorldPt3& p, void* data);
using GridSegmentConsumer = bool (*)(const WorldPt3& a, const WorldPt3& b, void* data);
using Grid2DSegmentConsumer = bool (*)(const WorldPt& a, const WorldPt& b, void* data);

// A copy of the grid record with every point mapped; null when memory is
// short.
ObjectHandle TransformedGridCopy(const TransformMatrix& m, ObjectHandle grid);
// Every point in row order; true when the consumer stopped.
bool ForEachGridPoint(ObjectHandle grid, GridPointConsumer consumer, void* data);
// Edges along each row, then along each column, then (closed grids) from the
// last row back to the first.
bool ForEachGridEdge(ObjectHandle grid, GridSegmentConsumer consumer, void* data);
// The edges of the grid mapped by the matrix, projected into the current
// view; false also when the copy cannot be made.
bool ForEachProjectedGridEdge(const TransformMatrix& m, ObjectHandle grid, Grid2DSegmentConsumer consumer,
                              void* data);

// Face consumers: begin (corner count, visible), vertex (point, edge visible),
// end. Each answers true to stop.
struct GridFaceConsumers {
  bool (*begin)(int cornerCount, bool visible, void* data) = nullptr;
  bool (*vertex)(const WorldPt3& p, bool edgeVisible, void* data) = nullptr;
  bool (*end)(void* data) = nullptr;
  void* data = nullptr;
};
// Show-all-edges switch: every cell edge is marked visible.
extern uint8_t gShowAllGridEdges;
// Every cell as a quad (planar) or triangles (degenerate or twisted), then
// the closing cells of a closed grid and the caps of a capped one. 1 when all
// faces were emitted, 0 when a consumer stopped.
int ForEachGridFace(const GridFaceConsumers& consumers, ObjectHandle grid);

// The grid records attached to the object, then those of its members at every
// depth. True when the consumer stopped.
using GridRecordConsumer = bool (*)(ObjectHandle grid, void* data);
bool ForEachAttachedGrid(ObjectHandle object, GridRecordConsumer consumer, void* data);

// Every face member (type 41) of a mesh in member order.
using MeshFaceConsumer = bool (*)(ObjectHandle face, ObjectHandle mesh, void* data);
bool ForEachMeshFaceMember(ObjectHandle mesh, MeshFaceConsumer consumer, void* data);
// Every vertex of a mesh, or with all false only those the join wrote.
bool ForEachMeshVertex(GridPointConsumer consumer, ObjectHandle mesh, bool all, void* data);

// --- face consumers into objects -------------------------------------------------

// Into mesh faces of `mesh`.
struct MeshFaceSink {
  ObjectHandle mesh = nullptr;
  ObjectHandle face = nullptr;
};
GridFaceConsumers MeshFaceConsumers(MeshFaceSink& sink);

// A new render polygon (type 67) with room for n corners; null when memory
// is short.
ObjectHandle CreateRenderPolygon(int cornerCount);
constexpr long kRenderPolygonVerticesOffset = 206;
constexpr long kRenderPolygonVertexSize = 28;
constexpr long kRenderPolygonSourceRefOffset = 172;
constexpr long kRenderPolygonDestRefOffset = 176;

// Into render polygons linked into *list, with the source's attributes.
struct RenderPolygonSink {
  ObjectHandle* list = nullptr;
  ObjectHandle source = nullptr;
  int32_t sourceRef = 0;
  int32_t destRef = 0;
  ObjectHandle current = nullptr;
};
GridFaceConsumers RenderPolygonConsumers(RenderPolygonSink& sink);
