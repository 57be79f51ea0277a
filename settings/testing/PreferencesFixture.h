// A fixture for tests of the preferences file: the user's and the shipped
// folders in a temporary tree, the program's resource files open (for the
// texts of list 1001 and the 'Wall' 128 resource), every alert recorded, and
// the preference records put back to their fresh state before and after.
#pragma once

#include "foundation/files/FileIdentifier.h"
#include "foundation/files/testing/TempFolder.h"
#include "foundation/platform/Alerts.h"
#include "foundation/platform/ResourceFiles.h"
#include "host/toolbox/ResourceManager.h"
#include "model/support/GeneralPreferences.h"
#include "settings/SettingsHooks.h"
#include "settings/interactive/InteractiveSettings.h"
#include "settings/preferences/PreferencesFile.h"
#include "settings/preferences/PreferencesFolders.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

class PreferencesFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    fFolder.MakeFolder("user");
    fFolder.MakeFolder("shipped");
    PreferencesFolderOverrides().userFolder = fFolder / "user/Planora";
    PreferencesFolderOverrides().shippedFolder = fFolder / "shipped";
    setenv("XDG_DOCUMENTS_DIR", (fFolder / "docs").c_str(), 1);
    for (const char* name : {"Planora.ziv", "PlanoraStrings.ziv"}) {
      const std::string path = std::string(PLANORA_BINARY_DIR) + "/app/" + name;
      const short ref = OpenResourceFile(TFileIdentifier(path.c_str()), fsRdPerm);
      EXPECT_GT(ref, 0) << path;
      if (ref > 0) fRefs.push_back(ref);
    }
    gAlertDisplayHook = [this](TAlertKind kind, const TXString& message, const TXString& advice) {
      fAlerts.push_back({kind, std::string(message.fText), std::string(advice.fText)});
    };
    fSavedAsk = SettingsHooks().askQuestion;
    ResetRecords();
  }
  void TearDown() override {
    ReleaseDefaultWallData();
    for (short ref : fRefs) CloseResourceFile(ref);
    gAlertDisplayHook = nullptr;
    SettingsHooks().askQuestion = fSavedAsk;
    PreferencesFolderOverrides() = TPreferencesFolders{};
    unsetenv("XDG_DOCUMENTS_DIR");
    ResetRecords();
  }
  static void ResetRecords() {
    GeneralPreferences() = TGeneralPreferences();
    gGeneralPreferencesLoaded = false;
    gUsedDefaultPreferences = false;
    gDefaultLayerScale = 1.0;
    gParallelSwitches = TParallelSwitches{};
    GetInteractiveSettings().SetDefaults();
  }

  std::string UserPath() const { return fFolder / "user/Planora/Planora Preferences.xml"; }
  std::string ShippedPath() const { return fFolder / "shipped/Planora Preferences.xml"; }
  // Copies the shipped file of the source tree into the shipped folder.
  void ShipDefaultFile() const { fFolder.MakeFile("shipped/Planora Preferences.xml", ReadFile(SourceShippedPath())); }
  static std::string SourceShippedPath() { return std::string(PLANORA_SOURCE_DIR) + "/resources/Planora Preferences.xml"; }
  static std::string ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
  }

  struct Alert {
    TAlertKind kind;
    std::string message, advice;
  };
  TempFolder fFolder;
  std::vector<short> fRefs;
  std::vector<Alert> fAlerts;
  decltype(TSettingsHooks::askQuestion) fSavedAsk;
};
