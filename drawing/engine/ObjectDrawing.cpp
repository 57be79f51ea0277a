#include "drawing/engine/ObjectDrawing.h"

#include "drawing/drawpad/DrawPad.h"
#include "drawing/drawpad/DrawPadSavers.h"
#include "drawing/engine/ContainerWalkers.h"
#include "drawing/engine/PlanRotation.h"
#include "drawing/engine/PlanarMapping.h"
#include "drawing/engine/RenderState.h"
#include "drawing/engine/TransformedDrawing.h"
#include "drawing/engine/ViewProjection.h"
#include "drawing/engine/ViewSettingsRecord.h"
#include "drawing/engine/ViewSupport.h"
#include "drawing/objects/DrawingModeSaver.h"
#include "drawing/objects/ProgramRandom.h"
#include "drawing/objects/RedrawContext.h"
#include "drawing/regeneration/RegenerationManager.h"
#include "foundation/platform/CycleTimers.h"
#include "foundation/records/RenderRecords.h"
#include "foundation/values/ScreenRects.h"
#include "model/bounds/ScreenBounds.h"
#include "model/filing/DrawingRecord.h"
#include "model/objects/LayerVisibility.h"
#include "model/support/PStr.h"
#include "model/undo/NameTable.h"
#include "host/toolbox/MemoryManager.h"

#include <algorithm>

uint8_t gBoundsCullingOn = 1;
uint8_t gCullWithMargin = 0;
uint8_t gInObjectDraw = 0;
uint8_t gLayerLinkSeen = 0;
int16_t gCurrentViewProjection = 6;
bool gDrawingToDocumentWindow = false;

namespace {

template <typename T>
class TValueSaver {
 public:
  TValueSaver(T& value, T set) : fValue(value), fSaved(value) { value = set; }
  ~TValueSaver() { fValue = fSaved; }
  TValueSaver(const TValueSaver&) = delete;
  TValueSaver& operator=(const TValueSaver&) = delete;

 private:
  T& fValue;
  T fSaved;
};

bool InMode(int mode) { return gRedrawContext && gRedrawContext->IsInMode(mode); }

bool Ask(bool (*f)(ObjectHandle), ObjectHandle object) { return f ? f(object) : true; }

Rect16 Sect(const Rect16& a, const Rect16& b) {
  Rect16 r{std::max(a.top, b.top), std::max(a.left, b.left), std::min(a.bottom, b.bottom),
           std::min(a.right, b.right)};
  return r.IsEmpty() ? Rect16{} : r;
}

// A planar object seen in a perspective view is kept inside the view's crop:
// the pad's clip and the caller's clip are cut to it for the time of the
// object. The pad's own clip stack is used when it has one.
class TPerspectiveClipScope {
 public:
  TPerspectiveClipScope(ObjectHandle object, std::optional<Rect16>& clip) {
    TDrawPad* pad = gDrawPad;
    if (gCurrentViewProjection != kProjectionPerspective || !pad || !ObjectNeedsPlanarProjection(object)) return;
    WorldRect world;
    Rect16 crop;
    if (!GetViewWorldClipRect(&world) || !WorldRectToScreenRectClipped(world, crop)) return;
    if (pad->PushClip()) {
      fPushed = pad;
    } else {
      fSaver.emplace(pad);
    }
    pad->IntersectClipRect(crop, true);
    if (clip) *clip = Sect(*clip, crop);
  }
  ~TPerspectiveClipScope() {
    if (fPushed) fPushed->PopClip();
  }
  TPerspectiveClipScope(const TPerspectiveClipScope&) = delete;
  TPerspectiveClipScope& operator=(const TPerspectiveClipScope&) = delete;

 private:
  TDrawPad* fPushed = nullptr;
  std::optional<TDrawPadClipSaver> fSaver;
};

// While a viewport is rendered, a polygon or polyline drawn for it names in
// its render record the design-layer viewports it belongs to and a drawing
// setting; they are current for the time of its drawing.
class TPolygonRenderRecordScope {
 public:
  TPolygonRenderRecordScope(ObjectHandle object, int type)
      : fDLViewportRendered(gDLViewportBeingRendered), fDLViewport(gCurrentDLViewport), fSetting(gDrawStateSetting) {
    if ((type != kPolyNode && type != kPolylineNode) || !gViewportBeingRendered) return;
    const ObjectHandle record = FindRDDTRecord(object);
    if (!record) return;
    int32_t first = 0, second = 0;
    uint8_t flag = 0;
    ReadNodeField(record, kRenderRecordFirstOffset, &first);
    ReadNodeField(record, kRenderRecordSecondOffset, &second);
    ReadNodeField(record, kRenderRecordFlagOffset, &flag);  // older records have none: 0
    if (first >= 1) {
      const ObjectHandle viewport = RefNumberToHandle(first);
      if (IsDesignLayerViewportObject(viewport)) gCurrentDLViewport = viewport;
    }
    if (second >= 1) {
      const ObjectHandle viewport = RefNumberToHandle(second);
      if (IsDesignLayerViewportObject(viewport)) {
        gDLViewportBeingRendered = viewport;
        const TObjectDrawingHooks& hooks = ObjectDrawingHooks();
        if (hooks.openDLViewportScope && hooks.closeDLViewportScope) fScope = hooks.openDLViewportScope(viewport);
      }
    }
    if (gDrawStateSetting == 0) gDrawStateSetting = flag;
  }
  ~TPolygonRenderRecordScope() {
    if (fScope) ObjectDrawingHooks().closeDLViewportScope(fScope);
    gDLViewportBeingRendered = fDLViewportRendered;
    gCurrentDLViewport = fDLViewport;
    gDrawStateSetting = fSetting;
  }
  TPolygonRenderRecordScope(const TPolygonRenderRecordScope&) = delete;
  TPolygonRenderRecordScope& operator=(const TPolygonRenderRecordScope&) = delete;

