// What attribute handling needs of the subsystems around the object model:
// class records, the class override records of viewports, marker records,
// fill spaces, box shapes, textures and a few switches.
//
// Subsystems that sit above the model (viewports, tools, plug-ins, scripts,
// rendering) install their entries in AttributeHooks() when they start. An
// entry left null means the subsystem is not present; the attribute code
// then goes on with the answer noted beside the entry.
#pragma once

#include "model/objects/NodeRecord.h"

#include <cstdint>

struct WorldPt;

// ---------------------------------------------------------------------------
// Class records (node type 94).

constexpr long kClassOptionsOffset = 40;     // option byte
constexpr long kClassFillForeOffset = 42;
constexpr long kClassFillBackOffset = 44;
constexpr long kClassPenForeOffset = 46;
constexpr long kClassPenBackOffset = 48;
constexpr long kClassLineStyleOffset = 50;
constexpr long kClassLineWeightOffset = 51;
constexpr long kClassFillOffset = 52;
constexpr long kClassOpacityOffset = 58;
constexpr long kClassRecordMinSize = kClassOpacityOffset + 1;

enum : uint8_t {
  kClassUseAttributes = 0x80,  // new objects take every attribute from the class
  kClassUseTextures = 0x40,    // new objects take the class's textures
};

// The attributes of a class record, read with size checks.
struct TClassAttributes {
  uint8_t options = 0;
  uint16_t fillFore = 0;
  uint16_t fillBack = 0;
  uint16_t penFore = 0;
  uint16_t penBack = 0;
  int8_t lineStyle = 0;
  uint8_t lineWeight = 0;
  int32_t fill = 0;
  uint8_t opacity = 100;
};

// The node a reference number names; null for 0 or when none is registered.
ObjectHandle ResolveRefNumber(int32_t refNumber);
// The class record a reference names: a node of type 94 large enough to hold
// the class attributes; null otherwise.
ObjectHandle ResolveClassRecord(int32_t classRef);
bool ReadClassAttributes(ObjectHandle classRecord, TClassAttributes* out);

// ---------------------------------------------------------------------------
// Marker parts and class override records.

#pragma pack(push, 2)
// One end's marker: style (with style flags), first size in 1/16384 inch,
// angle, two 8-bit fields, shown flag and second size.
struct TMarkerPart {
  int16_t style = 0;
  int16_t size = 0;
  uint8_t angle = 0;
  uint8_t field5 = 0;
  uint8_t field6 = 0;
  uint8_t visibility = 0;
  int16_t size2 = 0;
};

// The record a viewport keeps for each class whose attributes it overrides.
struct TClassOverrideRecord {
  int32_t classRef = 0;     // 0
  uint16_t fillFore = 0;    // 4
  uint16_t fillBack = 0;    // 6
  uint16_t penFore = 0;     // 8
  uint16_t penBack = 0;     // 10
  int8_t lineStyle = 0;     // 12
  uint8_t lineWeight = 0;   // 13
  TMarkerPart startMarker;  // 14
  TMarkerPart endMarker;    // 24
  int32_t fill = 0;         // 34
  uint8_t opacity = 0;      // 38
  uint8_t reserved[27] = {};
};
#pragma pack(pop)
static_assert(sizeof(TMarkerPart) == 10);
static_assert(sizeof(TClassOverrideRecord) == 66);

// Prepares a fresh override record: both marker parts style 0, size 2048,
// angle 15, visibility 255, their other fields 0; every other field 0.
void InitClassOverrideRecord(TClassOverrideRecord* record);

// ---------------------------------------------------------------------------
// Colours.

// On in the extended palette mode, in which black and white have their own
// indices beyond the 256 of the document palette.
extern bool gExtendedPaletteMode;
uint16_t GetBlackColorIndex();  // 255, or 257 in the extended palette mode
uint16_t GetWhiteColorIndex();  // 0, or 256 in the extended palette mode

// ---------------------------------------------------------------------------
// Gradient and image fill parameters of the current attributes; every double
// is 1e100 while unset.
struct TGradientFillParams {
  double origin[2] = {1e100, 1e100};
  double extent[2] = {1e100, 1e100};
  uint8_t flags[2] = {0, 0};
  int16_t value = 0;
  uint8_t flag = 0;
};
struct TImageFillParams {
  double values[4] = {1e100, 1e100, 1e100, 1e100};
  double angle = 1e100;
  uint8_t flags[5] = {0, 0, 0, 0, 0};
};

