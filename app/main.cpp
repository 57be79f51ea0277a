// Planora's entry point: the window system, the load-time start-up phases and
// systems, then the application object's initialisation and event loop.
#include "app/ResourceReport.h"
#include "app/documents/DocumentFiling.h"
#include "app/startup/CommandLine.h"
#include "app/startup/GlobalSystems.h"
#include "app/startup/PlanoraApp.h"
#include "app/startup/ShellAPI.h"
#include "app/startup/ShellWindows.h"
#include "app/startup/SessionEnd.h"
#include "app/startup/ShutDown.h"
#include "app/startup/Splash.h"
#include "architecture/roofs/RoofContainerHandler.h"
#include "architecture/walls/RoundWallHandler.h"
#include "modeling/kernel/KernelEntities.h"
#include "modeling/nurbs/NurbsObjectHandlers.h"
#include "app/startup/StartupSequence.h"
#include "app/startup/StartupSteps.h"
#include "foundation/files/FileIdentifier.h"
#include "foundation/files/StandardFolders.h"
#include "foundation/platform/ApplicationFiles.h"
#include "foundation/platform/ResourceFiles.h"
#include "foundation/platform/UserLog.h"
#include "foundation/values/NumberFormatting.h"
#include "foundation/views/ViewEvents.h"
#include "host/gdi/DrawPadGDI.h"
#include "host/pdf/DrawPadPDF.h"
#include "host/win/DialogWindows.h"
#include "host/win/QtWindowBinding.h"
#include "model/filing/DocumentUnits.h"

#include <QApplication>

#include <iostream>
#include <string>
#include <vector>

namespace {

void AlertForApplicationFiles(const std::string& message) {
  ShowStartupMessage(TStartupMessageKind::kError, ExecutableString(128), message);
}

void QuitForApplicationFiles(int code) { ShellAPI::QuitApplication(code); }

// Closes the program's resource files, last opened first, and frees their record.
void CloseProgramFiles() {
  if (gApplicationFiles) {
    for (short ref : {gApplicationFiles->fResFile4, gApplicationFiles->fResFile6, gApplicationFiles->fResFile5,
                      gApplicationFiles->fResFile3, gApplicationFiles->fResFile2, gApplicationFiles->fMainResFile})
      if (ref != -1) CloseResourceFile(ref);
  }
  CloseApplicationFiles();
}

std::vector<std::string> Arguments(int argc, char** argv) {
  std::vector<std::string> args;
  for (int i = 1; i < argc; ++i) args.emplace_back(argv[i]);
  return args;
}

}  // namespace

int main(int argc, char** argv) {
  // What needs no window: help, version and the resource report.
  const TVXCommandLineInfo early = TVXCommandLineInfo::Parse(Arguments(argc, argv));
  if (early.fShowHelp) {
    std::cout << TVXCommandLineInfo::Usage();
    return 0;
  }
  if (early.fShowVersion) {
    std::cout << "Planora " << ProgramVersionText() << "\n";
    return 0;
  }
  if (early.fResourceReport) {
    InitPlatformForStartup();
    char folder[kApplicationPathBufferSize];
    GetApplicationFolderPath(folder);
    return RunResourceReport(folder, std::cout, std::cerr);
  }

  QApplication qt(argc, argv);
  // Qt has taken its own switches (such as -platform) out of the list.
  std::vector<std::string> args;
  const QStringList qtArgs = QCoreApplication::arguments();
  for (qsizetype i = 1; i < qtArgs.size(); ++i) args.push_back(qtArgs[i].toStdString());

  gApplicationFilesAlertHook = AlertForApplicationFiles;
  gApplicationFilesQuitHook = QuitForApplicationFiles;
  InstallSplash();
  InstallDocumentFiling();
  InstallRoundWallHandlerMaker();
  InstallRoofContainerHandlerMaker();
  InstallNurbsObjectHandlerMakers();
  InstallShutDown();
  // The solid kernel's session opens with the start-up steps and closes in
  // shut-down phase 4.
  SetStartupStepHook(TStartupStep::kSolidKernelSession, StartSolidKernelSession);
  ShutDownHooks().stopSolidKernel = StopSolidKernelSession;
  InstallSessionEndHandling();
  RegisterRasterDrawPads();
  RegisterPDFDrawPad();
  hostwin::InstallQtDialogHost();  // run-time layout dialogs show as Qt dialogs
  InstallQtWindowBinding();        // framework views bind to Qt widgets
  InstallViewEventBridge();        // native events reach the views
  ReadSystemNumberSeparators();    // typed numbers follow the user's locale
  InstallDocumentValueHooks();     // typed lengths follow the open document's units

  if (!RunLoadTimeStartup()) return 1;
  if (!GlobalSystems().ConstructAll()) return 1;

  CPlanoraApp* app = GetPlanoraApp();
  int code = 1;
  if (app->InitInstance(args)) {
    code = app->ExitInstance(app->Run());
  } else {
    code = app->ExitInstance(app->InitExitCode());
  }
  // Phase 4 ran when the main frame closed; a program whose start-up failed
  // runs it here.
  ShutDownKernel(4);
  delete ShellMainFrame();
  DeleteApplicationMain();
  GlobalSystems().DestroyAll();
  ReleaseMemoryReserve();
  DisposeStandardFolders();
  ShutDownKernel(5);
  CloseProgramFiles();
  return code;
}
