#include "model/handlers/GraphicObjectHandler.h"

#include "drawing/shapes/BoxNodeHandler.h"
#include "drawing/shapes/MoveEngine.h"
#include "drawing/shapes/OffsetFunctions.h"
#include "foundation/memory/ByteAccess.h"
#include "host/toolbox/MemoryManager.h"
#include "model/filing/BufferedWriter.h"
#include "model/handlers/HandlerClassTree.h"
#include "model/handlers/HandlerTestSupport.h"

#include "model/objects/ObjectTestSupport.h"

#include <cfloat>
#include <cmath>
#include <numbers>
#include <string>
#include <typeinfo>
#include <vector>

using namespace handlertest;

namespace {

constexpr long kNodeSize = 144;

// Counts the handlers a test maker built and destroyed.
int gMadeCount = 0;
int gDestroyedCount = 0;

class TCounted2DHandler : public TPlainHandler {
 public:
  explicit TCounted2DHandler(ObjectHandle h) : TGraphicObjectHandler(h), TPlainHandler(h) { ++gMadeCount; }
  ~TCounted2DHandler() override { ++gDestroyedCount; }
};

TGraphicObjectHandler* MakeCounted2D(ObjectHandle h) { return NewGraphicObjectHandler<TCounted2DHandler>(h); }
TGraphicObjectHandler* MakeParametric(ObjectHandle h) { return NewGraphicObjectHandler<TParametricHandler>(h); }
TGraphicObjectHandler* MakeNothing(ObjectHandle) { return nullptr; }

// Records every coordinate it is handed and doubles it.
struct TDoubling : THandlerFunctions {
  void Coordinate(double& v) override {
    seen.push_back(v);
    v *= 2;
  }
  void Point3(WorldPt3&) override {}
  std::vector<double> seen;
};

}  // namespace

// ---------------------------------------------------------------------------
// Factory

class FactoryTest : public HandlerTest {};

TEST_F(FactoryTest, ChoosesTheClassByNodeType) {
  HandlerServices().newParametricHandler = MakeParametric;
  struct Case {
    int type;
    const std::type_info* expected;  // null: no handler
  };
  const Case cases[] = {
      {kLineNode, nullptr},              // no handler flag
      {kGroupNode, nullptr},             // no handler flag
      {kWallNode, nullptr},              // no handler flag
      {kRectNode, &typeid(TBoxNodeHandler)},       // the shapes code's classes, installed from the start
      {kOvalNode, &typeid(TOvalNodeHandler)},
      {kRoundRectNode, &typeid(TRBoxNodeHandler)},
      {kViewportNode, nullptr},          // class of the viewport code, not installed
      {kMeshNode, &typeid(TMeshHandler)},
      {kRoofEdgeNode, &typeid(TRoofEdgeHandler)},
      {kSolidCSGNode, &typeid(CSGTreeHandler)},
      {kBRepNode, &typeid(TBoundaryRepHandler)},
      {kPluginObjectNode, &typeid(TParametricHandler)},
      {kRoofElementNode, &typeid(TRoofAdornerHandler)},
      {kSolidNode, &typeid(TSolidHandler)},
  };
  for (const Case& c : cases) {
    TNode node(c.type, kNodeSize);
    TGraphicObjectHandler* h = CreateGraphicObjectHandler(node, kCurrentNativeFormat);
    if (!c.expected) {
      EXPECT_EQ(h, nullptr) << "type " << c.type;
    } else {
      ASSERT_NE(h, nullptr) << "type " << c.type;
      EXPECT_EQ(typeid(*h), *c.expected) << "type " << c.type;
      EXPECT_EQ(h->GetObject(), node.get());
      EXPECT_FALSE(h->UsesTexture());
    }
    delete h;
  }
}

TEST_F(FactoryTest, InstalledMakersServeOnlyTheirTypes) {
  for (int type : {kRectNode, kOvalNode, kRoundRectNode, kNurbsSurfaceNode, kLineNode, kWallNode})
    HandlerServices().makers[type] = MakeCounted2D;
  struct Case {
    int type;
    bool made;
  };
  const Case cases[] = {{kRectNode, true},  {kOvalNode, true},  {kRoundRectNode, true},
                        {kNurbsSurfaceNode, true}, {kLineNode, false}, {kWallNode, false}};
  for (const Case& c : cases) {
    TNode node(c.type, kNodeSize);
    TGraphicObjectHandler* h = CreateGraphicObjectHandler(node);
    EXPECT_EQ(h != nullptr, c.made) << "type " << c.type;
    delete h;
  }
}

