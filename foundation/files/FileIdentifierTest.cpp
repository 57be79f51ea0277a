#include "foundation/files/FileIdentifier.h"

#include "foundation/files/ShortcutResolver.h"
#include "foundation/files/testing/TempFolder.h"
#include "host/system/FileSystem.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <chrono>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <set>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

namespace {

std::string Text(const TXString& s) { return std::string(s.fText, s.fLength); }

template <class Id, class Getter>
std::string Get(const Id& id, Getter getter) {
  TXString out("junk");
  (id.*getter)(out);
  return Text(out);
}

std::string FolderPath(const TFolderIdentifier& f) { return Get(f, &TFolderIdentifier::GetFullPath); }
std::string FullPath(const TFileIdentifier& f) { return Get(f, &TFileIdentifier::GetFullPath); }

// --- Path rules, no disk ---

TEST(FolderIdentifier, SetPathEndsWithASeparator) {
  TFolderIdentifier f;
  EXPECT_FALSE(f.IsValid());
  EXPECT_EQ(f.GetStatus(), kStatusBadName);
  EXPECT_TRUE(f.SetPath("/Data"));
  EXPECT_EQ(FolderPath(f), "/Data/");
  EXPECT_STREQ(f.GetPathCStr(), "/Data/");
  EXPECT_EQ(f.GetPathPString()[0], 6);
  f.SetPath("/Data/");
  EXPECT_EQ(FolderPath(f), "/Data/");
  f.SetPath("");
  EXPECT_TRUE(f.IsValid());
  EXPECT_EQ(FolderPath(f), "");

  TFolderIdentifier copy(TFolderIdentifier("/x"));
  EXPECT_EQ(FolderPath(copy), "/x/");
  copy.Assign(TFolderIdentifier());  // an invalid source clears
  EXPECT_FALSE(copy.IsValid());
  EXPECT_EQ(FolderPath(copy), "");
}

TEST(FolderIdentifier, ParentsAndNames) {
  const struct {
    const char* path;
    const char* parent;
    const char* name;
  } cases[] = {
      {"/A/B/", "/A/", "B/"},
      {"/Data/Plans/", "/Data/", "Plans/"},
      {"/A/", "/", "A/"},
      {"/", "", "/"},
      {"rel/", "", "rel/"},
  };
  for (const auto& c : cases) {
    TFolderIdentifier f(c.path);
    EXPECT_EQ(Get(f, &TFolderIdentifier::GetParentPath), c.parent) << c.path;
    EXPECT_EQ(Get(f, &TFolderIdentifier::GetFolderName), c.name) << c.path;
    std::unique_ptr<TFolderIdentifier> parent(f.NewParentFolder());
    if (*c.parent) {
      ASSERT_TRUE(parent) << c.path;
      EXPECT_EQ(FolderPath(*parent), c.parent);
    } else {
      EXPECT_FALSE(parent) << c.path;
    }
  }
  TFolderIdentifier invalid;
  EXPECT_EQ(invalid.NewParentFolder(), nullptr);
}

TEST(FolderIdentifier, ChildrenAndUrls) {
  TFolderIdentifier parent("/Data");
  TFolderIdentifier child(parent, "Plans");
  EXPECT_EQ(FolderPath(child), "/Data/Plans/");
  EXPECT_FALSE(child.SetToChild(parent, ""));
  EXPECT_FALSE(child.SetToChild(TFolderIdentifier(), "x"));
  EXPECT_EQ(FolderPath(child), "/Data/Plans/");  // left as it was
  EXPECT_TRUE(child.SetToChild(child, "Sub"));  // a child of itself
  EXPECT_EQ(FolderPath(child), "/Data/Plans/Sub/");

  EXPECT_EQ(Get(TFolderIdentifier("/My Plans"), &TFolderIdentifier::GetFileURL), "file:///My Plans/");
  EXPECT_EQ(Get(TFolderIdentifier("/"), &TFolderIdentifier::GetFileURL), "file:///");
  EXPECT_EQ(Get(TFolderIdentifier(), &TFolderIdentifier::GetFileURL), "");
  EXPECT_EQ(Get(TFolderIdentifier("rel"), &TFolderIdentifier::GetVolumeRoot), "");
}

TEST(FileIdentifier, SplitsNamesAndExtensions) {
  const struct {
    const char* path;
    const char* folder;
    const char* name;
    const char* ext;
    const char* base;
  } cases[] = {
      {"/Data/plan.pnx", "/Data/", "plan.pnx", "pnx", "plan"},
      {"/Data/notes.backup", "/Data/", "notes.backup", "", "notes.backup"},
      {"/Data/.profile", "/Data/", ".profile", "", ".profile"},
      {"/a.b/x.tar.gz", "/a.b/", "x.tar.gz", "gz", "x.tar"},
      {"/x.abcd", "/", "x.abcd", "abcd", "x"},
      {"/x.abcde", "/", "x.abcde", "", "x.abcde"},
      {"/plan.", "/", "plan.", "", "plan"},
      {"plan.pnx", "", "plan.pnx", "pnx", "plan"},
      {"/Data/", "/Data/", "", "", ""},
  };
  for (const auto& c : cases) {
    TFileIdentifier f(c.path);
    EXPECT_TRUE(f.IsValid()) << c.path;
    EXPECT_EQ(FullPath(f), c.path);
    EXPECT_EQ(Get(f, &TFileIdentifier::GetFolderPath), c.folder) << c.path;
    EXPECT_EQ(Get(f, &TFileIdentifier::GetNameWithExtension), c.name) << c.path;
    EXPECT_STREQ(f.GetFileNameCStr(), c.name);
    EXPECT_EQ(Get(f, &TFileIdentifier::GetExtension), c.ext) << c.path;
    EXPECT_EQ(Get(f, &TFileIdentifier::GetFileNameWithoutExtension), c.base) << c.path;
  }
}

TEST(FileIdentifier, SetExtension) {
  const struct {
    const char* path;
    const char* ext;
    const char* expected;
  } cases[] = {
      {"/D/plan.pnx", "pdf", "/D/plan.pdf"},
      {"/D/plan.pnx", ".pdf", "/D/plan.pdf"},
      {"/D/README", "pdf", "/D/README.pdf"},
      {"/D/README", ".pdf", "/D/README.pdf"},
      {"/D/plan.", "pdf", "/D/plan.pdf"},
      {"/D/notes.backup", "txt", "/D/notes.backup.txt"},
  };
  for (const auto& c : cases) {
    TFileIdentifier f(c.path);
    EXPECT_TRUE(f.SetExtension(c.ext)) << c.path;
    EXPECT_EQ(FullPath(f), c.expected) << c.path << " + " << c.ext;
  }
  TFileIdentifier f("/D/plan.pnx");
  EXPECT_FALSE(f.SetExtension(nullptr));
  EXPECT_FALSE(TFileIdentifier().SetExtension("pdf"));
}

TEST(FileIdentifier, SetFolderKeepsThePathUntilSetName) {
  TFileIdentifier f("/Data/plan.pnx");
  EXPECT_TRUE(f.SetFolder(TFolderIdentifier("/Other")));
  EXPECT_EQ(FullPath(f), "/Data/plan.pnx");
  EXPECT_EQ(Get(f, &TFileIdentifier::GetFolderPath), "/Other/");
  EXPECT_TRUE(f.SetName("sub/x.txt"));  // only the part after the last separator
  EXPECT_EQ(FullPath(f), "/Other/x.txt");

  EXPECT_TRUE(f.SetRelativePath("/deep/y.txt"));
  EXPECT_EQ(FullPath(f), "/Other/deep/y.txt");
  EXPECT_EQ(Get(f, &TFileIdentifier::GetFolderPath), "/Other/deep/");

  EXPECT_FALSE(f.SetName(nullptr));
  EXPECT_FALSE(f.IsValid());
  EXPECT_EQ(FullPath(f), "");
  EXPECT_EQ(Get(f, &TFileIdentifier::GetFolderPath), "/Other/deep/");

  EXPECT_FALSE(f.SetFolder(TFolderIdentifier()));
  EXPECT_FALSE(f.IsValid());
  EXPECT_EQ(Get(f, &TFileIdentifier::GetFolderPath), "");

  // Without a folder the name alone is kept.
  TFileIdentifier bare;
  EXPECT_TRUE(bare.SetName("n.txt"));
  EXPECT_FALSE(bare.IsValid());
  EXPECT_EQ(Get(bare, &TFileIdentifier::GetNameWithExtension), "n.txt");
  EXPECT_EQ(FullPath(bare), "");

  TFileIdentifier named(TFolderIdentifier("/F"), reinterpret_cast<ConstStr255Param>("\x05"
                                                                                    "a.txt"));
  EXPECT_EQ(FullPath(named), "/F/a.txt");
  EXPECT_FALSE(TFileIdentifier(TFolderIdentifier(), "a.txt").IsValid());

  TFileIdentifier a("/x/B.txt"), b("/x/a.txt");
  EXPECT_TRUE(b.LessByFullPath(a));
  EXPECT_FALSE(a.LessByFullPath(b));
  TFileIdentifier copy;
  copy = a;
  EXPECT_EQ(FullPath(copy), "/x/B.txt");
  EXPECT_TRUE(copy.IsValid());
}

TEST(FilePaths, AbsolutePathsAndTheApplicationFolder) {
  auto abs = [](const char* s) {
    unsigned char p[256];
    p[0] = uint8_t(std::strlen(s));
    std::memcpy(p + 1, s, p[0]);
    return IsAbsolutePath(p);
  };
  EXPECT_TRUE(abs("/"));
  EXPECT_TRUE(abs("/Data"));
  EXPECT_FALSE(abs("Data/x"));
  EXPECT_FALSE(abs(""));
  EXPECT_FALSE(IsAbsolutePath(nullptr));

  char buffer[kApplicationPathBufferSize];
  GetApplicationFolderPath(buffer);
  const std::string folder = buffer;
  ASSERT_FALSE(folder.empty());
  EXPECT_EQ(folder.back(), '/');
  EXPECT_TRUE(std::filesystem::exists(folder + "foundation_tests"));
}

TEST(FileAttributes, WordReaders) {
  EXPECT_TRUE(AttributesReadable(0x1));
  EXPECT_TRUE(AttributesWritable(0x3));
  EXPECT_FALSE(AttributesWritable(0x1));
  EXPECT_TRUE(AttributesReadable(kAttrExtendedForm | 0x80));
  EXPECT_FALSE(AttributesWritable(kAttrExtendedForm | 0x2));
  EXPECT_TRUE(AttributesWritable(kAttrExtendedForm | 0x102));
}

// --- On disk ---

class FileIdentifierDiskTest : public ::testing::Test {
 protected:
  void SetUp() override { ClearShortcutCache(); }
  void TearDown() override { ClearShortcutCache(); }
  TempFolder dir;
};

TEST_F(FileIdentifierDiskTest, StatusCodes) {
  dir.MakeFolder("Data");
  dir.MakeFile("file.txt");
  EXPECT_EQ(TFolderIdentifier((dir / "Data").c_str()).GetStatus(), kStatusFolderExists);
  EXPECT_EQ(TFolderIdentifier((dir / "None").c_str()).GetStatus(), kStatusNotFound);
  EXPECT_EQ(TFolderIdentifier().GetStatus(), kStatusBadName);
  // A folder path ends with "/", which a file never matches.
  EXPECT_EQ(TFolderIdentifier((dir / "file.txt").c_str()).GetStatus(), kStatusNotFound);

  EXPECT_EQ(GetPathStatus((dir / "file.txt").c_str()), kStatusBadName);
  EXPECT_EQ(GetPathStatus((dir / "Data/").c_str()), kStatusFolderExists);
  EXPECT_EQ(GetPathStatus((dir / "Data").c_str()), kStatusFolderExists);
  EXPECT_EQ(GetPathStatus((dir / "None/").c_str()), kStatusNotFound);
  EXPECT_EQ(GetPathStatus("/"), kStatusFolderExists);
  EXPECT_EQ(GetPathStatus(""), kStatusNotFound);

  TFolderIdentifier data((dir / "Data").c_str());
  unsigned char sub[] = "\x03sub";
  EXPECT_EQ(data.EnterSubfolder(sub), kStatusNotFound);
  EXPECT_EQ(FolderPath(data), dir / "Data/sub/");
  dir.MakeFolder("Data/sub/deeper");
  unsigned char deeper[] = "\x06" "deeper";
  EXPECT_EQ(data.EnterSubfolder(deeper), noErr);
  dir.MakeFile("Data/sub/deeper/f");
  unsigned char f[] = "\x01" "f";
  EXPECT_EQ(data.EnterSubfolder(f), kStatusBadName);
}

TEST_F(FileIdentifierDiskTest, CreatePathMakesEveryMissingLevel) {
  dir.MakeFolder("A");
  TFolderIdentifier f;
  EXPECT_TRUE(f.CreatePath((dir / "A/B/C").c_str()));
  EXPECT_EQ(FolderPath(f), dir / "A/B/C/");
  EXPECT_TRUE(std::filesystem::is_directory(dir / "A/B/C"));
  EXPECT_TRUE(f.CreatePath((dir / "A/B/C/").c_str()));  // already there

  dir.MakeFile("A/file");
  EXPECT_FALSE(f.CreatePath((dir / "A/file/X").c_str()));
  EXPECT_FALSE(f.IsValid());
  EXPECT_FALSE(f.CreatePath("relative/never/found"));
  EXPECT_FALSE(f.IsValid());
}

TEST_F(FileIdentifierDiskTest, CreateAndDeleteOnDisk) {
  TFolderIdentifier f((dir / "X/Y/Z").c_str());
  EXPECT_FALSE(f.ExistsOnDisk());
  EXPECT_TRUE(f.CreateOnDisk());
  EXPECT_TRUE(f.ExistsOnDisk());
  EXPECT_TRUE(f.CreateOnDisk());
  EXPECT_FALSE(TFolderIdentifier().CreateOnDisk());

  TFolderIdentifier y((dir / "X/Y").c_str());
  EXPECT_FALSE(y.DeleteOnDisk());  // not empty
  EXPECT_TRUE(f.DeleteOnDisk());
  EXPECT_FALSE(f.ExistsOnDisk());
  EXPECT_FALSE(f.DeleteOnDisk());
  EXPECT_TRUE(y.DeleteOnDisk());

  dir.MakeFile("plain");
  EXPECT_FALSE(TFolderIdentifier((dir / "plain").c_str()).CreateOnDisk());  // a file is no folder
}

TEST_F(FileIdentifierDiskTest, AttributeWords) {
  dir.MakeFile("normal.txt");
  dir.MakeFile(".hidden");
  dir.MakeFolder("folder");
  const struct {
    std::string path;
    uint32_t word;
  } cases[] = {
      {dir / "normal.txt", 0x3},
      {dir / ".hidden", 0x1 | 0x2 | 0x8 | 0x80 | 0x100},
      {dir / "folder", 0x1 | 0x2 | 0x80 | 0x100},
  };
  for (const auto& c : cases) {
    uint32_t word = 0;
    EXPECT_TRUE(TFileIdentifier(c.path.c_str()).GetAttributes(word)) << c.path;
    EXPECT_EQ(word, c.word) << c.path;
  }
  uint32_t word = 0;
  EXPECT_TRUE(TFolderIdentifier((dir / "folder").c_str()).GetAttributes(word));
  EXPECT_EQ(word, 0x1u | 0x2 | 0x80 | 0x100);
  EXPECT_FALSE(TFileIdentifier((dir / "none").c_str()).GetAttributes(word));
  EXPECT_FALSE(TFileIdentifier((dir / "none").c_str()).IsReadOnly());
  EXPECT_FALSE(TFileIdentifier((dir / "normal.txt").c_str()).IsReadOnly());
}

TEST_F(FileIdentifierDiskTest, ReadOnlyFilesAndFolders) {
  dir.MakeFile("ro.txt");
  dir.MakeFolder("ro");
  ScopedUnprivilegedUser unprivileged(dir);
  ASSERT_EQ(::chmod((dir / "ro.txt").c_str(), 0444), 0);
  ASSERT_EQ(::chmod((dir / "ro").c_str(), 0555), 0);
  uint32_t word = 0;
  TFileIdentifier file((dir / "ro.txt").c_str());
  EXPECT_TRUE(file.GetAttributes(word));
  EXPECT_EQ(word, 0x81u);
  EXPECT_TRUE(file.IsReadOnly());
  TFolderIdentifier folder((dir / "ro").c_str());
  EXPECT_TRUE(folder.IsReadOnly());
  EXPECT_FALSE(folder.DeleteOnDisk());
  EXPECT_TRUE(folder.ExistsOnDisk());
}

TEST_F(FileIdentifierDiskTest, FilesOnDisk) {
  dir.MakeFile("a.txt", "12345");
  dir.MakeFile("taken.txt", "keep");
  dir.MakeFolder("folder");
  TFileIdentifier a((dir / "a.txt").c_str());
  EXPECT_TRUE(a.Exists());
  EXPECT_EQ(a.GetSize(), 5u);
  EXPECT_FALSE(TFileIdentifier((dir / "folder").c_str()).Exists());
  EXPECT_FALSE(TFileIdentifier((dir / "none").c_str()).Exists());
  EXPECT_EQ(TFileIdentifier((dir / "none").c_str()).GetSize(), 0u);
  EXPECT_FALSE(TFileIdentifier("/").Exists());

  EXPECT_FALSE(a.Rename("taken.txt"));  // an existing file is never replaced
  EXPECT_EQ(FullPath(a), dir / "a.txt");
  EXPECT_TRUE(a.Rename("b.txt"));
  EXPECT_EQ(FullPath(a), dir / "b.txt");
  EXPECT_TRUE(a.Exists());
  EXPECT_FALSE(a.Rename(nullptr));
  EXPECT_TRUE(a.DeleteFile());
  EXPECT_FALSE(a.Exists());
  EXPECT_FALSE(a.DeleteFile());
  EXPECT_FALSE(TFileIdentifier().DeleteFile());
}

TEST_F(FileIdentifierDiskTest, TempFilesAreCreatedWithTheirExtension) {
  const char* saved = std::getenv("TMPDIR");
  const std::string savedText = saved ? saved : "";
  ::setenv("TMPDIR", dir.Path().c_str(), 1);
  TFileIdentifier a, b;
  EXPECT_TRUE(a.MakeTempFile("pdf"));
  EXPECT_TRUE(b.MakeTempFile("pdf"));
  if (saved) ::setenv("TMPDIR", savedText.c_str(), 1); else ::unsetenv("TMPDIR");
  EXPECT_NE(FullPath(a), FullPath(b));
  EXPECT_EQ(Get(a, &TFileIdentifier::GetFolderPath), dir.Path() + "/");
  EXPECT_EQ(Get(a, &TFileIdentifier::GetExtension), "pdf");
  EXPECT_EQ(std::string(a.GetFileNameCStr()).rfind("TEMP_PLANORA_FILE", 0), 0u);
  EXPECT_TRUE(a.Exists());
  EXPECT_EQ(a.GetSize(), 0u);
  EXPECT_FALSE(a.MakeTempFile(nullptr));
}

TEST_F(FileIdentifierDiskTest, ResolvingThroughALinkedFolder) {
  dir.MakeFolder("Projects");
  dir.MakeFolder("Archive/Plans");
  dir.MakeFile("Archive/Plans/A.txt");
  dir.MakeLink("Projects/Plans", dir / "Archive/Plans");

  TFolderIdentifier projects((dir / "Projects").c_str());
  TFolderIdentifier plans;
  bool wasShortcut = false;
  EXPECT_TRUE(plans.SetToChildResolvingShortcut(projects, "Plans.lnk", wasShortcut));
  EXPECT_TRUE(wasShortcut);
  EXPECT_EQ(FolderPath(plans), dir / "Archive/Plans/");
  EXPECT_TRUE(plans.SetToChildResolvingShortcut(projects, "Other", wasShortcut));
  EXPECT_FALSE(wasShortcut);
  EXPECT_EQ(FolderPath(plans), dir / "Projects/Other/");
  EXPECT_TRUE(plans.SetToChildResolvingShortcut(projects, "", wasShortcut));  // exists
  EXPECT_EQ(FolderPath(plans), dir / "Projects/");
  EXPECT_FALSE(plans.SetToChildResolvingShortcut(TFolderIdentifier(), "x", wasShortcut));

  TFileIdentifier file;
  EXPECT_TRUE(file.SetFullPath((dir / "Projects/Plans/A.txt").c_str(), true));
  EXPECT_EQ(FullPath(file), dir / "Archive/Plans/A.txt");
  EXPECT_EQ(Get(file, &TFileIdentifier::GetFolderPath), dir / "Archive/Plans/");
  EXPECT_TRUE(file.Exists());

  TFileIdentifier unresolved((dir / "Projects/Plans/A.txt").c_str());
  EXPECT_EQ(FullPath(unresolved), dir / "Projects/Plans/A.txt");
  EXPECT_TRUE(unresolved.ResolveFullPathShortcuts());
  EXPECT_EQ(FullPath(unresolved), dir / "Archive/Plans/A.txt");
}

TEST_F(FileIdentifierDiskTest, ResolveIfShortcut) {
  dir.MakeFolder("folder");
  dir.MakeFile("target.txt");
  dir.MakeLink("file.lnk", "target.txt");
  dir.MakeLink("folder.LNK", "folder");
  dir.MakeLink("dangling.lnk", "none");
  dir.MakeFile("plain.lnk");
  const struct {
    const char* name;
    bool result;
    std::string after;
  } cases[] = {
      {"file.lnk", true, dir / "target.txt"},
      {"folder.LNK", false, dir / "folder.LNK"},
      {"dangling.lnk", false, dir / "dangling.lnk"},
      {"plain.lnk", true, dir / "plain.lnk"},
      {"target.txt", true, dir / "target.txt"},
  };
  for (const auto& c : cases) {
    TFileIdentifier f((dir / c.name).c_str());
    EXPECT_EQ(f.ResolveIfShortcut(), c.result) << c.name;
    EXPECT_EQ(FullPath(f), c.after) << c.name;
  }
}

TEST_F(FileIdentifierDiskTest, VolumeRootIsAFolderAboveThePath) {
  dir.MakeFolder("a/b");
  TXString root;
  TFolderIdentifier((dir / "a/b/not-yet").c_str()).GetVolumeRoot(root);
  const std::string r = Text(root);
  ASSERT_FALSE(r.empty());
  EXPECT_EQ(r.back(), '/');
  EXPECT_EQ((dir / "a/b/").rfind(r, 0), 0u);
  EXPECT_EQ(Get(TFolderIdentifier("/"), &TFolderIdentifier::GetVolumeRoot), "/");
}

TEST_F(FileIdentifierDiskTest, FreeSpaceOfAFolderAndOfNothing) {
  uint64_t bytes = 0;
  EXPECT_TRUE(TFolderIdentifier(dir.Path().c_str()).GetFreeSpace(bytes));
  EXPECT_GT(bytes, 0u);
  EXPECT_FALSE(TFolderIdentifier((dir / "missing").c_str()).GetFreeSpace(bytes));
  EXPECT_FALSE(TFolderIdentifier().GetFreeSpace(bytes));
}

// --- Folder walks ---

struct WalkLog {
  std::vector<std::string> seen;
  std::string stopAt;  // the name whose visit answers `answer`
  short answer = 0;
};

std::string LastName(const std::string& path) {
  std::string p = path;
  if (p.size() > 1 && p.back() == '/') p.pop_back();
  return p.substr(p.rfind('/') + 1);
}

short LogFile(const TFileIdentifier& file, OSType type, void* userData) {
  auto* log = static_cast<WalkLog*>(userData);
  EXPECT_EQ(type, kAnyFileType);
  const std::string name = file.GetFileNameCStr();
  log->seen.push_back(name);
  return name == log->stopAt ? log->answer : 0;
}

short LogFolder(const TFolderIdentifier& folder, void* userData) {
  auto* log = static_cast<WalkLog*>(userData);
  const std::string name = LastName(folder.GetPathCStr());
  log->seen.push_back(name);
  return name == log->stopAt ? log->answer : 4;
}

class FolderWalkTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dir.MakeFolder("x/y");
    dir.MakeFolder("z");
    dir.MakeFile("a.txt");
    dir.MakeFile("b.txt");
    dir.MakeFile("x/c.txt");
    dir.MakeFile("x/y/d.txt");
    dir.MakeFile("z/e.txt");
    top.SetPath(dir.Path().c_str());
  }
  TempFolder dir;
  TFolderIdentifier top;
};

