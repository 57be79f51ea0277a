#include "architecture/lights/LightScriptRoutines.h"

#include "architecture/lights/LightData.h"
#include "architecture/lights/LightMaths.h"
#include "architecture/lights/LightObjectVariables.h"
#include "model/bounds/Invalidation.h"
#include "model/objects/CurrentDrawing.h"
#include "model/objects/LightNode.h"
#include "model/objects/ObjectLists.h"
#include "model/objects/TypedCreators.h"
#include "model/support/ObjectNames.h"
#include "model/undo/SwapPrimitive.h"
#include "model/walkers/ObjectWalkers.h"
#include "script/runtime/ScriptWarnings.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace {

constexpr double kPi = 3.14159265358979323846;
constexpr double kDegrees = 180.0 / kPi;

void AddToRedrawArea(ObjectHandle h) {
  if (InvalidationHooks().addToScriptRedrawArea) InvalidationHooks().addToScriptRedrawArea(h);
}

// The changes of the routines that are undone as one: the light's area
// before and after, and a swap primitive before the change.
template <class Change>
void ChangeWithUndo(ObjectHandle h, Change change) {
  if (!IsLightObject(h)) return;
  AddToRedrawArea(h);
  AddBeforeChangeUndo(h);
  change();
  AddToRedrawArea(h);
}

void UpdateBounds(ObjectHandle h) {
  if (LightServices().updateLightBounds) LightServices().updateLightBounds(h);
}

int16_t Truncated(double v) {
  if (!std::isfinite(v)) return 0;
  return int16_t(std::clamp(std::trunc(v), -32768.0, 32767.0));
}

}  // namespace

TLightScriptServices& LightScriptServices() {
  static TLightScriptServices services;
  return services;
}

ObjectHandle ScriptCreateLight(double x, double y, double z, int16_t kind, bool isOn, bool castShadows) {
  const TLightScriptServices& s = LightScriptServices();
  if (s.activeLayerIsSheet ? s.activeLayerIsSheet() : false) return nullptr;
  if (kind < kDirectionalLight || kind > kCustomLight) return nullptr;
  LightSettings settings;
  InitLightSettings(settings);
  settings.on = isOn;
  settings.castsShadows = castShadows;
  LightRenderSettings render;
  InitLightRenderSettings(render);
  ObjectHandle h = nullptr;
  CreateObject(kLightNodeSize, kLightNode, false, &h, 0);
  if (!h) return nullptr;
  LightNodeRecord r;
  if (!LoadLightNode(h, r)) {
    DeleteObjectEx(&h, false);
    return nullptr;
  }
  InitLightNodeFields(r);
  r.fLocation[0] = x;
  r.fLocation[1] = y;
  r.fLocation[2] = z;
  r.fIsOn = settings.on;
  r.fBrightness = settings.brightness;
  r.fCastShadows = settings.castsShadows;
  std::memcpy(&r.fRenderBrightnessMode, &render, sizeof render);
  r.fKind = kind;
  const WorldPt3 alongY(0, 1, 0);
  if (kind == kDirectionalLight) {
    r.fDirection[0] = 0, r.fDirection[1] = 1, r.fDirection[2] = 0;
  } else if (kind == kSpotLight) {
    r.fSpot.direction[0] = alongY.x, r.fSpot.direction[1] = alongY.y, r.fSpot.direction[2] = alongY.z;
  }
  StoreLightNode(h, r);
  const uint16_t white[3] = {settings.color[0], settings.color[1], settings.color[2]};
  SetLightColor(h, white, false);
  if (kind == kDirectionalLight || kind == kSpotLight || kind == kCustomLight) SetLightVectorLength(h, 1.0);
  const bool inserted = s.insertNewObject ? s.insertNewObject(h) : InsertObject(h, 6, nullptr);
  if (!inserted) {
    DeleteObjectEx(&h, false);
    return nullptr;
  }
  AddAfterInsertUndo(h);
  char name[64];
  GetLightDefaultName(name);
  unsigned char pname[256];
  pname[0] = uint8_t(std::strlen(name));
  std::memcpy(pname + 1, name, pname[0]);
  SetObjectName(pname, h);
  UpdateBounds(h);
  return h;
}

void ScriptSetLightInfo(ObjectHandle h, int16_t kind, int16_t brightness, bool isOn, bool castShadows) {
  ChangeWithUndo(h, [&] {
    ChangeLightKind(h, kind);
    LightNodeRecord r;
    if (!LoadLightNode(h, r)) return;
    r.fBrightness = brightness / 100.0;
    r.fIsOn = isOn;
    r.fCastShadows = castShadows;
    StoreLightNode(h, r);
  });
}

