#include "drawing/engine/RedrawPass.h"

#include "drawing/drawpad/DrawPad.h"
#include "drawing/drawpad/DrawPadSavers.h"
#include "drawing/engine/BackgroundColors.h"
#include "drawing/engine/ClipState.h"
#include "drawing/engine/ContainerWalkers.h"
#include "drawing/engine/CurrentLayerView.h"
#include "drawing/engine/LayerDrawing.h"
#include "drawing/engine/LayerViewServices.h"
#include "drawing/engine/ObjectDrawing.h"
#include "drawing/engine/PlanRotation.h"
#include "drawing/engine/RenderState.h"
#include "drawing/objects/DrawableArea.h"
#include "drawing/objects/DrawingModeSaver.h"
#include "drawing/objects/PenFillColors.h"
#include "drawing/objects/PostScriptComments.h"
#include "drawing/regeneration/RegenerationManager.h"
#include "drawing/regeneration/WindowPainting.h"
#include "foundation/platform/Alerts.h"
#include "foundation/platform/ResourceFiles.h"
#include "foundation/platform/UserLog.h"
#include "foundation/strings/HighResolutionTimer.h"
#include "foundation/values/ScreenRects.h"
#include "foundation/values/WorldToScreen.h"
#include "model/bounds/BoundsCalculator.h"
#include "model/bounds/ScreenBounds.h"
#include "model/filing/DrawingRecord.h"
#include "model/objects/Copying.h"
#include "model/objects/CurrentDrawing.h"
#include "model/objects/LayerVisibility.h"
#include "model/objects/ObjectLists.h"
#include "model/objects/ObjectModelHooks.h"
#include "model/objects/Walkers.h"
#include "model/support/GeneralPreferences.h"
#include "presentation/viewports/ViewportGroups.h"

#include <algorithm>
#include <chrono>
#include <climits>
#include <cmath>
#include <cstdint>
#include <functional>
#include <map>

bool gLastPassStoppedForViewChange = false;
WorldRect gPassWorldClip;
ObjectHandle gPendingTopObject = nullptr;
bool gPostScriptWarningPending = false;
int gPostScriptWarningCount = 0;
bool gKeepInterruptedImage = false;

TRedrawPassHooks& RedrawPassHooks() {
  static TRedrawPassHooks hooks;
  return hooks;
}

