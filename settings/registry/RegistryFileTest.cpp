#include "settings/registry/RegistryFile.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sys/stat.h>

namespace fs = std::filesystem;
using namespace hostreg;

namespace {

struct TempFolder {
  fs::path path;
  TempFolder() {
    std::string pattern = fs::temp_directory_path().string() + "/planora-registry-XXXXXX";
    path = mkdtemp(pattern.data());
  }
  ~TempFolder() {
    std::error_code ec;
    fs::remove_all(path, ec);
  }
};

TRegistryValue Dword(uint32_t v) {
  TRegistryValue value;
  value.type = TValueType::kDWord;
  value.data.resize(4);
  std::memcpy(value.data.data(), &v, 4);
  return value;
}

TRegistryValue Bytes(TValueType type, const std::string& bytes) {
  TRegistryValue value;
  value.type = type;
  value.data.assign(bytes.begin(), bytes.end());
  return value;
}

}  // namespace

TEST(RegistryFile, EveryValueKindRoundTripsThroughTheFile) {
  TempFolder folder;
  TRegistryTree tree;
  auto& general = tree["HKEY_CURRENT_USER\\Software\\Tervane\\Planora 0\\General"];
  general["File1"] = Bytes(TValueType::kString, "/home/u/Pl\xE4ne/a & <b>.pnx");  // Windows-1252 text
  general["Arbeitsgruppen/Projektordner 0"] = Bytes(TValueType::kString, "/srv/team");
  general["Empty"] = Bytes(TValueType::kString, "");
  general["Count"] = Dword(0xFFFFFFFFu);
  general["Placement"] = Bytes(TValueType::kBinary, std::string("\x00\x01\xFE\xFF", 4));
  tree["HKEY_CURRENT_USER\\Software\\Tervane\\Planora 0"];  // an empty key stays

  const std::string path = (folder.path / "Registry.xml").string();
  ASSERT_TRUE(WriteRegistryFile(path, tree));
  struct stat st {};
  ASSERT_EQ(stat(path.c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 077, 0u);

  TRegistryTree back;
  ASSERT_TRUE(ReadRegistryFile(path, back));
  ASSERT_EQ(back.size(), tree.size());
  for (const auto& [key, values] : tree) {
    ASSERT_EQ(back.count(key), 1u) << key;
    ASSERT_EQ(back[key].size(), values.size()) << key;
    for (const auto& [name, value] : values) {
      EXPECT_EQ(int(back[key][name].type), int(value.type)) << name;
      EXPECT_EQ(back[key][name].data, value.data) << name;
    }
  }
}

TEST(RegistryFile, DamagedFilesAreSetAsideAndDamagedValuesLeftOut) {
  TempFolder folder;
  const fs::path file = folder.path / "Registry.xml";
  std::ofstream(file) << "<Registry><Key><Path>K</Path>"
                         "<Value><Name>good</Name><Type>dword</Type><Data>12</Data></Value>"
                         "<Value><Name>big</Name><Type>dword</Type><Data>4294967296</Data></Value>"
                         "<Value><Name>odd</Name><Type>binary</Type><Data>ABC</Data></Value>"
                         "<Value><Name>what</Name><Type>float</Type><Data>1</Data></Value>"
                         "<Value><Type>string</Type><Data>no name</Data></Value>"
                         "</Key><Key><Data>no path</Data></Key></Registry>";
  TRegistryTree tree;
  ASSERT_TRUE(ReadRegistryFile(file.string(), tree));
  ASSERT_EQ(tree.size(), 1u);
  EXPECT_EQ(tree["K"].size(), 1u);
  EXPECT_EQ(tree["K"].count("good"), 1u);

  // A file that is not a registry: the store starts empty and keeps the file aside.
  const std::string folderPath = folder.path.string();
  InstallRegistryFile([folderPath] { return folderPath; });
  ResetRegistryForTesting();
  std::ofstream(file, std::ios::trunc) << "<Registry><Key>";
  EXPECT_TRUE(RegistryTree().empty());
  EXPECT_FALSE(fs::exists(file));
  EXPECT_TRUE(fs::exists(folder.path / "Registry.damaged.xml"));
  std::ofstream(file, std::ios::trunc) << "<Other/>";
  ResetRegistryForTesting();
  EXPECT_TRUE(RegistryTree().empty());

  // Saving makes a missing settings folder, private to the user.
  const std::string nested = (folder.path / "a" / "b").string();
  InstallRegistryFile([nested] { return nested; });
  ResetRegistryForTesting();
  TRegistryKey key;
  RegistryStoreHooks().stringTable = [](int id) { return id == 512 ? std::string("Software\\Tervane") : ""; };
  key.SetProductKey("Planora 0");
  ASSERT_TRUE(key.OpenKey(TRoot::kCurrentUser, "General", false));
  key.SetStringValue("File1", "/x.pnx");
  key.Close();
  struct stat st {};
  ASSERT_EQ(stat(nested.c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0700u);
  ResetRegistryForTesting();
  ASSERT_TRUE(key.OpenExistingKey(TRoot::kCurrentUser, "General"));
  std::string value;
  EXPECT_TRUE(key.GetString("File1", value));
  EXPECT_EQ(value, "/x.pnx");
  key.Close();
  RegistryStoreHooks() = TRegistryStoreHooks();
  ResetRegistryForTesting();
}
