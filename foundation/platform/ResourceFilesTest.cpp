#include "foundation/platform/ResourceFiles.h"

#include "foundation/files/FileIdentifier.h"
#include "host/toolbox/MemoryManager.h"
#include "host/toolbox/ResourceManager.h"

#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <sys/stat.h>
#include <vector>

namespace {

constexpr ResType kTEXT = FourCharCode("TEXT");

std::string Text(const unsigned char* p) { return std::string(reinterpret_cast<const char*>(p + 1), p[0]); }

std::string StringList(const std::vector<std::string>& items) {
  std::string s{char(items.size() >> 8), char(items.size() & 0xFF)};
  for (auto& i : items) s += char(i.size()) + i;
  return s;
}

std::string PString(const std::string& t) { return char(t.size()) + t; }

class ResourceFilesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    char tmpl[] = "/tmp/resfiles-XXXXXX";
    ASSERT_NE(mkdtemp(tmpl), nullptr);
    dir_ = tmpl;
  }
  void TearDown() override {
    CloseAllResFiles();
    ASSERT_EQ(std::system(("rm -rf '" + dir_ + "'").c_str()), 0);
  }

  // Makes a resource file holding the given resources and leaves it closed.
  struct Res {
    ResType type;
    ResID id;
    std::string data;
  };
  std::string MakeFile(const std::string& path, const std::vector<Res>& resources) {
    TFileIdentifier file(path.c_str());
    EXPECT_EQ(CreateResourceFile(file, 0, 0, 0), noErr);
    short ref = OpenResourceFile(file, fsRdWrPerm);
    EXPECT_GT(ref, 0);
    for (auto& r : resources) {
      Handle h = nullptr;
      PtrToHand(r.data.data(), &h, long(r.data.size()));
      AddResourceHandle(h, r.type, r.id, nullptr);
      EXPECT_EQ(GetResourceError(), noErr);
    }
    CloseResourceFile(ref);
    return path;
  }

  // The fixture file: string list 600 (with a 255-character item and
  // Windows-1252 characters), string resources and 'TEXT' 128, 129 and 131.
  short OpenFixture() {
    std::string path = MakeFile(dir_ + "/Fixture.ziv",
                                {
                                    {kStringListType, 600,
                                     StringList({"Open", std::string(255, 'w'), "Caf\xE9 \x80", "", "%s has %d items"})},
                                    {kStringType, 2193, PString("Planora.ziv")},
                                    {kStringType, 14, PString("na\xEFve")},
                                    {kTEXT, 128, "a"},
                                    {kTEXT, 129, "b"},
                                    {kTEXT, 131, "d"},
                                });
    short ref = OpenResourceFile(TFileIdentifier(path.c_str()), fsRdPerm);
    EXPECT_GT(ref, 0);
    return ref;
  }

  std::string dir_;
};

TEST_F(ResourceFilesTest, IndexedStrings) {
  OpenFixture();
  struct Case {
    short list, index;
    std::string want;
  } cases[] = {
      {600, 1, "Open"},
      {600, 2, std::string(255, 'w')},         // returned whole
      {600, 3, "Caf\x8E \xDB"},                 // e acute and the euro sign in Mac Roman
      {600, 4, ""},
      {600, 6, ""},                             // past the last item
      {600, 0, ""},
      {601, 1, ""},                             // missing list
  };
  for (auto& c : cases) {
    Str255 p;
    std::memset(p, 0x55, sizeof p);
    GetIndexedPString(p, c.list, c.index);
    EXPECT_EQ(Text(p), c.want) << c.list << "/" << c.index;
    TXString s("previous");
    GetIndexedString(s, c.list, c.index);
    EXPECT_EQ(std::string(s.fText, s.GetLength()), c.want);
    TXString t(c.list, c.index);
    EXPECT_EQ(std::string(t.fText, t.GetLength()), c.want);
    TXString u("previous");
    EXPECT_EQ(u.SetFromStringList(c.list, c.index), !c.want.empty());
    EXPECT_EQ(std::string(u.fText, u.GetLength()), c.want);
  }
}

TEST_F(ResourceFilesTest, IndexZeroDoesNotAskTheResourceManager) {
  OpenFixture();
  GetResourceHandle(kTEXT, 999);
  ASSERT_EQ(GetResourceError(), resNotFound);
  Str255 p;
  GetIndexedPString(p, 600, 0);
  EXPECT_EQ(p[0], 0);
  EXPECT_EQ(GetResourceError(), resNotFound) << "the manager was not called";
  GetIndexedPString(p, 600, 1);
  EXPECT_EQ(GetResourceError(), noErr);
}

TEST_F(ResourceFilesTest, FormatFromStringList) {
  OpenFixture();
  TXString s("old");
  EXPECT_TRUE(s.FormatFromStringList(600, 5, "Layer", 12));
  EXPECT_STREQ(s.fText, "Layer has 12 items");
  EXPECT_TRUE(s.FormatFromStringList(600, 4));  // empty item
  EXPECT_TRUE(s.IsEmpty());
  EXPECT_TRUE(s.FormatFromStringList(600, 9));  // missing item
  EXPECT_TRUE(s.IsEmpty());
  std::string longArg(600, 'x');
  EXPECT_TRUE(s.FormatFromStringList(600, 5, longArg.c_str(), 1));
  EXPECT_EQ(s.GetLength(), 600u + std::strlen(" has 1 items"));
}

