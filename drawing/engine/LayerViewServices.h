// What the drawing engine offers around layer views: the unified view of the
// current document window, its plan-rotation switch, applying view settings,
// bringing the current view state up to date from a layer, the third world
// rectangle of the drawing state and its setting from a screen rectangle.
//
// Per-window state is kept for the document windows 1 to 18; without a valid
// current window the queries answer "off" and the setters do nothing.
#pragma once

#include "drawing/drawpad/PadTypes.h"
#include "drawing/engine/CurrentLayerView.h"
#include "drawing/engine/ViewSettingsRecord.h"
#include "drawing/objects/DrawableArea.h"
#include "model/geometry/WorldGeometry.h"
#include "model/objects/NodeRecord.h"

#include <cstdint>
#include <vector>

constexpr int kMaxDocumentWindows = 18;

// Unified view options (six bytes, in this order):
//  1 2D-only objects are drawn outside Top/Plan, and every tool may be used;
//  2 with option 1, only the active layer's objects are drawn;
//  3 only design layers of the source layer's scale take part;
//  4 leaving unified view, each layer keeps its own view (else every visible
//    member layer takes the shared view);
//  5 the view keeps the active layer's elevation point in place;
//  6 stored and shown; compared to decide a redraw.
enum : int {
  kUnifiedOption2DOnlyDrawn = 0,
  kUnifiedOptionActiveLayer2DOnly = 1,
  kUnifiedOptionSameScaleOnly = 2,
  kUnifiedOptionLayersKeepOwnView = 3,
  kUnifiedOptionKeepElevationPoint = 4,
  kUnifiedOptionSix = 5,
  kUnifiedOptionCount = 6,
};

// A layer's light record: 34 bytes at byte 520 of a layer node (a switch, a
// spare byte, the ambient share and 24 bytes of light direction), followed by
// a further 32-bit value of the layer's view at byte 554.
#pragma pack(push, 2)
struct TLayerLightRecord {
  uint8_t fOn = 1;
  uint8_t fSpare = 0;
  double fAmbient = 0.35;
  uint8_t fDirection[24] = {};
};
#pragma pack(pop)
static_assert(sizeof(TLayerLightRecord) == 34);
constexpr long kLayerLightRecordOffset = 520;
constexpr long kLayerViewValueOffset = 554;

// The background a layer is rendered against: a kind (2 when nothing was
// chosen) and, for kind 1, the object it refers to (two references).
struct TBackgroundRenderSetting {
  uint8_t fKind = 2;
  int32_t fReferences[2] = {0, 0};
};
// The light values a layer keeps beside its light record (3400, 0 and 100
// until set) and its two render-settings records, carried as they are.
constexpr int32_t kDefaultLayerLightValues[3] = {3400, 0, 100};
struct TRenderSettingsRecords {
  std::vector<uint8_t> fRecords[2];
};

// What unified view carries over of the light and rendering subsystems, and
// what it asks of the tool system and the render pipeline. Each entry may be
// null: the answer beside it stands.
struct TUnifiedViewHooks {
  // A layer's light values (null: the defaults; nothing stored).
  void (*getLightValues)(ObjectHandle layer, int32_t out[3]) = nullptr;
  void (*setLightValues)(ObjectHandle layer, const int32_t values[3]) = nullptr;
  // A layer's background-render setting (null: kind 2; nothing stored).
  void (*getBackground)(ObjectHandle layer, TBackgroundRenderSetting* out) = nullptr;
  void (*setBackground)(ObjectHandle layer, const TBackgroundRenderSetting& setting) = nullptr;
  // A layer's render-settings records (null: none; nothing stored).
  void (*getRenderSettings)(ObjectHandle layer, TRenderSettingsRecords* out) = nullptr;
  void (*setRenderSettings)(ObjectHandle layer, const TRenderSettingsRecords& records) = nullptr;
  // The tool system: whether the current tool works outside Top/Plan (null:
  // it does), and selecting it again so that it takes the new view.
  bool (*currentToolAllowsOtherViews)() = nullptr;
  void (*reselectCurrentTool)() = nullptr;
  // The render pipeline: apply the render mode to a document window (null:
  // nothing), and bring every layer's rendering record up to date with its
  // view after unified view is left, dropping the active layer's cached
  // rendering (null: nothing).
  void (*applyWindowRenderMode)(int16_t windowIndex) = nullptr;
  void (*refreshLayerRenderRecords)() = nullptr;
};
TUnifiedViewHooks& UnifiedViewHooks();

// Bit 0 of the document's view flags: its window shows unified view.
constexpr uint16_t kViewFlagUnifiedView = 0x0001;

