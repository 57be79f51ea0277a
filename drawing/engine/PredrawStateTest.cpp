// The pre-draw state's substitutes (and the clone it disposes of), the
// state-bit restorer and the draw-list diagonals.
#include "drawing/engine/PredrawState.h"

#include "drawing/drawpad/RecordingScreen.h"
#include "host/toolbox/MemoryManager.h"
#include "model/objects/NodeCreation.h"
#include "model/objects/ObjectLists.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

using Op = TRecordingDrawPad::Op;

ObjectHandle gExtensionSubstitute = nullptr;
int gScreenPrepared = 0;

class PredrawStateTest : public ::testing::Test {
 protected:
  void SetUp() override {
    NewObjectNode(400, kPluginObjectNode, false, &fPlugin);
    gExtensionSubstitute = nullptr;
    gScreenPrepared = 0;
    PredrawHooks().pluginIndexOfObject = [](ObjectHandle) { return int32_t(4); };
    PredrawHooks().handlesPluginKind = [](int32_t index) { return index == 4; };
    PredrawHooks().getSubstitute = [](int32_t, ObjectHandle) { return gExtensionSubstitute; };
    PredrawHooks().prepareScreenDraw = [](int32_t, ObjectHandle, ObjectHandle) {
      ++gScreenPrepared;
      return true;
    };
  }
  void TearDown() override {
    PredrawHooks() = TPredrawHooks{};
    DisposeObjectTree(fPlugin);
  }
  ObjectHandle fPlugin = nullptr;
};

TEST_F(PredrawStateTest, AClonedSubstituteIsDisposedOfWithTheState) {
  ObjectHandle slot = fPlugin;
  ObjectHandle clone = nullptr;
  {
    CPredrawState state(&slot);
    EXPECT_TRUE(state.WouldSubstitute());
    EXPECT_TRUE(state.PrepareForScreen());
    EXPECT_TRUE(gPredrawActive);
    EXPECT_EQ(gScreenPrepared, 1);
    clone = slot;
    ASSERT_NE(clone, fPlugin);
    EXPECT_EQ(GetNodeType(clone), kPluginObjectNode);
  }
  EXPECT_EQ(slot, fPlugin);
  EXPECT_FALSE(gPredrawActive);
  EXPECT_FALSE(IsLiveHandle(clone)) << "the clone outlived the drawing";
}

TEST_F(PredrawStateTest, AnExtensionsSubstituteStaysTheExtensions) {
  NewObjectNode(400, kPluginObjectNode, false, &gExtensionSubstitute);
  ObjectHandle substitute = gExtensionSubstitute;
  ObjectHandle slot = fPlugin;
  {
    CPredrawState state(&slot);
    state.PrepareForRender();
    EXPECT_EQ(slot, substitute);
  }
  EXPECT_EQ(slot, fPlugin);
  EXPECT_TRUE(IsLiveHandle(substitute));
  DisposeObjectTree(substitute);
}

TEST_F(PredrawStateTest, OtherObjectsPassUnchanged) {
  ObjectHandle rect = nullptr;
  NewObjectNode(200, kRectNode, false, &rect);
  ObjectHandle slot = rect;
  {
    CPredrawState state(&slot);
    EXPECT_FALSE(state.WouldSubstitute());
    EXPECT_FALSE(state.PrepareForScreen());
    EXPECT_EQ(slot, rect);
    EXPECT_TRUE(gPredrawActive);
  }
  EXPECT_FALSE(gPredrawActive);
  DisposeObjectTree(rect);
}

TEST_F(PredrawStateTest, AnExtensionGivesTheBoundsOfTheKindsItHandles) {
  WorldCube cube;
  cube.high.Set(1, 1, 1);
  cube.low.Set(0, 0, 0);
  EXPECT_FALSE(GetPlugInObjectBoundsByExtension(fPlugin, &cube)) << "no extension asks";
  EXPECT_TRUE(cube.IsEmpty());
  PredrawHooks().extensionBounds = [](int32_t, ObjectHandle, WorldCube* out) {
    out->high.Set(2, 3, 4);
    out->low.Set(-2, -3, -4);
    return true;
  };
  ASSERT_TRUE(GetPlugInObjectBoundsByExtension(fPlugin, &cube));
  EXPECT_EQ(cube.high.z, 4);
  // A kind no extension handles, and an object that is no plug-in object.
  PredrawHooks().handlesPluginKind = [](int32_t) { return false; };
  EXPECT_FALSE(GetPlugInObjectBoundsByExtension(fPlugin, &cube));
  EXPECT_TRUE(cube.IsEmpty());
  EXPECT_FALSE(GetPlugInObjectBoundsByExtension(nullptr, &cube));
}

TEST(NodeStateBit10Restorer, PutsTheSavedBitBack) {
  ObjectHandle h = nullptr;
  NewObjectNode(200, kRectNode, false, &h);
  for (bool saved : {false, true}) {
    NodeOf(h)->fState |= 0x0400;
    { TNodeStateBit10Restorer restorer(h, saved); }
    EXPECT_EQ((NodeOf(h)->fState & 0x0400) != 0, saved);
  }
  { TNodeStateBit10Restorer nothing(nullptr, true); }
  DisposeObjectTree(h);
}

TEST(DrawListDiagonals, RectanglesAndPolygonsOfFourPoints) {
  TRecordingScreen screen;
  gDrawPad = &screen.pad;
  DrawWorldRectDiagonals(WorldRect(10, 0, 0, 20));
  EXPECT_EQ(screen.pad.CallsOf(Op::RecordMoveTo).size(), 2u);
  EXPECT_EQ(screen.pad.CallsOf(Op::RecordLineTo).size(), 2u);
  screen.pad.calls.clear();
  // An extended polygon of three points draws nothing; one that claims more
  // points than its block holds neither.
  for (int32_t points : {3, 4}) {
    Handle xpoly = NewHandle(kXPolyHeaderSize + 16L * points);
    const int32_t size = int32_t(kXPolyHeaderSize + 16 * points);
    std::memcpy(*xpoly, &size, 4);
    DrawPolyDiagonals(xpoly);
    EXPECT_EQ(screen.pad.CallsOf(Op::RecordLineTo).size(), points == 4 ? 2u : 0u);
    const int32_t tooBig = size + 64;
    std::memcpy(*xpoly, &tooBig, 4);
    screen.pad.calls.clear();
    DrawPolyDiagonals(xpoly);
    EXPECT_TRUE(screen.pad.CallsOf(Op::RecordLineTo).empty());
    DisposeHandle(xpoly);
  }
  EXPECT_TRUE(RectsDiffer(Rect32{0, 0, 1, 1}, Rect32{0, 0, 1, 2}));
  EXPECT_FALSE(RectsDiffer(Rect32{0, 0, 1, 1}, Rect32{0, 0, 1, 1}));
  gDrawPad = nullptr;
}

}  // namespace
