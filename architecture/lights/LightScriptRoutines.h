// The script routines for lights, as functions of their arguments; the
// dispatcher of the built-in routines calls them by routine number (570 to
// 580, 2105, 2106, 2129 to 2131). Angles are in degrees, brightness in
// percent, colours in 16-bit components; reals become integers by
// truncation towards zero.
//
// For a handle that is no light, GetLightColorRGB, SetLightColorRGB,
// GetLightFalloff and SetLightFalloff raise script warning 92 and change
// nothing; the other routines do nothing.
#pragma once

#include "model/geometry/WorldGeometry.h"
#include "model/objects/NodeRecord.h"

#include <cstdint>

enum : int16_t {
  kRoutineCreateLight = 570,
  kRoutineSetLightInfo = 571,
  kRoutineGetLightInfo = 572,
  kRoutineGetLightLocation = 573,
  kRoutineSetLightLocation = 574,
  kRoutineGetLightDirection = 575,
  kRoutineSetLightDirection = 576,
  kRoutineGetSpreadAngle = 577,
  kRoutineSetSpreadAngle = 578,
  kRoutineGetBeamAngle = 579,
  kRoutineSetBeamAngle = 580,
  kRoutineGetLightColorRGB = 2105,
  kRoutineSetLightColorRGB = 2106,
  kRoutineGetLightFalloff = 2129,
  kRoutineSetLightFalloff = 2130,
  kRoutineContainsLight = 2131,
};

// Null when the active layer is a sheet layer or the kind is not 0 to 3.
// x, y and z are world coordinates (the dispatcher converts user units).
ObjectHandle ScriptCreateLight(double x, double y, double z, int16_t kind, bool isOn, bool castShadows);
void ScriptSetLightInfo(ObjectHandle h, int16_t kind, int16_t brightness, bool isOn, bool castShadows);
bool ScriptGetLightInfo(ObjectHandle h, int16_t& kind, int16_t& brightness, bool& isOn, bool& castShadows);
bool ScriptGetLightLocation(ObjectHandle h, WorldPt3& location);
void ScriptSetLightLocation(ObjectHandle h, const WorldPt& p, double z);
bool ScriptGetLightDirection(ObjectHandle h, double& horizontal, double& vertical);
void ScriptSetLightDirection(ObjectHandle h, double horizontal, double vertical);
bool ScriptGetSpreadAngle(ObjectHandle h, double& degrees);
void ScriptSetSpreadAngle(ObjectHandle h, double degrees);
bool ScriptGetBeamAngle(ObjectHandle h, double& degrees);
void ScriptSetBeamAngle(ObjectHandle h, double degrees);
bool ScriptGetLightColorRGB(ObjectHandle h, int32_t& red, int32_t& green, int32_t& blue);
void ScriptSetLightColorRGB(ObjectHandle h, int32_t red, int32_t green, int32_t blue);
bool ScriptGetLightFalloff(ObjectHandle h, int16_t& distance, int16_t& angular);
void ScriptSetLightFalloff(ObjectHandle h, int16_t distance, int16_t angular);
// Whether the object, a symbol's definition or a layer link's layer holds a
// light; today the object itself and the members of containers.
bool ScriptContainsLight(ObjectHandle h);

// What the creation routine needs of subsystems not built yet.
struct TLightScriptServices {
  // The active layer is a sheet layer (kind 2). Default: no.
  bool (*activeLayerIsSheet)() = nullptr;
  // Inserts a new object into the active layer. Default: the object model's
  // insertion into the active container.
  bool (*insertNewObject)(ObjectHandle object) = nullptr;
};
TLightScriptServices& LightScriptServices();
