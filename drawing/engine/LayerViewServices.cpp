#include "drawing/engine/LayerViewServices.h"

#include "drawing/engine/RenderState.h"
#include "drawing/engine/InvalidationSink.h"
#include "model/filing/DrawingRecord.h"
#include "model/objects/LayerViews.h"
#include "model/objects/NodeCreation.h"
#include "model/objects/ObjectLists.h"
#include "model/objects/LayerVisibility.h"
#include "model/objects/ObjectModelHooks.h"
#include "model/objects/Walkers.h"
#include "model/requests/RequestDispatcher.h"
#include "model/undo/DocumentStatePrimitives.h"
#include "model/undo/UndoManager.h"
#include "model/undo/UndoPrimitive.h"


#include <algorithm>
#include <cmath>
#include <memory>
#include <utility>

WorldRect gViewWorldRect;

namespace {

TUnifiedViewState gUnifiedViewStates[kMaxDocumentWindows];
bool gPlanRotationActive[kMaxDocumentWindows] = {};
bool gPlanRotatedView[kMaxDocumentWindows] = {};

int CurrentWindowSlot() {
  if (!HasCurrentDrawingWindow() || gCurrentDocWindowIndex > kMaxDocumentWindows) return -1;
  return gCurrentDocWindowIndex - 1;
}

int16_t LayerKind(ObjectHandle layer) {
  int16_t kind = 0;
  if (GetNodeType(layer) != kLayerNode || !ReadNodeField(layer, kLayerKindOffset, &kind)) return 0;
  return kind;
}

// Where a layer node keeps its elevation.
constexpr long kLayerElevationOffset = 504;

// The layer whose view a layer is seen with: the unified view's source layer
// for a design layer while unified view is on (null when it has none).
ObjectHandle ViewSourceLayer(ObjectHandle layer, bool* useCurrent) {
  *useCurrent = false;
  if (GetNodeType(layer) != kLayerNode) return nullptr;
  if (LayerKind(layer) == 1 && IsUnifiedViewOn()) {
    ObjectHandle source = GetUnifiedViewState()->fSourceLayer;
    if (GetNodeType(source) == kLayerNode) return source;
    *useCurrent = true;
    return nullptr;
  }
  return layer;
}

ObjectHandle ActiveLayer() { return gCurrentDrawing ? gCurrentDrawing->fActiveLayer : nullptr; }

// A scale that is not a positive finite number (a record never set, or a
// damaged one) reads as the default scale.
double UsableScale(double scale) { return scale > 0 && std::isfinite(scale) ? scale : 1.0; }

bool ReadStoredView(ObjectHandle layer, ViewSettingsRecord* out) {
  return GetLayerViewSettings(out, layer) != nullptr;
}

bool WriteStoredView(ObjectHandle layer, const ViewSettingsRecord& view) {
  return GetNodeType(layer) == kLayerNode && WriteNodeField(layer, kLayerViewSettingsOffset, view);
}

bool IsZeroMatrix(const TransformMatrix& m) {
  return std::all_of(std::begin(m.m), std::end(m.m), [](double v) { return v == 0; });
}

void RefreshCurrentWindow() {
  if (!gCurrentDrawing) return;
  const int16_t* r = gCurrentDrawing->fScreenRect;
  InvalidateDrawingArea(Rect16{r[0], r[1], r[2], r[3]}, 0);
}

// Options 1, 2, 3 and 6: the ones that change what is drawn.
void DrawnOptions(const TUnifiedViewState& state, uint8_t out[4]) {
  out[0] = state.fOptions[kUnifiedOption2DOnlyDrawn];
  out[1] = state.fOptions[kUnifiedOptionActiveLayer2DOnly];
  out[2] = state.fOptions[kUnifiedOptionSameScaleOnly];
  out[3] = state.fOptions[kUnifiedOptionSix];
}

// The light record, the further view value, the light values, the
// background and the render-settings records travel with the view.
void ReadLightSettings(ObjectHandle layer, TUnifiedViewState& state) {
  ReadNodeField(layer, kLayerLightRecordOffset, &state.fSavedLight);
  ReadNodeField(layer, kLayerViewValueOffset, &state.fSavedViewValue);
  std::copy(std::begin(kDefaultLayerLightValues), std::end(kDefaultLayerLightValues), state.fSavedLightValues);
  state.fSavedBackground = TBackgroundRenderSetting{};
  state.fSavedRenderSettings = TRenderSettingsRecords{};
  if (GetNodeType(layer) != kLayerNode) return;
  const TUnifiedViewHooks& hooks = UnifiedViewHooks();
  if (hooks.getLightValues) hooks.getLightValues(layer, state.fSavedLightValues);
  if (hooks.getBackground) hooks.getBackground(layer, &state.fSavedBackground);
  if (hooks.getRenderSettings) hooks.getRenderSettings(layer, &state.fSavedRenderSettings);
}

// Layers that only take the shared view over leave their render settings
// as they are.
void WriteLightSettings(ObjectHandle layer, const TUnifiedViewState& state, bool withRenderSettings = true) {
  WriteNodeField(layer, kLayerLightRecordOffset, state.fSavedLight);
  WriteNodeField(layer, kLayerViewValueOffset, state.fSavedViewValue);
  if (GetNodeType(layer) != kLayerNode) return;
  const TUnifiedViewHooks& hooks = UnifiedViewHooks();
  if (hooks.setLightValues) hooks.setLightValues(layer, state.fSavedLightValues);
  if (hooks.setBackground) hooks.setBackground(layer, state.fSavedBackground);
  if (withRenderSettings && hooks.setRenderSettings) hooks.setRenderSettings(layer, state.fSavedRenderSettings);
}

void CopyLightSettings(ObjectHandle from, ObjectHandle to) {
  TUnifiedViewState carried;
  ReadLightSettings(from, carried);
  WriteLightSettings(to, carried, false);
}

void TakeLightSettings(TUnifiedViewState& state, const TUnifiedViewState& from) {
  state.fSavedLight = from.fSavedLight;
  state.fSavedViewValue = from.fSavedViewValue;
  std::copy(std::begin(from.fSavedLightValues), std::end(from.fSavedLightValues), state.fSavedLightValues);
  state.fSavedBackground = from.fSavedBackground;
  state.fSavedRenderSettings = from.fSavedRenderSettings;
}

void SetDocumentUnifiedViewFlag(bool on) {
  if (TDrawingRecord* doc = gCurrentDrawing)
    doc->fViewFlags = on ? uint16_t(doc->fViewFlags | kViewFlagUnifiedView)
                         : uint16_t(doc->fViewFlags & ~kViewFlagUnifiedView);
}

void ApplyWindowRenderMode() {
  if (auto apply = UnifiedViewHooks().applyWindowRenderMode) apply(gCurrentDocWindowIndex);
}

// The old source takes back its own settings from the state, the state
// keeps the new active layer's own, and the active layer shows the shared
// ones the old source held.
void SwapLightSettings(ObjectHandle oldSource, TUnifiedViewState& state, ObjectHandle active) {
  TUnifiedViewState shared, activeOwn;
  ReadLightSettings(oldSource, shared);
  ReadLightSettings(active, activeOwn);
  if (GetNodeType(oldSource) == kLayerNode) WriteLightSettings(oldSource, state);
  TakeLightSettings(state, activeOwn);
  WriteLightSettings(active, shared);
}

void LoadActiveLayerViewIfWindow() {
  if (HasCurrentDrawingWindow()) LoadActiveLayerViewState(false);
}

}  // namespace

