#include "model/objects/PolylineVertices.h"

#include "model/objects/ObjectTestSupport.h"
#include "model/undo/UndoSystem.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <vector>

namespace {

using namespace objtest;

struct V {
  double x, y;
  uint8_t kind = 0;
  uint8_t flags = 0;
  double x2 = 0, y2 = 0;
};

ObjectHandle MakePolyline(const std::vector<V>& vs) {
  ObjectHandle h = Make(kPolylineNode, kPolylineVerticesOffset + kPolylineVertexSize * long(vs.size()));
  WriteNodeField(h, kPolylineCountOffset, int16_t(vs.size()));
  for (size_t i = 0; i < vs.size(); ++i) {
    const long at = kPolylineVerticesOffset + kPolylineVertexSize * long(i);
    WriteNodeField(h, at, vs[i].y);
    WriteNodeField(h, at + 8, vs[i].x);
    WriteNodeField(h, at + 16, vs[i].flags);
    WriteNodeField(h, at + 17, vs[i].kind);
    WriteNodeField(h, at + 20, vs[i].y2);
    WriteNodeField(h, at + 28, vs[i].x2);
  }
  return h;
}

ObjectHandle Kinds(const std::vector<uint8_t>& kinds) {
  std::vector<V> vs;
  for (size_t i = 0; i < kinds.size(); ++i) vs.push_back(V{double(i), 0, kinds[i]});
  return MakePolyline(vs);
}

std::vector<int> FlaggedVertices(ObjectHandle p) {
  std::vector<int> v;
  for (int i = 0; i < GetPolylineVertexCount(p); ++i) {
    PolylineVertex vx;
    GetPolylineVertex(p, i, &vx);
    if (vx.flags & kPolylineVertexFlag) v.push_back(i);
  }
  return v;
}

TEST(PolylineVerticesTest, IndexesWrapAndCornersAreFoundBackwards) {
  struct Wrap {
    int count, index, expected;
  } wraps[] = {{5, -1, 4}, {5, 7, 2}, {5, 0, 0}, {5, -6, 4}, {0, 3, 0}};
  for (const Wrap& w : wraps) EXPECT_EQ(WrapVertexIndex(w.count, w.index), w.expected) << w.count << " " << w.index;

  ObjectHandle p = Kinds({0, 1, 1, 0, 2});
  ObjectHandle curves = Kinds({1, 2, 1});
  ObjectHandle wrapping = Kinds({1, 0, 1});
  struct Corner {
    ObjectHandle polyline;
    int index, expected;
  } corners[] = {{p, 2, 0}, {p, 3, 3}, {p, 4, 3}, {p, 5, 0}, {p, -1, 0},
                 {curves, 2, 2},  // a whole turn without a corner
                 {wrapping, 0, 1}};
  for (const Corner& c : corners) EXPECT_EQ(FindCornerAtOrBefore(c.polyline, c.index), c.expected) << c.index;
  for (ObjectHandle h : {p, curves, wrapping}) DisposeObjectNode(h);
}

TEST(PolylineVerticesTest, SpanFlagsCoverACornerAndItsCurveVertices) {
  ObjectHandle p = Kinds({0, 1, 1, 0, 2});
  SetVertexSpanFlag(p, 2, true);
  EXPECT_EQ(FlaggedVertices(p), (std::vector<int>{0, 1, 2}));
  SetVertexSpanFlag(p, 4, true);  // the span of corner 3 ends at corner 0
  EXPECT_EQ(FlaggedVertices(p), (std::vector<int>{0, 1, 2, 3, 4}));
  SetVertexSpanFlag(p, 1, false);
  EXPECT_EQ(FlaggedVertices(p), (std::vector<int>{3, 4}));

  // Clearing the last vertex's flag also makes both ends corners.
  SetLastVertexFlag(p, false);
  EXPECT_EQ(FlaggedVertices(p), (std::vector<int>{3}));
  PolylineVertex first, last;
  GetPolylineVertex(p, 0, &first);
  GetPolylineVertex(p, 4, &last);
  EXPECT_EQ(first.kind, 0);
  EXPECT_EQ(last.kind, 0);
  SetLastVertexFlag(p, true);
  EXPECT_EQ(FlaggedVertices(p), (std::vector<int>{3, 4}));
  DisposeObjectNode(p);
}

TEST(PolylineVerticesTest, EffectiveKindsPointsAndCurveTests) {
  ObjectHandle open = MakePolyline({{0, 0, 1}, {1, 1, 2, 0, 5, 6}, {2, 0, 3}});
  ObjectHandle openCorners = MakePolyline({{0, 0, 0}, {1, 1, 3}, {2, 0, 0}});
  ObjectHandle closedByFlag = MakePolyline({{0, 0, 0}, {1, 1, 1}, {2, 0, 0, kPolylineVertexFlag}});
  // open's ends are curve vertices, so it counts as closed.
  EXPECT_TRUE(IsPolylineClosed(open));
  EXPECT_FALSE(IsPolylineClosed(openCorners));
  EXPECT_TRUE(IsPolylineClosed(closedByFlag));
  EXPECT_EQ(GetEffectiveVertexKind(open, 0), 1);
  EXPECT_EQ(GetEffectiveVertexKind(openCorners, 1), 3);
  EXPECT_EQ(GetEffectiveVertexKind(openCorners, 0), 0);
  EXPECT_TRUE(HasCurveVertices(open));
  EXPECT_FALSE(HasCurveVertices(openCorners));  // kind 3 is not asked for
  EXPECT_TRUE(HasCurveVertices(closedByFlag));

  const WorldPt second = GetVertexPoint(open, 1);
  EXPECT_EQ(second.x, 5);
  EXPECT_EQ(second.y, 6);
  EXPECT_EQ(GetVertexPoint(open, 0).x, 0);
  EXPECT_EQ(GetVertexPoint(open, 3).x, kUnsetCoord);
  SwapKind2VertexPoints(open);
  EXPECT_EQ(GetVertexPoint(open, 1).x, 1);
  PolylineVertex v;
  GetPolylineVertex(open, 1, &v);
  EXPECT_EQ(v.point.x, 5);

  // A curve vertex of an attached polyline counts too.
  InsertObject(Kinds({0, 2, 0}), kInsertLastAttached, openCorners);
  EXPECT_TRUE(HasAttachedPolyline(openCorners));
  EXPECT_TRUE(HasCurveVertices(openCorners));
  for (ObjectHandle h : {open, openCorners, closedByFlag}) DisposeObjectTree(h);
}

TEST(PolylineVerticesTest, PointsAlongAPathAreFoundFromEitherEnd) {
  ObjectHandle line = MakePolyline({{0, 0}, {10, 0}});
  ObjectHandle bent = MakePolyline({{0, 0}, {4, 0}, {4, 4}});
  struct Case {
    ObjectHandle polyline;
    double distance;
    bool fromEnd;
    WorldPt reference;
    double x, y;  // kUnsetCoord: the unset point
  } cases[] = {
      {line, 2, false, WorldPt(0, 0), 2, 0},
      {line, 2, true, WorldPt(10, 0), 8, 0},
      {line, 10, false, WorldPt(0, 0), 10, 0},
      {line, 12, false, WorldPt(0, 0), kUnsetCoord, kUnsetCoord},
      {line, 12, true, WorldPt(10, 0), kUnsetCoord, kUnsetCoord},
      // The distance is straight from the reference point to the vertex.
      {bent, 5, false, WorldPt(0, 0), 4, 9 - std::sqrt(32.0)},
      {bent, 3, true, WorldPt(4, 4), 4, 1},
  };
  for (const Case& c : cases) {
    const WorldPt p = FindPointAlongPath(c.polyline, c.distance, c.fromEnd, c.reference);
    EXPECT_NEAR(p.x, c.x, 1e-9) << c.distance << (c.fromEnd ? " from the end" : " from the start");
    EXPECT_NEAR(p.y, c.y, 1e-9) << c.distance << (c.fromEnd ? " from the end" : " from the start");
  }
  EXPECT_EQ(FindPointAlongPath(nullptr, 1, false, WorldPt(0, 0)).x, kUnsetCoord);
  DisposeObjectNode(line);
  DisposeObjectNode(bent);
}

TEST(PolylineVerticesTest, MarkersPointAwayFromThePath) {
  struct Case {
    std::vector<V> vertices;
    double startAngle, endAngle;
  } cases[] = {
      {{{0, 0, 0, kPolylineVertexFlag}, {10, 0}}, 0, 180},
      {{{0, 0, 0, kPolylineVertexFlag}, {0, 10}}, -90, 90},
  };
  for (const Case& c : cases) {
    ObjectHandle p = MakePolyline(c.vertices);
    double a = 1, b = 1;
    WorldPt s, e;
    int16_t first = -1, last = -1;
    ASSERT_TRUE(GetPolylineMarkerGeometry(p, &a, &b, &s, &e, &first, &last, nullptr));
    EXPECT_NEAR(a, c.startAngle, 1e-9);
    EXPECT_NEAR(b, c.endAngle, 1e-9);
    EXPECT_EQ(first, 0);
    EXPECT_EQ(last, 1);
    EXPECT_EQ(s.x, c.vertices[0].x);
    EXPECT_EQ(e.y, c.vertices[1].y);
    DisposeObjectNode(p);
  }

  // Spans before the first marked one carry no marker; a matrix moves the
  // points.
  ObjectHandle p = MakePolyline({{0, 0}, {5, 0, 0, kPolylineVertexFlag}, {10, 0}, {10, 5}});
  TransformMatrix m;
  m.m[9] = 100;  // translation row, x
  double a = 0, b = 0;
  WorldPt s, e;
  int16_t first = -1, last = -1;
  ASSERT_TRUE(GetPolylineMarkerGeometry(p, &a, &b, &s, &e, &first, &last, &m));
  EXPECT_EQ(first, 1);
  EXPECT_EQ(last, 2);
  EXPECT_NEAR(s.x, 105, 1e-9);
  EXPECT_NEAR(e.x, 110, 1e-9);
  EXPECT_NEAR(a, 0, 1e-9);
  EXPECT_NEAR(b, 180, 1e-9);
  DisposeObjectNode(p);
  EXPECT_FALSE(GetPolylineMarkerGeometry(nullptr, &a, &b, &s, &e, &first, &last, nullptr));
}

TEST(PolylineVerticesTest, VertexCountsOfObjects) {
  ObjectHandle polygon = Make(kPolyNode, kPolylineVerticesOffset + 3 * kPolygonPointSize);
  WriteNodeField(polygon, kPolylineCountOffset, int16_t(3));
  ObjectHandle damaged = Make(kPolyNode, kPolylineVerticesOffset + 2 * kPolygonPointSize);
  WriteNodeField(damaged, kPolylineCountOffset, int16_t(900));
  ObjectHandle polyline = Kinds({0, 1, 0, 0});
  ObjectHandle line = MakeLine();
  ObjectHandle roofEdge = Make(kRoofEdgeNode, 130);
  WriteNodeField(roofEdge, kRoofEdgeCountOffset, int16_t(6));
  EXPECT_EQ(GetObjectVertexCount(polygon), 3);
  EXPECT_EQ(GetObjectVertexCount(damaged), 2);
  EXPECT_EQ(GetObjectVertexCount(polyline), 4);
  EXPECT_EQ(GetObjectVertexCount(line), 0);
  EXPECT_EQ(GetObjectVertexCount(roofEdge), 6);
  EXPECT_EQ(GetObjectVertexCount(nullptr), 0);

  ASSERT_TRUE(AppendPolygonVertex(polygon, WorldPt(7, 8)));
  EXPECT_EQ(GetObjectVertexCount(polygon), 4);
  WorldPt p;
  ReadNodeField(polygon, kPolylineVerticesOffset + 3 * kPolygonPointSize, &p);
  EXPECT_EQ(p.x, 7);
  EXPECT_EQ(p.y, 8);
  EXPECT_FALSE(AppendPolygonVertex(damaged, WorldPt(1, 1)));  // its count passes its block
  EXPECT_FALSE(AppendPolygonVertex(line, WorldPt(1, 1)));
  for (ObjectHandle h : {polygon, damaged, polyline, line, roofEdge}) DisposeObjectNode(h);
}

TEST(PolylineVerticesTest, ProfileStatisticsCountMembersByKind) {
  ObjectHandle extrude = Make(kExtrudeNode, 200);
  EnsureContainerEndNode(extrude);
  ObjectHandle polygon = Make(kPolyNode, kPolylineVerticesOffset + 5 * kPolygonPointSize);
  WriteNodeField(polygon, kPolylineCountOffset, int16_t(5));
  ObjectHandle polyline = Kinds({0, 1, 2, 3, 3, 0});
  InsertObject(Kinds({0, 2}), kInsertLastAttached, polyline);  // a hole
  InsertObject(polygon, kInsertLastChild, extrude);
  InsertObject(polyline, kInsertLastChild, extrude);
  InsertObject(MakeLine(), kInsertLastChild, extrude);

  TProfileStatistics s;
  CollectProfileStatistics(s, extrude);
  EXPECT_EQ(s.polygons, 1);
  EXPECT_EQ(s.polygonVertices, 5);
  EXPECT_EQ(s.polylines, 2);
  EXPECT_EQ(s.corners, 3);
  EXPECT_EQ(s.kind1, 1);
  EXPECT_EQ(s.kind2, 2);
  EXPECT_EQ(s.kind3, 2);
  EXPECT_EQ(s.others, 1);
  EXPECT_EQ(ProfileWeightA(s), (2 + 4 + 1) * 3 + 5 + 5 + 3);
  EXPECT_EQ(ProfileWeightB(s), 5 + 5 + 3 + 2 + 2 + 1);

  TProfileStatistics none;
  CollectProfileStatistics(none, polygon);  // not an extrude or sweep
  EXPECT_EQ(none.others + none.polygons, 0);
  DisposeObjectTree(extrude);
}

TEST(PolylineVerticesTest, WallsWithSelectedInsertsCountAsTheirInserts) {
  ObjectHandle wall = Make(kWallNode, 200);
  EnsureContainerEndNode(wall);
  for (bool selected : {true, false, true}) InsertObject(Make(kSymbolNode, 120, selected), kInsertLastChild, wall);
  ObjectHandle bare = Make(kWallNode, 200);
  EnsureContainerEndNode(bare);
  ObjectHandle head = nullptr;
  LinkIntoObjectList(MakeLine(), true, &head);
  LinkIntoObjectList(wall, true, &head);
  LinkIntoObjectList(bare, true, &head);
  LinkIntoObjectList(NewEndNode(nullptr), true, &head);
  EXPECT_EQ(CountObjects(head, 0), 3);
  EXPECT_EQ(CountObjects(head, 0x0100), 4);
  DeleteObjectList(&head);
}

TEST(PolylineVerticesTest, PointGridsAreDeletedAtEveryDepth) {
  ObjectHandle extrude = Make(kExtrudeNode, 200);
  EnsureContainerEndNode(extrude);
  ObjectHandle member = MakeGroup();
  InsertObject(member, kInsertLastChild, extrude);
  InsertObject(Make(42, 60), kInsertLastAttached, extrude);
  InsertObject(Make(kKeyedAssociationNode, 50), kInsertLastAttached, extrude);
  InsertObject(Make(42, 60), kInsertLastAttached, member);
  int32_t counter = 1;
  DeleteType42AuxNodes(extrude, &counter);
  EXPECT_EQ(counter, 9);
  EXPECT_EQ(GetNodeType(GetNodeAuxList(extrude)), kKeyedAssociationNode);
  EXPECT_EQ(GetNodeNext(GetNodeAuxList(extrude)), nullptr);
  EXPECT_EQ(GetNodeAuxList(member), nullptr);
  EXPECT_TRUE(CheckTree(extrude).empty());
  DisposeObjectTree(extrude);
}

TEST(PolylineVerticesTest, SmallQueries) {
  ObjectHandle group = MakeGroup();
  ObjectHandle line = MakeLine();
  EXPECT_EQ(HasContainerFlag(group), 1);
  EXPECT_EQ(HasContainerFlag(line), 0);
  EXPECT_EQ(HasContainerFlag(nullptr), 0);
  EXPECT_EQ(KeyedEntryOffset(0), 42);
  EXPECT_EQ(KeyedEntryOffset(3), 66);
  EXPECT_EQ(KeyedEntryOffset(-2), 42);
  DisposeObjectTree(group);
  DisposeObjectNode(line);
}

TEST(PolylineVerticesTest, SelectedObjectsOfAList) {
  struct Item {
    bool selected;
    bool locked;
    int32_t plane;
  };
  struct Case {
    std::vector<Item> items;
    int32_t count;
    bool hasLocked;
    bool samePlane;
    int last;  // index of the last unlocked selected item, -1 none
  } cases[] = {
      {{{true, false, 0}, {false, false, 5}, {true, false, -1}}, 3, false, true, 2},
      {{{true, false, 0}, {true, true, 0}}, 2, true, true, 0},
      {{{true, false, 3}, {true, false, 4}}, 2, false, false, 1},
      {{{false, false, 3}, {true, false, 4}}, 2, false, true, 1},
      {{}, 0, false, true, -1},
  };
  for (const Case& c : cases) {
    ObjectHandle head = nullptr;
    std::vector<ObjectHandle> items;
    for (const Item& it : c.items) {
      ObjectHandle h = MakeLine(it.selected);
      if (it.locked) NodeOf(h)->fState |= kNodeLocked;
      NodeOf(h)->fPlanarRef = it.plane;
      items.push_back(h);
      LinkIntoObjectList(h, true, &head);
    }
    LinkIntoObjectList(NewEndNode(nullptr), true, &head);
    int32_t count = -1;
    bool locked = true, same = false;
    ObjectHandle last = reinterpret_cast<ObjectHandle>(1);
    CollectSelectedObjects(head, &count, &locked, &same, &last);
    EXPECT_EQ(count, c.count);
    EXPECT_EQ(locked, c.hasLocked);
    EXPECT_EQ(same, c.samePlane);
    EXPECT_EQ(last, c.last < 0 ? nullptr : items[size_t(c.last)]);
    DeleteObjectList(&head);
  }
}

TEST(PolylineVerticesTest, UndoLevelsAreCutToTheirRangeAndSwitchUndoOnAndOff) {
  TestDocument doc(1);  // undo options belong to the document window's undo manager
  static int16_t stored = 0;
  static int trims = 0;
  const TPolylineServices saved = PolylineServices();
  PolylineServices().getUndoLevels = [] { return stored; };
  PolylineServices().storeUndoLevels = [](int16_t n) { stored = n; };
  PolylineServices().trimUndoList = [] { ++trims; };
  struct Step {
    int levels;
    int16_t stored;
    int trims;
    bool option0, option3;
  } steps[] = {
      {250, 100, 0, false, true},  // from none to some
      {20, 20, 1, false, true},    // fewer: trimmed
      {-3, 0, 2, true, true},      // to none
      {0, 0, 2, true, true},
  };
  stored = 0;
  ClearUndoOption(0);
  ClearUndoOption(3);
  for (const Step& s : steps) {
    SetUndoLevels(s.levels);
    EXPECT_EQ(stored, s.stored) << s.levels;
    EXPECT_EQ(trims, s.trims) << s.levels;
    EXPECT_EQ(HasUndoOption(0), s.option0) << s.levels;
    EXPECT_EQ(HasUndoOption(3), s.option3) << s.levels;
  }
  ClearUndoOption(0);
  ClearUndoOption(3);
  PolylineServices() = saved;
}

TEST(PolylineVerticesTest, OrderSlotsStayAPermutation) {
  struct Case {
    int slot, value;
    std::array<uint8_t, 4> expected;
  } cases[] = {
      {1, 3, {3, 2, 1, 4}}, {4, 4, {1, 2, 3, 4}}, {2, 4, {1, 4, 3, 2}}, {5, 1, {1, 2, 3, 4}}, {1, 0, {1, 2, 3, 4}},
  };
  for (const Case& c : cases) {
    uint8_t order[4] = {1, 2, 3, 4};
    SetOrderSlot(order, c.slot, c.value);
    EXPECT_EQ((std::array<uint8_t, 4>{order[0], order[1], order[2], order[3]}), c.expected)
        << c.slot << " " << c.value;
  }
  uint8_t order[4] = {1, 2, 3, 4};
  SetOrderSlot3(order, 1);
  EXPECT_EQ(order[0], 3);
  EXPECT_EQ(order[2], 1);
}

TEST(PolylineVerticesTest, DocumentRecordsMarksAndWalls) {
  TestDocument doc(1);
  EXPECT_EQ(GetPaletteRecord(0), nullptr);  // no type-39 node yet
  ObjectHandle list = Make(kDimStandardsListNode, 58 + 2 * 180);
  InsertObject(list, kInsertLastAttached, doc.header);
  reinterpret_cast<unsigned char*>(*list)[58 + 180] = 42;
  ASSERT_NE(GetPaletteRecord(-1), nullptr);
  EXPECT_EQ(GetPaletteRecord(-1)[0], 42);
  EXPECT_NE(GetPaletteRecord(0), nullptr);
  EXPECT_EQ(GetPaletteRecord(-2), nullptr);
  EXPECT_EQ(GetPaletteRecord(1), nullptr);

  ObjectHandle palette = Make(kColorTableNode, 1576);
  SetPaletteNodeMark(palette, true);
  EXPECT_TRUE(IsPaletteNodeMarked(palette));
  EXPECT_EQ(NodeOf(palette)->fClass, 255);
  SetPaletteNodeMark(palette, false);
  EXPECT_FALSE(IsPaletteNodeMarked(palette));
  DisposeObjectNode(palette);

  ObjectHandle wall = Make(kWallNode, 200);
  EnsureContainerEndNode(wall);
  ObjectHandle door = Make(kSymbolNode, 120);
  InsertObject(wall, kInsertLastChild, doc.layers[0]);
  InsertObject(door, kInsertLastChild, wall);
  EXPECT_TRUE(IsInWall(door));
  EXPECT_FALSE(IsInWall(wall));

  ObjectHandle curve = Make(kNurbsCurveNode, 340);
  EXPECT_EQ(SetCurveField332(curve, 7), 7);
  EXPECT_EQ(SetCurveField332(curve, -1), -1);
  int16_t v = 0;
  ReadNodeField(curve, 332, &v);
  EXPECT_EQ(v, 7);
  EXPECT_EQ(ClearFlagBits3To7(0xFFFF), 0xFF07);
  DisposeObjectNode(curve);
}

}  // namespace
