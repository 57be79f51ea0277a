// The bracket a plug-in puts around a series of built-in calls: while it is
// open the program sees a script running, run-time reports are silent and
// built-ins work in absolute coordinates (the user origin is (0, 0)).
// Brackets nest; every Begin must be matched by an End.
#pragma once

#include <cstdint>
#include <vector>

// A script is running (a run, or a plug-in between Begin and End).
extern bool gScriptRunning;
// Run-time reports print nothing while set.
extern bool gSuppressScriptMessages;

// The document's user origin, reached through the application; without a
// document (or before the application installs them) nothing is kept.
struct PluginCallHooks {
  bool (*getUserOrigin)(double& x, double& y) = nullptr;  // false: no document
  void (*setUserOrigin)(double x, double y) = nullptr;
};
PluginCallHooks& PluginHooks();

class CPlanScript {
 public:
  void AddReference() { ++fReferences; }
  // Deletes the object when the last reference goes.
  void Release();
  void BeginPluginScriptCalls();
  void EndPluginScriptCalls();
  int32_t References() const { return fReferences; }

 private:
  int32_t fReferences = 1;
  std::vector<bool> fSavedRunning;
  std::vector<bool> fSavedSuppression;
  struct TOrigin { double x, y; };
  std::vector<TOrigin> fSavedOrigins;
};

// Depth of runs and open brackets; a run started inside a bracket is nested.
int ScriptRunDepth();
