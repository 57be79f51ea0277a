#include "sdk/callbacks/ObjectCreationCallbacks.h"

#include "model/bounds/Invalidation.h"
#include "model/objects/CurrentDrawing.h"
#include "model/objects/ObjectProperties.h"
#include "model/objects/TypedCreators.h"
#include "settings/saved/SavedSettings.h"

namespace {

bool gDrawOnCreate = false;
// Tool settings live in the general saved-settings document.
constexpr int kToolSettingsSelector = 0;

}  // namespace

ObjectHandle CB_CreateRectangle(const WorldPt& origin, const WorldPt& direction, double width, double height) {
  if (direction.IsNearlyZero() || width == 0 || height == 0) return nullptr;
  ObjectHandle h = nullptr;
  CreateRectObjectInserted(&h, origin, direction, width, height, kActiveClass, true, true);
  if (!h) return nullptr;
  InvalidateObject(h);
  NotifyObjectChanged(h);
  return h;
}

void DeselectAll() {
  // The handles of the selection go with it.
  InvalidateSelectionArea(0);
  for (ObjectHandle h = GetNodeFirstChild(GetActiveLayer()); h; h = GetNodeNext(h)) SetObjectSelected(h, false);
}

void CB_DrawObjectNow(ObjectHandle object, bool) {
  if (object) InvalidateObject(object);
}

bool CB_GetDrawOnCreate() { return gDrawOnCreate; }
void CB_SetDrawOnCreate(bool on) { gDrawOnCreate = on; }

bool CB_GetSavedSetting(const char* category, const char* key, std::string& out) {
  TXString text;
  if (!GetSavedSettingText(category, key, text, kToolSettingsSelector)) return false;
  out.assign(text.fText, text.fLength);
  return true;
}

void CB_SetSavedSetting(const char* category, const char* key, const std::string& value) {
  SetSavedSettingText(category, key, TXString(value.c_str()), kToolSettingsSelector);
}
