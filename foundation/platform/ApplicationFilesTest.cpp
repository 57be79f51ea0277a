#include "foundation/platform/ApplicationFiles.h"

#include "foundation/files/FileIdentifier.h"
#include "foundation/files/testing/TempFolder.h"
#include "foundation/platform/ResourceFiles.h"
#include "host/toolbox/MemoryManager.h"
#include "host/toolbox/ResourceManager.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

std::string StringList(const std::vector<std::string>& items) {
  std::string s{char(items.size() >> 8), char(items.size() & 0xFF)};
  for (auto& i : items) s += char(i.size()) + i;
  return s;
}

void MakeResourceFile(const std::string& path, const std::vector<std::pair<short, std::string>>& stringLists) {
  TFileIdentifier file(path.c_str());
  ASSERT_EQ(CreateResourceFile(file, 0, 0, 0), noErr);
  short ref = OpenResourceFile(file, fsRdWrPerm);
  ASSERT_GT(ref, 0);
  for (const auto& [id, data] : stringLists) {
    Handle h = nullptr;
    PtrToHand(data.data(), &h, long(data.size()));
    AddResourceHandle(h, FourCharCode("STR#"), id, nullptr);
  }
  CloseResourceFile(ref);
}

std::string gAlert;
int gQuitCode = -1;

class ApplicationFilesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    gAlert.clear();
    gQuitCode = -1;
    gApplicationFilesAlertHook = [](const std::string& message) { gAlert = message; };
    gApplicationFilesQuitHook = [](int code) { gQuitCode = code; };
  }
  void TearDown() override {
    CloseApplicationFiles();
    CloseAllResFiles();
    SetApplicationExecutablePathForTesting("");
  }
  // A main file `mainName` naming the five further files, and those of them
  // not listed in `missing`.
  void MakeProgramFiles(const std::string& mainName, const std::vector<std::string>& missing = {}) {
    const std::vector<std::string> further = {"Strings", "Dialogs", "Images", "Tools", "Plugins"};
    std::vector<std::string> items = {"Plan"};
    items.insert(items.end(), further.begin(), further.end());
    MakeResourceFile(folder_.Path() + "/" + mainName, {{300, StringList(items)}});
    for (const std::string& name : further) {
      if (std::find(missing.begin(), missing.end(), name) != missing.end()) continue;
      MakeResourceFile(folder_.Path() + "/" + name + ".ziv", {});
    }
  }
  TempFolder folder_;
};

TEST(MainResourceFileName, ReplacesOnlyTheExtensionOfTheFileName) {
  const struct {
    const char* executable;
    const char* expected;
  } cases[] = {
      {"/opt/planora/bin/planora", "/opt/planora/bin/planora.ziv"},
      {"/opt/Plan.exe", "/opt/Plan.ziv"},
      {"/home/u/.local/bin/planora", "/home/u/.local/bin/planora.ziv"},  // a dot in a folder is not cut
      {"/a.b/c.d.e", "/a.b/c.d.ziv"},
      {"/home/u/.planora", "/home/u/.planora.ziv"},  // a leading dot names a hidden file, not an extension
  };
  for (const auto& c : cases) EXPECT_EQ(MainResourceFilePathFor(c.executable), c.expected) << c.executable;
  EXPECT_EQ(MainResourceFilePathFor("/" + std::string(260, 'x')), "");
}

TEST_F(ApplicationFilesTest, OpensTheFileNamedAfterTheProgramThenTheFurtherFiles) {
  MakeProgramFiles("Plan.ziv");
  SetApplicationExecutablePathForTesting(folder_.Path() + "/Plan.exe");
  short status = 0;
  OpenApplicationFiles(status);
  EXPECT_EQ(status, 0);
  ASSERT_NE(gApplicationFiles, nullptr);
  EXPECT_EQ(gApplicationFiles->fOpened, 1);
  EXPECT_NE(gApplicationFiles->fMainResFile, -1);
  for (short ref : {gApplicationFiles->fResFile2, gApplicationFiles->fResFile3, gApplicationFiles->fResFile4,
                    gApplicationFiles->fResFile5, gApplicationFiles->fResFile6})
    EXPECT_NE(ref, -1);
  // Opened in the order 2, 3, 5, 6, 4: each later file gets a higher number.
  EXPECT_LT(gApplicationFiles->fResFile3, gApplicationFiles->fResFile5);
  EXPECT_LT(gApplicationFiles->fResFile6, gApplicationFiles->fResFile4);
  TFolderIdentifier folder;
  EXPECT_TRUE(SetFolderToApplicationFolder(folder));
  EXPECT_EQ(std::string(folder.GetPathCStr()), folder_.Path() + "/");
}

