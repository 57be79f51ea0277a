#include "model/filing/convert/HeaderConversion.h"

#include "foundation/memory/ByteAccess.h"
#include "host/toolbox/MemoryManager.h"
#include "model/filing/convert/NodeConversion.h"
#include "model/filing/convert/SubRecordSwaps.h"
#include "model/filing/testing/ConverterFixtures.h"
#include "model/filing/testing/ConverterTestNames.h"
#include "model/filing/testing/OldGraphicRecords.h"
#include "model/filing/testing/OldRecordWriter.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <cstring>
#include <string>
#include <vector>

namespace {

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
        Handle h = HandleOfBytes(old);
        gSwapOnRead = bigEndian ? 1 : 0;
        bool discard = true;
        ASSERT_EQ(ConvertNodeRecord(format, type, &h, &discard), 0);
        EXPECT_FALSE(discard);
        EXPECT_EQ(FirstDifference(BytesOfHandle(h), CurrentHeaderOnlyTwin(type, format)), "");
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
    Handle h = HandleOfBytes(old);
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
  Handle h = HandleOfBytes(bytes);
  EXPECT_EQ(ConvertCommonNodeHeader(122, 0, h), 0);
  EXPECT_EQ(BytesOfHandle(h), bytes);
  // Step from 101 on a 96-byte record: moved, not grown further.
  std::vector<uint8_t> r101(96, 0);
  r101[13] = 57;
  StoreAt<int32_t>(r101.data(), 38, 77);
  StoreAt<int32_t>(r101.data(), 74, 5);
  StoreAt<int32_t>(r101.data(), 78, 6);
  Handle g = HandleOfBytes(r101);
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
  Handle h = HandleOfBytes(tiny);
  EXPECT_EQ(ConvertCommonNodeHeader(88, 0, h), -50);
  EXPECT_EQ(ConvertCommonNodeHeader(140, 0, h), -50);
  EXPECT_EQ(BytesOfHandle(h), tiny);
  DisposeHandle(h);
  EXPECT_EQ(ConvertCommonNodeHeader(88, 0, nullptr), -108);

  Handle old = HandleOfBytes(OldHeaderOnlyRecord(78, 88, false));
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
  Handle h = HandleOfBytes(r.Bytes());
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
  Handle g = HandleOfBytes(s.Bytes());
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
  Handle h = HandleOfBytes(bytes);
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
  Handle h = HandleOfBytes(bytes);
  gOldCoordScale = 0.5;
  EXPECT_EQ(ConvertBoundedNodeHeader(88, 0, h, false), 0);
  EXPECT_EQ(LoadAt<double>(*h, 42), 5);
  EXPECT_EQ(LoadAt<double>(*h, 50), 0);
  EXPECT_EQ(LoadAt<double>(*h, 58), 0);
  EXPECT_EQ(LoadAt<double>(*h, 66), 10);
  gOldCoordScale = 1.0;
  const std::vector<uint8_t> before = BytesOfHandle(h);
  EXPECT_EQ(ConvertBoundedNodeHeader(122, 0, h, true), 0);
  EXPECT_EQ(BytesOfHandle(h), before);
  DisposeHandle(h);
}

