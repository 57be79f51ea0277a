#include "app/startup/StartupSequence.h"

#include "app/startup/ShellAPI.h"
#include "app/startup/ShellUtilities.h"
#include "app/startup/StandardPaths.h"
#include "app/startup/StartupSteps.h"
#include "drawing/objects/RedrawContext.h"
#include "foundation/files/FileIdentifier.h"
#include "foundation/memory/HandleMemory.h"
#include "foundation/platform/ApplicationFiles.h"
#include "foundation/platform/ResourceFiles.h"
#include "foundation/platform/LoadTimeTexts.h"
#include "foundation/platform/Locks.h"
#include "foundation/platform/ProgramClock.h"
#include "foundation/platform/UserLog.h"
#include "foundation/platform/VersionNumber.h"
#include "foundation/strings/CharacterSets.h"
#include "foundation/strings/HighResolutionTimer.h"
#include "host/system/CrashHandler.h"
#include "host/system/FileSystem.h"
#include "host/system/SystemLocale.h"
#include "host/system/TextEncoding.h"
#include "model/filing/DocumentUnits.h"
#include "model/requests/RequestDispatcher.h"

#include <QApplication>
#include <QNetworkInterface>
#include <QtGlobal>

#include <cxxabi.h>
#include <langinfo.h>
#include <locale.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <map>
#include <memory>
#include <typeinfo>

#ifndef PLANORA_VERSION
#define PLANORA_VERSION "0.0.0"
#endif

TStartupState gStartupState;
TSplashHooks gSplashHooks;

namespace {

constexpr short kProgressList = 1002;
constexpr short kApplicationFilesList = 300;
constexpr short kFatalErrorsList = 301;
constexpr short kFatalErrorsNegativeList = 305;
constexpr long kMemoryReserveSize = 154000;
constexpr int32_t kEmulatedSystemVersion = 0x0750;

// Codes of the start-up's own fatal errors.
constexpr short kErrorUnsupportedSystem = 2;
constexpr short kErrorNoMemory = 5;
constexpr short kErrorColorDepth = 6;
constexpr short kErrorKernelGlobals = 9;
constexpr short kErrorParametricWidgets = 11;
constexpr short kErrorColorPaletteManager = 12;
constexpr short kErrorCodeModules = 13;
constexpr short kErrorUserSettings = 14;
constexpr short kErrorPreferences = 15;
constexpr short kErrorLaunchException = 16;

std::unique_ptr<TApplicationMain> gApplicationMain;

std::string ToUtf8(const TXString& internal) {
  TXString windows(internal);
  windows.ConvertMacToWindows();
  return Windows1252ToUtf8(std::string(windows.fText, windows.fLength));
}

void ReplaceAll(std::string& text, const std::string& what, const std::string& with) {
  for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + with.size()))
    text.replace(at, what.size(), with);
}

long EncodeVersion(int major, int minor, int patch) {
  return (long(major & 0xFF) << 24) | (long(minor & 0xFF) << 16) | (long(patch & 0xFF) << 8);
}

std::string VersionText(long version) {
  char text[32];
  std::snprintf(text, sizeof text, "%ld.%ld.%ld", (version >> 24) & 0xFF, (version >> 16) & 0xFF,
                (version >> 8) & 0xFF);
  return text;
}

std::string MediaVersionFilePath() {
  const std::string folder = SettingsFolderPath();
  return folder.empty() ? std::string() : folder + "/MediaLayerVersion";
}

TMediaLayer DefaultMediaLayer() {
  TMediaLayer layer;
  layer.initialise = [] { return OSErr(0); };
  layer.getVersion = [](long& version) {
    int major = 0, minor = 0, patch = 0;
    if (std::sscanf(qVersion(), "%d.%d.%d", &major, &minor, &patch) < 2) {
      version = 0;
      return OSErr(-1);
    }
    version = EncodeVersion(major, minor, patch);
    return OSErr(0);
  };
  layer.previousVersion = [] {
    long version = 0;
    std::ifstream in(MediaVersionFilePath());
    in >> std::hex >> version;
    return in ? version : 0L;
  };
  layer.storeVersion = [](long version) {
    const std::string path = MediaVersionFilePath();
    if (path.empty() || !hostfs::MakePrivateFolders(SettingsFolderPath())) return;
    std::ofstream out(path, std::ios::trunc);
    out << std::hex << version << "\n";
  };
  layer.startServices = [] { return true; };
  return layer;
}

