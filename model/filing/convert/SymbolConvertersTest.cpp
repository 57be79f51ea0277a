#include "model/filing/convert/SymbolConverters.h"

#include "foundation/memory/ByteAccess.h"
#include "model/handlers/ParametricHandlers.h"
#include "model/filing/testing/ConverterFixtures.h"
#include "model/filing/testing/ConverterTestNames.h"
#include "model/filing/testing/OldContainerRecords.h"

#include <gtest/gtest.h>

#include <vector>

using filingtesting::OldPrefix;
using filingtesting::OldTransformAt;
using filingtesting::PrefixSize;
using filingtesting::TransformAt;
using filingtesting::TwinPrefix;

namespace {

const int kEveryFormat[] = {61, 88, 101, 111, 122, 140, 146, 147, 153, 162};

// ---------------------------------------------------------------------------
// Symbol definitions: the prefix, then the definition block with its flags
// (0x80, 0x20 and 0x10 among them), a name that stands as it is and three
// fields the swap names.

constexpr uint16_t kFlags = 0x00F3;

void DefinitionBlock(TLaidOutRecord& r, long block, uint16_t flags) {
  r.U16(block, flags);
  r.U8(block + 2, 3);
  r.U8(block + 3, 'S');
  r.U8(block + 4, 'y');
  r.U8(block + 5, 'm');
  r.I16(block + 130, -9);
  r.I32(block + 132, 123456);
  r.I16(block + 136, 17);
}

std::vector<uint8_t> SymbolDefinition(int format, bool bigEndian) {
  const Era era = EraOf(format);
  const long block = PrefixSize(era);
  TLaidOutRecord r = OldPrefix(kSymbolDefNode, format, bigEndian, block + 138);
  DefinitionBlock(r, block, kFlags);
  return r.Bytes();
}

std::vector<uint8_t> SymbolDefinitionTwin(int format) {
  // Files from 146 on keep their cube; the flags lose 0x80 up to 153 and
  // 0x20 and 0x10 up to 61.
  uint16_t flags = kFlags;
  if (format <= 61) flags &= ~0x30;
  if (format <= 153) flags &= ~0x80;
  TLaidOutRecord r = TwinPrefix(kSymbolDefNode, format, kSymbolDefinitionSize, format >= 146);
  DefinitionBlock(r, 144, flags);
  return r.Bytes();
}

// ---------------------------------------------------------------------------
// Plug-in objects: the prefix with its rectangle, a 32-bit value (0 where the
// 88 layout had none), the transform, the 2-byte field and from 146 on three
// 16-bit values.

struct PluginLayout {
  long rect, value, transform, field, size;
};
PluginLayout PluginLayoutOf(int format) {
  if (format <= 88) return {74, -1, 90, 138, 140};
  if (format == 101) return {130, 162, 166, 262, 264};
  if (format <= 140) return {132, 164, 168, 264, 266};
  return {144, 176, 180, 280, kPluginObjectSize};
}

std::vector<uint8_t> PluginObject(int format, bool bigEndian) {
  const PluginLayout l = PluginLayoutOf(format);
  TLaidOutRecord r = OldPrefix(kPluginObjectNode, format, bigEndian, l.size);
  if (format <= 88) {
    const int32_t rect[4] = {10, 40, 50, 4};  // y, x, y, x
    for (int i = 0; i < 4; ++i) r.I32(l.rect + 4 * i, rect[i]);
    OldTransformAt(r, l.transform);
  } else {
    const double rect[4] = {25.0, 2.0, 5.0, 20.0};
    for (int i = 0; i < 4; ++i) r.F64(l.rect + 8 * i, rect[i]);
    r.I32(l.value, 77);
    TransformAt(r, l.transform);
  }
  r.U8(l.field, 0xAB);
  r.U8(l.field + 1, 0xCD);
  if (format >= 146) {
    for (long at : {276L, 278L, 282L}) r.I16(at, int16_t(at));
    // The child links of the current layout are swapped with it (the reader
    // clears them): the fixture holds none.
    r.U32(88, 0);
    r.U32(92, 0);
  }
  return r.Bytes();
}

std::vector<uint8_t> PluginObjectTwin(int format) {
  const PluginLayout l = PluginLayoutOf(162);
  TLaidOutRecord r = TwinPrefix(kPluginObjectNode, format, kPluginObjectSize, format >= 146);
  const double rect[4] = {25.0, 2.0, 5.0, 20.0};
  for (int i = 0; i < 4; ++i) r.F64(l.rect + 8 * i, rect[i]);
  r.I32(l.value, format <= 88 ? 0 : 77);
  TransformAt(r, l.transform);
  r.U8(l.field, 0xAB);
  r.U8(l.field + 1, 0xCD);
  if (format >= 146) {
    for (long at : {276L, 278L, 282L}) r.I16(at, int16_t(at));
    r.U32(88, 0);
    r.U32(92, 0);
  }
  return r.Bytes();
}

using SymbolConvertersTest = filingtesting::OldRecordConversionTest;

TEST_F(SymbolConvertersTest, SymbolDefinitionsOfEveryFormatValueBecomeTheirCurrentTwins) {
  for (int format : kEveryFormat)
    for (bool bigEndian : {false, true})
      ExpectTwin(format, kSymbolDefNode, bigEndian, SymbolDefinition(format, bigEndian), SymbolDefinitionTwin(format));
}

TEST_F(SymbolConvertersTest, PluginObjectsOfEveryOlderFormatValueBecomeTheirCurrentTwins) {
  for (int format : {88, 101, 111, 122, 140, 146, 147, 153})
    for (bool bigEndian : {false, true})
      ExpectTwin(format, kPluginObjectNode, bigEndian, PluginObject(format, bigEndian), PluginObjectTwin(format));
}

TEST_F(SymbolConvertersTest, TheDesignLayerViewportHandlerConvertsThroughThePluginObjectConversion) {
  for (bool bigEndian : {false, true}) {
    Handle h = HandleOfBytes(PluginObject(101, bigEndian));
    TDLViewportObjectHandler handler(h);
    ASSERT_EQ(handler.ConvertFromOlderLayout(101, bigEndian ? 1 : 0), 0);
    EXPECT_EQ(FirstDifference(BytesOfHandle(h), PluginObjectTwin(101)), "");
    DisposeHandle(h);
  }
}

TEST_F(SymbolConvertersTest, ALongLayout140PluginObjectKeepsItsExtraBytesBehindTheRecord) {
  std::vector<uint8_t> bytes = PluginObject(140, false);
  const size_t extra = 14;
  for (size_t i = 0; i < extra; ++i) bytes.push_back(uint8_t(0xE0 + i));
  Handle h = HandleOfBytes(bytes);
  ASSERT_EQ(Convert(140, kPluginObjectNode, false, &h), 0);
  ASSERT_EQ(GetHandleSize(h), long(bytes.size()) + 16);
  const std::vector<uint8_t> got = BytesOfHandle(h);
  // Old 264 and on come at 280: the field, then the extra bytes from 282,
  // where the new 16-bit value (0) covers the first two of them.
  EXPECT_EQ(got[280], 0xAB);
  EXPECT_EQ(LoadAt<int16_t>(got.data(), 282), 0);
  for (size_t i = 2; i < extra; ++i) EXPECT_EQ(got[282 + i], 0xE0 + i) << i;
  DisposeHandle(h);
}

TEST_F(SymbolConvertersTest, ShortRecordsAndMemoryShortageAreReported) {
  struct Case {
    int type, format;
    size_t size;
  } cases[] = {{kSymbolDefNode, 61, 200},    {kSymbolDefNode, 88, 211},     {kSymbolDefNode, 101, 260},
               {kSymbolDefNode, 140, 269},   {kSymbolDefNode, 153, 280},
               {kPluginObjectNode, 88, 120}, {kPluginObjectNode, 101, 200}, {kPluginObjectNode, 140, 265}};
  for (const Case& c : cases) {
    std::vector<uint8_t> bytes = c.type == kSymbolDefNode ? SymbolDefinition(c.format, false) : PluginObject(c.format, false);
    bytes.resize(c.size);
    Handle h = HandleOfBytes(bytes);
    EXPECT_EQ(Convert(c.format, c.type, false, &h), -50) << c.type << " " << c.format;
    DisposeHandle(h);
  }
  // A short current record is refused only where its swap needs the fields.
  for (bool bigEndian : {false, true}) {
    std::vector<uint8_t> bytes = SymbolDefinition(162, bigEndian);
    bytes.resize(200);
    Handle h = HandleOfBytes(bytes);
    EXPECT_EQ(Convert(162, kSymbolDefNode, bigEndian, &h), bigEndian ? -50 : 0);
    DisposeHandle(h);
  }
  EXPECT_EQ(ConvertWithoutMemory(88, kSymbolDefNode, SymbolDefinition(88, false)), -108);
  EXPECT_EQ(ConvertWithoutMemory(140, kPluginObjectNode, PluginObject(140, false)), -108);
}

}  // namespace