namespace {

// Modes of the two-pass drawing: 33 the pass runs in two, 34 the first of
// them is running.
constexpr int kModeTwoPass = 33;
constexpr int kModeFirstOfTwo = 34;

// The program's PostScript prolog, a 'TEXT' resource.
constexpr short kPostScriptPrologText = 5283;

bool KindIn(const TRedrawContext& context, std::initializer_list<int32_t> kinds) {
  const int32_t kind = context.GetContextKind();
  return std::find(kinds.begin(), kinds.end(), kind) != kinds.end();
}

bool IsPrintingKind(const TRedrawContext& context) { return KindIn(context, {8, 9, 10, 11}); }
bool IsScreenKind(const TRedrawContext& context) { return KindIn(context, {2, 19}); }

bool HasCurrentWindow() { return gCurrentDocWindowIndex >= 1 && gCurrentDocWindowIndex <= gOpenDocWindowCount; }

ObjectHandle ActiveLayer() { return gCurrentDrawing ? gCurrentDrawing->fActiveLayer : nullptr; }

int16_t LayerKindOf(ObjectHandle layer) {
  int16_t kind = 0;
  if (GetNodeType(layer) == kLayerNode) ReadNodeField(layer, kLayerKindOffset, &kind);
  return kind;
}

// Pads that keep opacity start each pass opaque; the others in copy mode.
void ResetPadOpacity(TDrawPad* pad) {
  if (pad->SupportsFeature(kPadFeatureOpacity)) {
    pad->SetOpacity(100);
    pad->SetPenFillOpacity(100, 100);
  } else if (pad->SupportsFeature(kPadFeatureTransferModes)) {
    pad->SetTransferMode(0);
  }
}

// The document's drawing options: an attached record tagged 'WfOp' of the
// document header, its first, seventh and second bytes (1, 0 and 40 when
// the document has none).
constexpr uint32_t kDrawingOptionsTag = 0x57664F70;  // 'WfOp'
constexpr long kDrawingOptionsData = 44;

void ReadDrawingOptions(TRedrawContext& context) {
  uint8_t bytes[7] = {1, 40, 0, 0, 0, 0, 0};
  ObjectHandle header = gCurrentDrawing ? gCurrentDrawing->fDocumentHeader : nullptr;
  if (ObjectHandle record = header ? FindTaggedRecord(header, kDrawingOptionsTag) : nullptr)
    for (int i = 0; i < 7; ++i) ReadNodeField(record, kDrawingOptionsData + i, &bytes[i]);
  context.fDrawOptions = {bytes[0], bytes[6], bytes[1]};
}

// ---------------------------------------------------------------------------
// The stop test's counters, shared by every context.

uint32_t SystemTicks() { return uint32_t(std::lround(GetTimerTickCount() * 0.06)); }

TStopTestClock gStopClock = nullptr;
int gCallsSinceReading = 0;
int gReadingInterval = 8;
int gReadingsSincePoll = 0;
uint32_t gLastPollTick = 0;
int gThinningCount = 0;

uint32_t Ticks() { return gStopClock ? gStopClock() : SystemTicks(); }

bool ViewChangeWaits() {
  auto test = RedrawPassHooks().viewChangeInput;
  return test && test();
}

void MarkStoppedForViewChange(TRedrawContext& context) {
  context.fStopRequested = true;
  context.fStoppedForViewChange = true;
  if (auto told = RedrawPassHooks().stoppedForViewChange) told();
}

// The poll of step 6: the print job or the user's keys and view changes.
void PollForStop(TRedrawContext& context) {
  if (IsPrintingKind(context)) {
    void* job = context.GetPrintRecord();
    auto cancelled = RedrawPassHooks().printJobCancelled;
    context.fStopRequested = !job || (cancelled && cancelled(job));
    return;
  }
  if (!KindIn(context, {2, 4, 11, 14})) return;
  TDrawPad* savedPad = gDrawPad;
  bool abort = false;
  if (auto key = RedrawContextHooks().userAbortKey) abort = key();
  context.fStopRequested = abort;
  if (!abort && context.fViewChangeStopEnabled && ViewChangeWaits()) MarkStoppedForViewChange(context);
  gDrawPad = savedPad;
}

// ---------------------------------------------------------------------------
// Grid, page and origin marks.

void SetMarkPen(TDrawPad* pad, int16_t style) { pad->SetPen(1, kPadBlack, kPadWhite, style, 1); }

// A world segment through the plan rotation onto the pad.
void DrawWorldLine(TDrawPad* pad, WorldPt a, WorldPt b) {
  PlanRotationTransformPoint(a);
  PlanRotationTransformPoint(b);
  Point16 sa, sb;
  if (!WorldSegmentToScreenChecked(a, b, sa, sb)) return;
  pad->DPMoveTo(sa.h, sa.v);
  pad->DPLineTo(sb.h, sb.v);
}

// The world area under a screen rectangle, without the plan rotation.
bool UnrotatedWorldOf(const Rect16& rect, int grow, WorldRect* out) {
  WorldRect seen;
  if (!ScreenRectToWorldRect(rect.top - grow, rect.left - grow, rect.bottom + grow, rect.right + grow, &seen))
    return false;
  WorldQuad q = WorldQuad::FromRect(seen);
  PlanRotationInverseTransformQuad(q);
  GetQuadBounds(q, *out);
  return !out->IsEmpty();
}

// The grid lines across the world area; none when the grid would be denser
// than one line in two pixels.
void DrawGridLines(TDrawPad* pad, const WorldRect& area, const TDrawingGrid& grid) {
  const double zoom = gCurrentLayerViewRecord.fValues[0];
  if (!(grid.spacingX > 0) || !(grid.spacingY > 0) || grid.spacingX * zoom < 2 || grid.spacingY * zoom < 2) return;
  for (double x = std::ceil(area.left / grid.spacingX) * grid.spacingX; x <= area.right; x += grid.spacingX)
    DrawWorldLine(pad, WorldPt(x, area.bottom), WorldPt(x, area.top));
  for (double y = std::ceil(area.bottom / grid.spacingY) * grid.spacingY; y <= area.top; y += grid.spacingY)
    DrawWorldLine(pad, WorldPt(area.left, y), WorldPt(area.right, y));
}

void DrawPageBoundary(TDrawPad* pad) {
  WorldRect page;
  auto pageRect = RedrawPassHooks().pageWorldRect;
  if (!pageRect || !pageRect(&page) || page.IsEmpty()) return;
  const WorldPt c[4] = {WorldPt(page.left, page.top), WorldPt(page.right, page.top), WorldPt(page.right, page.bottom),
                        WorldPt(page.left, page.bottom)};
  for (int i = 0; i < 4; ++i) DrawWorldLine(pad, c[i], c[(i + 1) % 4]);
}

// The grid's pen: its colour at its opacity, or, on pads without opacity,
// the colour blended towards the background by it.
void SetGridPen(const TRedrawContext& context, TDrawPad* pad, const TDrawingGrid& grid) {
  PadColor color = grid.color;
  const uint8_t opacity = std::min<uint8_t>(grid.opacity, 100);
  if (pad->SupportsFeature(kPadFeatureOpacity)) {
    pad->SetOpacity(100);
    pad->SetPenFillOpacity(opacity, opacity);
  } else if (opacity < 100) {
    const int alpha = int(opacity * 2.55);
    const bool black = DrawingInBlackBackground(&context);
    auto blend = [&](int16_t c) { return int16_t(uint8_t((black ? 0 : 255 - alpha) + ((alpha * (c & 0xFF)) >> 8))); };
    color = PadColor{blend(color.red), blend(color.green), blend(color.blue)};
  }
  pad->SetPen(1, color, kPadWhite, 2, 1);
}

bool IsSymbolDefinitionEdit() {
  ObjectHandle container = GetActiveContainer();
  return GetNodeType(container) == kSymbolDefNode;
}

void DrawMarks(TRedrawContext& context, TDrawPad* pad, const Rect16& rect) {
  context.UnzoomedPenSize(2);
  SetMarkPen(pad, 15);
  const bool topView = gCurrentViewSettings.fProjection == kProjectionTopPlan;
  if (IsSymbolDefinitionEdit() && topView) {
    // The definition's origin: a cross through the world origin.
    WorldPt origin(0, 0);
    PlanRotationTransformPoint(origin);
    Point16 o;
    if (WorldToScreenPointChecked(origin, o)) {
      pad->DPMoveTo(rect.left, o.v);
      pad->DPLineTo(rect.right, o.v);
      pad->DPMoveTo(o.h, rect.top);
      pad->DPLineTo(o.h, rect.bottom);
    }
  } else if (NeedToDrawGrid(context) && topView) {
    TDrawingGrid grid;
    WorldRect area;
    if (RedrawPassHooks().drawingGrid(&grid) && UnrotatedWorldOf(rect, 2, &area)) {
      SetGridPen(context, pad, grid);
      DrawGridLines(pad, area, grid);
      ResetPadOpacity(pad);
    }
  }
  SetMarkPen(pad, 2);
}

// PostScript output starts with the program's prolog; printing a sheet
// layer to EPS starts with the EPS header.
void WritePostScriptSetup(TRedrawContext& context, TDrawPad* pad) {
  if (!KindIn(context, {kOutputPostScriptPrinting, kOutputPostScriptComments})) return;
  if (OpenPSOutputFile()) {
    SendPostScriptBracket(true);
    if (Handle prolog = GetResourceHandle(FourCharCode("TEXT"), kPostScriptPrologText)) SendCommentData(prolog);
    SendPostScriptBracket(false);
    ClosePSOutputFile(true);
  }
  if (LayerKindOf(ActiveLayer()) == 2)
    if (auto header = RedrawPassHooks().writeEPSHeader) header(pad);
}

// The page over the layers, for the screen kinds.
void DrawPageOverlay(TRedrawContext& context, TDrawPad* pad) {
  if (!IsScreenKind(context)) return;
  SetMarkPen(pad, 2);
  DrawPageBoundary(pad);
}

// ---------------------------------------------------------------------------
// The layers.

// The layer iteration: every shown layer in list order, each with its own
// state, until a stop.
void DrawEveryLayer(TRedrawContext& context, const Rect16& rect) {
  for (ObjectHandle layer = GetNodeFirstChild(gCurrentDrawing->fDocumentHeader); layer; layer = GetNodeNext(layer)) {
    const int type = GetNodeType(layer);
    if (type == kEndNode) break;
    if (type != kLayerNode || !NodeStateHas(layer, kNodeVisible)) continue;
    if (SetupLayerState(context, layer)) DrawOneLayer(layer, rect);
    if (context.fStopRequested) break;
  }
}

// The symbol definition that holds the object, null when none does.
ObjectHandle OwningDefinition(ObjectHandle object) {
  for (ObjectHandle h = GetNodeOwner(object); h; h = GetNodeOwner(h)) {
    const int type = GetNodeType(h);
    if (type == kSymbolDefNode) return h;
    if (type == kLayerNode || type == kDocumentHeaderNode) break;
  }
  return nullptr;
}

bool InsidePathObject(ObjectHandle object) {
  auto isPath = RedrawPassHooks().isPathObject;
  if (!isPath) return false;
  for (ObjectHandle h = GetNodeOwner(object); h; h = GetNodeOwner(h))
    if (isPath(h)) return true;
  return false;
}

double ViewportScaleOf(ObjectHandle viewport) {
  auto scale = RedrawPassHooks().viewportScale;
  const double s = scale ? scale(viewport) : 1.0;
  return s > 0 && std::isfinite(s) ? s : 1.0;
}

// The layer's view scale divided by a viewport's scale for the time of a
// drawing.
class TViewportScaleScope {
 public:
  explicit TViewportScaleScope(double viewportScale) : fSaved(gCurrentLayerViewRecord) {
    gCurrentLayerViewRecord.fScale /= viewportScale;
  }
  ~TViewportScaleScope() { gCurrentLayerViewRecord = fSaved; }
  TViewportScaleScope(const TViewportScaleScope&) = delete;
  TViewportScaleScope& operator=(const TViewportScaleScope&) = delete;

