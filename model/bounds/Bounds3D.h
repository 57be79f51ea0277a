// 3D bounds of objects: the stored 2D bounds of 3D objects as the current view
// shows them, the local 3D cube that some 3D types keep, an object's 3D
// extent in model coordinates, and the extent of the whole document.
//
// The stored 2D bounds (`fBounds`) of a 3D object are its outline projected
// into the current view (gCurrentViewSettings: its view matrix and projection
// kind), so they are recomputed whenever the object or the view changes.
// Projection kinds 0 (orthogonal) and 6 (top/plan) project point by point;
// the other kinds project edges, which ProjectSegmentToView clips at the eye.
#pragma once

#include "drawing/engine/ViewSettingsRecord.h"
#include "model/geometry/Transform.h"
#include "model/geometry/WorldGeometry.h"
#include "model/objects/NodeRecord.h"

#include <cstdint>

// Offsets of the fields this code reads from extrudes (24), sweeps (34) and
// multiple extrudes (38): their placement transform.
constexpr long kExtrudeTransformOffset = 144;

// ---------------------------------------------------------------------------
// Accumulators.

// Unites points into a view-plane rectangle. The first point sets the
// rectangle; later ones widen it.
struct ViewRectAccumulator {
  WorldRect rect;
  TransformMatrix view;
  bool first = true;

  // Starts with the current view's matrix.
  ViewRectAccumulator();
  explicit ViewRectAccumulator(const TransformMatrix& viewMatrix) : view(viewMatrix) {}

  void AddPoint(const WorldPt& p);
  // The point through the stored view matrix, then its x and y.
  void AddPoint3D(const WorldPt3& p);
  // The edge in view space: projected and clipped with the current view
  // settings' projection; both ends of what is visible are added.
  void AddEdge3D(const WorldPt3& p, const WorldPt3& q);
  // Model-space points: the 3D point, or the edge, through the view matrix
  // first, then projected.
  void AddModelEdge(const WorldPt3& p, const WorldPt3& q);
};

// Unites points and boxes into a box.
struct CubeAccumulator {
  WorldCube cube;
  bool first = true;

  void AddPoint(const WorldPt3& p);
  void AddCube(const WorldCube& c);
};

// ---------------------------------------------------------------------------
// Small geometry helpers.

// The view-plane rectangle of a local cube placed by the object transform
// and then viewed: in projection kinds 0 and 6 the bounds of the eight
// corners, in the other kinds the bounds of the visible parts of the twelve
// projected edges (empty when none is visible). An empty cube gives the
// empty rectangle.
void ProjectTransformedCubeToView(WorldRect& out, const WorldCube& cube, const TransformMatrix& objectTransform,
                                  const ViewSettingsRecord& view);

// The placement transform of an extrude, sweep or multiple extrude; false
// (identity) for any other node or one too short to hold it.
bool GetExtrudeTransform(ObjectHandle h, TransformMatrix& out);
// The stored local cube (`fBounds3D`); false when the node does not hold one.
bool GetNodeCube(ObjectHandle h, WorldCube& out);
bool SetNodeCube(ObjectHandle h, const WorldCube& cube);

// ---------------------------------------------------------------------------
// The operations.

// Recomputes and stores the object's 2D bounds for the current view, by node
// type: extrudes, sweeps and multiple extrudes from their local cube and
// transform; 3D polygons from their vertices (points in kinds 0 and 6, edges
// otherwise, the closing edge only when closed); meshes from their vertices;
// walls and slabs from the geometry their subsystems walk, walls also from
// the stored bounds of their inserts; CSG solids through their subsystem.
// Every other type stores the empty rectangle. Null does nothing.
void CalcObject3DBounds(ObjectHandle h);

// Recomputes and stores the local 3D cube of symbol definitions (their
// extrude-like, 3D polygon and mesh members), extrudes, sweeps and multiple
// extrudes (the points of their grids and of their members' grids; members
// of invisible classes add nothing), 3D polygons and meshes (their
// vertices). When nothing was added the stored cube is left as it was; other
// types are left alone.
void CalcContainer3DBounds(ObjectHandle h);

// CalcContainer3DBounds, then CalcObject3DBounds.
void Recalc3DBounds(ObjectHandle h);
// The same as a walker callback (ObjectWalkCallback); answers false (go on).
bool Recalc3DBoundsCallback(ObjectHandle h, void* unused);

