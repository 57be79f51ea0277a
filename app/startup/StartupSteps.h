// The steps of start-up that set up other subsystems. Each step runs through
// a replaceable hook; until a subsystem installs its own, the step does the
// least the start-up needs (stated per step below) and answers true. Answering
// false is the step's failure, which start-up turns into the reaction the
// step's place in the sequence calls for.
#pragma once

#include "app/startup/InternalSettings.h"

#include <cstdint>
#include <functional>
#include <string>

enum class TStartupStep : int {
  // --- the application's initialisation ---
  kInitMouseDriver,        // 3D-mouse driver: none on this system
  kLoadIcons,              // "Icons.dat" of the application folder: nothing to load
  kRestoreMainPlacement,   // the main frame's saved placement: left to the window system
  kCheckFileAssociations,  // default: the document types on the desktop, registered or repaired
  kEndMouseDriver,         // at exit: nothing
  // --- phase hooks ---
  kDisableToolPalettes,    // phase 3 of the shell: every registered tool palette off
  // --- phase 2, before the application main ---
  kResetExportState,       // export to an older file version: nothing pending
  kAttachMainWindow,       // the main window as the front window of the drawing layer: nothing to attach
  kInstallKeyMenuHook,     // the main frame's key-menu hook: the frame handles its keys itself
  kCacheSystemColors,      // the 25 system colours of the program's controls: read when drawn
  // --- phase 1 ---
  kSystemScriptFonts,      // fonts of the system script: the text layer's defaults
  // --- the launch ---
  kResetGlobalRecords,     // preference records, module lists, draw-pad state: nothing held yet
  kInitRecentDocuments,    // default: the recent-documents list of 10 empty entries, fed by the filing layer
  kCreateFontMapper,       // default: the font numbers' faces resolved to installed families
  kSetUpComponentLayer,    // move and offset handlers, the component-object layer: nothing
  kLoadResourceBrowserFiles,
  // --- SetUpMain ---
  kSolidKernelSession,
  kRenderPipeline,
  kFontNameList,           // default: the installed scalable font families, enumerated once
  kScriptEngine,
  kPluginLists,            // code-module list, plug-in manager, plug-in library list; false: error 5
  kComponentInterface,
  kPluginLibraries,
  kReadUserSettings,       // default: the user's folders and lists from the registry; false when no data folder
  kFillRecentDocuments,    // default: the list from the user settings (files that exist)
  kReadPreferences,        // default: reads the preferences file and writes it back; false: it could not be read
  kRefreshStandardFolders, // default: builds the standard folder tree (user folders made 0700)
  kCheckUserDataFolder,    // default: false when the user data folder does not exist
  kFindComponentModules,
  kBuildPluginMenuCache,
  kInitPlugins,
  kInteractiveObjects,     // interactive drawing objects, symbol tools, units parser, viewport list
  kDrawingKernelGlobals,   // false: error 9
  kNavigationReferences,
  kObsoleteModuleCheck,
  kColorPaletteManager,    // false: error 12 (no "RunColorPaletteMgr")
  kParametricWidgets,      // false: error 11
  kHelpTables,
  kBackgroundColors,
  kStartupDocumentAction,  // only when the preferences ask for it
  kLoadSavedSettings,      // default: the saved-settings manager's three documents, empty
  kMenuCommands,           // built-in menu commands, markers, version texts, selection indicators
  kAppendMarkerResources,
  kExternalCodeModules,    // false: error 13
  kPaletteDocking,
  kColorIndexMaps,         // colour-index maps, texture tool, export-image defaults
  kOldFolderChecks,        // old standards (68) and templates (69) folders
  kPlatformReport,
  kLogPreferences,
  kUploadCrashReports,     // default: nothing is ever sent
  kApplyToolSettings,
  kStartDeferredRender,
  // --- phase 3 ---
  kPostLaunchHandlers,     // menu bar, tool framework, selection indicator and data bar handlers
  kCount
};

using TStartupStepHook = std::function<bool()>;

// Runs the step's hook, or its default.
bool RunStartupStep(TStartupStep step);
// Installs a hook; an empty hook puts the default back.
void SetStartupStepHook(TStartupStep step, TStartupStepHook hook);
void ResetStartupStepHooks();
const char* StartupStepName(TStartupStep step);

// Observes every step as it runs (tests follow the order with it).
extern std::function<void(TStartupStep)> gStartupStepObserver;

// What the internal settings files say (loaded near the end of SetUpMain).
// Default: the files of the settings folder, read once.
extern std::function<TInternalSettings()> gLoadInternalSettingsHook;

// Loads one saved-settings file (path, root element) into the saved-settings
// manager's document of that root.
extern std::function<bool(const std::string& path, const std::string& rootElement)> gLoadSavedSettingsFileHook;

// The smallest colour depth among the attached displays; 16 when none is
// reported.
extern std::function<int()> gDisplayDepthHook;

// Whether the preferences ask for the filing layer's start-up document
// action. Default: no.
extern std::function<bool()> gStartupDocumentActionWantedHook;

// Whether the program makes a new document when it starts without a file.
extern std::function<bool()> gNewDocumentAtStartupHook;

// Switches every registered tool palette on or off.
void SetToolPalettesEnabled(bool on);