TEST_F(FolderWalkTest, FileWalkResults) {
  const struct {
    bool recurse;
    const char* stopAt;
    short answer;
    short result;
    std::vector<std::string> seen;
  } cases[] = {
      {false, "", 0, 4, {"a.txt", "b.txt"}},
      {true, "", 0, 4, {"a.txt", "b.txt", "c.txt", "d.txt", "e.txt"}},
      {true, "a.txt", 7, 2, {"a.txt"}},
      {true, "a.txt", -1, 2, {"a.txt"}},
      {true, "b.txt", 1, 1, {"a.txt", "b.txt"}},
      {true, "c.txt", 3, 3, {"a.txt", "b.txt", "c.txt"}},  // a 3 from a sub-walk ends the walk
      {true, "d.txt", 2, 2, {"a.txt", "b.txt", "c.txt", "d.txt"}},
      {true, "c.txt", 4, 4, {"a.txt", "b.txt", "c.txt", "d.txt", "e.txt"}},
  };
  for (const auto& c : cases) {
    WalkLog log;
    log.stopAt = c.stopAt;
    log.answer = c.answer;
    EXPECT_EQ(top.ForEachFile(LogFile, c.recurse, &log), c.result) << c.stopAt << " " << c.answer;
    EXPECT_EQ(log.seen, c.seen) << c.stopAt << " " << c.answer;
  }
}

