#include "model/filing/convert/NodeConversion.h"

#include "foundation/memory/ByteAccess.h"
#include "host/toolbox/MemoryManager.h"
#include "model/filing/NodeSwapping.h"
#include "model/handlers/HandlerClassTree.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

namespace {

Handle Record(int type, long size, uint8_t fill = 0) {
  Handle h = NewHandle(size);
  std::memset(*h, fill, size_t(size));
  (*h)[13] = char(type);
  StoreAt<uint16_t>(*h, 30, 0x8001);
  return h;
}

struct Call {
  int16_t version;
  uint8_t swap;
  int count;
};
Call gCall{};

int16_t RecordingConverter(int16_t version, uint8_t swap, ObjectHandle* record, uint8_t* discard) {
  gCall = {version, swap, gCall.count + 1};
  *discard = 0;
  // A converter that grows the record to an odd size.
  SetHandleSize(*record, 101);
  return 0;
}

int16_t DiscardingConverter(int16_t, uint8_t, ObjectHandle*, uint8_t* discard) {
  *discard = 1;
  return 0;
}

struct NodeConversionTest : ::testing::Test {
  void TearDown() override {
    for (int type : {2, 76, 86, 10}) SetNodeConverter(type, nullptr);
    gSwapOnRead = 0;
    gCall = {};
  }
};

TEST_F(NodeConversionTest, KindsOfTheDispatchTable) {
  EXPECT_EQ(NodeConversionKind(54), TNodeConversionKind::kHeaderOnly);
  EXPECT_EQ(NodeConversionKind(64), TNodeConversionKind::kObsolete);
  EXPECT_EQ(NodeConversionKind(32), TNodeConversionKind::kUnchanged);
  EXPECT_EQ(NodeConversionKind(103), TNodeConversionKind::kUnchanged);
  EXPECT_EQ(NodeConversionKind(200), TNodeConversionKind::kUnchanged);
  EXPECT_EQ(NodeConversionKind(2), TNodeConversionKind::kConverter);
  EXPECT_EQ(NodeConversionKind(128), TNodeConversionKind::kConverter);
  EXPECT_EQ(NodeConversionKind(86), TNodeConversionKind::kHandlerGate);
  EXPECT_EQ(NodeConversionKind(113), TNodeConversionKind::kHandlerGate);
}

TEST_F(NodeConversionTest, ObsoleteRecordsAreDiscardedFromAnyFormat) {
  for (int format : {61, 140, 162}) {
    Handle h = Record(64, 60);
    bool discard = false;
    EXPECT_EQ(ConvertNodeRecord(format, 64, &h, &discard), 0);
    EXPECT_TRUE(discard) << format;
    DisposeHandle(h);
  }
}

TEST_F(NodeConversionTest, UnknownCodesPassUnchangedButTheConversionBit) {
  Handle h = Record(-56, 60, 0x5A);  // code 200
  StoreAt<uint16_t>(*h, 30, 0x8001);
  std::vector<uint8_t> before(*h, *h + 60);
  bool discard = true;
  EXPECT_EQ(ConvertNodeRecord(140, -56, &h, &discard), 0);
  EXPECT_FALSE(discard);
  before[31] = 0x00;  // 0x8000 of the link word cleared
  EXPECT_EQ(std::vector<uint8_t>(*h, *h + GetHandleSize(h)), before);
  DisposeHandle(h);
}

TEST_F(NodeConversionTest, OlderRecordsWithoutTheirConverterAreRefused) {
  for (int type : {22, 10, 31, 68, 86}) {
    Handle h = Record(type, 120);
    bool discard = false;
    EXPECT_EQ(ConvertNodeRecord(140, type, &h, &discard), -50) << type;
    EXPECT_EQ(LoadAt<uint16_t>(*h, 30), 0x0001) << type;
    DisposeHandle(h);
  }
}

TEST_F(NodeConversionTest, InstalledConvertersGetTheVersionAndTheSwapFlag) {
  SetNodeConverter(2, RecordingConverter);
  Handle h = Record(2, 100);
  gSwapOnRead = 1;
  bool discard = true;
  EXPECT_EQ(ConvertNodeRecord(101, 2, &h, &discard), 0);
  EXPECT_EQ(gCall.version, 101);
  EXPECT_EQ(gCall.swap, 1);
  EXPECT_FALSE(discard);
  // The odd size it left is made even.
  EXPECT_EQ(GetHandleSize(h), 102);
  DisposeHandle(h);

  // A tag record keeps an odd size; a converter may discard its record.
  SetNodeConverter(76, RecordingConverter);
  Handle t = Record(76, 100);
  EXPECT_EQ(ConvertNodeRecord(101, 76, &t, &discard), 0);
  EXPECT_EQ(GetHandleSize(t), 101);
  DisposeHandle(t);
  SetNodeConverter(10, DiscardingConverter);
  Handle x = Record(10, 220);
  EXPECT_EQ(ConvertNodeRecord(88, 10, &x, &discard), 0);
  EXPECT_TRUE(discard);
  DisposeHandle(x);
}

TEST_F(NodeConversionTest, CurrentRecordsOfTheOtherOrderAreSwappedOnce) {
  // A line of the current layout: its type data and header in the other
  // order come out as the record swapped once in the current layout.
  Handle h = Record(2, 88);
  for (int i = 14; i < 88; ++i) (*h)[i] = char(i);
  (*h)[13] = 2;
  Handle expected = NewHandle(88);
  std::memcpy(*expected, *h, 88);
  SwapCurrentRecord(expected, 0);
  uint16_t link = LoadAt<uint16_t>(*expected, 30);
  StoreAt<uint16_t>(*expected, 30, uint16_t(link & 0x7FFF));
  gSwapOnRead = 1;
  bool discard = false;
  EXPECT_EQ(ConvertNodeRecord(162, 2, &h, &discard), 0);
  EXPECT_EQ(std::memcmp(*h, *expected, 88), 0);
  // In memory order nothing changes but the conversion bit.
  gSwapOnRead = 0;
  std::memcpy(*expected, *h, 88);
  EXPECT_EQ(ConvertNodeRecord(162, 2, &h, &discard), 0);
  EXPECT_EQ(std::memcmp(*h, *expected, 88), 0);
  DisposeHandle(h);
  DisposeHandle(expected);
}

TEST_F(NodeConversionTest, HandlerTypesOfCurrentFilesGoThroughTheGateOldOnesThroughTheirConverter) {
  // A plug-in object of a current file in the other order is swapped like
  // any current record; from format 153 it goes through its own converter
  // (built in, or the one installed).
  Handle h = Record(86, 176);
  for (int i = 14; i < 176; ++i) (*h)[i] = char(i * 3);
  Handle expected = NewHandle(176);
  std::memcpy(*expected, *h, 176);
  SwapCurrentRecord(expected, 0);
  StoreAt<uint16_t>(*expected, 30, uint16_t(LoadAt<uint16_t>(*expected, 30) & 0x7FFF));
  gSwapOnRead = 1;
  bool discard = false;
  EXPECT_EQ(ConvertNodeRecord(162, 86, &h, &discard), 0);
  EXPECT_EQ(std::memcmp(*h, *expected, 176), 0);
  EXPECT_EQ(ConvertNodeRecord(153, 86, &h, &discard), 0);
  SetNodeConverter(86, RecordingConverter);
  EXPECT_EQ(ConvertNodeRecord(153, 86, &h, &discard), 0);
  EXPECT_EQ(gCall.version, 153);
  DisposeHandle(h);
  DisposeHandle(expected);
}

TEST_F(NodeConversionTest, CsgSolidsOfCurrentFilesConvertThroughTheirHandler) {
  Handle h = Record(84, 176);
  bool discard = false;
  EXPECT_EQ(ConvertNodeRecord(162, 84, &h, &discard), 0);
  CSGTreeHandler csg(h);
  EXPECT_EQ(csg.ConvertFromVersion(162, 0), 0);
  EXPECT_EQ(csg.ConvertFromVersion(146, 0), 0);
  // Older CSG records reach the handler from their converter, already in
  // the current layout.
  EXPECT_EQ(csg.ConvertFromVersion(140, 0), 0);
  DisposeHandle(h);
}

TEST_F(NodeConversionTest, UnchangedTypesOfOlderFormatsAreTheirOwnTwins) {
  // Records whose layout never changed come out as they went in, but for
  // the conversion bit of the link word, in either byte order.
  for (int type : {32, 67, 72, 100, 103, 106}) {
    for (int format : {61, 88, 101, 140, 153}) {
      for (uint8_t swap : {uint8_t(0), uint8_t(1)}) {
        Handle h = Record(type, 64, 0x3C);
        StoreAt<uint16_t>(*h, 30, 0x8010);
        std::vector<uint8_t> twin(*h, *h + 64);
        twin[31] = 0x00;
        gSwapOnRead = swap;
        bool discard = true;
        EXPECT_EQ(ConvertNodeRecord(format, type, &h, &discard), 0) << type << " " << format;
        EXPECT_FALSE(discard);
        EXPECT_EQ(std::vector<uint8_t>(*h, *h + GetHandleSize(h)), twin) << type << " " << format;
        DisposeHandle(h);
      }
    }
  }
}

}  // namespace
