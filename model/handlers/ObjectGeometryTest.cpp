#include "model/handlers/ObjectGeometry.h"

#include "foundation/records/KVException.h"
#include "model/filing/DrawingRecord.h"
#include "drawing/objects/RedrawContext.h"
#include "model/handlers/HandlerTestSupport.h"
#include "model/objects/ObjectLists.h"
#include "model/objects/LayerVisibility.h"
#include "model/objects/ObjectTestSupport.h"

#include <new>
#include <string>
#include <vector>

using namespace handlertest;

namespace {

constexpr long kNodeSize = 144;

// One call of an installed sender: which kind's table, which form, on what.
struct TSent {
  TBaseHandlerKind table;
  char form;  // 'p' points, 's' segments, 'f' faces
  ObjectHandle object;
  bool operator==(const TSent&) const = default;
};
std::vector<TSent> gSent;
int16_t gSenderStatus = 0;

template <TBaseHandlerKind K>
void InstallRecorders() {
  TBaseHandlerSenders& s = BaseHandlerSenders(K);
  s.points = [](int16_t& status, ObjectHandle o, T3DPointHandlerFunctions&) {
    gSent.push_back({K, 'p', o});
    status = gSenderStatus;
  };
  s.segments = [](int16_t& status, ObjectHandle o, T3DSegmentHandlerFunctions&) {
    gSent.push_back({K, 's', o});
    status = gSenderStatus;
  };
  s.faces = [](int16_t& status, ObjectHandle o, T3DFaceHandlerFunctions&) {
    gSent.push_back({K, 'f', o});
    status = gSenderStatus;
  };
}

template <std::size_t... I>
void InstallAllRecorders(std::index_sequence<I...>) {
  (InstallRecorders<TBaseHandlerKind(I)>(), ...);
}

// A 3D handler for NURBS surfaces (a type with a handler and 3D geometry)
// whose points may throw.
enum class TThrow { kNone, kBadAlloc, kKV };
TThrow gThrow = TThrow::kNone;
int gHandlersAlive = 0;

class TSurfaceHandler : public TFixed3DHandler {
 public:
  explicit TSurfaceHandler(ObjectHandle h) : TGraphicObjectHandler(h), TFixed3DHandler(h) {
    ++gHandlersAlive;
    points = {WorldPt3(1, 2, 3), WorldPt3(4, 5, 6)};
  }
  ~TSurfaceHandler() override { --gHandlersAlive; }
  void Get3DPoints(int16_t& status, T3DPointHandlerFunctions& c) override {
    if (gThrow != TThrow::kNone) status = 9;  // part of the geometry went out
    if (gThrow == TThrow::kBadAlloc) throw std::bad_alloc();
    if (gThrow == TThrow::kKV) throw TKVException("surface");
    TFixed3DHandler::Get3DPoints(status, c);
  }
};

TGraphicObjectHandler* MakeSurface(ObjectHandle h) { return NewGraphicObjectHandler<TSurfaceHandler>(h); }

class ObjectGeometryTest : public HandlerTest {
 protected:
  void SetUp() override {
    HandlerTest::SetUp();
    for (int k = 0; k < int(TBaseHandlerKind::kCount); ++k) fSaved[k] = BaseHandlerSenders(TBaseHandlerKind(k));
    InstallAllRecorders(std::make_index_sequence<std::size_t(TBaseHandlerKind::kCount)>());
    HandlerServices().makers[kNurbsSurfaceNode] = MakeSurface;
    gSent.clear();
    gSenderStatus = 0;
    gThrow = TThrow::kNone;
  }
  void TearDown() override {
    for (int k = 0; k < int(TBaseHandlerKind::kCount); ++k) BaseHandlerSenders(TBaseHandlerKind(k)) = fSaved[k];
    HandlerTest::TearDown();
  }

 private:
  TBaseHandlerSenders fSaved[int(TBaseHandlerKind::kCount)];
};

using K = TBaseHandlerKind;

}  // namespace

TEST_F(ObjectGeometryTest, PointsOfAnObjectByNodeType) {
  struct Case {
    int type;
    bool sent;  // through a sender of the table
    K table;
  };
  const Case cases[] = {
      {kLineNode, false, K::kGroup},     // no 3D geometry
      {kRectNode, false, K::kGroup},     // a 2D rectangle contributes nothing
      {kSymbolNode, false, K::kGroup},   // no 3D flag, and neither a group nor a BSP node
      {kLocus3DNode, true, K::kLocus3D},
      {kGroupNode, true, K::kGroup},     // sends points without the 3D flag
      {kExtrudeNode, true, K::kExtrude},
      {kPoly3DNode, true, K::kQPoly},
      {kSweepNode, true, K::kSweep},
      {kMultiExtrudeNode, true, K::kMultiExtrude},
      {kRenderPolygonNode, true, K::kBSP},
      {kSlabNode, true, K::kSlab},
      {kLightNode, false, K::kGroup},    // 3D, but no sender for its type
  };
  for (const Case& c : cases) {
    gSent.clear();
    TNode node(c.type, kNodeSize);
    TRecorded3DPoints consumer;
    gSenderStatus = 7;
    int16_t status = 99;
    consumer.Object(status, node);
    if (c.sent) {
      EXPECT_EQ(gSent, (std::vector<TSent>{{c.table, 'p', node.get()}})) << "type " << c.type;
      EXPECT_EQ(status, 7) << "type " << c.type;
    } else {
      EXPECT_TRUE(gSent.empty()) << "type " << c.type;
      EXPECT_EQ(status, 0) << "type " << c.type;
    }
  }
}