// Unified view of one document window: while on, every design layer is seen
// through the view of the source layer, whose own view the state keeps.
struct TUnifiedViewState {
  // Called with the new on value after a switch.
  void (*fCallback)(bool on) = nullptr;
  bool fOn = false;
  // Set when the state changed; read and cleared by the active-layer update.
  bool fChanged = false;
  // Layer views carry the layer elevation.
  bool fElevationInView = true;
  // The active layer's view is left without the elevation while a symbol
  // definition, plug-in object or profile is being edited.
  bool fActiveException = true;
  ObjectHandle fSourceLayer = nullptr;
  // The source layer's own view while it lends it to the unified view.
  ViewSettingsRecord fSavedView;
  TLayerLightRecord fSavedLight;
  int32_t fSavedViewValue = 0;
  int32_t fSavedLightValues[3] = {kDefaultLayerLightValues[0], kDefaultLayerLightValues[1],
                                  kDefaultLayerLightValues[2]};
  TBackgroundRenderSetting fSavedBackground;
  TRenderSettingsRecords fSavedRenderSettings;
  // The document's unified-view flag as it was before unified view was
  // entered.
  bool fViewFlagBefore = false;
  uint8_t fOptions[kUnifiedOptionCount] = {0, 0, 1, 0, 0, 0};
  // Options 1, 2, 3 and 6 as they were when unified view was last entered.
  bool fHasRemembered = false;
  uint8_t fRemembered[4] = {};
};

// The state of the current window; null without a valid current window.
TUnifiedViewState* GetUnifiedViewState();
bool IsUnifiedViewOn();
// Unified view is on and the layer (the active layer when null) is a design layer.
bool IsLayerInUnifiedView(ObjectHandle layer);
// Unified view is off and the layer (the active layer when null) is a design layer.
bool IsDesignLayerOutsideUnifiedView(ObjectHandle layer);
// Unified view is on, the layer is a design layer and, with option 3, its
// scale equals the source layer's (relative 1e-13).
bool IsUnifiedViewMemberLayer(ObjectHandle layer);

// The layer whose view settings a node is seen with. With `allowOwn`, a layer
// answers itself while unified view is off or option 3 is on. A design layer
// while unified view is on answers the source layer (null when that is not a
// layer); any other layer itself; anything else null.
ObjectHandle GetViewSourceLayer(ObjectHandle node, bool allowOwn);

// The state's saved view while unified view is on with a source layer; else
// null.
const ViewSettingsRecord* GetUnifiedViewSettings();
// Whether a tool may be used: always without a state, with option 1, or in
// the Top/Plan projection; otherwise `toolAllowsOtherViews` (the tool
// system's answer) decides.
bool IsToolAllowedInUnifiedView(bool toolAllowsOtherViews);
// Whether the redraw walk draws an object: 2D-only objects are hidden in
// unified view outside Top/Plan unless option 1 (with option 2 only those of
// the active layer).
bool ShouldDrawObjectInUnifiedView(ObjectHandle object);
// The changed byte, read and cleared by the active-layer update.
bool HasUnifiedViewChanged();
void ClearUnifiedViewChanged();
// A layer is being deleted: when it is the source layer and a design layer is
// active, the first design layer after the first layer becomes the source.
void RetargetUnifiedViewSource(ObjectHandle deletedLayer);
// Registers (or removes) the handler of the requests unified view listens
// to: a sheet layer made active or a document closed switches it off, the
// other layer and view changes re-enter it.
void RegisterUnifiedViewRequests(bool on);
// Switches unified view to the other state as one undoable step.
void ToggleUnifiedViewWithUndo();
// With unified view on, option 5 and a design layer active: the view point
// of the active layer's elevation is handed to the program (selector 1060
// of the plug-in interface) and 'P2DV' posted.
using TViewReferencePointSetter = void (*)(const WorldPt& p);
extern TViewReferencePointSetter gSetViewReferencePoint;
void ShowActiveLayerElevationHint();

// Scoped: clears the on byte and writes it back.
class TUnifiedViewSuspender {
 public:
  TUnifiedViewSuspender();
  ~TUnifiedViewSuspender();
  TUnifiedViewSuspender(const TUnifiedViewSuspender&) = delete;
  TUnifiedViewSuspender& operator=(const TUnifiedViewSuspender&) = delete;

 private:
  TUnifiedViewState* fState;
  bool fSaved = false;
};
// Scoped setters of the elevation-in-view and active-exception bytes.
class TUnifiedViewFlagSaver {
 public:
  TUnifiedViewFlagSaver(bool TUnifiedViewState::*flag, bool value);
  ~TUnifiedViewFlagSaver();
  TUnifiedViewFlagSaver(const TUnifiedViewFlagSaver&) = delete;
  TUnifiedViewFlagSaver& operator=(const TUnifiedViewFlagSaver&) = delete;

