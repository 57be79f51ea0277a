#include "app/startup/StartupSteps.h"

#include "app/frames/WindowUtilities.h"
#include "app/startup/StandardPaths.h"
#include "foundation/platform/UserLog.h"

#include <QGuiApplication>
#include <QScreen>

#include <array>

namespace {

constexpr int kStepCount = int(TStartupStep::kCount);

const char* const kStepNames[kStepCount] = {
    "InitMouseDriver",      "LoadIcons",            "RestoreMainPlacement", "CheckFileAssociations",
    "EndMouseDriver",       "DisableToolPalettes",  "ResetExportState",     "AttachMainWindow",
    "InstallKeyMenuHook",   "CacheSystemColors",    "SystemScriptFonts",    "ResetGlobalRecords",
    "InitRecentDocuments",  "CreateFontMapper",     "SetUpComponentLayer",  "LoadResourceBrowserFiles",
    "SolidKernelSession",   "RenderPipeline",       "FontNameList",         "ScriptEngine",
    "PluginLists",          "ComponentInterface",   "PluginLibraries",      "ReadUserSettings",
    "FillRecentDocuments",  "ReadPreferences",      "RefreshStandardFolders", "CheckUserDataFolder",
    "FindComponentModules", "BuildPluginMenuCache", "InitPlugins",          "InteractiveObjects",
    "DrawingKernelGlobals", "NavigationReferences", "ObsoleteModuleCheck",  "ColorPaletteManager",
    "ParametricWidgets",    "HelpTables",           "BackgroundColors",     "StartupDocumentAction",
    "LoadSavedSettings",    "MenuCommands",         "AppendMarkerResources", "ExternalCodeModules",
    "PaletteDocking",       "ColorIndexMaps",       "OldFolderChecks",      "PlatformReport",
    "LogPreferences",       "UploadCrashReports",   "ApplyToolSettings",    "StartDeferredRender",
    "PostLaunchHandlers",
};

std::array<TStartupStepHook, kStepCount>& Hooks() {
  static std::array<TStartupStepHook, kStepCount> hooks;
  return hooks;
}

// The user's data folder receives the user log; it is made when missing.
bool DefaultRefreshStandardFolders() {
  const std::string folder = UserDataFolderPath();
  if (!folder.empty()) SetUserLogFolder(folder);
  return true;
}

bool DefaultCheckUserDataFolder() {
  const std::string folder = UserDataFolderPath();
  return !folder.empty() && MakePrivateFolder(folder);
}

bool DefaultStep(TStartupStep step) {
  switch (step) {
    case TStartupStep::kRefreshStandardFolders:
      return DefaultRefreshStandardFolders();
    case TStartupStep::kCheckUserDataFolder:
      return DefaultCheckUserDataFolder();
    case TStartupStep::kDisableToolPalettes:
      SetToolPalettesEnabled(false);
      return true;
    default:
      return true;
  }
}

int DefaultDisplayDepth() {
  if (!qobject_cast<QGuiApplication*>(QCoreApplication::instance())) return 16;
  const auto screens = QGuiApplication::screens();
  if (screens.isEmpty()) return 16;
  int depth = 0;
  for (const QScreen* screen : screens)
    if (depth == 0 || screen->depth() < depth) depth = screen->depth();
  return depth;
}

}  // namespace

std::function<void(TStartupStep)> gStartupStepObserver;
std::function<TInternalSettings()> gLoadInternalSettingsHook = [] { return TInternalSettings{}; };
std::function<bool(const std::string&, const std::string&)> gLoadSavedSettingsFileHook =
    [](const std::string&, const std::string&) { return true; };
std::function<int()> gDisplayDepthHook = DefaultDisplayDepth;
std::function<bool()> gNewDocumentAtStartupHook = [] { return true; };
std::function<bool()> gStartupDocumentActionWantedHook = [] { return false; };

void SetToolPalettesEnabled(bool on) { GetToolPaletteRegistry().SetAllEnabled(on); }

bool RunStartupStep(TStartupStep step) {
  const int index = int(step);
  if (index < 0 || index >= kStepCount) return false;
  if (gStartupStepObserver) gStartupStepObserver(step);
  const TStartupStepHook& hook = Hooks()[size_t(index)];
  return hook ? hook() : DefaultStep(step);
}

void SetStartupStepHook(TStartupStep step, TStartupStepHook hook) {
  const int index = int(step);
  if (index < 0 || index >= kStepCount) return;
  Hooks()[size_t(index)] = std::move(hook);
}

void ResetStartupStepHooks() {
  for (auto& hook : Hooks()) hook = nullptr;
}

const char* StartupStepName(TStartupStep step) {
  const int index = int(step);
  return index >= 0 && index < kStepCount ? kStepNames[index] : "";
}
