// Object lists and layers: the layer loop of a redraw pass draws each layer
// through DrawOneLayer. A layer is drawn as a raster image by the render
// pipeline, as vector objects one by one (DrawTDList hands each shown
// object to LLDrwObject), and, in the render modes that sort polygons back
// to front, from its BSP tree.
#pragma once

#include "drawing/drawpad/PadTypes.h"
#include "model/geometry/WorldGeometry.h"
#include "model/objects/NodeRecord.h"

#include <cstdint>
#include <vector>

class TDrawPad;

// The clip of the list being drawn: a rectangle and whether it is set.
extern Rect16 gListClip;
extern bool gListClipSet;
// The render mode of the view being drawn (18 sketched; 5 to 7 sketched
// when the document asks for it).
extern int16_t gCurrentRenderMode;

// The arguments of a BSP tree's walk, as the layer's BSP record keeps them.
struct TBSPTraversal {
  int32_t values[4] = {0, 0, 0, 0};
  int16_t mode = 0;
};

// The layer's BSP record: the walk's arguments and the objects drawn over
// the tree.
struct TBSPRecord {
  TBSPTraversal traversal;
  ObjectHandle overlayObjects = nullptr;
};

// One polygon of a BSP tree: where it came from (the viewport and the two
// design-layer viewports, the source object), its drawing-state byte, its
// points with a visibility flag per edge (edge i runs from point i - 1 to
// point i, the first from the last point), its normal and its source's
// effective fill (-1 stands for the grid).
struct TBSPPolygon {
  ObjectHandle viewport = nullptr;
  ObjectHandle dlViewport = nullptr;
  ObjectHandle dlViewportBeingRendered = nullptr;
  uint8_t drawSetting = 0;
  std::vector<WorldPt3> points;
  std::vector<uint8_t> edgeVisible;
  WorldPt3 normal;
  int32_t fillPattern = 0;
  ObjectHandle source = nullptr;
};

// The traversal state handed to each polygon of a walk.
struct TBSPWalkState {
  int32_t calls = 0;
  int32_t lastTicks = 0;
  bool stopped = false;
};

// What the layer loop asks of the subsystems around it (the render
// pipeline, the layer's render caches, the grid). A null entry is the
// answer noted beside it.
struct TLayerDrawingHooks {
  // Sets the redraw context up for the layer; false refuses it. Null: the
  // caller did it (the redraw pass sets each layer up before drawing it).
  bool (*setupLayerState)(ObjectHandle layer) = nullptr;
  // The document's sketch option for render modes 5 to 7. Null: off.
  bool (*sketchOption)() = nullptr;
  // Render modes drawn as raster images. Null: none.
  bool (*isRasterRenderMode)(int16_t mode) = nullptr;
  // The render pipeline: whether it handles a render mode (null: there is no
  // pipeline), prepares a layer and renders it into a screen rectangle.
  bool (*pipelineHandlesRenderMode)(int16_t mode) = nullptr;
  void (*prepareLayerForRendering)(ObjectHandle layer) = nullptr;
  void (*renderLayer)(ObjectHandle layer, const Rect16& r) = nullptr;
  // Sheet layers of a sheet window: the sheet state before their objects
  // and after. Null: nothing.
  void (*prepareSheetLayerState)(ObjectHandle layer) = nullptr;
  void (*restoreSheetLayerState)(ObjectHandle layer) = nullptr;
  // The world clip of the layer's screen rectangle. Null: nothing.
  void (*setWorldClip)(const Rect16& r) = nullptr;
  // The layer's BSP record (null: none) and the walk over a tree that calls
  // `visit` for each polygon in drawing order until it answers true.
  const TBSPRecord* (*layerBSPRecord)(ObjectHandle layer) = nullptr;
  void (*walkBSPTree)(const TBSPTraversal& traversal, bool (*visit)(const TBSPPolygon&, TBSPWalkState*),
                      TBSPWalkState* state) = nullptr;
  // The grid with the tree: whether it is drawn, whether under the tree,
  // and drawing it. Null: no grid.
  bool (*needToDrawGrid)() = nullptr;
  bool (*gridUnderTree)() = nullptr;
  void (*drawGrid)() = nullptr;
  // The fill colour of a polygon shaded by its normal in the shaded render
  // modes. Null: unshaded.
  bool (*shadeFill)(const TBSPPolygon& polygon, PadColor* color) = nullptr;
  // Calls `draw` for every layer the pass draws. Null: the shown layers of
  // the current drawing in list order.
  void (*forEachDrawableLayer)(void (*draw)(ObjectHandle layer, const Rect16& r), const Rect16& r) = nullptr;
  // Ends the layer loop (marks drawn over every layer). Null: nothing.
  void (*finishLayerLoop)(const Rect16& r) = nullptr;
};
TLayerDrawingHooks& LayerDrawingHooks();

// Draws an object list from its first object to the end node, while drawing
// mode 11 (the objects of a pass) is set; objects that are not shown are
// passed over. Objects of greyed classes, and every object of a greyed
// layer, are drawn grey.
void DrawTDList(ObjectHandle first, const Rect16* clip);
// DrawTDList, or under the window's plan rotation the transformed walk.
void DrawObjectListWithPlanRotation(ObjectHandle first, const Rect16* clip);
// Draws one layer into the screen rectangle (grown by a pixel): as a raster
// image when its render mode is one, else its objects and its BSP tree.
void DrawOneLayer(ObjectHandle layer, const Rect16& r);
// The layer loop: under unified view the active layer's raster image
// first, then `draw` for every drawable layer, then the loop's end.
void DrawLayersWithUnifiedRender(void (*draw)(ObjectHandle layer, const Rect16& r), const Rect16& r);
// Calls DrawOneLayer for every visible layer of the current drawing, in
// list order.
void DrawVisibleLayers(const Rect16& r);

// Walks a layer's BSP tree (with the grid under or over it when it is
// drawn); nothing without a walk.
void DrwBSPTree(const TBSPTraversal& traversal);
// Draws one polygon of the walk: the grid for the grid polygon, else the
// polygon filled (and shaded) in its source's colours and framed along its
// visible edges. True stops the walk.
bool DrawBSPPolygon(const TBSPPolygon& polygon, TBSPWalkState* state);

// Draws every visible layer of the current drawing into a pad that a
// plug-in hands over (its port): the rectangle's top-left corner at the
// pad's origin, erased in the canvas colour (black with `blackBackground`)
// first. gDrawPad and the redraw context are put back afterwards. False,
// drawing nothing, without a pad, a drawing or an area.
bool DrawDrawingIntoPort(TDrawPad* pad, const Rect16& r, bool blackBackground);
