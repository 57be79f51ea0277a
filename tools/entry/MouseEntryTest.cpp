#include "tools/entry/MouseEntry.h"

#include "drawing/drawpad/RecordingDrawPad.h"
#include "tools/feedback/ToolInteractiveDraw.h"
#include "tools/framework/testing/FakeTools.h"
#include "tools/snapping/CursorState.h"

#include <vector>

namespace {

class MouseEntryTest : public ToolFrameworkFixture {
 protected:
  void SetUp() override {
    ToolFrameworkFixture::SetUp();
    ResetMouseEntryState();
    ResetCrosshair();
    ClearLastClick();
    // The view's events arrive while the window's pad is the drawing pad.
    gDrawPad = &fPad;
    fSavedConverter = SetViewPointConverter([](int16_t v, int16_t h, WorldPt& out) { out = WorldPt(h, -v); });
    fSavedHooks = MouseEntryHooks();
    Select(kToolIdRectangle);
    gFakeRectangle.calls.clear();
  }
  void TearDown() override {
    gDrawPad = nullptr;
    MouseEntryHooks() = fSavedHooks;
    SetViewPointConverter(fSavedConverter);
    ToolFrameworkFixture::TearDown();
  }
  static void Send(int32_t what, int16_t h, int16_t v, uint16_t modifiers = 0) {
    MouseEventRecord e;
    e.what = what;
    e.where.h = h;
    e.where.v = v;
    e.modifiers = modifiers;
    HandleViewMouseEvent(e);
  }

