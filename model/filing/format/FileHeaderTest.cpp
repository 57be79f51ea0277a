#include "model/filing/format/FileHeader.h"

#include "foundation/files/testing/TempFolder.h"
#include "foundation/memory/ByteAccess.h"
#include "foundation/platform/UserLog.h"
#include "foundation/platform/VersionNumber.h"
#include "foundation/platform/testing/LogLines.h"
#include "foundation/records/TaggedData.h"
#include "foundation/records/TaggedDataAccess.h"
#include "model/objects/ObjectLists.h"
#include "host/toolbox/MemoryManager.h"
#include "model/filing/BufferedWriter.h"
#include "model/filing/read/DocumentReadBuffer.h"
#include "model/filing/testing/MemoryRead.h"

#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <string>
#include <vector>

namespace {

uint32_t BE32(const std::vector<uint8_t>& b, size_t at) {
  return (uint32_t(b[at]) << 24) | (uint32_t(b[at + 1]) << 16) | (uint32_t(b[at + 2]) << 8) | b[at + 3];
}
uint16_t BE16(const std::vector<uint8_t>& b, size_t at) { return uint16_t((b[at] << 8) | b[at + 1]); }

std::vector<uint8_t> Written(const TFileHeader& h) {
  TMemoryBufferedWriter out;
  uint32_t counter = 10;
  EXPECT_TRUE(h.Write(out, counter));
  EXPECT_EQ(counter, 10u + 148u);
  return out.Bytes();
}

// The version bytes 70 to 72 of a header saved by version 5.2.1.
void SetVersion521(TFileHeader& h) {
  h.fMajor = 5;
  h.fMinor = 2;
  h.fMaintenance = 1;
}

std::string Creator(const TFileHeader& h) { return std::string(h.fCreatorText, strnlen(h.fCreatorText, 18)); }

// Reads a header through the document reader from bytes in memory.
int16_t ReadFrom(std::vector<uint8_t> bytes, TFileHeader& h, uint64_t* position = nullptr) {
  filingtesting::MemoryRead file(std::move(bytes));
  TDocumentReadBuffer reader(&file.state);
  reader.Seek(0);
  const int16_t result = h.Read(reader);
  if (position) *position = reader.Position();
  return result;
}

using logtesting::Logged;

}  // namespace

TEST(FileHeader, BuildForTheCurrentFormatWritesBigEndian) {
  TFileHeader h;
  h.Build(0, 0, false, 3, 0, "162");
  const TVersionNumber_WinOnly running;
  char expected[40];
  std::snprintf(expected, sizeof expected, "PN%d.%d.%d PN%d.%d.%d", running.Major(), running.Minor(),
                running.Maintenance(), running.Major(), running.Minor(), running.Maintenance());
  EXPECT_EQ(Creator(h), expected);
  EXPECT_EQ(std::string(h.fBuildText), "BUILD: " + std::to_string(running.Build()));

  const std::vector<uint8_t> b = Written(h);
  ASSERT_EQ(b.size(), 148u);
  EXPECT_EQ(BE32(b, 0), 2164u);
  EXPECT_EQ(BE32(b, 8), 148u);
  EXPECT_EQ(BE16(b, 12), 32);
  EXPECT_EQ(BE16(b, 46), 3);
  EXPECT_EQ(BE16(b, 54), 162);
  EXPECT_EQ(b[56], 1);
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(&b[58])), "Planora");
  EXPECT_EQ(b[70], running.Major());
  EXPECT_EQ(b[73], 32);
  EXPECT_EQ(b[74], StageIndexOfByte(running.Stage()));
  EXPECT_EQ(b[75], 0);
  EXPECT_EQ(b[76], 1);
  EXPECT_EQ(b[77], 2);
  EXPECT_EQ(BE32(b, 80), running.Build());
  // Writing leaves the header in machine order.
  EXPECT_EQ(h.fHeaderLength, 148u);
  EXPECT_FALSE(h.NeedsByteSwapping());
  EXPECT_EQ(h.TotalLengthPosition(), 84);
}

