#include "foundation/files/StandardFolders.h"

#include "foundation/files/testing/StandardFolderTree.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <filesystem>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

std::string PathOf(const TFileIdentifier& file) { return file.GetFullPathCStr(); }
std::string PathOf(const TFolderIdentifier& folder) {
  TXString path;
  folder.GetFullPath(path);
  return path.fText;
}

TEST(StandardFolders, MapFolderKindFollowsTheTable) {
  struct Case {
    short kind;
    short slot;
  } cases[] = {{0, 0},     {2, 2},     {3, 3},     {4, 1},     {5, 4},     {10, 9},    {13, 12},   {14, 13},
               {15, 11},   {16, 10},   {17, 48},   {18, 50},   {20, 53},   {24, 60},   {68, 68},   {69, 69},
               {100, 14},  {117, 31},  {118, 33},  {132, 47},  {133, 49},  {138, 63},  {140, 65},  {142, 67},
               {143, 70},  {166, 93},  {1, -1},    {12, -1},   {19, -1},   {25, -1},   {67, -1},   {70, -1},
               {99, -1},   {139, -1},  {167, -1},  {-3, -1}};
  for (const Case& c : cases) EXPECT_EQ(MapFolderKind(c.kind), c.slot) << "kind " << c.kind;
}

TEST(StandardFolders, KindElevenFollowsTheMeasurementSystem) {
  SetMeasurementSystemForTesting(1);
  EXPECT_EQ(MapFolderKind(11), 48);
  SetMeasurementSystemForTesting(2);
  EXPECT_EQ(MapFolderKind(11), 10);
  SetMeasurementSystemForTesting(0);
}

TEST(StandardFolders, TheSlotTableHasEveryBuiltSlotOnceWithItsParentFirst) {
  std::vector<int> seen(kStandardFolderSlotCount, 0);
  seen[0] = 1;
  int rows = 0;
  for (const TStandardFolderSlotRow* row = GetStandardFolderSlotTable(); row->slot != 0; ++row, ++rows) {
    ASSERT_LT(row->slot, kStandardFolderSlotCount);
    EXPECT_EQ(seen[size_t(row->slot)], 0) << "slot " << row->slot << " twice";
    EXPECT_EQ(seen[size_t(row->parent)], 1) << "slot " << row->slot << " before its parent";
    seen[size_t(row->slot)] = 1;
  }
  EXPECT_EQ(rows, 90);
  for (int empty : {32, 61, 62}) EXPECT_EQ(seen[size_t(empty)], 0);
}

TEST(StandardFolders, EveryCreatedSlotHasAFolderName) {
  StandardFolderTree tree;
  for (const TStandardFolderSlotRow* row = GetStandardFolderSlotTable(); row->slot != 0; ++row) {
    if (row->slot == 64) continue;
    EXPECT_FALSE(StandardFolderTree::Name(row->slot).empty()) << "slot " << row->slot;
  }
  EXPECT_EQ(StandardFolderTree::Name(68), StandardFolderTree::Name(6));
  EXPECT_EQ(StandardFolderTree::Name(69), StandardFolderTree::Name(7));
  EXPECT_EQ(StandardFolderTree::Name(64), "");
}

TEST(StandardFolders, InitMakesTheUserTreeWithTheSettingsFolderApart) {
  StandardFolderTree tree;
  InitStandardFolders();
  ASSERT_TRUE(StandardFoldersInitialised());
  EXPECT_EQ(tree.fMissing, 1);
  const std::string user = tree / "user/";
  EXPECT_TRUE(fs::is_directory(user + StandardFolderTree::Name(2)));
  EXPECT_TRUE(fs::is_directory(user + StandardFolderTree::Name(12) + "/" + StandardFolderTree::Name(13) + "/" +
                               StandardFolderTree::Name(31) + "/" + StandardFolderTree::Name(40)));
  // noCreate slots are not made; the settings copy lives in the config folder.
  EXPECT_FALSE(fs::exists(user + StandardFolderTree::Name(5)));
  EXPECT_FALSE(fs::exists(user + StandardFolderTree::Name(11)));
  EXPECT_TRUE(fs::is_directory(tree / "config"));

  TFolderIdentifier folder;
  ASSERT_TRUE(GetUserStandardFolder(kStandardFolderSettings, folder, false));
  EXPECT_EQ(PathOf(folder), tree / "config/");
  ASSERT_TRUE(GetUserRootFolder(folder));
  EXPECT_EQ(PathOf(folder), user);

  // Root search list: user, workgroup, application.
  TStandardFolderKind* root = GetStandardFolderKindOfSlot(0);
  ASSERT_NE(root, nullptr);
  ASSERT_EQ(root->searchList->size(), 3u);
  EXPECT_EQ(PathOf((*root->searchList)[1]->folder), tree / "wg1/");
  EXPECT_EQ(root->applicationIndex, 2);

  // Built again over the existing tree: nothing is missing any more.
  InitStandardFolders();
  EXPECT_EQ(tree.fMissing, 1);
}

