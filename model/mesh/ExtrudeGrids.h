// Extrude and sweep grids and geometry extraction.
//
// Extrudes (24), sweeps (34) and multiple extrudes (38) keep their 2D
// profiles as members and their 3D shape as point grids attached to the
// profiles (or, for multiple extrudes, to the object). This code decides when
// grids are built and walks them, and 3D polygons and meshes, for one of the
// extraction kinds: drawing the wire frame, generating 3D polygons, building
// a mesh, or making render polygons; the generated objects go into
// gGeneratedObjects (Polygon3D.h).
#pragma once

#include "model/mesh/ProfileGrids.h"
#include "model/objects/NodeRecord.h"

#include <cstdint>

// Extraction kinds.
enum : int16_t {
  kExtractDraw = 1,          // draw the wire frame on the current pad
  kExtractPolygons = 2,      // 3D polygons with the source's attributes
  kExtractPolygons3 = 3,     // the same
  kExtractMesh = 5,          // the faces of one mesh
  kExtractGridsOnly = 9,     // only build the grids
  kExtractRender = 16,       // render polygons
};

// The record that travels through one extraction.
struct ExtractionContext {
  ObjectHandle object = nullptr;
  ObjectHandle destination = nullptr;
  int16_t kind = 0;
  bool highlight = false;
  bool gridsBuilt = false;
  bool recordReferences = false;
  SweepGridParams sweep;
};

// The public entry. Nothing for a null object; unless anyPlace, nothing when
// the object's stored bounds are off the visible area. The destination and
// the reference flag are used by the render kind.
void ExtractObjectGeometry(ObjectHandle object, ObjectHandle destination, bool anyPlace, int16_t kind, bool highlight,
                           bool recordReferences);
// Deletes every grid attached to the object or its members, then builds them
// again.
void RebuildExtrudeGrids(ObjectHandle object);
// Drops the object's cached surface data; rebuilds the grids when neither the
// object nor any member carries one.
void EnsureExtrudeGrids(ObjectHandle object);
// The grid of a multiple extrude: the one it carries, else one built from its
// members stacked between its two heights (`built` is then set). Null with
// fewer than two member polygons, a grid over the size limit, or no memory.
ObjectHandle BuildMultipleExtrudeGrid(ObjectHandle object, bool* built);
// Builds the grids of one profile member of an extrude or sweep, coarsening
// the segmentation while a grid would be too large; the last pass uses the
// member's bounds polygon. True when every grid was built.
bool BuildProfileGrids(ObjectHandle member, ExtractionContext& context);

// Deletes the grid records attached to the object and, with `members`, to its
// members at every depth.
void DeleteGridRecords(ObjectHandle object, bool members);
// True when the object or any of its members carries a grid.
bool HasAnyGrid(ObjectHandle object);