TUnifiedViewHooks& UnifiedViewHooks() {
  static TUnifiedViewHooks hooks;
  return hooks;
}

TUnifiedViewState* GetUnifiedViewState() {
  int slot = CurrentWindowSlot();
  return slot < 0 ? nullptr : &gUnifiedViewStates[slot];
}

bool IsUnifiedViewOn() {
  TUnifiedViewState* state = GetUnifiedViewState();
  return state && state->fOn;
}

bool IsLayerInUnifiedView(ObjectHandle layer) {
  if (!layer && gCurrentDrawing) layer = gCurrentDrawing->fActiveLayer;
  return IsUnifiedViewOn() && LayerKind(layer) == 1;
}

bool IsDesignLayerOutsideUnifiedView(ObjectHandle layer) {
  if (!layer) layer = ActiveLayer();
  return !IsUnifiedViewOn() && LayerKind(layer) == 1;
}

bool IsUnifiedViewMemberLayer(ObjectHandle layer) {
  if (!IsUnifiedViewOn() || LayerKind(layer) != 1) return false;
  const TUnifiedViewState* state = GetUnifiedViewState();
  if (!state->fOptions[kUnifiedOptionSameScaleOnly]) return true;
  LayerViewRecord own, source;
  const double a = ReadNodeField(layer, kLayerViewRecordOffset, &own) ? UsableScale(own.fScale) : 1.0;
  const double b = GetNodeType(state->fSourceLayer) == kLayerNode &&
                           ReadNodeField(state->fSourceLayer, kLayerViewRecordOffset, &source)
                       ? UsableScale(source.fScale)
                       : 1.0;
  return IsNearlyEqual(a, b);
}

