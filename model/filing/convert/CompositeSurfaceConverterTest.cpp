#include "model/filing/convert/CompositeSurfaceConverter.h"

#include "foundation/memory/ByteAccess.h"
#include "model/filing/testing/ConverterFixtures.h"
#include "model/filing/testing/ConverterTestNames.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

constexpr int kSurface = 114;

// One field of a section: a double (width 8), a 32- or 16-bit integer, or a
// single byte of an opaque stream, which no byte order changes.
struct TField {
  int width;
  double value;
};
struct TSection {
  uint16_t tag;
  std::vector<TField> fields;
};

// A section of every kind of element, two opaque streams, a tag this program
// does not know and an index section with two stray bytes behind its last
// whole element.
const std::vector<TSection>& Sections() {
  static const std::vector<TSection> sections = {
      {0, {{8, 1.5}, {8, -2.25}, {8, 3.0}}},
      {2, {{4, 7}, {4, -8}, {1, 0xAA}, {1, 0xBB}}},
      {3, {{2, 1}, {2, 2}, {2, 3}, {2, 4}, {2, 5}}},
      {4, {{4, 1234567}, {2, 10}, {2, 11}, {2, 12}, {2, 13}, {2, 14}, {2, 15}, {2, 16}, {2, 17}, {2, 18}, {2, 19}, {2, 20}}},
      {5, {{4, -5}, {2, 3}, {2, 4}, {4, 70000}}},
      {6, {{1, 1}, {1, 2}, {1, 3}, {1, 4}, {1, 5}}},
      {9, {{8, 0.5}}},
      {11, {{2, 2}, {4, 65539}}},
      {13, {{2, 9}, {4, -1}}},
      {16, {{1, 9}, {1, 8}, {1, 7}}},
      {18, {{8, 1}, {8, 2}, {8, 3}, {8, 0.25}}},
      {42, {{1, 0x12}, {1, 0x34}, {1, 0x56}, {1, 0x78}}},
  };
  return sections;
}

long BlockSize() {
  long size = 6 + 12 * long(Sections().size());
  for (const TSection& s : Sections())
    for (const TField& f : s.fields) size += f.width;
  return size;
}

// Lays out the section block at `at`: the table head, one entry per
// section with its offset counted from the end of the head, then the data.
void WriteBlock(TLaidOutRecord& r, long at) {
  const auto n = uint16_t(Sections().size());
  uint32_t offset = 6 * uint32_t(n) + 6;
  long data = at + 6 + offset;
  r.U16(at, n);
  for (uint16_t i = 0; i < n; ++i) {
    const TSection& s = Sections()[i];
    r.U16(at + 6 + 6 * i, s.tag);
    r.U32(at + 8 + 6 * i, offset);
    for (const TField& f : s.fields) {
      switch (f.width) {
        case 8: r.F64(data, f.value); break;
        case 4: r.I32(data, int32_t(f.value)); break;
        case 2: r.I16(data, int16_t(f.value)); break;
        default: r.U8(data, uint8_t(f.value)); break;
      }
      data += f.width;
      offset += uint32_t(f.width);
    }
  }
  r.U32(at + 2, offset);
}

long DataAt(int format) { return format <= 140 ? 32 : 40; }

std::vector<uint8_t> Surface(int format, bool bigEndian) {
  TLaidOutRecord r(DataAt(format) + BlockSize(), bigEndian);
  NodeHeader(r, format, kSurface);
  if (format >= 146) r.I32(34, 0x01020304);  // dropped by the header step of 146 and 147
  WriteBlock(r, DataAt(format));
  return r.Bytes();
}

std::vector<uint8_t> Twin(int format) {
  TLaidOutRecord r(40 + BlockSize(), false);
  TwinNodeHeader(r, format, kSurface);
  if (format >= 153) r.I32(34, 0x01020304);
  WriteBlock(r, 40);
  return r.Bytes();
}

struct CompositeSurfaceConverterTest : filingtesting::OldRecordConversionTest {};

// Current records go through their handler's gate and keep their layout; in
// the other byte order their section block is swapped with the header.
TEST_F(CompositeSurfaceConverterTest, EveryLayoutBecomesTheCurrentRecordInEitherByteOrder) {
  ASSERT_EQ(BlockSize() % 2, 0);
  for (int format : {101, 111, 122, 140, 146, 147, 153, 162})
    for (bool bigEndian : {false, true}) ExpectTwin(format, kSurface, bigEndian, Surface(format, bigEndian), Twin(format));
}

TEST_F(CompositeSurfaceConverterTest, ShortRecordsAreDamagedAndStayAsTheyWere) {
  for (int format : {101, 140, 146, 153})
    for (bool bigEndian : {false, true}) {
      SCOPED_TRACE(testing::Message() << format << (bigEndian ? " other order" : ""));
      std::vector<uint8_t> bytes = Surface(format, bigEndian);
      bytes.resize(size_t(DataAt(format) + 4));
      Handle h = HandleOfBytes(bytes);
      EXPECT_EQ(Convert(format, kSurface, bigEndian, &h), -50);
      std::vector<uint8_t> after = BytesOfHandle(h);
      after[31] = bytes[31];  // the dispatch clears the link word's conversion bit
      EXPECT_EQ(after, bytes);
      DisposeHandle(h);
    }
}

TEST_F(CompositeSurfaceConverterTest, ATableRunningPastTheRecordIsEmptiedAndTheHeaderStillSwapped) {
  for (int format : {140, 153}) {
    std::vector<uint8_t> bytes = Surface(format, true);
    TLaidOutRecord count(2, true);
    count.U16(0, 500);
    const std::vector<uint8_t> big = count.Bytes();
    std::copy(big.begin(), big.end(), bytes.begin() + DataAt(format));
    Handle h = HandleOfBytes(bytes);
    ASSERT_EQ(Convert(format, kSurface, true, &h), 0) << format;
    EXPECT_EQ(LoadAt<uint16_t>(*h, 40), 0) << format;
    EXPECT_EQ(LoadAt<uint32_t>(*h, 42), 0u) << format;
    EXPECT_EQ(LoadAt<int32_t>(*h, 14), -2) << format;
    EXPECT_EQ(LoadAt<int32_t>(*h, 20), 5) << format;
    DisposeHandle(h);
  }
}

TEST_F(CompositeSurfaceConverterTest, NoMemoryToMoveTheBlockGivesMemFull) {
  EXPECT_EQ(ConvertWithoutMemory(101, kSurface, Surface(101, false)), -108);
}

}  // namespace
