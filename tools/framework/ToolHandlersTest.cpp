#include "tools/framework/ToolHandlers.h"

#include "tools/framework/testing/FakeTools.h"

#include <memory>
#include <vector>

namespace {

using ToolStackTest = ToolFrameworkFixture;

TEST_F(ToolStackTest, CurrentHandlerIsTheDefaultWithAnEmptyStack) {
  EXPECT_FALSE(HasTemporaryTools());
  EXPECT_EQ(&GetCurrentToolHandler(), &GetDefaultToolHandler());
  PopToolHandler();  // nothing to pop
  EXPECT_EQ(gToolSystem().CurrentToolId(), kToolIdSelection);
}

TEST_F(ToolStackTest, TemporaryToolOverAToolHoldingPoints) {
  Select(kToolIdRectangle);
  Click(1, 2);
  ASSERT_EQ(GetCurrentToolHandler().GetNumPoints(), 1);
  gFakeRectangle.calls.clear();

  PushTemporaryTool(gToolSystem().viewToolIndex[0]);
  // The rectangle tool is only suspended, the pan tool activated.
  EXPECT_EQ(gFakeRectangle.calls.back(), (FakeToolCall{kToolDeactivate, 1, 0}));
  EXPECT_EQ(gFakeRectangle.Count(kToolDeactivate), 1);
  EXPECT_EQ(gToolSystem().CurrentToolId(), kToolIdPan);
  EXPECT_EQ(gFakePan.Count(kToolActivate), 1);
  EXPECT_NE(&GetCurrentToolHandler(), &GetDefaultToolHandler());
  EXPECT_EQ(GetDefaultToolHandler().GetNumPoints(), 1);
  EXPECT_TRUE(IsToolInteractionActive());

  gFakeRectangle.calls.clear();
  PopToolHandler();
  EXPECT_FALSE(HasTemporaryTools());
  EXPECT_EQ(gToolSystem().CurrentToolId(), kToolIdRectangle);
  EXPECT_EQ(gFakePan.Count(kToolDeactivate), 1);
  // Resumed with event 3 (1), its point kept.
  EXPECT_EQ(gFakeRectangle.Count(kToolActivate), 1);
  EXPECT_EQ(gFakeRectangle.calls.back(), (FakeToolCall{kToolActivate, 1, 0}));
  EXPECT_EQ(GetCurrentToolHandler().GetNumPoints(), 1);
  // The resumed tool goes on from its point.
  EXPECT_EQ(Click(5, 6), kToolAnswerFinished);
  EXPECT_EQ(gFakeRectangle.Count(kToolComplete), 1);
}

TEST_F(ToolStackTest, APushOverATemporaryToolSuspendsThatTool) {
  Select(kToolIdRectangle);
  PushTemporaryTool(gToolSystem().viewToolIndex[0]);
  gFakeRectangle.calls.clear();
  gFakePan.calls.clear();
  PushTemporaryTool(gToolSystem().helperToolIndex[0]);
  EXPECT_EQ(ToolStackDepth(), 2u);
  EXPECT_EQ(gFakePan.calls.back(), (FakeToolCall{kToolDeactivate, 1, 0}));
  EXPECT_TRUE(gFakeRectangle.calls.empty());
  PopToolHandler();
  EXPECT_EQ(gToolSystem().CurrentToolId(), kToolIdPan);
  PopToolHandler();
  EXPECT_EQ(gToolSystem().CurrentToolId(), kToolIdRectangle);
}

TEST_F(ToolStackTest, AutoPopToolGoesAwayWhenItCompletes) {
  Select(kToolIdRectangle);
  PushAutoPopTool(gToolSystem().helperToolIndex[0]);
  gFakePoints.status = [] { return OnePointStatus(); };
  EXPECT_EQ(Click(3, 3), kToolAnswerFinished);
  EXPECT_EQ(gFakePoints.Count(kToolComplete), 1);
  EXPECT_FALSE(HasTemporaryTools());
  EXPECT_EQ(gToolSystem().CurrentToolId(), kToolIdRectangle);
}

TEST_F(ToolStackTest, NoPushWithoutADocument) {
  GetDocumentWindowRecord(0).fInUse = 0;
  PushTemporaryTool(gToolSystem().viewToolIndex[0]);
  EXPECT_FALSE(HasTemporaryTools());
}

TEST_F(ToolStackTest, MenuToolKeepsItsCallerAgainstActivation) {
  TToolHandler_ handler;
  static int calls = 0;
  ASSERT_TRUE(handler.AddBehavior(std::make_unique<TRunTempInternalMenuTool>(
      [](int32_t action, TMenuToolEvent& e, intptr_t) -> int32_t { ++calls; return action * 100 + e.event; }, 0)));
  EXPECT_TRUE(handler.AddBehavior(std::make_unique<TToolCallToolProcImp>(0, nullptr, false)));
  EXPECT_EQ(handler.ProcCaller()->Call(kToolStatusQuery, 0, 0), 10 * 100 + kToolStatusQuery);
  EXPECT_FALSE(handler.AddBehavior(nullptr));
}

TEST_F(ToolStackTest, EscapeClearsPointsAndBackspaceRemovesTheLast) {
  Select(kToolIdRectangle);
  gFakeRectangle.status = [] { return ThreePointStatus(); };
  Click(0, 0);
  Click(1, 0);
  ASSERT_EQ(GetCurrentToolHandler().GetNumPoints(), 2);
  ToolRequestHandler(MakeRequestCode("rtpt"), 0);
  EXPECT_EQ(GetCurrentToolHandler().GetNumPoints(), 1);
  Click(1, 0);
  ToolRequestHandler(MakeRequestCode("rtpt"), 1);
  EXPECT_EQ(GetCurrentToolHandler().GetNumPoints(), 0);
  EXPECT_FALSE(IsToolInteractionActive());
}

TEST_F(ToolStackTest, DragThreshold) {
  Select(kToolIdRectangle);
  gFakeRectangle.status = [] { return TwoPointDragStatus(); };
  Click(0, 0);  // pixel (0, 0)
  gToolSystem().currentDefinition->dragThreshold = 3;
  EXPECT_TRUE(GetCurrentToolHandler().IsDragBeyondThreshold(0, 4));
  // A release within the threshold clears the points.
  EXPECT_FALSE(GetCurrentToolHandler().IsDragBeyondThreshold(2, 2));
  EXPECT_EQ(GetCurrentToolHandler().GetNumPoints(), 0);
  // A threshold of 0 counts every release as a drag.
  Click(0, 0);
  gToolSystem().currentDefinition->dragThreshold = 0;
  EXPECT_TRUE(GetCurrentToolHandler().IsDragBeyondThreshold(0, 0));
}

TEST_F(ToolStackTest, ReturnToSelectionToolWithoutOne) {
  TToolSystem& ts = gToolSystem();
  const int16_t saved = ts.selectionToolIndex;
  ts.selectionToolIndex = -1;
  EXPECT_EQ(ts.ReturnToSelectionTool(), -1);
  ts.selectionToolIndex = saved;
  Select(kToolIdRectangle);
  EXPECT_EQ(ts.ReturnToSelectionTool(), 0);
  EXPECT_EQ(ts.CurrentToolId(), kToolIdSelection);
}

// A data bar that keeps its fields and the layouts it was rebuilt with.
struct FakeDataBar {
  TDataBarFields fields;
  std::vector<int16_t> layouts;
  void* customBar = nullptr;
  std::vector<void*> installed;
};
FakeDataBar gBar;

class SavedToolStateTest : public ToolFrameworkFixture {
 protected:
  void SetUp() override {
    ToolFrameworkFixture::SetUp();
    gBar = FakeDataBar{};
    fSavedSmartCursor = gSmartCursorState;
    TToolFrameworkHooks& hooks = ToolFrameworkHooks();
    hooks.rebuildDataBar = [](int16_t layout) {
      gBar.layouts.push_back(layout);
      gBar.fields = TDataBarFields{};
    };
    hooks.getDataBarFields = [](TDataBarFields& out) { out = gBar.fields; };
    hooks.setDataBarFields = [](const TDataBarFields& fields) { gBar.fields = fields; };
    hooks.currentCustomBar = [] { return gBar.customBar; };
    hooks.setCustomBar = [](void* bar) { gBar.installed.push_back(bar); };
  }
  void TearDown() override {
    gSmartCursorState = fSavedSmartCursor;
    ToolFrameworkFixture::TearDown();
  }

