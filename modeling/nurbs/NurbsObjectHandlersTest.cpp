#include "modeling/nurbs/NurbsObjectHandlers.h"

#include "foundation/memory/ByteAccess.h"
#include "host/toolbox/MemoryManager.h"
#include "model/filing/convert/NodeConversion.h"
#include "model/filing/testing/OldRecordWriter.h"

#include <gtest/gtest.h>

#include <memory>
#include <typeinfo>

namespace {

struct NurbsObjectHandlersTest : ::testing::Test {
  void SetUp() override { InstallNurbsObjectHandlerMakers(); }
  void TearDown() override {
    HandlerServices().makers[kNurbsCurveNode] = nullptr;
    HandlerServices().makers[kNurbsSurfaceNode] = nullptr;
    gSwapOnRead = 0;
  }
};

// A NURBS curve of the current layout in the other byte order: bounds and
// one piece of two control points of degree 1.
Handle BigEndianCurve() {
  filingtesting::TLaidOutRecord r(88 + 112, true);
  r.U8(13, uint8_t(kNurbsCurveNode));
  const double bounds[4] = {20, 0, 0, 10};
  for (int i = 0; i < 4; ++i) r.F64(56 + 8 * i, bounds[i]);
  const int32_t counts[4] = {2, 4, 1, 0};
  for (int i = 0; i < 4; ++i) r.I32(88 + 4 * i, counts[i]);
  for (int i = 0; i < 12; ++i) r.F64(104 + 8 * i, 0.5 * i);
  Handle h = NewHandle(long(r.Bytes().size()));
  std::memcpy(*h, r.Bytes().data(), r.Bytes().size());
  return h;
}

TEST_F(NurbsObjectHandlersTest, TheFactoryMakesTheHandlersOfCurvesAndSurfaces) {
  for (int type : {kNurbsCurveNode, kNurbsSurfaceNode}) {
    Handle h = NewHandle(124);
    std::memset(*h, 0, 124);
    (*h)[13] = char(type);
    std::unique_ptr<TGraphicObjectHandler> handler(CreateGraphicObjectHandler(h));
    ASSERT_NE(handler, nullptr) << type;
    if (type == kNurbsCurveNode)
      EXPECT_NE(dynamic_cast<TNurbsCurveHandler*>(handler.get()), nullptr);
    else
      EXPECT_NE(dynamic_cast<TNurbsSurfaceHandler*>(handler.get()), nullptr);
    EXPECT_TRUE(handler->Reset(0));
    handler.reset();
    DisposeHandle(h);
  }
}

TEST_F(NurbsObjectHandlersTest, ACurveOfTheOtherByteOrderIsReadThroughItsHandler) {
  Handle h = BigEndianCurve();
  gSwapOnRead = 1;
  bool discard = true;
  ASSERT_EQ(ConvertNodeRecord(162, kNurbsCurveNode, &h, &discard), 0);
  EXPECT_FALSE(discard);
  EXPECT_EQ(LoadAt<int32_t>(*h, 88), 2);
  EXPECT_EQ(LoadAt<int32_t>(*h, 92), 4);
  EXPECT_EQ(LoadAt<double>(*h, 104 + 8 * 11), 5.5);
  std::unique_ptr<TGraphicObjectHandler> handler(CreateGraphicObjectHandler(h));
  ASSERT_NE(handler, nullptr);
  WorldRect bounds;
  handler->GetStoredBounds(bounds);
  EXPECT_EQ(bounds.top, 20.0);
  EXPECT_EQ(bounds.right, 10.0);
  handler.reset();
  DisposeHandle(h);
}

}  // namespace