TEST(FileHeader, BuildByKindAndTarget) {
  struct Case {
    int kind;
    int target;
    const char* text;
    bool other;
    uint32_t nodeLength;
    uint32_t headerLength;
    int16_t value;
    const char* creator;
    long totalLengthAt;
  };
  const Case cases[] = {
      {2, 101, "101", false, 1822, 78, 101, "Planora 9", 0},
      {3, 140, "140", false, 2034, 148, 140, "Planora 140", 0},
      {3, 141, "141", false, 0, 148, 141, "Planora 141", 84},  // a value the table does not list
      {3, 153, "153", true, 2136, 148, 153, "Planora 153", 84},
  };
  for (const Case& c : cases) {
    TFileHeader h;
    h.Build(5, 6, c.other, c.kind, c.target, c.text);
    EXPECT_EQ(h.fNodeLength, c.nodeLength) << c.target;
    EXPECT_EQ(h.fHeaderLength, c.headerLength) << c.target;
    EXPECT_EQ(h.fFormatValue, c.value) << c.target;
    EXPECT_EQ(Creator(h), c.creator) << c.target;
    EXPECT_EQ(h.NeedsByteSwapping(), c.other) << c.target;
    EXPECT_EQ(h.TotalLengthPosition(), c.totalLengthAt) << c.target;
    EXPECT_EQ(h.fByte78, c.kind == 3 ? 5 : 0) << c.target;
    EXPECT_EQ(h.fTextEncoding, c.kind == 3 ? 6 : 0) << c.target;
  }
}

TEST(FileHeader, VersionTextsStayInsideTheirFields) {
  TFileHeader h;
  h.Build(0, 0, false, 3, 0, "162");
  std::memset(h.fReserved32, 0xEE, sizeof h.fReserved32);
  h.SetVersionTexts(16, 10, 12);
  // The creating version alone when both do not fit; nothing written beyond.
  EXPECT_EQ(Creator(h), "PN16.10.12");
  for (uint8_t byte : h.fReserved32) EXPECT_EQ(byte, 0xEE);
  h.fBuild = 4000000000u;
  h.SetVersionTexts(1, 2, 3);
  EXPECT_EQ(h.fBuildText[15], 0);
  EXPECT_EQ(std::string(h.fBuildText, 7), "BUILD: ");
}

TEST(FileHeader, CreatorTextOfTheDocument) {
  struct Case {
    const char* document;
    const char* expected;  // null: the text of Build stays
  };
  const Case cases[] = {
      {"PN4.1.0 PN4.1.0", "PN4.1.0 PN5.2.1"},
      {"PN<9.0.0", nullptr},                 // no space
      {"", nullptr},
      {"PN100.100.100 PN1.1.1", nullptr},    // 18 characters or more
      {"Planora 140", "Planora PN5.2.1"},
  };
  for (const Case& c : cases) {
    TFileHeader h;
    h.Build(0, 0, false, 3, 0, "162");
    const std::string built = Creator(h);
    SetVersion521(h);
    h.SetCreatorText(c.document);
    EXPECT_EQ(Creator(h), c.expected ? c.expected : built) << c.document;
  }
  TFileHeader h;
  h.Build(0, 0, false, 3, 0, "162");
  h.SetSecondaryText("a secondary text that is longer than its field of 34 bytes");
  EXPECT_EQ(strnlen(h.fSecondaryText, 34), 33u);
}

TEST(FileHeader, NormalizedCreatorTextPutsTheFileVersionFirst) {
  TFileHeader h;
  h.Build(0, 0, false, 3, 140, "140");
  SetVersion521(h);
  h.NormalizeCreatorText();
  const TVersionNumber_WinOnly running;
  EXPECT_EQ(Creator(h).rfind("PN5.2.1", 0), 0u);
  TFileHeader other;
  other.Build(0, 0, false, 3, 0, "162");
  const std::string before = Creator(other);
  other.fMajor = 9;
  other.NormalizeCreatorText();  // does not begin with the product name
  EXPECT_EQ(Creator(other), before);
}

