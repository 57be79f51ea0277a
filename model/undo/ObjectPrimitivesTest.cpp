#include "model/undo/MovePrimitive.h"
#include "model/undo/SelectionPrimitives.h"

#include "drawing/engine/InvalidationSink.h"
#include "model/objects/NodeCreation.h"
#include "model/objects/ObjectLists.h"
#include "model/objects/ObjectProperties.h"
#include "model/objects/TypedCreators.h"
#include "model/requests/RequestDispatcher.h"
#include "model/undo/UndoTestSupport.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <vector>

namespace {

using namespace undotest;

void DrainRequests() {
  while (gRequestDispatcher().PendingCount() > 0) gRequestDispatcher().UpdatePendingRequests();
}

// The bytes of a node with the handle fields zeroed and the undo bits of the
// link word masked.
std::vector<unsigned char> Bytes(ObjectHandle h) {
  std::vector<unsigned char> b(size_t(GetNodeSize(h)));
  std::memcpy(b.data(), *h, b.size());
  for (size_t off : {0u, 4u, 8u, 26u}) std::memset(b.data() + off, 0, 4);
  b[31] &= 0x0F;
  return b;
}

class ObjectPrimitivesTest : public UndoFixture {
 protected:
  void SetUp() override {
    UndoFixture::SetUp();
    DrainRequests();
  }
  void TearDown() override {
    DiscardUndoHistory();
    DrainRequests();
    UndoFixture::TearDown();
  }
  ObjectHandle Line(double x, double y, bool selected) {
    ObjectHandle h = nullptr;
    EXPECT_TRUE(CreateLineObjectInserted(&h, WorldPt(x, y), WorldPt(x + 4, y + 2)));
    SetObjectSelected(h, selected);
    return h;
  }
  static WorldPt End(ObjectHandle h) {
    WorldPt p;
    ReadNodeField(h, kLineEndOffset, &p);
    return p;
  }
};

// Undo of a move of several objects moves the recorded objects back, and
// only them: an object selected after the move stays where it is.
TEST_F(ObjectPrimitivesTest, AMoveOfSeveralObjectsUndoesAndRedoesOnlyTheRecordedOnes) {
  ObjectHandle a = Line(0, 0, true);
  ObjectHandle b = Line(10, 5, true);
  ObjectHandle c = Line(-7, 3, false);
  const auto a0 = Bytes(a), b0 = Bytes(b);
  const WorldPt aEnd = End(a);

  BeginUndoEvent(1);
  ASSERT_TRUE(AddMoveUndo2D(WorldPt(3, -2)));
  for (ObjectHandle h : {a, b}) ASSERT_TRUE(UndoRotateObjectEntry()(h, 0, WorldPt3(3, -2, 0), false, false));
  EndUndoEvent();
  const auto a1 = Bytes(a), b1 = Bytes(b);
  EXPECT_EQ(End(a).x, aEnd.x + 3);
  EXPECT_EQ(End(a).y, aEnd.y - 2);
  SetObjectSelected(c, true);
  const auto c0 = Bytes(c);

  for (int round = 0; round < 2; ++round) {
    UndoLastEvent();
    EXPECT_EQ(Bytes(a), a0);
    EXPECT_EQ(Bytes(b), b0);
    EXPECT_EQ(Bytes(c), c0);
    RedoNextEvent();
    EXPECT_EQ(Bytes(a), a1);
    EXPECT_EQ(Bytes(b), b1);
    EXPECT_EQ(Bytes(c), c0);
  }
  UndoLastEvent();
  EXPECT_EQ(End(a).x, aEnd.x);
  EXPECT_EQ(End(a).y, aEnd.y);
}

TEST_F(ObjectPrimitivesTest, WallsRoundWallsAndPlaceholdersAreNeverRecorded) {
  BeginUndoEvent(1);
  for (int type : {kWallNode, kRoundWallNode, kPlaceholderNode}) {
    ObjectHandle h = nullptr;
    NewObjectNode(200, int8_t(type), true, &h);
    InsertObject(h, kInsertLastChild, doc.layers[0]);
    TUndoMovePrimitive p(WorldPt(1, 1), h, true, false);
    EXPECT_FALSE(p.IsRecording()) << type;
    EXPECT_FALSE(p.HasObjects()) << type;
  }
  EndUndoEvent();
}

// A 2D undo invalidates the areas before and after and posts no 'Edit'; a 3D
// one refreshes the selection and posts it.
TEST_F(ObjectPrimitivesTest, TwoDAndThreeDMovesRefreshTheScreenTheirOwnWay) {
  ObjectHandle a = Line(0, 0, true);
  Line(20, 0, true);
  BeginUndoEvent(1);
  ASSERT_TRUE(AddMoveUndo2D(WorldPt(1, 0)));
  EndUndoEvent();
  DrainRequests();
  UndoLastEvent();
  EXPECT_FALSE(gRequestDispatcher().IsRequestPending(RequestCodes::kEdit));
  DiscardUndoHistory();
  DrainRequests();

  BeginUndoEvent(1);
  ASSERT_TRUE(AddUndoPrimitive(std::make_unique<TUndoMovePrimitive>(WorldPt3(0, 0, 2), a, true, false)));
  EndUndoEvent();
  DrainRequests();
  UndoLastEvent();
  EXPECT_TRUE(gRequestDispatcher().IsRequestPending(RequestCodes::kEdit));
}

TEST_F(ObjectPrimitivesTest, SelectionPrimitivesSetTheRecordedStateAndAlwaysPostEdit) {
  ObjectHandle a = Line(0, 0, true);
  ObjectHandle b = Line(5, 0, false);
  std::vector<ObjectHandle> both{a, b};
  BeginUndoEvent(1);
  ASSERT_TRUE(AddUndoPrimitive(std::make_unique<TUndoSelectionPrimitive>(both, false, true)));
  SetObjectSelected(a, false);
  EndUndoEvent();
  DrainRequests();
  UndoLastEvent();
  EXPECT_TRUE(NodeStateHas(a, kNodeSelected));
  EXPECT_TRUE(NodeStateHas(b, kNodeSelected));
  EXPECT_TRUE(gRequestDispatcher().IsRequestPending(RequestCodes::kEdit));
  RedoNextEvent();
  EXPECT_FALSE(NodeStateHas(a, kNodeSelected));
  EXPECT_FALSE(NodeStateHas(b, kNodeSelected));
  // Already in the wanted state: nothing changes, 'Edit' is posted anyway.
  DrainRequests();
  TUndoSelectionPrimitive& p = static_cast<TUndoSelectionPrimitive&>(*CurrentUndoManager()->LastEvent()->fPrimitives[0]);
  p.fDone = 0;
  p.Swap();
  EXPECT_FALSE(NodeStateHas(a, kNodeSelected));
  EXPECT_TRUE(gRequestDispatcher().IsRequestPending(RequestCodes::kEdit));
  p.fDone = 1;

  // The selection form records the selected top-level objects only; a
  // member of a group is never recorded.
  SetObjectSelected(a, true);
  TUndoSelectionPrimitive overSelection(true, true);
  EXPECT_EQ(overSelection.Objects(), std::vector<ObjectHandle>{a});
  ObjectHandle g = objtest::MakeGroup();
  InsertObject(g, kInsertLastChild, doc.layers[0]);
  ObjectHandle member = objtest::MakeLine(true);
  InsertObject(member, kInsertLastChild, g);
  BeginUndoEvent(2);
  TUndoSelectionPrimitive nested(member, false, false);
  EXPECT_FALSE(nested.IsRecording());
  EXPECT_FALSE(AddUndoPrimitive(std::make_unique<TUndoSelectorPrimitive>(member, 0, std::vector<int16_t>{1},
                                                                         std::vector<int16_t>{2})));
  EndUndoEvent();
}

TEST_F(ObjectPrimitivesTest, ASelectorPrimitiveGivesTheColourIndicesBackInListOrder) {
  static std::vector<std::vector<int16_t>> applied;
  applied.clear();
  UndoHooks().applyColorIndices = [](ObjectHandle, const int16_t* colors, size_t n) {
    applied.emplace_back(colors, colors + n);
  };
  ObjectHandle a = Line(0, 0, false);
  BeginUndoEvent(1);
  ASSERT_TRUE(AddUndoPrimitive(
      std::make_unique<TUndoSelectorPrimitive>(a, 0, std::vector<int16_t>{3, 9, 4}, std::vector<int16_t>{1, 1, 2})));
  ASSERT_TRUE(AddUndoPrimitive(
      std::make_unique<TUndoSelectorPrimitive>(a, 1, std::vector<int16_t>{5}, std::vector<int16_t>{6})));
  EndUndoEvent();
  UndoLastEvent();
  RedoNextEvent();
  EXPECT_EQ(applied, (std::vector<std::vector<int16_t>>{{3, 9, 4}, {1, 1, 2}}));
}

TEST_F(ObjectPrimitivesTest, ATileMoveRecordAppliesItsNegatedDeltasEachTime) {
  static WorldPt first(0, 0), second(10, 0);
  first = WorldPt(0, 0);
  second = WorldPt(10, 0);
  UndoHooks().getTileReferencePoints = [](ObjectHandle, WorldPt* f, WorldPt* s) {
    *f = first;
    *s = second;
    return true;
  };
  UndoHooks().setTileReferencePoints = [](ObjectHandle, const WorldPt& f, const WorldPt& s) {
    first = f;
    second = s;
  };
  ObjectHandle tile = nullptr;
  NewObjectNode(120, kTileFillNode, false, &tile);
  ObjectHandle line = Line(0, 0, false);
  BeginUndoEvent(1);
  auto rep = [] {
    auto r = std::make_unique<TUndoDataMoveTileRep>();
    r->fFirstDelta = WorldPt(2, 1);
    r->fSecondDelta = WorldPt(-1, 3);
    return r;
  };
  TUndoDataPrimitive onLine(rep(), line);
  EXPECT_FALSE(onLine.IsRecording());
  // The drag moved both points; the record says by how much.
  first = WorldPt(2, 1);
  second = WorldPt(9, 3);
  ASSERT_TRUE(AddUndoPrimitive(std::make_unique<TUndoDataPrimitive>(rep(), tile)));
  EndUndoEvent();
  DrainRequests();
  UndoLastEvent();
  EXPECT_EQ(first.x, 0);
  EXPECT_EQ(first.y, 0);
  EXPECT_EQ(second.x, 10);
  EXPECT_EQ(second.y, 0);
  EXPECT_TRUE(gRequestDispatcher().IsRequestPending(MakeRequestCode("TICh")));
  RedoNextEvent();
  EXPECT_EQ(first.x, 2);
  EXPECT_EQ(second.y, 3);
  DiscardUndoHistory();
  DisposeObjectNode(tile);
}

TEST_F(ObjectPrimitivesTest, HandleChecksAndReplacementsFollowTheRecordedList) {
  ObjectHandle a = Line(0, 0, true);
  ObjectHandle b = Line(4, 0, true);
  BeginUndoEvent(1);
  TUndoMovePrimitive p(WorldPt(1, 1), true, false);
  EXPECT_TRUE(p.CheckHandles());
  p.ReplaceHandle(a, b);
  EXPECT_EQ(p.Objects(), (std::vector<ObjectHandle>{b, b}));
  p.ReplaceHandle(b, nullptr);
  EXPECT_FALSE(p.CheckHandles());
  EXPECT_TRUE(Logged("FATAL: TUndoMovePrimitive list corruption at array 1 of 1!"));
  EndUndoEvent();
}

}  // namespace
