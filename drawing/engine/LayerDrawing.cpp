#include "drawing/engine/LayerDrawing.h"

#include "drawing/drawpad/DrawPad.h"
#include "drawing/drawpad/DrawPadSavers.h"
#include "drawing/drawpad/PDFOptionalContent.h"
#include "drawing/engine/ContainerWalkers.h"
#include "drawing/engine/LayerViewServices.h"
#include "drawing/engine/ObjectDrawing.h"
#include "drawing/engine/PlanRotation.h"
#include "drawing/engine/RenderState.h"
#include "drawing/engine/ViewMetrics.h"
#include "drawing/engine/ViewSupport.h"
#include "drawing/objects/DrawingModeSaver.h"
#include "drawing/objects/RedrawContext.h"
#include "drawing/regeneration/RegenerationManager.h"
#include "foundation/values/ScreenRects.h"
#include "host/toolbox/MemoryManager.h"
#include "model/attributes/ByClassAttributes.h"
#include "model/filing/DrawingRecord.h"
#include "model/handlers/GeometryConsumersMeasuring.h"
#include "model/objects/CurrentDrawing.h"
#include "model/objects/LayerVisibility.h"
#include "model/objects/Walkers.h"
#include "model/support/ObjectRoutines.h"
#include "model/support/PStr.h"

#include <optional>
#include <vector>

Rect16 gListClip;
bool gListClipSet = false;
int16_t gCurrentRenderMode = 0;

namespace {

bool InMode(int mode) { return gRedrawContext && gRedrawContext->IsInMode(mode); }

constexpr int kModeRenderedLayer = 30;  // objects of a rendered layer draw only their loci
constexpr int kModeRasterImage = 31;    // the render pipeline draws the layer's image
constexpr int kModeLayerObjects = 32;   // the layer's objects are drawn
constexpr int kModeSketchable = 33;
constexpr int kModePrePass = 34;
constexpr int kModeBSPPolygon = 37;

class TListClipScope {
 public:
  explicit TListClipScope(const Rect16* clip) : fSaved(gListClip), fSavedSet(gListClipSet) {
    gListClipSet = clip != nullptr;
    if (clip) gListClip = *clip;
  }
  ~TListClipScope() {
    gListClip = fSaved;
    gListClipSet = fSavedSet;
  }
  TListClipScope(const TListClipScope&) = delete;
  TListClipScope& operator=(const TListClipScope&) = delete;

