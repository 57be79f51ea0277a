#include "host/system/FileSystem.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <thread>

namespace {

// A temporary folder with real files, removed at the end of the test.
class FileSystemTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string pattern = std::filesystem::temp_directory_path().string() + "/planora-fs-XXXXXX";
    ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
    root = std::filesystem::canonical(pattern).string() + "/";
  }
  void TearDown() override {
    ::chmod(root.c_str(), 0755);
    std::error_code ec;
    std::filesystem::remove_all(root, ec);
  }
  void Write(const std::string& rel, const std::string& text) {
    std::ofstream(root + rel, std::ios::binary) << text;
  }
  std::string Read(const std::string& rel) {
    std::ifstream in(root + rel, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
  }
  std::string root;
};

TEST(FileSystemText, WindowsCharactersRoundTripThroughUtf8) {
  std::string all;
  for (int c = 1; c < 256; ++c) all += char(c);
  const std::string sys = hostfs::ToSystemPath(all);
  EXPECT_EQ(hostfs::FromSystemPath(sys), all);
  EXPECT_EQ(hostfs::ToSystemPath("caf\xE9 \x80"), "caf\xC3\xA9 \xE2\x82\xAC");
}

TEST(FileSystemText, NamesOutsideTheCharacterSetBecomeQuestionMarks) {
  const struct {
    const char* utf8;
    const char* program;
  } cases[] = {
      {"\xE4\xB8\xAD.txt", "?.txt"},     // a character the set lacks
      {"a\xFF" "b", "a?b"},              // not UTF-8
      {"a\xC3", "a?"},                   // a cut sequence
      {"x\xC0\xAFy", "x??y"},            // an overlong "/" never becomes a separator
      {"\xF0\x9F\x98\x80", "?"},         // four bytes, one character
  };
  for (const auto& c : cases) EXPECT_EQ(hostfs::FromSystemPath(c.utf8), c.program) << c.utf8;
}

TEST_F(FileSystemTest, StatusOfFilesFoldersLinksAndMissingPaths) {
  Write("plain.txt", "12345");
  Write(".hidden", "");
  ASSERT_EQ(::mkdir((root + "dir").c_str(), 0755), 0);
  ASSERT_EQ(::symlink("dir", (root + "link").c_str()), 0);

  hostfs::PathStatus file = hostfs::GetPathStatus(root + "plain.txt");
  EXPECT_EQ(file.kind, hostfs::PathKind::kFile);
  EXPECT_TRUE(file.isRegular);
  EXPECT_TRUE(file.writable);
  EXPECT_FALSE(file.hidden);
  EXPECT_EQ(file.size, 5u);

  EXPECT_TRUE(hostfs::GetPathStatus(root + ".hidden").hidden);
  EXPECT_EQ(hostfs::GetPathStatus(root + "dir").kind, hostfs::PathKind::kFolder);
  EXPECT_EQ(hostfs::GetPathStatus(root + "dir/").kind, hostfs::PathKind::kFolder);

  hostfs::PathStatus followed = hostfs::GetPathStatus(root + "link");
  EXPECT_EQ(followed.kind, hostfs::PathKind::kFolder);
  EXPECT_FALSE(followed.isLink);
  hostfs::PathStatus link = hostfs::GetLinkStatus(root + "link");
  EXPECT_TRUE(link.isLink);

  EXPECT_EQ(hostfs::GetPathStatus(root + "none").kind, hostfs::PathKind::kMissing);
  EXPECT_EQ(hostfs::GetPathStatus(root + "plain.txt/below").kind, hostfs::PathKind::kMissing);
}

TEST_F(FileSystemTest, ReadLinkGivesTheRawTarget) {
  Write("f", "");
  ASSERT_EQ(::symlink("../elsewhere/x", (root + "rel").c_str()), 0);
  std::string target = "old";
  EXPECT_EQ(hostfs::ReadLink(root + "rel", target), 0);
  EXPECT_EQ(target, "../elsewhere/x");
  EXPECT_EQ(hostfs::ReadLink(root + "f", target), -1);
  EXPECT_EQ(target, "");
  EXPECT_EQ(hostfs::ReadLink(root + "missing", target), -1);
}

