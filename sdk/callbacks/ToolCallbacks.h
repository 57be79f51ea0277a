// The tool operations of the SDK object: what a tool, built-in or plug-in,
// asks of the current tool handler (its points, the mouse point, its live
// preview) and of its mode bar.
#pragma once

#include "model/geometry/WorldGeometry.h"

#include <cstdint>

class CToolInteractiveDraw;

int32_t CB_GetToolPointCount();
// The n-th clicked point (from 0); false when there is none.
bool CB_GetToolPoint(int32_t n, WorldPt& out);
bool CB_GetToolPoint3D(int32_t n, WorldPt3& out);
// The current mouse point; false before the mouse was seen.
bool CB_GetToolCurrentPoint(WorldPt& out);
bool CB_GetToolCurrentPoint3D(WorldPt3& out);
// The n-th clicked point in view pixels.
bool CB_GetToolPointScreen(int32_t n, int16_t& v, int16_t& h);
// The current tool handler's live preview (never null).
CToolInteractiveDraw* CB_GetToolInteractiveDraw();
// Appends a radio group to the tool's mode bar (bar 0); the group's number,
// 0 when the bar is full.
int16_t CB_AddModeBarRadioGroup(int16_t selected, int16_t count, const int16_t icons[7]);
// Changes the value of a group of bar 0 (the tool hears event 7).
void CB_SetModeGroupValue(int16_t group, int16_t value);
// Shows an item of a string list on the message line.
void CB_ShowMessageFromList(int16_t listId, int16_t item);