TEST_F(ResourceFilesTest, FormatWithAWritingConversionIsRefused) {
  MakeFile(dir_ + "/n.ziv", {{kStringListType, 1, StringList({"count%n", "%%n is fine %d"})}});
  ASSERT_GT(OpenResourceFile(TFileIdentifier((dir_ + "/n.ziv").c_str()), fsRdPerm), 0);
  TXString s("old");
  int written = -1;
  EXPECT_FALSE(s.FormatFromStringList(1, 1, &written));
  EXPECT_TRUE(s.IsEmpty());
  EXPECT_EQ(written, -1);
  EXPECT_TRUE(s.FormatFromStringList(1, 2, 7));
  EXPECT_STREQ(s.fText, "%n is fine 7");
}

TEST_F(ResourceFilesTest, StringResources) {
  OpenFixture();
  TXString s("old");
  EXPECT_TRUE(s.LoadFromResource(2193));
  EXPECT_STREQ(s.fText, "Planora.ziv");
  EXPECT_TRUE(s.LoadFromResource(14));
  EXPECT_STREQ(s.fText, "na\x95ve");  // i diaeresis in Mac Roman
  EXPECT_FALSE(s.LoadFromResource(15));
  EXPECT_NE(GetStringResource(2193), nullptr);
}

TEST_F(ResourceFilesTest, StringRefLoadsOnce) {
  short first = OpenFixture();
  TResourceStringRef fromResource(kStringResourceListId, 2193);
  TResourceStringRef fromList(600, 1);
  EXPECT_EQ(fromResource.fListId, -14);
  EXPECT_FALSE(fromResource.fLoaded);
  EXPECT_TRUE(fromResource.fText.IsEmpty());
  fromResource.Load();
  fromList.Load();
  EXPECT_STREQ(fromResource.fText.fText, "Planora.ziv");
  EXPECT_STREQ(fromList.fText.fText, "Open");

  // Another file now answers first; loaded records keep their text.
  CloseResourceFile(first);
  MakeFile(dir_ + "/Other.ziv", {{kStringType, 2193, PString("Other.ziv")},
                                 {kStringListType, 600, StringList({"Shut"})}});
  ASSERT_GT(OpenResourceFile(TFileIdentifier((dir_ + "/Other.ziv").c_str()), fsRdPerm), 0);
  fromResource.Load();
  fromList.Load();
  EXPECT_STREQ(fromResource.fText.fText, "Planora.ziv");
  EXPECT_STREQ(fromList.fText.fText, "Open");
  TResourceStringRef fresh(kStringResourceListId, 2193);
  fresh.Load();
  EXPECT_STREQ(fresh.fText.fText, "Other.ziv");
}

struct Visits {
  std::vector<std::string> seen;
  size_t stopAt = 0;
};

bool Visit(Handle h, void* data) {
  auto* v = static_cast<Visits*>(data);
  v->seen.emplace_back(*h, size_t(GetHandleSize(h)));
  return v->seen.size() == v->stopAt;
}

TEST_F(ResourceFilesTest, ForEachResourceStopsAtTheFirstGap) {
  OpenFixture();
  Visits all;
  EXPECT_FALSE(ForEachResource(kTEXT, 128, Visit, &all));
  EXPECT_EQ(all.seen, (std::vector<std::string>{"a", "b"}));
  Visits stop;
  stop.stopAt = 2;
  EXPECT_TRUE(ForEachResource(kTEXT, 128, Visit, &stop));
  Visits none;
  EXPECT_FALSE(ForEachResource(kTEXT, 130, Visit, &none));
  EXPECT_TRUE(none.seen.empty());
  Visits last;
  EXPECT_FALSE(ForEachResource(kTEXT, 131, Visit, &last));
  EXPECT_EQ(last.seen.size(), 1u);
  // The resources were released: fetching gives fresh handles with the data.
  Handle h = GetResourceHandle(kTEXT, 128);
  ASSERT_NE(h, nullptr);
  EXPECT_EQ(std::string(*h, 1), "a");
}

TEST_F(ResourceFilesTest, ForEachResourceEndsAtTheLargestId) {
  MakeFile(dir_ + "/top.ziv", {{kTEXT, 32767, "top"}, {kTEXT, -32768, "bottom"}});
  ASSERT_GT(OpenResourceFile(TFileIdentifier((dir_ + "/top.ziv").c_str()), fsRdPerm), 0);
  Visits v;
  EXPECT_FALSE(ForEachResource(kTEXT, 32767, Visit, &v));
  EXPECT_EQ(v.seen, std::vector<std::string>{"top"});
}