TEST_F(FileSystemTest, FolderOperationsAndListing) {
  EXPECT_EQ(hostfs::MakeFolder(root + "a"), 0);
  EXPECT_EQ(hostfs::MakeFolder(root + "a"), EEXIST);
  EXPECT_EQ(hostfs::MakeFolder(root + "x/y"), ENOENT);
  Write("a/one", "1");
  Write("a/caf\xC3\xA9", "2");
  ASSERT_EQ(::symlink(".", (root + "a/self").c_str()), 0);

  std::vector<hostfs::FolderEntry> entries;
  ASSERT_EQ(hostfs::ListFolder(root + "a/", entries), 0);
  std::map<std::string, bool> seen;
  for (auto& e : entries) seen[e.name] = e.isFolder;
  EXPECT_EQ(seen, (std::map<std::string, bool>{{"one", false}, {"caf\xE9", false}, {"self", true}}));
  EXPECT_EQ(hostfs::ListFolder(root + "none", entries), ENOENT);
  EXPECT_TRUE(entries.empty());

  EXPECT_EQ(hostfs::RemoveFolder(root + "a"), ENOTEMPTY);
  Write("a/keep", "k");
  EXPECT_EQ(hostfs::RenamePath(root + "a/one", root + "a/keep"), EEXIST);  // never replaced unasked
  EXPECT_EQ(Read("a/keep"), "k");
  EXPECT_EQ(hostfs::RenamePath(root + "a/one", root + "a/two"), 0);
  EXPECT_EQ(Read("a/two"), "1");
  EXPECT_EQ(hostfs::RemoveFile(root + "a/two"), 0);
  EXPECT_EQ(hostfs::RemoveFile(root + "a/two"), ENOENT);
}

TEST_F(FileSystemTest, MissingFoldersAreMadeWithTheirModeAndExistingOnesKept) {
  const mode_t mask = ::umask(0);
  ::umask(mask);
  ASSERT_TRUE(hostfs::MakePrivateFolders(root + "p/q/r"));
  for (const char* rel : {"p", "p/q", "p/q/r"}) {
    struct stat info {};
    ASSERT_EQ(::stat((root + rel).c_str(), &info), 0) << rel;
    EXPECT_EQ(info.st_mode & 0777, 0700u & ~mask) << rel;
  }
  ASSERT_EQ(::mkdir((root + "open").c_str(), 0755), 0);
  EXPECT_TRUE(hostfs::MakeFolders(root + "open", 0700));  // there already: left as it is
  struct stat info {};
  ASSERT_EQ(::stat((root + "open").c_str(), &info), 0);
  EXPECT_EQ(info.st_mode & 0777, 0755u & ~mask);
  Write("file", "x");
  EXPECT_FALSE(hostfs::MakePrivateFolders(root + "file"));      // a file in the way
  EXPECT_FALSE(hostfs::MakePrivateFolders(root + "file/below"));
  EXPECT_FALSE(hostfs::MakePrivateFolders(""));
}

TEST_F(FileSystemTest, TempFolderAndUniqueFiles) {
  const char* saved = std::getenv("TMPDIR");
  std::string savedText = saved ? saved : "";
  ::setenv("TMPDIR", root.c_str(), 1);
  EXPECT_EQ(hostfs::GetTempFolder(), root);
  ::setenv("TMPDIR", "relative", 1);
  EXPECT_EQ(hostfs::GetTempFolder(), "/tmp/");
  if (saved) ::setenv("TMPDIR", savedText.c_str(), 1); else ::unsetenv("TMPDIR");

  std::string a = hostfs::MakeUniqueFile(root, "TEMP_");
  std::string b = hostfs::MakeUniqueFile(root, "TEMP_");
  EXPECT_NE(a, b);
  EXPECT_EQ(a.rfind(root + "TEMP_", 0), 0u);
  EXPECT_EQ(hostfs::GetPathStatus(a).kind, hostfs::PathKind::kFile);
  EXPECT_EQ(hostfs::MakeUniqueFile(root + "none/", "TEMP_"), "");
  std::string c = hostfs::MakeUniqueFile(root, "TEMP_", ".pdf");
  EXPECT_EQ(c.size(), root.size() + 5 + 6 + 4);
  EXPECT_EQ(c.substr(c.size() - 4), ".pdf");
  EXPECT_EQ(hostfs::GetPathStatus(c).kind, hostfs::PathKind::kFile);
}

