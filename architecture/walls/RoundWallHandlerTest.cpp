#include "architecture/walls/RoundWallHandler.h"

#include "foundation/memory/ByteAccess.h"
#include "host/toolbox/MemoryManager.h"
#include "model/filing/convert/HeaderConversion.h"
#include "model/filing/convert/NodeConversion.h"
#include "model/filing/convert/WallConverter.h"
#include "model/filing/testing/OldWallRecords.h"
#include "model/objects/NodeCreation.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <vector>

namespace {

struct RoundWallHandlerTest : ::testing::Test {
  void SetUp() override {
    saved = HandlerServices().makers[kRoundWallNode];
    InstallRoundWallHandlerMaker();
  }
  void TearDown() override {
    HandlerServices().makers[kRoundWallNode] = saved;
    gSwapOnRead = 0;
    ClearReadConversionTables();
  }
  TGraphicObjectHandler* (*saved)(ObjectHandle) = nullptr;
};

TEST_F(RoundWallHandlerTest, TheFactoryMakesItAndItAnswersTheStoredBounds) {
  ObjectHandle wall = nullptr;
  NewObjectNode(filingtesting::OldWallLayout(true, 162).first, kRoundWallNode, false, &wall);
  ASSERT_NE(wall, nullptr);
  const WorldRect stored(10, -5, -10, 20);
  std::memcpy(*wall + 56, &stored, sizeof stored);
  std::unique_ptr<TGraphicObjectHandler> handler(CreateGraphicObjectHandler(wall));
  ASSERT_NE(dynamic_cast<TRoundWallHandler*>(handler.get()), nullptr);
  WorldRect bounds;
  handler->GetStoredBounds(bounds);
  EXPECT_EQ(bounds.top, 10);
  EXPECT_EQ(bounds.right, 20);
  std::unique_ptr<TGraphic3DObjectHandler> threeD(CreateGraphic3DObjectHandler(wall));
  EXPECT_NE(threeD, nullptr);
  threeD.reset();
  handler.reset();
  DisposeHandle(wall);
}

TEST_F(RoundWallHandlerTest, RoundWallsOfBothByteOrdersReadThroughTheHandler) {
  // A current round wall through the version gate, and one of format 153
  // through its converter, end in the handler's conversion.
  for (int format : {153, 162})
    for (bool bigEndian : {false, true}) {
      const std::vector<uint8_t> bytes = filingtesting::OldWallRecord(true, format, bigEndian);
      Handle h = NewHandle(long(bytes.size()));
      std::memcpy(*h, bytes.data(), bytes.size());
      gOldCoordScale = filingtesting::kWallScale;
      gSwapOnRead = bigEndian;
      bool discard = false;
      ASSERT_EQ(ConvertNodeRecord(format, kRoundWallNode, &h, &discard), 0);
      gOldCoordScale = 1.0;
      EXPECT_EQ(filingtesting::FirstDifference(std::vector<uint8_t>(*h, *h + GetHandleSize(h)),
                                               filingtesting::CurrentWallTwin(true, format)),
                "")
          << format << " " << bigEndian;
      DisposeHandle(h);
    }
}

}  // namespace