 private:
  LayerViewRecord fSaved;
};

// The owners of an edited container.
struct TContainerOwners {
  ObjectHandle viewport = nullptr;
  ObjectHandle dlViewport = nullptr;
  ObjectHandle definition = nullptr;
  int16_t groupKind = 0;
  bool Any() const { return viewport || dlViewport || definition; }
};

// The viewport (node type 122) that holds the container, and which of its
// member groups (crop, annotation, section) the container is or lies in.
ObjectHandle OwningViewport(ObjectHandle container, int16_t* groupKind) {
  ObjectHandle below = container;
  int depth = 0;
  for (ObjectHandle h = GetNodeOwner(container); h && depth < 4096; below = h, h = GetNodeOwner(h), ++depth) {
    const int type = GetNodeType(h);
    if (type == kLayerNode || type == kDocumentHeaderNode) break;
    if (type != kViewportNode) continue;
    const TViewportObjectHandler viewport(h);
    for (short kind : {kViewportCropGroup, kViewportAnnotationGroup, kViewportSectionGroup})
      if (viewport.GetSubGroup(kind) == below) *groupKind = kind;
    return h;
  }
  return nullptr;
}

TContainerOwners FindContainerOwners(ObjectHandle container, ObjectHandle active) {
  TContainerOwners owners;
  const int16_t kind = LayerKindOf(active);
  ObjectHandle viewport = OwningViewport(container, &owners.groupKind);
  if (kind == 2) {
    owners.viewport = viewport;
  } else if (kind == 1) {
    if (auto dl = RedrawPassHooks().designLayerViewportOf) owners.dlViewport = dl(container);
    if (!owners.dlViewport) owners.viewport = viewport;
  }
  owners.definition = OwningDefinition(container);
  return owners;
}

// Drawn with the value of mode 33 the outer drawing has, and not at all in
// its first pass.
template <class Draw>
void DrawUnderOuterTwoPassMode(TRedrawContext& context, Draw draw) {
  if (context.IsInMode(kModeFirstOfTwo)) return;
  TDrawingModeSaver twoPass(kModeTwoPass, context.IsInMode(kModeTwoPass), &context);
  draw();
}

// Everything around the container while it is edited, with the other
// objects shown (a roof): the viewport's layer, or every layer.
void DrawAroundEditedRoof(TRedrawContext& context, ObjectHandle container, const TContainerOwners& owners,
                          const Rect16& rect) {
  ResetObjectBounds(container);
  if (owners.viewport) {
    if (ObjectHandle layer = GetObjectLayer(owners.viewport)) {
      TViewportScaleScope scale(ViewportScaleOf(owners.viewport));
      DrawOneLayer(layer, rect);
    }
    return;
  }
  Rect16 area = rect;
  if (!owners.Any() && GetNodeType(GetNodeOwner(container)) != kLayerNode) {
    Rect16 bounds, drawn;
    if (GetObjectScreenBounds(container, bounds, drawn)) UnionRect16(area, bounds, area);
  }
  DrawEveryLayer(context, area);
}

// The edited container itself, by where it lives.
void DrawEditedContainer(TRedrawContext& context, ObjectHandle container, const TContainerOwners& owners,
                         bool showOthers, const Rect16& rect) {
  if (GetNodeType(container) == kRoofNode) {
    DrawContainerChildren(container, &rect);
    return;
  }
  if (owners.viewport) {
    ObjectHandle viewport = owners.viewport;
    ResetObjectBounds(viewport);
    if (LayerKindOf(ActiveLayer()) == 2) {
      TViewportScaleScope scale(ViewportScaleOf(viewport));
      LLDrwObject(viewport, &rect);
    } else if (TViewportObjectHandler(viewport).IsSectionViewport()) {
      DrawUnderOuterTwoPassMode(context, [&] { LLDrwObject(viewport, &rect); });
    } else {
      LLDrwObject(viewport, &rect);
    }
    return;
  }
  auto inAuxList = ObjectModelHooks().isInDLViewportAuxList;
  if (owners.dlViewport && inAuxList && inAuxList(container)) {
    DrawUnderOuterTwoPassMode(context, [&] { LLDrwObject(owners.dlViewport, &rect); });
    return;
  }
  if (owners.definition) {
    DrawUnderOuterTwoPassMode(context, [&] { DrawTDList(GetNodeFirstChild(owners.definition), &rect); });
    return;
  }
  ObjectHandle parent = GetNodeOwner(container);
  if (GetNodeType(parent) == kSlabNode) {
    // The slab draws its edited boundary through a copy of itself.
    DrawUnderOuterTwoPassMode(context, [&] {
      ObjectHandle copy = CloneObject(parent);
      if (!copy) return;
      LLDrwObject(copy, &rect);
      DeleteObjectRef(copy);
    });
    return;
  }
  DrawUnderOuterTwoPassMode(context, [&] {
    TDrawingModeSaver others(kModeLayerRendered, showOthers ? true : context.IsInMode(kModeLayerRendered), &context);
    DrawTDList(GetNodeFirstChild(container), &rect);
  });
}

void DrawContainerEdit(TRedrawContext& context, ObjectHandle container, const Rect16& rect) {
  ObjectHandle active = ActiveLayer();
  ObjectHandle layer = GetObjectLayer(container);
  if (!SetupLayerState(context, layer && layer != active ? layer : active)) return;
  const TContainerOwners owners = FindContainerOwners(container, active);
  const bool showOthers = GeneralPreferences().fOptions2 & kPrefShowOtherObjsInGroups;
  auto pathGroup = RedrawPassHooks().isPathOrProfileGroup;
  const bool roofWithOthers = showOthers && GetNodeType(container) == kRoofNode && (layer || owners.Any()) &&
                              !InsidePathObject(container) && !(pathGroup && pathGroup(container));
  if (roofWithOthers) {
    DrawAroundEditedRoof(context, container, owners, rect);
    return;
  }
  if (showOthers && !context.IsInMode(kModeFirstOfTwo)) DrawOneLayer(layer ? layer : active, rect);
  DrawEditedContainer(context, container, owners, showOthers, rect);
}

void DrawLayers(TRedrawContext& context, const Rect16& rect) {
  TDrawingRecord* doc = gCurrentDrawing;
  if (!doc || !doc->fDocumentHeader) return;
  ObjectHandle active = ActiveLayer();
  // Each layer brings its own view settings; the window's are put back.
  TViewSettingsSaver savedView;
  const LayerViewRecord savedRecord = gCurrentLayerViewRecord;
  if (doc->fContainerEditing && doc->fEditedContainer) {
    DrawContainerEdit(context, doc->fEditedContainer, rect);
  } else if (LayerKindOf(active) == 2) {
    if (SetupLayerState(context, active)) DrawOneLayer(active, rect);
  } else {
    DrawEveryLayer(context, rect);
  }
  context.redrawToGray = false;
  if (active) SetupLayerState(context, active);
  gCurrentLayerViewRecord = savedRecord;
}

}  // namespace