TEST(StandardFolders, WithoutUserFolderSettingsTheProgramQuits) {
  StandardFolderTree tree;
  StandardFolderHooks().loadUserFolderSettings = [](TUserFolderSettings&) { return false; };
  InitStandardFolders();
  EXPECT_EQ(tree.fQuits, 1);
  EXPECT_FALSE(StandardFoldersInitialised());
  TFileIdentifier file;
  EXPECT_FALSE(FindStandardFile(2, "x", file));
  EXPECT_EQ(ForEachStandardFile([](const TFileIdentifier&, OSType, void*) -> short { return 0; }, 2, nullptr), 4);
}

class StandardFoldersSearch : public ::testing::Test {
 protected:
  void SetUp() override { InitStandardFolders(); }
  // The copy of a kind's folder in one root ("user", "wg1", "app").
  std::string Copy(const std::string& root, const std::vector<short>& slots) const {
    std::string path = tree / root;
    for (short slot : slots) path += "/" + StandardFolderTree::Name(slot);
    return path;
  }
  void Put(const std::string& folder, const std::string& name, const std::string& text = "x") {
    fs::create_directories(folder);
    tree.Temp().MakeFile(fs::relative(folder + "/" + name, tree.Temp().Path()).string(), text);
  }
  StandardFolderTree tree{1};
};

TEST_F(StandardFoldersSearch, TheUserCopyWinsAndADeletedFileFindsTheNextCopy) {
  // Kind 3 (slot 3, under plug-ins) has no merged list: copies in order.
  const std::string user = Copy("user", {2, 3}), wg = Copy("wg1", {2, 3}), app = Copy("app", {2, 3});
  Put(user, "a.txt");
  Put(wg, "a.txt");
  Put(app, "a.txt");
  TFileIdentifier found;
  ASSERT_TRUE(FindStandardFile(3, "a.txt", found));
  EXPECT_EQ(PathOf(found), user + "/a.txt");
  fs::remove(user + "/a.txt");
  ASSERT_TRUE(FindStandardFile(3, "a.txt", found));
  EXPECT_EQ(PathOf(found), wg + "/a.txt");
  ASSERT_TRUE(FindStandardFile(3, "missing.txt", found));  // known kind: true, nothing found
  EXPECT_FALSE(found.IsValid());
  for (short kind : {1, 12, 19}) EXPECT_FALSE(FindStandardFile(kind, "a.txt", found)) << kind;

  ASSERT_TRUE(FindApplicationStandardFile(3, "a.txt", found));
  EXPECT_EQ(PathOf(found), app + "/a.txt");
}

TEST_F(StandardFoldersSearch, MergedListsKeepDuplicatesOnlyWhereTheSlotSaysSo) {
  // Kind 2 (plug-ins) merges without duplicates, kind 23 (slot 58) keeps them.
  for (const char* root : {"user", "app"}) {
    Put(Copy(root, {2}), "Same.dat");
    Put(Copy(root, {12, 58}), "Same.dat");
  }
  Put(Copy("app", {2}), "b.dat");
  Put(Copy("user", {2}), "C.dat");
  EXPECT_EQ(CountStandardFiles(2), 3);
  EXPECT_EQ(CountStandardFiles(23), 2);
  std::vector<std::string> walked;
  ForEachStandardFile(
      [](const TFileIdentifier& file, OSType, void* data) -> short {
        static_cast<std::vector<std::string>*>(data)->push_back(file.GetFullPathCStr());
        return 0;
      },
      23, &walked);
  ASSERT_EQ(walked.size(), 2u);
  EXPECT_EQ(walked[0], Copy("user", {12, 58}) + "/Same.dat");
  EXPECT_EQ(walked[1], Copy("app", {12, 58}) + "/Same.dat");

  walked.clear();
  ForEachStandardFile(
      [](const TFileIdentifier& file, OSType, void* data) -> short {
        static_cast<std::vector<std::string>*>(data)->push_back(file.GetFileNameCStr());
        return 0;
      },
      2, &walked);
  EXPECT_EQ(walked, (std::vector<std::string>{"b.dat", "C.dat", "Same.dat"}));

  TFileIdentifier found;
  ASSERT_TRUE(FindStandardFile(2, "same.DAT", found));
  EXPECT_EQ(PathOf(found), Copy("user", {2}) + "/Same.dat");
  // A file removed behind the list's back is found in the next copy.
  fs::remove(Copy("user", {2}) + "/Same.dat");
  ASSERT_TRUE(FindStandardFile(2, "Same.dat", found));
  EXPECT_EQ(PathOf(found), Copy("app", {2}) + "/Same.dat");

  EXPECT_TRUE(FindStandardFileByPrefix(2, "c", found));
  EXPECT_EQ(found.GetFileNameCStr(), std::string("C.dat"));
}

