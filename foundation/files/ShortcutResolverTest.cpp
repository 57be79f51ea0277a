#include "foundation/files/ShortcutResolver.h"

#include "foundation/files/testing/TempFolder.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

namespace {

class ShortcutResolverTest : public ::testing::Test {
 protected:
  void SetUp() override { ClearShortcutCache(); }
  void TearDown() override { ClearShortcutCache(); }

  std::string Resolve(const std::string& path, bool* changedOut = nullptr) {
    std::string result = "junk";
    bool changed = false;
    EXPECT_TRUE(ResolveShortcutsInPath(path, result, changed));
    if (changedOut) *changedOut = changed;
    return result;
  }

  TempFolder dir;
};

TEST(ShortcutCacheKeyOrder, ComparesFromTheLastByteWithSignedBytes) {
  ShortcutCacheKeyLess less;
  const struct {
    const char* a;
    const char* b;
    bool aLess, bLess;
  } cases[] = {
      {"/x/ab", "/x/bb", true, false},   // equal last bytes, then 'a' < 'b'
      {"za", "ab", true, false},         // 'a' < 'b' at the last byte decides
      {"b", "ab", true, false},          // a tail of the other is the smaller
      {"ab", "ab", false, false},
      {"a\xE9", "ab", true, false},      // 0xE9 is negative as a signed byte
      {"", "a", true, false},
  };
  for (const auto& c : cases) {
    const std::string a = c.a, b = c.b;
    EXPECT_EQ(less(a, b), c.aLess) << c.a << " < " << c.b;
    EXPECT_EQ(less(b, a), c.bLess) << c.b << " < " << c.a;
  }
}

TEST_F(ShortcutResolverTest, LinkedFolderIsReplacedAndTheSecondCallComesFromTheCache) {
  dir.MakeFolder("Projects");
  dir.MakeFolder("Archive/Plans");
  dir.MakeFile("Archive/Plans/A.txt");
  dir.MakeLink("Projects/Plans", dir / "Archive/Plans");

  bool changed = false;
  EXPECT_EQ(Resolve(dir / "Projects/Plans/A.txt", &changed), dir / "Archive/Plans/A.txt");
  EXPECT_TRUE(changed);

  // Every component is now cached: with the link gone the answer stays.
  const size_t cached = GetShortcutCacheSize();
  ASSERT_EQ(::unlink((dir / "Projects/Plans").c_str()), 0);
  EXPECT_EQ(Resolve(dir / "Projects/Plans/A.txt", &changed), dir / "Archive/Plans/A.txt");
  EXPECT_TRUE(changed);
  EXPECT_EQ(GetShortcutCacheSize(), cached);
}

TEST_F(ShortcutResolverTest, TargetsAreTakenAgainstTheLinkFolderAndFollowedInTurn) {
  dir.MakeFolder("Archive/Plans");
  dir.MakeFolder("Projects");
  dir.MakeLink("Projects/Rel", "../Archive/./Plans");
  dir.MakeLink("Projects/Chain", "Rel");
  dir.MakeLink("Projects/Old.lnk", dir / "Archive");
  const struct {
    const char* path;
    const char* expected;
    bool changed;
  } cases[] = {
      {"Projects/Rel/A.txt", "Archive/Plans/A.txt", true},
      {"Projects/Chain/A.txt", "Archive/Plans/A.txt", true},
      {"Projects/Old/Plans/", "Archive/Plans/", true},  // "<name>.lnk" stands for <name>
      {"Projects/Missing/A.txt", "Projects/Missing/A.txt", false},
      // A given "." and ".." stay as written; a target's own are applied.
      {"Projects/./Rel/../x", "Archive/Plans/../x", true},
  };
  for (const auto& c : cases) {
    bool changed = false;
    EXPECT_EQ(Resolve(dir / c.path, &changed), dir / c.expected) << c.path;
    EXPECT_EQ(changed, c.changed) << c.path;
  }
}

TEST_F(ShortcutResolverTest, FolderWinsOverALinkOfTheSameNamePlusLnk) {
  dir.MakeFolder("Both");
  dir.MakeFolder("Other");
  dir.MakeLink("Both.lnk", dir / "Other");
  bool changed = true;
  EXPECT_EQ(Resolve(dir / "Both/f", &changed), dir / "Both/f");
  EXPECT_FALSE(changed);
}

TEST_F(ShortcutResolverTest, PathEndingInLnkFollowsTheShortcutAndKeepsOtherNames) {
  dir.MakeFolder("Archive");
  dir.MakeFile("Archive/file.txt");
  dir.MakeLink("Short.lnk", dir / "Archive/file.txt");
  dir.MakeFile("plain.lnk");
  dir.MakeFile("plain");

  std::string result;
  bool changed = false;
  EXPECT_TRUE(ResolvePathShortcuts(dir / "Short.LNK", result, changed));
  EXPECT_EQ(result, dir / "Archive/file.txt");
  EXPECT_TRUE(changed);

  // A real file that only ends in ".lnk" is not taken for another file.
  EXPECT_TRUE(ResolvePathShortcuts(dir / "plain.lnk", result, changed));
  EXPECT_EQ(result, dir / "plain.lnk");
  EXPECT_FALSE(changed);

  EXPECT_TRUE(ResolvePathShortcuts(".lnk", result));
  EXPECT_EQ(result, ".lnk");
}

TEST_F(ShortcutResolverTest, ComponentAnswers) {
  dir.MakeFolder("d");
  dir.MakeFile("f");
  dir.MakeLink("l", "d");
  dir.MakeFile("broken.lnk");  // a ".lnk" that is no link
  const struct {
    const char* rel;
    bool exists, isShortcut;
    std::string target;
  } cases[] = {
      {"d", true, false, ""},
      {"f", true, false, ""},
      {"l", true, true, dir / "d"},
      {"none", false, false, ""},
      {"broken", true, false, dir / "broken"},
  };
  for (int pass = 0; pass < 2; ++pass) {  // tested, then from the cache
    for (const auto& c : cases) {
      std::string target = "junk";
      bool isShortcut = !c.isShortcut;
      EXPECT_EQ(ResolvePathComponent(dir / c.rel, target, isShortcut), c.exists) << c.rel;
      EXPECT_EQ(isShortcut, c.isShortcut) << c.rel;
      // The cache keeps an empty target for a ".lnk" that is no link.
      const std::string expected = pass == 1 && std::string(c.rel) == "broken" ? "" : c.target;
      EXPECT_EQ(target, expected) << c.rel << " pass " << pass;
    }
  }
}

TEST_F(ShortcutResolverTest, AccessDeniedCountsAsExistingAndIsNotFollowed) {
  dir.MakeFolder("locked");
  dir.MakeFolder("target");
  dir.MakeLink("locked/inner", dir / "target");
  ScopedUnprivilegedUser unprivileged(dir);
  ASSERT_EQ(::chmod((dir / "locked").c_str(), 0), 0);
  std::string target;
  bool isShortcut = true;
  EXPECT_TRUE(ResolvePathComponent(dir / "locked/inner", target, isShortcut));
  EXPECT_FALSE(isShortcut);
  bool changed = true;
  EXPECT_EQ(Resolve(dir / "locked/inner/x", &changed), dir / "locked/inner/x");
  EXPECT_FALSE(changed);
}

TEST_F(ShortcutResolverTest, CachedEntriesAreNeverRefreshed) {
  dir.MakeFolder("target");
  bool changed = true;
  EXPECT_EQ(Resolve(dir / "Later/x", &changed), dir / "Later/x");
  dir.MakeLink("Later", dir / "target");
  EXPECT_EQ(Resolve(dir / "Later/x", &changed), dir / "Later/x");
  EXPECT_FALSE(changed);

  ClearShortcutCache();
  EXPECT_EQ(Resolve(dir / "Later/x", &changed), dir / "target/x");
  EXPECT_TRUE(changed);
}

TEST_F(ShortcutResolverTest, LoopsOfLinksEnd) {
  dir.MakeLink("a", "b");
  dir.MakeLink("b", "a");
  dir.MakeLink("self", "self/x");
  bool changed = false;
  std::string result = Resolve(dir / "a/f", &changed);
  EXPECT_TRUE(changed);
  EXPECT_EQ(result.substr(result.size() - 2), "/f");
  result = Resolve(dir / "self", &changed);
  EXPECT_TRUE(changed);
  EXPECT_LT(result.size(), kShortcutPathBufferSize);
}

TEST_F(ShortcutResolverTest, OverlongPathsAreTakenAsTheyStand) {
  dir.MakeFolder("d");
  dir.MakeLink("l", dir / "d");
  const std::string longPath = dir / "l/" + std::string(kMaxResolvablePathLength, 'n');
  bool changed = true;
  EXPECT_EQ(Resolve(longPath, &changed), longPath);
  EXPECT_FALSE(changed);

  std::string target = "junk";
  bool isShortcut = true;
  EXPECT_FALSE(ResolvePathComponent(std::string(kShortcutPathBufferSize, 'x'), target, isShortcut));
  EXPECT_FALSE(isShortcut);
  EXPECT_EQ(target, "");

  // A path that fits is resolved up to the component that no longer would.
  const std::string tail(kMaxResolvablePathLength - dir.Path().size() - 4, 'n');
  std::string fits = dir / "l/" + tail;
  ASSERT_LE(fits.size(), kMaxResolvablePathLength);
  EXPECT_EQ(Resolve(fits, &changed), dir / "d/" + tail);
  EXPECT_TRUE(changed);
}

TEST_F(ShortcutResolverTest, RelativeAndRootPaths) {
  bool changed = true;
  EXPECT_EQ(Resolve("/", &changed), "/");
  EXPECT_EQ(Resolve("", &changed), "");
  EXPECT_FALSE(changed);
  EXPECT_EQ(Resolve("no-such-folder/x/", &changed), "no-such-folder/x/");
  EXPECT_FALSE(changed);
}

TEST_F(ShortcutResolverTest, ShortcutFileTargets) {
  dir.MakeFolder("sub");
  dir.MakeLink("sub/rel", "../t");
  dir.MakeLink("abs", "/x/y");
  dir.MakeFile("plain");
  std::string target;
  EXPECT_EQ(ResolveShortcutFile(dir / "sub/rel", target), 0);
  EXPECT_EQ(target, dir / "sub/../t");
  EXPECT_EQ(ResolveShortcutFile(dir / "abs", target), 0);
  EXPECT_EQ(target, "/x/y");
  EXPECT_EQ(ResolveShortcutFile(dir / "plain", target), -1);
  EXPECT_EQ(target, "");
  EXPECT_EQ(ResolveShortcutFile(dir / "none", target), -1);
}

}  // namespace
