// The start-up fixture with the program's application object made the
// running one, and its end: the application exited, its main frame deleted
// and the filing services and shell windows reset.
#pragma once

#include "app/startup/PlanoraApp.h"
#include "app/startup/ShellWindows.h"
#include "app/startup/testing/StartupFixture.h"

#include <memory>

namespace startuptesting {

class RunningAppFixture : public StartupFixture {
 protected:
  // Makes a new application object the running one.
  void StartApp() {
    fApp = std::make_unique<CPlanoraApp>();
    SetPlanoraApp(fApp.get());
  }

  void EndApp() {
    fApp->ExitInstance(0);
    delete ShellMainFrame();
    SetShellMainFrame(nullptr);
    SetPlanoraApp(nullptr);
    fApp.reset();
    ResetFilingServices();
    ResetShellWindows();
  }

  std::unique_ptr<CPlanoraApp> fApp;
};

}  // namespace startuptesting