ObjectHandle GetViewSourceLayer(ObjectHandle node, bool allowOwn) {
  if (GetNodeType(node) != kLayerNode) return nullptr;
  const TUnifiedViewState* state = GetUnifiedViewState();
  if (allowOwn && (!state || !state->fOn || state->fOptions[kUnifiedOptionSameScaleOnly])) return node;
  if (LayerKind(node) == 1 && state && state->fOn)
    return GetNodeType(state->fSourceLayer) == kLayerNode ? state->fSourceLayer : nullptr;
  return node;
}

ObjectHandle FindTaggedRecord(ObjectHandle owner, uint32_t tag) {
  int guard = 0;
  for (ObjectHandle h = GetNodeAuxList(owner); h && guard < 100000; h = GetNodeNext(h), ++guard) {
    uint32_t found = 0;
    if (GetNodeType(h) == kTagNode && ReadNodeField(h, 40, &found) && found == tag) return h;
  }
  return nullptr;
}

namespace {

ObjectHandle FindUnifiedViewOptionsRecord(ObjectHandle header) { return FindTaggedRecord(header, kUnifiedViewOptionsTag); }

}  // namespace

bool SetUnifiedViewOptions(const uint8_t options[kUnifiedOptionCount]) {
  if (!options) return false;
  bool stored = false;
  if (TUnifiedViewState* state = GetUnifiedViewState()) {
    std::copy(options, options + kUnifiedOptionCount, state->fOptions);
    stored = true;
  }
  ObjectHandle header = gCurrentDrawing ? gCurrentDrawing->fDocumentHeader : nullptr;
  if (!NodeOf(header)) return stored;
  ObjectHandle record = FindUnifiedViewOptionsRecord(header);
  if (record && GetNodeSize(record) < kUnifiedViewOptionsRecordSize) {
    // Too short to hold the options: a whole record takes its place.
    UnlinkObject(record);
    DisposeObjectNode(record);
    record = nullptr;
  }
  if (!record) {
    NewObjectNode(kUnifiedViewOptionsRecordSize, kTagNode, false, &record);
    if (!record) return stored;
    WriteNodeField(record, 40, kUnifiedViewOptionsTag);
    if (!InsertObject(record, kInsertLastAttached, header)) {
      DisposeObjectNode(record);
      return stored;
    }
  }
  uint16_t flags = 0;
  for (int i = 0; i < kUnifiedOptionCount; ++i)
    if (options[i]) flags |= kUnifiedViewOptionBits[i];
  WriteNodeField(record, 44, int16_t(2));
  WriteNodeField(record, 46, flags);
  WriteNodeField(record, 48, int32_t(0));
  return true;
}

void GetUnifiedViewOptions(uint8_t options[kUnifiedOptionCount]) {
  if (!options) return;
  static const uint8_t kWithoutRecord[kUnifiedOptionCount] = {1, 1, 1, 0, 0, 0};
  std::copy(kWithoutRecord, kWithoutRecord + kUnifiedOptionCount, options);
  ObjectHandle header = gCurrentDrawing ? gCurrentDrawing->fDocumentHeader : nullptr;
  ObjectHandle record = NodeOf(header) ? FindUnifiedViewOptionsRecord(header) : nullptr;
  uint16_t flags = 0;
  if (!record || GetNodeSize(record) < kUnifiedViewOptionsRecordSize || !ReadNodeField(record, 46, &flags)) return;
  for (int i = 0; i < kUnifiedOptionCount; ++i) options[i] = (flags & kUnifiedViewOptionBits[i]) ? 1 : 0;
}

double GetLayerElevationValue(ObjectHandle layer) {
  double e = 0;
  if (GetNodeType(layer) != kLayerNode || !ReadNodeField(layer, kLayerElevationOffset, &e) || !std::isfinite(e))
    return 0;
  return e;
}

bool IsEditingDefinitionOrProfile() {
  const TDrawingRecord* doc = gCurrentDrawing;
  if (!doc || !doc->fContainerEditing || !doc->fEditedContainer) return false;
  const TObjectModelHooks& hooks = ObjectModelHooks();
  ObjectHandle edited = doc->fEditedContainer;
  if (hooks.isPathOrProfileGroup && hooks.isPathOrProfileGroup(edited)) return true;
  if (hooks.isPathPluginObject && hooks.isPathPluginObject(edited)) return true;
  // Symbol definitions, plug-in objects, extrudes, sweeps, multiple extrudes
  // and CSG solids; the climb is bounded so that a damaged chain ends.
  int depth = 0;
  for (ObjectHandle h = edited; h && depth < 4096; h = GetParentObject(h), ++depth) {
    switch (GetNodeType(h)) {
      case 16: case 24: case 34: case 38: case 84: case 86: return true;
      default: break;
    }
  }
  return false;
}

