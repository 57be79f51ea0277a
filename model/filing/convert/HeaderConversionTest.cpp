#include "model/filing/convert/HeaderConversion.h"

#include "foundation/memory/ByteAccess.h"
#include "host/toolbox/MemoryManager.h"
#include "model/filing/convert/NodeConversion.h"
#include "model/filing/convert/SubRecordSwaps.h"
#include "model/filing/testing/OldRecordWriter.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <cstring>
#include <string>
#include <vector>

using filingtesting::TLaidOutRecord;

namespace {

Handle HandleOf(const std::vector<uint8_t>& bytes) {
  Handle h = NewHandle(long(bytes.size()));
  std::memcpy(*h, bytes.data(), bytes.size());
  return h;
}

std::vector<uint8_t> BytesOf(Handle h) { return std::vector<uint8_t>(*h, *h + GetHandleSize(h)); }

std::string FirstDifference(const std::vector<uint8_t>& got, const std::vector<uint8_t>& want) {
  if (got.size() != want.size()) return "sizes " + std::to_string(got.size()) + " and " + std::to_string(want.size());
  for (size_t i = 0; i < got.size(); ++i)
    if (got[i] != want[i])
      return "byte " + std::to_string(i) + ": " + std::to_string(got[i]) + " instead of " + std::to_string(want[i]);
  return "";
}

// A record of one of the header-only node types in the layout of a format
// value, with the same values in every layout.
std::vector<uint8_t> OldHeaderOnlyRecord(int type, int format, bool bigEndian) {
  if (format <= 88) {
    TLaidOutRecord r(50, bigEndian);
    r.U8(12, format == 88 ? 0xFF : 0);  // the by-class byte of layout 88; the type word's high byte before
    r.U8(13, uint8_t(type));
    r.I16(14, -2);
    r.U8(16, 200);   // class index
    r.U8(17, 0x21);  // state byte
    for (int i = 0; i < 6; ++i) r.U8(18 + i, uint8_t(0x31 + i));
    r.I16(24, -3);
    for (int i = 0; i < 4; ++i) r.I32(26 + 4 * i, 1000 * (i + 1));
    // Words the swap of the old header does not name.
    r.I32(42, 0x0A0B0C0D, false);
    r.I32(46, 0x01020304, false);
    return r.Bytes();
  }
  const bool e101 = format == 101, e140 = format > 101 && format <= 140;
  TLaidOutRecord r(e101 ? 82 : e140 ? 84 : 96, bigEndian);
  r.U8(13, uint8_t(type));
  r.I32(14, -2);
  r.U16(18, 0x0100, false);  // the state word is the reader's
  r.I32(20, 200);
  r.U16(24, 0xFFFF);
  if (e101 || e140) {
    for (int i = 0; i < 6; ++i) r.U8(32 + i, uint8_t(0x31 + i));
    const long value = e101 ? 38 : 40;
    r.I32(value, -3);
    r.EmptyRect(value + 4);
    r.I32(value + 36, 0x0A0B0C0D, false);  // not swapped by the header steps of these layouts
    r.I32(value + 40, 0x01020304, false);
  } else {
    r.U8(40, 0x31);
    r.U8(41, 0x32);
    for (int i = 0; i < 4; ++i) r.U16(42 + 2 * i, uint16_t(0x33 + i));
    r.U8(50, 100);
    r.U8(51, 100);
    r.I32(52, -3);
    r.EmptyRect(56);
    r.I32(88, 0x0A0B0C0D);
    r.I32(92, 0x01020304);
  }
  return r.Bytes();
}

std::vector<uint8_t> CurrentHeaderOnlyTwin(int type, int format) {
  TLaidOutRecord r(96, false);
  r.U8(13, uint8_t(type));
  r.I32(14, -2);
  r.U16(18, 0x0100);
  r.I32(20, 200);
  // The by-class flags of layout 61 come from the type word's high byte, 0.
  r.U16(24, format <= 61 ? 0 : 0xFFFF);
  r.U8(40, 0x31);
  r.U8(41, 0x32);
  for (int i = 0; i < 4; ++i) r.U16(42 + 2 * i, uint16_t(0x33 + i));
  r.U8(50, 100);
  r.U8(51, 100);
  r.I32(52, -3);
  r.EmptyRect(56);
  r.I32(88, 0x0A0B0C0D);
  r.I32(92, 0x01020304);
  return r.Bytes();
}

TEST(CommonNodeHeaderConversion, HeaderOnlyRecordsOfEveryFormatValueBecomeTheirCurrentTwins) {
  for (int type : {54, 57, 78, 92, 118}) {
    for (int format : {61, 88, 101, 111, 122, 140, 146, 147, 153, 162}) {
      if (type == 118 && format == 61) continue;  // below
      for (bool bigEndian : {false, true}) {
        SCOPED_TRACE(testing::Message() << "type " << type << " format " << format << (bigEndian ? " big-endian" : ""));
        std::vector<uint8_t> old = OldHeaderOnlyRecord(type, format, bigEndian);
        // In files of layout 101 to 140 written in the other byte order the
        // two 32-bit values after the bounds are swapped by the final swap
        // of the current layout, as the container's child words.
        if (bigEndian && format >= 101 && format <= 140) {
          const long value = format == 101 ? 74 : 76;
          ReverseBytes(old.data() + value, 4);
          ReverseBytes(old.data() + value + 4, 4);
          ReverseBytes(old.data() + 18, 2);
        }
        if (bigEndian && format >= 146) ReverseBytes(old.data() + 18, 2);
        Handle h = HandleOf(old);
        gSwapOnRead = bigEndian ? 1 : 0;
        bool discard = true;
        ASSERT_EQ(ConvertNodeRecord(format, type, &h, &discard), 0);
        EXPECT_FALSE(discard);
        EXPECT_EQ(FirstDifference(BytesOf(h), CurrentHeaderOnlyTwin(type, format)), "");
        DisposeHandle(h);
      }
    }
  }
  gSwapOnRead = 0;
}

TEST(CommonNodeHeaderConversion, OldRecordsTheStepsLeaveInTheirOldLayoutAreRefused) {
  // Type 118 did not exist in layout 61, and a header whose type word has a
  // high byte is no header-only record: both stay in the old layout, which
  // is never linked.
  struct Case {
    int type;
    uint8_t byte12;
  } cases[] = {{118, 0}, {54, 1}};
  for (const Case& c : cases) {
    std::vector<uint8_t> old = OldHeaderOnlyRecord(c.type, 61, false);
    old[12] = c.byte12;
    Handle h = HandleOf(old);
    gSwapOnRead = 0;
    bool discard = false;
    EXPECT_EQ(ConvertNodeRecord(61, c.type, &h, &discard), -50) << c.type;
    EXPECT_EQ(GetHandleSize(h), 50);
    DisposeHandle(h);
  }
}

TEST(CommonNodeHeaderConversion, StepsOfLongerRecordsChangeOnlyTheirHeader) {
  // A converter's call for one step: the record is not grown and only that
  // step's header fields change.
  std::vector<uint8_t> bytes(300);
  for (size_t i = 0; i < bytes.size(); ++i) bytes[i] = uint8_t(i * 3);
  bytes[13] = 57;
  Handle h = HandleOf(bytes);
  EXPECT_EQ(ConvertCommonNodeHeader(122, 0, h), 0);
  EXPECT_EQ(BytesOf(h), bytes);
  // Step from 101 on a 96-byte record: moved, not grown further.
  std::vector<uint8_t> r101(96, 0);
  r101[13] = 57;
  StoreAt<int32_t>(r101.data(), 38, 77);
  StoreAt<int32_t>(r101.data(), 74, 5);
  StoreAt<int32_t>(r101.data(), 78, 6);
  Handle g = HandleOf(r101);
  EXPECT_EQ(ConvertCommonNodeHeader(101, 0, g), 0);
  EXPECT_EQ(GetHandleSize(g), 96);
  EXPECT_EQ(LoadAt<int32_t>(*g, 40), 77);
  EXPECT_EQ(LoadAt<int32_t>(*g, 76), 5);
  EXPECT_EQ(LoadAt<int32_t>(*g, 80), 6);
  EXPECT_EQ(LoadAt<double>(*g, 44), -DBL_MAX);
  DisposeHandle(h);
  DisposeHandle(g);
}

TEST(CommonNodeHeaderConversion, ShortRecordsAndFailedGrowthAreReported) {
  std::vector<uint8_t> tiny(30, 0);
  tiny[13] = 54;
  Handle h = HandleOf(tiny);
  EXPECT_EQ(ConvertCommonNodeHeader(88, 0, h), -50);
  EXPECT_EQ(ConvertCommonNodeHeader(140, 0, h), -50);
  EXPECT_EQ(BytesOf(h), tiny);
  DisposeHandle(h);
  EXPECT_EQ(ConvertCommonNodeHeader(88, 0, nullptr), -108);

  Handle old = HandleOf(OldHeaderOnlyRecord(78, 88, false));
  const long saved = GetMemoryBudget();
  SetMemoryBudget(GetBytesInUse());
  EXPECT_EQ(ConvertCommonNodeHeader(88, 0, old), -108);
  SetMemoryBudget(saved);
  DisposeHandle(old);
}

TEST(BaseHeaderConversion, Layout88HeaderFieldsWidenWithTheirSigns) {
  TLaidOutRecord r(60, false);
  r.U8(12, 0xFF);
  r.U8(13, 2);
  r.U16(14, 0xFFFF);
  r.U8(16, 200);
  r.U8(17, 0xFF);
  Handle h = HandleOf(r.Bytes());
  EXPECT_EQ(ConvertBaseHeader(88, 0, h), 0);
  EXPECT_EQ(LoadAt<int32_t>(*h, 14), -1);
  EXPECT_EQ(LoadAt<int32_t>(*h, 20), 200);
  EXPECT_EQ(LoadAt<uint16_t>(*h, 24), 0xFFFF);
  EXPECT_EQ(LoadAt<uint16_t>(*h, 18), 0xDF00);
  EXPECT_EQ((*h)[12], 0);
  DisposeHandle(h);

  // With the swap flag set the old value is read reversed and the new
  // header goes back into the file's order.
  TLaidOutRecord s(60, true);
  s.U8(13, 2);
  s.I16(14, 0x0102);
  s.U8(16, 9);
  Handle g = HandleOf(s.Bytes());
  EXPECT_EQ(ConvertBaseHeader(88, 1, g), 0);
  int32_t ref = LoadAt<int32_t>(*g, 14), cls = LoadAt<int32_t>(*g, 20);
  ReverseBytes(&ref, 4);
  ReverseBytes(&cls, 4);
  EXPECT_EQ(ref, 0x0102);
  EXPECT_EQ(cls, 9);
  DisposeHandle(g);
}

TEST(GraphicHeaderConversion, Layout140AttributesWiden) {
  std::vector<uint8_t> bytes(96, 0);
  bytes[13] = 2;
  bytes[32] = 7;
  bytes[33] = 8;
  bytes[34] = 200;
  bytes[37] = 1;
  bytes[38] = 9;
  Handle h = HandleOf(bytes);
  EXPECT_EQ(ConvertGraphicHeader(140, 0, h), 0);
  EXPECT_EQ(uint8_t((*h)[40]), 7);
  EXPECT_EQ(uint8_t((*h)[41]), 8);
  EXPECT_EQ(LoadAt<uint16_t>(*h, 42), 200);
  EXPECT_EQ(LoadAt<uint16_t>(*h, 48), 1);
  EXPECT_EQ(uint8_t((*h)[50]), 100);
  EXPECT_EQ(uint8_t((*h)[51]), 100);
  for (int i = 32; i < 40; ++i) EXPECT_EQ((*h)[i], 0) << i;
  DisposeHandle(h);
}

TEST(BoundedNodeHeader, OldRectanglesBecomeScaledOrderedBounds) {
  const int32_t old[4] = {100, 50, 300, 250};
  WorldRect r;
  OldRectToWorldRect(old, r);
  EXPECT_EQ(r.top, 300);
  EXPECT_EQ(r.left, 50);
  EXPECT_EQ(r.bottom, 100);
  EXPECT_EQ(r.right, 250);

  std::vector<uint8_t> bytes(96, 0);
  bytes[13] = 3;
  for (int i = 0; i < 4; ++i) StoreAt<int32_t>(bytes.data(), 26 + 4 * i, std::vector<int32_t>{0, 0, 10, 20}[size_t(i)]);
  Handle h = HandleOf(bytes);
  gOldCoordScale = 0.5;
  EXPECT_EQ(ConvertBoundedNodeHeader(88, 0, h, false), 0);
  EXPECT_EQ(LoadAt<double>(*h, 42), 5);
  EXPECT_EQ(LoadAt<double>(*h, 50), 0);
  EXPECT_EQ(LoadAt<double>(*h, 58), 0);
  EXPECT_EQ(LoadAt<double>(*h, 66), 10);
  gOldCoordScale = 1.0;
  const std::vector<uint8_t> before = BytesOf(h);
  EXPECT_EQ(ConvertBoundedNodeHeader(122, 0, h, true), 0);
  EXPECT_EQ(BytesOf(h), before);
  DisposeHandle(h);
}

}  // namespace