TEST(FileHeader, VersionTexts) {
  TFileHeader h;
  h.Build(0, 0, false, 3, 0, "162");
  SetVersion521(h);
  h.fBuild = 77;
  char buffer[64];
  struct Case {
    uint8_t stage;
    bool full;
    const char* expected;
  };
  const Case cases[] = {{3, true, "5.2.1 (77)"},           {128, true, "5.2.1 (77)"},
                        {2, true, "5.2.1b32 (77) PRERELEASE"}, {0, true, "5.2.1d32 (77) PRERELEASE"},
                        {9, true, "5.2.1?32 (77) PRERELEASE"}, {2, false, "5.2.1"}};
  for (const Case& c : cases) {
    h.fStage = c.stage;
    EXPECT_STREQ(h.GetVersionText(buffer, sizeof buffer, c.full, false), c.expected) << int(c.stage);
  }
  EXPECT_EQ(h.GetVersionText(nullptr, 0, true, false), nullptr);
  EXPECT_STREQ(h.GetVersionText(buffer, sizeof buffer, false, true), h.fCreatorText);
  char tiny[4];
  EXPECT_STREQ(h.GetVersionText(tiny, sizeof tiny, true, false), "5.2");

  struct Codes {
    uint8_t code;
    const char* product;
    const char* platform;
    const char* processor;
  };
  const Codes codes[] = {{0, "Planora", "Macintosh", "MC680x0"},
                         {1, "Draftlet Lt", "Windows", "PowerPC"},
                         {2, "UNKNOWN PRODUCT", "UNKNOWN PLATFORM", "Intel x86"},
                         {3, "UNKNOWN PRODUCT", "UNKNOWN PLATFORM", "UNKNOWN PROCESSOR"}};
  for (const Codes& c : codes) {
    h.fProductCode = h.fPlatformCode = h.fProcessorCode = c.code;
    EXPECT_STREQ(h.GetProductName(buffer, sizeof buffer), c.product);
    EXPECT_STREQ(h.GetPlatformName(buffer, sizeof buffer), c.platform);
    EXPECT_STREQ(h.GetProcessorName(buffer, sizeof buffer), c.processor);
  }
  EXPECT_EQ(h.GetProductName(nullptr, 10), nullptr);
}

TEST(FileHeader, ReadFollowsTheLengthField) {
  TFileHeader built;
  built.Build(0, 0, true, 3, 0, "162");
  std::vector<uint8_t> file = Written(built);
  file.resize(400, 0xAB);

  struct Case {
    uint32_t length;
    uint64_t position;  // where the reader stands afterwards
    bool keepsBuild;    // the build word (beyond 70 bytes) was read
  };
  const Case cases[] = {{148, 148, true}, {160, 148, true}, {70, 70, false}, {78, 78, false}};
  for (const Case& c : cases) {
    std::vector<uint8_t> bytes = file;
    bytes[8] = uint8_t(c.length >> 24);
    bytes[9] = uint8_t(c.length >> 16);
    bytes[10] = uint8_t(c.length >> 8);
    bytes[11] = uint8_t(c.length);
    TFileHeader h;
    uint64_t position = 0;
    EXPECT_EQ(ReadFrom(bytes, h, &position), 0) << c.length;
    EXPECT_EQ(position, c.position) << c.length;
    EXPECT_EQ(h.fHeaderLength, c.length);
    EXPECT_EQ(h.fFormatValue, 162);  // converted also when only 70 bytes were read
    EXPECT_EQ(h.fNodeLength, 2164u);
    EXPECT_TRUE(h.NeedsByteSwapping());
    EXPECT_EQ(h.fBuild == built.fBuild, c.keepsBuild) << c.length;
  }
  // A file that ends inside the header.
  TFileHeader h;
  EXPECT_EQ(ReadFrom(std::vector<uint8_t>(file.begin(), file.begin() + 60), h), kFileHeaderReadError);
  EXPECT_EQ(ReadFrom(std::vector<uint8_t>(file.begin(), file.begin() + 100), h), kFileHeaderReadError);

  // The same header from bytes in memory, by kind.
  TFileHeader copy;
  copy.CopyFromBytes(file.data(), file.size());
  EXPECT_EQ(copy.fBuild, built.fBuild);
  EXPECT_EQ(std::memcmp(&copy, &built, 88), 0);
  std::vector<uint8_t> kind1 = file;
  kind1[47] = 1;
  copy.CopyFromBytes(kind1.data(), kind1.size());
  EXPECT_EQ(copy.fBuild, 0u);
  EXPECT_EQ(copy.fKind, 1);
  copy.CopyFromBytes(file.data(), 20);  // fewer bytes than a header
  EXPECT_EQ(copy.fFormatValue, 0);
}