 private:
  Handle fDLViewportRendered;
  Handle fDLViewport;
  uint8_t fSetting;
  void* fScope = nullptr;
};

// The profiling category of the object walk.
constexpr uint16_t kObjectWalkProfileCategory = 2;

bool IsPolygonType(int type) { return type == kPolyNode || type == kFreehandNode || type == kPolylineNode; }

}  // namespace

TObjectDrawingHooks& ObjectDrawingHooks() {
  static TObjectDrawingHooks hooks;
  return hooks;
}

bool IsTypeDrawnInPrePass(int type) {
  switch (type) {
    case kGroupNode:
    case kSymbolNode:
    case kLayerLinkNode:
    case kLayerNode:
    case kWallNode:
    case kPluginObjectNode:
    case kRoundWallNode: return true;
    default: return false;
  }
}

void AfterObjectDrawn() {
  if (!gDrawingToDocumentWindow || !gRegenerationManager) return;
  const Rect16 window = GetCurrentWindowRect();
  gRegenerationManager->DoProgressiveRefresh(&window, true, false);
}

void IntersectWithClipAndPad(Rect16& screen, const Rect16* clip) {
  if (screen.IsEmpty()) return;
  if (clip) screen = Sect(screen, *clip);
  if (gDrawPad) {
    Rect16 drawRect;
    gDrawPad->GetDrawRect(&drawRect);
    screen = Sect(screen, drawRect);
  }
}

bool PassesObjectEntryTests(ObjectHandle object, int type) {
  const TObjectDrawingHooks& hooks = ObjectDrawingHooks();
  if (!Ask(hooks.isObjectInWindowFilter, object)) return false;
  if (!Ask(hooks.passesWindowDrawFilter, object)) return false;
  if (type <= 0 || !PassesObjectTypeFilter(object)) return false;
  return !InMode(34) || IsTypeDrawnInPrePass(type);
}

bool LLDrwObject(ObjectHandle object, const Rect16* clip) {
  const NodeRecord* node = NodeOf(object);
  if (!node) return false;
  const int type = node->fType;
  const TObjectDrawingHooks& hooks = ObjectDrawingHooks();
  // Entry tests: nothing is touched before they pass.
  if (!PassesObjectEntryTests(object, type)) return false;
  const bool prePass = InMode(34);
  TCycleTimer trace(kObjectWalkProfileCategory, "LLDrwObject");
  TInPlaceEditFadeScope fade(object);

  // The same strokes on every redraw: the generator follows the object.
  ProgramSRand(HandleToId(object));
  bool sketched = false;
  if (!InMode(14) && !InMode(17) && !prePass && hooks.hasSketchStyle && hooks.drawObjectSketched)
    sketched = hooks.hasSketchStyle(object);

  if (!(node->fState & kNodeVisible) && GetObjectClassVisibility(object, -1, false) == -1) return false;
  if (!prePass && !Ask(hooks.isObjectVisibleAtCurrentScale, object)) return false;

  TCycleTimer trace1(kObjectWalkProfileCategory, "LLDrwObject-1");
  TValueSaver<uint8_t> margin(gCullWithMargin, 1);
  std::optional<Rect16> clipCopy;
  if (clip) clipCopy = *clip;
  TPerspectiveClipScope perspective(object, clipCopy);
  const Rect16* area = clipCopy ? &*clipCopy : nullptr;
  Rect16 screen;
  if (gBoundsCullingOn && area && (NodeTypeHasFlag(type, kTypeHas2DBounds) || type == kLineNode)) {
    TCycleTimer check(kObjectWalkProfileCategory, "LLDrwObject-2:Check");
    Rect16 bounds, drawn;
    ComputeObjectScreenBounds(object, bounds, drawn, sketched ? 1 : 0);
    const Rect16 extent = drawn.IsEmpty() ? bounds : drawn;
    if (extent.IsEmpty()) return false;
    if (!RectsOverlap(extent, *area)) {
      if (type == kLayerLinkNode || IsDesignLayerViewportObject(object)) gLayerLinkSeen = 1;
      return false;
    }
    screen = extent;
  }
  IntersectWithClipAndPad(screen, area);
  // Opened after the clip so that its section closes inside the clip's
  // saved state.
  TObjectPDFClassLayer pdfClass(object);

  bool result = true;
  {
    TValueSaver<uint8_t> inDraw(gInObjectDraw, 1);
    if (sketched) {
      hooks.drawObjectSketched(object);
    } else {
      std::optional<TPolygonRenderRecordScope> renderRecord;
      if (IsPolygonType(type)) renderRecord.emplace(object, type);
      result = hooks.drawObjectOfType ? hooks.drawObjectOfType(object, type, area)
                                      : DrawObjectOfType(object, type, area);
    }
  }
  if (!prePass) {
    if (type != kLineNode && hooks.hasMarkerRecord && hooks.drawMarkers && hooks.hasMarkerRecord(object))
      hooks.drawMarkers(object, nullptr);
    FinishObjectDrawing(object, nullptr);
  }
  return result;
}