std::string FormatWith(std::string format, const std::string& first, const std::string& second = {}) {
  // The texts hold at most two "%s", filled in order.
  size_t at = format.find("%s");
  if (at != std::string::npos) {
    format.replace(at, 2, first);
    at = format.find("%s", at + first.size());
    if (at != std::string::npos) format.replace(at, 2, second);
  }
  return format;
}

void MediaWarning(int stringId, const std::string& first, const std::string& second = {}) {
  ShowStartupMessage(TStartupMessageKind::kWarning, "Planora", FormatWith(ExecutableString(stringId), first, second));
}

// The first character of a locale text in the internal character set, or the
// fallback when the locale gives none that the program can show.
char SeparatorFrom(const char* utf8, char fallback) {
  if (!utf8 || !utf8[0]) return fallback;
  bool lossless = false;
  std::string windows = Utf8ToWindows1252(utf8, &lossless);
  if (!lossless || windows.empty()) return fallback;
  TXString text(windows.c_str());
  text.ConvertWindowsToMac();
  return text.fLength > 0 ? text.fText[0] : fallback;
}

void ReadSeparators() {
  gStartupState.decimalSeparator = '.';
  gStartupState.thousandsSeparator = ',';
  locale_t user = newlocale(LC_NUMERIC_MASK, "", locale_t(nullptr));
  if (user) {
    gStartupState.decimalSeparator = SeparatorFrom(nl_langinfo_l(RADIXCHAR, user), '.');
    gStartupState.thousandsSeparator = SeparatorFrom(nl_langinfo_l(THOUSEP, user), ',');
    freelocale(user);
  }
  // Sorting follows the user's language.
  setlocale(LC_COLLATE, "");
}

void ForwardStartupRequest(RequestCode code, uint32_t argument);

std::map<uint32_t, std::function<void(uint32_t, uint32_t)>>& StartupRequestHandlers() {
  static std::map<uint32_t, std::function<void(uint32_t, uint32_t)>> handlers;
  return handlers;
}

constexpr RequestCode kStartupRequestCodes[] = {
    MakeRequestCode("P3DV"), MakeRequestCode("P2DV"), MakeRequestCode("PVIS"), MakeRequestCode("3DVC"),
    MakeRequestCode("PrfR"), MakeRequestCode("AsDn"), MakeRequestCode("BkDn"), MakeRequestCode("AsTR"),
    MakeRequestCode("AsCR"), MakeRequestCode("AsDb"), MakeRequestCode("AsSu"), MakeRequestCode("TEXT"),
    MakeRequestCode("SELC"), MakeRequestCode("wpch"),
};

void ForwardStartupRequest(RequestCode code, uint32_t argument) {
  auto& handlers = StartupRequestHandlers();
  auto it = handlers.find(code);
  if (it != handlers.end() && it->second) it->second(code, argument);
}

void RegisterStartupRequestHandlers() {
  for (RequestCode code : kStartupRequestCodes) gRequestDispatcher().AddFunctionHandler(ForwardStartupRequest, code);
}

long ResidentKilobytes() {
  long pages = 0, resident = 0;
  if (FILE* f = std::fopen("/proc/self/statm", "r")) {
    if (std::fscanf(f, "%ld %ld", &pages, &resident) != 2) resident = 0;
    std::fclose(f);
  }
  return resident * 4;
}

double HoursSinceBoot() {
  double seconds = 0;
  if (FILE* f = std::fopen("/proc/uptime", "r")) {
    if (std::fscanf(f, "%lf", &seconds) != 1) seconds = 0;
    std::fclose(f);
  }
  return seconds / 3600.0;
}

