#include "model/filing/format/NativeFormat.h"

#include "model/filing/testing/FileStart.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

namespace {

using filingtesting::PutBE16;
using filingtesting::PutBE32;

// The first bytes of a file of a header format, text encoding 7.
std::vector<uint8_t> HeaderFileStart(uint32_t word0, int16_t value, const char* name = kNativeProductName) {
  return filingtesting::NativeFileStart(word0, value, 7, kRecognitionBytes, name);
}

}  // namespace

TEST(NativeFormat, RecordHeadsAreCheckedInOrder) {
  struct Case {
    uint32_t length;
    uint32_t marker;
    int format;
    uint64_t after;
    TRecordHeadCheck expected;
  };
  const Case cases[] = {
      {39, 0, 146, 100, TRecordHeadCheck::kTooShort},
      {39, 0, 140, 100, TRecordHeadCheck::kSound},
      {17, 0, 88, 100, TRecordHeadCheck::kTooShort},
      {18, kRecordContinues, 61, 100, TRecordHeadCheck::kSound},
      {31, 0, 101, 100, TRecordHeadCheck::kTooShort},
      {108, 0, 162, 100, TRecordHeadCheck::kSound},            // body exactly the bytes left
      {109, 0, 162, 100, TRecordHeadCheck::kPastEndOfFile},
      {0xFFFFFFFFu, 0, 162, 100, TRecordHeadCheck::kTooShort},  // no record is that long
      {40, kRecordContinues ^ 0x10, 162, 100, TRecordHeadCheck::kBadMarker},
      {40, 1, 162, 100, TRecordHeadCheck::kBadMarker},
      {20, 7, 162, 0, TRecordHeadCheck::kTooShort},  // the length rule comes first
  };
  for (const Case& c : cases)
    EXPECT_EQ(CheckRecordHead({c.length, c.marker}, c.format, c.after), c.expected)
        << c.length << " " << c.marker << " " << c.format;
}

TEST(NativeFormat, RecordHeadByteOrder) {
  const uint8_t head[8] = {0x00, 0x00, 0x08, 0x74, 0x05, 0x79, 0x2C, 0xA4};
  const TRecordHead big = DecodeRecordHead(head, true);
  EXPECT_EQ(big.fLength, 2164u);
  EXPECT_TRUE(big.Continues());
  EXPECT_EQ(CheckRecordHead(big, 162, 5000), TRecordHeadCheck::kSound);
  const TRecordHead little = DecodeRecordHead(head, false);
  EXPECT_EQ(little.fLength, 0x74080000u);
  EXPECT_NE(CheckRecordHead(little, 162, 5000), TRecordHeadCheck::kSound);
  // Encoding gives the same bytes back in either order.
  for (bool swap : {true, false}) {
    uint8_t encoded[8] = {};
    EncodeRecordHead(DecodeRecordHead(head, swap), swap, encoded);
    EXPECT_EQ(std::memcmp(encoded, head, 8), 0) << swap;
  }
}

TEST(NativeFormat, FormatTables) {
  struct Case {
    int value;
    long nodeLength;
    int kind;
    bool readable;
    long minimum;
  };
  const Case cases[] = {
      {40, 2072, 52, false, 18}, {46, 2076, 5, false, 18}, {61, 2082, 4, true, 18},  {88, 2382, 3, true, 18},
      {101, 1822, 22, true, 32}, {111, 1916, 25, true, 32}, {122, 1958, 1, true, 32}, {140, 2034, 1, true, 32},
      {146, 2136, 1, true, 40},  {153, 2136, 1, true, 40},  {162, 2164, 1, true, 40}, {141, 0, 0, false, 32},
      {170, 0, 0, false, 40},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(DocumentHeaderNodeLength(c.value), c.nodeLength) << c.value;
    EXPECT_EQ(RecognitionKindCode(c.value), c.kind) << c.value;
    EXPECT_EQ(IsReadableFormatValue(c.value), c.readable) << c.value;
    EXPECT_EQ(MinimumRecordLength(c.value), c.minimum) << c.value;
  }
  // The node the program makes is the one the current format stores.
  EXPECT_EQ(DocumentHeaderNodeLength(kCurrentFormatValue), kDocumentHeaderNodeSize);
  for (int t : {11, 16, 31, 32, 86, 100, 106, 118}) EXPECT_TRUE(IsFileContainerType(t)) << t;
  for (int t : {-128, 0, 2, 3, 33, 55, 99, 107, 119, 127, 200}) EXPECT_FALSE(IsFileContainerType(t)) << t;
}