 private:
  TRecordingDrawPad fPad;
  ViewPointConverter fSavedConverter = nullptr;
  TMouseEntryHooks fSavedHooks;
};

TEST_F(MouseEntryTest, ClicksBecomePointsInWorldCoordinates) {
  Send(eventMouseDown, 10, 20);
  Send(eventMouseUp, 10, 20);
  ASSERT_EQ(GetCurrentToolHandler().GetNumPoints(), 1);
  WorldPt p;
  ASSERT_TRUE(GetCurrentToolHandler().GetPoint2D(0, p));
  EXPECT_EQ(p.x, 10);
  EXPECT_EQ(p.y, -20);
  Send(eventMouseDown, 30, 40);
  EXPECT_EQ(gFakeRectangle.Count(kToolComplete), 1);
}

TEST_F(MouseEntryTest, MoveAtTheMouseUpPositionIsIgnored) {
  Send(eventMouseUp, 5, 5);
  gFakeRectangle.calls.clear();
  Send(eventMouseMove, 5, 5);
  EXPECT_EQ(gFakeRectangle.Count(kToolCursor), 0);
  Send(eventMouseMove, 5, 5);  // only the first repeat is dropped
  EXPECT_EQ(gFakeRectangle.Count(kToolCursor), 1);
  // After a middle-button release the same move goes through.
  Send(eventMMouseDown, 7, 7);
  Send(eventMMouseUp, 7, 7);
  gFakeRectangle.calls.clear();
  Send(eventMouseMove, 7, 7);
  EXPECT_EQ(gFakeRectangle.Count(kToolCursor), 1);
}

TEST_F(MouseEntryTest, MouseJumpsBeyondTwentyPixels) {
  Send(eventMouseMove, 0, 0);
  Send(eventMouseMove, 10, 10);
  EXPECT_FALSE(HasMouseJumped());
  Send(eventMouseMove, 30, 10);  // 20 pixels
  EXPECT_FALSE(HasMouseJumped());
  Send(eventMouseMove, 51, 10);  // 21 pixels
  EXPECT_TRUE(HasMouseJumped());
}

TEST_F(MouseEntryTest, OutsideClicksReachOnlyAToolPlacingByDragging) {
  MouseEntryHooks().insideDrawingArea = [](EventPoint16) { return false; };
  Send(eventMouseDown, 1, 1);
  EXPECT_EQ(GetCurrentToolHandler().GetNumPoints(), 0);
  gFakeRectangle.status = [] { return 7; };
  gFakeRectangle.calls.clear();
  Send(eventMouseDown, 1, 1);
  EXPECT_EQ(GetCurrentToolHandler().GetNumPoints(), 1);
}

TEST_F(MouseEntryTest, DoubleClickAddsAPointOnlyOnAnswer4) {
  Send(eventMouseDoubleClick, 3, 3);
  EXPECT_EQ(gFakeRectangle.Count(kToolDoubleClick), 1);
  EXPECT_EQ(GetCurrentToolHandler().GetNumPoints(), 0);
  gFakeRectangle.answers = {{kToolDoubleClick, 4}};
  gFakeRectangle.status = [] { return GetCurrentToolHandler().GetNumPoints() == 0 ? 6 : TwoPointStatus(); };
  Send(eventMouseDoubleClick, 3, 3);
  EXPECT_EQ(GetCurrentToolHandler().GetNumPoints(), 1);
}

TEST_F(MouseEntryTest, MiddleButtonPushesAndPopsTheViewTool) {
  Send(eventMMouseDown, 0, 0);
  EXPECT_EQ(gToolSystem().CurrentToolId(), kToolIdPan);
  Send(eventMouseUp, 0, 0);  // a plain release never pops
  EXPECT_EQ(gToolSystem().CurrentToolId(), kToolIdPan);
  Send(eventMMouseUp, 0, 0);
  EXPECT_EQ(gToolSystem().CurrentToolId(), kToolIdRectangle);
  Send(eventMMouseDown, 0, 0, kMKControl);
  EXPECT_EQ(gToolSystem().CurrentToolId(), kToolIdFlyover);
  Send(eventMMouseUp, 0, 0);
  EXPECT_EQ(gToolSystem().CurrentToolId(), kToolIdRectangle);
}

TEST_F(MouseEntryTest, ContextClickDuringAnInteractionOpensNoMenu) {
  static int menus = 0;
  menus = 0;
  ToolFrameworkHooks().showContextMenu = [](int16_t, int16_t) { ++menus; };
  Send(eventMouseContext, 2, 2);
  EXPECT_EQ(menus, 1);
  Send(eventMouseDown, 2, 2);
  Send(eventMouseContext, 2, 2);
  EXPECT_EQ(menus, 1);
  EXPECT_EQ(GetCurrentToolHandler().GetNumPoints(), 1);
}

TEST_F(MouseEntryTest, ClicksAndReleasesSetTheLastClick) {
  struct Case {
    int32_t what;
    int16_t h, v;
  };
  // The context click comes first: during an interaction it does nothing.
  for (const Case& c : {Case{eventMouseContext, 3, 4}, Case{eventMouseDown, 10, 20}, Case{eventMouseUp, 12, 24},
                        Case{eventMouseDoubleClick, 7, 9}}) {
    ClearLastClick();
    Send(c.what, c.h, c.v);
    const TLastClick& click = GetLastClick();
    ASSERT_TRUE(click.set) << c.what;
    EXPECT_TRUE(click.raw);
    EXPECT_EQ(click.where, (EventPoint16{c.v, c.h}));
    EXPECT_EQ(click.world.x, c.h);
    EXPECT_EQ(click.world.y, -c.v);
  }
  // Moves and clicks into another window leave it alone.
  Send(eventMouseMove, 40, 40);
  EXPECT_EQ(GetLastClick().where, (EventPoint16{9, 7}));
}

TEST_F(MouseEntryTest, AClickSnappedToAnObjectPointIsNotRaw) {
  TWindowCursorState& cursor = CurrentCursorState();
  cursor.position2D = WorldPt(100, 200);
  for (int32_t kind : {kSnapKindObjectPoint, kSnapKindObjectPoint + 1}) {
    cursor.snapKind = kind;
    SetLastClickFromCursor(EventPoint16{5, 6});
    const bool snapped = kind > kSnapKindObjectPoint;
    EXPECT_EQ(GetLastClick().raw, !snapped);
    EXPECT_EQ(GetLastClick().world.x, snapped ? 100 : 6);
    EXPECT_EQ(GetLastClick().world.y, snapped ? 200 : -5);
  }
}

TEST_F(MouseEntryTest, AnActiveHotSpotMakesTheToolSeeTheMove) {
  static int hotSpotCalls = 0;
  static bool hotSpotActive = false;
  hotSpotCalls = 0;
  MouseEntryHooks().updateHotSpots = [](EventPoint16) {
    ++hotSpotCalls;
    return hotSpotActive;
  };
  Send(eventMouseMove, 8, 8);
  gFakeRectangle.calls.clear();
  TDCoordinates(EventPoint16{8, 8}, true);  // nothing changed
  EXPECT_EQ(gFakeRectangle.Count(kToolMouseMoved), 0);
  hotSpotActive = true;
  TDCoordinates(EventPoint16{8, 8}, true);
  EXPECT_EQ(gFakeRectangle.Count(kToolMouseMoved), 1);
  EXPECT_EQ(hotSpotCalls, 3);
  hotSpotActive = false;
}

TEST_F(MouseEntryTest, XButtonsGoBackAndForthInTheViewStack) {
  static std::vector<int32_t> commands;
  commands.clear();
  MouseEntryHooks().viewStackCommand = [](int32_t command) { commands.push_back(command); };
  Send(eventXButton1Down, 1, 1, 0x20);
  Send(eventXButton2Down, 1, 1, 0x40);
  EXPECT_EQ(commands, (std::vector<int32_t>{kViewStackPrevious, kViewStackNext}));
  EXPECT_TRUE(gFakeRectangle.calls.empty());
}

TEST_F(MouseEntryTest, TheCrosshairMovesOnlyWhenTheCursorMovedUnlessForced) {
  SnapViewPoint(4, 4);
  EXPECT_TRUE(MoveCrosshair(false));  // first placement
  EXPECT_FALSE(MoveCrosshair(false));
  EXPECT_TRUE(MoveCrosshair(true));
  SnapViewPoint(4, 5);
  EXPECT_TRUE(MoveCrosshair(false));
}

TEST_F(MouseEntryTest, NoDocumentNoEvents) {
  GetDocumentWindowRecord(0).fInUse = 0;
  MouseEventRecord e;
  e.what = eventMouseDown;
  EXPECT_FALSE(HandleViewMouseEvent(e));
  EXPECT_TRUE(gFakeRectangle.calls.empty());
}

TEST(MouseEntryTiming, DetailedTimingWindow) {
  EXPECT_EQ(GetTimingThreshold(0.1, 0), 0.1);
  ExtendDetailedTiming(60);
  EXPECT_EQ(GetTimingThreshold(0.1, 0), 0);
}

}  // namespace