void FinishObjectDrawing(ObjectHandle object, const TransformMatrix* transform) {
  const TObjectDrawingHooks& hooks = ObjectDrawingHooks();
  const bool normalLayer = !gRedrawContext || !gRedrawContext->redrawToGray;
  if (hooks.drawConstraints && normalLayer && GetNodeAuxList(object) && (transform || !InMode(14)))
    hooks.drawConstraints(object, transform);
  AfterObjectDrawn();
}

TObjectPDFClassLayer::TObjectPDFClassLayer(ObjectHandle object) {
  const TPDFExportOptions* pdf = gRedrawContext ? gRedrawContext->GetPDFExportOptions() : nullptr;
  if (!pdf || !pdf->classesAsPDFLayers || !gCurrentDrawing || !gCurrentDrawing->fActiveLayer) return;
  const NodeRecord* node = NodeOf(object);
  if (!node || node->fClass == 0) return;
  PStr63 name;
  GetRefNumberName(name, node->fClass);
  fScope.emplace(gDrawPad, TXString(name.Data()), kPDFClassContent);
}

TClassGreyScope::TClassGreyScope(ObjectHandle object, bool greyedLayer) {
  TRedrawContext* context = gRedrawContext;
  if (!context || context->refusesGray) return;
  if (context->redrawToGray) {
    // The layer is drawn grey: the object takes its own grey colours.
    if (greyedLayer) context->SetRedrawToGray(object);
    return;
  }
  if (GetObjectClassVisibility(object, -1, false) != kGrayed) return;
  // The object's pen turns grey and its own colours are off meanwhile.
  fSaved.emplace(context);
  context->redrawToGray = true;
  context->SetRedrawToGray(object);
}

TClassGreyScope::~TClassGreyScope() {
  if (!fSaved) return;
  if (gRedrawContext) gRedrawContext->redrawToGray = false;
  fSaved.reset();
}

bool DrawListObject(ObjectHandle object, const Rect16* clip) {
  TClassGreyScope grey(object, true);
  return LLDrwObject(object, clip);
}

bool DrawObjectInCurrentView(ObjectHandle object, const Rect16* clip) {
  const TransformMatrix& view = gCurrentViewSettings.fViewMatrix;
  const bool planTurned = gCurrentViewSettings.fProjection == kProjectionTopPlan && IsPlanRotationView(gCurrentViewSettings);
  bool turned3D = false;
  if (InMode(0)) {
    const TransformMatrix identity;
    turned3D = !std::equal(view.m, view.m + 9, identity.m);
  }
  if (!planTurned && !turned3D) return LLDrwObject(object, clip);
  TTransformedPass pass;
  pass.outputSwitch = InMode(0) ? 1 : 0;
  pass.projection = gCurrentViewProjection;
  return LLDrwTransformedObject(object, view, pass, clip);
}

bool DrawObjectWithPlanRotation(ObjectHandle object, const Rect16* clip) {
  if (!IsPlanRotationActive()) return LLDrwObject(object, clip);
  TTransformedPass pass;
  pass.projection = gCurrentViewProjection;
  return LLDrwTransformedObject(object, GetPlanRotationMatrix(), pass, clip);
}

bool DrawObjectClippedByPolygon(ObjectHandle object, const Rect16* r, PolyHandle polygon) {
  TDrawPad* pad = gDrawPad;
  if (!pad || !polygon) return false;
  TDrawPadClipSaver clipSaver(pad);
  if (!pad->IntersectClipPoly(polygon, true)) return false;
  if (GetNodeType(object) == kTextNode) {
    LLDrwObject(object, r);
  } else {
    const TObjectDrawingHooks& hooks = ObjectDrawingHooks();
    if (hooks.hasMarkerRecord && hooks.drawMarkers && hooks.hasMarkerRecord(object)) hooks.drawMarkers(object, nullptr);
  }
  return true;
}