TEST_F(ResourceFilesTest, OpeningFiles) {
  EXPECT_EQ(OpenResourceFile(TFileIdentifier(), fsRdPerm), -1);
  EXPECT_EQ(OpenResourceFileIfValid(TFileIdentifier(), fsRdPerm), -1);
  EXPECT_EQ(OpenResourceFile(TFileIdentifier((dir_ + "/missing.ziv").c_str()), fsRdPerm), -1);
  {
    std::ofstream junk(dir_ + "/junk.ziv");
    junk << "not a resource file";
  }
  EXPECT_EQ(OpenResourceFile(TFileIdentifier((dir_ + "/junk.ziv").c_str()), fsRdPerm), -1);

  short ref = OpenFixture();
  EXPECT_EQ(GetCurrentResourceFile(), ref);
  MakeFile(dir_ + "/Second.ziv", {{kTEXT, 128, "second"}});
  short second = OpenResourceFileIfValid(TFileIdentifier((dir_ + "/Second.ziv").c_str()), fsRdPerm);
  ASSERT_GT(second, 0);
  EXPECT_EQ(GetCurrentResourceFile(), second);
  EXPECT_EQ(CountResourcesOfType(kTEXT), 4);
  EXPECT_EQ(Count1ResourcesOfType(kTEXT), 1);
  UseResourceFile(ref);
  EXPECT_EQ(std::string(*Get1ResourceHandle(kTEXT, 128), 1), "a");
  UseResourceFile(second);
  EXPECT_EQ(GetResourceByteSize(GetResourceHandle(kTEXT, 128)), 6);
}

TEST_F(ResourceFilesTest, LongPathsOpenTheNamedFileOnly) {
  // A path of more than 255 characters, and a file at that path cut to 255
  // characters that must not be opened instead.
  std::string folder = dir_;
  for (char c : {'a', 'b'}) {
    folder += "/" + std::string(120, c);
    ASSERT_EQ(mkdir(folder.c_str(), 0700), 0);
  }
  std::string longPath = folder + "/Planora.ziv";
  ASSERT_GT(longPath.size(), 255u);
  std::string cut = longPath.substr(0, 255);
  MakeFile(cut, {{kStringType, 1, PString("wrong file")}});
  MakeFile(longPath, {{kStringType, 1, PString("right file")}});

  TFileIdentifier file(longPath.c_str());
  ASSERT_TRUE(file.IsValid());
  ASSERT_GT(OpenResourceFile(file, fsRdPerm), 0);
  TXString s;
  EXPECT_TRUE(s.LoadFromResource(1));
  EXPECT_STREQ(s.fText, "right file");
}

TEST_F(ResourceFilesTest, CreateReportsItsResult) {
  TFileIdentifier file((dir_ + "/New.ziv").c_str());
  EXPECT_EQ(CreateResourceFile(file, FourCharCode("PLNR"), FourCharCode("rsrc"), 0), noErr);
  EXPECT_EQ(CreateResourceFile(file, 0, 0, 0), dupFNErr);
  EXPECT_NE(CreateResourceFile(TFileIdentifier((dir_ + "/no/such/New.ziv").c_str()), 0, 0, 0), noErr);
  EXPECT_EQ(CreateResourceFile(TFileIdentifier(), 0, 0, 0), paramErr);
  EXPECT_GT(OpenResourceFile(file, fsRdWrPerm), 0);
}

TEST_F(ResourceFilesTest, AddWriteDetachAndRelease) {
  std::string path = dir_ + "/Edit.ziv";
  TFileIdentifier file(path.c_str());
  ASSERT_EQ(CreateResourceFile(file, 0, 0, 0), noErr);
  short ref = OpenResourceFile(file, fsRdWrPerm);
  Handle h = nullptr;
  PtrToHand("data", &h, 4);
  unsigned char name[] = "\x04" "Four";
  AddResourceHandle(h, kTEXT, 4, name);
  WriteResourceHandle(h);
  EXPECT_EQ(GetResourceError(), noErr);
  short id = 0;
  ResType type = 0;
  Str255 got;
  GetResourceInfo(h, &id, &type, got);
  EXPECT_EQ(id, 4);
  EXPECT_EQ(Text(got), "Four");
  EXPECT_EQ(GetNamedResourceHandle(kTEXT, name), h);

  Handle mine = nullptr;
  EXPECT_EQ(DetachResourceHandle(h, &mine), noErr);
  EXPECT_EQ(mine, h);
  DisposeHandle(mine);
  EXPECT_EQ(ReleaseResourceHandle(nullptr), 0);
  Handle again = Get1ResourceHandle(kTEXT, 4);
  ASSERT_NE(again, nullptr);
  EXPECT_EQ(ReleaseResourceHandle(again), noErr);
  EXPECT_EQ(ReleaseResourceHandle(again), resNotFound);
  CloseResourceFile(ref);
}

TEST(PlatformPhasesTest, Phases) {
  for (int phase : {1, 2, 3}) EXPECT_TRUE(PlatformStartupPhase(phase));
  for (int phase : {0, 4, 5, -1}) EXPECT_FALSE(PlatformStartupPhase(phase));
  PlatformShutdownPhase(4);
  PlatformShutdownPhase(5);
}

}  // namespace
