#include "model/filing/convert/LayerConverter.h"

#include "app/windows/DocumentWindowRecord.h"
#include "foundation/memory/ByteAccess.h"
#include "model/filing/DrawingRecord.h"
#include "model/filing/testing/ConverterFixtures.h"
#include "model/filing/testing/ConverterTestNames.h"
#include "model/filing/testing/OldContainerRecords.h"

#include <gtest/gtest.h>

#include <vector>

using filingtesting::OldPrefix;
using filingtesting::OldTransformAt;
using filingtesting::TransformAt;
using filingtesting::TwinPrefix;

namespace {

constexpr int16_t kLayerKind = 1;

// A layer with the same values in every layout. `layout` names the layout
// written (61, 88, 101, 111, 122, 140 or 162); `format` the file's value,
// which decides what the conversion has made of the fields when `twin`.
struct LayerValues {
  int16_t kind = kLayerKind;
  int16_t lastValue = 10;  // the 16-bit value that the step from 111 clears
  uint16_t stateBits = 0x0F3F;
  int32_t resetValue = 99;
  bool emptyCube = false;
};

void WriteOldLayer(TLaidOutRecord& r, int format, const LayerValues& v) {
  r.I16(74, 11);
  r.I16(76, 12);
  r.Text(78, "Layer-1");
  r.I16(100, 21);
  r.U16(102, v.stateBits, false);  // no layout swaps it
  r.I16(104, 23);
  r.I32(106, 40);
  r.I16(110, 8);
  r.I16(112, 5);
  r.I32(114, v.resetValue);
  for (int i = 0; i < 5; ++i) r.I16(118 + 2 * i, int16_t(i + 1));
  if (format <= 61) {
    r.Ext80(128, 3.5);
    r.Ext80(306, 2.25);
  } else {
    r.F64(128, 3.5);
    r.F64(306, 2.25);
  }
  const int32_t rect[4] = {80, 20, 100, 10};  // right, left, top, bottom at 202
  for (int i = 0; i < 4; ++i) r.I32(202 + 4 * i, rect[i]);
  OldTransformAt(r, 220);
  r.I16(268, 31);
  r.I32(270, 60);
  r.I32(274, 70);
  const int32_t rect2[4] = {20, 90, 4, 30};  // y, x, y, x
  for (int i = 0; i < 4; ++i) r.I32(278 + 4 * i, rect2[i]);
  r.I16(294, v.lastValue);
  r.I32(296, 80);
  r.I32(300, 90);
  r.U8(304, 1);
  const int32_t fracts[3] = {0x40000000, 0x20000000, int32_t(0xC0000000)};
  for (int i = 0; i < 3; ++i) r.I32(316 + 4 * i, fracts[i]);
  r.I16(328, 33);
}

// Layouts from 101 on. `at(o101, o111)`: the offset of a field in the
// layout written; fields from 132 on stand 12 bytes higher from 146 on.
void WriteNewLayer(TLaidOutRecord& r, int layout, const LayerValues& v, bool converted) {
  auto at = [&](long o101, long o111) { return layout == 101 ? o101 : layout <= 140 ? o111 : o111 + 12; };
  r.I16(at(130, 132), 11);
  r.I16(at(132, 134), 12);
  r.Text(at(134, 136), "Layer-1");
  r.I16(at(198, 200), 21);
  r.U16(at(200, 202), converted ? uint16_t(v.stateBits & ~0x3F) : v.stateBits, false);
  r.I16(at(202, 204), 23);
  r.F64(at(204, 206), 20.0);
  r.I16(at(212, 214), 8);
  r.I16(at(214, 216), 5);
  r.I32(at(216, 218), converted ? 0 : v.resetValue);
  for (int i = 0; i < 5; ++i) r.I16(at(220, 222) + 2 * i, int16_t(i + 1));
  r.F64(at(230, 232), 3.5);
  const double rect[4] = {50.0, 10.0, 5.0, 40.0};
  for (int i = 0; i < 4; ++i) r.F64(at(306, 308) + 8 * i, rect[i]);
  TransformAt(r, at(340, 344));
  r.I16(at(436, 440), 31);
  r.F64(at(438, 444), 30.0);
  r.F64(at(446, 452), 35.0);
  const double rect2[4] = {10.0, 15.0, 2.0, 45.0};
  for (int i = 0; i < 4; ++i) r.F64(at(454, 460) + 8 * i, rect2[i]);
  r.I16(at(486, 442), v.lastValue);
  r.F64(at(488, 492), 40.0);
  r.F64(at(496, 500), 45.0);
  r.U8(at(504, 508), 1);
  r.F64(at(506, 510), 2.25);
  const double fracts[3] = {1.0, 0.5, -1.0};
  for (int i = 0; i < 3; ++i) r.F64(at(514, 518) + 8 * i, fracts[i]);
  r.I16(at(538, 342), 33);
  if (layout < 122) return;
  // The fields taken over from the document header.
  const long b = layout <= 140 ? 546 : 558;
  r.I16(b, v.kind);
  r.I32(b + 2, 72);
  r.I16(b + 6, 3);
  r.I16(b + 8, 4);
  if (layout == 122) {
    r.I16(556, 612);
    r.I16(558, 792);
  } else {
    r.F64(b + 10, 8.5);
    r.F64(b + 18, 11.0);
  }
  const long moved = layout == 122 ? 560 : b + 26;
  r.U8(moved, 0x77);
  r.F64(moved + 20, 1.25);
  r.F64(moved + 28, 2.5);
  if (layout >= 140) r.F64(layout == 140 ? 608 : 620, 100.0);
}

long LayerSize(int layout) {
  switch (layout) {
    case 61: case 88: return 330;
    case 101: return 540;
    case 111: return 546;
    case 122: return 596;
    case 140: return 616;
    default: return kLayerNodeSize;
  }
}

std::vector<uint8_t> OldLayer(int format, bool bigEndian, const LayerValues& v = {}) {
  TLaidOutRecord r = OldPrefix(kLayerNode, format, bigEndian, LayerSize(format));
  if (format <= 88)
    WriteOldLayer(r, format, v);
  else
    WriteNewLayer(r, format, v, false);
  return r.Bytes();
}

std::vector<uint8_t> LayerTwin(int format, const LayerValues& v = {}) {
  TLaidOutRecord r = TwinPrefix(kLayerNode, format, kLayerNodeSize, format >= 153 && !v.emptyCube);
  LayerValues after = v;
  if (format <= 111 && (v.lastValue == 1 || v.lastValue == 10)) after.lastValue = 0;
  WriteNewLayer(r, 162, after, true);
  return r.Bytes();
}

// The document header of the current window, with the values a layer of an
// older file takes over.
struct LayerConverterTest : filingtesting::OldRecordConversionTest {
  void SetUp() override {
    OldRecordConversionTest::SetUp();
    savedIndex = gCurrentDocWindowIndex;
    gCurrentDocWindowIndex = 1;
    TLaidOutRecord h(2200, false);
    h.I16(182, 3);
    h.I16(184, 4);
    h.F64(188, 612.0);
    h.F64(196, 792.0);
    h.U8(436, 0x77);
    h.F64(1880, 1.25);
    h.F64(1888, 2.5);
    header = HandleOfBytes(h.Bytes());
    GetCurrentDocumentWindowRecord().fDrawing.fDocumentHeader = header;
  }
  void TearDown() override {
    GetCurrentDocumentWindowRecord().fDrawing.fDocumentHeader = nullptr;
    DisposeHandle(header);
    gCurrentDocWindowIndex = savedIndex;
    OldRecordConversionTest::TearDown();
  }
  Handle header = nullptr;
  int16_t savedIndex = 0;
};

const int kEveryFormat[] = {61, 88, 101, 111, 122, 140, 146, 147, 153, 162};

TEST_F(LayerConverterTest, LayersOfEveryFormatValueBecomeTheirCurrentTwins) {
  for (int format : kEveryFormat)
    for (bool bigEndian : {false, true}) ExpectTwin(format, kLayerNode, bigEndian, OldLayer(format, bigEndian), LayerTwin(format));
}

TEST_F(LayerConverterTest, ALayerOfKind2CopiesItsNameIntoTheSecondNameField) {
  for (int16_t kind : {int16_t(1), int16_t(2)})
    for (int format : {147, 153}) {
      LayerValues v;
      v.kind = kind;
      Handle h = HandleOfBytes(OldLayer(format, false, v));
      ASSERT_EQ(Convert(format, kLayerNode, false, &h), 0);
      const bool copied = kind == 2 && format == 147;
      EXPECT_EQ(LoadAt<uint8_t>(*h, 628), copied ? 7 : 0) << kind << " " << format;
      if (copied) {
        EXPECT_EQ(std::string(*h + 629, *h + 636), "Layer-1");
      }
      DisposeHandle(h);
    }
}

TEST_F(LayerConverterTest, TheValueThatStep111ClearsIsClearedOnlyFor1And10) {
  for (int16_t value : {int16_t(1), int16_t(10), int16_t(7)}) {
    LayerValues v;
    v.lastValue = value;
    Handle h = HandleOfBytes(OldLayer(111, false, v));
    ASSERT_EQ(Convert(111, kLayerNode, false, &h), 0);
    EXPECT_EQ(LoadAt<int16_t>(*h, 454), value == 7 ? 7 : 0) << value;
    DisposeHandle(h);
  }
}

TEST_F(LayerConverterTest, WithoutADocumentHeaderTheTakenOverValuesAreZero) {
  GetCurrentDocumentWindowRecord().fDrawing.fDocumentHeader = nullptr;
  Handle h = HandleOfBytes(OldLayer(111, false));
  ASSERT_EQ(Convert(111, kLayerNode, false, &h), 0);
  EXPECT_EQ(LoadAt<int16_t>(*h, 558), kLayerKind);
  EXPECT_EQ(LoadAt<double>(*h, 568), 0.0);
  EXPECT_EQ(LoadAt<uint8_t>(*h, 584), 0);
  DisposeHandle(h);
}

TEST_F(LayerConverterTest, ShortRecordsAndMemoryShortageAreReported) {
  struct Case {
    int format;
    size_t size;
  } cases[] = {{61, 60}, {88, 329}, {101, 539}, {111, 545}, {122, 595}, {140, 615}, {147, 600}, {162, 200}};
  for (const Case& c : cases) {
    std::vector<uint8_t> bytes = OldLayer(c.format, false);
    bytes.resize(c.size);
    Handle h = HandleOfBytes(bytes);
    EXPECT_EQ(Convert(c.format, kLayerNode, false, &h), -50) << c.format;
    DisposeHandle(h);
  }
  for (int format : {88, 101})
    EXPECT_EQ(ConvertWithoutMemory(format, kLayerNode, OldLayer(format, false)), -108) << format;
}

}  // namespace
