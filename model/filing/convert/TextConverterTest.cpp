#include "model/filing/convert/TextConverter.h"

#include "foundation/memory/ByteAccess.h"
#include "host/toolbox/MemoryManager.h"
#include "model/filing/convert/HeaderConversion.h"
#include "model/filing/convert/NodeConversion.h"
#include "model/filing/testing/OldGraphicRecords.h"
#include "model/filing/testing/OldRecordWriter.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

using filingtesting::Header;
using filingtesting::TLaidOutRecord;
using filingtesting::TwinHeader;

namespace {

constexpr double kScale = 0.5;

std::string FirstDifference(const std::vector<uint8_t>& got, const std::vector<uint8_t>& want) {
  if (got.size() != want.size()) return "sizes " + std::to_string(got.size()) + " and " + std::to_string(want.size());
  for (size_t i = 0; i < got.size(); ++i)
    if (got[i] != want[i])
      return "byte " + std::to_string(i) + ": " + std::to_string(got[i]) + " instead of " + std::to_string(want[i]);
  return "";
}

// Where a text layout keeps its fields; -1 for fields it does not have.
struct TextLayout {
  long fixed, three, d, e, origin, direction, box, bytes, flags, length, count, handle, a, b, c, runStride;
  bool oldIntegers;
};

TextLayout LayoutOf(int format) {
  if (format <= 88) return {96, -1, -1, -1, 42, 50, 58, 74, 78, 80, 84, 86, 90, 92, 94, 14, true};
  if (format == 101) return {164, -1, -1, -1, 74, 90, 106, 138, 142, 144, 152, 154, 158, 160, 162, 18, false};
  if (format <= 140) return {194, 76, 100, 102, 104, 120, 136, 168, 172, 174, 182, 184, 188, 190, 192, 18, false};
  return {206, 88, 112, 114, 116, 132, 148, 180, 184, 186, 194, 196, 200, 202, 204, format >= 162 ? 22L : 18L,
          false};
}

// The same text in the layout of a format value: two line entries, two
// style runs, one item, and from 111 on one slot and one double; five byte
// characters up to 140, three 16-bit characters after. The twin is the
// current record the conversion gives, without its characters.
std::vector<uint8_t> TextRecord(int format, bool bigEndian, bool twinOf = false) {
  const int layoutFormat = twinOf ? 162 : format;
  const TextLayout t = LayoutOf(layoutFormat);
  const bool modern = format >= 111;
  const bool current = format >= 162;
  const bool wide = format >= 146;
  const int16_t a = 2, b = 2, c = 1, de = modern ? 1 : 0;
  const long arrays = 2 * a + t.runStride * b + 4 * c + 10 * de + 8 * de;
  const int16_t chars = wide ? 3 : 5;
  const long charBytes = twinOf ? 0 : 6;  // "Hello" padded to even, or three 16-bit characters
  TLaidOutRecord r(t.fixed + arrays + charBytes, bigEndian);
  if (twinOf)
    TwinHeader(r, format, 10, true);
  else
    Header(r, format, 10, true);
  const double origin[2] = {100, 200}, box[4] = {10, -20, -30, 40};
  if (t.oldIntegers) {
    for (int i = 0; i < 2; ++i) r.I32(t.origin + 4 * i, int32_t(origin[i]));
    r.I32(t.direction, 0);
    r.I32(t.direction + 4, 0x40000000);
    for (int i = 0; i < 4; ++i) r.I32(t.box + 4 * i, int32_t(box[i]));
    r.I32(t.length, 300);
  } else {
    for (int i = 0; i < 2; ++i) r.F64(t.origin + 8 * i, origin[i] * kScale);
    r.F64(t.direction, 0.0);
    r.F64(t.direction + 8, 1.0);
    for (int i = 0; i < 4; ++i) r.F64(t.box + 8 * i, box[i] * kScale);
    r.F64(t.length, 300 * kScale);
  }
  if (modern && t.three >= 0)
    for (int i = 0; i < 3; ++i) r.F64(t.three + 8 * i, 1.5 + i);
  if (t.d >= 0) {
    r.I16(t.d, de);
    r.I16(t.e, de);
  }
  for (int i = 0; i < 4; ++i) r.U8(t.bytes + i, uint8_t(i + 1));
  // The flags word is never swapped; the obsolete bit goes with the widening.
  r.U16(t.flags, format >= 162 || !twinOf ? 0x2101 : 0x0101, false);
  r.I16(t.count, chars);
  if (!twinOf) r.U32(t.handle, 0xDEADBEEF, false);
  r.I16(t.a, a);
  r.I16(t.b, b);
  r.I16(t.c, c);
  long at = t.fixed;
  r.U16(at, 0x0101);
  r.U16(at + 2, 0x0202);
  at += 2 * a;
  for (int k = 0; k < b; ++k, at += t.runStride) {
    r.I16(at, int16_t(1 + k));
    r.I16(at + 2, 2);
    r.I16(at + 4, 3);
    r.U8(at + 6, 4);
    // A byte 7 other than 1 or 2 is cleared by the widening.
    r.U8(at + 7, k == 0 ? 2 : (current || !twinOf) ? 5 : 0);
    r.I16(at + 8, 5);
    if (t.oldIntegers)
      r.I32(at + 10, 24);
    else
      r.F64(at + 10, 24 * kScale);
    if (t.runStride == 22) r.I32(at + 18, current ? 7 : 0);
  }
  r.I16(at, 7);
  r.I16(at + 2, 8);
  at += 4;
  if (de) {
    r.F64(at, 2.25);
    r.U8(at + 8, 0xAB);
    r.U8(at + 9, 0xCD);
    r.F64(at + 10, -6.5);
    at += 18;
  }
  if (!twinOf) {
    if (wide) {
      for (int i = 0; i < 3; ++i) r.U16(at + 2 * i, uint16_t('A' + i));
    } else {
      std::memcpy(r.Bytes().data() + at, "Hello", 5);
    }
  }
  return r.Bytes();
}

std::vector<uint8_t> ExpectedCharacters(int format) {
  if (format <= 140) return {'H', 'e', 'l', 'l', 'o'};
  std::vector<uint8_t> v(6);
  for (int i = 0; i < 3; ++i) StoreAt<uint16_t>(v.data(), 2 * i, uint16_t('A' + i));
  return v;
}

struct TextConverterTest : ::testing::Test {
  void SetUp() override { gOldCoordScale = kScale; }
  void TearDown() override {
    gOldCoordScale = 1.0;
    gSwapOnRead = 0;
  }
};

TEST_F(TextConverterTest, TextsOfEveryFormatValueBecomeTheirCurrentTwinsWithTheirCharactersInABlock) {
  for (int format : {88, 101, 111, 122, 140, 146, 147, 153, 162}) {
    for (bool bigEndian : {false, true}) {
      SCOPED_TRACE(testing::Message() << "format " << format << (bigEndian ? " other order" : ""));
      Handle h = NewHandle(0);
      const std::vector<uint8_t> old = TextRecord(format, bigEndian);
      SetHandleSize(h, long(old.size()));
      std::memcpy(*h, old.data(), old.size());
      gSwapOnRead = bigEndian ? 1 : 0;
      bool discard = true;
      ASSERT_EQ(ConvertNodeRecord(format, 10, &h, &discard), 0);
      EXPECT_FALSE(discard);
      std::vector<uint8_t> got(*h, *h + GetHandleSize(h));
      ASSERT_GE(got.size(), 200u);
      Handle block = HandleFromId(LoadAt<uint32_t>(got.data(), 196));
      ASSERT_NE(block, nullptr);
      EXPECT_EQ(std::vector<uint8_t>(*block, *block + GetHandleSize(block)), ExpectedCharacters(format));
      StoreAt<uint32_t>(got.data(), 196, 0);
      EXPECT_EQ(FirstDifference(got, TextRecord(format, false, true)), "");
      DisposeHandle(block);
      DisposeHandle(h);
    }
  }
}

Handle HandleOf(const std::vector<uint8_t>& bytes) {
  Handle h = NewHandle(long(bytes.size()));
  std::memcpy(*h, bytes.data(), bytes.size());
  return h;
}

TEST_F(TextConverterTest, DamagedTextsAreRefusedAndNameNoBlock) {
  struct Case {
    const char* what;
    int format;
    long at;        // a count set to `value`, or -1
    int16_t value;
    long cut;       // bytes cut from the end
  };
  const Case cases[] = {
      {"negative style run count", 88, 92, -1, 0},
      {"line entries past the record", 88, 90, 400, 0},
      {"character count past the record", 122, 182, 3000, 0},
      {"negative item count of 146", 146, 204, -3, 0},
      {"slots past the record", 153, 112, 90, 0},
      {"16-bit characters past the record", 162, 194, 200, 0},
      {"record shorter than its layout", 101, -1, 0, 40},
      {"layout before 88", 61, -1, 0, 0},
  };
  for (const Case& c : cases) {
    for (bool bigEndian : {false, true}) {
      SCOPED_TRACE(testing::Message() << c.what << (bigEndian ? " other order" : ""));
      std::vector<uint8_t> bytes = TextRecord(c.format == 61 ? 88 : c.format, bigEndian);
      if (c.at >= 0) {
        StoreAt<int16_t>(bytes.data(), c.at, c.value);
        if (bigEndian) ReverseBytes(bytes.data() + c.at, 2);
      }
      bytes.resize(bytes.size() - size_t(c.cut));
      Handle h = HandleOf(bytes);
      gSwapOnRead = bigEndian ? 1 : 0;
      bool discard = false;
      EXPECT_EQ(ConvertNodeRecord(c.format, 10, &h, &discard), -50);
      // The word the reader releases names the characters split off, or
      // nothing.
      if (GetHandleSize(h) >= 200) {
        if (const uint32_t id = LoadAt<uint32_t>(*h, 196)) {
          Handle block = HandleFromId(id);
          ASSERT_NE(block, nullptr);
          EXPECT_LE(GetHandleSize(block), 6);
          DisposeHandle(block);
        }
      }
      DisposeHandle(h);
    }
  }
}

TEST_F(TextConverterTest, MemoryShortageIsReported) {
  for (int format : {88, 101, 122, 146, 162}) {
    Handle h = HandleOf(TextRecord(format, false));
    const long saved = GetMemoryBudget();
    SetMemoryBudget(GetBytesInUse());
    bool discard = false;
    EXPECT_EQ(ConvertNodeRecord(format, 10, &h, &discard), -108) << format;
    SetMemoryBudget(saved);
    DisposeHandle(h);
  }
}

}  // namespace