// The object's 3D extent in model coordinates. Most types overwrite `cube`;
// objects lying on a working plane unite their points into what the caller
// passed (pass an empty cube). True when a cube was produced; false for null.
bool GetObjectWorldCube(ObjectHandle h, WorldCube& cube);

// The union of GetObjectWorldCube over the document's objects that have a 3D
// part (and symbols); members of groups are counted one by one. Answers how
// many objects were counted. A result that is not ordered on every axis
// becomes all zeros.
long CalcDocumentWorldCube(WorldCube& cube);

// ---------------------------------------------------------------------------
// Services of subsystems above the object model. An entry left null means the
// subsystem is not present; the bounds go on with the answer noted beside it.

using Point3DSink = void (*)(const WorldPt3& p, void* data);
using Point2DSink = void (*)(const WorldPt& p, void* data);

struct TBounds3DServices {
  // Walls and slabs: their 3D points (model space), and the end points of
  // their projected edges in the view plane. Null: nothing.
  void (*forEachWall3DPoint)(ObjectHandle wall, Point3DSink sink, void* data) = nullptr;
  void (*forEachWall3DEdge)(ObjectHandle wall, Point2DSink sink, void* data) = nullptr;
  void (*forEachSlab3DPoint)(ObjectHandle slab, Point3DSink sink, void* data) = nullptr;
  void (*forEachSlab3DEdge)(ObjectHandle slab, Point2DSink sink, void* data) = nullptr;
  // Reshape tools: on while a slab is reshaped interactively in 3D, and the
  // four points of its current outline then kept. Null: off.
  bool (*isInteractive3DReshape)() = nullptr;
  bool (*getSlabReshapeOutline)(WorldPt3 out[4]) = nullptr;
  // CSG solids: compute and store the solid's bounds. Null: nothing stored.
  void (*calcCSGBounds)(ObjectHandle solid) = nullptr;
  // Cubes of walls, slabs, lights, plug-in objects and design-layer section
  // viewports; false when there is none. Null: false.
  bool (*getWallCube)(ObjectHandle wall, WorldCube& cube) = nullptr;
  bool (*getSlabCube)(ObjectHandle slab, WorldCube& cube) = nullptr;
  bool (*getLightCube)(ObjectHandle light, WorldCube& cube) = nullptr;
  bool (*getParametricCube)(ObjectHandle object, WorldCube& cube) = nullptr;
  bool (*isDesignLayerSectionViewport)(ObjectHandle object) = nullptr;  // null: false
  bool (*getViewportCube)(ObjectHandle viewport, WorldCube& cube) = nullptr;
  // Layer links: the cube of the linked layer as placed; false when none.
  // Null: false.
  bool (*calcLayerLinkCube)(ObjectHandle link, WorldCube& cube) = nullptr;
  // Viewports: whether an object holds 3D geometry. Null: the object model's
  // own answer (ObjectHas3DPartDefault).
  bool (*objectHas3DPart)(ObjectHandle object, bool include) = nullptr;
  // Symbols: the definition of an instance. Null: the node its definition
  // reference names, when that is a symbol definition.
  ObjectHandle (*getInstanceDefinition)(ObjectHandle instance) = nullptr;
  // Planar bounds: the quad of a planar object in its plane; false when none.
  // Null: the stored 2D bounds as a quad.
  bool (*getObjectPlanarQuad)(ObjectHandle object, WorldQuad& quad) = nullptr;
  // Drawing engine: a point of a working plane in model space. Null: the
  // drawing engine's PlanarPointTo3DModelPoint.
  bool (*planarPointTo3DModelPoint)(int32_t planarRef, const WorldPt& p, WorldPt3* out) = nullptr;
  // Bounds of wall inserts: the purge scan and the object bounds refresh.
  // Null: no purge scan; the insert's stored bounds are used as they are.
  bool (*isPurgeScanActive)() = nullptr;
  void (*setPurgeScanMark)(ObjectHandle object, bool on) = nullptr;
  void (*recalcObjectBounds)(ObjectHandle object) = nullptr;
};
TBounds3DServices& Bounds3DServices();

// The object model's own answer to whether an object holds 3D geometry:
// types flagged 3D, groups and layer links by their members (bounded depth),
// symbols by their definition's kind (high byte of the 16-bit kind at 144:
// 1 in 3D space, 2 hybrid).
bool ObjectHas3DPartDefault(ObjectHandle object, bool include);
