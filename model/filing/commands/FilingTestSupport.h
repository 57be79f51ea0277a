// Helpers of the filing command tests: every document window closed and the
// filing hooks and modes back at their defaults around each test, and a
// temporary folder for document files.
#pragma once

#include "model/filing/commands/DocumentNames.h"
#include "model/filing/commands/DocumentWindowSlots.h"
#include "model/filing/commands/FilingHooks.h"
#include "model/filing/commands/FilingModes.h"
#include "model/filing/read/AllGet.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

namespace filingtest {

inline void CloseAllWindows() {
  for (int n = 1; n <= kDocumentWindowSlots; ++n) CloseDocumentWindow(n);
  SelectDocumentWindow(0);
}

class FilingTest : public ::testing::Test {
 protected:
  void SetUp() override {
    CloseAllWindows();
    ResetFilingCommandHooks();
    ResetUntitledCounter();
    gHiddenDocumentMode = 0;
    gBatchRunActive = 0;
    gBatchConvertingFile = 0;
    FilingCommandHooks().alert = [this](int number, bool interactive) { alerts.push_back({number, interactive}); };
    FilingCommandHooks().callTool = [this](int event) { toolEvents.push_back(event); };
    char pattern[] = "/tmp/planora-filing-XXXXXX";
    if (char* made = mkdtemp(pattern)) folder = made;
  }
  void TearDown() override {
    CloseAllWindows();
    ResetFilingCommandHooks();
    gHiddenDocumentMode = 0;
    std::error_code ignored;
    if (!folder.empty()) std::filesystem::remove_all(folder, ignored);
  }

  std::string PathOf(const char* name) const { return folder + "/" + name; }

  struct Alert {
    int number;
    bool interactive;
    bool operator==(const Alert&) const = default;
  };
  std::vector<Alert> alerts;
  std::vector<int> toolEvents;
  std::string folder;
};

}  // namespace filingtest
