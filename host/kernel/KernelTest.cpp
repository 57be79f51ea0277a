#include "host/kernel/Kernel.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <numbers>
#include <stdexcept>

namespace kernel {
namespace {

class KernelTest : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_EQ(StartKernelSession(), KernelError::kOk); }
  void TearDown() override {
    SetKernelErrorHandler(nullptr);
    StopKernelSession();
  }

  // A square sheet with corners (x0, y0) and (x1, y1) in the plane z = 0.
  static KernelTag Square(double x0, double y0, double x1, double y1) {
    KernelTag plane = 0, body = 0;
    EXPECT_EQ(CreateKernelPlane({0, 0, 0}, {0, 0, 1}, {1, 0, 0}, &plane), KernelError::kOk);
    EXPECT_EQ(CreateKernelSheetFromPlane(plane, {x0, y0, x1, y1}, &body), KernelError::kOk);
    DeleteKernelEntity(plane);
    return body;
  }

  static double Area(KernelTag body) {
    double area = -1;
    EXPECT_EQ(AskKernelArea(body, &area), KernelError::kOk);
    return area;
  }

  static size_t Count(KernelError (*ask)(KernelTag, std::vector<KernelTag>*), KernelTag tag) {
    std::vector<KernelTag> tags;
    EXPECT_EQ(ask(tag, &tags), KernelError::kOk);
    return tags.size();
  }
};

TEST_F(KernelTest, TagsAreNeverReusedAndStaleTagsAreKnown) {
  KernelTag a = 0, b = 0;
  ASSERT_EQ(CreateKernelPoint({1, 2, 3}, &a), KernelError::kOk);
  ASSERT_EQ(DeleteKernelEntity(a), KernelError::kOk);
  ASSERT_EQ(CreateKernelPoint({1, 2, 3}, &b), KernelError::kOk);
  EXPECT_GT(b, a);
  EXPECT_FALSE(IsKernelEntity(a));
  KernelClass cls;
  EXPECT_EQ(AskKernelClass(a, &cls), KernelError::kStaleTag);
  EXPECT_EQ(AskKernelClass(0, &cls), KernelError::kBadTag);
  EXPECT_EQ(AskKernelClass(b + 1000, &cls), KernelError::kBadTag);
  EXPECT_EQ(DeleteKernelEntity(a), KernelError::kStaleTag);
  EXPECT_EQ(AskKernelClass(b, &cls), KernelError::kOk);
  EXPECT_EQ(cls, KernelClass::kPoint);
  EXPECT_TRUE(IsKernelSubclass(cls, KernelClass::kGeometry));
  EXPECT_FALSE(IsKernelSubclass(cls, KernelClass::kTopology));
}