std::string HardwareAddresses() {
  std::string list;
  for (const QNetworkInterface& item : QNetworkInterface::allInterfaces()) {
    if (item.flags().testFlag(QNetworkInterface::IsLoopBack)) continue;
    const QString address = item.hardwareAddress();
    if (address.isEmpty()) continue;
    if (!list.empty()) list += ",";
    list += address.toStdString();
  }
  return list;
}

std::string DemangledTypeName(const std::exception& e) {
  int status = 0;
  const char* mangled = typeid(e).name();
  char* name = abi::__cxa_demangle(mangled, nullptr, nullptr, &status);
  std::string result = (status == 0 && name) ? name : mangled;
  std::free(name);
  return result;
}

// Quits with the message of `code` (the program ends here unless a test's
// quit hook returns).
void FatalQuit(short code) {
  ShowFatalStartupError(code);
  ShellAPI::QuitApplication(1);
}

void CloseSplash() {
  if (gSplashHooks.close) gSplashHooks.close();
}

}  // namespace

TMediaLayer gMediaLayer = DefaultMediaLayer();

void ResetMediaLayerForTesting() { gMediaLayer = DefaultMediaLayer(); }

long MinimumMediaVersion() { return EncodeVersion(QT_VERSION_MAJOR, QT_VERSION_MINOR, 0); }
long NewestKnownMediaVersion() { return EncodeVersion(QT_VERSION_MAJOR, QT_VERSION_MINOR, 0xFF); }

void ReleaseMemoryReserve() {
  if (gStartupState.memoryReserve) DisposeHandleAndClear(&gStartupState.memoryReserve);
}

void ResetStartupStateForTesting() {
  ReleaseMemoryReserve();
  gStartupState = TStartupState{};
  gModalLevel = 0;
}

std::string ProgramVersionText() { return PLANORA_VERSION; }

uint32_t ProgramBuildNumber() {
  int major = 0, minor = 0, patch = 0;
  std::sscanf(PLANORA_VERSION, "%d.%d.%d", &major, &minor, &patch);
  return uint32_t(major) * 1000000u + uint32_t(minor) * 1000u + uint32_t(patch) + 1u;
}

// --- phases ---

bool ShellPhaseHook(int phase) {
  switch (phase) {
    case 1:
      // No 3D-mouse driver is known on this system: the step only lets one be added.
      RunStartupStep(TStartupStep::kInitMouseDriver);
      gStartupState.threeDMousePresent = 0;
      return true;
    case 2:
      return true;
    case 3:
      // No document is open yet.
      RunStartupStep(TStartupStep::kDisableToolPalettes);
      return true;
    default:
      return false;
  }
}

bool CorePhaseHook(int phase) { return PlatformStartupPhase(phase); }

bool RunStartupPhase(int phase) {
  switch (phase) {
    case 0:
      return CheckQuickTimeVersion();
    case 1:
      InitApplicationFiles();
      return true;
    case 2:
      return LaunchKernel();
    case 3:
      return PostLaunchKernel();
    default:
      return false;
  }
}

bool CheckQuickTimeVersion() {
  const std::string minimum = VersionText(MinimumMediaVersion());
  OSErr err = gMediaLayer.initialise ? gMediaLayer.initialise() : OSErr(0);
  if (err == kMediaLayerMissing) {
    MediaWarning(1032, minimum);
    return false;
  }
  if (err != 0) return false;
  long version = 0;
  err = gMediaLayer.getVersion ? gMediaLayer.getVersion(version) : OSErr(-1);
  if (version < MinimumMediaVersion() && (err == 0 || version == 0)) {
    MediaWarning(1035, minimum);
    return false;
  }
  if (err != 0) return false;
  const long previous = gMediaLayer.previousVersion ? gMediaLayer.previousVersion() : 0;
  if (previous != version) {
    if (version > NewestKnownMediaVersion()) MediaWarning(1036, ExecutableString(128), VersionText(version));
    if (gMediaLayer.storeVersion) gMediaLayer.storeVersion(version);
  }
  if (gMediaLayer.startServices && !gMediaLayer.startServices()) return false;
  // Resources written in big-endian order are converted as they are read.
  return RegisterResourceFlippers() == 0;
}