TEST_F(StandardFoldersSearch, SearchAllTakesInNestedFoldersAndFollowsLinks) {
  const std::string plugins = Copy("user", {2});
  Put(plugins + "/Vendor/Inner", "deep.plg");
  Put(tree / "elsewhere", "linked.plg");
  tree.Temp().MakeLink(fs::relative(plugins + "/Linked", tree.Temp().Path()).string(), tree / "elsewhere");
  tree.Temp().MakeLink(fs::relative(plugins + "/Loop", tree.Temp().Path()).string(), plugins);
  tree.Temp().MakeLink(fs::relative(plugins + "/dangling.plg", tree.Temp().Path()).string(), tree / "nothing");
  TFileIdentifier found;
  ASSERT_TRUE(FindStandardFile(2, "deep.plg", found));
  EXPECT_EQ(PathOf(found), plugins + "/Vendor/Inner/deep.plg");
  ASSERT_TRUE(FindStandardFile(2, "linked.plg", found));
  EXPECT_TRUE(found.Exists());
  ASSERT_TRUE(FindStandardFile(2, "dangling.plg", found));
  EXPECT_FALSE(found.IsValid());
  TFolderIdentifier folder;
  ASSERT_TRUE(FindStandardFolderContaining(2, found.IsValid() ? found : TFileIdentifier((plugins + "/Vendor/Inner/deep.plg").c_str()), folder));
  EXPECT_EQ(PathOf(folder), plugins + "/Vendor/Inner/");
}

TEST_F(StandardFoldersSearch, ExtensionsAreTriedInOrderWithoutDotsOrEmptyOnes) {
  Put(Copy("app", {2, 3}), "tool.ini");
  Put(Copy("app", {2, 3}), "tool.cfg");
  const char* extensions[] = {"", ".cfg", "ini"};
  TFileIdentifier found;
  ASSERT_TRUE(FindStandardFileWithExtensions(3, "tool", extensions, 3, found));
  EXPECT_EQ(found.GetFileNameCStr(), std::string("tool.cfg"));
  const char* none[] = {"", "."};
  EXPECT_FALSE(FindStandardFileWithExtensions(3, "tool", none, 2, found));
}

TEST_F(StandardFoldersSearch, UserFilesMakeTheirFolderWhenMissing) {
  // Slot 5 (kind 6) is not created with the tree.
  const std::string user = Copy("user", {5});
  ASSERT_FALSE(fs::exists(user));
  TFileIdentifier file;
  ASSERT_TRUE(GetUserStandardFile(6, "new", ".txt", file));
  EXPECT_TRUE(fs::is_directory(user));
  EXPECT_EQ(PathOf(file), user + "/new.txt");
  EXPECT_FALSE(file.Exists());

  Put(Copy("app", {5}), "shared.txt");
  ASSERT_TRUE(FindStandardFileOrUserFile(6, "shared.txt", file));
  EXPECT_EQ(PathOf(file), Copy("app", {5}) + "/shared.txt");
  ASSERT_TRUE(FindStandardFileOrUserFile(6, "mine", ".txt", file));
  EXPECT_EQ(PathOf(file), user + "/mine.txt");
}