TEST_F(KernelTest, BadGeometryMakesNoEntity) {
  const double nan = std::numeric_limits<double>::quiet_NaN();
  struct Case {
    const char* what;
    KernelError (*make)(KernelTag*);
    KernelError expected;
  };
  const Case cases[] = {
      {"NaN point", [](KernelTag* t) { return CreateKernelPoint({std::nan(""), 0, 0}, t); }, KernelError::kBadValue},
      {"point outside the box", [](KernelTag* t) { return CreateKernelPoint({500.000001, 0, 0}, t); },
       KernelError::kOutsideBox},
      {"zero radius", [](KernelTag* t) { return CreateKernelCircle({0, 0, 0}, {0, 0, 1}, {1, 0, 0}, 0, t); },
       KernelError::kBadValue},
      {"negative radius", [](KernelTag* t) { return CreateKernelCircle({0, 0, 0}, {0, 0, 1}, {1, 0, 0}, -1, t); },
       KernelError::kBadValue},
      {"circle leaving the box",
       [](KernelTag* t) { return CreateKernelCircle({499, 0, 0}, {0, 0, 1}, {1, 0, 0}, 2, t); },
       KernelError::kOutsideBox},
      {"line of no direction", [](KernelTag* t) { return CreateKernelLine({0, 0, 0}, {0, 0, 0}, t); },
       KernelError::kBadValue},
      {"plane of no normal", [](KernelTag* t) { return CreateKernelPlane({0, 0, 0}, {0, 0, 0}, {1, 0, 0}, t); },
       KernelError::kBadValue},
  };
  for (const Case& c : cases) {
    KernelTag tag = 99;
    EXPECT_EQ(c.make(&tag), c.expected) << c.what;
    EXPECT_EQ(tag, 0) << c.what;
  }
  KernelTag plane = 0, body = 99;
  ASSERT_EQ(CreateKernelPlane({0, 0, 0}, {0, 0, 1}, {1, 0, 0}, &plane), KernelError::kOk);
  EXPECT_EQ(CreateKernelSheetFromPlane(plane, {0, 0, 0, 10}, &body), KernelError::kBadValue);
  EXPECT_EQ(CreateKernelSheetFromPlane(plane, {0, 0, nan, 10}, &body), KernelError::kBadValue);
  EXPECT_EQ(CreateKernelSheetFromPlane(plane, {0, 0, 501, 10}, &body), KernelError::kOutsideBox);
  EXPECT_EQ(body, 0);
  EXPECT_EQ(CreateKernelSheetFromPlane(0, {0, 0, 1, 1}, &body), KernelError::kBadTag);
}

TEST_F(KernelTest, SheetFromPlaneHasOneFaceOneLoopFourFins) {
  const KernelTag body = Square(0, 0, 10, 10);
  KernelBodyType type;
  ASSERT_EQ(AskKernelBodyType(body, &type), KernelError::kOk);
  EXPECT_EQ(type, KernelBodyType::kSheet);
  std::vector<KernelTag> faces, loops, fins;
  ASSERT_EQ(AskKernelBodyFaces(body, &faces), KernelError::kOk);
  ASSERT_EQ(faces.size(), 1u);
  ASSERT_EQ(AskKernelFaceLoops(faces[0], &loops), KernelError::kOk);
  ASSERT_EQ(loops.size(), 1u);
  KernelLoopType loopType;
  ASSERT_EQ(AskKernelLoopType(loops[0], &loopType), KernelError::kOk);
  EXPECT_EQ(loopType, KernelLoopType::kOuter);
  ASSERT_EQ(AskKernelLoopFins(loops[0], &fins), KernelError::kOk);
  ASSERT_EQ(fins.size(), 4u);
  EXPECT_EQ(Count(AskKernelBodyEdges, body), 4u);
  EXPECT_EQ(Count(AskKernelBodyVertices, body), 4u);
  EXPECT_NEAR(Area(body), 100, 1e-9);
  // Asking again hands out the same tags.
  std::vector<KernelTag> again;
  AskKernelBodyFaces(body, &again);
  EXPECT_EQ(again, faces);
  // Every edge of a lone sheet is laminar: one fin; fin and edge agree.
  for (KernelTag fin : fins) {
    KernelTag edge = 0, owner = 0;
    bool reversed;
    ASSERT_EQ(AskKernelFinEdge(fin, &edge, &reversed), KernelError::kOk);
    std::vector<KernelTag> edgeFins;
    ASSERT_EQ(AskKernelEdgeFins(edge, &edgeFins), KernelError::kOk);
    ASSERT_EQ(edgeFins.size(), 1u);
    EXPECT_EQ(edgeFins[0], fin);
    ASSERT_EQ(AskKernelOwningBody(edge, &owner), KernelError::kOk);
    EXPECT_EQ(owner, body);
  }
  KernelTag surface = 0;
  bool reversed;
  ASSERT_EQ(AskKernelFaceSurface(faces[0], &surface, &reversed), KernelError::kOk);
  KernelClass cls;
  AskKernelClass(surface, &cls);
  EXPECT_EQ(cls, KernelClass::kPlane);
  KernelTag owner = 0;
  AskKernelGeometryOwner(surface, &owner);
  EXPECT_EQ(owner, body);
  KernelBox box;
  ASSERT_EQ(FindKernelBox(body, &box), KernelError::kOk);
  EXPECT_NEAR(box.low.x, 0, 1e-6);
  EXPECT_NEAR(box.high.y, 10, 1e-6);
  int faults = -1;
  ASSERT_EQ(CheckKernelEntity(body, &faults), KernelError::kOk);
  EXPECT_EQ(faults, 0);
  // Deleting the body makes its parts stale.
  ASSERT_EQ(DeleteKernelEntity(faces[0]), KernelError::kWrongClass);
  ASSERT_EQ(DeleteKernelEntity(body), KernelError::kOk);
  EXPECT_FALSE(IsKernelEntity(faces[0]));
  EXPECT_FALSE(IsKernelEntity(fins[0]));
}

