// The program's way from process start to the state in which it waits for the
// user, in numbered phases run by one dispatcher:
//   0  the media-layer check            (at load)
//   1  the application files            (at load, with the user log off)
//   2  LaunchKernel: the main systems   (asked by the application's initialisation)
//   3  PostLaunchKernel                 (asked by LaunchKernel)
// Phases 1 to 3 run only when both phase hooks (the shell's and the core
// library's) answer true for them.
#pragma once

#include "app/frames/ModalLevel.h"
#include "foundation/strings/TXString.h"
#include "host/toolbox/MacTypes.h"

#include <cstdint>
#include <exception>
#include <functional>
#include <string>


struct TStartupState {
  uint8_t phase1ShellResult = 0;
  uint8_t phase1CoreResult = 0;
  uint8_t phase1Done = 0;
  uint8_t startupFailed = 0;     // the first full idle cycle quits when set
  uint8_t threeDMousePresent = 0;
  uint8_t autobuildMode = 0;     // no modal feedback (command line)
  uint8_t userFolderAskedForToolSettings = 0;
  int32_t emulatedSystemVersion = 0;
  char decimalSeparator = '.';
  char thousandsSeparator = ',';
  Handle memoryReserve = nullptr;
  int16_t selectionHandleSize = 8;  // first word of 'SLTH' 128
  uint8_t clipboardState = 0;
  int versionInfoDigit = 0;         // item 2 of list 4, when one digit
  int currentDocumentKind = 0;
  double startTimeMicroseconds = 0;
  std::string lastProgressText;     // what the splash window shows
};
extern TStartupState gStartupState;

// Gives back the memory reserve of phase 1 (at shut-down).
void ReleaseMemoryReserve();
// Puts the state back as at load (tests).
void ResetStartupStateForTesting();

// The phase dispatcher: true when the phase ran and succeeded; other numbers
// answer false.
bool RunStartupPhase(int phase);
bool ShellPhaseHook(int phase);
bool CorePhaseHook(int phase);

// Phase 0. The media layer here is the Qt run-time: the program needs at
// least the version it was built against.
bool CheckQuickTimeVersion();
// Phase 1. Ends the process (ShellAPI::QuitApplication) on a fatal error.
void InitApplicationFiles();
// Phase 2 and 3.
bool LaunchKernel();
bool PostLaunchKernel();

// What runs while the program loads: phase 0 (quitting when it fails), then
// the phase hooks and phase 1. False when the quit returned (tests).
bool RunLoadTimeStartup();

// The media layer that phase 0 asks; tests replace its parts. Versions are
// 0xMMmmpp00 (major, minor, patch).
struct TMediaLayer {
  std::function<OSErr()> initialise;              // 0, or kMediaLayerMissing
  std::function<OSErr(long& version)> getVersion; // 0 and the version
  std::function<long()> previousVersion;          // last version started with, 0 for none
  std::function<void(long)> storeVersion;
  std::function<bool()> startServices;
};
extern TMediaLayer gMediaLayer;
constexpr OSErr kMediaLayerMissing = -2093;
long MinimumMediaVersion();      // the version the program was built against, patch 0
long NewestKnownMediaVersion();  // the last patch of that minor release
void ResetMediaLayerForTesting();

// Puts the text on the splash window and logs "Startup: %s".
void ShowStartupProgress(unsigned short level, const TXString& text);
// Progress by item of string list 1002.
void ShowStartupProgressItem(short item);

// The splash window's services (the shell's window layer installs them).
struct TSplashHooks {
  std::function<void()> show;
  std::function<void(const std::string& utf8Text)> setText;
  std::function<void()> close;
};
extern TSplashHooks gSplashHooks;

// The message of a fatal start-up error, in UTF-8: item `code` of string list
// 301 (item -code of list 305 for a negative code) with ^0 to ^3 replaced by
// the names of the application's files 1 to 4. A generic text when the
// resource files hold none.
std::string FatalStartupErrorText(short code);
// Shows that message in a message box with an OK button.
void ShowFatalStartupError(short code);

// The application main: the handlers it replaced and the launch.
class TApplicationMain {
 public:
  explicit TApplicationMain(bool componentServer) : fComponentServer(componentServer) {}
  // Saves and installs the process-wide failure handlers, then launches.
  void InstallHandlers();
  // Puts back the handlers it replaced (at shut-down).
  void RestoreHandlers();
  void Launch();
  bool SetUpMain();

  bool IsComponentServer() const { return fComponentServer; }

 private:
  bool fComponentServer;
  std::terminate_handler fPreviousTerminate = nullptr;
  uint16_t fPreviousX87Control = 0;
  uint32_t fPreviousSSEControl = 0;
  bool fCrashHandlerInstalled = false;
};

// Makes the application main, publishes it and launches. False only when it
// could not be allocated (the memory-error flag is raised).
bool CreateApplicationMain(bool componentServer);
TApplicationMain* GetApplicationMain();
void DeleteApplicationMain();

// The program's request handlers that start-up registers with the request
// dispatcher (project views, tool refresh, preferences, text styles, rulers).
// The subsystem that handles a code installs its function here; until then
// the request is accepted and does nothing.
void SetStartupRequestHandler(uint32_t code, std::function<void(uint32_t code, uint32_t argument)> handler);
void UnregisterStartupRequestHandlers();

// The program's version as its logs and titles show it, and its build number
// (which tells instances of different builds apart).
std::string ProgramVersionText();
uint32_t ProgramBuildNumber();
