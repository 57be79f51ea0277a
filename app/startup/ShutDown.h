// The end of the program: what quitting stores (the recent documents, the
// template used last and the user's folders), and the shut-down phases that
// release the systems start-up made, in the reverse order, with the log's
// closing lines.
#pragma once

#include <functional>
#include <string>

// Writes the recent-documents list and the user's folders back to the user
// settings; a failed write is logged. False when it failed.
bool StoreUserSettingsAtQuit();

// Phase 4 releases the systems and puts back the program's handlers (once,
// however often it is asked); phase 5 the remaining open documents. A
// standard exception escaping phase 4's steps is logged and ends those steps
// early; the handlers are still put back.
void ShutDownKernel(int phase);
bool ShutDownPhase4Ran();
void ResetShutDownForTesting();

// The steps of phase 4 that belong to other subsystems, in their order; each
// runs when installed (tests and later subsystems add theirs).
struct TShutDownHooks {
  std::function<void()> sendUsageReport;      // never sends without the user's consent; default: nothing
  std::function<void()> stopRenderPipeline;
  std::function<void()> unregisterRequestHandlers;
  std::function<void()> tearDownMenuBar;
  std::function<void()> shutDownPlugins;
  std::function<void()> writeSavedSettings;  // default: the three saved-settings files
  std::function<void()> releaseDocumentTables;
  std::function<void()> stopSolidKernel;
  std::function<void()> renderClipboard;
  std::function<void()> releaseScriptEngine;
};
TShutDownHooks& ShutDownHooks();

// Installs on the main frame, when it is made, the quit routine's storing
// step, shut-down phase 4, the File menu's recent documents, Help > About
// and the status bar's rate meters.
void InstallShutDown();