TEST(FileHeader, PatchesAreBigEndian) {
  struct Patches : TFilePatchWriter {
    std::vector<uint8_t> file = std::vector<uint8_t>(148, 0);
    bool WriteAtOffset(uint32_t offset, const void* data, long count) override {
      if (count < 0 || size_t(offset) + size_t(count) > file.size()) return false;
      std::memcpy(&file[offset], data, size_t(count));
      return true;
    }
  } patches;
  ResetPreviewPosition();
  EXPECT_TRUE(WriteFileTotalLength(patches, 0x01020304));
  EXPECT_TRUE(WritePreviewPosition(patches));
  EXPECT_EQ(BE32(patches.file, 84), 0x01020304u);
  EXPECT_EQ(BE32(patches.file, 88), 0u);

  uint8_t switches[10] = {0, 0, 0, 0, 0, 1, 0, 0, 0, 1};
  uint8_t flag = 9;
  EXPECT_EQ(PackWindowViewSwitches(switches, &flag), 0x220u);
  EXPECT_EQ(flag, 0);
  switches[2] = 1;
  EXPECT_EQ(PackWindowViewSwitches(switches, &flag), 0x224u);
  EXPECT_EQ(flag, 1);

  TXMemoryStorageAccess file(std::vector<uint8_t>(3000, 0));
  file.Open(kStorageReadWrite);
  uint64_t at = 0;
  file.SetPosition(1234, kStorageFromStart, at);
  EXPECT_TRUE(WriteWindowViewSwitches(file, switches));
  file.GetPosition(at);
  EXPECT_EQ(at, 1234u);
  EXPECT_EQ(file.Bytes()[96], 1);
  uint32_t word = 0;
  std::memcpy(&word, &file.Bytes()[2214], 4);
  EXPECT_EQ(word, 0x224u);
}

TEST(FileHeader, LogLines) {
  ResetUserLogForTesting();
  gLoggingOn = 1;
  gBufferLogMessages = 1;
  gLoggingLevel = 5;
  LogFileStampVersion(88, 0, true);
  EXPECT_TRUE(Logged("FILING: File v88 from DL or QD v6.0.x or prior (file needs byteswapping)"));
  // Platform 2 has neither a platform nor a processor text.
  LogFileStampVersion(61, (2u << 28) | (3u << 24) | (5u << 20) | (2u << 16) | (1u << 8) | 32u, false);
  EXPECT_TRUE(Logged("FILING: File v61 from Platform? Planora (on Processor?) v [5.2.1(0)] (file does not need"));
  LogFileStampVersion(88, (1u << 28) | (2u << 24) | (6u << 20) | 32u, true);
  EXPECT_TRUE(Logged("from Windows Planora (on Intel x86) v [6.0.0b(0)] PRERELEASE (file needs"));

  TFileHeader h;
  h.Build(0, 1, true, 3, 0, "162");
  SetVersion521(h);
  h.fStage = 3;
  h.fBuild = 77;
  LogFileHeaderVersion(h);
  EXPECT_TRUE(Logged("FILING: File v162 from  (unicode) Windows Planora (on Intel x86) v5.2.1 (77) (file needs byteswapping)"));

  ResetUserLogForTesting();
  gBufferLogMessages = 1;
  gLoggingLevel = 4;
  LogFileStampVersion(88, 0, true);
  EXPECT_TRUE(GetBufferedLogLines().empty());
  ResetUserLogForTesting();

  int16_t version[3];
  FileStampProgramVersion((5u << 20) | (2u << 16) | (1u << 8) | 32u, version);
  EXPECT_EQ(version[0], 5);
  EXPECT_EQ(version[1], 2);
  EXPECT_EQ(version[2], 1);
}

