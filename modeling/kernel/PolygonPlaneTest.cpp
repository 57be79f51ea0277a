#include "modeling/kernel/PolygonPlane.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace {

TEST(PolygonPlaneTest, FlatTwistedAndDegeneratePolygons) {
  struct Case {
    const char* name;
    std::vector<WorldPt3> points;
    bool plane;
    WorldPt3 normal;
  } cases[] = {
      {"square in the ground plane", {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}}, true, {0, 0, 1}},
      {"clockwise square", {{0, 0, 0}, {0, 1, 0}, {1, 1, 0}, {1, 0, 0}}, true, {0, 0, -1}},
      {"upright rectangle far away", {{1e6, 5, 0}, {1e6 + 10, 5, 0}, {1e6 + 10, 5, 3}, {1e6, 5, 3}}, true, {0, -1, 0}},
      {"twisted quad", {{0, 0, 0}, {1, 0, 0}, {1, 1, 1}, {0, 1, 0}}, false, {}},
      {"points on a line", {{0, 0, 0}, {1, 1, 1}, {2, 2, 2}}, false, {}},
      {"two points", {{0, 0, 0}, {1, 0, 0}}, false, {}},
      {"repeated point", {{2, 2, 2}, {2, 2, 2}, {2, 2, 2}}, false, {}},
  };
  for (const Case& c : cases) {
    WorldPt3 normal, point;
    EXPECT_EQ(GetPolygonPlane(c.points.data(), int(c.points.size()), normal, point), c.plane)
        << c.name;
    if (!c.plane) continue;
    EXPECT_NEAR(normal.x, c.normal.x, 1e-12) << c.name;
    EXPECT_NEAR(normal.y, c.normal.y, 1e-12) << c.name;
    EXPECT_NEAR(normal.z, c.normal.z, 1e-12) << c.name;
    EXPECT_EQ(point.x, c.points[0].x) << c.name;
  }
  WorldPt3 n, p;
  EXPECT_FALSE(GetPolygonPlane(nullptr, 0, n, p));
}

}  // namespace
