// The object-variable selectors of lights (50 to 64), set and read by the
// plug-in callbacks through a value buffer whose layout the selector fixes:
// 50, 53 and 63 one byte; 51, 57, 58, 61 and 62 a double; 52 three 16-bit
// components; 54 a WorldPt3; 55, 59 and 60 a 16-bit value; 56 a WorldPt3
// vector; 64 one byte (0 or 1). Each answers false without a change when
// the handle is no light.
#pragma once

#include "model/objects/NodeRecord.h"

#include <cstdint>

enum : int16_t {
  kLightVariableFirst = 50,
  kLightVariableLast = 64,
};

// `extraFlag` of selector 54: the elevation of the design layer that holds
// the light is added to z first.
bool SetLightObjectVariable(ObjectHandle light, int16_t selector, const void* value, bool extraFlag = false);
bool GetLightObjectVariable(ObjectHandle light, int16_t selector, void* value);