// ---------------------------------------------------------------------------

void SetStopTestClock(TStopTestClock clock) { gStopClock = clock; }

void ResetStopTestCounters() {
  gCallsSinceReading = 0;
  gReadingInterval = 8;
  gReadingsSincePoll = 0;
  gLastPollTick = 0;
  gThinningCount = 0;
}

bool UserStopDrawing(TRedrawContext& context, int n) {
  if (++gThinningCount <= n) return false;
  gThinningCount = 0;
  return UserStopDrawingImp(context);
}

bool UserStopDrawingImp(TRedrawContext& context) {
  if (!context.fStopCheckEnabled) return false;
  if (context.fStopRequested) return true;
  auto noInterruption = RedrawPassHooks().noInterruption;
  if (noInterruption && noInterruption()) return context.fStopRequested;
  if (++gCallsSinceReading <= gReadingInterval) return context.fStopRequested;
  gCallsSinceReading = 0;
  ++gReadingsSincePoll;
  const uint32_t now = Ticks();
  if (now < gLastPollTick) {  // the clock wrapped
    gLastPollTick = now;
    return context.fStopRequested;
  }
  const uint32_t elapsed = now - gLastPollTick;
  if (elapsed < 3) {
    gReadingInterval = std::min(gReadingInterval + 5, 50);
    return context.fStopRequested;
  }
  if (elapsed > 6 && gReadingsSincePoll == 1) gReadingInterval = std::max(gReadingInterval - gReadingInterval / 4, 10);
  if (elapsed < 6) return context.fStopRequested;
  gReadingsSincePoll = 0;
  gLastPollTick = now;
  PollForStop(context);
  return context.fStopRequested;
}