bool ApplyLayerElevationToView(ObjectHandle layer, ViewSettingsRecord* view, bool remove) {
  if (!view || LayerKind(layer) != 1 || IsUnifiedViewOn()) return false;
  const TUnifiedViewState* state = GetUnifiedViewState();
  static const TUnifiedViewState kFresh;
  if (!state) state = &kFresh;
  if (!state->fElevationInView) return false;
  if (layer == ActiveLayer() && state->fActiveException && IsEditingDefinitionOrProfile()) return false;
  const double e = GetLayerElevationValue(layer);
  if (e == 0) return false;
  // The view now starts with a move of (0, 0, +-e): its translation row
  // gains that move turned by the view's rotation.
  TransformMatrix m = view->fViewMatrix;
  const double dz = remove ? -e : e;
  m.m[9] += dz * m.m[6];
  m.m[10] += dz * m.m[7];
  m.m[11] += dz * m.m[8];
  view->fViewMatrix = m;
  return true;
}

bool SetLayerViewSettings(ObjectHandle layer, const ViewSettingsRecord& settings) {
  bool useCurrent = false;
  ObjectHandle target = ViewSourceLayer(layer, &useCurrent);
  if (!target) return false;
  ViewSettingsRecord stored = settings;
  if (LayerKind(target) == 1 && !IsUnifiedViewOn()) ApplyLayerElevationToView(target, &stored, false);
  return WriteStoredView(target, stored);
}

double GetLayerScale(ObjectHandle layer) {
  LayerViewRecord record;
  ObjectHandle source = GetViewSourceLayer(layer, true);
  if (!source || !ReadNodeField(source, kLayerViewRecordOffset, &record)) return 1.0;
  return UsableScale(record.fScale);
}

double GetCurrentLayerScale() { return UsableScale(gCurrentLayerViewRecord.fScale); }

int16_t GetLayerViewKind(ObjectHandle layer) {
  ViewSettingsRecord view;
  if (!GetLayerViewSettingsInWindow(&view, layer) || IsZeroMatrix(view.fViewMatrix))
    return gCurrentViewSettings.fProjection;
  return view.fProjection;
}

bool SetUnifiedView(bool on, bool refresh, bool keepSettings) {
  if (on) return EnterUnifiedView(refresh, keepSettings);
  LeaveUnifiedView(refresh);
  return !IsUnifiedViewOn();
}

bool EnterUnifiedView(bool refresh, bool keepSettings) {
  TUnifiedViewState* state = GetUnifiedViewState();
  ObjectHandle active = ActiveLayer();
  if (!state || LayerKind(active) != 1) return false;
  bool refreshed = false;
  const bool wasOn = state->fOn;
  if (wasOn && state->fSourceLayer != active) {
    // Carry the shared view over: the old source gets its own view back and
    // the new active layer lends its own view to the state.
    ObjectHandle old = state->fSourceLayer;
    ViewSettingsRecord shared = gCurrentViewSettings, activeOwn = state->fSavedView;
    ReadStoredView(old, &shared);
    ReadStoredView(active, &activeOwn);
    if (GetNodeType(old) == kLayerNode) WriteStoredView(old, state->fSavedView);
    state->fSavedView = activeOwn;
    WriteStoredView(active, shared);
    SwapLightSettings(old, *state, active);
    if (state->fOptions[kUnifiedOptionSameScaleOnly]) {
      LayerViewRecord a, b;
      if (ReadNodeField(old, kLayerViewRecordOffset, &a) && ReadNodeField(active, kLayerViewRecordOffset, &b) &&
          a.fScale != b.fScale) {
        RefreshCurrentWindow();
        refreshed = true;
      }
    }
    state->fSourceLayer = active;
  } else if (!wasOn) {
    if (!keepSettings) {
      ReadStoredView(active, &state->fSavedView);
      ReadLightSettings(active, *state);
    }
    state->fSourceLayer = active;
    state->fOn = true;
    state->fChanged = true;
    state->fViewFlagBefore = gCurrentDrawing && (gCurrentDrawing->fViewFlags & kViewFlagUnifiedView);
    SetDocumentUnifiedViewFlag(true);
    // A tool that works only in Top/Plan is selected again for the new view.
    const TUnifiedViewHooks& hooks = UnifiedViewHooks();
    const bool toolAllows = !hooks.currentToolAllowsOtherViews || hooks.currentToolAllowsOtherViews();
    if (!IsToolAllowedInUnifiedView(toolAllows) && hooks.reselectCurrentTool) hooks.reselectCurrentTool();
    RegisterUnifiedViewRequests(true);
  }
  uint8_t drawn[4];
  DrawnOptions(*state, drawn);
  if (!refreshed && state->fHasRemembered && !std::equal(drawn, drawn + 4, state->fRemembered)) {
    RefreshCurrentWindow();
    refreshed = true;
  }
  std::copy(drawn, drawn + 4, state->fRemembered);
  state->fHasRemembered = true;
  LoadActiveLayerViewIfWindow();
  if (!wasOn) {
    ApplyWindowRenderMode();
    if (!refreshed && refresh) RefreshCurrentWindow();
    if (state->fCallback) state->fCallback(true);
  }
  return true;
}