TEST_F(KernelTest, MarksTakeBackWhatWasMadeChangedAndDeleted) {
  const KernelTag kept = Square(0, 0, 10, 10);
  const KernelTag gone = Square(20, 0, 30, 10);
  int32_t mark = 0;
  ASSERT_EQ(MakeKernelMark(CurrentKernelPartition(), &mark), KernelError::kOk);
  const KernelTag made = Square(0, 20, 10, 30);
  const KernelTag tool = Square(5, 5, 15, 15);
  KernelBooleanResult result;
  ASSERT_EQ(BooleanKernelBodies(kept, {tool}, KernelBooleanFunction::kUnite, &result), KernelError::kOk);
  ASSERT_EQ(result.status, KernelBooleanStatus::kSuccess);
  EXPECT_NEAR(Area(kept), 175, 1e-6);
  ASSERT_EQ(DeleteKernelEntity(gone), KernelError::kOk);
  int32_t later = 0;
  ASSERT_EQ(MakeKernelMark(CurrentKernelPartition(), &later), KernelError::kOk);

  ASSERT_EQ(GotoKernelMark(mark), KernelError::kOk);
  EXPECT_TRUE(IsKernelMark(mark));
  EXPECT_FALSE(IsKernelMark(later));
  EXPECT_FALSE(IsKernelEntity(made));
  EXPECT_TRUE(IsKernelEntity(gone));
  EXPECT_FALSE(IsKernelEntity(tool));
  EXPECT_NEAR(Area(kept), 100, 1e-6);
  // New tags after going back are still new.
  const KernelTag fresh = Square(0, 0, 1, 1);
  EXPECT_GT(fresh, tool);
  ASSERT_EQ(DeleteKernelMarksFrom(mark), KernelError::kOk);
  EXPECT_FALSE(IsKernelMark(mark));
  EXPECT_EQ(GotoKernelMark(mark), KernelError::kNotFound);
}

TEST_F(KernelTest, PartitionsKeepTheirOwnEntities) {
  int32_t second = 0;
  ASSERT_EQ(CreateKernelPartition(&second), KernelError::kOk);
  const int32_t first = CurrentKernelPartition();
  ASSERT_EQ(SetCurrentKernelPartition(second), KernelError::kOk);
  const KernelTag body = Square(0, 0, 1, 1);
  KernelTag copy = 0;
  ASSERT_EQ(CopyKernelEntity(body, &copy), KernelError::kOk);
  ASSERT_EQ(SetCurrentKernelPartition(first), KernelError::kOk);
  ASSERT_EQ(DeleteKernelPartition(second), KernelError::kOk);
  EXPECT_FALSE(IsKernelEntity(body));
  EXPECT_FALSE(IsKernelEntity(copy));
  EXPECT_EQ(DeleteKernelPartition(first), KernelError::kBadValue);
}