TEST_F(ObjectGeometryTest, SegmentsAndFacesOfAnObjectByNodeType) {
  struct Case {
    int type;
    std::vector<TSent> segments;  // with the node's handle filled in below
    std::vector<TSent> faces;
  };
  const Case cases[] = {
      {kRectNode, {}, {}},
      {kGroupNode, {}, {}},  // no 3D flag: neither segments nor faces
      {kExtrudeNode, {}, {{K::kGroup, 'f', nullptr}}},  // faces, no segments
      {kSweepNode, {}, {{K::kGroup, 'f', nullptr}}},
      {kPoly3DNode, {{K::kQPoly, 's', nullptr}}, {{K::kQPoly, 'f', nullptr}}},
      {kSlabNode, {{K::kSlab, 's', nullptr}}, {{K::kSlab, 'f', nullptr}}},
      {kMultiExtrudeNode, {}, {}},
      {kLocus3DNode, {}, {}},
  };
  for (const Case& c : cases) {
    TNode node(c.type, kNodeSize);
    auto withNode = [&](std::vector<TSent> v) {
      for (TSent& s : v) s.object = node.get();
      return v;
    };
    gSent.clear();
    TRecorded3DSegs segs;
    int16_t status = 0;
    segs.Object(status, node);
    EXPECT_EQ(gSent, withNode(c.segments)) << "type " << c.type;

    gSent.clear();
    TRecordedFaces faces;
    EXPECT_TRUE(faces.AddObject(node)) << "type " << c.type;
    EXPECT_EQ(gSent, withNode(c.faces)) << "type " << c.type;
  }
}

TEST_F(ObjectGeometryTest, AFaceSenderThatStopsMakesTheDefaultAnswerFalse) {
  TNode extrude(kExtrudeNode, kNodeSize);
  gSenderStatus = 6;
  TRecordedFaces faces;
  EXPECT_FALSE(faces.AddObject(extrude));
}

TEST_F(ObjectGeometryTest, ConsumersThatIgnoreObjectsOrNullHandlesGetNothing) {
  TNode slab(kSlabNode, kNodeSize);
  TRecorded3DPoints points;
  TRecorded3DSegs segs;
  TRecordedFaces faces;
  points.fIgnoreObjects = segs.fIgnoreObjects = faces.fIgnoreObjects = 1;
  int16_t status = 5;
  points.Object(status, slab);
  EXPECT_EQ(status, 0);
  status = 5;
  segs.Object(status, slab);
  EXPECT_EQ(status, 0);
  EXPECT_TRUE(faces.AddObject(slab));
  EXPECT_TRUE(gSent.empty());

  TRecorded3DPoints fresh;
  status = 5;
  fresh.Object(status, nullptr);
  EXPECT_EQ(status, 0);
  TRecordedFaces freshFaces;
  EXPECT_TRUE(freshFaces.AddObject(nullptr));
}

TEST_F(ObjectGeometryTest, HandlerTypesSendThroughTheirHandlerWhichIsDeletedEvenWhenItThrows) {
  TNode surface(kNurbsSurfaceNode, kNodeSize);
  struct Case {
    TThrow thrown;
    std::size_t points;
  };
  const Case cases[] = {{TThrow::kNone, 2}, {TThrow::kBadAlloc, 0}, {TThrow::kKV, 0}};
  for (const Case& c : cases) {
    gThrow = c.thrown;
    TRecorded3DPoints consumer;
    int16_t status = 0;
    consumer.Object(status, surface);
    EXPECT_EQ(consumer.points.size(), c.points);
    EXPECT_EQ(status, 0);
    EXPECT_EQ(gHandlersAlive, 0);
  }
  // A type with a handler flag whose handler class is absent contributes nothing.
  HandlerServices().makers[kNurbsSurfaceNode] = nullptr;
  TRecorded3DPoints consumer;
  int16_t status = 3;
  consumer.Object(status, surface);
  EXPECT_EQ(status, 0);
  EXPECT_TRUE(consumer.points.empty());
}

