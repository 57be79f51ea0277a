#include "model/filing/convert/GroupConverter.h"

#include "foundation/memory/ByteAccess.h"
#include "model/filing/testing/ConverterFixtures.h"
#include "model/filing/testing/ConverterTestNames.h"
#include "model/filing/testing/OldContainerRecords.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <vector>

using filingtesting::CubeAt;
using filingtesting::kFirstLink;
using filingtesting::kLastLink;
using filingtesting::LinksAt;
using filingtesting::OldPrefix;
using filingtesting::PrefixSize;
using filingtesting::TwinPrefix;

namespace {

const int kEveryFormat[] = {61, 88, 101, 111, 122, 140, 146, 147, 153, 162};

using GroupConverterTest = filingtesting::OldRecordConversionTest;

TEST_F(GroupConverterTest, GroupsOfEveryFormatValueBecomeTheirCurrentTwinWithAnEmptyCube) {
  for (int format : kEveryFormat)
    for (bool bigEndian : {false, true})
      ExpectTwin(format, kGroupNode, bigEndian,
                 OldPrefix(kGroupNode, format, bigEndian, PrefixSize(EraOf(format))).Bytes(),
                 TwinPrefix(kGroupNode, format, kGroupPrefixSize).Bytes());
}

TEST_F(GroupConverterTest, HeaderOnlyContainersOfEveryFormatValueBecomeTheirCurrentTwin) {
  for (int format : kEveryFormat)
    for (bool bigEndian : {false, true}) {
      const Era era = EraOf(format);
      TLaidOutRecord old(era == Era::k88 ? 50 : era == Era::k101 ? 82 : era == Era::k140 ? 84 : 96, bigEndian);
      Header(old, format, 65, true);
      old.U32(LinksAt(era), kFirstLink, false);
      old.U32(LinksAt(era) + 4, kLastLink, false);
      TLaidOutRecord twin(96, false);
      TwinHeader(twin, format, 65, true);
      twin.U32(88, kFirstLink, false);
      twin.U32(92, kLastLink, false);
      ExpectTwin(format, 65, bigEndian, old.Bytes(), twin.Bytes());
    }
}

TEST_F(GroupConverterTest, ALongerRecordGetsOnlyTheStepOfItsVersionUntilStep140) {
  // A derived record of 200 bytes: step 88 and step 101 end after
  // themselves, and leave the bytes behind the prefix alone.
  struct Case {
    int format;
    long cubeAfter;
  } cases[] = {{88, 82}, {101, 84}};
  for (const Case& c : cases) {
    TLaidOutRecord old = OldPrefix(24, c.format, false, 200);
    old.U8(199, 0xAB);
    Handle h = HandleOfBytes(old.Bytes());
    ASSERT_EQ(ConvertGroupRecord(int16_t(c.format), 0, h), 0);
    EXPECT_EQ(GetHandleSize(h), 200);
    EXPECT_EQ(reinterpret_cast<uint8_t*>(*h)[199], 0xAB);
    if (c.format == 101) {
      EXPECT_EQ(LoadAt<double>(*h, c.cubeAfter), 7.0);
    }
    DisposeHandle(h);
  }
  // A record of a 111 file that already has the current prefix is left
  // alone by the steps 111 to 140.
  TLaidOutRecord current = OldPrefix(kGroupNode, 111, false, 144);
  Handle h = HandleOfBytes(current.Bytes());
  ASSERT_EQ(ConvertGroupRecord(111, 0, h), 0);
  EXPECT_EQ(FirstDifference(BytesOfHandle(h), current.Bytes()), "");
  DisposeHandle(h);
}

TEST_F(GroupConverterTest, TheRectangleAndTransformPrefixesConvertStepByStep) {
  // Rectangle: y 10 and 50, x 40 and 4, in old integers.
  TLaidOutRecord rect = OldPrefix(86, 88, false, 176);
  const int32_t oldRect[4] = {10, 40, 50, 4};
  for (int i = 0; i < 4; ++i) rect.I32(74 + 4 * i, oldRect[i]);
  Handle h = HandleOfBytes(rect.Bytes());
  for (int16_t step : {88, 101, 140}) ASSERT_EQ(ConvertGroupRectStep(step, 0, h), 0) << step;
  const double want[4] = {25.0, 2.0, 5.0, 20.0};  // top, left, bottom, right, scaled
  for (int i = 0; i < 4; ++i) EXPECT_EQ(LoadAt<double>(*h, 144 + 8 * i), want[i]) << i;
  EXPECT_EQ(LoadAt<double>(*h, 96), -DBL_MAX);
  EXPECT_EQ(LoadAt<uint32_t>(*h, 88), kFirstLink);
  DisposeHandle(h);

  // Transform: the identity turned into doubles, its translation scaled.
  TLaidOutRecord xf = OldPrefix(24, 88, true, 240);
  for (int i = 0; i < 12; ++i) xf.I32(74 + 4 * i, i % 4 == 0 && i < 9 ? 0x40000000 : 0);
  xf.I32(74 + 4 * 9, 100);
  h = HandleOfBytes(xf.Bytes());
  ASSERT_EQ(ConvertGroupTransformStep(88, 1, h), 0);
  for (int16_t step : {101, 140}) ASSERT_EQ(ConvertGroupTransformStep(step, 0, h), 0) << step;
  EXPECT_EQ(LoadAt<double>(*h, 144), 1.0);
  EXPECT_EQ(LoadAt<double>(*h, 144 + 8 * 4), 1.0);
  EXPECT_EQ(LoadAt<double>(*h, 144 + 8 * 9), 50.0);
  EXPECT_EQ(LoadAt<double>(*h, 136), DBL_MAX);
  DisposeHandle(h);
}

TEST_F(GroupConverterTest, AStep140WithTheSwapStillPendingReadsEmptyAfterTheSwap) {
  // The caller swaps the whole record in the current layout afterwards; the
  // cache values and colour indices the step wrote come out right.
  TLaidOutRecord old = OldPrefix(86, 140, true, 176);
  Handle h = HandleOfBytes(old.Bytes());
  ASSERT_EQ(ConvertGroupRectStep(140, 1, h), 0);
  unsigned char* r = reinterpret_cast<unsigned char*>(*h);
  for (long at = 42; at < 50; at += 2) ReverseBytes(r + at, 2);
  for (long at = 56; at < 144; at += 8)
    if (at < 88 || at >= 96) ReverseBytes(r + at, 8);
  WorldRect bounds;
  std::memcpy(&bounds, r + 56, sizeof bounds);
  EXPECT_TRUE(bounds.IsEmpty());
  EXPECT_EQ(LoadAt<double>(r, 96), -DBL_MAX);
  EXPECT_EQ(LoadAt<uint16_t>(r, 42), 0x33);
  DisposeHandle(h);
}

TEST_F(GroupConverterTest, ShortRecordsAndMemoryShortageAreReported) {
  struct Case {
    int format;
    long size;
  } cases[] = {{88, 70}, {101, 120}, {140, 130}, {162, 140}};
  for (const Case& c : cases) {
    std::vector<uint8_t> bytes = OldPrefix(kGroupNode, c.format, false, c.size).Bytes();
    Handle h = HandleOfBytes(bytes);
    EXPECT_EQ(Convert(c.format, kGroupNode, false, &h), -50) << c.format;
    EXPECT_EQ(GetHandleSize(h), c.size);
    DisposeHandle(h);
  }
  EXPECT_EQ(ConvertWithoutMemory(88, kGroupNode, OldPrefix(kGroupNode, 88, false, 74).Bytes()), -108);
  EXPECT_EQ(ConvertWithoutMemory(88, 65, OldPrefix(65, 88, false, 50).Bytes()), -108);
}

}  // namespace