void LeaveUnifiedView(bool refresh) {
  TUnifiedViewState* state = GetUnifiedViewState();
  if (!state || !state->fOn) return;
  RegisterUnifiedViewRequests(false);
  ObjectHandle source = state->fSourceLayer;
  TDrawingRecord* doc = gCurrentDrawing;
  if (doc && LayerKind(source) == 1) {
    ViewSettingsRecord shared;
    const bool hasShared = ReadStoredView(source, &shared);
    const bool activeLent = doc->fActiveLayer == source;
    if (!state->fOptions[kUnifiedOptionLayersKeepOwnView]) {
      if (hasShared) {
        // Visibility is judged with the source layer standing as the active one.
        ObjectHandle savedActive = doc->fActiveLayer;
        doc->fActiveLayer = source;
        for (ObjectHandle h = GetDocumentLayerList(doc); h; h = GetNodeNext(h))
          if (h != source && IsUnifiedViewMemberLayer(h) && GetLayerVisibility(h, false) != -1) {
            WriteStoredView(h, shared);
            CopyLightSettings(source, h);
          }
        doc->fActiveLayer = savedActive;
      }
    } else if (activeLent) {
      WriteStoredView(source, state->fSavedView);
      WriteLightSettings(source, *state);
    }
  }
  state->fSourceLayer = nullptr;
  state->fOn = false;
  state->fChanged = true;
  state->fHasRemembered = false;
  LoadActiveLayerViewIfWindow();
  if (doc) {
    SetDocumentUnifiedViewFlag(false);
    if (auto records = UnifiedViewHooks().refreshLayerRenderRecords) records();
    ApplyWindowRenderMode();
  }
  if (refresh) RefreshCurrentWindow();
  if (state->fCallback) state->fCallback(false);
}

bool IsPlanRotationActive() {
  int slot = CurrentWindowSlot();
  return slot >= 0 && gPlanRotationActive[slot];
}

void SetPlanRotationActive(bool on) {
  int slot = CurrentWindowSlot();
  if (slot >= 0) gPlanRotationActive[slot] = on;
}

bool HasCurrentPlanWindow() { return CurrentWindowSlot() >= 0; }

bool IsPlanRotatedViewFlagSet() {
  int slot = CurrentWindowSlot();
  return slot >= 0 && gPlanRotatedView[slot];
}

void SetPlanRotatedViewFlag(bool on) {
  int slot = CurrentWindowSlot();
  if (slot >= 0) gPlanRotatedView[slot] = on;
}

ViewSettingsRecord* GetLayerViewSettingsInWindow(ViewSettingsRecord* out, ObjectHandle layer) {
  if (!out || GetNodeType(layer) != kLayerNode) return nullptr;
  bool useCurrent = false;
  ObjectHandle source = ViewSourceLayer(layer, &useCurrent);
  if (useCurrent) {
    *out = gCurrentViewSettings;
    return out;
  }
  ViewSettingsRecord view;
  if (!GetLayerViewSettings(&view, source)) return nullptr;
  // A design layer outside unified view stores its view with its elevation.
  ApplyLayerElevationToView(source, &view, true);
  *out = view;
  return out;
}

bool UpdateViewRecordFromLayer(ObjectHandle layer, LayerViewRecord* current) {
  if (!current) return false;
  // The scale record follows the view source, unless option 3 lets each
  // layer keep its own scale.
  bool useCurrent = false;
  ObjectHandle source = ViewSourceLayer(layer, &useCurrent);
  if (GetViewSourceLayer(layer, true) == layer) source = layer, useCurrent = false;
  if (useCurrent) return true;  // the shared view is the current one
  LayerViewRecord record;
  if (!source || !GetLayerViewRecord(&record, source)) return false;
  *current = record;
  return true;
}