void InitApplicationFiles() {
  short error = 0;
  InitHighResolutionTimer();
  gStartupState.startTimeMicroseconds = RecordStartTime();
  // The program's module is always there here, and every supported system
  // counts as a current one.
  gStartupState.emulatedSystemVersion = kEmulatedSystemVersion;
  SetSystemLocaleFlags();

  OpenApplicationFiles(error);
  if (error == 0) {
    ReadSeparators();
    ReadLoadTimeTexts();
  }
  if (error != 0) {
    ShowFatalStartupError(error);
    if (gApplicationFiles && gApplicationFiles->fMainResFile != -1) CloseResourceFile(gApplicationFiles->fMainResFile);
    ShellAPI::QuitApplication(1);
    return;
  }

  ReleaseMemoryReserve();
  gStartupState.memoryReserve = NewHandleUnchecked(kMemoryReserveSize);
  for (const char* type : {"DITL", "ALRT", "STR#"}) {
    ResType code = (ResType(uint8_t(type[0])) << 24) | (ResType(uint8_t(type[1])) << 16) |
                   (ResType(uint8_t(type[2])) << 8) | ResType(uint8_t(type[3]));
    if (Handle h = GetResourceHandle(code, 310)) LockResourceHandle(h);
  }
  if (!gStartupState.memoryReserve) {
    ShowStartupMessage(TStartupMessageKind::kError, DefaultMessageCaption(), FatalStartupErrorText(kErrorNoMemory));
  }
  RunStartupStep(TStartupStep::kSystemScriptFonts);
  if (GetSystemDefaultLocaleId() == kGreekLocaleId) SelectAlternateCharTables();

  gStartupState.selectionHandleSize = 8;
  if (Handle h = GetResourceHandle(FourCharCode("SLTH"), 128)) {
    if (GetResourceByteSize(h) >= 2) {
      const auto* bytes = reinterpret_cast<const unsigned char*>(*h);
      gStartupState.selectionHandleSize = int16_t((bytes[0] << 8) | bytes[1]);
    }
  }
  LoadPolySplitLimit();
  SetUpDefaultUnits();  // the units new documents start in
  gStartupState.clipboardState = 255;
}

bool RunLoadTimeStartup() {
  if (!RunStartupPhase(0)) {
    ShellAPI::QuitApplication(1);
    return false;
  }
  gStartupState.phase1ShellResult = ShellPhaseHook(1);
  gStartupState.phase1CoreResult = CorePhaseHook(1);
  if (gStartupState.phase1ShellResult && gStartupState.phase1CoreResult) {
    gLoggingOn = 0;
    RunStartupPhase(1);
    gStartupState.phase1Done = 1;
  }
  return true;
}

bool LaunchKernel() {
  RunStartupStep(TStartupStep::kResetExportState);
  RunStartupStep(TStartupStep::kAttachMainWindow);
  RunStartupStep(TStartupStep::kInstallKeyMenuHook);
  RunStartupStep(TStartupStep::kCacheSystemColors);
  if (!CreateApplicationMain(false)) return false;
  return ShellPhaseHook(3) && CorePhaseHook(3) && RunStartupPhase(3);
}

bool PostLaunchKernel() {
  RunStartupStep(TStartupStep::kPostLaunchHandlers);
  return true;
}

// --- progress and fatal errors ---

void ShowStartupProgress(unsigned short level, const TXString& text) {
  gStartupState.lastProgressText = ToUtf8(text);
  if (gSplashHooks.setText) gSplashHooks.setText(gStartupState.lastProgressText);
  LogMessage(level, "Startup: %s", gStartupState.lastProgressText.c_str());
}

void ShowStartupProgressItem(short item) {
  TXString text;
  GetIndexedString(text, kProgressList, item);
  ShowStartupProgress(3, text);
}

