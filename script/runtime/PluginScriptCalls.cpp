#include "script/runtime/PluginScriptCalls.h"

#include "script/runtime/PSInterpreter.h"

bool gScriptRunning = false;
bool gSuppressScriptMessages = false;

PluginCallHooks& PluginHooks() {
  static PluginCallHooks hooks;
  return hooks;
}

void CPlanScript::Release() {
  if (--fReferences <= 0) delete this;
}

void CPlanScript::BeginPluginScriptCalls() {
  EnterScriptRunDepth();
  fSavedRunning.push_back(gScriptRunning);
  fSavedSuppression.push_back(gSuppressScriptMessages);
  gScriptRunning = true;
  gSuppressScriptMessages = true;
  TOrigin origin{0, 0};
  if (PluginHooks().getUserOrigin && PluginHooks().getUserOrigin(origin.x, origin.y) && PluginHooks().setUserOrigin)
    PluginHooks().setUserOrigin(0, 0);
  fSavedOrigins.push_back(origin);
  AddReference();
}

void CPlanScript::EndPluginScriptCalls() {
  if (!fSavedOrigins.empty()) {
    const TOrigin origin = fSavedOrigins.back();
    fSavedOrigins.pop_back();
    double x, y;
    if (PluginHooks().getUserOrigin && PluginHooks().getUserOrigin(x, y) && PluginHooks().setUserOrigin)
      PluginHooks().setUserOrigin(origin.x, origin.y);
  }
  gScriptRunning = fSavedRunning.empty() ? false : fSavedRunning.back();
  if (!fSavedRunning.empty()) fSavedRunning.pop_back();
  gSuppressScriptMessages = fSavedSuppression.empty() ? false : fSavedSuppression.back();
  if (!fSavedSuppression.empty()) fSavedSuppression.pop_back();
  LeaveScriptRunDepth();
  Release();
}