bool UpdateViewSettingsFromLayer(ObjectHandle layer, ViewSettingsRecord* current) {
  if (!current) return false;
  ViewSettingsRecord settings;
  if (!GetLayerViewSettingsInWindow(&settings, layer)) return false;
  *current = settings;
  return true;
}

bool ApplyViewSettings(const ViewSettingsRecord& settings, ViewSettingsRecord* current, bool refresh) {
  if (!current) return false;
  if (gCurrentDrawing && LayerKind(gCurrentDrawing->fActiveLayer) == 2 && settings.fProjection != kProjectionTopPlan)
    return false;
  if (&settings != current) *current = settings;
  ResetDrawingClip();
  if (refresh && gCurrentDrawing) {
    const int16_t* r = gCurrentDrawing->fScreenRect;
    InvalidateDrawingArea(Rect16{r[0], r[1], r[2], r[3]}, 0);
  }
  return true;
}

bool ScreenRectToWorldRect(double top, double left, double bottom, double right, WorldRect* out) {
  // The inverse of the current mapping h = Z x + OH, v = OV - Z y.
  const double zoom = gCurrentLayerViewRecord.fValues[0];
  const double originH = gCurrentLayerViewRecord.fValues[1];
  const double originV = gCurrentLayerViewRecord.fValues[2];
  if (!out || !(zoom > 0) || !std::isfinite(zoom) || !std::isfinite(originH) || !std::isfinite(originV)) return false;
  *out = WorldRect((originV - top) / zoom, (left - originH) / zoom, (originV - bottom) / zoom, (right - originH) / zoom);
  return true;
}

bool SetViewRectsFromScreenRect(const Rect16& r) {
  WorldRect rect;
  if (!ScreenRectToWorldRect(r.top, r.left, r.bottom, r.right, &rect)) return false;
  gDrawableWorldRect = rect;
  gClipWorldRect = rect;
  gViewWorldRect = rect;
  return true;
}

// ---------------------------------------------------------------------------
// The parts of a layer's view and its light record.

namespace {

// The layer whose stored view a layer's view parts live in; null without one.
ObjectHandle ViewTarget(ObjectHandle layer) {
  bool useCurrent = false;
  return ViewSourceLayer(layer, &useCurrent);
}

// The stored view of the target, without the elevation of a design layer
// outside unified view, as GetLayerViewSettingsInWindow reads it.
bool ReadViewParts(ObjectHandle layer, ViewSettingsRecord* out) {
  return ViewTarget(layer) && GetLayerViewSettingsInWindow(out, layer);
}

}  // namespace

namespace {

// One part of a layer's view: the current view's value where the layer has
// none of its own.
template <class T>
T LayerViewPart(ObjectHandle layer, T ViewSettingsRecord::*part) {
  ViewSettingsRecord view = gCurrentViewSettings;
  ReadViewParts(layer, &view);
  return view.*part;
}

// Changes one part of a layer's view; a layer without view parts is left alone.
template <class T>
void SetLayerViewPart(ObjectHandle layer, T ViewSettingsRecord::*part, const T& value) {
  ViewSettingsRecord view;
  if (!ReadViewParts(layer, &view)) return;
  view.*part = value;
  SetLayerViewSettings(layer, view);
}

}  // namespace

TransformMatrix GetLayerViewMatrix(ObjectHandle layer) { return LayerViewPart(layer, &ViewSettingsRecord::fViewMatrix); }

void SetLayerViewMatrix(ObjectHandle layer, const TransformMatrix& m) {
  SetLayerViewPart(layer, &ViewSettingsRecord::fViewMatrix, m);
}

int16_t GetLayerRenderMode(ObjectHandle layer) { return LayerViewPart(layer, &ViewSettingsRecord::fRenderMode); }

void SetLayerRenderMode(ObjectHandle layer, int16_t mode) {
  SetLayerViewPart(layer, &ViewSettingsRecord::fRenderMode, mode);
}

int16_t GetLayerProjection(ObjectHandle layer) { return LayerViewPart(layer, &ViewSettingsRecord::fProjection); }

void SetLayerProjection(ObjectHandle layer, int16_t projection) {
  SetLayerViewPart(layer, &ViewSettingsRecord::fProjection, projection);
}

TLayerLightRecord GetLayerLightRecord(ObjectHandle layer) {
  TLayerLightRecord record;
  ObjectHandle source = GetViewSourceLayer(layer, true);
  if (source) ReadNodeField(source, kLayerLightRecordOffset, &record);
  return record;
}

bool SetLayerLightRecord(ObjectHandle layer, const TLayerLightRecord& record) {
  ObjectHandle source = GetViewSourceLayer(layer, true);
  return source && WriteNodeField(source, kLayerLightRecordOffset, record);
}

