// The running program with document filing installed, for tests that open,
// save and close documents through its windows and menus: every document
// window closed and the filing hooks back at their defaults around each test.
#pragma once

#include "app/documents/DocumentFiling.h"
#include "app/startup/PlanoraApp.h"
#include "app/startup/ShellWindows.h"
#include "app/startup/testing/RunningAppFixture.h"
#include "model/filing/commands/DocumentNames.h"
#include "model/filing/commands/FilingHooks.h"
#include "model/filing/commands/FilingTestSupport.h"
#include "model/filing/commands/SaveModes.h"

namespace startuptesting {

class RunningDocumentFixture : public RunningAppFixture {
 protected:
  // Closes what an earlier test left open, resets the filing state and
  // starts the application object with document filing installed.
  void StartDocumentApp() {
    filingtest::CloseAllWindows();
    ResetShellWindows();
    ResetFilingServices();
    ResetFilingCommandHooks();
    ResetUntitledCounter();
    StartApp();
    InstallDocumentFiling();
  }

  // Puts the filing hooks back, closes every document window and ends the
  // application object.
  void EndDocumentApp() {
    ResetFilingCommandHooks();
    ResetSaveHooks();
    filingtest::CloseAllWindows();
    EndApp();
  }
};

}  // namespace startuptesting