bool StopForViewChangeNow(TRedrawContext& context) {
  if (!context.fStopCheckEnabled) return false;
  auto noInterruption = RedrawPassHooks().noInterruption;
  if (!context.fStopRequested && !(noInterruption && noInterruption()) && context.fViewChangeStopEnabled &&
      ViewChangeWaits())
    MarkStoppedForViewChange(context);
  return context.fStopRequested;
}

void ClearStopRequest(TRedrawContext& context) { context.fStopRequested = false; }

void ClearViewChangeStop(TRedrawContext& context) { context.fStoppedForViewChange = false; }

void ResetTDClip(const TRedrawContext& context) {
  const bool printing = IsPrintingKind(context);
  const double h = printing ? 32766 : 16283;
  WorldRect outer;
  if (!ScreenRectToWorldRect(-h, -h, h, h, &outer)) return;
  const WorldRect clip = gPassWorldClip;
  if (printing && !clip.IsEmpty()) {
    // Printing: a square about the clip's centre keeps more of the page.
    const WorldPt centre((clip.left + clip.right) / 2, (clip.top + clip.bottom) / 2);
    if (outer.ContainsPoint(centre)) {
      Point16 p;
      WorldToScreenPoint(centre, p);
      const double half = 16383 - 1, shrink = double(int(half) / 6);
      WorldRect square, inner;
      if (std::max(std::abs(p.h), std::abs(p.v)) < half - shrink &&
          ScreenRectToWorldRect(p.v - half, p.h - half, p.v + half, p.h + half, &square) &&
          ScreenRectToWorldRect(p.v - half + shrink, p.h - half + shrink, p.v + half - shrink, p.h + half - shrink,
                                &inner) &&
          !inner.IsEmpty() && inner.left <= clip.left && inner.right >= clip.right && inner.top >= clip.top &&
          inner.bottom <= clip.bottom)
        outer = square;
    }
  }
  gDrawableWorldRect = outer;
  if (clip.IsEmpty()) {
    gClipWorldRect = clip;
    return;
  }
  const double w = clip.right - clip.left, t = clip.top - clip.bottom;
  WorldRect grown(clip.top + 1.5 * t, clip.left - 1.5 * w, clip.bottom - 1.5 * t, clip.right + 1.5 * w);
  gClipWorldRect = WorldRect(std::min(grown.top, outer.top), std::max(grown.left, outer.left),
                             std::max(grown.bottom, outer.bottom), std::min(grown.right, outer.right));
}

bool DrawingGridOnScreen(const TRedrawContext& context) {
  TDrawingGrid grid;
  auto get = RedrawPassHooks().drawingGrid;
  return IsScreenKind(context) && get && get(&grid) && grid.onScreen;
}

bool DrawingGridToPrinter(const TRedrawContext& context) {
  TDrawingGrid grid;
  auto get = RedrawPassHooks().drawingGrid;
  return KindIn(context, {8, 9, 10, 11, 18}) && get && get(&grid) && grid.printed;
}

bool NeedToDrawGrid(const TRedrawContext& context) {
  return DrawingGridOnScreen(context) || DrawingGridToPrinter(context);
}

bool SetupLayerState(TRedrawContext& context, ObjectHandle layer) {
  // The layer's own scale; the window keeps its zoom and scroll position.
  LayerViewRecord record;
  if (GetLayerViewRecord(&record, layer) && record.fScale > 0 && std::isfinite(record.fScale))
    gCurrentLayerViewRecord.fScale = record.fScale;
  int16_t visibility = GetLayerVisibility(layer, false);
  const uint8_t* print = context.GetPrintSettings();
  if (visibility == 2 && context.GetContextKind() == kOutputDeviceSettings && print && print[0] && print[1])
    visibility = 0;
  return SetupLayerState(context, layer, visibility);
}

