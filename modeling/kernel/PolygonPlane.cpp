#include "modeling/kernel/PolygonPlane.h"

#include <algorithm>
#include <cmath>

bool GetPolygonPlane(const WorldPt3* points, int count, WorldPt3& outNormal, WorldPt3& outPoint) {
  if (!points || count < 3) return false;
  const WorldPt3* p = points;
  const int n = count;
  // Newell's normal is robust for concave and slightly uneven polygons.
  WorldPt3 normal(0, 0, 0);
  double size = 0;
  for (int i = 0; i < n; ++i) {
    const WorldPt3& a = p[i];
    const WorldPt3& b = p[(i + 1) % n];
    normal.x += (a.y - b.y) * (a.z + b.z);
    normal.y += (a.z - b.z) * (a.x + b.x);
    normal.z += (a.x - b.x) * (a.y + b.y);
    size = std::max(size, (b - a).Length());
  }
  const double length = normal.Length();
  if (!std::isfinite(length) || length <= 1e-12 * std::max(1.0, size * size)) return false;
  normal /= length;
  const double tolerance = 1e-9 * std::max(1.0, size);
  for (int i = 1; i < n; ++i) {
    if (std::fabs(DotProduct(p[i] - p[0], normal)) > tolerance) return false;
  }
  outNormal = normal;
  outPoint = p[0];
  return true;
}