TEST(NativeFormat, RecognitionOfHeaderFormats) {
  // A current file with its view-switch word.
  std::vector<uint8_t> b = HeaderFileStart(2164, 162);
  b.resize(2300, 0);
  const uint32_t word = 0x2A5;
  std::memcpy(&b[kFileViewSwitchWordOffset], &word, 4);
  TNativeRecognition r = RecognizeNativeDocument(b.data(), b.size(), 5000);
  EXPECT_EQ(r.fResult, 1);
  EXPECT_EQ(r.fFormatValue, 162);
  EXPECT_EQ(r.fKindCode, 1);
  EXPECT_EQ(r.fTextEncoding, 7);
  EXPECT_TRUE(r.fHasViewSwitchWord);
  EXPECT_EQ(r.fViewSwitchWord, word);

  struct Case {
    uint32_t word0;
    int16_t value;
    const char* name;
    uint64_t fileSize;
    size_t available;
    int result;
    int kind;
  };
  const Case cases[] = {
      {2164, 162, "Planora", 2164, 148, 0, 0},     // exactly the node's length: not native
      {2164, 162, "Planora", 2165, 148, 1, 1},
      {2164, 162, "Planora", 147, 147, 0, 0},      // too short to tell
      {2164, 162, "Other", 5000, 148, 0, 0},       // another product, value outside 47..161
      {1822, 101, "Planora", 5000, 148, 1, 22},
      {1916, 111, "Planora", 5000, 148, 1, 25},
      {2136, 147, "Planora", 5000, 148, 1, 1},
      {2136, 140, "Planora", 5000, 148, 2, 52},    // wrong node length for 140
      {0, 150, "Planora", 5000, 148, 2, 52},       // no row: a format this program does not read
      {0, 170, "Planora", 5000, 148, 0, 0},
  };
  for (const Case& c : cases) {
    std::vector<uint8_t> s = HeaderFileStart(c.word0, c.value, c.name);
    r = RecognizeNativeDocument(s.data(), c.available, c.fileSize);
    EXPECT_EQ(r.fResult, c.result) << c.value << " " << c.fileSize;
    EXPECT_EQ(r.fKindCode, c.kind) << c.value << " " << c.fileSize;
  }
  // An exchange format that claims the file takes the unreadable report away.
  std::vector<uint8_t> s = HeaderFileStart(0, 150);
  EXPECT_EQ(RecognizeNativeDocument(s.data(), s.size(), 5000, true).fResult, 0);
}

TEST(NativeFormat, RecognitionOfFilesWithoutHeader) {
  // Format 88: the document header node at offset 0, type byte 13.
  std::vector<uint8_t> b(kRecognitionBytes, 0);
  PutBE32(b, 0, 2382);
  b[13] = 32;
  PutBE16(b, 54, 88);
  TNativeRecognition r = RecognizeNativeDocument(b.data(), b.size(), 3000);
  EXPECT_EQ(r.fResult, 1);
  EXPECT_EQ(r.fFormatValue, 88);
  EXPECT_EQ(r.fKindCode, 3);
  EXPECT_EQ(r.fTextEncoding, 0);

  // Format 61 and older: the 16-bit type field at 12 must read 32.
  PutBE32(b, 0, 2082);
  PutBE16(b, 54, 61);
  PutBE16(b, 12, 0x0020);
  r = RecognizeNativeDocument(b.data(), b.size(), 3000);
  EXPECT_EQ(r.fFormatValue, 61);
  EXPECT_EQ(r.fKindCode, 4);
  PutBE16(b, 12, 0x0120);
  EXPECT_EQ(RecognizeNativeDocument(b.data(), b.size(), 3000).fResult, 2);

  // Format 40 is recognised, though never read.
  PutBE32(b, 0, 2072);
  PutBE16(b, 54, 40);
  PutBE16(b, 12, 0x0020);
  r = RecognizeNativeDocument(b.data(), b.size(), 3000);
  EXPECT_EQ(r.fResult, 1);
  EXPECT_EQ(r.fKindCode, 52);
  EXPECT_FALSE(IsReadableFormatValue(r.fFormatValue));
}