TEST(FileSystemApplication, ApplicationFolderHoldsTheRunningProgram) {
  std::string folder = hostfs::GetApplicationFolder();
  ASSERT_FALSE(folder.empty());
  EXPECT_EQ(folder.back(), '/');
  EXPECT_EQ(hostfs::GetPathStatus(folder + "host_tests").kind, hostfs::PathKind::kFile);
}

// A path full of shell syntax reaches the started program as one argument,
// unchanged.
TEST_F(FileSystemTest, SpawnPassesArgumentsWithoutAShell) {
  const std::string tricky = root + "it's \"a\" $(touch pwned); `x` & y.txt";
  Write("script", "#!/bin/sh\nprintf '%s' \"$1\" > \"$(dirname \"$0\")/out.tmp\"\n"
                  "mv \"$(dirname \"$0\")/out.tmp\" \"$(dirname \"$0\")/out\"\n");
  ASSERT_EQ(::chmod((root + "script").c_str(), 0755), 0);
  ASSERT_TRUE(hostfs::SpawnDetached({root + "script", tricky}));
  for (int i = 0; i < 3000 && !std::filesystem::exists(root + "out"); ++i)
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  EXPECT_EQ(Read("out"), hostfs::ToSystemPath(tricky));
  EXPECT_FALSE(std::filesystem::exists(root + "pwned"));
  EXPECT_FALSE(std::filesystem::exists("pwned"));

  EXPECT_FALSE(hostfs::SpawnDetached({}));
  EXPECT_FALSE(hostfs::SpawnDetached({root + "no-such-program"}));
}

// Descriptors the program holds, even inheritable ones, are not handed on.
TEST_F(FileSystemTest, SpawnedProgramsInheritNoFiles) {
  const int opened = ::open((root + "held").c_str(), O_RDWR | O_CREAT, 0644);
  ASSERT_GE(opened, 0);
  const int fd = ::dup2(opened, 77);  // inheritable
  ASSERT_EQ(fd, 77);
  ::close(opened);
  Write("script", "#!/bin/sh\nif [ -e /proc/$$/fd/77 ]; then r=held; else r=closed; fi\n"
                  "printf %s $r > \"$(dirname \"$0\")/out.tmp\"\n"
                  "mv \"$(dirname \"$0\")/out.tmp\" \"$(dirname \"$0\")/out\"\n");
  ASSERT_EQ(::chmod((root + "script").c_str(), 0755), 0);
  ASSERT_TRUE(hostfs::SpawnDetached({root + "script"}));
  for (int i = 0; i < 3000 && !std::filesystem::exists(root + "out"); ++i)
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  EXPECT_EQ(Read("out"), "closed");
  ::close(fd);
}

TEST_F(FileSystemTest, RevealShowsTheFolderThatHoldsAFile) {
  Write("opener", "#!/bin/sh\nprintf '%s' \"$1\" > \"$(dirname \"$0\")/out.tmp\"\n"
                  "mv \"$(dirname \"$0\")/out.tmp\" \"$(dirname \"$0\")/out\"\n");
  ASSERT_EQ(::chmod((root + "opener").c_str(), 0755), 0);
  Write("doc.txt", "");
  hostfs::SetDesktopOpenerForTesting(root + "opener");
  struct Case {
    bool reveal;
    std::string path, expected;
  } cases[] = {
      {true, root + "doc.txt", root},
      {true, root, root},
      {false, root + "doc.txt", root + "doc.txt"},
  };
  for (const Case& c : cases) {
    std::filesystem::remove(root + "out");
    ASSERT_TRUE(c.reveal ? hostfs::RevealInFileManager(c.path) : hostfs::OpenWithDesktop(c.path));
    for (int i = 0; i < 3000 && !std::filesystem::exists(root + "out"); ++i)
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    EXPECT_EQ(Read("out"), c.expected);
  }
  hostfs::SetDesktopOpenerForTesting("");
  EXPECT_FALSE(hostfs::OpenWithDesktop(""));
}

