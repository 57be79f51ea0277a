#include "drawing/engine/LayerViewServices.h"

#include "drawing/engine/RenderState.h"
#include "model/filing/DrawingRecord.h"
#include "model/objects/LayerViews.h"
#include "model/objects/NodeCreation.h"
#include "model/objects/ObjectLists.h"
#include "model/objects/LayerVisibility.h"
#include "model/objects/ObjectModelHooks.h"
#include "model/objects/Walkers.h"

#include <algorithm>
#include <cmath>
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

void LoadActiveLayerViewIfWindow() {
  if (HasCurrentDrawingWindow()) LoadActiveLayerViewState(false);
}

}  // namespace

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

namespace {

ObjectHandle FindUnifiedViewOptionsRecord(ObjectHandle header) {
  for (ObjectHandle h = GetNodeAuxList(header); h; h = GetNodeNext(h)) {
    uint32_t tag = 0;
    if (GetNodeType(h) == kTagNode && ReadNodeField(h, 40, &tag) && tag == kUnifiedViewOptionsTag) return h;
  }
  return nullptr;
}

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
    if (!keepSettings) ReadStoredView(active, &state->fSavedView);
    state->fSourceLayer = active;
    state->fOn = true;
    state->fChanged = true;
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
    if (!refreshed && refresh) RefreshCurrentWindow();
    if (state->fCallback) state->fCallback(true);
  }
  return true;
}

void LeaveUnifiedView(bool refresh) {
  TUnifiedViewState* state = GetUnifiedViewState();
  if (!state || !state->fOn) return;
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
          if (h != source && IsUnifiedViewMemberLayer(h) && GetLayerVisibility(h, false) != -1)
            WriteStoredView(h, shared);
        doc->fActiveLayer = savedActive;
      }
    } else if (activeLent) {
      WriteStoredView(source, state->fSavedView);
    }
  }
  state->fSourceLayer = nullptr;
  state->fOn = false;
  state->fChanged = true;
  state->fHasRemembered = false;
  LoadActiveLayerViewIfWindow();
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

bool SetViewRectsFromScreenRect(const Rect16& r) {
  // The inverse of the current mapping h = Z x + OH, v = OV - Z y.
  const double zoom = gCurrentLayerViewRecord.fValues[0];
  const double originH = gCurrentLayerViewRecord.fValues[1];
  const double originV = gCurrentLayerViewRecord.fValues[2];
  if (!(zoom > 0) || !std::isfinite(zoom) || !std::isfinite(originH) || !std::isfinite(originV)) return false;
  WorldRect rect((originV - r.top) / zoom, (r.left - originH) / zoom, (originV - r.bottom) / zoom,
                 (r.right - originH) / zoom);
  gDrawableWorldRect = rect;
  gClipWorldRect = rect;
  gViewWorldRect = rect;
  return true;
}