TEST(GrowthSteps, RecordsGrowAndOpenTheirNewFields) {
  // The wall's flag bytes go in at 86.
  std::vector<uint8_t> wall(100);
  for (size_t i = 0; i < wall.size(); ++i) wall[i] = uint8_t(i);
  Handle w = HandleOfBytes(wall);
  EXPECT_EQ(InsertWallFlagBytes(w), 0);
  ASSERT_EQ(GetHandleSize(w), 108);
  EXPECT_EQ((*w)[86], 1);
  EXPECT_EQ((*w)[87], 87);  // keeps its old value
  EXPECT_EQ(LoadAt<int16_t>(*w, 88), 0);
  EXPECT_EQ(uint8_t((*w)[94]), 86);
  EXPECT_EQ(uint8_t((*w)[107]), 99);
  DisposeHandle(w);
  // The slab's byte 92 moves to 93.
  std::vector<uint8_t> slab(96, 0);
  slab[92] = 7;
  Handle s = HandleOfBytes(slab);
  EXPECT_EQ(GrowSlabRecord(s), 0);
  EXPECT_EQ(GetHandleSize(s), 104);
  EXPECT_EQ((*s)[92], 1);
  EXPECT_EQ((*s)[93], 7);
  DisposeHandle(s);
  // Type 39 with no items only grows; with two, each is widened.
  std::vector<uint8_t> items(28 + 86 * 2, 0);
  StoreAt<int16_t>(items.data(), 26, 2);
  items[28] = 0x11;
  items[28 + 86] = 0x22;
  items[28 + 86 + 85] = 0x33;
  Handle t = HandleOfBytes(items);
  EXPECT_EQ(WidenType39Items(t), 0);
  EXPECT_EQ(GetHandleSize(t), 2086);
  EXPECT_EQ((*t)[28], 0x11);
  EXPECT_EQ((*t)[28 + 98], 0x22);
  EXPECT_EQ((*t)[28 + 98 + 85], 0x33);
  EXPECT_EQ(LoadAt<int16_t>(*t, 28 + 86), 1);
  EXPECT_EQ(LoadAt<int16_t>(*t, 28 + 98 + 86), 1);
  DisposeHandle(t);
  std::vector<uint8_t> none(28, 0);
  Handle n = HandleOfBytes(none);
  EXPECT_EQ(WidenType39Items(n), 0);
  EXPECT_EQ(GetHandleSize(n), 2086);
  DisposeHandle(n);
  // Counts beyond the room for items, or items the record does not hold.
  for (int16_t count : {int16_t(22), int16_t(3), int16_t(-1)}) {
    std::vector<uint8_t> bad(28 + 86 * 2, 0);
    StoreAt<int16_t>(bad.data(), 26, count);
    Handle b = HandleOfBytes(bad);
    EXPECT_EQ(WidenType39Items(b), -50) << count;
    EXPECT_EQ(GetHandleSize(b), long(bad.size()));
    DisposeHandle(b);
  }
  EXPECT_EQ(GrowSweepRecord(nullptr), 0);
  Handle p = HandleOfBytes(std::vector<uint8_t>(80, 9));
  EXPECT_EQ(InsertPoly3DWord(p), 0);
  EXPECT_EQ(GetHandleSize(p), 82);
  EXPECT_EQ(LoadAt<int16_t>(*p, 74), 0);
  EXPECT_EQ((*p)[81], 9);
  DisposeHandle(p);
}

