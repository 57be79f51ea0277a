// Bounds of the objects whose extent comes from other objects: symbol
// definitions and their instances, containers bounded by their members,
// dimensions, layers and layer links; and the 3D extent of what a view
// rectangle shows.
#pragma once

#include "drawing/engine/ViewSettingsRecord.h"
#include "model/bounds/BoundsServices.h"
#include "model/geometry/Transform.h"
#include "model/geometry/WorldGeometry.h"
#include "model/objects/NodeRecord.h"

// Recomputes the members of a symbol definition (or plug-in object) in the
// plan, without plan rotation and with the identity view matrix, and stores
// the definition's rectangle and cube (a 2D-only definition gets the flat
// cube of its rectangle). The current view is put back, also on failure.
void CalcSymbolDefinitionBounds(ObjectHandle definition, TBoundsProgress* progress = nullptr);

// A symbol instance's bounds from its definition's, stored as its fBounds.
// False when the definition cannot be found.
bool CalcSymbolInstanceBounds(ObjectHandle instance, WorldRect& rect, bool& is3D, WorldCube& cube,
                              TBoundsProgress* progress = nullptr);

// The children's extent: R for the parts that lie in the view plane, the
// cube C of the 3D parts; parts that are neither count into R for groups, and
// for other containers only when no plane part was found. Nested groups store
// their own rectangle and cube on the way.
void CalcContainerChildrenBounds(ObjectHandle container, bool& has2D, bool& has3D, WorldRect& rect,
                                 WorldCube& cube);

// Recomputes every member with the calculator and stores the union of their
// view bounds (and, for groups, layers and plug-in objects, of their cubes).
void CalcContainerMembersBounds(ObjectHandle container, TBoundsProgress* progress = nullptr);

// A dimension's bounds: its parts' and its measure points'.
void CalcDimensionBounds(ObjectHandle dimension, TBoundsProgress* progress = nullptr);

// Options of CalcLayerBounds.
struct TLayerBoundsOptions {
  bool abortCheck = false;   // stop early when the user asks to interrupt
  bool lights = true;        // visible lights count
  bool query3D = true;       // the include flag of the 3D-part test
  bool planar2D = true;      // plane objects and arcs count with their view bounds
  bool planRecalc = false;   // planar objects are first recomputed in top/plan
};
// The layer's rectangle and cube from its objects' stored bounds; stored on
// success. False (the old bounds kept) when the abort check stopped it.
bool CalcLayerBounds(ObjectHandle layer, WorldCube& cube, WorldRect& rect, const TLayerBoundsOptions& options);

// What one of a layer's objects adds to the layer's rectangle and cube, as
// CalcLayerBounds counts it (nothing for an object that does not count).
void GetLayerObjectContribution(ObjectHandle object, const TLayerBoundsOptions& options, WorldRect& rect,
                                WorldCube& cube);

// A layer link's rectangle in the current view and its cube in the document.
// False when the current window does not show the link or it links to no
// layer.
bool CalcLayerLinkBounds(ObjectHandle link, WorldRect& rect, WorldCube& cube);

// The 3D extent of the members of a container that show inside the view
// rectangle Q of view V: T maps the members into the document, W maps view
// coordinates back. `found` is set when something was met; C grows.
void CollectViewRect3DBounds(ObjectHandle container, const TransformMatrix& t, const ViewSettingsRecord& v,
                             const TransformMatrix& w, const WorldRect& q, bool& found, WorldCube& c,
                             bool query3D = true);

// Recomputes every symbol whose definition's bounds depend on the instance:
// over the whole document, or over the list's children.
void RecalcBoundsOfSymbolsWithFlag(ObjectHandle list, bool wholeDocument);