 private:
  TSmartCursorState fSavedSmartCursor;
};

TEST_F(SavedToolStateTest, AResumedToolGetsItsDataBarAndSmartCursorBack) {
  Select(kToolIdRectangle);
  Click(1, 2);
  RebuildDataBarFields(31);
  gBar.fields[3] = TDataBarFieldRecord{2, true, 5.5};
  gSmartCursorState.trackingMode = 7;
  MoveCursor(40, -30);

  PushTemporaryTool(gToolSystem().viewToolIndex[0]);
  // The pan tool has a data bar and smart cursor of its own.
  EXPECT_FALSE(gBar.fields[3].locked);
  gSmartCursorState.trackingMode = 1;
  MoveCursor(90, -90);

  gBar.layouts.clear();
  PopToolHandler();
  ASSERT_FALSE(gBar.layouts.empty());
  EXPECT_EQ(gBar.layouts.back(), 31);
  EXPECT_EQ(CurrentDataBarLayout(), 31);
  EXPECT_TRUE(gBar.fields[3].locked);
  EXPECT_EQ(gBar.fields[3].value, 5.5);
  EXPECT_EQ(gSmartCursorState.trackingMode, 7);
  EXPECT_EQ(CurrentCursorState().position2D.x, 40);
  EXPECT_TRUE(gBar.installed.empty());
}

TEST_F(SavedToolStateTest, ACustomBarComesBackUnlessItWentAway) {
  int bar = 0;
  for (bool forget : {false, true}) {
    Select(kToolIdRectangle);
    gBar.customBar = &bar;
    gBar.installed.clear();
    PushTemporaryTool(gToolSystem().viewToolIndex[0]);
    gBar.customBar = nullptr;
    if (forget) ForgetCustomBar(&bar);
    PopToolHandler();
    EXPECT_EQ(gBar.installed, forget ? std::vector<void*>{} : std::vector<void*>{&bar}) << forget;
  }
}

TEST_F(SavedToolStateTest, SnapshotsOutsidePlanViews) {
  static int32_t viewKind = 0;
  ToolFrameworkHooks().currentViewKind = [] { return viewKind; };
  for (int32_t kind : {kViewKindPlan, 3}) {
    viewKind = kind;
    gSmartCursorState.pendingCueDisplay = 4;
    Select(kToolIdRectangle);
    const bool expected = kind != kViewKindPlan;
    EXPECT_EQ(GetCurrentToolHandler().HasSnapshot(), expected) << kind;
    EXPECT_EQ(gSmartCursorState.pendingCueDisplay, 0);
    gToolSystem().planeMode = true;
    EXPECT_EQ(ToolPlaneSnapshotReady(), expected);
    gToolSystem().planeMode = false;
    EXPECT_TRUE(ToolPlaneSnapshotReady());
    GetCurrentToolHandler().DropSnapshot();
    EXPECT_FALSE(GetCurrentToolHandler().HasSnapshot());
    Select(kToolIdSelection);
  }
}

// A handler running the pick of the user origin, cancelled by Escape.
class UserOriginHandler : public TAutoPopToolHandler {
 public:
  bool IsUserOriginRequest() const override { return true; }
  bool CancelsOnEscape() const override { return true; }
};

TEST_F(ToolStackTest, UserOriginAndEscapeQueriesFollowTheStack) {
  Select(kToolIdRectangle);
  EXPECT_FALSE(UserOriginRequestActive());
  EXPECT_FALSE(CurrentRequestCancelsOnEscape());
  auto origin = std::make_unique<UserOriginHandler>();
  origin->toolIndex = gToolSystem().viewToolIndex[0];
  PushToolHandler(std::move(origin));
  EXPECT_TRUE(UserOriginRequestActive());
  EXPECT_TRUE(CurrentRequestCancelsOnEscape());
  // A temporary tool on top: the origin pick still runs underneath.
  PushTemporaryTool(Index(kToolIdPointsB));
  EXPECT_TRUE(UserOriginRequestActive());
  EXPECT_FALSE(CurrentRequestCancelsOnEscape());
  PopToolHandler();
  PopToolHandler();
  EXPECT_FALSE(UserOriginRequestActive());
}

}  // namespace