TEST(FileHeader, SavedWindowRectOfAClosedFile) {
  TempFolder folder;
  auto write = [&](const std::string& name, const std::vector<uint8_t>& bytes) {
    std::ofstream(folder / name, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()), bytes.size());
    return TFileIdentifier((folder / name).c_str());
  };
  for (bool bigEndian : {false, true}) {
    TFileHeader h;
    h.Build(0, 0, bigEndian, 3, 0, "162");
    std::vector<uint8_t> bytes = Written(h);
    bytes.resize(148 + 2164, 0);
    const int16_t rect[4] = {10, 20, 300, 400};
    for (int i = 0; i < 4; ++i) {
      int16_t v = rect[i];
      if (bigEndian) ReverseBytes(&v, 2);
      std::memcpy(&bytes[148 + 468 + 2 * i], &v, 2);
    }
    bytes[148 + 435] = 1;
    const TFileIdentifier file = write("plan.pnx", bytes);
    int16_t out[4] = {};
    bool flag = false;
    ASSERT_TRUE(ReadSavedWindowRect(file, 162, out, &flag)) << bigEndian;
    EXPECT_EQ(std::vector<int16_t>(out, out + 4), std::vector<int16_t>(rect, rect + 4)) << bigEndian;
    EXPECT_TRUE(flag);
    EXPECT_FALSE(ReadSavedWindowRect(file, 150, out, &flag));
    bytes.resize(148 + 470);
    EXPECT_FALSE(ReadSavedWindowRect(write("short.pnx", bytes), 162, out, &flag));
  }
  EXPECT_EQ(ReadFileBytesAt(TFileIdentifier((folder / "missing.pnx").c_str()), 0, 4), nullptr);
  // Layout 101 keeps the rectangle at 468 of its document header and no
  // flag; layout 88, without a file header, at 584 in the records' order.
  for (bool bigEndian : {false, true}) {
    TFileHeader h;
    h.Build(0, 0, bigEndian, 3, 0, "101");
    std::vector<uint8_t> bytes = Written(h);
    bytes.resize(148 + 1822, 0);
    const int16_t rect[4] = {5, 6, 70, 80};
    for (int i = 0; i < 4; ++i) {
      int16_t v = rect[i];
      if (bigEndian) ReverseBytes(&v, 2);
      std::memcpy(&bytes[148 + 468 + 2 * i], &v, 2);
    }
    int16_t out[4] = {};
    bool flag = true;
    ASSERT_TRUE(ReadSavedWindowRect(write("old.pnx", bytes), 101, out, &flag)) << bigEndian;
    EXPECT_EQ(std::vector<int16_t>(out, out + 4), std::vector<int16_t>(rect, rect + 4)) << bigEndian;
    EXPECT_FALSE(flag);
  }
}

TEST(FileHeader, PreviewPositionOfTheTaggedPreviewRecord) {
  ObjectHandle owner = NewHandleClear(2164);
  HLock(owner);
  (*owner)[13] = kDocumentHeaderNode;
  {
    TaggedDataAccess access(owner, FourCharCode("dprv"), false);
    void* jpeg = NewTaggedValue(kTaggedBytes, 300);
    access.SetData(0, jpeg);
    free(jpeg);
  }
  ObjectHandle record = GetNodeAuxList(owner);
  ASSERT_TRUE(IsPreviewRecord(record));
  ResetPreviewPosition();
  NotePreviewPosition(owner, 5000);  // not a preview record: nothing noted
  EXPECT_EQ(GetPreviewPosition().fOffset, 0u);
  NotePreviewPosition(record, 5000);
  const char* value = static_cast<const char*>(GetTaggedDataRecordEntry(record, 0));
  ASSERT_TRUE(value);
  EXPECT_EQ(GetPreviewPosition().fOffset, 5000u + uint32_t(value - *record) + 6u);
  EXPECT_EQ(GetPreviewPosition().fLength, 300u);
  ResetPreviewPosition();
  DisposeObjectTree(owner);
}
