#include "sdk/callbacks/ToolCallbacks.h"

#include "foundation/progress/ProgressIndicators.h"
#include "host/toolbox/ResourceManager.h"
#include "tools/framework/ModeBar.h"
#include "tools/framework/ToolHandlers.h"
#include "tools/framework/ToolSystem.h"

int32_t CB_GetToolPointCount() { return GetCurrentToolHandler().GetNumPoints(); }
bool CB_GetToolPoint(int32_t n, WorldPt& out) { return GetCurrentToolHandler().GetPoint2D(n, out); }
bool CB_GetToolPoint3D(int32_t n, WorldPt3& out) { return GetCurrentToolHandler().GetPoint3D(n, out); }
bool CB_GetToolCurrentPoint(WorldPt& out) { return GetCurrentToolPoint2D(out); }
bool CB_GetToolCurrentPoint3D(WorldPt3& out) { return GetCurrentToolPoint3D(out); }
bool CB_GetToolPointScreen(int32_t n, int16_t& v, int16_t& h) { return GetCurrentToolHandler().GetPointPixel(n, v, h); }
CToolInteractiveDraw* CB_GetToolInteractiveDraw() { return &GetCurrentToolHandler().InteractiveDraw(); }

int16_t CB_AddModeBarRadioGroup(int16_t selected, int16_t count, const int16_t icons[7]) {
  return AddRadioModeGroup(0, nullptr, 0, selected, count, icons);
}

void CB_SetModeGroupValue(int16_t group, int16_t value) {
  SetModeBarGroupValue(0, group, value);
  RedrawMarkedModeBar(0);
}

void CB_ShowMessageFromList(int16_t listId, int16_t item) {
  Str255 text = {};
  GetIndString(text, listId, item);
  ShowDataBarMessage(text, false);
}
