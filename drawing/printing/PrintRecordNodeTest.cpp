#include "drawing/printing/PrintRecordNode.h"

#include "foundation/memory/ByteAccess.h"
#include "host/toolbox/MemoryManager.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

struct OldPrintRecord {
  uint8_t bytes[kOldPrintRecordSize] = {};
  void Set(long at, int16_t v) { StoreAt<int16_t>(bytes, at, v); }
};

// A portrait page: resolution 64, paper 0..512 high and 0..400 wide.
OldPrintRecord Portrait(int16_t pageHeight) {
  OldPrintRecord r;
  r.Set(4, 64);
  r.Set(6, 64);
  r.Set(8, 0);
  r.Set(10, 0);
  r.Set(12, 500);
  r.Set(14, 380);
  r.Set(16, 0);
  r.Set(18, 0);
  r.Set(20, 512);
  r.Set(22, 400);
  r.Set(26, pageHeight);
  return r;
}

int16_t ScaleOf(const OldPrintRecord& old) {
  ObjectHandle node = NewPrintRecordNode(kOldPrintRecordSize);
  EXPECT_TRUE(SetPrintNodeFromOldPrintRecord(node, old.bytes));
  const int16_t scale = LoadAt<int16_t>(*node, kPrintScaleOffset);
  DisposeHandle(node);
  return scale;
}

TEST(PrintRecordNode, ScaleFromTheOldRecord) {
  OldPrintRecord stated = Portrait(960);
  stated.Set(50, 150);
  EXPECT_EQ(ScaleOf(stated), 150);
  OldPrintRecord computed = Portrait(960);
  computed.Set(48, 1);
  EXPECT_EQ(ScaleOf(computed), 100);
  computed = Portrait(480);
  computed.Set(48, 1);
  EXPECT_EQ(ScaleOf(computed), 50);
  OldPrintRecord beyond = Portrait(480);
  beyond.Set(50, 1000);  // not a scale: computed from the sizes
  EXPECT_EQ(ScaleOf(beyond), 50);
  OldPrintRecord noHeight = Portrait(0);
  noHeight.Set(48, 1);
  EXPECT_EQ(ScaleOf(noHeight), 100);
}

TEST(PrintRecordNode, NodeFieldsAndTheRecordItKeeps) {
  OldPrintRecord old = Portrait(960);
  old.Set(62, 3);
  ObjectHandle node = NewPrintRecordNode(kOldPrintRecordSize);
  ASSERT_NE(node, nullptr);
  SetPrintNodeFromOldPrintRecord(node, old.bytes);
  EXPECT_EQ(GetHandleSize(node), kPrintRecordDataOffset + kOldPrintRecordSize);
  EXPECT_EQ((*node)[13], kPrintRecordNodeType);
  EXPECT_EQ(LoadAt<int32_t>(*node, kPrintDataLengthOffset), kOldPrintRecordSize);
  EXPECT_EQ((*node)[kPrintDataKindOffset], 1);
  EXPECT_EQ(LoadAt<int32_t>(*node, kPrintPaperRectOffset + 8), 512);
  EXPECT_EQ(LoadAt<int32_t>(*node, kPrintPageRectOffset + 12), 380);
  EXPECT_EQ(LoadAt<int16_t>(*node, kPrintOrientationOffset), 0);
  uint8_t back[kOldPrintRecordSize];
  GetOldPrintRecord(node, back);
  EXPECT_EQ(std::memcmp(back, old.bytes, kOldPrintRecordSize), 0);
  DisposeHandle(node);
}

TEST(PrintRecordNode, OldRecordBuiltFromANode) {
  ObjectHandle node = NewPrintRecordNode(0);
  ASSERT_NE(node, nullptr);
  SetHandleSize(node, kPrintRecordDataOffset);
  StoreAt<int32_t>(*node, kPrintPageRectOffset + 8, 792);
  StoreAt<int32_t>(*node, kPrintPageRectOffset + 12, 612);
  StoreAt<int32_t>(*node, kPrintPaperRectOffset + 8, 100000);  // limited to 16 bits
  StoreAt<int16_t>(*node, kPrintHorzResOffset, 72);
  StoreAt<int16_t>(*node, kPrintVertResOffset, 72);
  StoreAt<int16_t>(*node, kPrintScaleOffset, 80);
  uint8_t out[kOldPrintRecordSize];
  GetOldPrintRecord(node, out);
  EXPECT_EQ(LoadAt<int16_t>(out, 28), 960);   // 612 / 72 = 8 inches, the half inch dropped
  EXPECT_EQ(LoadAt<int16_t>(out, 26), 1320);
  EXPECT_EQ(LoadAt<int16_t>(out, 20), 32767);
  EXPECT_EQ(LoadAt<int16_t>(out, 24), 768);
  EXPECT_EQ(LoadAt<int16_t>(out, 50), 80);
  EXPECT_EQ(LoadAt<int16_t>(out, 64), 9999);
  EXPECT_EQ(std::memcmp(out + 32, out + 2, 14), 0);
  DisposeHandle(node);
}

TEST(PrintRecordNode, PrintScaleMultiplierOfAnOldHeader) {
  ObjectHandle node = NewPrintRecordNode(kOldPrintRecordSize);
  StoreAt<int32_t>(*node, 70, 100);
  StoreAt<int32_t>(*node, 58, 7);
  Handle header = NewHandleClear(1822);
  StoreAt<int16_t>(*header, 152, 5);
  (*header)[1733] = char(-2);
  ApplyPrintScaleMultiplier(node, header);
  EXPECT_EQ(LoadAt<int32_t>(*node, 70), -200);
  EXPECT_EQ(LoadAt<int32_t>(*node, 58), -14);
  EXPECT_EQ(LoadAt<int16_t>(*header, 152), -10);
  EXPECT_EQ((*header)[1733], 0);
  ApplyPrintScaleMultiplier(node, header);  // the byte is 0 now: nothing
  EXPECT_EQ(LoadAt<int32_t>(*node, 70), -200);
  DisposeHandle(node);
  DisposeHandle(header);
}

}  // namespace
