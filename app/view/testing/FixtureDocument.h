// The shapes of the fixture document app/testdata/Shapes.pnx: rectangles,
// an oval, a rounded rectangle and polygons in the standard palette's
// colours, placed in the active layer of the current drawing. The tests
// build the same document in memory and compare what both show.
#pragma once

#include "model/bounds/BoundsCalculator.h"
#include "model/filing/DrawingRecord.h"
#include "model/objects/ObjectLists.h"
#include "model/objects/TypedCreators.h"

#include <cmath>
#include <numbers>
#include <vector>

namespace fixturedocument {

// Colour indices of the standard palette.
constexpr uint16_t kRed = 35, kGreen = 185, kBlue = 210, kYellow = 5, kBlack = 255;

struct Shape {
  const char* what;
  WorldPt inside;  // a world point inside the shape, away from its edges
  uint16_t fill;   // the fill colour seen there
};

inline void Paint(ObjectHandle h, uint16_t fill) {
  NodeRecord* n = NodeOf(h);
  n->fState |= kNodeVisible;
  n->fByClass = 0;
  n->fFill = 2;  // solid in the fill's foreground colour
  n->fFillFore = fill;
  n->fPenFore = kBlack;
  n->fLineStyle = 2;
  n->fLineWeight = 14;
  RecalcObjectBounds(h);
  InsertObject(h, kInsertLastChild, gCurrentDrawing->fActiveLayer);
}

inline ObjectHandle Polygon(const std::vector<WorldPt>& points) {
  ObjectHandle h = nullptr;
  CreatePolygonObject(&h, int(points.size()), false, false, false, 0);
  if (!h) return nullptr;
  for (size_t i = 0; i < points.size(); ++i) WriteNodeField(h, kPolygonVerticesOffset + long(i) * 16, points[i]);
  return h;
}

// Places the shapes; answers where each one shows its fill.
inline std::vector<Shape> AddShapes() {
  ObjectHandle h = nullptr;
  CreateRectObjectFromBounds(&h, WorldRect(60, 0, 0, 100), 0, false, false, false);
  Paint(h, kRed);
  CreateOvalObjectFromBounds(&h, WorldRect(160, 0, 100, 80), 0, false, false, false);
  Paint(h, kGreen);
  CreateRoundRectObjectFromBounds(&h, WorldRect(160, 120, 100, 220), 0, false, false, false, 20, 20, false);
  Paint(h, kYellow);
  Paint(Polygon({WorldPt(150, 0), WorldPt(250, 0), WorldPt(200, 80)}), kBlue);
  std::vector<WorldPt> hexagon;
  for (int i = 0; i < 6; ++i) {
    const double a = std::numbers::pi / 3 * i;
    hexagon.push_back(WorldPt(300 + 40 * std::cos(a), 100 + 40 * std::sin(a)));
  }
  Paint(Polygon(hexagon), kRed);
  return {{"rectangle", WorldPt(50, 30), kRed},
          {"oval", WorldPt(40, 130), kGreen},
          {"rounded rectangle", WorldPt(170, 130), kYellow},
          {"triangle", WorldPt(200, 25), kBlue},
          {"hexagon", WorldPt(300, 100), kRed}};
}

}  // namespace fixturedocument