// ---------------------------------------------------------------------------
struct TAttributeHooks {
  // Sheet-layer viewports. Visibility: 0 visible, 2 grayed, -1 invisible.
  bool (*getViewportClassVisibility)(ObjectHandle viewport, int32_t classRef, int* visibility) = nullptr;  // false
  bool (*getViewportClassOverride)(ObjectHandle viewport, int32_t classRef, TClassOverrideRecord* out) = nullptr;  // false
  bool (*viewportUsesDesignLayerOverrides)(ObjectHandle viewport) = nullptr;  // false
  int16_t (*getViewportRenderMode)(ObjectHandle viewport) = nullptr;          // 0
  double (*getViewportLineWeightScale)(ObjectHandle viewport) = nullptr;      // 1; negative: no data
  ObjectHandle (*getViewportSubGroup)(ObjectHandle viewport, int kind) = nullptr;  // null
  bool (*isViewportCropObject)(ObjectHandle object) = nullptr;                // false
  // Rendering: whether a render mode is a raster mode.
  bool (*isRasterRenderMode)(int16_t renderMode) = nullptr;  // false

  // Design-layer viewports. The settings flag is 1 when the viewport's own
  // class overrides apply. A class is listed with a per-class flag.
  int (*getDLViewportSettingsFlag)(ObjectHandle viewport) = nullptr;  // 0
  bool (*getDLViewportClassFlag)(ObjectHandle viewport, int32_t classRef, int* flag) = nullptr;  // false
  bool (*findDLViewportOverrideEntry)(ObjectHandle viewport, int32_t classRef, int* flag,
                                      int* visibility) = nullptr;  // false
  bool (*getDLViewportClassOverride)(ObjectHandle viewport, int32_t classRef,
                                     TClassOverrideRecord* out) = nullptr;  // false
  bool (*isDesignLayerViewport)(ObjectHandle object) = nullptr;  // false
  bool (*isDLViewportCropObject)(ObjectHandle object) = nullptr;  // false

  // Fill spaces and box shapes.
  bool (*ensureFillSpace)(ObjectHandle object, bool update) = nullptr;  // true
  ObjectHandle (*getOrCreateFillSpace)(ObjectHandle object) = nullptr;  // null
  bool (*copyFillSpace)(ObjectHandle from, ObjectHandle to) = nullptr;  // false
  bool (*readGradientParams)(ObjectHandle object, TGradientFillParams* out) = nullptr;  // false
  bool (*readImageParams)(ObjectHandle object, TImageFillParams* out) = nullptr;        // false
  bool (*isBoxAxisAligned)(ObjectHandle box) = nullptr;  // false
  void (*setRotBox)(ObjectHandle box, const WorldPt& origin, const WorldPt& direction, double width,
                    double height) = nullptr;

  // Markers: an object's marker record with its start and end parts.
  bool (*hasMarkerRecord)(ObjectHandle object) = nullptr;  // false
  bool (*getMarkers)(ObjectHandle object, TMarkerPart* start, TMarkerPart* end) = nullptr;  // false
  bool (*setMarkers)(ObjectHandle object, const TMarkerPart& start, const TMarkerPart& end) = nullptr;
  void (*normalizeMarker)(TMarkerPart* part) = nullptr;  // left as it is
  bool (*canCarryMarkers)(ObjectHandle object) = nullptr;    // false
  bool (*ensureMarkerRecord)(ObjectHandle object) = nullptr;  // false

  // Plug-in objects with contents; the tile being edited in place.
  bool (*pluginObjectHasContents)(ObjectHandle object) = nullptr;  // false
  bool (*isEditingTile)() = nullptr;                               // false

  // Textures: whether an object carries textures; give it its class texture
  // for a part.
  bool (*isTexturableObject)(ObjectHandle object) = nullptr;  // false
  void (*setClassPartTexture)(ObjectHandle object, int part) = nullptr;

  // Scripts: a script is running; then visibilities are reset after the
  // current attributes are restored.
  bool (*isScriptRunning)() = nullptr;  // false
  void (*resetAllVisibilities)(bool redraw) = nullptr;
  // Text and drawing code: while on, copying attributes leaves markers alone.
  bool (*isMarkerCopySuppressed)() = nullptr;  // false
};

TAttributeHooks& AttributeHooks();
