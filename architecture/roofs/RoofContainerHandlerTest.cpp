#include "architecture/roofs/RoofContainerHandler.h"

#include "foundation/memory/ByteAccess.h"
#include "host/toolbox/MemoryManager.h"
#include "model/filing/convert/NodeConversion.h"
#include "model/filing/testing/OldRecordWriter.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>

namespace {

struct RoofContainerHandlerTest : ::testing::Test {
  void SetUp() override {
    saved = HandlerServices().makers[kRoofNode];
    InstallRoofContainerHandlerMaker();
  }
  void TearDown() override {
    HandlerServices().makers[kRoofNode] = saved;
    gSwapOnRead = 0;
  }
  TGraphicObjectHandler* (*saved)(ObjectHandle) = nullptr;
};

// A roof of the current layout: bounds, a cube of 1 to 6, two bytes and the
// values -5 and 6, in either byte order.
Handle CurrentRoof(bool bigEndian) {
  filingtesting::TLaidOutRecord r(154, bigEndian);
  r.U8(13, uint8_t(kRoofNode));
  const double bounds[4] = {10, -5, -10, 20};
  for (int i = 0; i < 4; ++i) r.F64(56 + 8 * i, bounds[i]);
  for (int i = 0; i < 6; ++i) r.F64(96 + 8 * i, double(i + 1));
  r.U8(144, 0x51);
  r.U8(145, 0x52);
  r.I32(146, -5);
  r.I32(150, 6);
  Handle h = NewHandle(154);
  std::memcpy(*h, r.Bytes().data(), 154);
  return h;
}

TEST_F(RoofContainerHandlerTest, TheFactoryMakesItAndItAnswersTheStoredBounds) {
  Handle roof = CurrentRoof(false);
  std::unique_ptr<TGraphicObjectHandler> handler(CreateGraphicObjectHandler(roof));
  ASSERT_NE(dynamic_cast<TRoofContainerHandler*>(handler.get()), nullptr);
  EXPECT_TRUE(handler->Reset(0));
  WorldRect bounds;
  handler->GetStoredBounds(bounds);
  EXPECT_EQ(bounds.top, 10);
  EXPECT_EQ(bounds.right, 20);
  handler.reset();
  DisposeHandle(roof);
}

TEST_F(RoofContainerHandlerTest, RoofsOfBothByteOrdersReadThroughTheHandler) {
  for (bool bigEndian : {false, true}) {
    Handle h = CurrentRoof(bigEndian);
    gSwapOnRead = bigEndian;
    bool discard = true;
    ASSERT_EQ(ConvertNodeRecord(162, kRoofNode, &h, &discard), 0);
    EXPECT_FALSE(discard);
    Handle want = CurrentRoof(false);
    EXPECT_EQ(std::memcmp(*h, *want, 154), 0) << bigEndian;
    DisposeHandle(want);
    DisposeHandle(h);
  }
}

}  // namespace
