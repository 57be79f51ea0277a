#include "app/startup/StartupSteps.h"

#include "app/dialogs/BoxCreationDialog.h"
#include "app/frames/WindowUtilities.h"
#include "app/startup/FileAssociations.h"
#include "app/startup/IdleWork.h"
#include "app/startup/LoadTimeValues.h"
#include "app/startup/PlanoraApp.h"
#include "app/startup/RecentDocuments.h"
#include "app/startup/ShellAPI.h"
#include "app/startup/StandardPaths.h"
#include "app/startup/UserSettings.h"
#include "foundation/files/FileIdentifier.h"
#include "foundation/files/StandardFolders.h"
#include "foundation/platform/DefaultFontRecords.h"
#include "foundation/platform/FontNameMap.h"
#include "foundation/platform/Alerts.h"
#include "foundation/memory/QuickDrawGlobals.h"
#include "foundation/platform/ImageCache.h"
#include "foundation/platform/PortDrawing.h"
#include "foundation/platform/SystemInformation.h"
#include "foundation/platform/SystemWrappers.h"
#include "foundation/platform/UserLog.h"
#include "foundation/views/DialogTextStyle.h"
#include "tools/framework/ToolFrameworkSetup.h"
#include "tools/framework/ToolSystem.h"
#include "foundation/strings/TXString.h"
#include "host/gdi/IconBitmaps.h"
#include "host/gdi/SystemServices.h"
#include "host/win/DocumentWindows.h"
#include "host/win/MainWindow.h"
#include "host/win/QtWindowBinding.h"
#include "host/win/WindowProcedureHooks.h"
#include "host/system/FileSystem.h"
#include "host/system/SystemLocale.h"
#include "host/win/FontFamilies.h"
#include "model/filing/commands/FilingHooks.h"
#include "host/system/TextEncoding.h"
#include "settings/SettingsHooks.h"
#include "settings/saved/SavedSettings.h"
#include "settings/preferences/PreferencesFile.h"
#include "settings/xml/XMLComponent.h"

#include <QApplication>
#include <QIcon>
#include <QPixmap>
#include <QGuiApplication>
#include <QMessageBox>
#include <QPushButton>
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

// The user's folders, handed to the standard folders when they are built.
bool DefaultReadUserSettings() {
  if (!ReadUserSettings(GetUserSettings())) return false;
  StandardFolderHooks().loadUserFolderSettings = [](TUserFolderSettings& out) {
    const TUserSettingsRecord& record = GetUserSettings();
    if (!record.userDataFolder.IsValid()) return false;
    out.userDataFolder = record.userDataFolder;
    out.settingsFolder = record.settingsFolder;
    out.workgroupFolders = record.workgroupFolders;
    return true;
  };
  StandardFolderHooks().quitApplication = [] { ShellAPI::QuitApplication(1); };
  StandardFolderHooks().userDataFolderWasMissing = [] { SetUserDataFolderWasMissing(true); };
  return true;
}

// Builds the standard folder tree; the user's two top folders are made first,
// private to the user, and the user log then writes into the data folder.
bool DefaultRefreshStandardFolders() {
  const TUserSettingsRecord& record = GetUserSettings();
  TXString data, settings;
  record.userDataFolder.GetFullPath(data);
  record.settingsFolder.GetFullPath(settings);
  if (!data.IsEmpty() && GetPathStatus(data) != kStatusFolderExists) SetUserDataFolderWasMissing(true);
  if (!data.IsEmpty()) hostfs::MakePrivateFolders(hostfs::ToSystemPath(data.fText));
  if (!settings.IsEmpty()) hostfs::MakePrivateFolders(hostfs::ToSystemPath(settings.fText));
  InitStandardFolders();
  return StandardFoldersInitialised();
}

// The user's data folder must exist (it holds the log and the user's files).
bool DefaultCheckUserDataFolder() {
  TFolderIdentifier folder;
  return GetUserRootFolder(folder) && folder.ExistsOnDisk();
}

std::string ProgramTextToUtf8(const TXString& text) {
  TXString windows(text);
  windows.ConvertMacToWindows();
  return Windows1252ToUtf8(std::string_view(windows.fText, windows.GetLength()));
}

// The settings' alerts, question and quit go through the shell.
void InstallSettingsShellHooks() {
  InstallXMLComponent();
  if (!gAlertDisplayHook)
    gAlertDisplayHook = [](TAlertKind kind, const TXString& message, const TXString& advice) {
      std::string text = ProgramTextToUtf8(message);
      if (!advice.IsEmpty()) text += "\n\n" + ProgramTextToUtf8(advice);
      ShowStartupMessage(kind == TAlertKind::kCritical ? TStartupMessageKind::kError
                                                        : TStartupMessageKind::kInformation,
                         DefaultMessageCaption(), text);
    };
  TSettingsHooks& hooks = SettingsHooks();
  hooks.quitApplication = [] { ShellAPI::QuitApplication(1); };
  hooks.askQuestion = [](const TXString& title, const TXString& message, const TXString& first,
                         const TXString& second) {
    if (!qobject_cast<QApplication*>(QCoreApplication::instance())) return false;
    QMessageBox box(QMessageBox::Question, QString::fromStdString(ProgramTextToUtf8(title)),
                    QString::fromStdString(ProgramTextToUtf8(message)));
    QPushButton* retry = box.addButton(QString::fromStdString(ProgramTextToUtf8(first)), QMessageBox::AcceptRole);
    box.addButton(QString::fromStdString(ProgramTextToUtf8(second)), QMessageBox::RejectRole);
    box.exec();
    return box.clickedButton() == retry;
  };
}

