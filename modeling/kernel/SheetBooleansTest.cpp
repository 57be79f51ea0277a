#include "modeling/kernel/SheetBooleans.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace kernel;

namespace {

class SheetBooleansTest : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(StartSolidKernelSession()); }
  void TearDown() override {
    FailNextKernelCalls(0);
    StopSolidKernelSession();
  }

  static KernelTag Square(double x0, double y0, double x1, double y1) {
    KernelTag plane = 0, body = 0;
    CreateKernelPlane({0, 0, 0}, {0, 0, 1}, {1, 0, 0}, &plane);
    CreateKernelSheetFromPlane(plane, {x0, y0, x1, y1}, &body);
    DeleteKernelEntity(plane);
    return body;
  }

  static double Area(KernelTag body) {
    double area = -1;
    AskKernelArea(body, &area);
    return area;
  }

  static double TotalArea(const std::vector<KernelTag>& bodies) {
    double sum = 0;
    for (KernelTag b : bodies) sum += Area(b);
    return sum;
  }

  // Every boolean leaves general topology as it found it.
  void ExpectGeneralTopology(bool expected) { EXPECT_EQ(AskKernelGeneralTopology(), expected); }
};

TEST_F(SheetBooleansTest, TwoOverlappingSquaresByKind) {
  struct Case {
    int kind;
    double area;
  };
  for (const Case& c : {Case{1, 175}, Case{0, 75}, Case{2, 25}, Case{7, 25}}) {
    for (bool general : {false, true}) {
      SetKernelGeneralTopology(general);
      std::vector<KernelTag> results;
      SheetBodyBooleanByKind({Square(0, 0, 10, 10)}, {Square(5, 5, 15, 15)}, c.kind, results);
      ExpectGeneralTopology(general);
      ASSERT_EQ(results.size(), 1u) << c.kind;
      EXPECT_NEAR(Area(results[0]), c.area, 1e-6) << c.kind;
      std::vector<KernelTag> faces;
      AskKernelBodyFaces(results[0], &faces);
      EXPECT_EQ(faces.size(), 1u) << c.kind;
      KernelEntityListHolder hold(&results);
    }
  }
  std::vector<KernelTag> results;
  const KernelTag a = Square(0, 0, 1, 1), b = Square(0, 0, 1, 1);
  SheetBodyBooleanByKind({a}, {b}, 5, results);
  EXPECT_TRUE(results.empty());
  EXPECT_FALSE(IsKernelEntity(a));
  EXPECT_FALSE(IsKernelEntity(b));
}

TEST_F(SheetBooleansTest, TwoSheetsOnCopiesLeaveTheInputs) {
  const KernelTag a = Square(0, 0, 10, 10), b = Square(5, 5, 15, 15);
  std::vector<KernelTag> results;
  ASSERT_TRUE(BooleanOfTwoSheetBodies(b, a, results, KernelBooleanFunction::kSubtract));
  ASSERT_EQ(results.size(), 1u);
  EXPECT_NEAR(Area(results[0]), 75, 1e-6);
  EXPECT_NEAR(Area(a), 100, 1e-6);
  EXPECT_NEAR(Area(b), 100, 1e-6);
}

TEST_F(SheetBooleansTest, CornerTouchRetriesWithGeneralTopologyIntoPieces) {
  const KernelTag a = Square(0, 0, 10, 10), b = Square(10, 10, 20, 20);
  std::vector<KernelTag> results;
  ASSERT_TRUE(BooleanOfTwoSheetBodies(b, a, results, KernelBooleanFunction::kUnite));
  ExpectGeneralTopology(false);
  ASSERT_EQ(results.size(), 2u);
  EXPECT_NEAR(TotalArea(results), 200, 1e-6);

  std::vector<KernelTag> united;
  UniteSheetBodies({Square(0, 0, 10, 10)}, {Square(10, 10, 20, 20)}, united);
  ExpectGeneralTopology(false);
  ASSERT_EQ(united.size(), 2u);
  for (KernelTag body : united) {
    KernelBodyType type;
    AskKernelBodyType(body, &type);
    EXPECT_EQ(type, KernelBodyType::kSheet);
  }
}