 private:
  Rect16 fSaved;
  bool fSavedSet;
};

int16_t LayerRenderMode(ObjectHandle layer) {
  ViewSettingsRecord view;
  return GetLayerViewSettingsInWindow(&view, layer) ? view.fRenderMode : int16_t(0);
}

bool IsRaster(int16_t mode) {
  const auto f = LayerDrawingHooks().isRasterRenderMode;
  return f && f(mode);
}

bool PipelineHandles(int16_t mode) {
  const auto f = LayerDrawingHooks().pipelineHandlesRenderMode;
  return f && f(mode);
}

bool CanRender() { return gRedrawContext && gRedrawContext->CanDoRendering(); }

// The layer's objects with gLayerLinkSeen cleared first and kept in the
// layer's flag word afterwards (unless the pre-pass runs).
void DrawLayerObjects(ObjectHandle layer, ObjectHandle first, const Rect16& r, bool keepLinkFlag) {
  gLayerLinkSeen = 0;
  DrawObjectListWithPlanRotation(first, &r);
  if (!keepLinkFlag) return;
  uint16_t flags = 0;
  if (!ReadNodeField(layer, kLayerFlagsOffset, &flags)) return;
  flags = gLayerLinkSeen ? uint16_t(flags | 0x10) : uint16_t(flags & ~0x10);
  WriteNodeField(layer, kLayerFlagsOffset, flags);
}

// The vector path: the objects, then the BSP tree and what is drawn over
// it.
void DrawLayerAsVectors(ObjectHandle layer, ObjectHandle first, int16_t renderMode, const Rect16& r) {
  const TLayerDrawingHooks& hooks = LayerDrawingHooks();
  if (hooks.setWorldClip) hooks.setWorldClip(r);
  TDrawingModeSaver rendered(kModeRenderedLayer, InMode(9) && renderMode != 0 && CanRender() && !InMode(12));
  const bool prePass = InMode(kModePrePass);
  DrawLayerObjects(layer, first, r, !prePass);
  if (prePass || !hooks.layerBSPRecord) return;
  const TBSPRecord* record = hooks.layerBSPRecord(layer);
  if (!record || (IsUnifiedViewOn() && layer != GetActiveLayer())) return;
  DrwBSPTree(record->traversal);
  if (record->overlayObjects) DrawTDList(record->overlayObjects, &r);
}

// The raster path: the render pipeline's image of the layer (when it
// handles the layer's mode), then, while the layer's objects are drawn,
// the objects over it. Answers whether the layer counts as rendered.
bool RenderLayerImage(ObjectHandle layer, int16_t renderMode, const Rect16& r) {
  const TLayerDrawingHooks& hooks = LayerDrawingHooks();
  TDrawPad* pad = gDrawPad;
  // The pipeline draws on the device of its own: the pad is let go for the
  // time of the render.
  const bool refocus = pad && pad->IsFocused();
  if (refocus) pad->Unfocus();
  if (hooks.setWorldClip) hooks.setWorldClip(r);
  const bool rendered = InMode(9) && PipelineHandles(renderMode) && CanRender() && !InMode(12);
  if (rendered && !InMode(kModePrePass)) {
    if (InMode(kModeLayerObjects) && hooks.prepareLayerForRendering) hooks.prepareLayerForRendering(layer);
    const uint8_t savedInDraw = gInObjectDraw;
    gInObjectDraw = 1;
    if (InMode(kModeRasterImage) && hooks.renderLayer) hooks.renderLayer(layer, r);
    gInObjectDraw = savedInDraw;
  }
  if (refocus) pad->Focus();
  return rendered;
}

void DrawOneLayerOfLoop(ObjectHandle layer, const Rect16& r) { DrawOneLayer(layer, r); }

void ForEachShownLayer(void (*draw)(ObjectHandle layer, const Rect16& r), const Rect16& r) {
  if (!gCurrentDrawing || !gCurrentDrawing->fDocumentHeader) return;
  for (ObjectHandle layer = GetNodeFirstChild(gCurrentDrawing->fDocumentHeader); layer; layer = GetNodeNext(layer)) {
    const int type = GetNodeType(layer);
    if (type == kEndNode) break;
    if (type != kLayerNode || !NodeStateHas(layer, kNodeVisible)) continue;
    if (GetLayerVisibility(layer, false) < 0) continue;
    draw(layer, r);
  }
}

void ForEachDrawableLayer(void (*draw)(ObjectHandle layer, const Rect16& r), const Rect16& r) {
  if (auto each = LayerDrawingHooks().forEachDrawableLayer) {
    each(draw, r);
  } else {
    ForEachShownLayer(draw, r);
  }
}

bool VisitBSPPolygon(const TBSPPolygon& polygon, TBSPWalkState* state) { return DrawBSPPolygon(polygon, state); }

// Saves the globals a BSP polygon sets for its drawing and puts them back.
class TBSPPolygonGlobals {
 public:
  explicit TBSPPolygonGlobals(const TBSPPolygon& polygon)
      : fMode(kModeBSPPolygon, true),
        fViewport(gViewportBeingRendered),
        fDLViewport(gCurrentDLViewport),
        fDLViewportRendered(gDLViewportBeingRendered),
        fSetting(gDrawStateSetting) {
    if (polygon.viewport && GetNodeType(polygon.viewport) == kViewportNode) gViewportBeingRendered = polygon.viewport;
    if (polygon.dlViewport && IsDesignLayerViewportObject(polygon.dlViewport)) gCurrentDLViewport = polygon.dlViewport;
    if (polygon.dlViewportBeingRendered && IsDesignLayerViewportObject(polygon.dlViewportBeingRendered))
      gDLViewportBeingRendered = polygon.dlViewportBeingRendered;
    gDrawStateSetting = polygon.drawSetting;
  }
  ~TBSPPolygonGlobals() {
    gViewportBeingRendered = fViewport;
    gCurrentDLViewport = fDLViewport;
    gDLViewportBeingRendered = fDLViewportRendered;
    gDrawStateSetting = fSetting;
  }
  TBSPPolygonGlobals(const TBSPPolygonGlobals&) = delete;
  TBSPPolygonGlobals& operator=(const TBSPPolygonGlobals&) = delete;

 private:
  TDrawingModeSaver fMode;
  Handle fViewport, fDLViewport, fDLViewportRendered;
  uint8_t fSetting;
};

bool DrawGridIfWanted() {
  const TLayerDrawingHooks& hooks = LayerDrawingHooks();
  if (!InMode(7) || !hooks.needToDrawGrid || !hooks.needToDrawGrid() || !hooks.drawGrid) return false;
  hooks.drawGrid();
  return true;
}

}  // namespace

TLayerDrawingHooks& LayerDrawingHooks() {
  static TLayerDrawingHooks hooks;
  return hooks;
}