// Corners of the one face of a body, by walking its outer loop.
std::vector<KernelVector> OuterCorners(KernelTag body) {
  std::vector<KernelTag> faces, loops, fins;
  AskKernelBodyFaces(body, &faces);
  if (faces.size() != 1) return {};
  AskKernelFaceLoops(faces[0], &loops);
  AskKernelLoopFins(loops[0], &fins);
  std::vector<KernelVector> corners;
  for (KernelTag fin : fins) {
    KernelTag edge, v0, v1;
    bool reversed;
    AskKernelFinEdge(fin, &edge, &reversed);
    AskKernelEdgeVertices(edge, &v0, &v1);
    KernelVector p;
    AskKernelVertexPoint(reversed ? v1 : v0, &p);
    corners.push_back(p);
  }
  return corners;
}

bool HasCorner(const std::vector<KernelVector>& corners, double x, double y) {
  for (const KernelVector& c : corners)
    if (std::fabs(c.x - x) < 1e-6 && std::fabs(c.y - y) < 1e-6) return true;
  return false;
}

TEST_F(KernelTest, BooleansOfTwoOverlappingSquares) {
  struct Case {
    KernelBooleanFunction function;
    double area;
    std::vector<std::pair<double, double>> corners;
  };
  const Case cases[] = {
      {KernelBooleanFunction::kUnite, 175, {{0, 0}, {10, 0}, {10, 5}, {15, 5}, {15, 15}, {5, 15}, {5, 10}, {0, 10}}},
      {KernelBooleanFunction::kSubtract, 75, {{0, 0}, {10, 0}, {10, 5}, {5, 5}, {5, 10}, {0, 10}}},
      {KernelBooleanFunction::kIntersect, 25, {{5, 5}, {10, 5}, {10, 10}, {5, 10}}},
  };
  for (const Case& c : cases) {
    const KernelTag a = Square(0, 0, 10, 10);
    const KernelTag b = Square(5, 5, 15, 15);
    KernelBooleanResult result;
    ASSERT_EQ(BooleanKernelBodies(a, {b}, c.function, &result), KernelError::kOk);
    ASSERT_EQ(result.status, KernelBooleanStatus::kSuccess);
    ASSERT_EQ(result.bodies, std::vector<KernelTag>{a});
    EXPECT_FALSE(IsKernelEntity(b));
    EXPECT_NEAR(Area(a), c.area, 1e-6);
    const std::vector<KernelVector> corners = OuterCorners(a);
    EXPECT_EQ(corners.size(), c.corners.size());
    for (auto [x, y] : c.corners) EXPECT_TRUE(HasCorner(corners, x, y)) << x << ", " << y;
    DeleteKernelEntity(a);
  }
}

TEST_F(KernelTest, CurvePointsAndParametersGoBothWays) {
  KernelTag circle = 0;
  ASSERT_EQ(CreateKernelCircle({0, 0, 0}, {0, 0, 1}, {1, 0, 0}, 1, &circle), KernelError::kOk);
  double t = -1;
  ASSERT_EQ(ParameteriseKernelCurve(circle, {0, 1, 0}, &t), KernelError::kOk);
  EXPECT_NEAR(t, std::numbers::pi / 2, 1e-9);
  KernelVector at;
  ASSERT_EQ(EvalKernelCurve(circle, std::numbers::pi, &at), KernelError::kOk);
  EXPECT_NEAR(at.x, -1, 1e-12);
  EXPECT_NEAR(at.y, 0, 1e-12);
  EXPECT_EQ(ParameteriseKernelCurve(circle, {0, 2, 0}, &t), KernelError::kBadValue);
  EXPECT_EQ(EvalKernelCurve(circle, std::numeric_limits<double>::quiet_NaN(), &at), KernelError::kBadValue);
  DeleteKernelEntity(circle);
}

