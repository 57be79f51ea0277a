#include "app/startup/ShutDown.h"

#include "app/frames/MainFrame.h"
#include "app/startup/AboutDialog.h"
#include "app/startup/RecentDocuments.h"
#include "app/startup/RecentDocumentsMenu.h"
#include "app/startup/ShellWindows.h"
#include "app/startup/StartupSequence.h"
#include "app/startup/UserSettings.h"
#include "app/startup/StandardPaths.h"
#include "foundation/platform/CycleTimers.h"
#include "foundation/platform/PlatformWindows.h"
#include "foundation/platform/UserLog.h"

#include "settings/saved/SavedSettings.h"

#include <QAction>
#include <QApplication>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPointer>

#include <cstdio>
#include <cxxabi.h>
#include <exception>
#include <typeinfo>

namespace {

bool gPhase4Ran = false;

long ResidentKilobytesNow() {
  long pages = 0, resident = 0;
  if (FILE* f = std::fopen("/proc/self/statm", "r")) {
    if (std::fscanf(f, "%ld %ld", &pages, &resident) != 2) resident = 0;
    std::fclose(f);
  }
  return resident * 4;
}

std::string TypeName(const std::exception& e) {
  int status = 0;
  char* name = abi::__cxa_demangle(typeid(e).name(), nullptr, nullptr, &status);
  std::string text = status == 0 && name ? name : typeid(e).name();
  std::free(name);
  return text;
}

void Run(const std::function<void()>& step) {
  if (step) step();
}

// The body of phase 4, in its order; steps of systems not made are skipped.
void SetDownMisc() {
  TShutDownHooks& h = ShutDownHooks();
  Run(h.sendUsageReport);
  Run(h.stopRenderPipeline);
  Run(h.unregisterRequestHandlers);
  Run(h.tearDownMenuBar);
  Run(h.shutDownPlugins);
  if (h.writeSavedSettings) {
    h.writeSavedSettings();
  } else {
    CXMLSettingsManager::Instance()->WriteDocuments(SettingsFolderPath());
    CXMLSettingsManager::Instance()->DeleteDocuments();
  }
  RecentDocuments().Release();
  Run(h.releaseDocumentTables);
  Run(h.stopSolidKernel);
  Run(h.renderClipboard);
  Run(h.releaseScriptEngine);
  ShutDownPlatformWindows();
  const int topLevel = QApplication::instance() ? int(QApplication::topLevelWidgets().size()) : 0;
  LogMessage(3, "Windows Resource Handles - USER:%d   GDI:%d", topLevel, 0);
  LogMessage(3, "Windows RAM usage - %d", int(ResidentKilobytesNow()));
  LogSessionEnd();
}

}  // namespace

TShutDownHooks& ShutDownHooks() {
  static TShutDownHooks hooks;
  return hooks;
}

bool StoreUserSettingsAtQuit() {
  TUserSettingsRecord& record = GetUserSettings();
  RecentDocuments().SaveToSettings(record);
  if (SaveUserSettings(record)) return true;
  LogMessage(1, "The user settings could not be written; the recent documents and folders of this session are lost");
  return false;
}

void ShutDownKernel(int phase) {
  if (phase == 4) {
    if (gPhase4Ran) return;
    gPhase4Ran = true;
    try {
      SetDownMisc();
    } catch (const std::exception& e) {
      LogMessage(1, "WINEXCEPTION - CATCH_EXCEPTION: Termination section threw an exception of type %s: %s",
                 TypeName(e).c_str(), e.what());
    }
    DeleteApplicationMain();
  } else if (phase == 5) {
    RecentDocuments().Release();
  }
}

bool ShutDownPhase4Ran() { return gPhase4Ran; }
void ResetShutDownForTesting() { gPhase4Ran = false; }

namespace {

// Help > About Planora... runs the About dialog.
void AddAboutMenuItem(QWidget* frame) {
  auto* window = qobject_cast<QMainWindow*>(frame);
  if (!window || !window->menuBar()) return;
  QMenu* help = FindShellMenu(frame, kMenuHelp);
  if (!help) help = window->menuBar()->addMenu(ShellMenuText(kMenuHelp));
  for (QAction* action : help->actions())
    if (action->objectName() == QStringLiteral("PlanoraAbout")) return;
  QAction* about = help->addAction(ShellMenuText(kMenuAbout));
  about->setObjectName(QStringLiteral("PlanoraAbout"));
  QObject::connect(about, &QAction::triggered, window, [] {
    TAboutDialog dialog;
    if (dialog.Build()) dialog.Run();
  });
}

}  // namespace

void InstallShutDown() {
  TShellWindows& windows = ShellWindows();
  auto make = windows.createMainFrame;
  windows.createMainFrame = [make]() -> QWidget* {
    QWidget* frame = make ? make() : nullptr;
    AddRecentDocumentsMenu(frame);
    AddAboutMenuItem(frame);
    if (auto* main = qobject_cast<CMainFrame*>(frame)) {
      auto quit = main->Hooks().doQuit;
      main->Hooks().doQuit = [quit] {
        if (quit && !quit()) return false;
        StoreUserSettingsAtQuit();
        return true;
      };
      main->Hooks().shutDownPhase4 = [] { ShutDownKernel(4); };
      // The snapping and preview rate meters show in the status bar's readouts.
      QPointer<CMainFrame> target(main);
      gRateMeterReadoutHook = [target](int field, const std::string& label, const std::string& value) {
        if (!target) return;
        target->SetReadoutLabel(field, TXString(label.c_str()));
        target->SetReadoutValue(field, TXString(value.c_str()));
      };
    }
    return frame;
  };
}