void DrawTDList(ObjectHandle first, const Rect16* clip) {
  TListClipScope listClip(clip);
  if (!InMode(11)) return;
  for (ObjectHandle h = first; h; h = GetNodeNext(h)) {
    // One look at the node for its type and state.
    const NodeRecord* node = NodeOf(h);
    if (!node || node->fType == kEndNode) break;
    const bool drew = (node->fState & kNodeVisible) && DrawListObject(h, clip);
    if (StopAfterChild(drew)) break;
  }
}

void DrawObjectListWithPlanRotation(ObjectHandle first, const Rect16* clip) {
  if (!IsPlanRotationActive()) {
    DrawTDList(first, clip);
    return;
  }
  TTransformedPass pass;
  pass.projection = gCurrentViewProjection;
  DrawContainerChildrenTransformed(first, GetPlanRotationMatrix(), pass, clip);
}

void DrawOneLayer(ObjectHandle layer, const Rect16& r) {
  if (GetNodeType(layer) != kLayerNode) return;
  const TLayerDrawingHooks& hooks = LayerDrawingHooks();
  if (hooks.setupLayerState && !hooks.setupLayerState(layer)) return;
  const bool sketched = gCurrentRenderMode == 18 ||
                        (gCurrentRenderMode >= 5 && gCurrentRenderMode <= 7 && hooks.sketchOption && hooks.sketchOption());
  // A sketched view leaves its layers out of the pre-pass.
  if (sketched && InMode(kModePrePass)) return;
  TDrawingModeSaver sketchable(kModeSketchable, sketched ? false : InMode(kModeSketchable));
  // A design layer exported to PDF lies in its own PDF layer.
  std::optional<TPDFClassLayerScope> pdfLayer;
  const TPDFExportOptions* pdf = gRedrawContext ? gRedrawContext->GetPDFExportOptions() : nullptr;
  if (GetLayerKind(layer) == 1 && pdf && pdf->layersAsPDFLayers) {
    PStr63 name;
    GetNodeRefNumberName(layer, name);
    pdfLayer.emplace(gDrawPad, TXString(name.Data()), kPDFLayerContent);
  }

  Rect16 grown = r;
  InsetRect16(grown, -1, -1);
  if (grown.IsEmpty()) grown = r;
  ObjectHandle source = layer;
  ResolveEditedContainerTarget(&source);
  const ObjectHandle first = GetNodeFirstChild(source);
  const int16_t renderMode = LayerRenderMode(layer);

  if (!IsRaster(renderMode) && InMode(9) && InMode(kModeLayerObjects)) {
    DrawLayerAsVectors(layer, first, renderMode, grown);
  } else {
    const bool rendered = RenderLayerImage(layer, renderMode, grown);
    if (InMode(kModeLayerObjects)) {
      const bool sheet = GetLayerKind(layer) == 2 && hooks.prepareSheetLayerState && hooks.restoreSheetLayerState;
      if (sheet) hooks.prepareSheetLayerState(layer);
      TDrawingModeSaver renderedMode(kModeRenderedLayer, rendered);
      DrawLayerObjects(layer, first, grown, true);
      if (sheet) hooks.restoreSheetLayerState(layer);
    }
  }
}

void DrawLayersWithUnifiedRender(void (*draw)(ObjectHandle layer, const Rect16& r), const Rect16& r) {
  const ObjectHandle active = GetActiveLayer();
  const TDrawingRecord* doc = gCurrentDrawing;
  const bool editing = doc && doc->fContainerEditing && doc->fEditedContainer;
  const bool preRender = active && GetLayerKind(active) == 1 && !editing && IsUnifiedViewOn() &&
                         PipelineHandles(LayerRenderMode(active));
  if (preRender && !InMode(kModePrePass)) {
    // The active layer's raster image goes under every layer.
    TDrawingModeSaver image(kModeRasterImage, true);
    TDrawingModeSaver objects(kModeLayerObjects, false);
    DrawOneLayer(active, r);
  }
  {
    TDrawingModeSaver image(kModeRasterImage, !preRender);
    ForEachDrawableLayer(draw ? draw : &DrawOneLayerOfLoop, r);
  }
  if (auto finish = LayerDrawingHooks().finishLayerLoop) finish(r);
}

void DrawVisibleLayers(const Rect16& r) { ForEachShownLayer(&DrawOneLayerOfLoop, r); }

void DrwBSPTree(const TBSPTraversal& traversal) {
  const TLayerDrawingHooks& hooks = LayerDrawingHooks();
  if (!hooks.walkBSPTree) return;
  TBSPWalkState state;
  state.lastTicks = GetTicks();
  const bool withGrid = gCurrentRenderMode == 1 && InMode(7) && hooks.needToDrawGrid && hooks.needToDrawGrid();
  const bool gridFirst = withGrid && hooks.gridUnderTree && hooks.gridUnderTree();
  if (gridFirst) DrawGridIfWanted();
  hooks.walkBSPTree(traversal, &VisitBSPPolygon, &state);
  if (withGrid && !gridFirst) DrawGridIfWanted();
}

