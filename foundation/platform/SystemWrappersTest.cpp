#include "foundation/platform/SystemWrappers.h"

#include "foundation/files/FileIdentifier.h"
#include "foundation/files/testing/TempFolder.h"
#include "host/system/SystemLocale.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cfloat>
#include <cstring>
#include <fstream>
#include <string>

namespace {

void Touch(const std::string& path, const std::string& text = "x") { std::ofstream(path) << text; }

TEST(SystemWrappers, CaseConversionKeepsDoubleByteCharactersWhole) {
  char text[] = "Wall 12 Abc";
  LowerCaseBuffer(text, 9);  // the last two stay
  EXPECT_STREQ(text, "wall 12 abc");
  UpperCaseBuffer(text, 4);
  EXPECT_STREQ(text, "WALL 12 abc");

  SetSystemDefaultLocaleId(kJapaneseLocaleId);
  SetSystemLocaleFlags();
  // 0x82 0x61 is a double-byte character whose trail byte is a lower-case "a".
  char mixed[] = "a\x82\x61z";
  UpperCaseBuffer(mixed, 4);
  EXPECT_STREQ(mixed, "A\x82\x61Z");
  SetSystemDefaultLocaleId(kWesternLocaleId);
  SetSystemLocaleFlags();
  char western[] = "a\x82\x61z";
  UpperCaseBuffer(western, 4);
  EXPECT_STREQ(western, "A\x82\x41Z");
}

TEST(SystemWrappers, FileAndFolderTestsUseTheWholePath) {
  TempFolder folder;
  const std::string file = folder.Path() + "/plan.txt";
  Touch(file);
  struct Case {
    std::string path;
    bool file, folder;
  } cases[] = {
      {file, true, false},
      {folder.Path(), false, true},
      {folder.Path() + "/", false, true},  // a trailing separator
      {folder.Path() + "/missing", false, false},
      {folder.Path() + "/*.txt", true, false},  // the first entry that fits
      {folder.Path() + "/*.doc", false, false},
      {"/", false, false},  // shorter than two characters
      {"", false, false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(FileExists(c.path.c_str()), c.file) << c.path;
    EXPECT_EQ(FolderExists(c.path.c_str()), c.folder) << c.path;
  }
  EXPECT_FALSE(FileExists(nullptr));

  // A path longer than 259 characters is tested whole, not a cut copy of it.
  std::string deep = folder.Path();
  while (deep.size() < 200) {
    deep += "/abcdefghij";
    ASSERT_EQ(::mkdir(deep.c_str(), 0755), 0);
  }
  const std::string longFile = deep + "/" + std::string(259 - deep.size() + 1, 'a') + "-tail.txt";
  ASSERT_GT(longFile.size(), 259u);
  Touch(longFile.substr(0, 259));  // what a cut path would find
  EXPECT_FALSE(FileExists(longFile.c_str()));
  Touch(longFile);
  EXPECT_TRUE(FileExists(longFile.c_str()));
  EXPECT_FALSE(FolderExists(longFile.c_str()));
}

TEST(SystemWrappers, ShortcutsTimesAndRawFiles) {
  TempFolder folder;
  const std::string file = folder.Path() + "/plan.txt";
  Touch(file, "0123456789");
  TFileIdentifier target(file.c_str()), link((folder.Path() + "/plan link").c_str());
  ASSERT_TRUE(CreateShortcut(target, link));
  char buffer[PATH_MAX] = {};
  ASSERT_GT(::readlink((folder.Path() + "/plan link").c_str(), buffer, sizeof buffer - 1), 0);
  EXPECT_EQ(std::string(buffer), file);
  EXPECT_FALSE(CreateShortcut(target, link));  // the link exists already

  int year = 0, month = 0, day = 0, hour = -1, minute = -1, second = -1;
  ASSERT_TRUE(GetFileModificationTime(file.c_str(), &year, &month, &day, &hour, &minute, &second));
  EXPECT_GE(year, 2020);
  EXPECT_TRUE(month >= 1 && month <= 12 && day >= 1 && day <= 31 && hour >= 0 && minute >= 0 && second >= 0);
  EXPECT_FALSE(GetFileModificationTime((folder.Path() + "/missing").c_str(), &year, &month, &day, &hour, &minute,
                                       &second));

  const int fd = ::open(file.c_str(), O_RDONLY);
  ASSERT_GE(fd, 0);
  EXPECT_EQ(GetFileSizeOf(fd), 10);
  char bytes[8] = {};
  long read = 0;
  ASSERT_TRUE(ReadFileAt(fd, bytes, 6, 8, &read));
  EXPECT_EQ(read, 4);
  EXPECT_EQ(std::string(bytes, 4), "6789");
  EXPECT_FALSE(ReadFileAt(fd, bytes, -1, 2, &read));
  EXPECT_TRUE(CloseFileHandle(fd));
  EXPECT_FALSE(CloseFileHandle(-1));
  EXPECT_TRUE(DeleteFileByPath(file.c_str()));
  EXPECT_FALSE(DeleteFileByPath(file.c_str()));
}

std::string gOpened;
int gAsked = 0;

TEST(SystemWrappers, ShellOpenAsksBeforeRunningProgramsAndLaunchers) {
  TempFolder folder;
  const std::string doc = folder.Path() + "/plan; rm -rf x.txt";
  const std::string program = folder.Path() + "/tool.sh";
  const std::string launcher = folder.Path() + "/Tool.Desktop";
  Touch(doc);
  Touch(program, "#!/bin/sh\n");
  ::chmod(program.c_str(), 0755);
  Touch(launcher);
  SystemWrapperHooks().openWithDesktop = [](const std::string& p) {
    gOpened = p;
    return true;
  };
  gOpened.clear();
  EXPECT_TRUE(ShellOpen(doc.c_str()));
  EXPECT_EQ(gOpened, doc);  // handed over as one argument, as it stands

  gOpened.clear();
  EXPECT_FALSE(ShellOpen(program.c_str()));  // no question installed: refused
  EXPECT_FALSE(ShellOpen(launcher.c_str()));
  EXPECT_TRUE(gOpened.empty());
  SystemWrapperHooks().confirmOpenProgram = [](const std::string&) {
    ++gAsked;
    return gAsked == 1;
  };
  gAsked = 0;
  EXPECT_TRUE(ShellOpen(program.c_str()));  // the user agrees
  EXPECT_FALSE(ShellOpen(launcher.c_str()));  // the user refuses
  EXPECT_EQ(gAsked, 2);
  EXPECT_EQ(gOpened, program);
  EXPECT_FALSE(ShellOpen((folder.Path() + "/missing.txt").c_str()));
  EXPECT_TRUE(ShellOpenFile(TFileIdentifier(doc.c_str())));
  SystemWrapperHooks() = TSystemWrapperHooks{};
}

TEST(SystemWrappers, LibrariesClampsAndForwards) {
  EXPECT_EQ(ClampToFloatRange(1e39), double(FLT_MAX));
  EXPECT_EQ(ClampToFloatRange(-1e39), -double(FLT_MAX));
  EXPECT_EQ(ClampToFloatRange(2.5), 2.5);

  TLibrary lib;
  EXPECT_EQ(lib.GetProc("cos"), nullptr);
  ASSERT_TRUE(lib.Load("libm.so.6"));
  auto cosine = reinterpret_cast<double (*)(double)>(lib.GetProc("cos"));
  ASSERT_NE(cosine, nullptr);
  EXPECT_EQ(cosine(0.0), 1.0);
  EXPECT_FALSE(lib.Load("libplanora-missing.so"));
  EXPECT_FALSE(lib.IsLoaded());
  EXPECT_TRUE(lib.Free());

  EXPECT_EQ(ReturnMinusOne(), -1);
  EXPECT_TRUE(EqualCStringStr255("Wall", reinterpret_cast<ConstStr255Param>("\4Wall")));
  EXPECT_FALSE(EqualCStringStr255("Wal", reinterpret_cast<ConstStr255Param>("\4Wall")));

  static int quits = 0;
  SystemWrapperHooks().quitRoutine = [] {
    ++quits;
    return false;
  };
  ResetQuitOnce();
  EXPECT_FALSE(QuitOnce());
  EXPECT_FALSE(QuitOnce());
  EXPECT_EQ(quits, 1);
  ResetQuitOnce();

  static short arranged = 0;
  SystemWrapperHooks().arrangeDocumentWindows = [](short kind) { arranged = kind; };
  ArrangeDocumentWindows(4);
  EXPECT_EQ(arranged, 0);
  ArrangeDocumentWindows(kArrangeCascade);
  EXPECT_EQ(arranged, kArrangeCascade);
  SystemWrapperHooks() = TSystemWrapperHooks{};
  char name[8] = "x";
  EXPECT_FALSE(GetWindowClassName(nullptr, name, 8));
  EXPECT_STREQ(name, "");
}

}  // namespace
