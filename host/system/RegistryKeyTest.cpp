#include "host/system/RegistryKey.h"

#include <gtest/gtest.h>

#include <cstring>

using namespace hostreg;

namespace {

class RegistryKeyTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ResetRegistryForTesting();
    RegistryStoreHooks() = TRegistryStoreHooks();
    RegistryStoreHooks().stringTable = [](int id) -> std::string {
      switch (id) {
        case 512: return "Software\\Tervane";
        case 515: return "General";
        case 517: return "Last Application Position";
        case 583: return "Previously Used Version of QuickTime";
        default: return {};
      }
    };
  }
  void TearDown() override {
    RegistryStoreHooks() = TRegistryStoreHooks();
    ResetRegistryForTesting();
  }
};

}  // namespace

TEST_F(RegistryKeyTest, OpenBuildsThePathAndMakesMissingKeys) {
  TRegistryKey key;
  key.SetProductKey("Planora 0");
  ASSERT_TRUE(key.OpenKey(TRoot::kCurrentUser, "General", true));
  EXPECT_EQ(key.Path(), "HKEY_CURRENT_USER\\Software\\Tervane\\Planora 0\\General");
  EXPECT_EQ(RegistryTree().count(key.Path()), 1u);  // a read-only open makes it
  EXPECT_FALSE(key.OpenKey(TRoot::kCurrentUser, "Other", false));  // already open: kept
  EXPECT_EQ(key.Path(), "HKEY_CURRENT_USER\\Software\\Tervane\\Planora 0\\General");
  key.Close();
  ASSERT_TRUE(key.OpenKey(TRoot::kCurrentUser, "\\Application Window", false));
  EXPECT_EQ(key.Path(), "HKEY_CURRENT_USER\\Software\\Tervane\\Planora 0\\Application Window");
  key.Close();
  ASSERT_TRUE(key.OpenKey(TRoot::kLocalMachine, "x", false, true));
  EXPECT_EQ(key.Path(), "HKEY_LOCAL_MACHINE\\Software\\Tervane");
  key.Close();
  EXPECT_FALSE(key.OpenExistingKey(TRoot::kCurrentUser, "Missing"));
  EXPECT_FALSE(key.OpenKeyById(TRoot::kCurrentUser, 9999, false));  // no such text

  RegistryStoreHooks().stringTable = nullptr;  // without the maker's key text nothing opens
  EXPECT_FALSE(key.OpenKey(TRoot::kCurrentUser, "General", false));
}

TEST_F(RegistryKeyTest, TypedValuesReadBackAndWrongTypesLeaveTheDefaults) {
  TRegistryKey key;
  key.SetProductKey("Planora 0");
  ASSERT_TRUE(key.OpenKeyById(TRoot::kCurrentUser, 515, false));
  EXPECT_TRUE(key.SetDWordValueById(583, 7));
  EXPECT_TRUE(key.SetStringValue("Text", "hello"));
  const uint8_t placement[44] = {1, 2, 3};
  EXPECT_TRUE(key.SetBinaryValueById(517, placement, sizeof placement));

  uint32_t n = 0;
  EXPECT_TRUE(key.GetDWordValueById(583, &n, 99));
  EXPECT_EQ(n, 7u);
  EXPECT_FALSE(key.GetDWordValue("Text", &n, 99));  // a string is not a number
  EXPECT_EQ(n, 99u);
  EXPECT_FALSE(key.GetDWordValue("missing", &n, 5));
  EXPECT_EQ(n, 5u);

  char text[4];
  EXPECT_TRUE(key.GetStringValue("Text", text, sizeof text, "d"));
  EXPECT_STREQ(text, "hel");  // cut to the buffer with its terminator
  EXPECT_FALSE(key.GetStringValueById(583, text, sizeof text, "def"));
  EXPECT_STREQ(text, "def");
  EXPECT_EQ(key.GetValueSizeById(517), 44u);

  uint8_t out[64] = {};
  uint32_t size = 1;
  EXPECT_TRUE(key.GetBinaryValueById(517, out, sizeof out, &size));
  EXPECT_EQ(size, 44u);
  EXPECT_EQ(out[2], 3);
  EXPECT_TRUE(key.GetBinaryValue("missing", out, sizeof out, &size));  // no value: true, size 0
  EXPECT_EQ(size, 0u);
  EXPECT_FALSE(key.GetBinaryValue("Text", out, sizeof out, &size));

  EXPECT_TRUE(key.HasValue("text"));  // names compare without regard to case
  EXPECT_TRUE(key.DeleteValue("Text"));
  EXPECT_FALSE(key.DeleteValue("Text"));
  EXPECT_FALSE(key.HasValueById(9999));
}

TEST_F(RegistryKeyTest, KeyTreesAreDeletedWholeAndTheStoreSeesOneWritePerClose) {
  int saves = 0;
  TRegistryTree saved;
  RegistryStoreHooks().save = [&](const TRegistryTree& tree) {
    ++saves;
    saved = tree;
    return true;
  };
  TRegistryKey key;
  key.SetProductKey("Planora 0");
  for (const char* sub : {"General", "General\\Deeper", "General\\Deeper\\Still", "Generally"}) {
    ASSERT_TRUE(key.OpenKey(TRoot::kCurrentUser, sub, false));
    key.SetStringValue("v", sub);
    key.Close();
  }
  EXPECT_EQ(saves, 4);
  ASSERT_TRUE(key.OpenKey(TRoot::kCurrentUser, "", false));
  EXPECT_TRUE(key.DeleteKeyTree("General"));
  key.Close();
  EXPECT_EQ(saved.size(), 2u);  // the product key and "Generally" stay
  EXPECT_EQ(saved.count("HKEY_CURRENT_USER\\Software\\Tervane\\Planora 0\\Generally"), 1u);

  ASSERT_TRUE(key.OpenKey(TRoot::kCurrentUser, nullptr, false, true));
  EXPECT_TRUE(key.DeleteProductKey());
  key.Close();
  EXPECT_EQ(saved.size(), 1u);  // the maker's key alone
}
