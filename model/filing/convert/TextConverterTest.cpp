#include "model/filing/convert/TextConverter.h"

#include "foundation/memory/ByteAccess.h"
#include "host/toolbox/MemoryManager.h"
#include "model/filing/convert/HeaderConversion.h"
#include "model/filing/convert/NodeConversion.h"
#include "model/filing/testing/ConverterFixtures.h"
#include "model/filing/testing/ConverterTestNames.h"
#include "model/filing/testing/OldGraphicRecords.h"
#include "model/filing/testing/OldRecordWriter.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace {

constexpr double kScale = 0.5;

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

std::vector<uint8_t> Pre88Text(int format, bool bigEndian, uint8_t justification = 2, uint8_t flipped = 0);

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
      {"negative line count of 61", 61, 70, -1, 0},
      {"character count of 46 past the record", 46, 58, 60, 0},
  };
  for (const Case& c : cases) {
    for (bool bigEndian : {false, true}) {
      SCOPED_TRACE(testing::Message() << c.what << (bigEndian ? " other order" : ""));
      std::vector<uint8_t> bytes = c.format <= 61 ? Pre88Text(c.format, bigEndian) : TextRecord(c.format, bigEndian);
      if (c.at >= 0) {
        StoreAt<int16_t>(bytes.data(), c.at, c.value);
        if (bigEndian) ReverseBytes(bytes.data() + c.at, 2);
      }
      bytes.resize(bytes.size() - size_t(c.cut));
      Handle h = HandleOfBytes(bytes);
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
    Handle h = HandleOfBytes(TextRecord(format, false));
    const long saved = GetMemoryBudget();
    SetMemoryBudget(GetBytesInUse());
    bool discard = false;
    EXPECT_EQ(ConvertNodeRecord(format, 10, &h, &discard), -108) << format;
    SetMemoryBudget(saved);
    DisposeHandle(h);
  }
}

// A text of layouts 40 to 61: rectangle top 20, left 0, bottom 0, right 10;
// box width 10 and height 4, centred, angle 0; one line entry and the five
// characters "Hello".
std::vector<uint8_t> Pre88Text(int format, bool bigEndian, uint8_t justification, uint8_t flipped) {
  TLaidOutRecord r(80, bigEndian);
  Header(r, format, 10, false);
  r.U8(12, 0);
  const int32_t rect[4] = {20, 0, 0, 10};
  for (int i = 0; i < 4; ++i) r.I32(26 + 4 * i, rect[i]);
  r.I32(42, 24);  // the style run's size
  r.I16(46, 3);
  r.U8(48, 4);
  r.U8(49, 1);
  r.I32(50, 10);
  r.I32(54, 4);
  r.I16(58, 5);
  r.U8(60, justification);
  r.U8(61, flipped);
  r.I16(62, 0);
  r.U8(64, 3);
  r.I16(70, 1);
  r.U16(72, 0x0707);
  std::memcpy(r.Bytes().data() + 74, "Hello", 5);
  return r.Bytes();
}

// The same text as layout 88 holds it: the box about the origin (top 0,
// left -5, bottom -4, right 5), the origin halfway along the box's top edge
// (y 12, x 5), its bounds, one style run and one item.
std::vector<uint8_t> Rebuilt88Text() {
  TLaidOutRecord r(116 + 6, false);
  Header(r, 88, 10, false);
  r.U8(12, 0);
  const int32_t bounds[4] = {12, 0, 8, 10};
  for (int i = 0; i < 4; ++i) r.I32(26 + 4 * i, bounds[i]);
  r.I32(42, 12);
  r.I32(46, 5);
  r.I32(50, 0);
  r.I32(54, 0x40000000);
  const int32_t box[4] = {0, -5, -4, 5};
  for (int i = 0; i < 4; ++i) r.I32(58 + 4 * i, box[i]);
  r.U8(74, 1);
  r.U8(75, 2);
  r.U8(76, 2);
  r.U16(78, 0x200, false);
  r.I16(84, 5);
  r.I16(90, 1);
  r.I16(92, 1);
  r.I16(94, 1);
  r.U16(96, 0x0707);
  r.I16(98 + 4, 3);
  r.U8(98 + 6, 4);
  r.I16(98 + 8, 0x35);  // the header byte at 22
  r.I32(98 + 10, 24);
  std::memcpy(r.Bytes().data() + 116, "Hello", 5);
  return r.Bytes();
}

TEST_F(TextConverterTest, TextsOfTheOldestLayoutsAreRebuiltInLayout88) {
  for (int format : {40, 46, 61}) {
    for (bool bigEndian : {false, true}) {
      SCOPED_TRACE(testing::Message() << "format " << format << (bigEndian ? " other order" : ""));
      Handle h = HandleOfBytes(Pre88Text(format, bigEndian));
      Handle twin = HandleOfBytes(Rebuilt88Text());
      bool discard = false;
      gSwapOnRead = bigEndian ? 1 : 0;
      ASSERT_EQ(ConvertNodeRecord(format, 10, &h, &discard), 0);
      gSwapOnRead = 0;
      ASSERT_EQ(ConvertNodeRecord(88, 10, &twin, &discard), 0);
      std::vector<uint8_t> got(*h, *h + GetHandleSize(h)), want(*twin, *twin + GetHandleSize(twin));
      Handle block = HandleFromId(LoadAt<uint32_t>(got.data(), 196));
      Handle twinBlock = HandleFromId(LoadAt<uint32_t>(want.data(), 196));
      ASSERT_TRUE(block && twinBlock);
      EXPECT_EQ(std::vector<uint8_t>(*block, *block + GetHandleSize(block)), ExpectedCharacters(88));
      StoreAt<uint32_t>(got.data(), 196, 0);
      StoreAt<uint32_t>(want.data(), 196, 0);
      EXPECT_EQ(FirstDifference(got, want), "");
      DisposeHandle(block);
      DisposeHandle(twinBlock);
      DisposeHandle(h);
      DisposeHandle(twin);
    }
  }
}

TEST_F(TextConverterTest, OldJustificationAndFlipRules) {
  struct Case {
    uint8_t justification, flipped;
    int32_t left, right, originY, originX;
    uint16_t flags;
  } cases[] = {
      {1, 0, 0, 10, 12, 0, 0x200},     // left: origin at the box's top left corner
      {7, 0, 0, 10, 12, 0, 0x200},     // any other value counts as left
      {3, 0, -10, 0, 12, 10, 0x200},   // right: origin at the top right corner
      {2, 1, -5, 5, 8, 5, 0x300},      // flipped: the origin moves to the bottom edge
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "justification " << int(c.justification) << " flip " << int(c.flipped));
    Handle h = HandleOfBytes(Pre88Text(61, false, c.justification, c.flipped));
    Handle characters = nullptr;
    ASSERT_EQ(SplitTrailingData(&h, 5, &characters), 0);
    ASSERT_EQ(RebuildPre88TextNode(h), 0);
    EXPECT_EQ(GetHandleSize(h), 116);
    EXPECT_EQ(LoadAt<int32_t>(*h, 62), c.left);
    EXPECT_EQ(LoadAt<int32_t>(*h, 70), c.right);
    EXPECT_EQ(LoadAt<int32_t>(*h, 42), c.originY);
    EXPECT_EQ(LoadAt<int32_t>(*h, 46), c.originX);
    EXPECT_EQ(LoadAt<uint16_t>(*h, 78), c.flags);
    DisposeHandle(characters);
    DisposeHandle(h);
  }
  EXPECT_EQ(RebuildPre88TextNode(nullptr), 0);
}

}  // namespace
