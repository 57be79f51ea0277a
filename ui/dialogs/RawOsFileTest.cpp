#include "ui/dialogs/RawOsFile.h"

#include <gtest/gtest.h>

#include <stdlib.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

namespace {

class RawOsFileTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string pattern = std::filesystem::temp_directory_path().string() + "/planora-raw-XXXXXX";
    ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
    root = pattern + "/";
  }
  void TearDown() override {
    std::error_code ec;
    std::filesystem::remove_all(root, ec);
  }
  std::string Read(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
  }
  std::string root;
};

TEST_F(RawOsFileTest, OpeningAMissingFileForReadingMakesItEmpty) {
  TRawOsFile file;
  EXPECT_FALSE(file.IsOpen());
  ASSERT_TRUE(file.Open((root + "new").c_str(), true, false, false, false));
  EXPECT_TRUE(file.IsOpen());
  uint32_t size = 7;
  EXPECT_TRUE(file.GetSize(size));
  EXPECT_EQ(size, 0u);
  EXPECT_TRUE(std::filesystem::exists(root + "new"));
  char buffer[4];
  uint32_t done = 9;
  EXPECT_TRUE(file.ReadAt(0, 4, buffer, &done));
  EXPECT_EQ(done, 0u);
  EXPECT_FALSE(file.WriteAt(0, 1, "x"));  // opened for reading only
  EXPECT_TRUE(file.Close());
  EXPECT_FALSE(file.Close());
  EXPECT_FALSE(file.IsOpen());
}

TEST_F(RawOsFileTest, ReadsAndWritesAtPositions) {
  const std::string path = root + "data";
  {
    TRawOsFile file;
    ASSERT_TRUE(file.Open(path.c_str(), true, true, true, true));
    EXPECT_TRUE(file.WriteAt(0, 6, "abcdef"));
    EXPECT_TRUE(file.WriteAt(2, 2, "XY"));
    char buffer[8] = {};
    uint32_t done = 0;
    EXPECT_TRUE(file.ReadAt(1, 8, buffer, &done));
    EXPECT_EQ(done, 5u);
    EXPECT_EQ(std::string(buffer, done), "bXYef");
    EXPECT_TRUE(file.ReadAt(0, 2, buffer, nullptr));
    uint32_t length = 0;
    EXPECT_TRUE(file.GetLength(length));
    EXPECT_EQ(length, 6u);
    // The destructor closes the file.
  }
  EXPECT_EQ(Read(path), "abXYef");

  TRawOsFile keep;
  ASSERT_TRUE(keep.Open(path.c_str(), true, true, false, false));  // existing contents kept
  uint32_t size = 0;
  EXPECT_TRUE(keep.GetSize(size));
  EXPECT_EQ(size, 6u);
  ASSERT_TRUE(keep.Open(path.c_str(), false, true, false, true));  // reopening closes first; create empties
  EXPECT_TRUE(keep.GetSize(size));
  EXPECT_EQ(size, 0u);
}

TEST_F(RawOsFileTest, ReadersShareAndWritersShareWithNoOne) {
  const std::string path = root + "shared";
  TRawOsFile r1, r2, w;
  ASSERT_TRUE(r1.Open(path.c_str(), true, false, false, false));
  EXPECT_TRUE(r2.Open(path.c_str(), true, false, false, false));
  EXPECT_FALSE(w.Open(path.c_str(), true, true, false, false));
  r1.Close();
  r2.Close();
  ASSERT_TRUE(w.Open(path.c_str(), true, true, false, false));
  EXPECT_FALSE(r1.Open(path.c_str(), true, false, false, false));
}

TEST_F(RawOsFileTest, ClosedFilesRefuseEverything) {
  TRawOsFile file;
  uint32_t size = 0;
  char buffer[1];
  EXPECT_FALSE(file.GetSize(size));
  EXPECT_FALSE(file.ReadAt(0, 1, buffer, nullptr));
  EXPECT_FALSE(file.WriteAt(0, 1, "x"));
  EXPECT_FALSE(file.Open((root + "no/such/folder").c_str(), true, true, false, true));
  EXPECT_FALSE(file.Open(root.c_str(), true, false, false, false));  // a folder
  EXPECT_FALSE(file.Open(nullptr, true, false, false, false));
  EXPECT_FALSE(file.IsOpen());
}

TEST_F(RawOsFileTest, SizesFromFourGigabytesOnAreCapped) {
  const std::string path = root + "big";
  {
    std::ofstream create(path);
  }
  ASSERT_EQ(::truncate(path.c_str(), 0x100000005ll), 0);  // sparse
  TRawOsFile file;
  ASSERT_TRUE(file.Open(path.c_str(), true, false, true, false));
  uint32_t size = 0;
  EXPECT_TRUE(file.GetSize(size));
  EXPECT_EQ(size, 0xFFFFFFFFu);
}

}  // namespace