TEST_F(FileSystemTest, DescriptorsReadAndWriteAtOffsets) {
  const std::string path = root + "data";
  EXPECT_EQ(hostfs::OpenFileDescriptor(path, hostfs::kOpenRead), -1);
  int fd = hostfs::OpenFileDescriptor(path, hostfs::kOpenRead | hostfs::kOpenWrite | hostfs::kOpenCreate);
  ASSERT_GE(fd, 0);
  EXPECT_TRUE(hostfs::WriteFileAt(fd, 4, "abcd", 4));
  uint64_t size = 0;
  EXPECT_TRUE(hostfs::GetFileDescriptorSize(fd, size));
  EXPECT_EQ(size, 8u);
  char buffer[16] = {};
  EXPECT_EQ(hostfs::ReadFileAt(fd, 2, buffer, sizeof buffer), 6);
  EXPECT_EQ(std::string(buffer, 6), std::string("\0\0abcd", 6));
  EXPECT_EQ(hostfs::ReadFileAt(fd, 100, buffer, 4), 0);
  EXPECT_EQ(hostfs::CloseFileDescriptor(fd), 0);

  fd = hostfs::OpenFileDescriptor(path, hostfs::kOpenWrite | hostfs::kOpenCreate | hostfs::kOpenTruncate);
  ASSERT_GE(fd, 0);
  EXPECT_TRUE(hostfs::GetFileDescriptorSize(fd, size));
  EXPECT_EQ(size, 0u);
  EXPECT_EQ(hostfs::ReadFileAt(fd, 0, buffer, 1), -1);  // opened for writing only
  EXPECT_EQ(hostfs::CloseFileDescriptor(fd), 0);

  EXPECT_EQ(hostfs::OpenFileDescriptor(root, hostfs::kOpenRead), -1);  // a folder is no file
  EXPECT_FALSE(hostfs::WriteFileAt(-1, 0, "a", 1));
  EXPECT_EQ(hostfs::CloseFileDescriptor(-1), EBADF);
}

TEST_F(FileSystemTest, SharedAndExclusiveOpenings) {
  const std::string path = root + "locked";
  Write("locked", "contents");
  using namespace hostfs;
  const uint32_t reader = kOpenRead | kOpenCreate | kOpenShared;
  const uint32_t writer = kOpenRead | kOpenWrite | kOpenCreate | kOpenExclusive;
  int r1 = OpenFileDescriptor(path, reader);
  int r2 = OpenFileDescriptor(path, reader);
  ASSERT_GE(r1, 0);
  ASSERT_GE(r2, 0);  // readers share
  EXPECT_EQ(OpenFileDescriptor(path, writer | kOpenTruncate), -1);
  EXPECT_EQ(Read("locked"), "contents");  // a refused opening discards nothing
  CloseFileDescriptor(r1);
  CloseFileDescriptor(r2);

  int w = OpenFileDescriptor(path, writer | kOpenTruncate);
  ASSERT_GE(w, 0);
  EXPECT_EQ(Read("locked"), "");
  EXPECT_EQ(OpenFileDescriptor(path, reader), -1);
  EXPECT_EQ(OpenFileDescriptor(path, writer), -1);
  int plain = OpenFileDescriptor(path, kOpenRead);  // no lock asked: not excluded
  EXPECT_GE(plain, 0);
  CloseFileDescriptor(plain);
  CloseFileDescriptor(w);
  r1 = OpenFileDescriptor(path, reader);
  EXPECT_GE(r1, 0);
  CloseFileDescriptor(r1);
}

}  // namespace

TEST(FileSystemVolumes, AvailableBytesAndFolderSyncOfAnExistingFolder) {
  uint64_t bytes = 0;
  EXPECT_TRUE(hostfs::GetAvailableBytes(hostfs::GetTempFolder(), bytes));
  EXPECT_GT(bytes, 0u);
  EXPECT_FALSE(hostfs::GetAvailableBytes("/no/such/folder/anywhere", bytes));
  EXPECT_EQ(hostfs::SyncFolder(hostfs::GetTempFolder()), 0);
  EXPECT_NE(hostfs::SyncFolder("/no/such/folder/anywhere"), 0);
}