std::string FatalStartupErrorText(short code) {
  TXString item;
  if (code < 0) {
    GetIndexedString(item, kFatalErrorsNegativeList, short(-code));
  } else {
    GetIndexedString(item, kFatalErrorsList, code);
  }
  std::string text = ToUtf8(item);
  if (text.empty()) {
    // Without the resource files there is no text to show: say at least
    // what happened.
    text = "^0 could not be started (error " + std::to_string(code) + ").";
  }
  for (short n = 1; n <= 4; ++n) {
    char name[256];
    GetResourceFileName(name, n);
    std::string value = Windows1252ToUtf8(name);
    if (n == 1 && value.empty()) value = ExecutableString(128);
    ReplaceAll(text, "^" + std::to_string(n - 1), value);
  }
  return text;
}

void ShowFatalStartupError(short code) {
  ShowStartupMessage(TStartupMessageKind::kError, DefaultMessageCaption(), FatalStartupErrorText(code));
}

// --- the application main ---

bool CreateApplicationMain(bool componentServer) {
  auto* main = new (std::nothrow) TApplicationMain(componentServer);
  if (!main) {
    SetMemErrorFlag();
    return false;
  }
  gApplicationMain.reset(main);
  main->InstallHandlers();
  return true;
}

TApplicationMain* GetApplicationMain() { return gApplicationMain.get(); }

void DeleteApplicationMain() {
  if (gApplicationMain) gApplicationMain->RestoreHandlers();
  gApplicationMain.reset();
}

namespace {

// An exception no one caught: the line goes straight to the log file (the log
// may be buffering), then abort, which the crash handler reports.
[[noreturn]] void ProgramTerminateHandler() {
  hostcrash::WriteCrashLogLine(
      "WINEXCEPTION - DLterminate: terminate was called because some exception was not caught!");
  std::abort();
}

}  // namespace

// The program's failure handlers. Of the handlers the program kept on other
// systems only these have a meaning here: the floating-point state, the
// crash handler for fatal signals (it writes the crash report) and the
// terminate handler. There is no "unexpected" handler in C++20, no
// invalid-parameter handler in the C library, and signals need no
// exception translator.
void TApplicationMain::InstallHandlers() {
  const hostcrash::TFloatingPointControl before = hostcrash::CurrentFloatingPointControl();
  fPreviousX87Control = before.x87;
  fPreviousSSEControl = before.sse;
  hostcrash::SetFloatingPointState();
  const std::string data = UserDataFolderPath();
  if (!data.empty()) {
    hostcrash::TCrashReportSetup setup;
    setup.dumpFolder = data;
    setup.userLogPath = data + "/PN User Log.txt";
    setup.versionText = RunningVersionText();
    fCrashHandlerInstalled = !hostcrash::CrashHandlerInstalled() && hostcrash::InstallCrashHandler(setup);
  }
  fPreviousTerminate = std::set_terminate(ProgramTerminateHandler);
  Launch();
}

void TApplicationMain::RestoreHandlers() {
  if (fPreviousTerminate) std::set_terminate(fPreviousTerminate);
  fPreviousTerminate = nullptr;
  if (fCrashHandlerInstalled) hostcrash::UninstallCrashHandler();
  fCrashHandlerInstalled = false;
  if (fPreviousX87Control != 0) hostcrash::RestoreFloatingPointControl({fPreviousX87Control, fPreviousSSEControl});
  fPreviousX87Control = 0;
}

