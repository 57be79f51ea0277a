// The shapes of the fixture document app/testdata/Shapes.pnx: rectangles,
// an oval, a rounded rectangle and polygons in the standard palette's
// colours, a thick curved polyline and a pie filled with a pattern, placed
// in the active layer of the current drawing. The tests
// build the same document in memory and compare what both show.
#pragma once

#include "drawing/curves/ArcGeometry.h"
#include "model/bounds/BoundsCalculator.h"
#include "model/filing/DrawingRecord.h"
#include "model/objects/ArcPolyline.h"
#include "model/objects/NodeCreation.h"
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

// Fill 2 is solid in the fill's foreground colour, 3 to 71 patterns of it
// on white; weights in mils.
inline void Paint(ObjectHandle h, uint16_t fill, int32_t pattern = 2, uint8_t weight = 14, uint16_t pen = kBlack) {
  NodeRecord* n = NodeOf(h);
  n->fState |= kNodeVisible;
  n->fByClass = 0;
  n->fFill = pattern;
  n->fFillFore = fill;
  n->fFillBack = 0;
  n->fPenFore = pen;
  n->fLineStyle = 2;
  n->fLineWeight = weight;
  RecalcObjectBounds(h);
  InsertObject(h, kInsertLastChild, gCurrentDrawing->fActiveLayer);
}

inline ObjectHandle Polygon(const std::vector<WorldPt>& points) {
  ObjectHandle h = nullptr;
  CreatePolygonObject(&h, int(points.size()), false, false, false, 0);
  if (!h) return nullptr;
  for (size_t i = 0; i < points.size(); ++i) WriteNodeField(h, kPolygonVerticesOffset + long(i) * 16, points[i]);
  WriteNodeField(h, kPolygonFlagsOffset, uint16_t(0x0100));  // closed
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
  // A thick open polyline over the top, curved through two Bezier vertices.
  const WorldPt wave[] = {WorldPt(0, 175), WorldPt(90, 200), WorldPt(200, 160), WorldPt(300, 190)};
  NewObjectNode(kPolylineVerticesOffset + kPolylineVertexSize * 4, kPolylineNode, false, &h);
  WriteNodeField(h, kPolylineCountOffset, int16_t(4));
  for (int i = 0; i < 4; ++i) {
    const long at = kPolylineVerticesOffset + kPolylineVertexSize * i;
    WriteNodeField(h, at, wave[i].y);
    WriteNodeField(h, at + 8, wave[i].x);
    WriteNodeField(h, at + 16, uint8_t(i < 3 ? kPolylineVertexFlag : 0));
    WriteNodeField(h, at + 17, uint8_t(i == 1 || i == 2 ? kBezierVertex : kCornerVertex));
  }
  Paint(h, kBlue, 0, 56, kBlue);
  // A half-disc below the hexagon in a pattern of lines.
  ArcGeometry half;
  half.SetByCenterRadiusAngles(WorldPt(320, -20), 40, 0, std::numbers::pi);
  CreateArcObjectDefined(&h, false, half);
  Paint(h, kGreen, 11, 28);
  return {{"rectangle", WorldPt(50, 30), kRed},
          {"oval", WorldPt(40, 130), kGreen},
          {"rounded rectangle", WorldPt(170, 130), kYellow},
          {"triangle", WorldPt(200, 25), kBlue},
          {"hexagon", WorldPt(300, 100), kRed}};
}

}  // namespace fixturedocument