bool SetupLayerState(TRedrawContext& context, ObjectHandle layer, int16_t visibility) {
  TDrawPad* pad = context.Pad();
  if (visibility != 0 && visibility != 2) {
    context.SetMode(kModeLayer3DView, false);
    context.SetMode(kModeLayerVisible, false);
    context.SetMode(kModeLayerRendered, false);
    return false;
  }
  // A view record never set (a zero matrix) leaves the current one.
  ViewSettingsRecord view;
  if (GetLayerViewSettingsInWindow(&view, layer) &&
      std::any_of(std::begin(view.fViewMatrix.m), std::end(view.fViewMatrix.m), [](double v) { return v != 0; }))
    gCurrentViewSettings = view;
  const bool visible = visibility == 0;
  context.SetMode(kModeActiveLayer, visible && layer == ActiveLayer());
  context.SetMode(kModeObjectColors, visible);
  if (auto mirror = RedrawContextHooks().setDocumentObjectColors) mirror(visible);
  const bool threeD = visible && gCurrentViewSettings.fProjection != kProjectionTopPlan &&
                      gCurrentViewSettings.fRenderMode != 0;
  context.SetMode(kModeLayer3DView, threeD);
  context.SetMode(kModeLayerVisible, true);
  context.SetMode(kModeLayerRendered, threeD);
  // A greyed layer's objects are drawn grey.
  context.redrawToGray = !visible && !context.refusesGray;
  if (!visible) {
    auto usesLayerColors = PenFillDocumentHooks().usesLayerColors;
    if (usesLayerColors && usesLayerColors()) {
      uint32_t fill = 0, pen = 0;
      context.GetLayerColors(&fill, &pen);
      context.SetForGray(uint16_t(pen >> 16), 4, false);
    }
  }
  if (pad) ResetPadOpacity(pad);
  return true;
}

void DrawLayerList(TRedrawContext& context, const Rect16& rect) {
  TDrawPad* pad = context.Pad();
  if (!pad) return;
  if (context.IsInMode(kModeTwoPass) && !context.IsInMode(kModeFirstOfTwo)) {
    TDrawingModeSaver first(kModeFirstOfTwo, true, &context);
    DrawLayerList(context, rect);
  }
  const bool firstPass = context.IsInMode(kModeFirstOfTwo);
  ResetPadOpacity(pad);
  if (!firstPass) DrawMarks(context, pad, rect);
  if (!firstPass) SetMarkPen(pad, 2);
  if (!firstPass) WritePostScriptSetup(context, pad);
  DrawLayers(context, rect);
  DrawPageOverlay(context, pad);
}

bool SetLayerStateExplicit(TRedrawContext& context, const TExplicitLayerState& state) {
  if (state.visibility != 0 && state.visibility != 2) return false;
  TDrawPad* pad = context.Pad();
  context.SetLayerColors(state.fillColors, state.penColors);
  context.SetMode(kModeLayerVisible, true);
  context.SetMode(kModeLayerRendered, false);
  if (state.drawOptions) std::copy(state.drawOptions, state.drawOptions + 3, context.fDrawOptions.begin());
  if (state.visibility == 2) {
    context.SetForGray(uint16_t(state.penColors >> 16), 4, false);
    if (pad) ResetPadOpacity(pad);
    return true;
  }
  if (!pad) return true;
  if (pad->SupportsFeature(kPadFeatureOpacity))
    pad->SetOpacity(state.opacity);
  else if (pad->SupportsFeature(kPadFeatureTransferModes))
    pad->SetTransferMode(state.transferIndex);
  return true;
}

// ---------------------------------------------------------------------------
// The drawing-layer cache.

namespace {

struct TKeyLess {
  bool operator()(const TDrawingLayerKey& a, const TDrawingLayerKey& b) const { return DrawingLayerKeyLess(a, b); }
};
using TDrawingLayerCache = std::map<TDrawingLayerKey, TDrawingLayerValue, TKeyLess>;

TDrawingLayerCache& DrawingLayerCache() {
  static TDrawingLayerCache cache;
  return cache;
}

constexpr double kTransformTolerance = 1e-6;

// -1, 0 or 1 as a is below, equal to or above b.
template <class T>
int Compare(const T& a, const T& b) {
  return a < b ? -1 : (b < a ? 1 : 0);
}

int CompareNear(double a, double b) { return std::fabs(a - b) <= kTransformTolerance ? 0 : Compare(a, b); }

}  // namespace

TDrawingLayerKey MakeDrawingLayerKey(const TRedrawContext& context, const TransformMatrix& transform, double scale,
                                     const WorldRect& bounds, int16_t boundsValue, TDrawPad* pad,
                                     ObjectHandle object, bool geometry1, bool geometry2, uint8_t kind,
                                     uint8_t percentage) {
  TDrawingLayerKey key;
  key.transform = transform;
  key.scale = scale;
  key.bounds = bounds;
  key.boundsValue = boundsValue;
  key.pad = pad;
  key.object = object;
  key.geometry[0] = geometry1;
  key.geometry[1] = geometry2;
  key.kind = kind;
  key.percentage = percentage;
  TransformMatrix current;
  if (context.TransformCount() > 0) context.GetTransformAt(context.TransformCount() - 1, &current);
  const int n = geometry1 || geometry2 ? 3 : 2;
  for (int row = 0; row < n; ++row)
    for (int col = 0; col < n; ++col)
      if (std::fabs(transform.m[row * 3 + col] - current.m[row * 3 + col]) > kTransformTolerance)
        key.transformDiffers = true;
  return key;
}