TEST_F(KernelTest, DirectUnionAreaLeavesTheBodies) {
  const KernelTag a = Square(0, 0, 10, 10);
  const KernelTag b = Square(5, 5, 15, 15);
  double area = -1;
  ASSERT_EQ(AskDirectUnionArea({a, b}, &area), KernelError::kOk);
  EXPECT_NEAR(area, 175, 1e-6);
  EXPECT_NEAR(Area(a), 100, 1e-6);
  EXPECT_TRUE(IsKernelEntity(b));
  EXPECT_EQ(AskDirectUnionArea({a}, &area), KernelError::kBadValue);
  EXPECT_EQ(area, 0);
  DeleteKernelEntity(b);
  EXPECT_NE(AskDirectUnionArea({a, b}, &area), KernelError::kOk);
  DeleteKernelEntity(a);
}

TEST_F(KernelTest, SubtractingEverythingLeavesNoBody) {
  const KernelTag a = Square(2, 2, 8, 8);
  const KernelTag b = Square(0, 0, 10, 10);
  KernelBooleanResult result;
  ASSERT_EQ(BooleanKernelBodies(a, {b}, KernelBooleanFunction::kSubtract, &result), KernelError::kOk);
  EXPECT_EQ(result.status, KernelBooleanStatus::kSuccess);
  EXPECT_TRUE(result.bodies.empty());
  EXPECT_FALSE(IsKernelEntity(a));
  EXPECT_FALSE(IsKernelEntity(b));
}

TEST_F(KernelTest, CornerTouchIsRefusedUnlessGeneralTopologyIsOn) {
  for (bool general : {false, true}) {
    SetKernelGeneralTopology(general);
    const KernelTag a = Square(0, 0, 10, 10);
    const KernelTag b = Square(10, 10, 20, 20);
    KernelBooleanResult result;
    ASSERT_EQ(BooleanKernelBodies(a, {b}, KernelBooleanFunction::kUnite, &result), KernelError::kOk);
    EXPECT_EQ(AskKernelGeneralTopology(), general);
    if (!general) {
      EXPECT_EQ(result.status, KernelBooleanStatus::kFailedWithReports);
      EXPECT_EQ(result.reports, std::vector<KernelBooleanReport>{KernelBooleanReport::kNotManifold});
      EXPECT_TRUE(IsKernelEntity(b));
      EXPECT_NEAR(Area(a), 100, 1e-6);
      continue;
    }
    ASSERT_EQ(result.status, KernelBooleanStatus::kSuccess);
    KernelBodyType type;
    AskKernelBodyType(a, &type);
    EXPECT_EQ(type, KernelBodyType::kGeneral);
    std::vector<KernelTag> pieces;
    ASSERT_EQ(DisjoinKernelBody(a, &pieces), KernelError::kOk);
    ASSERT_EQ(pieces.size(), 2u);
    EXPECT_EQ(pieces[0], a);
    for (KernelTag p : pieces) {
      AskKernelBodyType(p, &type);
      EXPECT_EQ(type, KernelBodyType::kSheet);
      EXPECT_NEAR(Area(p), 100, 1e-6);
    }
  }
}

