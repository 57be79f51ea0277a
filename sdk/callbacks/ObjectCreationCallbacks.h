// The SDK operations a tool uses to make objects and keep its settings:
// rectangles with the document's current attributes, drawing a new object
// at once, the draw-on-create flag, and saved settings as text.
#pragma once

#include "model/geometry/WorldGeometry.h"
#include "model/objects/NodeRecord.h"

#include <string>

// A rectangle of the rotated-box geometry inserted into the active
// container and selected, its bounds recomputed, its area invalidated and the change
// notified. Null without a document, when the direction is nearly zero or a
// size is exactly zero.
ObjectHandle CB_CreateRectangle(const WorldPt& origin, const WorldPt& direction, double width, double height);
// Deselects every object of the active layer.
void DeselectAll();
// Shows a new object in the view at once.
void CB_DrawObjectNow(ObjectHandle object, bool redraw);
// The program-wide flag under which new objects are drawn as they are made.
bool CB_GetDrawOnCreate();
void CB_SetDrawOnCreate(bool on);

// Saved settings (category, key) as text; false when the value is missing.
bool CB_GetSavedSetting(const char* category, const char* key, std::string& out);
void CB_SetSavedSetting(const char* category, const char* key, const std::string& value);
