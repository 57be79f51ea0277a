#include "drawing/engine/ViewProjection.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

namespace {

TransformMatrix TurnedAboutZ(double degrees) {
  TransformMatrix m;
  const double a = degrees * std::numbers::pi / 180;
  m.m[0] = std::cos(a);
  m.m[1] = std::sin(a);
  m.m[3] = -std::sin(a);
  m.m[4] = std::cos(a);
  return m;
}

TEST(ViewProjection, ProjectionsOfAViewSpacePoint) {
  struct Case {
    int16_t projection;
    double x, y;
  } cases[] = {
      {0, 0, 0},
      {2, -std::sin(std::numbers::pi / 4), -std::sin(std::numbers::pi / 4)},
      {3, -std::sin(std::numbers::pi / 3), -0.5},
      {4, -0.5 * std::sin(std::numbers::pi / 4), -0.5 * std::sin(std::numbers::pi / 4)},
      {5, -0.5 * std::sin(std::numbers::pi / 3), -0.25},
      {6, 0, 0},
  };
  for (const Case& c : cases) {
    ViewSettingsRecord view;
    view.fProjection = c.projection;
    WorldPt out;
    ProjectViewSpacePoint(out, WorldPt3(0, 0, 1), view);
    EXPECT_NEAR(out.x, c.x, 1e-12) << c.projection;
    EXPECT_NEAR(out.y, c.y, 1e-12) << c.projection;
  }
}

TEST(ViewProjection, PerspectiveKeepsToTheNearLimitAndTheClipRectangle) {
  ViewSettingsRecord view;
  view.fProjection = kProjectionPerspective;
  view.fViewMatrix = TransformMatrix();
  view.fPerspectiveDistance = 10;
  view.fNearZ = 5;
  view.SetViewRect(WorldRect(100, -100, -100, 100));
  WorldPt out;
  EXPECT_TRUE(ProjectPoint3DWithView(WorldPt3(1, 2, 0), out, view));
  EXPECT_NEAR(out.x, 1, 1e-12);
  EXPECT_TRUE(ProjectPoint3DWithView(WorldPt3(1, 2, -10), out, view));
  EXPECT_NEAR(out.x, 0.5, 1e-12);  // twice as far from the eye: half the size
  EXPECT_FALSE(ProjectPoint3DWithView(WorldPt3(1, 2, 5), out, view));  // at the near limit
  EXPECT_FALSE(ProjectPoint3DWithView(WorldPt3(500, 0, 0), out, view));  // beyond the clip
  EXPECT_EQ(out.x, 500);  // the unprojected point is handed back
}

TEST(ViewProjection, StandardViewsAreRecognised) {
  for (int code = 3; code <= 16; ++code) {
    TransformMatrix m;
    ASSERT_TRUE(GetStandardViewMatrix(m, code));
    EXPECT_EQ(IdentifyStandardView(m), code);
    EXPECT_FALSE(IsLeftHandedMatrix(m)) << code;
  }
  TransformMatrix octant;
  GetStandardViewMatrix(octant, 9);
  EXPECT_NEAR(octant.m[0], 0.7071, 1e-4);  // x column (0.7071, 0.7071, 0)
  EXPECT_NEAR(octant.m[3], 0.7071, 1e-4);
  EXPECT_NEAR(octant.m[7], 0.8165, 1e-4);  // u.z
  EXPECT_NEAR(octant.m[5], -0.5774, 1e-4);  // v.y

  TransformMatrix zero;
  EXPECT_FALSE(GetStandardViewMatrix(zero, 17));
  EXPECT_EQ(zero.m[0], 0);

  EXPECT_EQ(IdentifyStandardView(TransformMatrix()), 7);
  EXPECT_EQ(IdentifyStandardView(TurnedAboutZ(30)), 7);
  TransformMatrix down = TurnedAboutZ(30);
  down.m[8] = -1;
  EXPECT_EQ(IdentifyStandardView(down), 8);
  TransformMatrix tilted;
  GetStandardViewMatrix(tilted, 9);
  tilted.m[8] += 0.1;
  tilted.m[0] += 0.1;
  EXPECT_EQ(IdentifyStandardView(tilted), 0);
}

TEST(ViewProjection, MatrixQuestions) {
  TransformMatrix front;
  GetStandardViewMatrix(front, 3);
  EXPECT_TRUE(IsAxisAlignedRotation(front));
  EXPECT_FALSE(IsAxisAlignedRotation(TurnedAboutZ(30)));
  EXPECT_EQ(ClassifyViewAxis(TransformMatrix()), 5);  // +z at the viewer
  EXPECT_EQ(ClassifyViewAxis(front), 4);  // the front view looks along +y: -y points at the viewer
  EXPECT_EQ(ClassifyViewAxis(TurnedAboutZ(0)), 5);
  TransformMatrix mirror;
  mirror.m[0] = -1;
  EXPECT_TRUE(IsLeftHandedMatrix(mirror));
  EXPECT_TRUE(IsSameMatrix(front, front));
  EXPECT_FALSE(IsSameMatrix(front, TransformMatrix()));

  EXPECT_DOUBLE_EQ(Atan2Safe(0, 0), -std::numbers::pi / 2);
  EXPECT_DOUBLE_EQ(Atan2Safe(1, 0), std::numbers::pi / 2);
  EXPECT_NEAR(Atan2Safe(1, -1), 3 * std::numbers::pi / 4, 1e-12);
  EXPECT_NEAR(Atan2Safe(-1, -1), -3 * std::numbers::pi / 4, 1e-12);

  double angles[3];
  bool mirrored = true;
  GetRotationAngles(TurnedAboutZ(30), 3, angles, &mirrored);
  EXPECT_FALSE(mirrored);
  EXPECT_NEAR(angles[0], 0, 1e-9);
  EXPECT_NEAR(angles[1], 0, 1e-9);
  EXPECT_NEAR(angles[2], 30, 1e-9);
  TransformMatrix turnedMirror = TurnedAboutZ(30);
  for (int j = 0; j < 3; ++j) turnedMirror.m[3 + j] = -turnedMirror.m[3 + j];
  GetRotationAngles(turnedMirror, 2, angles, &mirrored);
  EXPECT_TRUE(mirrored);
  EXPECT_NEAR(angles[2], 30, 1e-9);
}

TEST(ViewProjection, LinesMeetPlanes) {
  const TPointDirection ground{WorldPt3(0, 0, 0), WorldPt3(0, 0, 1)};
  WorldPt3 out;
  EXPECT_TRUE(IntersectLinePlane(ground, {WorldPt3(1, 2, 5), WorldPt3(0, 0, -1)}, out, true));
  EXPECT_DOUBLE_EQ(out.z, 0);
  EXPECT_DOUBLE_EQ(out.x, 1);
  EXPECT_FALSE(IntersectLinePlane(ground, {WorldPt3(1, 2, 5), WorldPt3(0, 0, 1)}, out, true));  // behind
  EXPECT_TRUE(IntersectLinePlane(ground, {WorldPt3(1, 2, 5), WorldPt3(0, 0, 1)}, out, false));
  // Parallel: the line's own point, unless only forward meetings count.
  EXPECT_TRUE(IntersectLinePlane(ground, {WorldPt3(1, 2, 5), WorldPt3(1, 0, 0)}, out, false));
  EXPECT_DOUBLE_EQ(out.z, 5);
  EXPECT_FALSE(IntersectLinePlane(ground, {WorldPt3(1, 2, 5), WorldPt3(1, 0, 0)}, out, true));
}

TEST(ViewProjection, BoxesToRectangles) {
  WorldRect r;
  TransformCubeToRect(r, WorldCube(), TransformMatrix());
  EXPECT_TRUE(r.IsEmpty());
  const WorldCube cube(WorldPt3(2, 3, 4), WorldPt3(0, 1, 0));
  TransformCubeToRect(r, cube, TurnedAboutZ(90));
  EXPECT_NEAR(r.top, 2, 1e-12);
  EXPECT_NEAR(r.left, -3, 1e-12);
  EXPECT_NEAR(r.bottom, 0, 1e-12);
  EXPECT_NEAR(r.right, -1, 1e-12);

  ViewSettingsRecord view;
  view.fViewMatrix = TransformMatrix();
  view.fProjection = kProjectionObliqueFull45;
  ProjectCubeToViewRect(r, cube, view);
  EXPECT_NEAR(r.left, -4 * std::sin(std::numbers::pi / 4), 1e-12);
  EXPECT_NEAR(r.top, 3, 1e-12);
  ProjectCubeToViewRect(r, WorldCube(), view);
  EXPECT_TRUE(r.IsEmpty());
}

void ExpectMatricesNear(const TransformMatrix& a, const TransformMatrix& b) {
  for (int i = 0; i < 12; ++i) EXPECT_NEAR(a.m[i], b.m[i], 1e-12) << "element " << i;
}

TEST(ViewProjection, AxisRotationScaleAndConjugation) {
  TransformMatrix m;
  MakeAxisRotation(m, WorldPt3(0, 0, 0), 45);
  EXPECT_TRUE(IsIdentityTransform(m));
  MakeAxisRotation(m, WorldPt3(0, 0, 5), 30);
  ExpectMatricesNear(m, TurnedAboutZ(30));
  MakeUniformScale(m, 2.5);
  EXPECT_EQ(m.m[0], 2.5);
  EXPECT_EQ(m.m[8], 2.5);
  EXPECT_EQ(m.m[1], 0);
  // Conjugating a turn about z by a move gives the turn about the moved
  // origin: the moved origin stays put.
  TransformMatrix move;
  move.m[9] = 10;
  TransformMatrix turnThere;
  ConjugateTransform(TurnedAboutZ(90), move, turnThere);
  WorldPt3 p;
  ApplyMatrixToWorldPt3(WorldPt3(-10, 0, 0), turnThere, p);
  EXPECT_NEAR(p.x, -10, 1e-12);
  EXPECT_NEAR(p.y, 0, 1e-12);
}

TEST(ViewProjection, OrthonormalisingAndLevellingKeepTheChosenRow) {
  for (int keep = 1; keep <= 3; ++keep) {
    TransformMatrix m = TurnedAboutZ(20);
    m.m[1] += 0.05;  // skewed x row
    m.m[5] = 0.02;
    const double keptBefore[3] = {m.m[(keep - 1) * 3], m.m[(keep - 1) * 3 + 1], m.m[(keep - 1) * 3 + 2]};
    OrthonormalizeMatrix(m, keep);
    EXPECT_TRUE(IsOrthonormalRotation(m)) << keep;
    EXPECT_FALSE(IsLeftHandedMatrix(m)) << keep;
    const double* kept = m.m + (keep - 1) * 3;
    const double len = std::sqrt(keptBefore[0] * keptBefore[0] + keptBefore[1] * keptBefore[1] +
                                 keptBefore[2] * keptBefore[2]);
    for (int j = 0; j < 3; ++j) EXPECT_NEAR(kept[j], keptBefore[j] / len, 1e-12) << keep;
  }
  TransformMatrix tilted;
  MakeAxisRotation(tilted, WorldPt3(1, 1, 0), 25);
  tilted.m[9] = 3, tilted.m[10] = 4, tilted.m[11] = 5;
  TransformMatrix level;
  LevelTransform(level, tilted);
  EXPECT_NEAR(level.m[8], 1, 1e-12);
  EXPECT_NEAR(level.m[6], 0, 1e-12);
  EXPECT_EQ(level.m[11], 5);  // turned about its own origin
  LevelTransform(level, TurnedAboutZ(10));
  ExpectMatricesNear(level, TurnedAboutZ(10));
}

TEST(ViewProjection, CameraMatrixRoundTrip) {
  const ViewSettingsRecord saved = gCurrentViewSettings;
  gCurrentViewSettings.fPerspectiveDistance = 250;
  TransformMatrix view;
  MakeAxisRotation(view, WorldPt3(1, 0.3, 0), 60);
  view.m[9] = 12, view.m[10] = -7, view.m[11] = 30;
  TransformMatrix camera;
  MakeCameraMatrix(camera, view);
  // The camera's translation is the eye: in view space it is (0, 0, d).
  WorldPt3 eye;
  ApplyMatrixToWorldPt3(WorldPt3(camera.m[9], camera.m[10], camera.m[11]), view, eye);
  EXPECT_NEAR(eye.x, 0, 1e-9);
  EXPECT_NEAR(eye.z, 250, 1e-9);
  CameraToViewMatrix(camera);
  for (int i = 0; i < 12; ++i) EXPECT_NEAR(camera.m[i], view.m[i], 1e-9) << i;
  gCurrentViewSettings = saved;
}

TEST(ViewProjection, ClosestPointsAndExactRayHits) {
  const TPointDirection xAxis{WorldPt3(0, 0, 0), WorldPt3(1, 0, 0)};
  const TPointDirection above{WorldPt3(5, -3, 2), WorldPt3(0, 1, 0)};
  WorldPt3 out(9, 9, 9);
  ASSERT_TRUE(ClosestPointLineToLine(xAxis, above, out));
  EXPECT_NEAR(out.x, 5, 1e-12);
  EXPECT_NEAR(out.y, 0, 1e-12);
  EXPECT_NEAR(out.z, 0, 1e-12);
  EXPECT_FALSE(ClosestPointLineToLine(xAxis, TPointDirection{WorldPt3(0, 1, 0), WorldPt3(-1, 0, 0)}, out));

  const TPointDirection floor{WorldPt3(0, 0, 1), WorldPt3(0, 0, 1)};
  double t = 0;
  ASSERT_TRUE(IntersectRayPlaneExact(WorldPt3(0, 0, 5), WorldPt3(0, 0, -2), floor, t, out));
  EXPECT_EQ(t, 2);
  EXPECT_EQ(out.z, 1);
  EXPECT_FALSE(IntersectRayPlaneExact(WorldPt3(0, 0, 5), WorldPt3(1, 0, 0), floor, t, out));
  // The record variant writes nothing when it fails.
  WorldPt3 untouched(7, 7, 7);
  EXPECT_FALSE(IntersectPlaneLineRecords(floor, TPointDirection{WorldPt3(0, 0, 5), WorldPt3(1, 0, 0)}, untouched,
                                         true));
  EXPECT_EQ(untouched.x, 7);
  TPointDirection copy;
  CopyLineRecord(copy, nullptr);
  EXPECT_EQ(copy.point.x, 1e100);
}

TEST(ViewProjection, RectangleAndCubeBoundsUnderMatrices) {
  WorldRect out;
  TransformRectCornersBounds(out, TurnedAboutZ(90), WorldRect(2, 0, 0, 4));
  EXPECT_NEAR(out.left, -2, 1e-12);
  EXPECT_NEAR(out.right, 0, 1e-12);
  EXPECT_NEAR(out.top, 4, 1e-12);
  TransformRectCornersBounds(out, TurnedAboutZ(90), WorldRect());
  EXPECT_TRUE(out.IsEmpty());
  const WorldCube cube(WorldPt3(1, 2, 3), WorldPt3(0, 0, 0));
  TransformMatrix move;
  move.m[9] = 10;
  TransformCubeToRect2(out, cube, TurnedAboutZ(90), move);
  EXPECT_NEAR(out.left, 8, 1e-12);
  ViewSettingsRecord view;
  view.fProjection = kProjectionObliqueFull45;
  WorldRect any, transformed;
  ProjectCubeToViewRectAny(any, cube, view);
  EXPECT_EQ(any.right, 1);  // not perspective: the matrix alone
  ProjectCubeToViewRectTransformed(transformed, cube, move, view);
  ProjectCubeToViewRect(out, cube, view);
  EXPECT_NEAR(transformed.left, out.left + 10, 1e-12);
}

}  // namespace