TEST_F(KernelTest, EdgeAttributesFollowTheirEdgesThroughBooleansAndCopies) {
  KernelTag attdef = 0;
  ASSERT_EQ(FindKernelAttribDef("VisibilityID", &attdef), KernelError::kNotFound);
  ASSERT_EQ(CreateKernelAttribDef("VisibilityID", {KernelClass::kEdge, KernelClass::kFace}, &attdef),
            KernelError::kOk);
  KernelTag again = 0;
  ASSERT_EQ(FindKernelAttribDef("VisibilityID", &again), KernelError::kOk);
  EXPECT_EQ(again, attdef);

  // The left edge (x = 0) of the first square is invisible.
  const KernelTag a = Square(0, 0, 10, 10);
  std::vector<KernelTag> edges;
  AskKernelBodyEdges(a, &edges);
  KernelTag left = 0;
  for (KernelTag e : edges) {
    KernelBox box;
    FindKernelBox(e, &box);
    if (std::fabs(box.high.x) < 1e-6) left = e;
  }
  ASSERT_NE(left, 0);
  ASSERT_EQ(AddKernelStringAttrib(left, attdef, "Invisible"), KernelError::kOk);
  EXPECT_EQ(AddKernelStringAttrib(a, attdef, "Invisible"), KernelError::kWrongClass);

  KernelTag copy = 0;
  ASSERT_EQ(CopyKernelEntity(a, &copy), KernelError::kOk);
  const KernelTag b = Square(5, 5, 15, 15);
  KernelBooleanResult result;
  ASSERT_EQ(BooleanKernelBodies(a, {b}, KernelBooleanFunction::kUnite, &result), KernelError::kOk);
  ASSERT_EQ(result.status, KernelBooleanStatus::kSuccess);
  for (KernelTag body : {a, copy}) {
    int invisible = 0;
    AskKernelBodyEdges(body, &edges);
    for (KernelTag e : edges) {
      std::vector<std::string> texts;
      ASSERT_EQ(AskKernelStringAttribs(e, attdef, &texts), KernelError::kOk);
      if (texts.empty()) continue;
      ++invisible;
      EXPECT_EQ(texts, std::vector<std::string>{"Invisible"});
      KernelBox box;
      FindKernelBox(e, &box);
      EXPECT_NEAR(box.low.x, 0, 1e-6);
      EXPECT_NEAR(box.high.x, 0, 1e-6);
      EXPECT_NEAR(box.high.y - box.low.y, 10, 1e-6);
    }
    EXPECT_EQ(invisible, 1) << body;
  }
  AskKernelBodyEdges(copy, &edges);
  for (KernelTag e : edges) ASSERT_EQ(DeleteKernelAttribs(e, attdef), KernelError::kOk);
  for (KernelTag e : edges) {
    std::vector<std::string> texts;
    AskKernelStringAttribs(e, attdef, &texts);
    EXPECT_TRUE(texts.empty());
  }
}

TEST_F(KernelTest, ForcedFailureGoesThroughTheHandlerAndChangesNothing) {
  const KernelTag a = Square(0, 0, 10, 10);
  const KernelTag b = Square(5, 5, 15, 15);
  SetKernelErrorHandler([](KernelError) { throw std::runtime_error("kernel"); });
  FailNextKernelCalls(1);
  KernelBooleanResult result;
  EXPECT_THROW(BooleanKernelBodies(a, {b}, KernelBooleanFunction::kUnite, &result), std::runtime_error);
  EXPECT_TRUE(result.bodies.empty());
  EXPECT_TRUE(IsKernelEntity(b));
  EXPECT_NEAR(Area(a), 100, 1e-6);
  SetKernelErrorHandler(nullptr);
  FailNextKernelCalls(1);
  KernelTag p = 7;
  EXPECT_EQ(CreateKernelPoint({0, 0, 0}, &p), KernelError::kKernelFailure);
  EXPECT_EQ(p, 0);
  EXPECT_EQ(CreateKernelPoint({0, 0, 0}, &p), KernelError::kOk);
}

TEST_F(KernelTest, StoppedSessionAnswersNoSession) {
  const KernelTag a = Square(0, 0, 1, 1);
  StopKernelSession();
  KernelTag p = 0;
  EXPECT_EQ(CreateKernelPoint({0, 0, 0}, &p), KernelError::kNoSession);
  EXPECT_FALSE(IsKernelEntity(a));
  ASSERT_EQ(StartKernelSession(), KernelError::kOk);
  EXPECT_FALSE(IsKernelEntity(a));
  KernelClass cls;
  EXPECT_EQ(AskKernelClass(a, &cls), KernelError::kStaleTag);
}

}  // namespace
}  // namespace kernel