TEST_F(FactoryTest, RefusesWhatIsNoNodeOfAHandlerType) {
  HandlerServices().newParametricHandler = MakeNothing;
  EXPECT_EQ(CreateGraphicObjectHandler(nullptr), nullptr);
  EXPECT_EQ(CreateGraphic3DObjectHandler(nullptr), nullptr);
  // A plug-in object whose kind has no handler.
  TNode plugin(kPluginObjectNode, kNodeSize);
  EXPECT_EQ(CreateGraphicObjectHandler(plugin), nullptr);
  // A block too small for a node header, as a damaged document may hold.
  Handle tiny = NewHandleClear(12);
  EXPECT_EQ(CreateGraphicObjectHandler(tiny), nullptr);
  DisposeHandle(tiny);
  // Type codes outside the table (a negative byte, 0, 127).
  for (int8_t type : {int8_t(-3), int8_t(0), int8_t(127)}) {
    TNode node(kMeshNode, kNodeSize);
    node.rec()->fType = type;
    EXPECT_EQ(CreateGraphicObjectHandler(node), nullptr) << int(type);
    node.rec()->fType = kMeshNode;
  }
}

TEST_F(FactoryTest, ThreeDimensionalFactoryDeletesHandlersWithoutTheInterface) {
  HandlerServices().makers[kRectNode] = MakeCounted2D;
  gMadeCount = gDestroyedCount = 0;
  TNode rect(kRectNode, kNodeSize);
  EXPECT_EQ(CreateGraphic3DObjectHandler(rect), nullptr);
  EXPECT_EQ(gMadeCount, 1);
  EXPECT_EQ(gDestroyedCount, 1);

  TNode edge(kRoofEdgeNode, kNodeSize);
  EXPECT_EQ(CreateGraphic3DObjectHandler(edge), nullptr);

  TNode mesh(kMeshNode, kNodeSize);
  TGraphic3DObjectHandler* h3 = CreateGraphic3DObjectHandler(mesh);
  ASSERT_NE(h3, nullptr);
  EXPECT_NE(dynamic_cast<TMeshHandler*>(h3), nullptr);
  EXPECT_EQ(h3->GetObject(), mesh.get());
  delete h3;  // through the 3D part: frees the whole object once
}

// ---------------------------------------------------------------------------
// ApplyFunctions and Offset

class BoundsTest : public HandlerTest {};

