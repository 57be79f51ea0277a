// Shared set-up of the start-up tests: the program's built resource files
// opened as at load, the user's folders in a temporary place, and the
// messages and quits of start-up recorded instead of shown or done.
#pragma once

#include "app/startup/ShellAPI.h"
#include "app/startup/StartupSequence.h"
#include "app/startup/StartupSteps.h"
#include "foundation/files/StandardFolders.h"
#include "foundation/platform/ApplicationFiles.h"
#include "foundation/platform/UserLog.h"
#include "host/system/RegistryKey.h"
#include "host/toolbox/ResourceManager.h"
#include "settings/saved/SavedSettings.h"
#include "host/win/testing/TestApplication.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace startuptesting {

struct TShownMessage {
  TStartupMessageKind kind;
  std::string text;
};

class StartupFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    hostwin::testing::EnsureTestApplication();
    std::string pattern = std::filesystem::temp_directory_path().string() + "/planora-startup-XXXXXX";
    ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
    fHome = pattern;
    setenv("XDG_DATA_HOME", (fHome + "/data").c_str(), 1);
    setenv("XDG_CONFIG_HOME", (fHome + "/config").c_str(), 1);
    setenv("XDG_RUNTIME_DIR", fHome.c_str(), 1);
    ResetStartupStateForTesting();
    ResetStartupStepHooks();
    hostreg::ResetRegistryForTesting();
    ResetMediaLayerForTesting();
    ResetUserLogForTesting();
    DisposeStandardFolders();
    StandardFolderHooks() = TStandardFolderHooks();
    fMessages.clear();
    fQuits.clear();
    gStartupMessageHook = [this](TStartupMessageKind kind, const std::string&, const std::string& text) {
      fMessages.push_back({kind, text});
    };
    gQuitApplicationHook = [this](int code) { fQuits.push_back(code); };
    gSplashHooks = {};
    gLoadInternalSettingsHook = [] { return TInternalSettings{}; };
    gDisplayDepthHook = [] { return 24; };
    SetApplicationExecutablePathForTesting(std::string(PLANORA_BINARY_DIR) + "/app/planora");
    // The program's files as phase 1 opens them.
    InitApplicationFiles();
    ASSERT_TRUE(fQuits.empty()) << "the built resource files did not open";
  }

  void TearDown() override {
    DeleteApplicationMain();
    UnregisterStartupRequestHandlers();
    ResetStartupStepHooks();
    gStartupStepObserver = nullptr;
    CloseAllResFiles();
    CloseApplicationFiles();
    SetApplicationExecutablePathForTesting("");
    ResetUserLogForTesting();
    DisposeStandardFolders();
    StandardFolderHooks() = TStandardFolderHooks();
    ResetStartupStateForTesting();
    hostreg::ResetRegistryForTesting();
    CXMLSettingsManager::Instance()->DeleteDocuments();
    std::error_code ec;
    std::filesystem::remove_all(fHome, ec);
  }

  // The user log's lines without their date, process and level prefix.
  std::vector<std::string> LogLines() const {
    std::vector<std::string> lines;
    std::ifstream in(fHome + "/data/Planora/PN User Log.txt");
    for (std::string line; std::getline(in, line);) {
      const size_t end = line.find("] ");
      lines.push_back(end == std::string::npos ? line : line.substr(end + 2));
    }
    return lines;
  }

  std::string fHome;
  std::vector<TShownMessage> fMessages;
  std::vector<int> fQuits;
};

}  // namespace startuptesting
