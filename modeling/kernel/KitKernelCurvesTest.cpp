#include "modeling/kernel/KitKernelCurves.h"

#include "modeling/kernel/NurbsKitBridge.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

using namespace kernel;

namespace {

struct PieceDeleter {
  void operator()(NurbsCurvePiece* p) const { NurbsCurvePiece::Free(p); }
};
using PiecePtr = std::unique_ptr<NurbsCurvePiece, PieceDeleter>;

class KitKernelCurvesTest : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(StartSolidKernelSession()); }
  void TearDown() override { StopSolidKernelSession(); }
};

TEST_F(KitKernelCurvesTest, PieceThroughKernelAndBackIsTheSamePiece) {
  const double w = std::sqrt(0.5);
  const std::vector<NurbsControlPoint> pts{{10000, 0, 0, 1}, {10000 * w, 10000 * w, 500 * w, w}, {0, 10000, 0, 1}};
  PiecePtr piece(NurbsCurvePiece::Allocate(NurbsCurvePieceSize(3, 2, true)));
  ASSERT_TRUE(NurbsCurvePiece::SetFromControlPoints(piece.get(), pts.data(), 2, 2, nullptr));
  const KernelTag b = KernelBCurveFromNurbsCurvePiece(*piece);
  ASSERT_NE(b, 0);
  KernelEntityHolder hold(b);
  KernelClass cls;
  AskKernelClass(b, &cls);
  EXPECT_EQ(cls, KernelClass::kBCurve);
  // In kernel units: world / 10,000.
  kernel::KernelBox box;
  ASSERT_EQ(FindKernelBox(b, &box), kernel::KernelError::kOk);
  EXPECT_NEAR(box.high.x, 1.0, 1e-6);
  PiecePtr back(NurbsCurvePieceFromKernelCurve(b));
  ASSERT_TRUE(back);
  ASSERT_EQ(back->fControlPointCount, 3);
  ASSERT_EQ(back->fKnotCount, 6);
  for (int32_t i = 0; i < 3; ++i) {
    const NurbsControlPoint a = piece->GetControlPoint(i), c = back->GetControlPoint(i);
    for (auto [x, y] : {std::pair{a.xw, c.xw}, {a.yw, c.yw}, {a.zw, c.zw}, {a.w, c.w}})
      EXPECT_NEAR(x, y, 1e-9 * std::max(1.0, std::fabs(x)));
  }
}

TEST_F(KitKernelCurvesTest, CircleComesBackOnItsRadius) {
  KernelTag circle = 0;
  ASSERT_EQ(CreateKernelCircle({1, 2, 0}, {0, 0, 1}, {1, 0, 0}, 0.5, &circle), kernel::KernelError::kOk);
  KernelEntityHolder hold(circle);
  PiecePtr piece(NurbsCurvePieceFromKernelCurve(circle));
  ASSERT_TRUE(piece);
  EXPECT_TRUE(IsNurbsCurveClosed(*piece));
  kit::KitCurve c;
  ASSERT_TRUE(GetKitCurve(*piece, c));
  double t0, t1;
  kit::KitCurveInterval(c, &t0, &t1);
  for (int i = 0; i <= 16; ++i) {
    WorldPt3 p;
    ASSERT_TRUE(EvaluateNurbsCurve(*piece, t0 + (t1 - t0) * i / 16, p));
    EXPECT_NEAR(std::hypot(p.x - 10000, p.y - 20000), 5000, 1e-6);
  }
}

TEST_F(KitKernelCurvesTest, CurvesTheKernelCannotHoldMakeNone) {
  // Beyond the kernel box (5,000,000 world units).
  const std::vector<NurbsControlPoint> far{{0, 0, 0, 1}, {6e6, 0, 0, 1}};
  PiecePtr piece(NurbsCurvePiece::Allocate(NurbsCurvePieceSize(2, 1, true)));
  ASSERT_TRUE(NurbsCurvePiece::SetFromControlPoints(piece.get(), far.data(), 1, 1, nullptr));
  EXPECT_EQ(KernelBCurveFromNurbsCurvePiece(*piece), 0);
  {
    // Unscaled, the same numbers are kernel units: still outside.
    KernelNoScalingScope noScaling;
    EXPECT_EQ(KernelBCurveFromNurbsCurvePiece(*piece), 0);
  }
  KernelTag line = 0;
  CreateKernelLine({0, 0, 0}, {1, 0, 0}, &line);
  kit::KitCurve c;
  EXPECT_FALSE(KitCurveFromKernelCurve(line, c));  // unbounded
  EXPECT_FALSE(KitCurveFromKernelCurve(0, c));
  kernel::KernelBCurveData bad;
  bad.degree = 2;
  bad.vertices = {{0, 0, 0}, {1, 0, 0}, {2, 0, 0}};
  bad.knots = {0, 0, 1, 0.5, 1, 1};
  KernelTag tag = 7;
  EXPECT_EQ(CreateKernelBCurve(bad, &tag), kernel::KernelError::kBadValue);
  EXPECT_EQ(tag, 0);
}

}  // namespace
