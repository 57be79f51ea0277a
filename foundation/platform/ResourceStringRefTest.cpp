#include "foundation/files/FileIdentifier.h"
#include "foundation/platform/ResourceFiles.h"
#include "host/toolbox/MemoryManager.h"
#include "host/toolbox/ResourceManager.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <tuple>
#include <vector>

namespace {

std::string Str(const TXString& t) { return std::string(t.CharAt(0, true), t.GetLength()); }

class ResourceStringRefTest : public ::testing::Test {
 protected:
  void SetUp() override {
    char tmpl[] = "/tmp/stringref-XXXXXX";
    ASSERT_NE(mkdtemp(tmpl), nullptr);
    dir_ = tmpl;
  }
  void TearDown() override {
    CloseAllResFiles();
    ASSERT_EQ(std::system(("rm -rf '" + dir_ + "'").c_str()), 0);
  }

  // Creates and opens a resource file with one string list and one string
  // resource; it becomes the first file searched.
  void OpenFile(const std::string& name, short listId, const std::string& item, short stringId,
                const std::string& text) {
    TFileIdentifier file((dir_ + "/" + name).c_str());
    ASSERT_EQ(CreateResourceFile(file, 0, 0, 0), noErr);
    short ref = OpenResourceFile(file, fsRdWrPerm);
    ASSERT_GT(ref, 0);
    std::string list{char(0), char(1), char(item.size())};
    list += item;
    std::string pstring = char(text.size()) + text;
    for (auto [type, id, data] : {std::tuple{kStringListType, listId, list}, {kStringType, stringId, pstring}}) {
      Handle h = nullptr;
      PtrToHand(data.data(), &h, long(data.size()));
      AddResourceHandle(h, type, id, nullptr);
    }
    UpdateResourceFile(ref);
  }

  std::string dir_;
};

TEST_F(ResourceStringRefTest, GetTextLoadsOnFirstUseAndNeverAgain) {
  OpenFile("First.ziv", 700, "Walls", 3001, "Slab");
  TResourceStringRef item(700, 1);
  TResourceStringRef resource(kStringResourceListId, 3001);
  TResourceStringRef missingList(701, 1);
  TResourceStringRef missingItem(700, 2);
  TResourceStringRef indexZero(700, 0);
  struct Case {
    TResourceStringRef* ref;
    const char* first;
  } cases[] = {{&item, "Walls"}, {&resource, "Slab"}, {&missingList, ""}, {&missingItem, ""}, {&indexZero, ""}};
  for (const Case& c : cases) {
    EXPECT_FALSE(c.ref->fLoaded);
    EXPECT_EQ(Str(c.ref->GetText()), c.first) << c.ref->fListId << "/" << c.ref->fIndex;
    EXPECT_TRUE(c.ref->fLoaded);
  }

  // A file opened later answers first, but loaded references, the empty
  // ones included, keep what they have.
  OpenFile("Second.ziv", 701, "Roofs", 3001, "Stair");
  for (const Case& c : cases) EXPECT_EQ(Str(c.ref->GetText()), c.first);
  EXPECT_EQ(Str(TResourceStringRef(701, 1).GetText()), "Roofs");
  EXPECT_EQ(Str(TResourceStringRef(kStringResourceListId, 3001).GetText()), "Stair");
}

}  // namespace