TEST_F(FolderWalkTest, FolderWalkResults) {
  const struct {
    bool recurse;
    const char* stopAt;
    short answer;
    short result;
    std::vector<std::string> seen;
  } cases[] = {
      {false, "", 0, 4, {"x", "z"}},
      {true, "", 0, 4, {"x", "y", "z"}},
      {true, "x", 7, 2, {"x"}},
      {true, "x", 3, 3, {"x"}},
      {true, "y", 3, 4, {"x", "y", "z"}},  // a 3 from a sub-walk lets the walk go on
      {true, "y", 1, 1, {"x", "y"}},
      {true, "y", 9, 2, {"x", "y"}},
      {true, "x", 0, 4, {"x", "y", "z"}},
  };
  for (const auto& c : cases) {
    WalkLog log;
    log.stopAt = c.stopAt;
    log.answer = c.answer;
    EXPECT_EQ(top.ForEachFolder(LogFolder, c.recurse, &log), c.result) << c.stopAt << " " << c.answer;
    EXPECT_EQ(log.seen, c.seen) << c.stopAt << " " << c.answer;
  }
}

TEST_F(FolderWalkTest, WalksOfNothing) {
  WalkLog log;
  EXPECT_EQ(TFolderIdentifier().ForEachFile(LogFile, true, &log), 3);
  EXPECT_EQ(TFolderIdentifier("").ForEachFolder(LogFolder, true, &log), 3);
  EXPECT_EQ(TFolderIdentifier((dir / "none").c_str()).ForEachFile(LogFile, true, &log), 4);
  dir.MakeFolder("empty");
  EXPECT_EQ(TFolderIdentifier((dir / "empty").c_str()).ForEachFolder(LogFolder, true, &log), 4);
  EXPECT_TRUE(log.seen.empty());
}