 private:
  TUnifiedViewState* fState;
  bool TUnifiedViewState::*fFlag;
  bool fSaved = false;
};
class TUnifiedViewElevationSaver : public TUnifiedViewFlagSaver {
 public:
  explicit TUnifiedViewElevationSaver(bool value)
      : TUnifiedViewFlagSaver(&TUnifiedViewState::fElevationInView, value) {}
};
class TUnifiedViewExceptionSaver : public TUnifiedViewFlagSaver {
 public:
  explicit TUnifiedViewExceptionSaver(bool value)
      : TUnifiedViewFlagSaver(&TUnifiedViewState::fActiveException, value) {}
};

// The document keeps the options in a tagged record of its header node (tag
// 'stlo': a 16-bit 2, the 16-bit flags, a 32-bit 0), one flag bit each.
constexpr uint32_t kUnifiedViewOptionsTag = 0x73746C6F;  // 'stlo'
constexpr long kUnifiedViewOptionsRecordSize = 52;
constexpr uint16_t kUnifiedViewOptionBits[kUnifiedOptionCount] = {0x0100, 0x1000, 0x0200, 0x0400, 0x0800, 0x2000};

// The first attached record of the owner tagged with the four-character
// code at its byte 40 (a tag node); null when there is none.
ObjectHandle FindTaggedRecord(ObjectHandle owner, uint32_t tag);

// Stores the options in the current window's state and in the current
// document's 'stlo' record (made when missing). False when neither could
// take them.
bool SetUnifiedViewOptions(const uint8_t options[kUnifiedOptionCount]);
// The current document's options; options 1, 2 and 3 on and the others off
// when it has no whole 'stlo' record (or there is no document).
void GetUnifiedViewOptions(uint8_t options[kUnifiedOptionCount]);

// Switches unified view of the current window: on enters it with the active
// design layer as the source (nothing when the active layer is not a design
// layer); off leaves it. With `refresh` the window's view area is marked for
// redraw. `keepSettings` keeps the state's saved view instead of taking the
// active layer's. True when unified view is then in the asked state.
bool SetUnifiedView(bool on, bool refresh, bool keepSettings);
bool EnterUnifiedView(bool refresh, bool keepSettings);
void LeaveUnifiedView(bool refresh);

// A layer's elevation (a double in the layer node), 0 for anything else.
double GetLayerElevationValue(ObjectHandle layer);

// Whether a container edit is in progress in a symbol definition, plug-in
// object, extrude, sweep, multiple extrude or CSG solid (or inside one), or
// in a path or profile group.
bool IsEditingDefinitionOrProfile();

// Adds the layer's elevation to the view (moves the view matrix by
// (0, 0, elevation) in model space), or with `remove` takes it out. Only for
// design layers while unified view is off and layer views carry the
// elevation; the active layer is left alone while its exception applies
// (IsEditingDefinitionOrProfile). True when the view was changed.
bool ApplyLayerElevationToView(ObjectHandle layer, ViewSettingsRecord* view, bool remove);

// Stores view settings in the layer they apply to (the source layer for a
// design layer in unified view); a design layer outside unified view stores
// them with its elevation added. False, nothing written, without a layer
// target.
bool SetLayerViewSettings(ObjectHandle layer, const ViewSettingsRecord& settings);

// The parts of a layer's view, read and written through its view source
// layer as GetLayerViewSettingsInWindow and SetLayerViewSettings do. Without
// a layer target the getters answer the current view record's value and the
// setters write nothing.
TransformMatrix GetLayerViewMatrix(ObjectHandle layer);
void SetLayerViewMatrix(ObjectHandle layer, const TransformMatrix& m);
int16_t GetLayerRenderMode(ObjectHandle layer);
void SetLayerRenderMode(ObjectHandle layer, int16_t mode);
int16_t GetLayerProjection(ObjectHandle layer);
void SetLayerProjection(ObjectHandle layer, int16_t projection);
// Scoped: remembers a layer's render mode and writes it back.
class TLayerRenderModeSaver {
 public:
  explicit TLayerRenderModeSaver(ObjectHandle layer) : fLayer(layer), fSaved(GetLayerRenderMode(layer)) {}
  ~TLayerRenderModeSaver() { SetLayerRenderMode(fLayer, fSaved); }
  TLayerRenderModeSaver(const TLayerRenderModeSaver&) = delete;
  TLayerRenderModeSaver& operator=(const TLayerRenderModeSaver&) = delete;