// The preferences file: the user's copy, else the shipped one; written back.
bool DefaultReadPreferences() {
  InstallSettingsShellHooks();
  return ReadPreferences(false);
}

// The image, text, display and colour services of the raster layer, and the
// loose images of the images folder in the image cache.
bool DefaultLoadIcons() {
  RegisterRasterSystemServices();
  InitQuickDrawGlobals(nullptr);
  char folder[kApplicationPathBufferSize] = {};
  GetApplicationFolderPath(folder);
  return LoadImageBundle((std::string(folder) + kImageBundleName).c_str());
}

// Opening a program or a launcher from the program runs it: the user is
// asked first, and says no when the question cannot be put.
bool ConfirmOpenProgram(const std::string& path) {
  const std::string question = ShellMessage(kShellConfirmOpenProgram, "", {path});
  if (question.empty() || !QApplication::instance()) return false;
  return QMessageBox::question(GetDialogOwnerWindow(), QStringLiteral("Planora"), QString::fromStdString(question),
                               QMessageBox::Yes | QMessageBox::No, QMessageBox::No) == QMessageBox::Yes;
}

// The program's icon family on its windows.
void SetProgramWindowIcon() {
  TKVImage family;
  if (!family.SetFromResource(kProgramIconFamilyId, kImageLarge8WithMask)) return;
  int width = 0, height = 0;
  const QImage icon = MakeIcon(family, &width, &height);
  if (!icon.isNull()) QApplication::setWindowIcon(QIcon(QPixmap::fromImage(icon)));
}

// The main frame receives the keys palettes do not use and arranges the
// document windows.
bool DefaultAttachMainWindow() {
  InitPlatformWindows(GetDialogOwnerWindow());
  SetProgramWindowIcon();
  SystemWrapperHooks().confirmOpenProgram = &ConfirmOpenProgram;
  // The mouse over the windows counts as the user's activity.
  WindowProcedureHooks().stampActivity = &NoteUserActivity;
  // The main window's port is the fallback port of the drawing globals.
  InitQuickDrawForWindow(reinterpret_cast<TNativeWindowTag*>(GetDialogOwnerWindow()));
  SystemWrapperHooks().arrangeDocumentWindows = [](short kind) {
    if (auto* main = qobject_cast<hostwin::MainWindow*>(GetDialogOwnerWindow())) ArrangeMdiWindows(main->MdiArea(), kind);
  };
  return true;
}

bool DefaultStep(TStartupStep step) {
  switch (step) {
    case TStartupStep::kLoadIcons:
      return DefaultLoadIcons();
    case TStartupStep::kAttachMainWindow:
      return DefaultAttachMainWindow();
    case TStartupStep::kPlatformReport:
      LogPlatformReport();
      return true;
    case TStartupStep::kCacheSystemColors:
      CacheSystemColors();
      TakeLoadTimeColors();
      FollowSystemColorChanges();
      return true;
    case TStartupStep::kReadUserSettings:
      return DefaultReadUserSettings();
    case TStartupStep::kRefreshStandardFolders:
      return DefaultRefreshStandardFolders();
    case TStartupStep::kCheckUserDataFolder:
      return DefaultCheckUserDataFolder();
    case TStartupStep::kReadPreferences:
      return DefaultReadPreferences();
    case TStartupStep::kCheckFileAssociations:
      CheckFileAssociations();
      return true;
    case TStartupStep::kFontNameList:
      // Enumerated once and kept for the menus; the default font records
      // look their face up in it.
    {
      const std::vector<std::string> fonts = hostwin::InstalledFontFamilies();
      BuildDefaultFontRecords(fonts, GetSystemFontNumber(), IsDoubleByteSystem());
      // Framework dialogs draw their items in the same face at the small size.
      const int16_t face = FontListPosition(fonts, kDefaultRecordFace);
      InitDialogTextStyle(face == kFontNotInList ? int16_t(-1) : face, GetSystemFontNumber(), IsDoubleByteSystem(),
                          kDefaultSmallFontSize);
      return true;
    }
    case TStartupStep::kCreateFontMapper:
      InitFontNameMap();
      return true;
    case TStartupStep::kLoadSavedSettings:
      CXMLSettingsManager::Instance()->CreateDocuments();
      return true;
    case TStartupStep::kInitRecentDocuments:
      RecentDocuments().Init();
      FilingCommandHooks().addRecentFile = [](const TFileIdentifier& file) { RecentDocuments().AddFile(file); };
      return true;
    case TStartupStep::kFillRecentDocuments:
      RecentDocuments().LoadFromSettings(GetUserSettings());
      return true;
    case TStartupStep::kDisableToolPalettes:
      SetToolPalettesEnabled(false);
      return true;
    case TStartupStep::kPostLaunchHandlers:
      // The tool table is built from the workspace and the view's mouse
      // events reach the tools.
      InstallToolFramework();
      InstallCreationDialogs();
      AddIdleStage("tools", [] { return ToolIdle(); });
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
std::function<TInternalSettings()> gLoadInternalSettingsHook = [] {
  GetInternalSettings().Load();
  return GetInternalSettings();
};
std::function<bool(const std::string&, const std::string&)> gLoadSavedSettingsFileHook =
    [](const std::string& path, const std::string& root) {
      for (int selector : {0, 1, 2})
        if (root == CXMLSettingsManager::RootName(selector))
          return CXMLSettingsManager::Instance()->LoadDocument(selector, path);
      return false;
    };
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