TEST_F(FolderWalkTest, LinksBackToAWalkedFolderEnd) {
  dir.MakeLink("x/up", dir.Path());
  dir.MakeLink("x/y/again", "..");
  WalkLog files;
  EXPECT_EQ(top.ForEachFile(LogFile, true, &files), 4);
  EXPECT_EQ(files.seen, (std::vector<std::string>{"a.txt", "b.txt", "c.txt", "d.txt", "e.txt"}));
  WalkLog folders;
  EXPECT_EQ(top.ForEachFolder(LogFolder, true, &folders), 4);
  EXPECT_EQ(folders.seen, (std::vector<std::string>{"x", "up", "y", "again", "z"}));
}

// --- The desktop ---

TEST_F(FileIdentifierDiskTest, DesktopOpenerReceivesThePathAsOneArgument) {
  dir.MakeFile("opener",
               "#!/bin/sh\nprintf '%s' \"$1\" > \"$(dirname \"$0\")/out.tmp\"\n"
               "mv \"$(dirname \"$0\")/out.tmp\" \"$(dirname \"$0\")/out\"\n");
  ASSERT_EQ(::chmod((dir / "opener").c_str(), 0755), 0);
  dir.MakeFolder("My \"Plans\"");
  dir.MakeFile("My \"Plans\"/a b;c.pnx");
  hostfs::SetDesktopOpenerForTesting(dir / "opener");
  auto waitOut = [&] {
    for (int i = 0; i < 3000 && !std::filesystem::exists(dir / "out"); ++i)
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    std::ifstream in(dir / "out");
    std::stringstream s;
    s << in.rdbuf();
    std::filesystem::remove(dir / "out");
    return s.str();
  };
  TFileIdentifier file((dir / "My \"Plans\"/a b;c.pnx").c_str());
  ASSERT_TRUE(file.OpenWithShell());
  EXPECT_EQ(waitOut(), dir / "My \"Plans\"/a b;c.pnx");
  ASSERT_TRUE(file.RevealInExplorer());
  EXPECT_EQ(waitOut(), dir / "My \"Plans\"/");
  ASSERT_TRUE(TFolderIdentifier((dir / "My \"Plans\"").c_str()).RevealInExplorer());
  EXPECT_EQ(waitOut(), dir / "My \"Plans\"/");
  hostfs::SetDesktopOpenerForTesting("");
  EXPECT_FALSE(TFileIdentifier().OpenWithShell());
  EXPECT_FALSE(TFolderIdentifier().RevealInExplorer());
}

TEST(FileType, CopiesMemberByMember) {
  TFileType t;
  EXPECT_EQ(t.fFilterPatterns.fLength, 0u);
  t.fDefaultExtension = "pnx";
  t.fFilterPatterns = "*.pnx";
  t.fDescription = "Plans";
  TFileType copy(t);
  EXPECT_STREQ(copy.fDefaultExtension.fText, "pnx");
  EXPECT_STREQ(copy.fFilterPatterns.fText, "*.pnx");
  EXPECT_STREQ(copy.fDescription.fText, "Plans");
}

}  // namespace

#include "ui/dialogs/RawOsFile.h"

namespace {

TEST_F(FileIdentifierDiskTest, RawFileOpensTheIdentifiersFullPath) {
  TFileIdentifier id((dir / "raw.bin").c_str());
  TRawOsFile file;
  ASSERT_TRUE(file.Open(id, true, true, false, true));
  EXPECT_TRUE(file.WriteAt(0, 3, "abc"));
  EXPECT_TRUE(file.Close());
  EXPECT_EQ(id.GetSize(), 3u);
  EXPECT_FALSE(file.Open(TFileIdentifier(), true, false, false, false));
}

}  // namespace