 private:
  ObjectHandle fLayer;
  int16_t fSaved;
};
// The light record of the layer's view source layer (GetViewSourceLayer with
// allowOwn); a fresh record without one. Set writes nothing without one.
TLayerLightRecord GetLayerLightRecord(ObjectHandle layer);
bool SetLayerLightRecord(ObjectHandle layer, const TLayerLightRecord& record);
// The three light values of the layer's view source layer, read and stored
// through the light subsystem; the defaults without a source layer.
int32_t GetLayerLightValue1(ObjectHandle layer);
int32_t GetLayerLightValue2(ObjectHandle layer);
int32_t GetLayerLightValue3(ObjectHandle layer);
void SetLayerLightValue1(ObjectHandle layer, int32_t value);
void SetLayerLightValue2(ObjectHandle layer, int32_t value);
void SetLayerLightValue3(ObjectHandle layer, int32_t value);

// The scale of a layer: the first double of the scale record of its view
// source layer (GetViewSourceLayer with allowOwn), or the default scale 1
// when there is none or it is not a positive finite number.
double GetLayerScale(ObjectHandle layer);
// The scale of the current drawing layer (the current scale record), read
// the same way.
double GetCurrentLayerScale();
// The projection kind a layer is seen with (6 is Top/Plan). A layer whose
// view record was never set (a zero matrix) and a node that is not a layer
// answer the current view's projection.
int16_t GetLayerViewKind(ObjectHandle layer);

// The plan-rotation switch of the current window.
bool IsPlanRotationActive();
void SetPlanRotationActive(bool on);
// The current window's plan-rotated-view flag: a rotation was applied to the
// current view matrix, so that an orthogonal view counts as a plan-rotation
// view. Off, and not settable, without a current window.
bool IsPlanRotatedViewFlagSet();
void SetPlanRotatedViewFlag(bool on);
// Whether there is a current document window (index 1..18).
bool HasCurrentPlanWindow();

// The view settings a layer is seen with in the current window: a design
// layer while unified view is on takes the source layer's settings, or the
// current view settings when there is no source layer; any other layer its
// own, a design layer outside unified view without its elevation. Null (out
// untouched) for a node that is not a layer large enough to hold them.
ViewSettingsRecord* GetLayerViewSettingsInWindow(ViewSettingsRecord* out, ObjectHandle layer);

// Bring the drawing state's copies up to date from the layer (through the
// unified view's source layer where it applies; the scale record stays the
// layer's own while option 3 is on). False, with the copy left
// as it is, when the layer holds no such record.
bool UpdateViewRecordFromLayer(ObjectHandle layer, LayerViewRecord* current);
bool UpdateViewSettingsFromLayer(ObjectHandle layer, ViewSettingsRecord* current);

// Applies view settings to the current window: the settings become `*current`
// and the drawable and clip rectangles are recomputed; with `refresh` the
// window's view rectangle is marked for redraw. While a sheet layer is active
// only the top/plan projection is taken (false, nothing changed otherwise).
bool ApplyViewSettings(const ViewSettingsRecord& settings, ViewSettingsRecord* current, bool refresh);

// The world rectangle of the current view; with gDrawableWorldRect and
// gClipWorldRect the three world rectangles of the drawing state.
extern WorldRect gViewWorldRect;
// Converts a screen rectangle to world coordinates through the current
// view mapping (the zoom and screen origin of the current layer view record,
// as world-to-screen conversion uses them; screen v grows downwards, world y
// upwards) and makes it all three world rectangles. False, nothing changed,
// while the zoom is not a positive number or the origin is not finite.
bool SetViewRectsFromScreenRect(const Rect16& screenRect);
// The world rectangle of a screen rectangle (coordinates beyond 16 bits
// allowed) under the same mapping; false while the mapping is unusable.
bool ScreenRectToWorldRect(double top, double left, double bottom, double right, WorldRect* out);

// Keeps the three world rectangles and puts them back when it ends.
class TDrawingRectsSaver {
 public:
  TDrawingRectsSaver() : fDrawable(gDrawableWorldRect), fClip(gClipWorldRect), fView(gViewWorldRect) {}
  ~TDrawingRectsSaver() {
    gDrawableWorldRect = fDrawable;
    gClipWorldRect = fClip;
    gViewWorldRect = fView;
  }
  TDrawingRectsSaver(const TDrawingRectsSaver&) = delete;
  TDrawingRectsSaver& operator=(const TDrawingRectsSaver&) = delete;

 private:
  WorldRect fDrawable, fClip, fView;
};
