#include "foundation/files/BufferedFile.h"

#include "foundation/files/testing/TempFolder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

std::string Contents(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

TEST(BufferedFile, WrittenBytesCountBeforeTheyReachTheDiskAndLandAtClose) {
  TempFolder folder;
  const TFileIdentifier id((folder / "ten.bin").c_str());
  TFile file(kFileCopyBufferSize);
  ASSERT_TRUE(file.OpenForWriting(id));
  ASSERT_TRUE(file.Write(10, "0123456789"));
  uint32_t length = 0;
  ASSERT_TRUE(file.GetLength(length));
  EXPECT_EQ(length, 10u);
  EXPECT_EQ(fs::file_size(folder / "ten.bin"), 0u);  // still in the window
  bool atEnd = false;
  ASSERT_TRUE(file.IsAtEnd(atEnd));
  EXPECT_TRUE(atEnd);
  ASSERT_TRUE(file.Close());
  EXPECT_EQ(Contents(folder / "ten.bin"), "0123456789");
  EXPECT_FALSE(file.IsOpen());
  EXPECT_TRUE(file.Close());  // closed already
}

TEST(BufferedFile, LinesEndInAnyOfTheUsualWays) {
  TempFolder folder;
  folder.MakeFile("t.txt", "one\ntwo\r\nthree\n\rfour\rfive");
  TFile file(48);
  ASSERT_TRUE(file.OpenForReading(TFileIdentifier((folder / "t.txt").c_str()), false));
  std::vector<std::string> lines;
  TXString line;
  for (bool atEnd = false; file.IsAtEnd(atEnd) && !atEnd;) {
    ASSERT_TRUE(file.ReadLine(line, true));
    lines.emplace_back(line.fText);
  }
  EXPECT_EQ(lines, (std::vector<std::string>{"one", "two", "three", "four", "five"}));
  ASSERT_TRUE(file.ReadLine(line, true));  // nothing left: an empty line
  EXPECT_EQ(line.fLength, 0);

  // Without consuming, the line end is the next byte.
  ASSERT_TRUE(file.Seek(0));
  ASSERT_TRUE(file.ReadLine(line, false));
  uint8_t byte = 0;
  ASSERT_TRUE(file.ReadByte(byte));
  EXPECT_EQ(byte, '\n');
  bool saw = false;
  ASSERT_TRUE(file.SkipLine(saw));  // "two\r\n"
  EXPECT_TRUE(saw);
  ASSERT_TRUE(file.ReadLine(line, false));
  EXPECT_STREQ(line.fText, "three");
}

TEST(BufferedFile, LinesLongerThanTheWindowAndPairsSplitAcrossWindows) {
  // With a 48-byte window, line ends fall on and across every window edge.
  std::string text;
  std::vector<std::string> expected;
  for (int i = 0; i < 60; ++i) {
    std::string line(size_t(i * 7 % 130), char('a' + i % 26));
    expected.push_back(line);
    text += line + (i % 3 == 0 ? "\r\n" : i % 3 == 1 ? "\n\r" : "\n");
  }
  TempFolder folder;
  folder.MakeFile("long.txt", text);
  TFile file(48);
  ASSERT_TRUE(file.OpenForReading(TFileIdentifier((folder / "long.txt").c_str()), false));
  std::vector<std::string> lines;
  TXString line;
  for (bool atEnd = false; file.IsAtEnd(atEnd) && !atEnd;) {
    ASSERT_TRUE(file.ReadLine(line, true));
    lines.emplace_back(line.fText, size_t(line.fLength));
  }
  EXPECT_EQ(lines, expected);
}

TEST(BufferedFile, SeekingStaysWithinTheLogicalEnd) {
  TempFolder folder;
  TFile file(64);
  ASSERT_TRUE(file.OpenReadWrite(TFileIdentifier((folder / "s.bin").c_str()), true, true));
  ASSERT_TRUE(file.Write(5, "abcde"));
  EXPECT_TRUE(file.Seek(5));
  EXPECT_FALSE(file.Seek(6));
  ASSERT_TRUE(file.Seek(3));
  EXPECT_FALSE(file.SkipBack(5));
  EXPECT_EQ(file.GetPosition(), 3u);
  EXPECT_TRUE(file.SkipBack(0));
  EXPECT_TRUE(file.Skip(2));
  EXPECT_EQ(file.GetPosition(), 5u);
  uint32_t remaining = 9;
  ASSERT_TRUE(file.BytesRemaining(remaining));
  EXPECT_EQ(remaining, 0u);
  uint8_t byte = 0;
  EXPECT_FALSE(file.ReadByte(byte));
  EXPECT_EQ(file.GetPosition(), 5u);
}

TEST(BufferedFile, LineEndsAndCStrings) {
  TempFolder folder;
  TFile file;
  ASSERT_TRUE(file.OpenForWriting(TFileIdentifier((folder / "e.txt").c_str())));
  for (short kind : {kLineEndCR, kLineEndCRLF, kLineEndLF, kLineEndCRLFToo}) EXPECT_TRUE(file.WriteLineEnd(kind));
  EXPECT_FALSE(file.WriteLineEnd(4));
  EXPECT_TRUE(file.WriteCString("ab", true));
  EXPECT_TRUE(file.WriteCString("c", false));
  ASSERT_TRUE(file.Close());
  EXPECT_EQ(Contents(folder / "e.txt"), std::string("\r\r\n\n\r\nab\0c", 10));
}

TEST(BufferedFile, ReadingAMissingFileMakesNoFileAndLeavesTheObjectClosed) {
  TempFolder folder;
  TFile file;
  EXPECT_FALSE(file.OpenForReading(TFileIdentifier((folder / "none.txt").c_str()), false));
  EXPECT_FALSE(fs::exists(folder / "none.txt"));
  EXPECT_FALSE(file.IsOpen());
  EXPECT_EQ(file.GetMode(), kFileClosed);
  EXPECT_FALSE(file.GetIdentifier().IsValid());
  EXPECT_FALSE(file.IsUsable());
  EXPECT_FALSE(file.Open(TFileIdentifier((folder / "x").c_str()), 4, false, true));
}

// Random reads, writes and seeks through windows of several sizes agree with
// the same operations on a string.
TEST(BufferedFile, WindowsOfEverySizeAgreeWithAPlainModel) {
  for (uint32_t capacity : {1u, 48u, 64u, 1000u, 65536u}) {
    TempFolder folder;
    const std::string path = folder / "m.bin";
    std::string initial;
    for (int i = 0; i < 3000; ++i) initial.push_back(char('a' + i % 26));
    folder.MakeFile("m.bin", initial);
    std::string model = initial;
    uint32_t position = 0;
    TFile file(capacity);
    ASSERT_TRUE(file.OpenReadWrite(TFileIdentifier(path.c_str()), true, false));
    std::mt19937 random(capacity);
    for (int step = 0; step < 400; ++step) {
      const int op = int(random() % 3);
      const uint32_t n = random() % 3 == 0 ? uint32_t(random() % 2500) : uint32_t(random() % 70);
      if (op == 0) {
        std::string got(n, '\0');
        const bool ok = file.Read(n, got.data());
        const bool fits = position + n <= model.size();
        ASSERT_EQ(ok, fits) << "capacity " << capacity << " step " << step;
        if (ok) {
          EXPECT_EQ(got, model.substr(position, n)) << "capacity " << capacity << " step " << step;
          position += n;
        }
      } else if (op == 1) {
        std::string text(n, char('A' + step % 26));
        ASSERT_TRUE(file.Write(n, text.data()));
        if (model.size() < position + n) model.resize(position + n);
        model.replace(position, n, text);
        position += n;
      } else {
        const uint32_t target = uint32_t(random() % (model.size() + 2));
        EXPECT_EQ(file.Seek(target), target <= model.size());
        if (target <= model.size()) position = target;
      }
      ASSERT_EQ(file.GetPosition(), position);
      uint32_t length = 0;
      ASSERT_TRUE(file.GetLength(length));
      ASSERT_EQ(length, model.size()) << "capacity " << capacity << " step " << step;
    }
    ASSERT_TRUE(file.Close());
    EXPECT_EQ(Contents(path), model) << "capacity " << capacity;
  }
}

TEST(BufferedFile, TheProgressCallbackHearsEveryTransfer) {
  TempFolder folder;
  std::vector<std::pair<uint32_t, uint32_t>> calls;
  TFile file(48);
  ASSERT_TRUE(file.OpenForWriting(TFileIdentifier((folder / "p.bin").c_str())));
  file.SetProgressCallback(
      [](uint32_t position, uint32_t count, uintptr_t data) {
        reinterpret_cast<std::vector<std::pair<uint32_t, uint32_t>>*>(data)->emplace_back(position, count);
      },
      reinterpret_cast<uintptr_t>(&calls));
  ASSERT_TRUE(file.Write(3, "abc"));
  ASSERT_TRUE(file.Write(100, std::string(100, 'x').data()));
  EXPECT_EQ(calls, (std::vector<std::pair<uint32_t, uint32_t>>{{3, 3}, {103, 100}}));
}

TEST(FileCopies, CopyToOpensTheSourceFirstAndLeavesTheDestinationAloneOnFailure) {
  TempFolder folder;
  folder.MakeFile("dest.txt", "keep me");
  const TFileIdentifier dest((folder / "dest.txt").c_str());
  // A source that cannot be opened: false, and the destination keeps its bytes.
  EXPECT_FALSE(TFileIdentifier((folder / "missing.txt").c_str()).CopyTo(dest, true));
  EXPECT_EQ(Contents(folder / "dest.txt"), "keep me");

  std::string big(200000 + 7, '\0');
  for (size_t i = 0; i < big.size(); ++i) big[i] = char(i * 7 + i / 300);
  folder.MakeFile("big.bin", big);
  const TFileIdentifier source((folder / "big.bin").c_str());
  EXPECT_FALSE(source.CopyTo(dest, false));  // exists, no overwrite
  EXPECT_EQ(Contents(folder / "dest.txt"), "keep me");
  EXPECT_TRUE(source.CopyTo(dest, true));
  EXPECT_EQ(Contents(folder / "dest.txt"), big);
  EXPECT_FALSE(source.CopyTo(source, true));  // onto itself
  EXPECT_EQ(Contents(folder / "big.bin"), big);

  folder.MakeFile("empty.bin", "");
  EXPECT_TRUE(TFileIdentifier((folder / "empty.bin").c_str()).CopyTo(TFileIdentifier((folder / "new.bin").c_str()), false));
  EXPECT_TRUE(fs::exists(folder / "new.bin"));
  EXPECT_EQ(fs::file_size(folder / "new.bin"), 0u);
  // No temporary files are left behind.
  int entries = 0;
  for (const auto& entry : fs::directory_iterator(folder.Path())) entries += entry.path().filename().string()[0] == '.';
  EXPECT_EQ(entries, 0);
}

TEST(FileCopies, FolderContentsKeepTheirPathsAndReplaceOnlyWhenAsked) {
  TempFolder folder;
  folder.MakeFolder("src/a/b");
  folder.MakeFile("src/top.txt", "top");
  folder.MakeFile("src/a/b/deep.txt", "deep");
  folder.MakeFolder("dst");
  folder.MakeFile("dst/top.txt", "old");
  const TFolderIdentifier src((folder / "src").c_str());
  const TFolderIdentifier dst((folder / "dst").c_str());

  int opened = 0, advanced = 0, closed = 0;
  CopyProgressHooks().open = [&](const std::string& title, int32_t maximum) {
    ++opened;
    EXPECT_EQ(title, "Copying");
    EXPECT_EQ(maximum, 2);
  };
  CopyProgressHooks().advance = [&](int32_t) { ++advanced; };
  CopyProgressHooks().close = [&] { ++closed; };
  EXPECT_TRUE(src.CopyFolderContents(dst, false, "Copying"));
  CopyProgressHooks() = TCopyProgressHooks();
  EXPECT_EQ(opened, 1);
  EXPECT_EQ(advanced, 2);
  EXPECT_EQ(closed, 1);
  EXPECT_EQ(Contents(folder / "dst/top.txt"), "old");
  EXPECT_EQ(Contents(folder / "dst/a/b/deep.txt"), "deep");
  EXPECT_TRUE(src.CopyFolderContents(dst, true, nullptr));
  EXPECT_EQ(Contents(folder / "dst/top.txt"), "top");

  EXPECT_TRUE(src.CopyFolderContents(src, true, nullptr));  // the same folder: nothing to do
  // Into a folder inside the source (existing or not yet made): refused.
  EXPECT_FALSE(src.CopyFolderContents(TFolderIdentifier((folder / "src/a").c_str()), true, nullptr));
  EXPECT_FALSE(src.CopyFolderContents(TFolderIdentifier((folder / "src/new/inner").c_str()), true, nullptr));
  EXPECT_FALSE(fs::exists(folder / "src/a/top.txt"));
  EXPECT_FALSE(fs::exists(folder / "src/new"));
}

}  // namespace