TEST_F(StandardFoldersSearch, GetStandardFolderBySignedKind) {
  TFolderIdentifier folder;
  fs::remove_all(tree / "user");
  ASSERT_TRUE(GetStandardFolder(-12, folder, true));
  EXPECT_TRUE(fs::is_directory(tree / "user"));
  ASSERT_TRUE(GetStandardFolder(1, folder, false));
  EXPECT_EQ(PathOf(folder), tree / "app/");
  EXPECT_FALSE(GetStandardFolder(2, folder, false));  // the application has no plug-ins folder yet
  fs::create_directories(Copy("app", {2}));
  ResetStandardFolderKind(2);
  ASSERT_TRUE(GetStandardFolder(2, folder, false));
  EXPECT_EQ(PathOf(folder), Copy("app", {2}) + "/");
  ASSERT_TRUE(GetStandardFolder(-2, folder, true));
  EXPECT_EQ(PathOf(folder), Copy("user", {2}) + "/");
  EXPECT_FALSE(GetStandardFolder(19, folder, false));
}

TEST_F(StandardFoldersSearch, FolderWalksSkipVanishedCopiesAndStopOnRequest) {
  fs::create_directories(Copy("wg1", {1}));
  fs::create_directories(Copy("app", {1}));
  std::vector<std::string> seen;
  auto collect = [](const TFolderIdentifier& folder, void* data) -> short {
    auto* v = static_cast<std::vector<std::string>*>(data);
    v->push_back(PathOf(folder));
    return v->size() == 2 ? 1 : 0;
  };
  EXPECT_EQ(ForEachStandardFolder(collect, 3, &seen), 4);  // plug-in settings: only the user copy exists
  ASSERT_EQ(seen.size(), 1u);
  seen.clear();
  EXPECT_EQ(ForEachStandardFolder(collect, 4, &seen), 1);  // workspaces, slot 1
  EXPECT_EQ(seen, (std::vector<std::string>{Copy("user", {1}) + "/", Copy("wg1", {1}) + "/"}));
  EXPECT_EQ(ForEachStandardFolder([](const TFolderIdentifier&, void*) -> short { return 9; }, 4, nullptr), 2);
  // A copy removed on disk is skipped, and the kind is rebuilt afterwards.
  fs::remove_all(Copy("wg1", {1}));
  seen.clear();
  EXPECT_EQ(ForEachStandardFolder([](const TFolderIdentifier& folder, void* data) -> short {
              static_cast<std::vector<std::string>*>(data)->push_back(PathOf(folder));
              return 0;
            }, 4, &seen), 4);
  EXPECT_EQ(seen, (std::vector<std::string>{Copy("user", {1}) + "/", Copy("app", {1}) + "/"}));
  EXPECT_FALSE(GetStandardFolderKindOfSlot(1)->existingCopies);
}

TEST_F(StandardFoldersSearch, SettingsAreFoundInTheConfigFolderFirstThenTheApplication) {
  Put(tree / "config", "SavedSettings.xml");
  Put(Copy("app", {11}), "SavedSettings.xml");
  Put(Copy("app", {11}), "Defaults.xml");
  TFileIdentifier found;
  ASSERT_TRUE(FindStandardFile(kStandardFolderSettings, "SavedSettings.xml", found));
  EXPECT_EQ(PathOf(found), tree / "config/SavedSettings.xml");
  ASSERT_TRUE(FindStandardFile(kStandardFolderSettings, "Defaults.xml", found));
  EXPECT_EQ(PathOf(found), Copy("app", {11}) + "/Defaults.xml");
}

TEST_F(StandardFoldersSearch, RootFilesByRelativePath) {
  Put(tree / "wg1/Sub", "r.txt");
  Put(tree / "app/Sub", "r.txt");
  TFileIdentifier found;
  ASSERT_TRUE(FindFileInRootFolders("/Sub/r.txt", found));
  EXPECT_EQ(PathOf(found), tree / "wg1/Sub/r.txt");
  EXPECT_FALSE(FindFileInRootFolders("Sub/none.txt", found));
  EXPECT_FALSE(found.IsValid());
}

TEST_F(StandardFoldersSearch, ResettingAParentDropsItsChildrensLists) {
  EXPECT_EQ(CountStandardFiles(100), 0);
  TStandardFolderKind* textures = GetStandardFolderKindOfSlot(14);
  ASSERT_NE(textures, nullptr);
  EXPECT_TRUE(textures->searchList);
  Put(Copy("user", {12, 13, 14}), "wood.png");
  EXPECT_EQ(CountStandardFiles(100), 0);  // the list is cached
  ResetStandardFolderKind(13);            // the defaults folder, parent of textures
  EXPECT_FALSE(textures->searchList);
  EXPECT_EQ(CountStandardFiles(100), 1);
  ResetStandardFolderKind(0);
  EXPECT_TRUE(GetStandardFolderKindOfSlot(0)->searchList);  // the roots stay
}

}  // namespace
