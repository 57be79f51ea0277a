// Layer and class visibility, and which layers document walks enter.
//
// Visibility values: 0 visible, 2 grayed, -1 invisible (0xFFFF as a layer's
// 16-bit word, 255 as a class's byte).
#pragma once

#include "model/objects/NodeRecord.h"

#include <cstdint>

constexpr int kVisible = 0;
constexpr int kGrayed = 2;
constexpr int kInvisible = -1;

// -1 for anything that is not a layer. With `ownValue` the layer's own value;
// otherwise as the document's layer options and the active layer decide.
int16_t GetLayerVisibility(ObjectHandle layer, bool ownValue);

// Visibility of a class by reference number. `activeClass` -1 stands for the
// document's active class, whose objects are visible unless the actual value
// is asked for (or a viewport is rendered, or design-layer viewports are drawn
// with class overrides). A reference that names no class falls back to the
// default class; no class at all is invisible.
int8_t GetClassVisibility(int32_t classRef, int32_t activeClass, bool actualValue);
int8_t GetObjectClassVisibility(ObjectHandle object, int32_t activeClass, bool actualValue);
// The same rule on the class's second visibility and the second options.
int8_t GetSecondClassVisibility(int32_t classRef, int32_t activeClass, bool actualValue);

// Whether document walks enter the layer.
bool IsLayerShownForWalk(ObjectHandle layer);
