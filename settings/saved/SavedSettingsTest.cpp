#include "settings/saved/SavedSettings.h"

#include "foundation/platform/UserLog.h"
#include "settings/xml/XMLSettingsFile.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sys/stat.h>

namespace fs = std::filesystem;

namespace {

struct TempFolder {
  fs::path path;
  TempFolder() {
    std::string pattern = fs::temp_directory_path().string() + "/planora-saved-XXXXXX";
    path = mkdtemp(pattern.data());
  }
  ~TempFolder() {
    std::error_code ec;
    fs::remove_all(path, ec);
  }
};

}  // namespace

TEST(SavedSettings, ValuesGoToTheirFileAndComeBackInTheNextSession) {
  TempFolder temp;
  CXMLSettingsManager* manager = CXMLSettingsManager::Instance();
  manager->DeleteDocuments();
  EXPECT_TRUE(manager->WriteDocuments((temp.path / "never").string()));  // nothing made: nothing written
  EXPECT_FALSE(fs::exists(temp.path / "never"));

  manager->CreateDocuments();
  SetSavedSettingText("Selection2DTool", "InteractiveScalingMode", "2", 0);
  SetSavedSettingText("NavigationPalette", "DoubleClickTabAlert", "1", 2);
  SaveSettingReal("Scripts/Mine", "Factor", 2.5, 7);  // any other selector: the user file
  TXString text;
  EXPECT_FALSE(GetSavedSettingText("Selection2DTool", "InteractiveScalingMode", text, 1));  // another file

  // The settings folder is missing: it is made (0700), not skipped.
  const fs::path folder = temp.path / "config" / "Planora";
  ASSERT_TRUE(manager->WriteDocuments(folder.string()));
  struct stat st {};
  ASSERT_EQ(stat(folder.c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0700u);
  for (const char* name : {"SavedSettings.xml", "SavedSettingsUser.xml", "SavedSettingsDialog.xml"})
    EXPECT_TRUE(fs::exists(folder / name)) << name;

  manager->DeleteDocuments();
  manager->CreateDocuments();
  for (int selector : {0, 1, 2})
    ASSERT_TRUE(manager->LoadDocument(selector, (folder / CXMLSettingsManager::FileName(selector)).string()));
  ASSERT_TRUE(GetSavedSettingText("Selection2DTool", "InteractiveScalingMode", text, 0));
  EXPECT_STREQ(text.fText, "2");
  ASSERT_TRUE(GetSavedSettingText("NavigationPalette", "DoubleClickTabAlert", text, 2));
  double factor = 0;
  ASSERT_TRUE(LoadSettingReal("Scripts/Mine", "Factor", &factor, 1));
  EXPECT_EQ(factor, 2.5);
  EXPECT_FALSE(LoadSettingReal("Scripts/Mine", "Missing", &factor, 1));
  manager->DeleteDocuments();
}

TEST(SavedSettings, AFolderThatCannotBeMadeIsLoggedAndReported) {
  TempFolder temp;
  std::ofstream(temp.path / "file") << "in the way";
  CXMLSettingsManager* manager = CXMLSettingsManager::Instance();
  manager->CreateDocuments();
  SetSavedSettingText("A", "B", "C", 0);
  EXPECT_FALSE(manager->WriteDocuments((temp.path / "file" / "Planora").string()));
  EXPECT_FALSE(manager->WriteDocuments(""));
  manager->DeleteDocuments();
  TXString text;
  EXPECT_FALSE(GetSavedSettingText("A", "B", text, 0));  // no documents: nothing read
}
