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

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace filingtest {

// The bytes of a file; empty when it cannot be read.
inline std::string ReadAll(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

// The names in a folder, sorted, without the hidden lock files of open
// documents.
inline std::vector<std::string> Names(const std::string& folder) {
  std::vector<std::string> out;
  for (const auto& e : std::filesystem::directory_iterator(folder)) {
    const std::string name = e.path().filename().string();
    const bool lockFile = name.size() > 4 && name[0] == '.' && name.compare(name.size() - 4, 4, ".lck") == 0;
    if (!lockFile) out.push_back(name);
  }
  std::sort(out.begin(), out.end());
  return out;
}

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
