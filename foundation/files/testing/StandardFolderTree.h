// Test support: a standard folder table over a temporary tree with a user
// copy, workgroup copies and an application copy, the folder names read from
// the program's built main resource file.
#pragma once

#include "foundation/files/ShortcutResolver.h"
#include "foundation/files/StandardFolders.h"
#include "foundation/files/testing/TempFolder.h"
#include "foundation/platform/ApplicationFiles.h"
#include "foundation/platform/ResourceFiles.h"
#include "host/system/SystemLocale.h"
#include "host/toolbox/ResourceManager.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

class StandardFolderTree {
 public:
  // workgroups: how many workgroup folders ("wg1", "wg2", ...).
  explicit StandardFolderTree(int workgroups = 1) {
    ClearShortcutCache();
    fResFile = OpenResourceFile(TFileIdentifier((std::string(PLANORA_BINARY_DIR) + "/app/Planora.ziv").c_str()),
                                fsRdPerm);
    EXPECT_GT(fResFile, 0) << "the built main resource file did not open";
    fTemp.MakeFolder("app");
    for (int i = 1; i <= workgroups; ++i) fTemp.MakeFolder("wg" + std::to_string(i));
    fApplication.fApplicationFolder = new TFolderIdentifier((fTemp / "app").c_str());
    fSaved = gApplicationFiles;
    gApplicationFiles = &fApplication;
    fWorkgroups = workgroups;
    StandardFolderHooks().loadUserFolderSettings = [this](TUserFolderSettings& s) {
      s.userDataFolder.SetPath((fTemp / "user").c_str());
      s.settingsFolder.SetPath((fTemp / "config").c_str());
      for (int i = 1; i <= fWorkgroups; ++i) s.workgroupFolders.emplace_back((fTemp / ("wg" + std::to_string(i))).c_str());
      return true;
    };
    StandardFolderHooks().quitApplication = [this] { ++fQuits; };
    StandardFolderHooks().userDataFolderWasMissing = [this] { ++fMissing; };
  }
  ~StandardFolderTree() {
    DisposeStandardFolders();
    StandardFolderHooks() = TStandardFolderHooks();
    gApplicationFiles = fSaved;
    delete fApplication.fApplicationFolder;
    fApplication.fApplicationFolder = nullptr;
    if (fResFile > 0) CloseResourceFile(fResFile);
    SetMeasurementSystemForTesting(0);
    ClearShortcutCache();
  }
  StandardFolderTree(const StandardFolderTree&) = delete;
  StandardFolderTree& operator=(const StandardFolderTree&) = delete;

  const TempFolder& Temp() const { return fTemp; }
  std::string operator/(const std::string& rel) const { return fTemp / rel; }
  // The folder name of a slot, as list 210 gives it.
  static std::string Name(short slot) {
    TXString name;
    GetStandardFolderName(slot, name);
    return name.fText;
  }

  int fQuits = 0;
  int fMissing = 0;

 private:
  TempFolder fTemp;
  TApplicationFiles fApplication;
  TApplicationFiles* fSaved = nullptr;
  short fResFile = -1;
  int fWorkgroups = 0;
};