TEST_F(BoundsTest, ApplyFunctionsHandlesLengthsAndByteOrderOfTheBounds) {
  const WorldRect normal(40, 10, 20, 30);
  struct Case {
    const char* name;
    int type;
    int32_t kind;
    bool empty;
    std::vector<double> seen;  // coordinates handed to the functions
  };
  const Case cases[] = {
      {"lengths", kPolyNode, kFunctionsLengths, false, {40, 10, 20, 30}},
      {"lengths of empty bounds", kPolyNode, kFunctionsLengths, true, {}},
      {"byte order of empty bounds", kPolyNode, kFunctionsByteOrder, true, {-DBL_MAX, DBL_MAX, DBL_MAX, -DBL_MAX}},
      {"points", kPolyNode, kFunctionsPoints, false, {}},
      {"other", kPolyNode, kFunctionsOther, false, {}},
      {"counts", kPolyNode, kFunctionsCounts, false, {}},
      {"type without 2D bounds", kRoofElementNode, kFunctionsLengths, false, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TNode node(c.type, kNodeSize);
    const WorldRect before = c.empty ? WorldRect() : normal;
    node.SetBounds(before);
    TPlainHandler handler(node);
    TDoubling doubling;
    handler.ApplyFunctions(c.kind, doubling);
    EXPECT_EQ(doubling.seen, c.seen);
    WorldRect expected = before;
    if (!c.seen.empty()) expected = WorldRect(2 * c.seen[0], 2 * c.seen[1], 2 * c.seen[2], 2 * c.seen[3]);
    EXPECT_TRUE(SameRect(node.Bounds(), expected));
  }
}

TEST_F(BoundsTest, ContainerHandlerAppliesFunctionsLikeTheBase) {
  TNode a(kPolyNode, kNodeSize);
  TNode b(kPolyNode, kNodeSize);
  a.SetBounds(WorldRect(5, 1, 2, 3));
  b.SetBounds(WorldRect(5, 1, 2, 3));
  a.rec()->fFill = b.rec()->fFill = 0x01020304;
  struct TContainer : TContainerObjectHandler, TPlainHandler {
    explicit TContainer(ObjectHandle h) : TGraphicObjectHandler(h), TContainerObjectHandler(h), TPlainHandler(h) {}
    void ApplyFunctions(int32_t kind, THandlerFunctions& f) override { TContainerObjectHandler::ApplyFunctions(kind, f); }
  } container(a);
  TPlainHandler plain(b);
  for (int32_t kind : {kFunctionsLengths, kFunctionsByteOrder}) {
    TSwapFunctions swap(kSwapMemoryToFile);
    TDoubling doubling;
    THandlerFunctions& f = kind == kFunctionsLengths ? static_cast<THandlerFunctions&>(doubling) : swap;
    container.ApplyFunctions(kind, f);
    plain.ApplyFunctions(kind, f);
    EXPECT_EQ(a.Bytes(), b.Bytes()) << kind;
  }
}

TEST_F(BoundsTest, OffsetMovesNonEmptyBoundsOnly) {
  struct Case {
    const char* name;
    int type;
    WorldRect before;
    bool seen3D;  // a 3D move: the bounds take the offset seen in the view
    WorldRect after;
  };
  const Case cases[] = {
      {"move", kPolyNode, WorldRect(40, 10, 20, 30), false, WorldRect(45, 13, 25, 33)},
      {"3D move takes the view offset", kPolyNode, WorldRect(40, 10, 20, 30), true, WorldRect(39, 17, 19, 37)},
      {"empty bounds stay", kPolyNode, WorldRect(), false, WorldRect()},
      {"type without 2D bounds", kRoofElementNode, WorldRect(40, 10, 20, 30), false, WorldRect(40, 10, 20, 30)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TNode node(c.type, kNodeSize);
    node.SetBounds(c.before);
    TPlainHandler handler(node);
    MoveState state;
    state.offset2D = WorldPt(3, 5);
    state.viewOffset2D = WorldPt(7, -1);
    T2DMoveFunctions move(&state);
    T3DMoveFunctions move3D(&state);
    handler.Offset(c.seen3D ? static_cast<TOffsetHandlerFunctions&>(move3D) : move);
    EXPECT_TRUE(SameRect(node.Bounds(), c.after));
  }
}

// ---------------------------------------------------------------------------
// Byte order

namespace {

// A node kind with a variable part: a 16-bit count at 144 and that many
// 32-bit values after it. Its handler swaps the count with the counts and the
// values with the fields, reading the count in memory order.
constexpr long kCountOffset = 144;

class TVariableHandler : public TPlainHandler {
 public:
  explicit TVariableHandler(ObjectHandle h) : TGraphicObjectHandler(h), TPlainHandler(h) {}
  void ApplyFunctions(int32_t kind, THandlerFunctions& f) override {
    kinds.push_back(kind);
    objectsSeen.push_back(fObject);
    TGraphicObjectHandler::ApplyFunctions(kind, f);
    if (kind == kFunctionsCounts) {
      int16_t count = 0;
      ReadNodeField(fObject, kCountOffset, &count);
      f.Short(count);
      WriteNodeField(fObject, kCountOffset, count);
    } else if (kind == kFunctionsByteOrder) {
      int16_t count = 0;
      ReadNodeField(fObject, kCountOffset, &count);
      // The count is in memory order here whichever way the swap goes.
      for (int i = 0; i < count; ++i) {
        int32_t v = 0;
        if (!ReadNodeField(fObject, kCountOffset + 2 + 4 * i, &v)) break;
        f.Long(v);
        WriteNodeField(fObject, kCountOffset + 2 + 4 * i, v);
      }
    }
  }
  std::vector<int32_t> kinds;
  std::vector<ObjectHandle> objectsSeen;
};

}  // namespace

TEST_F(BoundsTest, SwapByteOrderRunsTheKindsInDirectionOrderOnTheGivenNode) {
  struct Case {
    int32_t direction;
    std::vector<int32_t> kinds;
  };
  const Case cases[] = {{kSwapFileToMemory, {4, 3, 5}}, {kSwapMemoryToFile, {3, 4, 6}}, {7, {3, 6}}};
  for (const Case& c : cases) {
    TNode bound(kPolyNode, kNodeSize);
    TNode other(kPolyNode, kNodeSize);
    TVariableHandler handler(bound);
    handler.SwapByteOrder(c.direction, other);
    EXPECT_EQ(handler.kinds, c.kinds) << c.direction;
    EXPECT_EQ(handler.objectsSeen, std::vector<ObjectHandle>(c.kinds.size(), other.get()));
    EXPECT_EQ(handler.GetObject(), bound.get());
  }
}

TEST_F(BoundsTest, SwappingToFileOrderAndBackRestoresEveryByte) {
  const int count = 3;
  TNode node(kPolyNode, kCountOffset + 2 + 4 * count);  // attributes and 2D bounds
  node.SetBounds(WorldRect(40, 10, 20, 30));
  node.rec()->fFill = 0x11223344;
  node.rec()->fPenFore = 0x0102;
  WriteNodeField(node.get(), kCountOffset, int16_t(count));
  for (int i = 0; i < count; ++i) WriteNodeField(node.get(), kCountOffset + 2 + 4 * i, int32_t(0x01000000 + i));
  const std::vector<unsigned char> original = node.Bytes();

  TVariableHandler handler(node);
  handler.SwapByteOrder(kSwapMemoryToFile, node);
  // In file order: the count, the values, the fill and the bounds are big-endian.
  const std::vector<unsigned char> swapped = node.Bytes();
  EXPECT_EQ(swapped[kCountOffset], 0);
  EXPECT_EQ(swapped[kCountOffset + 1], count);
  EXPECT_EQ(swapped[kCountOffset + 2], 0x01);
  EXPECT_EQ(swapped[offsetof(NodeRecord, fFill)], 0x11);
  EXPECT_EQ(swapped[offsetof(NodeRecord, fPenFore)], 0x01);
  double top = 40;
  ReverseBytes(&top, 8);
  EXPECT_EQ(std::memcmp(swapped.data() + offsetof(NodeRecord, fBounds), &top, 8), 0);

  handler.SwapByteOrder(kSwapFileToMemory, node);
  EXPECT_EQ(node.Bytes(), original);
}

TEST_F(BoundsTest, ConvertFromVersionSwapsOnlyWhenAsked) {
  TNode node(kPolyNode, kNodeSize);
  node.SetBounds(WorldRect(40, 10, 20, 30));
  node.rec()->fFill = 0x11223344;
  const std::vector<unsigned char> original = node.Bytes();
  TPlainHandler handler(node);
  EXPECT_EQ(handler.ConvertFromVersion(100, 0), 0);
  EXPECT_EQ(node.Bytes(), original);
  EXPECT_EQ(handler.ConvertFromVersion(100, 1), 0);
  EXPECT_EQ(node.rec()->fFill, 0x44332211);
}

// ---------------------------------------------------------------------------
// Writing

class WriteTest : public HandlerTest {};

TEST_F(WriteTest, WritesAllButTheLinksWithHandleIdsCleared) {
  objtest::TestDocument doc(1);
  ObjectHandle group = objtest::MakeGroup();  // container with an end node
  ObjectHandle member = objtest::MakeLine();
  ObjectHandle attached = objtest::MakeLine();
  ASSERT_TRUE(InsertObject(group, kInsertLastChild, doc.layers[0]));
  ASSERT_TRUE(InsertObject(member, kInsertLastChild, group));
  ASSERT_TRUE(InsertObject(attached, kInsertLastAttached, group));
  NodeRecord* g = NodeOf(group);
  g->fFill = 0x55667788;
  const uint32_t aux = g->fAuxList, owner = g->fOwner, firstChild = g->fFirstChild;
  ASSERT_NE(aux, 0u);
  ASSERT_NE(owner, 0u);
  ASSERT_NE(firstChild, 0u);

  const long size = GetNodeSize(group);
  std::vector<unsigned char> expected(*group + 8, *group + size);
  for (long offset : {8L, 26L, 88L, 92L}) std::memset(expected.data() + offset - 8, 0, 4);

  TPlainHandler handler(group);
  TMemoryBufferedWriter writer;
  EXPECT_TRUE(handler.WriteNodeData(writer, 0));
  EXPECT_EQ(long(writer.Bytes().size()), size - 8);
  EXPECT_EQ(writer.Bytes(), expected);
  // The node itself keeps its links.
  EXPECT_EQ(GetNodeFirstChild(group), member);
}

TEST_F(WriteTest, AnswersTheWritersRefusal) {
  TNode node(kPolyNode, kNodeSize);
  TPlainHandler handler(node);
  TMemoryBufferedWriter full(10);
  EXPECT_FALSE(handler.WriteNodeData(full, 0));
  EXPECT_TRUE(full.Bytes().empty());
  TPlainHandler none(nullptr);
  TMemoryBufferedWriter writer;
  EXPECT_FALSE(none.WriteNodeData(writer, 0));
}

TEST(ClearNodeHandleIds, ClearsOnlyTheFieldsTheTypeAndCopyHold) {
  struct Case {
    const char* name;
    int type;
    long copyOffset;
    long nodeSize;
    std::vector<long> cleared;
  };
  const Case cases[] = {
      {"whole group", kGroupNode, 0, 144, {0, 4, 8, 26, 88, 92}},
      {"group from offset 8", kGroupNode, 8, 144, {8, 26, 88, 92}},
      {"group too small for a child list", kGroupNode, 8, 60, {8, 26}},
      {"end node", kEndNode, 8, 44, {8, 26, 40}},
      {"polygon", kPolyNode, 8, 144, {8, 26}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<unsigned char> copy(std::size_t(c.nodeSize - c.copyOffset), 0xAB);
    ClearNodeHandleIdsInCopy(c.type, copy.data(), c.copyOffset, c.nodeSize);
    std::vector<unsigned char> expected(copy.size(), 0xAB);
    for (long offset : c.cleared) std::memset(expected.data() + offset - c.copyOffset, 0, 4);
    EXPECT_EQ(copy, expected);
  }
}

// ---------------------------------------------------------------------------
// Simple answers and the selection handles

class AnswersTest : public HandlerTest {};

TEST_F(AnswersTest, PaneKindsByClass) {
  TNode node(kSolidNode, kNodeSize);
  TPaneFactoryFlags& flags = Unread<TPaneFactoryFlags>();
  struct Case {
    const char* name;
    TGraphicObjectHandler* handler;
    int32_t shape;
    int32_t material;
  };
  TPlainHandler plain(node);
  TMeshHandler mesh(node);
  TSolidHandler solid(node);
  TSolidSphereHandler sphere(node);
  TSolidConeHandler cone(node);
  CSGTreeHandler csg(node);
  const Case cases[] = {{"base", &plain, 2, 55},    {"mesh", &mesh, 23, 57},  {"solid", &solid, 44, 57},
                        {"sphere", &sphere, 45, 57}, {"cone", &cone, 46, 57}, {"CSG", &csg, 40, 57}};
  for (const Case& c : cases) {
    EXPECT_EQ(c.handler->GetShapePaneKind(flags), c.shape) << c.name;
    EXPECT_EQ(c.handler->GetMaterialPaneKind(flags), c.material) << c.name;
  }
}

TEST_F(AnswersTest, BaseDefaults) {
  TNode node(kPolyNode, kNodeSize);
  node.SetBounds(WorldRect(4, 1, 2, 3));
  TPlainHandler handler(node);
  WorldRect display;
  handler.GetDisplayBounds(display);
  EXPECT_TRUE(SameRect(display, WorldRect(4, 1, 2, 3)));
  WorldCube cube(WorldPt3(1, 2, 3), WorldPt3(0, 0, 0));
  handler.Get3DBounds(cube);
  EXPECT_EQ(cube.high.z, 3);
  EXPECT_TRUE(handler.ApplyPointFunctions(Unread<TPerPointFunctions>()));
  handler.DrawSimplified();
  EXPECT_EQ(handler.draws, 1);
}

namespace {
struct THandleCall {
  WorldRect bounds;
  bool hitTest = false;
  Point16 where;
};
std::vector<THandleCall> gHandleCalls;
}  // namespace

TEST_F(AnswersTest, SelectionHandlesGoAroundTheStoredBounds) {
  TNode node(kPolyNode, kNodeSize);
  node.SetBounds(WorldRect(4, 1, 2, 3));
  TPlainHandler handler(node);
  int16_t part = 0;
  int16_t cursor = 0;
  // Without the drawing engine: nothing drawn, nothing hit.
  handler.DrawSelectionHandles();
  EXPECT_FALSE(handler.FindSelectionHandle(0, Point16{5, 6}, &part, &cursor));

  gHandleCalls.clear();
  HandlerServices().placeSelectionHandles = [](const WorldRect& r, bool hit, Point16 where, int16_t* part,
                                               int16_t*) {
    gHandleCalls.push_back({r, hit, where});
    if (hit && part) *part = 7;
    return hit;
  };
  handler.DrawSelectionHandles();
  EXPECT_TRUE(handler.FindSelectionHandle(0, Point16{5, 6}, &part, &cursor));
  ASSERT_EQ(gHandleCalls.size(), 2u);
  EXPECT_FALSE(gHandleCalls[0].hitTest);
  EXPECT_TRUE(gHandleCalls[1].hitTest);
  EXPECT_EQ(gHandleCalls[1].where, (Point16{5, 6}));
  EXPECT_TRUE(SameRect(gHandleCalls[1].bounds, WorldRect(4, 1, 2, 3)));
  EXPECT_EQ(part, 7);

  // A handler whose GetStoredBounds leaves the rectangle alone hands out the
  // empty rectangle.
  TNode noBounds(kRoofElementNode, kNodeSize);
  TPlainHandler other(noBounds);
  other.DrawSelectionHandles();
  EXPECT_TRUE(gHandleCalls.back().bounds.IsEmpty());
}

// ---------------------------------------------------------------------------
// The 3D interface

class ThreeDTest : public HandlerTest {};

TEST_F(ThreeDTest, TwoDimensionalSegmentsFollowTheProjectionKind) {
  TNode node(kMeshNode, kNodeSize);
  TFixed3DHandler handler(node);
  handler.points = {WorldPt3(1, 2, 3), WorldPt3(4, 5, 6)};
  handler.box = WorldCube(WorldPt3(1, 1, 1), WorldPt3(0, 0, 0));
  TransformMatrix shift;
  shift.m[9] = 10;  // the view moves x by 10
  struct Case {
    const char* name;
    int16_t projection;
    bool bounded;
    WorldPt a, b;
    bool askedRect;
  };
  const double kSin45 = std::sin(std::numbers::pi / 4);
  const Case cases[] = {
      {"top/plan, bounded consumer", kProjectionTopPlan, true, WorldPt(11, 2), WorldPt(14, 5), true},
      {"orthogonal, plain consumer", kProjectionOrthogonal, false, WorldPt(11, 2), WorldPt(14, 5), false},
      {"oblique", kProjectionObliqueFull45, false, WorldPt(11 - 3 * kSin45, 2 - 3 * kSin45),
       WorldPt(14 - 6 * kSin45, 5 - 6 * kSin45), false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    gCurrentViewSettings.fViewMatrix = shift;
    gCurrentViewSettings.fProjection = c.projection;
    TRecorded2DSegs bounded;
    TPlain2DSegs plain;
    int16_t status = 0;
    if (c.bounded)
      handler.Get2DSegments(status, bounded);
    else
      handler.Get2DSegments(status, plain);
    const auto& segs = c.bounded ? bounded.segments : plain.segments;
    ASSERT_EQ(segs.size(), 1u);
    EXPECT_TRUE(IsNearlyEqual(segs[0].first, c.a));
    EXPECT_TRUE(IsNearlyEqual(segs[0].second, c.b));
    if (c.askedRect) {
      ASSERT_EQ(bounded.asked.size(), 1u);
      EXPECT_TRUE(bounded.asked[0].IsNearlyEqual(WorldRect(1, 10, 0, 11)));
    }
  }
}

TEST_F(ThreeDTest, BoundedConsumerThatRefusesTheBoxGetsNothing) {
  TNode node(kMeshNode, kNodeSize);
  TFixed3DHandler handler(node);
  handler.points = {WorldPt3(1, 2, 3), WorldPt3(4, 5, 6)};
  handler.box = WorldCube(WorldPt3(1, 1, 1), WorldPt3(0, 0, 0));
  gCurrentViewSettings = ViewSettingsRecord();
  TRecorded2DSegs consumer;
  consumer.visible = false;
  int16_t status = 0;
  handler.Get2DSegments(status, consumer);
  EXPECT_TRUE(consumer.segments.empty());
}

TEST_F(ThreeDTest, PerspectiveSegmentsBehindTheEyeAreDropped) {
  TNode node(kMeshNode, kNodeSize);
  TFixed3DHandler handler(node);
  handler.points = {WorldPt3(1, 1, 20), WorldPt3(2, 2, 30),  // beyond the near plane
                    WorldPt3(1, 1, -10), WorldPt3(2, 2, -10)};
  gCurrentViewSettings = ViewSettingsRecord();
  gCurrentViewSettings.fProjection = kProjectionPerspective;
  gCurrentViewSettings.fPerspectiveDistance = 10;
  gCurrentViewSettings.fNearZ = 5;
  gCurrentViewSettings.SetViewRect(WorldRect(100, -100, -100, 100));
  TPlain2DSegs consumer;
  int16_t status = 0;
  handler.Get2DSegments(status, consumer);
  ASSERT_EQ(consumer.segments.size(), 1u);
  EXPECT_TRUE(IsNearlyEqual(consumer.segments[0].first, WorldPt(0.5, 0.5)));
}

TEST_F(ThreeDTest, StatusesPassBackUnchanged) {
  TNode node(kMeshNode, kNodeSize);
  TFixed3DHandler handler(node);
  handler.points = {WorldPt3(1, 2, 3), WorldPt3(4, 5, 6), WorldPt3(7, 8, 9), WorldPt3(1, 1, 1)};
  gCurrentViewSettings = ViewSettingsRecord();

  TRecorded2DSegs segs;
  segs.stopWith = 9;
  int16_t status = 0;
  handler.Get2DSegments(status, segs);
  EXPECT_EQ(status, 9);
  EXPECT_EQ(segs.segments.size(), 1u);

  struct TStopping2DPoints : T2DPointHandlerFunctions {
    void Point(int16_t& status, const WorldPt& p) override {
      points.push_back(p);
      status = stop;
    }
    std::vector<WorldPt> points;
    int16_t stop = 0;
  } points;
  EXPECT_FALSE(handler.Get2DPoints(points));
  EXPECT_EQ(points.points.size(), 4u);
  points.points.clear();
  points.stop = 4;
  EXPECT_TRUE(handler.Get2DPoints(points));
  EXPECT_EQ(points.points.size(), 1u);
}

TEST_F(ThreeDTest, FacesStatusFollowsTheFacesAnswer) {
  TNode node(kMeshNode, kNodeSize);
  TFixed3DHandler handler(node);
  TRecordedFaces faces;
  for (bool answer : {true, false}) {
    handler.facesAnswer = answer;
    int16_t status = -1;
    handler.Get3DFacesStatus(status, faces);
    EXPECT_EQ(status, answer ? 5 : 0);
  }
}

namespace {
std::vector<ObjectHandle> gDrawn;
int gWireFrames = 0;
}  // namespace

TEST_F(ThreeDTest, DrawRunsTheWireframeThenDrawsWholeObjects) {
  TNode node(kMeshNode, kNodeSize);
  TNode child(kPolyNode, kNodeSize);
  TFixed3DHandler handler(node);
  handler.points = {WorldPt3(1, 2, 3), WorldPt3(4, 5, 6)};
  handler.wholeObjects = {child.get()};
  gCurrentViewSettings = ViewSettingsRecord();
  gDrawn.clear();
  gWireFrames = 0;
  handler.Draw();  // nothing installed: nothing happens
  EXPECT_TRUE(gDrawn.empty());
  HandlerServices().drawWireFrame = [](TGraphic3DObjectHandler&) { ++gWireFrames; };
  HandlerServices().drawObject = [](ObjectHandle o) { gDrawn.push_back(o); };
  handler.Draw();
  EXPECT_EQ(gWireFrames, 1);
  EXPECT_EQ(gDrawn, std::vector<ObjectHandle>{child.get()});
  int32_t result = 0;
  EXPECT_FALSE(handler.PickTest(Unread<TPickWalkContext>(), 0, &result));
}
