// The shapes of the fixture document app/testdata/Shapes.pnx: rectangles,
// an oval, a rounded rectangle and polygons in the standard palette's
// colours, a thick curved polyline, a pie filled with a pattern, and lines
// and a zigzag in several weights and in the document's three dash styles,
// placed in the active layer of the current drawing. The tests build the
// same document in memory and compare what both show.
#pragma once

#include "drawing/curves/ArcGeometry.h"
#include "host/toolbox/MemoryManager.h"
#include "model/bounds/BoundsCalculator.h"
#include "model/filing/DrawingRecord.h"
#include "model/filing/format/NativeFormat.h"
#include "model/filing/read/AllGet.h"
#include "model/objects/ArcPolyline.h"
#include "model/objects/NodeCreation.h"
#include "model/objects/ObjectLists.h"
#include "model/objects/ObjectTestSupport.h"
#include "model/objects/TypedCreators.h"

#include <cmath>
#include <cstring>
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

// Line styles: 2 solid; -1 to -3 the document's dash styles.
constexpr int8_t kSolid = 2, kDashed = -1, kDotted = -2, kDashDot = -3;

// Fill 2 is solid in the fill's foreground colour, 3 to 71 patterns of it
// on white, 0 none; weights in mils.
inline void Paint(ObjectHandle h, uint16_t fill, int32_t pattern = 2, uint8_t weight = 14, uint16_t pen = kBlack,
                  int8_t style = kSolid) {
  NodeRecord* n = NodeOf(h);
  n->fState |= kNodeVisible;
  n->fByClass = 0;
  n->fFill = pattern;
  n->fFillFore = fill;
  n->fFillBack = 0;
  n->fPenFore = pen;
  n->fLineStyle = style;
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

// Gives the document the dash-style list of `styles` (lengths in inches,
// dash and gap alternating) as its attached record, kept in the header and
// made current. A caller whose document goes before the window closes sets
// gCurrentDashStyles back to null.
inline void AddDashStyles(const std::vector<std::vector<double>>& styles) {
  ObjectHandle header = gCurrentDrawing->fDocumentHeader;
  const int16_t count = int16_t(styles.size());
  ObjectHandle list = nullptr;
  NewObjectNode(42 + count * kDashStyleRecordSize, kDashStyleListNode, false, &list);
  if (!list) return;
  WriteNodeField(list, 40, count);
  const char* names[] = {"Dash", "Dot", "Dash dot"};
  for (int16_t i = 0; i < count; ++i) {
    uint8_t record[kDashStyleRecordSize];
    BuildDashStyleRecord(record, styles[size_t(i)], true, names[i % 3]);
    std::memcpy(record + 258, &i, sizeof i);
    std::memcpy(reinterpret_cast<uint8_t*>(NodeOf(list)) + 42 + i * kDashStyleRecordSize, record, sizeof record);
  }
  InsertObject(list, kInsertLastAttached, header);
  // A full header keeps it, as an opened document's does; the small headers
  // of test documents have no room for it.
  WriteNodeField(header, kHeaderDashStylesOffset, HandleToId(list));
  gCurrentDashStyles = list;
}

inline ObjectHandle Line(const WorldPt& from, const WorldPt& to) {
  ObjectHandle h = nullptr;
  CreateLineObject(&h, from, to, 0, false);
  return h;
}

// An open polyline through `points` with vertex kinds `kinds`, opaque.
inline ObjectHandle OpenPolyline(const std::vector<WorldPt>& points, const std::vector<uint8_t>& kinds) {
  std::vector<objtest::PolylineTestVertex> vertices;
  for (size_t i = 0; i < points.size(); ++i)
    vertices.push_back({points[i].x, points[i].y, kinds[i], uint8_t(i + 1 < points.size() ? kPolylineVertexFlag : 0)});
  ObjectHandle h = objtest::MakePolylineNode(vertices);
  NodeOf(h)->fOpacity[0] = NodeOf(h)->fOpacity[1] = 100;
  return h;
}

// Places the shapes; answers where each one shows its fill.
inline std::vector<Shape> AddShapes() {
  AddDashStyles({{0.16, 0.08}, {0.02, 0.05}, {0.16, 0.05, 0.02, 0.05}});
  ObjectHandle h = nullptr;
  CreateRectObjectFromBounds(&h, WorldRect(60, 0, 0, 100), 0, false, false, false);
  Paint(h, kRed);
  CreateOvalObjectFromBounds(&h, WorldRect(160, 0, 100, 80), 0, false, false, false);
  Paint(h, kGreen, 2, 42, kBlack, kDashed);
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
  Paint(OpenPolyline({WorldPt(0, 175), WorldPt(90, 200), WorldPt(200, 160), WorldPt(300, 190)},
                     {kCornerVertex, kBezierVertex, kBezierVertex, kCornerVertex}),
        kBlue, 0, 56, kBlue);
  // A half-disc below the hexagon in a pattern of lines.
  ArcGeometry half;
  half.SetByCenterRadiusAngles(WorldPt(320, -20), 40, 0, std::numbers::pi);
  CreateArcObjectDefined(&h, false, half);
  Paint(h, kGreen, 11, 28);
  // Lines below the shapes, thin to thick, solid and in each dash style.
  Paint(Line(WorldPt(0, -3), WorldPt(260, -3)), 0, 0, 7);
  Paint(Line(WorldPt(0, -10), WorldPt(260, -10)), 0, 0, 28, kBlue, kDashed);
  Paint(Line(WorldPt(0, -18), WorldPt(260, -18)), 0, 0, 56, kRed, kDotted);
  Paint(Line(WorldPt(0, -26), WorldPt(260, -26)), 0, 0, 84, kGreen, kDashDot);
  // An unfilled dash-dot zigzag between the rounded rectangle and the hexagon.
  Paint(OpenPolyline({WorldPt(225, 95), WorldPt(250, 110), WorldPt(225, 125), WorldPt(250, 140), WorldPt(225, 155)},
                     std::vector<uint8_t>(5, kCornerVertex)),
        0, 0, 42, kRed, kDashDot);
  return {{"rectangle", WorldPt(50, 30), kRed},
          {"oval", WorldPt(40, 130), kGreen},
          {"rounded rectangle", WorldPt(170, 130), kYellow},
          {"triangle", WorldPt(200, 25), kBlue},
          {"hexagon", WorldPt(300, 100), kRed}};
}

}  // namespace fixturedocument
