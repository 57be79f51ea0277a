#include "modeling/kernel/KernelBoxFit.h"

#include "drawing/shapes/BoxNodeHandler.h"
#include "model/attributes/ByClassAttributes.h"
#include "model/objects/ArcPolyline.h"
#include "model/objects/ObjectTestSupport.h"
#include "model/objects/TypedCreators.h"

#include <gtest/gtest.h>

#include <limits>

namespace {

using objtest::TestDocument;

ObjectHandle Rect(double left, double bottom, double width, double height) {
  ObjectHandle h = nullptr;
  CreateRectObject(&h, WorldPt(left, bottom), WorldPt(1, 0), width, height, kActiveClass, true, false, false);
  return h;
}

WorldRect Bounds(ObjectHandle h) {
  WorldRect r;
  GetNodeBounds(h, &r);
  return r;
}

TEST(KernelBoxFitTest, LargeAndDistantDrawingsAreFittedAndPutBack) {
  struct Case {
    const char* what;
    double left, bottom, width, height;
    double scale;
    WorldPt offset;
    WorldRect fitted;  // top, left, bottom, right while fitted
  };
  const Case cases[] = {
      {"inside", 0, 0, 100, 100, 1, WorldPt(0, 0), WorldRect(100, 0, 0, 100)},
      {"too wide", -1e7, -500, 2e7, 1000, 0.25, WorldPt(0, 0), WorldRect(125, -2.5e6, -125, 2.5e6)},
      {"far away", 6e6, 0, 100, 100, 1, WorldPt(-6000050, -50), WorldRect(50, -50, -50, 50)},
  };
  for (const Case& c : cases) {
    TestDocument doc(1);
    const ObjectHandle rect = Rect(c.left, c.bottom, c.width, c.height);
    ASSERT_NE(rect, nullptr);
    const WorldRect before = Bounds(rect);
    std::vector<ObjectHandle> list{rect};
    TKernelBoxFit fit;
    fit.Apply(&list);
    EXPECT_DOUBLE_EQ(fit.scale, c.scale) << c.what;
    EXPECT_DOUBLE_EQ(fit.offset.x, c.offset.x) << c.what;
    EXPECT_DOUBLE_EQ(fit.offset.y, c.offset.y) << c.what;
    EXPECT_TRUE(Bounds(rect).IsNearlyEqual(c.fitted)) << c.what;
    // A result made while fitted goes back with the operands.
    const ObjectHandle result = Rect(0, 0, 10, 10);
    list.push_back(result);
    fit.Restore();
    EXPECT_TRUE(list.empty());
    EXPECT_TRUE(Bounds(rect).IsNearlyEqual(before)) << c.what;
    const WorldRect back = Bounds(result);
    EXPECT_NEAR(back.left, -c.offset.x / c.scale, 1e-6) << c.what;
    EXPECT_NEAR(back.right - back.left, 10 / c.scale, 1e-6) << c.what;
  }
}

TEST(KernelBoxFitTest, NullListsAndDamagedBoundsChangeNothing) {
  TKernelBoxFit fit;
  fit.Apply(nullptr);
  EXPECT_EQ(fit.offset.x, 1e100);
  EXPECT_EQ(fit.offset.y, 1e100);
  fit.Restore();

  TestDocument doc(1);
  const ObjectHandle far = Rect(6e6, 0, 100, 100);
  const ObjectHandle damaged = Rect(0, 0, 10, 10);
  const double nan = std::numeric_limits<double>::quiet_NaN();
  SetObjectBounds(damaged, WorldRect(nan, 0, 0, nan), false);
  WorldPt origin;
  {
    std::vector<ObjectHandle> list{far, damaged};
    KernelBoxFitScope scope(&list);
    // The damaged object neither counts towards the fit nor moves.
    EXPECT_DOUBLE_EQ(scope.Fit().offset.x, -6000050);
    ASSERT_TRUE(TBoxNodeHandler(damaged).GetRotBoxOrigin(&origin));
    EXPECT_EQ(origin.x, 0);
    EXPECT_NEAR(Bounds(far).left, -50, 1e-9);
  }
  EXPECT_NEAR(Bounds(far).left, 6e6, 1e-9);
  ASSERT_TRUE(TBoxNodeHandler(damaged).GetRotBoxOrigin(&origin));
  EXPECT_EQ(origin.x, 0);
}

}  // namespace