bool DrawBSPPolygon(const TBSPPolygon& polygon, TBSPWalkState* state) {
  if (state && ++state->calls % 21 == 0) {
    const int32_t now = GetTicks();
    if (now < state->lastTicks) {
      state->lastTicks = now;
    } else if (now - state->lastTicks > 4) {
      state->lastTicks = now;
      AfterObjectDrawn();
    }
    const auto stop = ContainerWalkHooks().userStopDrawing;
    if (stop && stop()) {
      state->stopped = true;
      return true;
    }
  }
  TBSPPolygonGlobals globals(polygon);
  if (polygon.fillPattern == -1) {
    DrawGridIfWanted();
    return false;
  }
  TDrawPad* pad = gDrawPad;
  if (!pad || polygon.points.size() < 2) return false;
  std::vector<Point16> screen;
  screen.reserve(polygon.points.size() + 1);
  for (const WorldPt3& p : polygon.points) {
    Point16 q;
    if (!ScreenPointOf3DPoint(p, q)) return false;
    screen.push_back(q);
  }
  const ObjectHandle source = polygon.source;
  const bool framed = gCurrentRenderMode < 4 || gCurrentRenderMode > 7;
  if (polygon.fillPattern > 0 && source && screen.size() > 2) {
    PadColor fore = ColorOfIndex(GetEffectiveFillForeColor(source));
    PadColor back = ColorOfIndex(GetEffectiveFillBackColor(source));
    PadColor shaded;
    if (gCurrentRenderMode == 6 || gCurrentRenderMode == 7) {
      fore = back = kPadWhite;
    } else if (LayerDrawingHooks().shadeFill && LayerDrawingHooks().shadeFill(polygon, &shaded)) {
      fore = back = shaded;
    }
    const int16_t pattern = polygon.fillPattern <= kPadOwnPattern ? int16_t(polygon.fillPattern) : int16_t(1);
    pad->SetPen(kKeepPenWidth, fore, back, pattern, kKeepPenWidth);
    std::vector<Point16> closed = screen;
    closed.push_back(screen.front());
    if (PolyHandle poly = NewPolyFromPoints(closed.data(), int(closed.size()))) {
      KVPolyFill filler(pad);
      filler.FillPoly(poly);
      DisposeHandle(poly);
    }
  }
  if (!framed || !source) return false;
  // The frame along the edges that show: from the last point round.
  const int8_t style = GetEffectiveLineStyle(source);
  if (style == 0) return false;
  const int16_t width = std::max<int16_t>(1, LineWeightPixelTable[GetEffectiveLineWeight(source)]);
  pad->SetPen(width, ColorOfIndex(GetEffectivePenForeColor(source)), ColorOfIndex(GetEffectivePenBackColor(source)),
              style > 0 ? int16_t(style) : int16_t(2), width);
  pad->DPMoveToPoint(screen.back());
  for (size_t i = 0; i < screen.size(); ++i) {
    const bool visible = i < polygon.edgeVisible.size() ? polygon.edgeVisible[i] != 0 : true;
    if (visible) {
      pad->DPLineToPoint(screen[i]);
    } else {
      pad->DPMoveToPoint(screen[i]);
    }
  }
  return false;
}

bool DrawDrawingIntoPort(TDrawPad* pad, const Rect16& r, bool blackBackground) {
  if (!pad || r.IsEmpty() || !gCurrentDrawing || !gCurrentDrawing->fDocumentHeader) return false;
  TDrawPad* savedPad = gDrawPad;
  TRedrawContext* savedContext = gRedrawContext;
  TRedrawContext context(pad);
  context.SetContext(kOutputOffscreen, false);
  for (int mode : {9, 11, kModeLayerObjects}) context.SetMode(mode, true);
  gRedrawContext = &context;
  gDrawPad = pad;
  int32_t originH = 0, originV = 0;
  pad->GetDeviceOrigin(&originH, &originV);
  pad->SetDeviceOrigin(originH - r.left, originV - r.top);
  pad->SetCanvasColor(blackBackground ? kPadBlack : kPadWhite);
  pad->EraseRect(r);
  ForEachDrawableLayer(&DrawOneLayerOfLoop, r);
  pad->SetDeviceOrigin(originH, originV);
  pad->SetPen(1, kPadBlack, kPadWhite, 2, 1);
  gDrawPad = savedPad;
  gRedrawContext = savedContext;
  return true;
}
