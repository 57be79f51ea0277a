// What the mesh, 3D polygon and grid code needs of subsystems that sit above
// the object model or are built beside it. An entry left null means the
// subsystem is not present; the code goes on with the answer noted beside it.
#pragma once

#include "model/geometry/WorldGeometry.h"
#include "model/objects/NodeRecord.h"

#include <cstdint>

struct TMeshServices {
  // Document-wide commands: the attributes of one object onto another, and
  // the attributes with copies of its records (null: CopyNodeAttributes).
  void (*copyObjectAttributes)(ObjectHandle source, ObjectHandle target) = nullptr;
  void (*copyAttributesAndRecords)(ObjectHandle source, ObjectHandle target) = nullptr;
  // Rendering: the part texture of a new 3D polygon (part 3), -1 by class
  // (null: not set).
  void (*setPartTexture)(ObjectHandle object, int16_t part, int32_t texture) = nullptr;
  // Viewports: a render polygon is registered with the viewport renderer
  // (null: nothing).
  void (*registerRenderPolygon)(ObjectHandle polygon) = nullptr;
  // Drawing engine: whether an object's stored bounds lie on the visible area
  // of the current window (null: visible).
  bool (*isWorldRectVisible)(const WorldRect& bounds) = nullptr;
  // Drawing engine: frames a projected rectangle with a 1-pixel pen (null:
  // nothing drawn).
  void (*frameProjectedRect)(const WorldRect& rect) = nullptr;
  // NURBS objects: drop an object's cached surface data (null: nothing).
  void (*dropCachedSurfaceData)(ObjectHandle object) = nullptr;
  // 3D segmentation: converts a 2D object into polygons (type 5, or type 25
  // with kind 4) with the segmentation count, as a free chain; null when it
  // cannot (null entry: polygons and lines are converted here, other types
  // give nothing).
  ObjectHandle (*convertObjectToPolys)(ObjectHandle object, int kind, int16_t segmentation) = nullptr;
  // Rendering: the reference numbers of the current resource objects (at 180,
  // 184 and 188) and the document's byte (at 192) of a new render polygon
  // (null: left 0).
  void (*fillRenderPolygonResources)(ObjectHandle polygon) = nullptr;
  // View utilities: the pen of highlighted wire frames (null: the object's own
  // pen).
  void (*setHighlightPen)() = nullptr;
  // Redraw context: a full redraw pass is running, as opposed to interactive
  // feedback (null: a full pass).
  bool (*isFullRedrawPass)() = nullptr;
  // Bounds calculator: recompute and store an object's bounds (null: the
  // stored bounds are used as they are).
  void (*recalcObjectBounds)(ObjectHandle object) = nullptr;
  // Planar bounds: the quad of a planar object in its plane; false when none
  // (null: the stored bounds).
  bool (*getObjectPlanarQuad)(ObjectHandle object, WorldQuad& quad) = nullptr;
  // Document setting: the 2D conversion segmentation count (null: 16).
  int16_t (*getConversionSegmentation)() = nullptr;
};
TMeshServices& MeshServices();

// A free, locked copy of one node's bytes: no list links, no attached list,
// no child list, no reference number, no undo bits. Null when memory is
// short.
ObjectHandle CopyNodeAlone(ObjectHandle source);
// The attribute block (line style and weight, colours, opacity, fill), the
// class and the by-class flags of one node onto another.
void CopyNodeAttributes(ObjectHandle source, ObjectHandle target);
// Resizes an object node in place of its handle; false (unchanged) when the
// block cannot take the size.
bool ResizeObjectNode(ObjectHandle h, long size);