TEST(GrowthSteps, OldBitmapsArePaddedAndNeverWrittenPast) {
  // A 10 x 3 bitmap: rows of 4 bytes, a record of 12 + 1654 bytes.
  std::vector<uint8_t> old(64 + 2 * 3, 0);
  StoreAt<int16_t>(old.data(), 54, 2);
  StoreAt<int16_t>(old.data(), 60, 3);
  StoreAt<int16_t>(old.data(), 62, 10);
  StoreAt<int32_t>(old.data(), 26, 50);
  StoreAt<int32_t>(old.data(), 34, 20);
  for (int i = 0; i < 6; ++i) old[size_t(64 + i)] = uint8_t(0xA0 + i);
  Handle h = HandleOfBytes(old);
  EXPECT_EQ(ConvertOldBitmap(h), 0);
  ASSERT_EQ(GetHandleSize(h), 12 + 1654);
  EXPECT_EQ(LoadAt<int32_t>(*h, 100), 4);
  EXPECT_EQ(LoadAt<int32_t>(*h, 110), 30);
  EXPECT_EQ(uint8_t((*h)[118 + 4 * 2 + 1]), 0xA5);
  EXPECT_EQ((*h)[118 + 4 * 2 + 2], 0);
  EXPECT_EQ(LoadAt<uint16_t>(*h, 118 + 12), 255);
  EXPECT_EQ(LoadAt<uint16_t>(*h, 118 + 12 + 6), 0);
  EXPECT_EQ(LoadAt<int16_t>(*h, 24), 1);
  DisposeHandle(h);
  // Old rows wider than the new ones are cut to the new width.
  std::vector<uint8_t> wide(64 + 8 * 2, 0x77);
  std::memset(wide.data(), 0, 64);
  StoreAt<int16_t>(wide.data(), 54, 8);
  StoreAt<int16_t>(wide.data(), 60, 2);
  StoreAt<int16_t>(wide.data(), 62, 8);
  Handle g = HandleOfBytes(wide);
  EXPECT_EQ(ConvertOldBitmap(g), 0);
  EXPECT_EQ(GetHandleSize(g), 4 * 2 + 1654);
  DisposeHandle(g);
  // Rows the record does not hold, and negative sizes, are damage.
  std::vector<uint8_t> cut(64 + 3, 0);
  StoreAt<int16_t>(cut.data(), 54, 2);
  StoreAt<int16_t>(cut.data(), 60, 3);
  StoreAt<int16_t>(cut.data(), 62, 10);
  Handle c = HandleOfBytes(cut);
  EXPECT_EQ(ConvertOldBitmap(c), -50);
  StoreAt<int16_t>(*c, 60, -3);
  EXPECT_EQ(ConvertOldBitmap(c), -50);
  DisposeHandle(c);
}

TEST(GrowthSteps, WallEntriesRenderModesAndLengthPrefixedBlocks) {
  std::vector<uint8_t> src(28 * 2, 0);
  StoreAt<double>(src.data(), 0, 1.5);
  src[10] = 1;
  StoreAt<double>(src.data(), 12, 2.5);
  StoreAt<int32_t>(src.data(), 20, 9);
  src[28 + 10] = 4;
  StoreAt<double>(src.data(), 28 + 12, 3.5);
  StoreAt<double>(src.data(), 28 + 20, 4.5);
  std::vector<uint8_t> dst(64, 0xFF);
  WidenWallEntries(dst.data(), 2, src.data());
  EXPECT_EQ(LoadAt<double>(dst.data(), 0), 1.5);
  EXPECT_EQ(LoadAt<int32_t>(dst.data(), 12), 0);
  EXPECT_EQ(LoadAt<double>(dst.data(), 16), 2.5);
  EXPECT_EQ(LoadAt<int32_t>(dst.data(), 24), 9);
  EXPECT_EQ(LoadAt<double>(dst.data(), 32 + 24), 4.5);

  for (auto [in, out] : {std::pair{13, 12}, {20, 12}, {21, 14}, {22, 15}, {5, 5}}) {
    int16_t code = int16_t(in);
    RemapRenderMode(&code);
    EXPECT_EQ(code, out);
  }

  const unsigned char bytes[] = {0, 0, 0, 0, 3, 0, 0, 0, 'a', 'b', 'c'};
  const unsigned char* cursor = bytes;
  Handle block = reinterpret_cast<Handle>(1);
  EXPECT_TRUE(ReadLengthPrefixedBlock(cursor, bytes + sizeof bytes, 0, &block));
  EXPECT_EQ(block, nullptr);
  EXPECT_EQ(cursor, bytes + 4);
  EXPECT_TRUE(ReadLengthPrefixedBlock(cursor, bytes + sizeof bytes, 0, &block));
  ASSERT_NE(block, nullptr);
  EXPECT_EQ(GetHandleSize(block), 3);
  EXPECT_EQ(cursor, bytes + sizeof bytes);
  DisposeHandle(block);
  cursor = bytes + 4;
  EXPECT_FALSE(ReadLengthPrefixedBlock(cursor, bytes + 10, 0, &block));  // runs past the end
  cursor = bytes + 4;
  EXPECT_FALSE(ReadLengthPrefixedBlock(cursor, bytes + sizeof bytes, 1, &block));  // 3 << 24 bytes
}

