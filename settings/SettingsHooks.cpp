#include "settings/SettingsHooks.h"

#include "foundation/platform/UserLog.h"
#include "foundation/strings/TXString.h"

#include <cstdlib>

TSettingsHooks& SettingsHooks() {
  static TSettingsHooks hooks{
      [] {
        LogMessage(1, "Terminate Application (ShellAPI::QuitApplication(true))");
        std::_Exit(1);
      },
      [](const TXString&, const TXString&, const TXString&, const TXString&) { return false; },
  };
  return hooks;
}
