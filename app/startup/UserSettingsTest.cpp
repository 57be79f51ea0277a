#include "app/startup/UserSettings.h"

#include "app/startup/RecentDocuments.h"
#include "app/startup/ShutDown.h"
#include "app/startup/testing/StartupFixture.h"
#include "host/system/RegistryKey.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

namespace fs = std::filesystem;

namespace {

class UserSettingsTest : public startuptesting::StartupFixture {
 protected:
  void SetUp() override {
    StartupFixture::SetUp();
    gUserFolderNotFoundHook = nullptr;
  }
  void TearDown() override {
    gUserFolderNotFoundHook = nullptr;
    RecentDocuments().Release();
    StartupFixture::TearDown();
  }

  // The "General" key's values as the registry holds them.
  hostreg::TRegistryKeyValues General() {
    return hostreg::RegistryTree()["HKEY_CURRENT_USER\\Software\\Tervane\\" + RegistryProductKeyName() + "\\General"];
  }

  std::string Touch(const std::string& name) {
    const std::string path = fHome + "/" + name;
    std::ofstream(path) << "x";
    return path;
  }

  static std::string PathOf(const TFolderIdentifier& f) {
    TXString s;
    f.GetFullPath(s);
    return s.fText;
  }
};

}  // namespace

TEST_F(UserSettingsTest, WithNoValuesTheDataFolderIsTheDefaultAndEverythingRoundTrips) {
  TUserSettingsRecord record;
  ASSERT_TRUE(ReadUserSettings(record));
  EXPECT_EQ(PathOf(record.userDataFolder), fHome + "/data/Planora/");
  EXPECT_TRUE(record.workgroupFolders.empty());
  EXPECT_TRUE(record.recentDocuments.empty());

  fs::create_directories(fHome + "/team");
  record.workgroupFolders.emplace_back((fHome + "/team/").c_str());
  for (const char* name : {"a.pnx", "b.pnx"}) {
    TFileIdentifier file;
    file.SetFullPath(Touch(name).c_str(), false);
    record.recentDocuments.push_back(file);
  }
  record.lastTemplate = TXString((fHome + "/t.pnx").c_str());
  ASSERT_TRUE(SaveUserSettings(record));
  EXPECT_TRUE(fs::exists(fHome + "/config/Planora/Registry.xml"));

  // A new session reads what the last one wrote.
  hostreg::ResetRegistryForTesting();
  TUserSettingsRecord again;
  ASSERT_TRUE(ReadUserSettings(again));
  ASSERT_EQ(again.workgroupFolders.size(), 1u);
  EXPECT_EQ(PathOf(again.workgroupFolders[0]), fHome + "/team/");
  ASSERT_EQ(again.recentDocuments.size(), 2u);
  TXString second;
  again.recentDocuments[1].GetFullPath(second);
  EXPECT_EQ(std::string(second.fText), fHome + "/b.pnx");
  EXPECT_EQ(std::string(again.lastTemplate.fText), fHome + "/t.pnx");
}

TEST_F(UserSettingsTest, SavesDeleteWhatTheRecordNoLongerHolds) {
  TUserSettingsRecord record;
  ASSERT_TRUE(ReadUserSettings(record));
  for (const char* f : {"/w0/", "/w1/", "/w2/"}) record.workgroupFolders.emplace_back((fHome + f).c_str());
  for (int i = 0; i < 10; ++i) {
    TFileIdentifier file;
    file.SetFullPath(Touch("f" + std::to_string(i) + ".pnx").c_str(), false);
    record.recentDocuments.push_back(file);
  }
  ASSERT_TRUE(SaveUserSettings(record));
  EXPECT_EQ(General().count("File10"), 1u);

  record.workgroupFolders.pop_back();
  record.recentDocuments.resize(4);
  ASSERT_TRUE(SaveUserSettings(record));
  const auto values = General();
  EXPECT_EQ(values.count("Arbeitsgruppen/Projektordner 0"), 1u);
  EXPECT_EQ(values.count("Arbeitsgruppen/Projektordner 1"), 1u);
  EXPECT_EQ(values.count("Arbeitsgruppen/Projektordner 2"), 0u);
  for (int i = 1; i <= 10; ++i) EXPECT_EQ(values.count("File" + std::to_string(i)), i <= 4 ? 1u : 0u) << i;
}

TEST_F(UserSettingsTest, AStoredDataFolderThatHasGoneIsAskedAbout) {
  TUserSettingsRecord record;
  ASSERT_TRUE(ReadUserSettings(record));
  const std::string moved = fHome + "/elsewhere";
  fs::create_directories(moved);
  record.userDataFolder.SetPath((moved + "/").c_str());
  ASSERT_TRUE(SaveUserSettings(record));

  // Present: taken as stored, no question.
  int asked = 0;
  gUserFolderNotFoundHook = [&](const TXString&) { return ++asked, 1; };
  ASSERT_TRUE(ReadUserSettings(record));
  EXPECT_EQ(PathOf(record.userDataFolder), moved + "/");
  EXPECT_EQ(asked, 0);

  fs::remove_all(moved);
  // Any other answer: the default folder.
  ASSERT_TRUE(ReadUserSettings(record));
  EXPECT_EQ(asked, 1);
  EXPECT_EQ(PathOf(record.userDataFolder), fHome + "/data/Planora/");
  // Quit: the read fails.
  gUserFolderNotFoundHook = [](const TXString&) { return 2; };
  EXPECT_FALSE(ReadUserSettings(record));
  // Try again, after the user brought the folder back.
  int tries = 0;
  gUserFolderNotFoundHook = [&](const TXString& stored) {
    EXPECT_EQ(std::string(stored.fText), moved + "/");
    if (++tries == 2) fs::create_directories(moved);
    return 3;
  };
  ASSERT_TRUE(ReadUserSettings(record));
  EXPECT_EQ(tries, 2);
  EXPECT_EQ(PathOf(record.userDataFolder), moved + "/");
}

TEST_F(UserSettingsTest, QuittingStoresTheRecentListForTheNextSession) {
  RecentDocuments().Init();
  ASSERT_TRUE(ReadUserSettings(GetUserSettings()));
  const std::string first = Touch("first.pnx"), gone = Touch("gone.pnx"), last = Touch("last.pnx");
  for (const std::string& p : {first, gone, last}) {
    TFileIdentifier file;
    file.SetFullPath(p.c_str(), false);
    RecentDocuments().AddFile(file);
  }
  ASSERT_TRUE(StoreUserSettingsAtQuit());
  fs::remove(gone);

  // The next run: a new registry read, a new list, files that are gone left out.
  hostreg::ResetRegistryForTesting();
  RecentDocuments().Release();
  RecentDocuments().Init();
  TUserSettingsRecord record;
  ASSERT_TRUE(ReadUserSettings(record));
  RecentDocuments().LoadFromSettings(record);
  std::string path;
  ASSERT_TRUE(RecentDocuments().GetPath(0, path));
  EXPECT_EQ(path, last);
  ASSERT_TRUE(RecentDocuments().GetPath(1, path));
  EXPECT_EQ(path, first);
  EXPECT_TRUE(RecentDocuments().IsEmpty(2));
}

TEST_F(UserSettingsTest, AFailedWriteIsLoggedAndReported) {
  ASSERT_TRUE(ReadUserSettings(GetUserSettings()));
  RecentDocuments().Init();
  // The settings folder's place is a file: nothing can be written there.
  fs::remove_all(fHome + "/config");
  std::ofstream(fHome + "/config") << "not a folder";
  EXPECT_FALSE(StoreUserSettingsAtQuit());
  fs::remove(fHome + "/config");
}