// ---------------------------------------------------------------------------
// Transformed points

namespace {

constexpr int32_t kActiveClass = 1;
constexpr int32_t kOtherClass = 2;
ObjectHandle gClassNode = nullptr;

}  // namespace

TEST_F(ObjectGeometryTest, TransformedPointsFollowClassVisibility) {
  objtest::TestDocument doc(1);
  doc.record.fActiveClass = kActiveClass;
  TNode cls(kClassNode, 120);
  gClassNode = cls.get();
  ObjectModelHooks().refNumberToHandle = [](int32_t ref) { return ref == kOtherClass ? gClassNode : nullptr; };

  TransformMatrix lift;
  lift.m[11] = 100;  // z + 100
  struct Case {
    const char* name;
    int32_t cls;
    int8_t classVisibility;
    bool grayedCount;
    bool sent;
  };
  const Case cases[] = {
      {"active class", kActiveClass, kInvisible, false, true},
      {"visible class", kOtherClass, kVisible, false, true},
      {"grayed class, grayed objects do not count", kOtherClass, kGrayed, false, false},
      {"grayed class, grayed objects count", kOtherClass, kGrayed, true, true},
      {"invisible class", kOtherClass, kInvisible, true, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    WriteNodeField(cls.get(), kClassVisibilityOffset, c.classVisibility);
    // The default switch reads the current redraw context.
    TRedrawContext context(nullptr);
    context.grayedObjectsIncluded = c.grayedCount;
    struct Restore {
      TRedrawContext* saved = gRedrawContext;
      ~Restore() { gRedrawContext = saved; }
    } restore;
    gRedrawContext = &context;
    TNode surface(kNurbsSurfaceNode, kNodeSize);
    surface.rec()->fClass = c.cls;
    TRecorded3DPoints target;
    TTransformedPointHandlerFunctions consumer(target, lift);
    int16_t status = c.sent ? 0 : 4;  // a skipped object answers 0 whatever came in
    consumer.Object(status, surface);
    if (c.sent) {
      ASSERT_EQ(target.points.size(), 2u);
      EXPECT_TRUE(IsNearlyEqual(target.points[1], WorldPt3(4, 5, 106)));
    } else {
      EXPECT_TRUE(target.points.empty());
      EXPECT_EQ(status, 0);
    }
  }
}

TEST_F(ObjectGeometryTest, TransformedPointsByNodeType) {
  objtest::TestDocument doc(1);
  struct Case {
    int type;
    bool sent;
    K table;
  };
  const Case cases[] = {
      {kGroupNode, true, K::kGroup},           // accepted without the 3D flag
      {kSymbolNode, true, K::kSymbol},         // accepted without the 3D flag
      {kPluginObjectNode, true, K::kParametric3D},  // its own sender, not its handler
      {kExtrudeNode, true, K::kExtrude},
      {kSlabNode, true, K::kSlab},
      {kRenderPolygonNode, false, K::kBSP},    // no 3D flag and not accepted here
      {kLineNode, false, K::kGroup},
  };
  for (const Case& c : cases) {
    gSent.clear();
    TNode node(c.type, kNodeSize);
    node.rec()->fClass = doc.record.fActiveClass;
    TRecorded3DPoints target;
    TTransformedPointHandlerFunctions consumer(target, TransformMatrix());
    int16_t status = 0;
    consumer.Object(status, node);
    if (c.sent)
      EXPECT_EQ(gSent, (std::vector<TSent>{{c.table, 'p', node.get()}})) << "type " << c.type;
    else
      EXPECT_TRUE(gSent.empty()) << "type " << c.type;
  }
}

TEST_F(ObjectGeometryTest, TransformedPointsLetExceptionsPassAfterDeletingTheHandler) {
  objtest::TestDocument doc(1);
  TNode surface(kNurbsSurfaceNode, kNodeSize);
  surface.rec()->fClass = doc.record.fActiveClass;
  gThrow = TThrow::kKV;
  TRecorded3DPoints target;
  TTransformedPointHandlerFunctions consumer(target, TransformMatrix());
  int16_t status = 0;
  EXPECT_THROW(consumer.Object(status, surface), TKVException);
  EXPECT_EQ(gHandlersAlive, 0);
}

TEST(BaseHandlerSendersTable, KindsOutsideTheTableAnswerNullSenders) {
  TBaseHandlerSenders& none = BaseHandlerSenders(TBaseHandlerKind::kCount);
  none.points = [](int16_t&, ObjectHandle, T3DPointHandlerFunctions&) {};
  EXPECT_EQ(BaseHandlerSenders(TBaseHandlerKind(-1)).points, nullptr);
  EXPECT_EQ(BaseHandlerSenders(TBaseHandlerKind::kCount).points, nullptr);
}

// ---------------------------------------------------------------------------
// The group senders installed from the start

namespace {

class GroupSenderTest : public HandlerTest {
 protected:
  void SetUp() override {
    HandlerTest::SetUp();
    HandlerServices().makers[kNurbsSurfaceNode] = MakeSurface;
    gThrow = TThrow::kNone;
  }
};

// A group of `count` NURBS surfaces (each sending (1,2,3) and (4,5,6)).
void AddSurfaces(ObjectHandle group, int count) {
  for (int i = 0; i < count; ++i) {
    ObjectHandle member = nullptr;
    NewObjectNode(kNodeSize, kNurbsSurfaceNode, false, &member);
    ASSERT_TRUE(InsertObject(member, kInsertLastChild, group));
  }
}

struct TCountedObjectFaces : T3DFaceHandlerFunctions {
  bool BeginFace(long) override { return true; }
  bool AddVertex(const WorldPt3&, bool) override { return true; }
  bool EndFace() override { return true; }
  bool AddObject(ObjectHandle object) override {
    objects.push_back(object);
    return goOn;
  }
  std::vector<ObjectHandle> objects;
  bool goOn = true;
};

}  // namespace

TEST_F(GroupSenderTest, GroupsHandTheirMembersOnFrontToBack) {
  TNode group(kGroupNode, kNodeSize);
  AddSurfaces(group, 3);
  struct Case {
    int16_t stopWith;
    std::size_t points;
  };
  for (const Case& c : {Case{0, 6u}, Case{7, 1u}}) {
    TRecorded3DPoints points;
    points.stopWith = c.stopWith;
    int16_t status = 0;
    SendObject3DPoints(status, points, group);
    EXPECT_EQ(points.points.size(), c.points) << c.stopWith;
    EXPECT_EQ(status, c.stopWith);
  }
  TRecorded3DSegs segments;
  int16_t status = 0;
  TGroupHandler(group).SendSegments(status, segments);
  EXPECT_EQ(status, 0);  // the surfaces send no segments; every member was asked

  for (bool goOn : {true, false}) {
    TCountedObjectFaces faces;
    faces.goOn = goOn;
    int16_t faceStatus = 0;
    TGroupHandler(group).SendFaces(faceStatus, faces);
    EXPECT_EQ(faces.objects.size(), goOn ? 3u : 1u);
    EXPECT_EQ(faceStatus != 0, !goOn);
    ASSERT_FALSE(faces.objects.empty());
    EXPECT_EQ(faces.objects[0], GetNodeFirstChild(group));
  }
}

TEST_F(GroupSenderTest, EmptyGroupsAndNonContainersSendNothing) {
  TNode empty(kGroupNode, kNodeSize);
  TRecorded3DPoints points;
  int16_t status = 0;
  SendObject3DPoints(status, points, empty);
  EXPECT_TRUE(points.points.empty());
  EXPECT_EQ(status, 0);
  // An extrude's faces go through the group face sender: its members.
  TNode extrude(kExtrudeNode, kNodeSize);
  TCountedObjectFaces faces;
  int16_t faceStatus = 0;
  TExtrudeHandler(extrude).SendFaces(faceStatus, faces);
  EXPECT_EQ(faceStatus, 0);
  if (NodeTypeHasFlag(kExtrudeNode, kTypeIsContainer)) {
    AddSurfaces(extrude, 2);
    TExtrudeHandler(extrude).SendFaces(faceStatus, faces);
    EXPECT_EQ(faces.objects.size(), 2u);
  } else {
    EXPECT_TRUE(faces.objects.empty());
  }
}

TEST_F(GroupSenderTest, A3DLocusSendsItsPoint) {
  struct Case {
    long size;
    std::size_t points;
  };
  for (const Case& c : {Case{78, 1u}, Case{60, 0u}}) {  // a node too short for the point sends nothing
    TNode locus(kLocus3DNode, c.size);
    WriteNodeField(locus.get(), kLocus3DPointOffset, WorldPt3(1, 2, 3));
    TRecorded3DPoints points;
    int16_t status = 0;
    SendObject3DPoints(status, points, locus);
    ASSERT_EQ(points.points.size(), c.points) << c.size;
    if (c.points) {
      EXPECT_TRUE(IsNearlyEqual(points.points[0], WorldPt3(1, 2, 3)));
    }
  }
}

TEST(GrayedObjectsSwitch, FollowsTheCurrentRedrawContext) {
  auto included = HandlerServices().isGrayedObjectsIncluded;
  ASSERT_NE(included, nullptr);
  TRedrawContext* saved = gRedrawContext;
  gRedrawContext = nullptr;
  EXPECT_FALSE(included());  // outside drawing
  TRedrawContext context(nullptr);
  gRedrawContext = &context;
  EXPECT_FALSE(included());
  context.grayedObjectsIncluded = true;
  EXPECT_TRUE(included());
  gRedrawContext = saved;
}