TEST(OldReals, HatchRealsAndRecordUnits) {
  // A hatch of layout 61 with a count of -1 converts nothing.
  std::vector<uint8_t> hatch(24 + 74, 0);
  StoreAt<int16_t>(hatch.data(), 22, -1);
  EXPECT_EQ(ConvertHatchReals61(hatch.data(), long(hatch.size()), true, true), -1);
  // One entry: its seven slots become doubles.
  StoreAt<int16_t>(hatch.data(), 22, 1);
  const long double two = 2.0L;
  std::memcpy(hatch.data() + 24 + 30, &two, 10);
  EXPECT_EQ(ConvertHatchReals61(hatch.data(), long(hatch.size()), true, true), 0);
  EXPECT_EQ(LoadAt<double>(hatch.data(), 24 + 30), 2.0);
  // A count beyond the record.
  StoreAt<int16_t>(hatch.data(), 22, 2);
  EXPECT_EQ(ConvertHatchReals61(hatch.data(), long(hatch.size()), true, true), -50);

  // Units: N = 1000, U = 25.4.
  unsigned char units[16] = {};
  StoreAt<int32_t>(units, 0, 1000);
  const long double upi = 25.4L;
  std::memcpy(units + 6, &upi, 10);
  const double point[2] = {254000.0, 508000.0};
  double scaled[2] = {-1, -1};
  EXPECT_TRUE(ScalePointByUnits(scaled, point, units));
  EXPECT_DOUBLE_EQ(scaled[0], 254000.0 / 1000 * (254000.0 / 25.4));
  int32_t ints[2];
  EXPECT_TRUE(PointToOldIntegers(point, ints, units));
  EXPECT_EQ(ints[0], 25400);
  EXPECT_EQ(ints[1], 50800);
  const double huge[2] = {1e30, 0};
  EXPECT_FALSE(ScalePointByUnits(scaled, huge, units));
  EXPECT_EQ(scaled[0], 0);
  EXPECT_EQ(scaled[1], 0);

  Handle map[256] = {};
  EXPECT_EQ(ClassMapSlot(map, 300), &map[255]);
  EXPECT_EQ(ClassMapSlot(map, -4), &map[0]);
  EXPECT_EQ(ClassMapSlot(map, 17), &map[17]);
  unsigned char work[14];
  std::memset(work, 0xFF, sizeof work);
  InitType51WorkRecord(work);
  EXPECT_EQ(LoadAt<uint16_t>(work, 0), 0xFF07);
  EXPECT_EQ(LoadAt<int32_t>(work, 10), 0);
}

TEST(OldReals, RealFieldListsOfOlderGraphicRecords) {
  // A light of kind 2 converts its three reals; of another kind only one.
  for (int16_t kind : {int16_t(2), int16_t(1)}) {
    std::vector<uint8_t> light(130, 0);
    const long double v = 3.5L;
    for (long at : {68L, 106L, 116L}) std::memcpy(light.data() + at, &v, 10);
    StoreAt<int16_t>(light.data(), 78, kind);
    ConvertLightRealFields(light.data(), true, 61, true);
    EXPECT_EQ(LoadAt<double>(light.data(), 68), 3.5);
    EXPECT_EQ(LoadAt<double>(light.data(), 106) == 3.5, kind == 2);
  }
  // The layer's slot at 306 only above format 46.
  std::vector<uint8_t> layer(320, 0);
  const long double one = 1.0L;
  std::memcpy(layer.data() + 306, &one, 10);
  ConvertLayerRealFields(layer.data(), true, 46, true);
  EXPECT_NE(LoadAt<double>(layer.data(), 306), 1.0);
  ConvertLayerRealFields(layer.data(), true, 61, true);
  EXPECT_EQ(LoadAt<double>(layer.data(), 306), 1.0);
}

}  // namespace