TEST_F(ApplicationFilesTest, FallsBackToPlanoraZivAndNamesTheFiles) {
  MakeProgramFiles("Planora.ziv");
  SetApplicationExecutablePathForTesting(folder_.Path() + "/Plan.exe");
  short status = 0;
  OpenApplicationFiles(status);
  EXPECT_EQ(status, 0);
  char name[256];
  GetResourceFileName(name, 1);
  EXPECT_STREQ(name, "Plan");
  GetResourceFileName(name, 3);
  EXPECT_STREQ(name, "Dialogs.ziv");
  GetResourceFileName(name, 7);
  EXPECT_STREQ(name, "");
  GetResourceFileName(name, 0);
  EXPECT_STREQ(name, "");
}

TEST_F(ApplicationFilesTest, AMissingFurtherFileFailsButTheOthersOpen) {
  MakeProgramFiles("Planora.ziv", {"Tools"});  // item 5
  SetApplicationExecutablePathForTesting(folder_.Path() + "/planora");
  short status = 0;
  OpenApplicationFiles(status);
  EXPECT_EQ(status, kAppFilesNotOpened);
  ASSERT_NE(gApplicationFiles, nullptr);
  EXPECT_EQ(gApplicationFiles->fOpened, 0);
  EXPECT_EQ(gApplicationFiles->fResFile5, -1);
  for (short ref : {gApplicationFiles->fResFile2, gApplicationFiles->fResFile3, gApplicationFiles->fResFile4,
                    gApplicationFiles->fResFile6})
    EXPECT_NE(ref, -1);
}

TEST_F(ApplicationFilesTest, AnEarlierStatusStays) {
  MakeProgramFiles("Planora.ziv");
  SetApplicationExecutablePathForTesting(folder_.Path() + "/planora");
  short status = 2;
  OpenApplicationFiles(status);
  EXPECT_EQ(status, 2);
  EXPECT_EQ(gApplicationFiles->fOpened, 1);
}

TEST_F(ApplicationFilesTest, WithoutAnyMainFileTheUserIsToldAndTheProgramQuits) {
  SetApplicationExecutablePathForTesting(folder_.Path() + "/planora");
  short status = 0;
  OpenApplicationFiles(status);
  EXPECT_NE(gAlert.find("Planora.ziv could not be found"), std::string::npos) << gAlert;
  EXPECT_EQ(gQuitCode, 1);
  EXPECT_EQ(status, kAppFilesNotOpened);
  CloseApplicationFiles();
  EXPECT_EQ(gApplicationFiles, nullptr);
}

// --- byte-order converters ---

Handle HandleOf(std::vector<unsigned char> bytes) {
  Handle h = nullptr;
  PtrToHand(bytes.data(), &h, long(bytes.size()));
  return h;
}

std::vector<unsigned char> BytesOf(Handle h) {
  const auto* p = reinterpret_cast<const unsigned char*>(*h);
  return std::vector<unsigned char>(p, p + GetHandleSize(h));
}

class ResourceFlippersTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ClearResourceFlippersForTesting();
    ASSERT_EQ(RegisterResourceFlippers(), 0);
  }
  void TearDown() override { ClearResourceFlippersForTesting(); }
  std::vector<unsigned char> Flip(const char (&type)[5], std::vector<unsigned char> bytes, bool nativeOrder) {
    Handle h = HandleOf(std::move(bytes));
    TResourceFlipper flipper = GetResourceFlipper(FourCharCode(type));
    EXPECT_NE(flipper, nullptr);
    EXPECT_EQ(flipper(h, nativeOrder), 0);
    auto out = BytesOf(h);
    DisposeHandle(h);
    return out;
  }
};

