// The bounds calculator: the one routine that recomputes an object's stored
// 2D bounds (fBounds) and 3D cube (fBounds3D) by node type, and the routines
// that run it over the document, a layer, the view-dependent objects and up
// through the containers of a changed object.
#pragma once

#include "drawing/drawpad/PadTypes.h"
#include "model/bounds/BoundsServices.h"
#include "model/geometry/WorldGeometry.h"
#include "model/objects/NodeRecord.h"

#include <cstdint>

// Computes the object's bounds into rect and cube; cubeValid tells whether
// the cube means anything. True when bounds were produced. Several types store
// what they compute on the way; RecalcObjectBounds stores the rest. Nothing
// is written, and the answer is false, while bounds work is suspended.
bool GetObjectBoundsWithChildren(ObjectHandle h, bool& cubeValid, WorldRect& rect, WorldCube& cube,
                                 TBoundsProgress* progress = nullptr);

// Starts from empty bounds, runs the calculator and stores its rectangle
// and, when valid and the node keeps one, its cube.
void RecalcObjectBounds(ObjectHandle h);
// The calculator on one object with fresh empty bounds and no progress
// holder, stored as RecalcObjectBounds stores them (the walker callback form).
void CalcObjectBoundsCallback(ObjectHandle h, void* userData = nullptr);
// RecalcObjectBounds, or only the purge mark while the purge scan runs;
// placeholders are left alone.
void ResetObjectBounds(ObjectHandle h);

// Recomputes the object and, with `propagate`, grows its enclosing groups,
// symbol definition or layer to hold the result: each parent's rectangle and
// cube are widened when they do not hold the object's; the climb goes on
// while the parent is a group that grew.
void RecalcBoundsUpward(ObjectHandle h, bool propagate);

// After one object changed: the object and the top-level object of its layer
// that holds it are recomputed, and the layer takes the new extent. The layer
// is gathered in full only when the old extent reached an edge that the new
// one falls short of, so that it can also become smaller; objects that keep no bounds of their own (lines
// and loci at the top level) always gather it in full. Outside layers the
// enclosing containers are grown as RecalcBoundsUpward grows them.
void RecalcBoundsAfterChange(ObjectHandle h);

// The whole document: every object of every layer, then each layer, then
// layer links and the layers once more.
void RecalcAllBounds(TBoundsProgress* progress = nullptr, int16_t option = 0);
// The layer's bounds from its objects' stored bounds. False while bounds work
// is suspended or when the abort check (option non-zero) stopped it; true at
// once for a node that is not a layer.
bool RecalcLayerBounds(ObjectHandle layer, int16_t option = 0);
// The extent of every visible or grayed layer, each scaled from its own scale
// to the document's, stored as the document's drawing extent. False when a
// layer could not be bounded.
bool RecalcDrawingExtent(int16_t option = 0);
// The document's drawing extent as RecalcDrawingExtent stored it last.
WorldRect GetDrawingExtent();
// The layers that the viewports of a layer show (design-layer viewports,
// respectively sheet viewports, also inside groups) get their objects' bounds
// under their own view; the groups and viewports visited get theirs too.
void RecalcViewportLayerBounds(ObjectHandle layer);
void RecalcSheetViewportLayerBounds(ObjectHandle layer);

// The extent of the list (null: the document) in the world, at the
// document's scale, and on screen grown by 4 pixels; in perspective it is
// kept to the perspective view area and holds the layers' crop areas.
void GetDocumentScreenExtent(ObjectHandle list, WorldRect& rect, Rect16& screenRect);

// Every object of the active container whose bounds depend on the view.
void RecalcViewDependentBounds();
// RecalcObjectBounds in the top/plan projection when `inPlan`.
void RecalcObjectBoundsInPlan(ObjectHandle h, bool inPlan);

// Tells the render pipeline of a change: kind 1 a document window by index,
// 3 the whole drawing, 4 one object. Answers the pipeline's answer; 0 and
// nothing done while there is no pipeline.
enum : int {
  kRenderChangeWindow = 1,
  kRenderChangeDrawing = 3,
  kRenderChangeObject = 4,
};
int NotifyRenderPipeline(int kind, intptr_t argument);

// While set, the node type byte of the wall polyline being bounded reads as a
// polyline; the wall code checks it.
extern bool gBoundingWallPolyline;