bool ScriptGetLightInfo(ObjectHandle h, int16_t& kind, int16_t& brightness, bool& isOn, bool& castShadows) {
  LightNodeRecord r;
  if (!LoadLightNode(h, r)) return false;
  kind = r.fKind;
  brightness = Truncated(r.fBrightness * 100);
  isOn = r.fIsOn != 0;
  castShadows = r.fCastShadows != 0;
  return true;
}

bool ScriptGetLightLocation(ObjectHandle h, WorldPt3& location) {
  return GetLightObjectVariable(h, 54, &location);
}

void ScriptSetLightLocation(ObjectHandle h, const WorldPt& p, double z) {
  ChangeWithUndo(h, [&] {
    const WorldPt3 location(p.x, p.y, z);
    SetLightObjectVariable(h, 54, &location);
    UpdateBounds(h);
  });
}

bool ScriptGetLightDirection(ObjectHandle h, double& horizontal, double& vertical) {
  if (!IsLightObject(h)) return false;
  DirectionToAngles(GetLightDirectionVector(h), horizontal, vertical);
  return true;
}

void ScriptSetLightDirection(ObjectHandle h, double horizontal, double vertical) {
  ChangeWithUndo(h, [&] {
    SetLightDirectionVector(h, AnglesToDirection(horizontal, vertical));
    UpdateBounds(h);
  });
}

bool ScriptGetSpreadAngle(ObjectHandle h, double& degrees) {
  if (!IsLightObject(h)) return false;
  degrees = GetSpotSpread(h) * kDegrees;
  return true;
}

void ScriptSetSpreadAngle(ObjectHandle h, double degrees) {
  ChangeWithUndo(h, [&] {
    SetSpotSpread(h, degrees / kDegrees);
    UpdateBounds(h);
  });
}

bool ScriptGetBeamAngle(ObjectHandle h, double& degrees) {
  if (!IsLightObject(h)) return false;
  degrees = GetSpotBeam(h) * kDegrees;
  return true;
}

void ScriptSetBeamAngle(ObjectHandle h, double degrees) {
  ChangeWithUndo(h, [&] { SetSpotBeam(h, degrees / kDegrees); });
}

bool ScriptGetLightColorRGB(ObjectHandle h, int32_t& red, int32_t& green, int32_t& blue) {
  uint16_t rgb[3];
  if (!GetLightColorRGB16(h, rgb)) {
    ReportScriptWarning(kScriptWarningNotALight);
    return false;
  }
  red = rgb[0];
  green = rgb[1];
  blue = rgb[2];
  return true;
}

void ScriptSetLightColorRGB(ObjectHandle h, int32_t red, int32_t green, int32_t blue) {
  LightNodeRecord r;
  if (!LoadLightNode(h, r)) {
    ReportScriptWarning(kScriptWarningNotALight);
    return;
  }
  // The node is changed directly, as the routine always has.
  const int32_t c[3] = {red, green, blue};
  for (int i = 0; i < 3; ++i) r.fColor[i] = std::clamp(c[i], 0, 65535) / 65535.0;
  StoreLightNode(h, r);
}

bool ScriptGetLightFalloff(ObjectHandle h, int16_t& distance, int16_t& angular) {
  LightNodeRecord r;
  if (!LoadLightNode(h, r)) {
    ReportScriptWarning(kScriptWarningNotALight);
    return false;
  }
  if (r.fKind == kPointLight) {
    distance = r.fPointFalloff;
  } else if (r.fKind == kSpotLight) {
    distance = int16_t(r.fSpot.fDistanceFalloff);
    angular = r.fSpot.fAngularFalloff;
  }
  return true;
}

void ScriptSetLightFalloff(ObjectHandle h, int16_t distance, int16_t angular) {
  LightNodeRecord r;
  if (!LoadLightNode(h, r)) {
    ReportScriptWarning(kScriptWarningNotALight);
    return;
  }
  if (r.fKind == kPointLight) {
    SetPointLightFalloff(h, distance);
  } else if (r.fKind == kSpotLight) {
    SpotLightRecord spot = r.fSpot;
    spot.fDistanceFalloff = uint16_t(distance);
    spot.fAngularFalloff = angular;
    SetSpotLightRecord(h, spot);
  }
}

bool ScriptContainsLight(ObjectHandle h) {
  if (!h) return false;
  if (IsLightObject(h)) return true;
  if (!HasChildList(h)) return false;
  bool found = false;
  ForEachObjectDeep([](ObjectHandle node, void* data) {
    if (IsLightObject(node)) *static_cast<bool*>(data) = true;
  }, GetNodeFirstChild(h), &found);
  return found;
}