TEST_F(ResourceFlippersTest, RegistersEachTypeOnceAndRefusesNullData) {
  EXPECT_EQ(RegisterResourceFlippers(), 0);  // the same converters again
  EXPECT_FALSE(RegisterResourceFlipper(FourCharCode("INTL"), GetResourceFlipper(FourCharCode("PAT#"))));
  EXPECT_FALSE(RegisterResourceFlipper(FourCharCode("ABCD"), nullptr));
  for (ResType type : {FourCharCode("FOND"), FourCharCode("INTL"), FourCharCode("mctb"), FourCharCode("PAT#"),
                        FourCharCode("pltt")}) {
    TResourceFlipper flipper = GetResourceFlipper(type);
    ASSERT_NE(flipper, nullptr) << type;
    EXPECT_EQ(flipper(nullptr, false), -109) << type;
  }
  EXPECT_EQ(GetResourceFlipper(FourCharCode("PICT"))(nullptr, false), 0);
}

TEST_F(ResourceFlippersTest, SwapsTheListedFields) {
  // 'INTL' of 32 bytes: only the word at 30.
  std::vector<unsigned char> intl(32, 0);
  intl[0] = 1;
  intl[30] = 0x12;
  intl[31] = 0x34;
  auto flipped = Flip("INTL", intl, false);
  EXPECT_EQ(flipped[0], 1);
  EXPECT_EQ(flipped[30], 0x34);
  EXPECT_EQ(flipped[31], 0x12);

  // 'PAT#': the count only.
  auto pattern = Flip("PAT#", {0x00, 0x02, 0xAA, 0xBB}, false);
  EXPECT_EQ(pattern, (std::vector<unsigned char>{0x02, 0x00, 0xAA, 0xBB}));

  // 'mctb': every whole word; an odd last byte stays.
  auto colors = Flip("mctb", {1, 2, 3, 4, 5}, false);
  EXPECT_EQ(colors, (std::vector<unsigned char>{2, 1, 4, 3, 5}));

  // 'FOND': the word at 0 stays, words at 2..14, longs at 16..24, words at 28..50.
  std::vector<unsigned char> font(60);
  for (size_t i = 0; i < font.size(); ++i) font[i] = (unsigned char)i;
  auto fond = Flip("FOND", font, false);
  EXPECT_EQ(fond[0], 0);
  EXPECT_EQ(fond[1], 1);
  EXPECT_EQ(fond[2], 3);
  EXPECT_EQ(fond[16], 19);
  EXPECT_EQ(fond[24], 27);
  EXPECT_EQ(fond[28], 29);
  EXPECT_EQ(fond[50], 51);
  EXPECT_EQ(fond[52], 52);
}

TEST_F(ResourceFlippersTest, PaletteEntriesFollowTheCountInEitherOrder) {
  // Two entries in file (big-endian) order.
  std::vector<unsigned char> file(16 + 2 * 16, 0);
  file[1] = 2;  // count 2
  file[16] = 0xAB;
  file[32 + 12] = 0x11;  // second entry's long
  auto native = Flip("pltt", file, false);
  EXPECT_EQ(native[0], 2);
  EXPECT_EQ(native[17], 0xAB);
  EXPECT_EQ(native[32 + 15], 0x11);
  // And back: the count is read before the swap.
  auto back = Flip("pltt", native, true);
  EXPECT_EQ(back, file);
  // A count beyond the data converts the entries that are there.
  std::vector<unsigned char> claims(16 + 16, 0);
  claims[1] = 200;
  claims[16] = 0xCD;
  auto cut = Flip("pltt", claims, false);
  EXPECT_EQ(cut[17], 0xCD);
  EXPECT_EQ(cut.size(), claims.size());
}

}  // namespace
