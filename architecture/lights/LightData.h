// The accessors of light objects: what renderers, scripts, plug-ins and the
// Object Info palette read and change on a light. A light's kind decides
// which parts are in use; an accessor asked for a part of another kind
// changes nothing and answers false, 0, the vector (1, 0, 0) or the unset
// point, and never reports an error. A handle that is no light, or a light
// node shorter than its fixed part (a damaged document), answers the same
// neutral values.
#pragma once

#include "model/geometry/WorldGeometry.h"
#include "model/objects/LightNode.h"

#include <cstdint>

// What the light code needs of subsystems that are not built yet, with the
// defaults that stand in for them.
struct TLightServices {
  // The document's colour index nearest a 16-bit colour. Default: 0.
  int16_t (*rgbToColorIndex)(uint16_t r, uint16_t g, uint16_t b) = nullptr;
  // The colour of an index. Default: white.
  void (*colorIndexToColor)(int16_t index, uint16_t& r, uint16_t& g, uint16_t& b) = nullptr;
  // The current view's render mode (0 wire-frame). Default: 0.
  int16_t (*renderMode)() = nullptr;
  // Redraws the rulers of the current window. Default: nothing.
  void (*refreshRulers)() = nullptr;
  // Marks the light's drawn area for redrawing. Default: nothing.
  void (*invalidateLightArea)(ObjectHandle light) = nullptr;
  // Recomputes the light's stored bounds after an edit. Default: nothing.
  void (*updateLightBounds)(ObjectHandle light) = nullptr;
  // Changes the light's kind with everything that follows from it. Default:
  // the kind field alone (every kind's data stays in the node).
  void (*setLightKind)(ObjectHandle light, int16_t kind) = nullptr;
  // The active layer has a render background of kind (6, 5), made when
  // missing. Default: nothing.
  void (*ensureLayerLightBackground)() = nullptr;
  // The elevation of the design layer that holds the object. Default: 0.
  double (*objectLayerElevation)(ObjectHandle object) = nullptr;
};
TLightServices& LightServices();

// The display names of the six kinds.
const char* LightKindName(int16_t kind);

// Fresh values of the records lights are made from.
struct LightSettings {
  uint8_t on = 1;
  double brightness = 1.0;
  double secondBrightness = 1.0;
  uint16_t color[3] = {65535, 65535, 65535};
  uint8_t castsShadows = 1;
  uint8_t secondShadowKind = 0;
};
void InitLightSettings(LightSettings& settings);
// The image of node bytes 148 to 169.
#pragma pack(push, 2)
struct LightRenderSettings {
  uint8_t renderBrightnessMode = 0;
  uint8_t emitterFromFile = 0;
  uint8_t useTemperature = 0;
  uint8_t byte3 = 0;
  double emitterValue = 1000.0;
  double temperature = 3400.0;
  int16_t emitterUnit = 0;
};
#pragma pack(pop)
static_assert(sizeof(LightRenderSettings) == 22);
void InitLightRenderSettings(LightRenderSettings& settings);
void InitAreaEmitterRecord(EmitterRecord& record);
void InitLineEmitterRecord(EmitterRecord& record);
// A light node's fields (bytes 88 on) as a new light has them.
void InitLightNodeFields(LightNodeRecord& record);

WorldPt3 GetLightDirectionVector(ObjectHandle light);
WorldPt3 GetCustomLightUp(ObjectHandle light);
bool SetLightDirectionVector(ObjectHandle light, const WorldPt3& v);
bool SetDirectionalLightDirection(ObjectHandle light, const WorldPt3& v);
bool SetSpotLightRecord(ObjectHandle light, const SpotLightRecord& record);
WorldPt3 GetSpotAimPoint(ObjectHandle light);
bool SetSpotAimPoint(ObjectHandle light, const WorldPt3& p);
void CopySpotLightRecord(SpotLightRecord& dest, const SpotLightRecord& source);
// The fixed 348 bytes of a light (header, bounds, every field, the custom
// record with its first table value), except the byte at +147.
bool CopyLightNodeFields(LightNodeRecord& dest, ObjectHandle light);
bool SetSpotSpread(ObjectHandle light, double radians);
bool SetSpotBeam(ObjectHandle light, double radians);
double GetSpotSpread(ObjectHandle light);
double GetSpotBeam(ObjectHandle light);
bool SetPointLightFalloff(ObjectHandle light, int16_t value);
int16_t GetLightDistanceFalloff(ObjectHandle light);
int16_t SetLightDistanceFalloff(ObjectHandle light, int16_t value);
int16_t GetSpotAngularFalloff(ObjectHandle light);
int16_t SetSpotAngularFalloff(ObjectHandle light, int16_t value);
bool GetAreaEmitter(ObjectHandle light, EmitterRecord& out);
bool GetLineEmitter(ObjectHandle light, EmitterRecord& out);
bool SetAreaEmitter(ObjectHandle light, const EmitterRecord& record);
bool SetLineEmitter(ObjectHandle light, const EmitterRecord& record);
// The fill colour follows; with `refresh` the rulers are redrawn while a
// render mode is on.
bool SetLightColor(ObjectHandle light, const uint16_t rgb[3], bool refresh = true);
bool SetLightColorIndex(ObjectHandle light, int16_t index);
// The light's colour as 16-bit components (each x 65535, clamped).
bool GetLightColorRGB16(ObjectHandle light, uint16_t rgb[3]);
// "Light" made unique among the document's names (at most 63 characters).
void GetLightDefaultName(char out[64]);
double GetLightVectorLength(ObjectHandle light);
bool SetLightVectorLength(ObjectHandle light, double length);
bool SetLightBackgroundLink(ObjectHandle light, uint8_t value);
// The kind through the light services (dropping a custom light's table when
// it becomes a directional, point or spot light).
bool ChangeLightKind(ObjectHandle light, int16_t kind);
