#include "model/handlers/GeometryConsumersFaces.h"

#include "model/handlers/HandlerTestSupport.h"

#include <gtest/gtest.h>

#include <cstring>
#include <stdexcept>
#include <string>
#include <vector>

using namespace handlertest;

namespace {

// A polygon over vectors.
struct TTestPolygon : AbstractPolygon {
  std::vector<WorldPt3> outer;
  std::vector<std::vector<WorldPt3>> holes;
  long VertexCount() const override { return long(outer.size()); }
  long HoleCount() const override { return long(holes.size()); }
  long HoleVertexCount(long h) const override { return long(holes[size_t(h)].size()); }
  WorldPt3* Vertex(WorldPt3& out, long i) const override {
    out = outer[size_t(i)];
    return &out;
  }
  WorldPt3* HoleVertex(WorldPt3& out, long h, long i) const override {
    out = holes[size_t(h)][size_t(i)];
    return &out;
  }
};

// An accumulator that writes down the calls of the face protocol and refuses
// the call named in `refuse`.
struct TProtocol : T3DFaceAccumulatorFunctions {
  bool BeginFace(long n) override { return Note("begin " + std::to_string(n)); }
  bool SetAttributes(const FaceAttributes& a) override {
    T3DFaceAccumulatorFunctions::SetAttributes(a);
    return Note("attributes");
  }
  bool AddVertex(const WorldPt3& p, bool visible) override {
    return Note("vertex " + std::to_string(int(p.x)) + (visible ? "" : " hidden"));
  }
  void BeginHole() override { Note("hole"); }
  bool EndFace() override { return Note("end"); }
  // The polygon part is not used here.
  long VertexCount() const override { return 0; }
  WorldPt3* Vertex(WorldPt3& out, long) const override { return &out; }
  long HoleCount() const override { return 0; }
  long HoleVertexCount(long) const override { return 0; }
  WorldPt3* HoleVertex(WorldPt3& out, long, long) const override { return &out; }