void TApplicationMain::Launch() {
  try {
    gLoggingOn = 1;
    gBufferLogMessages = 1;
    LogMessage(2, "Launch Application     +++++++++++");
    LogMessage(2, "Planora Version: %s", RunningVersionText().c_str());
    const int topLevel = QApplication::instance() ? int(QApplication::topLevelWidgets().size()) : 0;
    LogMessage(3, "Windows Resource Handles - USER:%d   GDI:%d", topLevel, 0);
    LogMessage(3, "Windows RAM usage - %d", int(ResidentKilobytes()));
    LogTimerResolution();
    LogMessage(3, "Time since last system reboot: %8.2f hours", HoursSinceBoot());
    LogMessage(4, "Logging level: %d", int(gLoggingLevel));

    RunStartupStep(TStartupStep::kResetGlobalRecords);
    RunStartupStep(TStartupStep::kInitRecentDocuments);
    RunStartupStep(TStartupStep::kCreateFontMapper);
    LogMessage(6, "Startup: After Global Inits");

    gStartupState.startupFailed = SetUpMain() ? 0 : 1;
    LogMessage(6, "Startup: After SetUpMain");

    RunStartupStep(TStartupStep::kSetUpComponentLayer);
    LogMessage(6, "Startup: After SetUpCOM");

    RunStartupStep(TStartupStep::kLoadResourceBrowserFiles);
    LogMessage(2, "Startup: Finished Setup");
  } catch (const std::exception& e) {
    const std::string type = DemangledTypeName(e);
    LogMessage(1, "WINEXCEPTION - CATCH_EXCEPTION: Initialization section threw an exception of type %s: %s",
               type.c_str(), e.what());
    // The systems after the failing one were never made: say what failed and
    // let the first idle cycle end the program instead of running without them.
    gStartupState.startupFailed = 1;
    if (gBufferLogMessages) {
      gBufferLogMessages = 0;
      LogMessage(1, "Start-up stopped by the exception above");
    }
    CloseSplash();
    ShowStartupMessage(TStartupMessageKind::kError, DefaultMessageCaption(),
                       FatalStartupErrorText(kErrorLaunchException) + "\n\n" + type + ": " + e.what());
  }
}