bool DrawingLayerKeyLess(const TDrawingLayerKey& a, const TDrawingLayerKey& b) {
  int c = 0;
  if (a.pad != b.pad) return std::less<TDrawPad*>()(a.pad, b.pad);
  if (a.object != b.object) return std::less<ObjectHandle>()(a.object, b.object);
  if ((c = Compare(a.geometry[0], b.geometry[0]))) return c < 0;
  if ((c = Compare(a.words[0], b.words[0]))) return c < 0;
  if ((c = Compare(a.words[1], b.words[1]))) return c < 0;
  const double ra[4] = {a.bounds.top, a.bounds.left, a.bounds.bottom, a.bounds.right};
  const double rb[4] = {b.bounds.top, b.bounds.left, b.bounds.bottom, b.bounds.right};
  for (int i = 0; i < 4; ++i)
    if ((c = Compare(ra[i], rb[i]))) return c < 0;
  if ((c = Compare(a.boundsValue, b.boundsValue))) return c < 0;
  if ((c = Compare(a.scale, b.scale))) return c < 0;
  if (a.percentage < 100 && b.percentage < 100 && (c = Compare(a.percentage, b.percentage))) return c < 0;
  if ((c = Compare(a.kind, b.kind))) return c < 0;
  if ((c = Compare(a.transformDiffers, b.transformDiffers))) return c < 0;
  if (a.transformDiffers && b.transformDiffers)
    for (int i = 0; i < 12; ++i)
      if ((c = CompareNear(a.transform.m[i], b.transform.m[i]))) return c < 0;
  return false;
}

TDrawingLayerValue* FindDrawingLayer(const TDrawingLayerKey& key) {
  auto found = DrawingLayerCache().find(key);
  return found == DrawingLayerCache().end() ? nullptr : &found->second;
}

void StoreDrawingLayer(const TDrawingLayerKey& key, const TDrawingLayerValue& value) {
  DrawingLayerCache()[key] = value;
}

void RetainDrawingLayer(TDrawingLayerValue& value) {
  if (value.useCount < INT32_MAX) ++value.useCount;
}

void ReleaseDrawingLayer(TDrawingLayerValue& value) {
  if (value.useCount > 0) --value.useCount;
}

void FlushDrawingLayers(TDrawPad* pad) {
  TDrawingLayerCache& cache = DrawingLayerCache();
  for (auto it = cache.begin(); it != cache.end();) {
    if (pad && it->first.pad != pad) {
      ++it;
      continue;
    }
    if (it->first.pad) it->first.pad->DeleteCachedLayer(it->second.layerId);
    it = cache.erase(it);
  }
}

void LLRedrawTheDrawing(TRedrawContext& context, const Rect16& rect, const Rect16& limit, const TRegion* region) {
  gLastPassStoppedForViewChange = false;
  auto suppressed = RedrawPassHooks().drawingSuppressed;
  if (suppressed && suppressed()) return;
  TDrawPad* pad = context.Pad();
  Rect16 clip;
  SectRect16(rect, limit, clip);
  context.fStopRequested = false;
  context.fStoppedForViewChange = false;
  if (pad && !clip.IsEmpty()) {
    if (!region) {
      pad->SetClipRect(&clip);
      if (KindIn(context, {2, 19, 3, 4, 5, 11, 13, 14})) pad->EraseRect(clip);
    } else {
      pad->SetClipRgn(region);
      if (!KindIn(context, {8, 9, 10})) pad->EraseRgn(*region);
    }
    TDrawingRectsSaver rects;
    const WorldRect savedClip = gPassWorldClip;
    ScreenRectToWorldRect(clip.top, clip.left, clip.bottom, clip.right, &gPassWorldClip);
    gViewWorldRect = gPassWorldClip;
    ResetTDClip(context);
    TDrawingModeSaver twoPass(kModeTwoPass,
                              pad->SupportsFeature(kPadFeatureCachedLayers) && context.IsRasterOutput(), &context);
    DrawLayerList(context, clip);
    FlushDrawingLayers(nullptr);
    gLastPassStoppedForViewChange = context.fStoppedForViewChange;
    const bool black = GeneralPreferences().fOptions2 & 0x2000;
    pad->SetPen(1, black ? kPadWhite : kPadBlack, black ? kPadBlack : kPadWhite, 2, 1);
    gPassWorldClip = savedClip;
  }
  if (pad && !KindIn(context, {8, 9, 10, 11})) {
    ResetDrawPadTextDefaults(pad);
    uint32_t fill = 0, pen = 0;
    if (auto defaults = RedrawContextHooks().defaultLayerColors) defaults(&fill, &pen);
    context.SetLayerColors(fill, pen);
    if (auto mirror = RedrawContextHooks().setDocumentObjectColors) mirror(true);
    pad->SetClipRect(nullptr);
    if (context.fStoppedForViewChange || gKeepInterruptedImage)
      DrawInterruptedImage(context);
    else
      DiscardInterruptedImage(context);
    context.fStopRequested = false;
  }
  // An object waiting to be drawn over the pass.
  if (ObjectHandle top = gPendingTopObject; top && pad) {
    gPendingTopObject = nullptr;
    LLDrwObject(top, nullptr);
  }
  // The pass's end.
  const int32_t kind = context.GetContextKind();
  context.SetContext(kOutputScreen, false);
  UpdateBackgroundDependentColors();
  if (pad) pad->SetPen(1, kPadBlack, kPadWhite, 2, 1);
  if (gPostScriptWarningPending) {
    const bool writesPostScript = kind == 6 || kind == 9 || kind == 10 || kind == 12 || kind == 15;
    if (writesPostScript && gPostScriptWarningCount == 1) {
      TDrawPadUnfocusScope unfocused(DrawPadFocusStack());
      AlertFromAlertList(kPostScriptWarningAlert, 5, -1);
    }
    gPostScriptWarningPending = false;
  }
}