  bool Note(const std::string& call) {
    calls.push_back(call);
    return call != refuse;
  }
  std::vector<std::string> calls;
  std::string refuse;
};

using Calls = std::vector<std::string>;

TEST(FaceConsumers, PolygonWithHolesFollowsTheFaceProtocol) {
  TTestPolygon polygon;
  polygon.outer = {WorldPt3(1, 0, 0), WorldPt3(2, 0, 0), WorldPt3(3, 0, 0)};
  polygon.holes = {{WorldPt3(7, 0, 0)}, {}};
  // Every edge is sent visible; a hole without vertices still begins.
  const Calls all = {"begin 3", "attributes", "vertex 1", "vertex 2", "vertex 3", "hole", "vertex 7", "hole", "end"};
  struct Case {
    std::string refuse;
    size_t callsMade;
    int16_t status;
  } cases[] = {{"", all.size(), 0},      {"begin 3", 1, 6},  {"attributes", 2, 6},
               {"vertex 2", 4, 6},       {"vertex 7", 7, 6},
               {"end", all.size(), 6}};
  for (const Case& c : cases) {
    TProtocol consumer;
    consumer.refuse = c.refuse;
    int16_t status = 0;
    consumer.Polygon(status, polygon, FaceAttributes{});
    EXPECT_EQ(consumer.calls, Calls(all.begin(), all.begin() + long(c.callsMade))) << c.refuse;
    EXPECT_EQ(status, c.status) << c.refuse;
  }
  TProtocol empty;
  int16_t status = 3;
  empty.Polygon(status, TTestPolygon(), FaceAttributes{});
  EXPECT_EQ(empty.calls, (Calls{"begin 0", "attributes", "end"}));
  EXPECT_EQ(status, 0);
}

TEST(FaceConsumers, EdgeFormDefaultsToThePlainPolygon) {
  TTestPolygon polygon;
  polygon.outer = {WorldPt3(1, 0, 0), WorldPt3(2, 0, 0), WorldPt3(3, 0, 0)};
  TProtocol plain, withEdges;
  int16_t a = 9, b = 9;
  plain.Polygon(a, polygon, FaceAttributes{});
  withEdges.PolygonWithEdges(b, polygon, FourBoolsAsEdgeVisibilities(false, true, false, true), FaceAttributes{});
  EXPECT_EQ(plain.calls, withEdges.calls);
  EXPECT_EQ(a, b);

  const FourBoolsAsEdgeVisibilities four(true, false, true, false);
  EXPECT_TRUE(four.IsEdgeVisible(0));
  EXPECT_FALSE(four.IsEdgeVisible(1));
  EXPECT_FALSE(four.IsEdgeVisible(4));
  EXPECT_TRUE(four.IsHoleEdgeVisible(0, 2));
}

TEST(FaceConsumers, AccumulatorKeepsEachAttributeWithItsGivenFlag) {
  int a = 0, b = 0;
  auto* owner = reinterpret_cast<ObjectHandle>(&a);
  auto* object = reinterpret_cast<ObjectHandle>(&b);
  TProtocol consumer;
  EXPECT_FALSE(consumer.HasPartId() || consumer.HasFaceId() || consumer.HasFlags() || consumer.HasOwnerPair());
  consumer.SetPartId(5);
  EXPECT_TRUE(consumer.HasPartId());
  EXPECT_FALSE(consumer.HasFaceId());
  EXPECT_TRUE(consumer.SetObjects(owner, object));  // owner first
  EXPECT_EQ(consumer.Attributes().owner, owner);
  EXPECT_EQ(consumer.Attributes().object, object);
  EXPECT_FALSE(consumer.HasFlags());

  TProtocol all;
  FaceAttributes attributes;
  attributes.object = object;
  attributes.owner = owner;
  attributes.partId = 4;
  attributes.faceId = 9;
  attributes.flags = 0x21;
  EXPECT_TRUE(all.T3DFaceAccumulatorFunctions::SetAttributes(attributes));
  EXPECT_TRUE(all.HasPartId() && all.HasFaceId() && all.HasFlags() && all.HasOwnerPair());
  EXPECT_EQ(all.Attributes().faceId, 9);
  EXPECT_EQ(all.Attributes().flags, 0x21);

  // The default of a plain face consumer splits the record into its setters.
  TRecordedFaces plain;
  plain.SetAttributes(attributes);
  ASSERT_EQ(plain.owners.size(), 1u);
  EXPECT_EQ(plain.owners[0], std::make_pair(owner, object));
}

TEST(FaceConsumers, FacesWithHolesRefuseEdgeFormsAndPassObjectsOn) {
  struct TWithHoles : T3DFaceWithHolesHandlerFunctions {
    using T3DFaceWithHolesHandlerFunctions::T3DFaceWithHolesHandlerFunctions;
    bool BeginFace(long) override { return true; }
    bool AddVertex(const WorldPt3&, bool) override { return true; }
    bool EndFace() override { return true; }
    long VertexCount() const override { return 0; }
    WorldPt3* Vertex(WorldPt3& out, long) const override { return &out; }
    long HoleCount() const override { return 0; }
    long HoleVertexCount(long) const override { return 0; }
    WorldPt3* HoleVertex(WorldPt3& out, long, long) const override { return &out; }
  };
  struct TTarget : TRecordedFaces {
    bool AddObject(ObjectHandle o) override {
      objects.push_back(o);
      return false;
    }
    std::vector<ObjectHandle> objects;
  } target;
  TWithHoles consumer(target);
  int16_t status = 0;
  consumer.PolygonWithEdges(status, TTestPolygon(), FourBoolsAsEdgeVisibilities(true, true, true, true),
                            FaceAttributes{});
  EXPECT_EQ(status, kConsumerRefusedForm);
  int stand = 0;
  auto* object = reinterpret_cast<ObjectHandle>(&stand);
  EXPECT_FALSE(consumer.AddObject(object));
  EXPECT_EQ(target.objects, std::vector<ObjectHandle>{object});
}

TEST(FaceConsumers, TransformedConsumersMoveEveryVertex) {
  TransformMatrix lift;
  lift.m[11] = 10;
  TRecordedFaces target;
  TTransformedFaceHandlerFunctions faces(target, lift);
  TTestPolygon polygon;
  polygon.outer = {WorldPt3(1, 2, 3), WorldPt3(4, 5, 6), WorldPt3(7, 8, 9)};
  polygon.holes = {{WorldPt3(0, 0, 0)}};
  int16_t status = 0;
  faces.Polygon(status, polygon, FaceAttributes{});
  EXPECT_EQ(status, 0);
  ASSERT_EQ(target.vertices.size(), 4u);
  EXPECT_EQ(target.vertices[0].z, 13);
  EXPECT_EQ(target.vertices[3].z, 10);

  TRecordedFaces second;
  TTransformed3DPolygonHandlerFunctions polygons(second, lift);
  polygons.Polygon(status, polygon, FaceAttributes{});
  ASSERT_EQ(second.vertices.size(), 4u);
  EXPECT_EQ(second.vertices[1].z, 16);
  EXPECT_EQ(second.vertices[3].z, 10);
}

// ---------------------------------------------------------------------------
// Polygon routines

struct TVertex {
  double x, y;
  uint8_t flags = 0;
};

// A polyline-layout node with the vertices, each entry's spare bytes filled
// with its index so that the tests can see which bytes moved.
ObjectHandle MakeVertexNode(const std::vector<TVertex>& vertices, long extraSize = 0) {
  const long n = long(vertices.size());
  ObjectHandle h = nullptr;
  NewObjectNode(92 + 36 * n + extraSize, kPolylineNode, false, &h);
  WriteNodeField(h, 90, int16_t(n));
  for (long i = 0; i < n; ++i) {
    const double yx[2] = {vertices[size_t(i)].y, vertices[size_t(i)].x};
    unsigned char entry[36];
    std::memset(entry, int(i + 1), sizeof entry);
    std::memcpy(entry, yx, 16);
    entry[16] = vertices[size_t(i)].flags;
    std::memcpy(*h + 92 + 36 * i, entry, 36);
  }
  return h;
}

std::vector<TVertex> Square(bool clockwise) {
  std::vector<TVertex> v = {{0, 0}, {4, 0}, {4, 4}, {0, 4}};
  if (clockwise) std::swap(v[1], v[3]);
  return v;
}

TEST(PolygonRoutines, SignedAreaOfRings) {
  struct Case {
    const char* name;
    std::vector<TVertex> vertices;
    double area;
  } cases[] = {
      {"counter-clockwise square", Square(false), 16},
      {"clockwise square", Square(true), -16},
      {"two vertices", {{0, 0}, {5, 5}}, 0},
      {"pentagon, four at a time then one",
       {{0, 0}, {4, 0}, {4, 3}, {2, 5}, {0, 3}},
       4 * 3 + 0.5 * 4 * 2},
  };
  for (const Case& c : cases) {
    ObjectHandle h = MakeVertexNode(c.vertices);
    EXPECT_DOUBLE_EQ(PolygonSignedArea(int16_t(c.vertices.size()), reinterpret_cast<unsigned char*>(*h) + 92),
                     c.area)
        << c.name;
    DisposeObjectTree(h);
  }
  EXPECT_EQ(PolygonSignedArea(5, nullptr), 0.0);
}

TEST(PolygonRoutines, ConvexityOfRings) {
  struct Case {
    const char* name;
    std::vector<TVertex> vertices;
    bool convex;
  } cases[] = {
      {"square", Square(false), true},
      {"square, clockwise", Square(true), true},
      {"L-shaped hexagon", {{0, 0}, {2, 0}, {2, 1}, {1, 1}, {1, 2}, {0, 2}}, false},
      // The reflex corner is the first vertex: only the triangles that wrap
      // round the end of the list see it.
      {"L with its reflex corner first", {{1, 1}, {1, 2}, {0, 2}, {0, 0}, {2, 0}, {2, 1}}, false},
      {"collinear points", {{0, 0}, {1, 0}, {2, 0}, {2, 2}}, true},
      {"two vertices", {{0, 0}, {1, 1}}, true},
  };
  for (const Case& c : cases) {
    ObjectHandle h = MakeVertexNode(c.vertices);
    EXPECT_EQ(IsPolygonNodeConvex(h), c.convex) << c.name;
    DisposeObjectTree(h);
  }
}

TEST(PolygonRoutines, ReversalMovesPointsAndEdgeFlagsWithTheirEdges) {
  for (int n : {1, 2, 5, 6}) {
    std::vector<TVertex> vertices;
    for (int i = 0; i < n; ++i) vertices.push_back({double(i), double(10 * i), uint8_t(i % 2 ? 0x80 | 0x21 : 0x21)});
    ObjectHandle h = MakeVertexNode(vertices);
    const std::vector<unsigned char> before(*h, *h + GetNodeSize(h));
    ASSERT_TRUE(ReversePolygonNodeVertices(h));
    for (int j = 0; j < n; ++j) {
      const unsigned char* entry = reinterpret_cast<unsigned char*>(*h) + 92 + 36 * j;
      double yx[2];
      std::memcpy(yx, entry, 16);
      EXPECT_EQ(yx[1], double(n - 1 - j)) << n << " " << j;
      // The edge leaving new vertex j is the old edge leaving n - 2 - j; the
      // closing edge keeps its flag. Other bits and bytes stay put.
      const int oldEdge = j == n - 1 ? n - 1 : n - 2 - j;
      EXPECT_EQ(entry[16] & 0x80, vertices[size_t(oldEdge)].flags & 0x80) << n << " " << j;
      EXPECT_EQ(entry[16] & 0x7F, 0x21);
      EXPECT_EQ(entry[20], j + 1);
    }
    ASSERT_TRUE(ReversePolygonNodeVertices(h));
    EXPECT_EQ(std::vector<unsigned char>(*h, *h + GetNodeSize(h)), before) << n;
    DisposeObjectTree(h);
  }
}

TEST(PolygonRoutines, AVertexCountBeyondTheNodeIsNotRead) {
  ObjectHandle h = MakeVertexNode(Square(false));
  WriteNodeField(h, 90, int16_t(500));
  const std::vector<unsigned char> before(*h, *h + GetNodeSize(h));
  EXPECT_FALSE(ReversePolygonNodeVertices(h));
  EXPECT_TRUE(IsPolygonNodeConvex(h));
  EXPECT_EQ(std::vector<unsigned char>(*h, *h + GetNodeSize(h)), before);
  WriteNodeField(h, 90, int16_t(-3));
  EXPECT_FALSE(ReversePolygonNodeVertices(h));
  DisposeObjectTree(h);
  EXPECT_FALSE(ReversePolygonNodeVertices(nullptr));
}

TEST(PolygonRoutines, FaceBuilderRunsInTheIdentityViewAndPutsTheViewBack) {
  const ViewSettingsRecord saved = gCurrentViewSettings;
  gCurrentViewSettings.fViewMatrix.m[9] = 42;
  const double seen = RunWithIdentityViewMatrix([] { return gCurrentViewSettings.fViewMatrix.m[9]; });
  EXPECT_EQ(seen, 0);
  EXPECT_EQ(gCurrentViewSettings.fViewMatrix.m[9], 42);
  EXPECT_THROW(RunWithIdentityViewMatrix([]() -> int { throw std::runtime_error("builder failed"); }),
               std::runtime_error);
  EXPECT_EQ(gCurrentViewSettings.fViewMatrix.m[9], 42);
  gCurrentViewSettings = saved;
}

}  // namespace