namespace {

int32_t LayerLightValue(ObjectHandle layer, int index) {
  int32_t values[3] = {kDefaultLayerLightValues[0], kDefaultLayerLightValues[1], kDefaultLayerLightValues[2]};
  ObjectHandle source = GetViewSourceLayer(layer, true);
  if (auto get = UnifiedViewHooks().getLightValues; source && get) get(source, values);
  return values[index];
}

void SetLayerLightValue(ObjectHandle layer, int index, int32_t value) {
  ObjectHandle source = GetViewSourceLayer(layer, true);
  const TUnifiedViewHooks& hooks = UnifiedViewHooks();
  if (!source || !hooks.setLightValues) return;
  int32_t values[3] = {kDefaultLayerLightValues[0], kDefaultLayerLightValues[1], kDefaultLayerLightValues[2]};
  if (hooks.getLightValues) hooks.getLightValues(source, values);
  values[index] = value;
  hooks.setLightValues(source, values);
}

}  // namespace

int32_t GetLayerLightValue1(ObjectHandle layer) { return LayerLightValue(layer, 0); }
int32_t GetLayerLightValue2(ObjectHandle layer) { return LayerLightValue(layer, 1); }
int32_t GetLayerLightValue3(ObjectHandle layer) { return LayerLightValue(layer, 2); }
void SetLayerLightValue1(ObjectHandle layer, int32_t value) { SetLayerLightValue(layer, 0, value); }
void SetLayerLightValue2(ObjectHandle layer, int32_t value) { SetLayerLightValue(layer, 1, value); }
void SetLayerLightValue3(ObjectHandle layer, int32_t value) { SetLayerLightValue(layer, 2, value); }

// ---------------------------------------------------------------------------
// Unified view: questions, savers and requests.

const ViewSettingsRecord* GetUnifiedViewSettings() {
  const TUnifiedViewState* state = GetUnifiedViewState();
  return state && state->fOn && state->fSourceLayer ? &state->fSavedView : nullptr;
}

bool IsToolAllowedInUnifiedView(bool toolAllowsOtherViews) {
  const TUnifiedViewState* state = GetUnifiedViewState();
  if (!state || state->fOptions[kUnifiedOption2DOnlyDrawn]) return true;
  return gCurrentViewSettings.fProjection == kProjectionTopPlan || toolAllowsOtherViews;
}

namespace {

bool Is2DOnlyType(int type) { return NodeTypeHasFlag(type, kTypeHasPlanGraphics) && !NodeTypeHasFlag(type, kTypeIs3D); }

// A group holds a member with a 3D part, at any depth (bounded).
bool GroupHas3DPart(ObjectHandle group, int depth = 0) {
  if (depth > 64) return false;
  for (ObjectHandle h = GetNodeFirstChild(group); h && !IsEndNode(h); h = GetNodeNext(h)) {
    const int type = GetNodeType(h);
    if (NodeTypeHasFlag(type, kTypeIs3D)) return true;
    if (type == kGroupNode && GroupHas3DPart(h, depth + 1)) return true;
  }
  return false;
}

}  // namespace

bool ShouldDrawObjectInUnifiedView(ObjectHandle object) {
  const TUnifiedViewState* state = GetUnifiedViewState();
  if (!state || !gCurrentDrawing) return false;
  if (!state->fOn || gCurrentViewSettings.fProjection == kProjectionTopPlan) return true;
  const int type = GetNodeType(object);
  if (type == kLayerNode || type == kSymbolDefNode) return true;
  if (type == kGroupNode) {
    if (GroupHas3DPart(object)) return true;
  } else if (!Is2DOnlyType(type)) {
    return true;
  }
  if (!state->fOptions[kUnifiedOption2DOnlyDrawn]) return false;
  if (!state->fOptions[kUnifiedOptionActiveLayer2DOnly]) return true;
  ObjectHandle layer = GetObjectLayer(object), active = ActiveLayer();
  return !layer || !active || layer == active;
}

bool HasUnifiedViewChanged() {
  const TUnifiedViewState* state = GetUnifiedViewState();
  return state && state->fChanged;
}

void ClearUnifiedViewChanged() {
  if (TUnifiedViewState* state = GetUnifiedViewState()) state->fChanged = false;
}