void SetupPageMap() {
  TDrawingRecord* doc = gCurrentDrawing;
  if (!doc) return;
  const double perInch = double(gOutputResolution) * doc->fOutputScaleFactor;
  if (!(perInch > 0) || !std::isfinite(perInch)) return;
  const int32_t* r = doc->fPagePixelRect;  // top, left, bottom, right
  doc->fPageMapFactors[0] = double(r[3] - r[1]) / perInch;
  doc->fPageMapFactors[1] = double(r[2] - r[0]) / perInch;
}

void KeepInterruptedImage(TRedrawContext& context, std::unique_ptr<TDrawPad> image, const WorldRect& world,
                          const Rect16& pixels) {
  auto kept = std::make_unique<TRedrawContext::TInterruptedImage>();
  kept->image = std::move(image);
  kept->world = world;
  kept->pixels = pixels;
  context.fInterruptedImage = std::move(kept);
}

void DrawInterruptedImage(TRedrawContext& context) {
  TDrawPad* pad = context.Pad();
  const TRedrawContext::TInterruptedImage* kept = context.fInterruptedImage.get();
  if (!pad || !kept || !kept->image || kept->world.IsEmpty() || kept->pixels.IsEmpty()) return;
  // The pad's drawing area in the world, and the part of the image in it.
  Rect32 area;
  if (!pad->GetClipBounds(&area) || area.IsEmpty()) return;
  WorldRect seen;
  if (!ScreenRectToWorldRect(area.top, area.left, area.bottom, area.right, &seen)) return;
  const WorldRect& w = kept->world;
  const WorldRect part(std::min(seen.top, w.top), std::max(seen.left, w.left), std::max(seen.bottom, w.bottom),
                       std::min(seen.right, w.right));
  if (part.IsEmpty()) return;
  const Rect16& p = kept->pixels;
  auto at = [](double from, double to, double t) { return int32_t(std::floor(from + (to - from) * t + 0.5)); };
  const double width = w.right - w.left, height = w.top - w.bottom;
  const Rect32 source{at(p.top, p.bottom, (w.top - part.top) / height), at(p.left, p.right, (part.left - w.left) / width),
                      at(p.top, p.bottom, (w.top - part.bottom) / height),
                      at(p.left, p.right, (part.right - w.left) / width)};
  Point16 topLeft, bottomRight;
  WorldToScreenPoint(WorldPt(part.left, part.top), topLeft);
  WorldToScreenPoint(WorldPt(part.right, part.bottom), bottomRight);
  const Rect32 target{topLeft.v, topLeft.h, bottomRight.v, bottomRight.h};
  if (source.IsEmpty() || target.IsEmpty()) return;
  kept->image->CopyBitsOut(pad, source, target, 0);
}

void DiscardInterruptedImage(TRedrawContext& context) { context.fInterruptedImage.reset(); }

bool FinishInterruptedRedraw(TRedrawContext& context) {
  const TRedrawPassHooks& hooks = RedrawPassHooks();
  if (hooks.interruptionCleared) hooks.interruptionCleared();
  context.fStoppedForViewChange = false;
  if (hooks.interruptionFinished) {
    hooks.interruptionFinished();
    return gLastPassStoppedForViewChange;
  }
  DiscardInterruptedImage(context);
  return false;
}

void RedrawTheDrawing(TRedrawContext& context, const Rect16& rect, const Rect16& limit, const TRegion* region,
                      bool notify) {
  const auto start = std::chrono::steady_clock::now();
  TDrawPad* pad = gDrawPad;
  if (!pad) return;
  context.SetPad(pad);
  const int32_t kind = context.GetContextKind();
  const bool focused = !pad->IsFocused() && pad->Focus();
  Rect16 clip;
  if (HasCurrentWindow() && SectRect16(rect, limit, clip)) {
    TDrawPadClipSaver clipSaver(pad);
    ReadDrawingOptions(context);
    if (!KindIn(context, {8, 9, 10, 12})) pad->SetCanvasColor(DrawingInBlackBackground(&context) ? kPadBlack : kPadWhite);
    if (pad->SupportsFeature(kPadFeatureAntiAliasing))
      pad->SetAntiAliasing((GeneralPreferences().fOptions4 & kPrefUseAntiAliasing) != 0);
    ResetPadOpacity(pad);
    LLRedrawTheDrawing(context, rect, limit, region);
    if (kind == kOutputScreen && notify)
      if (auto done = RedrawPassHooks().screenPassDone) done();
  }
  if (focused) pad->Unfocus();
  const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  LogTimer(8, seconds, "TIMER: %f sec | %s\n", seconds, "TRedrawContext::RedrawTheDrawingImp");
}

void RedrawTheDrawingForRegeneration(const Rect16& area, const TRegion& region) {
  TDrawPad* pad = gDrawPad;
  if (!pad || area.IsEmpty()) return;
  TRedrawContext context = gRedrawContext ? TRedrawContext(*gRedrawContext) : TRedrawContext(pad);
  context.SetPad(pad);
  context.SetContext(kOutputRegeneration, false);
  context.SetMode(32, true);
  TRedrawContext* savedContext = gRedrawContext;
  gRedrawContext = &context;
  const bool savedToWindow = gDrawingToDocumentWindow;
  gDrawingToDocumentWindow = gRegenerationManager != nullptr;
  auto* savedReset = gResetDrawingClipHook;
  gResetDrawingClipHook = [] {
    if (gRedrawContext) ResetTDClip(*gRedrawContext);
  };
  const TRegion* shape = region.IsEmpty() ? nullptr : &region;
  RedrawTheDrawing(context, area, area, shape, true);
  gResetDrawingClipHook = savedReset;
  gDrawingToDocumentWindow = savedToWindow;
  gRedrawContext = savedContext;
}
