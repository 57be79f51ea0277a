// Objects drawn through a transform, the wrappers that choose between the
// plain and the transformed drawing, the transformed container walk and the
// small records and callbacks of the walk.
#include "drawing/engine/TransformedDrawing.h"

#include "drawing/engine/ContainerWalkers.h"
#include "drawing/engine/LayerDrawing.h"
#include "drawing/engine/LayerViewServices.h"
#include "drawing/engine/ObjectWalkFixture.h"
#include "drawing/engine/ViewSettingsRecord.h"
#include "host/toolbox/MemoryManager.h"
#include "model/objects/TypedCreators.h"

#include <algorithm>
#include <vector>

namespace {

class TransformedDrawingTest : public ObjectWalkFixture {
 protected:
  // The box around every vertex of the framed polygons.
  Rect16 FramedBounds() const {
    Rect16 r{32767, 32767, -32768, -32768};
    for (const auto& call : screen.pad.CallsOf(Op::FramePoly))
      for (Point16 p : call.points) {
        r.top = std::min(r.top, p.v);
        r.left = std::min(r.left, p.h);
        r.bottom = std::max(r.bottom, p.v);
        r.right = std::max(r.right, p.h);
      }
    return r;
  }
  // A shown container of the given kind on the layer, holding one box.
  ObjectHandle ShownContainerOfABox(int kind, ObjectHandle* box = nullptr) {
    ObjectHandle container = nullptr;
    NewObjectNode(kGroupNodeSize, kind, false, &container);
    EnsureContainerEndNode(container);
    NodeOf(container)->fState |= kNodeVisible;
    InsertObject(container, kInsertLastChild, fLayer);
    ObjectHandle part = Rect(WorldRect(20, -10, -10, 30));
    UnlinkObject(part);
    InsertObject(part, kInsertLastChild, container);
    RecalcObjectBounds(container);
    if (box) *box = part;
    return container;
  }
  static TransformMatrix Moved(double dx, double dy) {
    TransformMatrix t;
    t.m[9] = dx;
    t.m[10] = dy;
    return t;
  }
};

TEST_F(TransformedDrawingTest, ABoxIsDrawnAsItsOutlineThroughTheTransform) {
  ObjectHandle r = Rect(WorldRect(20, -10, -10, 30));
  const Rect16 clip{-50, -50, 50, 50};
  EXPECT_TRUE(LLDrwTransformedObject(r, Moved(5, -3), TTransformedPass{}, &clip));
  EXPECT_FALSE(screen.pad.CallsOf(Op::PaintPoly).empty());
  // x -10..30 moved by 5, y -10..20 moved by -3 (v = -y).
  EXPECT_EQ(FramedBounds(), (Rect16{-17, -5, 13, 35}));
  EXPECT_EQ(gInObjectDraw, 0);
}

TEST_F(TransformedDrawingTest, CullingAndVisibilityFollowTheTransformedObject) {
  ObjectHandle r = Rect(WorldRect(20, -10, -10, 30));
  const Rect16 clip{-50, -50, 50, 50};
  // Moved out of the clip: culled.
  EXPECT_FALSE(LLDrwTransformedObject(r, Moved(200, 0), TTransformedPass{}, &clip));
  EXPECT_EQ(Drawn(), 0u);
  // Moved into it from outside: drawn.
  ObjectHandle far = Rect(WorldRect(20, 190, -10, 230));
  EXPECT_TRUE(LLDrwTransformedObject(far, Moved(-200, 0), TTransformedPass{}, &clip));
  // Not shown: nothing, unless the output switch lets a layer through.
  NodeOf(r)->fState &= uint16_t(~kNodeVisible);
  EXPECT_FALSE(LLDrwTransformedObject(r, Moved(0, 0), TTransformedPass{}, nullptr));
  NodeOf(fLayer)->fState &= uint16_t(~kNodeVisible);
  EXPECT_FALSE(LLDrwTransformedObject(fLayer, Moved(0, 0), TTransformedPass{}, nullptr));
  NodeOf(r)->fState |= kNodeVisible;
  TTransformedPass output;
  output.outputSwitch = 1;
  screen.pad.calls.clear();
  EXPECT_TRUE(LLDrwTransformedObject(fLayer, Moved(0, 0), output, nullptr));
  EXPECT_FALSE(screen.pad.CallsOf(Op::FramePoly).empty()) << "the shown rectangle moved in";
}

TEST_F(TransformedDrawingTest, ContainersWalkTheirChildrenThroughTheTransform) {
  ObjectHandle part = nullptr;
  ObjectHandle group = ShownContainerOfABox(kGroupNode, &part);
  const Rect16 clip{-50, -50, 50, 50};
  gListClipSet = false;
  EXPECT_TRUE(LLDrwTransformedObject(group, Moved(5, -3), TTransformedPass{}, &clip));
  EXPECT_EQ(FramedBounds(), (Rect16{-17, -5, 13, 35}));
  EXPECT_EQ(screen.pad.CallsOf(Op::BeginGroup).size(), 1u);
  EXPECT_FALSE(gListClipSet) << "the walk's clip was put back";
  // The walk answers the last child it reached: the end node.
  ObjectHandle first = nullptr;
  ObjectHandle last = DrawContainerChildrenTransformedFrom(group, Moved(0, 0), TTransformedPass{}, nullptr, false, &first);
  EXPECT_EQ(first, part);
  EXPECT_EQ(GetNodeType(last), kEndNode);
}

// Every point the pad was asked to frame, fill or draw a line to.
std::vector<Point16> DrawnPoints(const TRecordingDrawPad& pad) {
  std::vector<Point16> points;
  for (auto op : {TRecordingDrawPad::Op::FramePoly, TRecordingDrawPad::Op::PaintPoly, TRecordingDrawPad::Op::LineTo,
                  TRecordingDrawPad::Op::MoveTo})
    for (const auto& call : pad.CallsOf(op)) points.insert(points.end(), call.points.begin(), call.points.end());
  return points;
}

TEST_F(TransformedDrawingTest, AnArcIsDrawnMovedByTheTransform) {
  ObjectHandle arc = nullptr;
  CreateArcFromBox(&arc, 1, WorldRect(20, 0, 0, 20), false);  // a quarter circle about the origin
  ASSERT_EQ(GetNodeType(arc), kArcNode);
  NodeOf(arc)->fState |= kNodeVisible;
  NodeOf(arc)->fLineStyle = 2;
  NodeOf(arc)->fPlanarRef = 0;
  InsertObject(arc, kInsertLastChild, fLayer);
  const Rect16 clip{-50, -50, 50, 50};
  ASSERT_TRUE(LLDrwTransformedObject(arc, Moved(0, 0), TTransformedPass{}, &clip));
  const std::vector<Point16> still = DrawnPoints(screen.pad);
  ASSERT_FALSE(still.empty());
  screen.pad.calls.clear();
  ASSERT_TRUE(LLDrwTransformedObject(arc, Moved(5, -3), TTransformedPass{}, &clip));
  const std::vector<Point16> moved = DrawnPoints(screen.pad);
  ASSERT_EQ(moved.size(), still.size());
  for (size_t i = 0; i < moved.size(); ++i) {
    EXPECT_EQ(moved[i].h, still[i].h + 5);
    EXPECT_EQ(moved[i].v, still[i].v + 3);
  }
}

TEST_F(TransformedDrawingTest, AnObjectOnAProjectedPlaneIsDrawnByItsPlainDrawer) {
  ObjectHandle r = Rect(WorldRect(20, -10, -10, 30));
  NodeOf(r)->fPlanarRef = -1;  // the screen plane: always projected
  const Rect16 clip{-50, -50, 50, 50};
  EXPECT_TRUE(LLDrwTransformedObject(r, Moved(0, 0), TTransformedPass{}, nullptr));
  const std::vector<Point16> still = DrawnPoints(screen.pad);
  const size_t stillRects = screen.pad.CallsOf(Op::FrameRect).size();
  ASSERT_FALSE(still.empty() && stillRects == 0);
  screen.pad.calls.clear();
  EXPECT_TRUE(LLDrwTransformedObject(r, Moved(5, -3), TTransformedPass{}, nullptr));
  EXPECT_EQ(DrawnPoints(screen.pad), still) << "not moved by the transform";
  EXPECT_EQ(screen.pad.CallsOf(Op::FrameRect).size(), stillRects);
  NodeOf(r)->fPlanarRef = 0;
  screen.pad.calls.clear();
  EXPECT_TRUE(LLDrwTransformedObject(r, Moved(5, -3), TTransformedPass{}, &clip));
  EXPECT_EQ(FramedBounds(), (Rect16{-17, -5, 13, 35}));
}

TEST_F(TransformedDrawingTest, ASlabWalksItsPartsInPlanAndDrawsNothingWhileRendered) {
  ObjectHandle slab = ShownContainerOfABox(kSlabNode);
  EXPECT_TRUE(LLDrwTransformedObject(slab, Moved(5, -3), TTransformedPass{}, nullptr));
  EXPECT_EQ(FramedBounds(), (Rect16{-17, -5, 13, 35}));
  // Seen in 3D while rendering: no wire frames, nothing drawn.
  screen.pad.calls.clear();
  TTransformedPass view3D;
  view3D.projection = kProjectionOrthogonal;
  screen.context.SetMode(9, true);
  EXPECT_TRUE(LLDrwTransformedObject(slab, Moved(5, -3), view3D, nullptr));
  EXPECT_EQ(Drawn(), 0u);
  screen.context.SetMode(9, false);
  // Texts have no transformed drawer yet.
  ObjectHandle text = nullptr;
  NewObjectNode(300, kTextNode, false, &text);
  NodeOf(text)->fState |= kNodeVisible;
  EXPECT_FALSE(LLDrwTransformedObject(text, Moved(0, 0), TTransformedPass{}, nullptr));
  DisposeObjectTree(text);
}

TEST_F(TransformedDrawingTest, AWallsMembersThroughTheTransform) {
  ObjectHandle wall = nullptr;
  NewObjectNode(kGroupNodeSize, kWallNode, false, &wall);
  EnsureContainerEndNode(wall);
  for (int i = 0; i < 2; ++i) {
    ObjectHandle line = nullptr;
    NewObjectNode(200, kLineNode, false, &line);
    NodeOf(line)->fState |= kNodeVisible;
    if (i == 1) NodeOf(line)->fState |= 0x2000;  // a hidden member
    InsertObject(line, kInsertLastChild, wall);
  }
  ObjectHandle box = Rect(WorldRect(20, -10, -10, 30));
  UnlinkObject(box);
  InsertObject(box, kInsertLastChild, wall);
  std::vector<int> seen;
  static std::vector<int>* gSeen = nullptr;
  gSeen = &seen;
  ObjectDrawingHooks().isObjectInWindowFilter = [](ObjectHandle h) {
    gSeen->push_back(GetNodeType(h));
    return false;  // filtered: only the visit is counted
  };
  DrawWallMembersTransformed(wall, Moved(0, 0), TTransformedPass{});
  EXPECT_EQ(seen, (std::vector<int>{kLineNode})) << "one shown line; the box is no member";
  ObjectDrawingHooks() = TObjectDrawingHooks{};
  DisposeObjectTree(wall);
}

TEST_F(TransformedDrawingTest, TheWrappersChooseThePlainOrTheTransformedDrawing) {
  ObjectHandle r = Rect(WorldRect(20, -10, -10, 30));
  const ViewSettingsRecord savedView = gCurrentViewSettings;
  const int16_t savedIndex = gCurrentDocWindowIndex, savedCount = gOpenDocWindowCount;
  gCurrentDocWindowIndex = 1;
  gOpenDocWindowCount = 1;
  // Plain: the box drawer frames the box.
  EXPECT_TRUE(DrawObjectWithPlanRotation(r, nullptr));
  EXPECT_TRUE(DrawObjectInCurrentView(r, nullptr));
  EXPECT_EQ(screen.pad.CallsOf(Op::FrameRect).size(), 2u);
  EXPECT_TRUE(screen.pad.CallsOf(Op::FramePoly).empty());

  // The plan turned by 90 degrees: (x, y) becomes (-y, x).
  TransformMatrix turn;
  turn.m[0] = 0, turn.m[1] = 1, turn.m[3] = -1, turn.m[4] = 0;
  gCurrentViewSettings.fViewMatrix = turn;
  gCurrentViewSettings.fProjection = kProjectionTopPlan;
  SetPlanRotationActive(true);
  for (bool currentView : {false, true}) {
    screen.pad.calls.clear();
    EXPECT_TRUE(currentView ? DrawObjectInCurrentView(r, nullptr) : DrawObjectWithPlanRotation(r, nullptr));
    EXPECT_EQ(FramedBounds(), (Rect16{-30, -20, 10, 10})) << currentView;
  }
  SetPlanRotationActive(false);
  gCurrentViewSettings = savedView;
  gCurrentDocWindowIndex = savedIndex;
  gOpenDocWindowCount = savedCount;
}

bool gTextDrawn = false;
bool gMarkersDrawn = false;

TEST_F(TransformedDrawingTest, AnObjectClippedByAPolygon) {
  ObjectDrawingHooks().drawObjectOfType = [](ObjectHandle, int type, const Rect16*) {
    gTextDrawn |= type == kTextNode;
    return true;
  };
  ObjectDrawingHooks().hasMarkerRecord = [](ObjectHandle) { return true; };
  ObjectDrawingHooks().drawMarkers = [](ObjectHandle, const TransformMatrix*) { gMarkersDrawn = true; };
  ObjectHandle text = nullptr;
  NewObjectNode(200, kTextNode, false, &text);
  NodeOf(text)->fState |= kNodeVisible;
  ObjectHandle box = Rect(WorldRect(20, -10, -10, 30));
  const Point16 corners[4] = {{0, 0}, {0, 40}, {30, 40}, {0, 0}};
  PolyHandle poly = NewPolyFromPoints(corners, 4);

  EXPECT_FALSE(DrawObjectClippedByPolygon(text, nullptr, nullptr));
  EXPECT_TRUE(DrawObjectClippedByPolygon(text, nullptr, poly));
  EXPECT_TRUE(gTextDrawn);
  gMarkersDrawn = false;
  gTextDrawn = false;
  screen.pad.calls.clear();
  EXPECT_TRUE(DrawObjectClippedByPolygon(box, nullptr, poly));
  EXPECT_TRUE(gMarkersDrawn) << "a box only gets its markers";
  EXPECT_EQ(Drawn(), 0u);
  // The clip is back as it was: none.
  Rect32 bounds;
  screen.pad.GetClipBounds(&bounds);
  EXPECT_NE(bounds.right - bounds.left, 40);
  DisposeHandle(poly);
  DisposeObjectTree(text);
  ObjectDrawingHooks() = TObjectDrawingHooks{};
}

std::vector<std::pair<double, bool>> gMoves;  // the offset (one coordinate is 0), and whether turned
TEST(TransformedWalkCallbacks, ReorientationChoosesItsPointPair) {
  ContainerWalkHooks().rotateObjectsAroundPoint = [](ObjectHandle, const WorldPt& offset, const WorldPt&, double) {
    gMoves.push_back({offset.x + offset.y, false});
  };
  ContainerWalkHooks().rotateObjectAboutVerticalAxis = [](ObjectHandle, double degrees, const WorldPt&) {
    if (!gMoves.empty() && degrees == 180.0) gMoves.back().second = true;
  };
  struct Case {
    int type;
    int32_t first, second;
    uint8_t oneShot;
    double expectedOffset;  // 1 pair A, 2 pair B, 0 nothing
    bool turned;
  } cases[] = {
      {kRectNode, 1, 0, 0, 1, false},  {kPolyNode, 0, 3, 0, 2, false}, {kRectNode, 2, 2, 1, 2, false},
      {kRectNode, 2, 2, 0, 1, false},  {kRectNode, 0, 0, 0, 0, false}, {kRectNode, -1, 0, 0, 0, false},
      {kArcNode, 0, 0, 0, 1, true},    {kTextNode, 0, 0, 0, 1, true},  {kLineNode, 1, 0, 0, 0, false},
  };
  for (const Case& c : cases) {
    ObjectHandle h = nullptr;
    NewObjectNode(200, c.type, false, &h);
    TReorientParams params;
    params.offsetA = WorldPt(0, 1);
    params.offsetB = WorldPt(0, 2);
    params.firstCount = c.first;
    params.secondCount = c.second;
    params.oneShot = c.oneShot;
    gMoves.clear();
    ReorientForTransformedDraw(h, &params);
    if (c.expectedOffset == 0) {
      EXPECT_TRUE(gMoves.empty()) << c.type;
    } else {
      ASSERT_EQ(gMoves.size(), 1u) << c.type;
      EXPECT_EQ(gMoves[0].first, c.expectedOffset) << c.type << " " << c.first << "/" << c.second;
      EXPECT_EQ(gMoves[0].second, c.turned) << c.type;
    }
    if (c.oneShot) {
      EXPECT_EQ(params.oneShot, 0) << "the one-shot flag is used up";
    }
    DisposeObjectTree(h);
  }
  // A text whose flags carry bit 12 takes pair B.
  ContainerWalkHooks().textFlags = [](ObjectHandle) { return uint16_t(0x1000); };
  ObjectHandle text = nullptr;
  NewObjectNode(200, kTextNode, false, &text);
  TReorientParams params;
  params.offsetB = WorldPt(0, 2);
  gMoves.clear();
  ReorientForTransformedDraw(text, &params);
  ASSERT_EQ(gMoves.size(), 1u);
  EXPECT_EQ(gMoves[0].first, 2);
  DisposeObjectTree(text);
  ContainerWalkHooks() = TContainerWalkHooks{};
}

class TTurningContext : public TRedrawContext {
 public:
  using TRedrawContext::TRedrawContext;
  bool DrawingRotatedObjWithDuplicate(ObjectHandle) const override { return true; }
  bool NeedToAdjustImageAlignment() const override { return true; }
};

int gListsDrawn = 0;
size_t gTransformsWhileDrawn = 0;

TEST(TransformedWalkCallbacks, ForwardersRecordsAndTheTransformedList) {
  TRedrawContext* saved = gRedrawContext;
  gRedrawContext = nullptr;
  EXPECT_FALSE(ForwardDrawingRotatedObjWithDuplicate(nullptr));
  EXPECT_FALSE(ForwardNeedToAdjustImageAlignment());
  TTurningContext turning;
  gRedrawContext = &turning;
  EXPECT_TRUE(ForwardDrawingRotatedObjWithDuplicate(nullptr));
  EXPECT_TRUE(ForwardNeedToAdjustImageAlignment());
  EXPECT_FALSE(ForwardDrawingRotatedObjWithVectorFill(nullptr));

  // The list is drawn with the transform pushed, and it is popped after.
  ContainerWalkHooks().drawObjectList3D = [](ObjectHandle, ObjectHandle) {
    ++gListsDrawn;
    gTransformsWhileDrawn = gRedrawContext->TransformCount();
  };
  DrawObjectListWithTransform(TransformMatrix(), nullptr, nullptr);
  EXPECT_EQ(gListsDrawn, 1);
  EXPECT_EQ(gTransformsWhileDrawn, turning.TransformCount() + 1);

  // The drawn-object record asks for the object's references.
  ObjectHandle object = reinterpret_cast<ObjectHandle>(&gListsDrawn);
  EXPECT_EQ(TDrawnObjectRecord(object).referenceCount, 0);
  ContainerWalkHooks().drawReferences = [](ObjectHandle, int32_t* count) {
    *count = 3;
    return reinterpret_cast<Handle>(&gListsDrawn);
  };
  const TDrawnObjectRecord record(object);
  EXPECT_EQ(record.object, object);
  EXPECT_EQ(record.referenceCount, 3);
  const SymbolCacheCostEstimate estimate(true, false, 300.0, 0.015, 4);
  EXPECT_EQ(estimate.runningTotal, 0.0);
  EXPECT_EQ(estimate.useCount, 4);
  ContainerWalkHooks() = TContainerWalkHooks{};
  gRedrawContext = saved;
}

}  // namespace