void RetargetUnifiedViewSource(ObjectHandle deletedLayer) {
  TUnifiedViewState* state = GetUnifiedViewState();
  if (!state || !deletedLayer || state->fSourceLayer != deletedLayer || LayerKind(ActiveLayer()) != 1) return;
  ObjectHandle first = GetDocumentLayerList(gCurrentDrawing);
  for (ObjectHandle h = first ? GetNodeNext(first) : nullptr; h; h = GetNodeNext(h)) {
    if (h == deletedLayer || LayerKind(h) != 1) continue;
    state->fSourceLayer = h;
    SetUnifiedView(true, false, false);
    return;
  }
}

TUnifiedViewSuspender::TUnifiedViewSuspender() : fState(GetUnifiedViewState()) {
  if (!fState) return;
  fSaved = fState->fOn;
  fState->fOn = false;
}

TUnifiedViewSuspender::~TUnifiedViewSuspender() {
  if (fState) fState->fOn = fSaved;
}

TUnifiedViewFlagSaver::TUnifiedViewFlagSaver(bool TUnifiedViewState::*flag, bool value)
    : fState(GetUnifiedViewState()), fFlag(flag) {
  if (!fState) return;
  fSaved = fState->*fFlag;
  fState->*fFlag = value;
}

TUnifiedViewFlagSaver::~TUnifiedViewFlagSaver() {
  if (fState) fState->*fFlag = fSaved;
}

namespace {

constexpr short kUndoNameViewChange = 8;
constexpr RequestCode kUnifiedViewRequests[] = {MakeRequestCode("LAYR"), MakeRequestCode("PVIS"),
                                                MakeRequestCode("DCLS"), MakeRequestCode("P3DV"),
                                                MakeRequestCode("SbAD")};
constexpr RequestCode kDocumentChanged = MakeRequestCode("DOCC");
bool gUnifiedRequestsRegistered = false;
bool gDocumentRequestRegistered = false;

void OnUnifiedViewRequest(RequestCode code, uint32_t) {
  if (code == kDocumentChanged) {
    RegisterUnifiedViewRequests(false);
    if (IsUnifiedViewOn()) RegisterUnifiedViewRequests(true);
    return;
  }
  if (!IsUnifiedViewOn()) return;
  if (code == MakeRequestCode("DCLS")) {
    TInvalidationBlocker quiet;
    LeaveUnifiedView(false);
    return;
  }
  if (LayerKind(ActiveLayer()) != 1) {
    const TUnifiedViewState* state = GetUnifiedViewState();
    const bool before = state && state->fViewFlagBefore;
    LeaveUnifiedView(true);
    // A sheet layer keeps the flag the document had before unified view.
    if (LayerKind(ActiveLayer()) == 2) SetDocumentUnifiedViewFlag(before);
    return;
  }
  const bool pendingAgain =
      code != MakeRequestCode("P3DV") && code != MakeRequestCode("SbAD") && gRequestDispatcher().IsRequestPending(code);
  if (!pendingAgain) EnterUnifiedView(false, false);
}

}  // namespace

void RegisterUnifiedViewRequests(bool on) {
  TRequestDispatcher& dispatcher = gRequestDispatcher();
  if (!gDocumentRequestRegistered) {
    gDocumentRequestRegistered = dispatcher.AddFunctionHandler(&OnUnifiedViewRequest, kDocumentChanged);
  }
  if (on == gUnifiedRequestsRegistered) return;
  for (RequestCode code : kUnifiedViewRequests) {
    if (on)
      dispatcher.AddFunctionHandler(&OnUnifiedViewRequest, code);
    else
      dispatcher.RemoveFunctionHandler(&OnUnifiedViewRequest, code);
  }
  gUnifiedRequestsRegistered = on;
}

void ToggleUnifiedViewWithUndo() {
  if (!GetUnifiedViewState()) return;
  BeginUndoEvent(kUndoNameViewChange);  // "View Change"
  AddUndoPrimitive(std::make_unique<TUndoUnifiedViewPrimitive>());
  SetUnifiedView(!IsUnifiedViewOn(), true, false);
  EndUndoEvent();
}

TViewReferencePointSetter gSetViewReferencePoint = nullptr;

void ShowActiveLayerElevationHint() {
  const TUnifiedViewState* state = GetUnifiedViewState();
  ObjectHandle active = ActiveLayer();
  if (!state || !state->fOn || !state->fOptions[kUnifiedOptionKeepElevationPoint] || LayerKind(active) != 1) return;
  WorldPt3 seen;
  TransformPoint(WorldPt3(0, 0, GetLayerElevationValue(active)), gCurrentViewSettings.fViewMatrix, seen);
  if (gSetViewReferencePoint) gSetViewReferencePoint(WorldPt(seen.x, seen.y));
  gRequestDispatcher().PostRequest(MakeRequestCode("P2DV"), 0);
}