TEST_F(SheetBooleansTest, UniteListChainsThroughTheMiddleBody) {
  // A and C overlap only through B.
  std::vector<KernelTag> list{Square(0, 0, 10, 10), Square(8, 0, 18, 10), Square(16, 0, 26, 10)};
  std::vector<KernelTag> made, results;
  const std::vector<KernelTag> inputs = list;
  UniteSheetBodyList(list, made, results);
  EXPECT_TRUE(list.empty());
  ASSERT_EQ(results.size(), 1u);
  EXPECT_NEAR(Area(results[0]), 260, 1e-6);
  EXPECT_EQ(made.size(), 2u);
  EXPECT_EQ(made.back(), results[0]);
  for (KernelTag t : inputs) EXPECT_NEAR(Area(t), 100, 1e-6);

  std::vector<KernelTag> disjoint{Square(0, 0, 1, 1), Square(5, 5, 6, 6)};
  const std::vector<KernelTag> kept = disjoint;
  made.clear();
  results.clear();
  UniteSheetBodyList(disjoint, made, results);
  EXPECT_EQ(results, kept);
  EXPECT_TRUE(made.empty());
}

TEST_F(SheetBooleansTest, SubtractEdgeCases) {
  // A tool covering the target: true with no bodies.
  std::vector<KernelTag> results;
  EXPECT_TRUE(BooleanTargetWithTools(Square(2, 2, 8, 8), {Square(0, 0, 10, 10)}, KernelBooleanFunction::kSubtract,
                                     results, false));
  EXPECT_TRUE(results.empty());

  // Through SubtractSheetBodies: one target swallowed, one cut.
  SubtractSheetBodies({Square(2, 2, 8, 8), Square(0, 20, 10, 30)}, {Square(0, 0, 10, 10), Square(5, 25, 15, 35)},
                      results);
  ASSERT_EQ(results.size(), 1u);
  EXPECT_NEAR(Area(results[0]), 75, 1e-6);
  KernelEntityListHolder hold(&results);

  // A tool outside every target: each target comes back as it was.
  std::vector<KernelTag> untouched;
  const std::vector<KernelTag> tools{Square(100, 100, 110, 110)};
  SubtractSheetBodies({Square(0, 0, 10, 10), Square(20, 0, 30, 10)}, tools, untouched);
  ASSERT_EQ(untouched.size(), 2u);
  EXPECT_NEAR(TotalArea(untouched), 200, 1e-6);
  EXPECT_TRUE(IsKernelEntity(tools[0]));  // tools are not consumed
}

TEST_F(SheetBooleansTest, IntersectKeepsEveryPiece) {
  // A bar across two separate squares gives two pieces.
  std::vector<KernelTag> results;
  const KernelTag bar = Square(0, 4, 30, 6);
  IntersectSheetBodies({bar}, {Square(0, 0, 10, 10), Square(20, 0, 30, 10)}, results);
  ASSERT_EQ(results.size(), 2u);
  EXPECT_NEAR(TotalArea(results), 40, 1e-6);
}

TEST_F(SheetBooleansTest, ModelingErrorLeavesNoResultsAndRollsBack) {
  const KernelTag a = Square(0, 0, 10, 10), b = Square(5, 5, 15, 15);
  KernelTag before = 0;
  CreateKernelPoint({0, 0, 0}, &before);
  // The two copies are made, the boolean of them fails.
  std::vector<KernelTag> results;
  FailNextKernelCalls(1, 2);
  EXPECT_FALSE(BooleanOfTwoSheetBodies(b, a, results, KernelBooleanFunction::kUnite));
  EXPECT_TRUE(results.empty());
  ExpectGeneralTopology(false);
  EXPECT_NEAR(Area(a), 100, 1e-6);
  EXPECT_NEAR(Area(b), 100, 1e-6);
  // Nothing the failed call made is left.
  KernelTag after = 0;
  CreateKernelPoint({0, 0, 0}, &after);
  for (KernelTag t = before + 1; t < after; ++t) EXPECT_FALSE(IsKernelEntity(t)) << t;
}

}  // namespace