bool TApplicationMain::SetUpMain() {
  bool success = true;
  RecordMainThread();
  if (gDisplayDepthHook && gDisplayDepthHook() < 15) {
    FatalQuit(kErrorColorDepth);
    return false;
  }
  RunStartupStep(TStartupStep::kSolidKernelSession);
  ShowStartupProgressItem(22);
  RunStartupStep(TStartupStep::kRenderPipeline);
  ShowStartupProgressItem(23);

  RunStartupStep(TStartupStep::kFontNameList);
  {
    TXString item;
    GetIndexedString(item, 4, 2);
    gStartupState.versionInfoDigit =
        (item.fLength == 1 && item.fText[0] >= '0' && item.fText[0] <= '9') ? item.fText[0] - '0' : 0;
  }
  ShowStartupProgressItem(24);

  RunStartupStep(TStartupStep::kScriptEngine);
  if (!RunStartupStep(TStartupStep::kPluginLists)) {
    FatalQuit(kErrorNoMemory);
    return false;
  }
  RunStartupStep(TStartupStep::kComponentInterface);
  ShowStartupProgressItem(25);

  RunStartupStep(TStartupStep::kPluginLibraries);
  ShowStartupProgressItem(27);

  // Settings that cannot be read end the program, but never without a word.
  if (!RunStartupStep(TStartupStep::kReadUserSettings)) {
    CloseSplash();
    FatalQuit(kErrorUserSettings);
    return false;
  }
  RunStartupStep(TStartupStep::kFillRecentDocuments);
  if (!RunStartupStep(TStartupStep::kReadPreferences)) {
    CloseSplash();
    FatalQuit(kErrorPreferences);
    return false;
  }

  RunStartupStep(TStartupStep::kRefreshStandardFolders);
  RunStartupStep(TStartupStep::kCheckUserDataFolder);
  ShowStartupProgressItem(28);

  RunStartupStep(TStartupStep::kFindComponentModules);
  RunStartupStep(TStartupStep::kBuildPluginMenuCache);
  ShowStartupProgressItem(29);

  RunStartupStep(TStartupStep::kInitPlugins);
  RunStartupStep(TStartupStep::kInteractiveObjects);
  {
    char folder[kApplicationPathBufferSize];
    GetApplicationFolderPath(folder);
    LogMessage(5, "App Folder: '%s'", folder);
  }

  if (!RunStartupStep(TStartupStep::kDrawingKernelGlobals)) {
    ShowFatalStartupError(kErrorKernelGlobals);
    CloseSplash();
    return false;
  }
  std::srand(unsigned(std::time(nullptr)));
  RunStartupStep(TStartupStep::kNavigationReferences);
  gStartupState.currentDocumentKind = 6;
  RunStartupStep(TStartupStep::kObsoleteModuleCheck);

  const bool paletteManager = RunStartupStep(TStartupStep::kColorPaletteManager);
  const bool widgets = RunStartupStep(TStartupStep::kParametricWidgets);
  if (!widgets || !paletteManager) {
    FatalQuit(!widgets ? kErrorParametricWidgets : kErrorColorPaletteManager);
    return false;
  }
  ShowStartupProgressItem(31);

  RunStartupStep(TStartupStep::kHelpTables);
  RunStartupStep(TStartupStep::kBackgroundColors);
  if (gStartupDocumentActionWantedHook && gStartupDocumentActionWantedHook())
    RunStartupStep(TStartupStep::kStartupDocumentAction);

  RunStartupStep(TStartupStep::kLoadSavedSettings);
  {
    const std::string folder = SettingsFolderPath();
    const char* const files[][2] = {{"SavedSettings.xml", "SavedSettings"},
                                    {"SavedSettingsUser.xml", "SavedSettingsUser"},
                                    {"SavedSettingsDialog.xml", "SavedSettingsDialog"}};
    for (const auto& file : files) {
      const std::string path = folder + "/" + file[0];
      if (!folder.empty() && std::ifstream(path).good() && gLoadSavedSettingsFileHook)
        gLoadSavedSettingsFileHook(path, file[1]);
    }
  }

  RunStartupStep(TStartupStep::kMenuCommands);

  const TInternalSettings internal = gLoadInternalSettingsHook ? gLoadInternalSettingsHook() : TInternalSettings{};
  if (internal.disableInternetFeatures) {
    LogMessage(2, "Internet connections disabled");
  } else if (internal.remoteLoggingLevel >= 0) {
    gLoggingLevel = (unsigned short)(internal.remoteLoggingLevel < 1 ? 1 : internal.remoteLoggingLevel);
    LogMessage(1, "Logging level (override): %d", int(gLoggingLevel));
  }
  if (gStartupState.autobuildMode) LogMessage(2, "Running in AUTOBUILD mode with no modal feedback");

  RunStartupStep(TStartupStep::kAppendMarkerResources);
  if (!RunStartupStep(TStartupStep::kExternalCodeModules)) {
    ShowFatalStartupError(kErrorCodeModules);
    CloseSplash();
    return false;
  }

  RunStartupStep(TStartupStep::kPaletteDocking);
  RegisterStartupRequestHandlers();
  RunStartupStep(TStartupStep::kColorIndexMaps);
  RunStartupStep(TStartupStep::kOldFolderChecks);

  gBufferLogMessages = 0;
  LogMessage(7, "gBufferLogMessages off - real time logging beginning");

  long mediaVersion = 0;
  const OSErr mediaErr = gMediaLayer.getVersion ? gMediaLayer.getVersion(mediaVersion) : OSErr(-1);
  if (mediaErr == 0) {
    LogMessage(4, "quicktimever: 0x%08X", unsigned(mediaVersion));
  } else {
    LogMessage(4, "quicktimever: OSErr %d", int(mediaErr));
  }
  RunStartupStep(TStartupStep::kPlatformReport);
  LogMessage(4, "ALL_MAC_ADDRESSES: %s", gLoggingLevel >= 4 ? HardwareAddresses().c_str() : "");
  RunStartupStep(TStartupStep::kLogPreferences);
  RunStartupStep(TStartupStep::kUploadCrashReports);

  if (gStartupState.userFolderAskedForToolSettings) RunStartupStep(TStartupStep::kApplyToolSettings);
  RunStartupStep(TStartupStep::kStartDeferredRender);

  CloseSplash();
  return success;
}

void SetStartupRequestHandler(uint32_t code, std::function<void(uint32_t, uint32_t)> handler) {
  StartupRequestHandlers()[code] = std::move(handler);
}

void UnregisterStartupRequestHandlers() {
  for (RequestCode code : kStartupRequestCodes) gRequestDispatcher().RemoveFunctionHandler(ForwardStartupRequest, code);
}
