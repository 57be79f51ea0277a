#include "tools/framework/ToolDispatch.h"

#include "drawing/drawpad/RecordingDrawPad.h"
#include "tools/framework/testing/FakeTools.h"

namespace {

using ToolDispatchTest = ToolFrameworkFixture;

TEST_F(ToolDispatchTest, BuildingTheTableSelectsTheSelectionTool) {
  TToolSystem& ts = gToolSystem();
  ToolFrameworkFixture::TearDown();
  ToolFrameworkFixture::SetUp();
  EXPECT_EQ(ts.currentIndex, ts.selectionToolIndex);
  EXPECT_EQ(ts.CurrentToolId(), kToolIdSelection);
  // Hidden tools first, then the workspace's, then the ones it lacked.
  EXPECT_EQ(ts.tools[0].id, kToolIdPointsB);
  EXPECT_EQ(ts.helperToolIndex[1], 1);
  EXPECT_EQ(ts.contextToolIndex, Index(kToolIdContext));
  EXPECT_EQ(ts.viewToolIndex[0], Index(kToolIdPan));
  EXPECT_EQ(ts.viewToolIndex[3], Index(kToolIdFlyover));
  EXPECT_GE(Index(kToolIdRectangle), 0);
  EXPECT_GE(Index(kToolIdSymbol3D), 0);
  EXPECT_EQ(ts.tools[size_t(Index(kToolIdRectangle))].name, "Rectangle");
}

TEST_F(ToolDispatchTest, SwitchSendsDeactivateThenActivateAndHighlights) {
  Select(kToolIdRectangle);
  EXPECT_EQ(gFakeSelection.Events().back(), kToolDeactivate);
  ASSERT_FALSE(gFakeRectangle.calls.empty());
  // The plane-mode query waits for a draw pad; activation comes first.
  EXPECT_EQ(gFakeRectangle.calls.front(), (FakeToolCall{kToolActivate, 0, 0}));
  EXPECT_EQ(gFakeRectangle.Count(kToolActivate), 1);
  EXPECT_EQ(Highlights().back(), std::make_pair(int32_t(Index(kToolIdRectangle)), true));
  // Selecting the current tool again runs the whole switch.
  gFakeRectangle.calls.clear();
  Select(kToolIdRectangle);
  EXPECT_EQ(gFakeRectangle.Count(kToolDeactivate), 1);
  EXPECT_EQ(gFakeRectangle.Count(kToolActivate), 1);
}

TEST_F(ToolDispatchTest, WithoutADocumentOnlyTheSelectionToolIsChosen) {
  GetDocumentWindowRecord(0).fInUse = 0;
  Select(kToolIdRectangle);
  EXPECT_EQ(gToolSystem().CurrentToolId(), kToolIdSelection);
  EXPECT_TRUE(gFakeRectangle.calls.empty());
  // The pressed button does not stay highlighted.
  EXPECT_EQ(Highlights().front(), std::make_pair(int32_t(Index(kToolIdRectangle)), false));
  EXPECT_EQ(Highlights().back(), std::make_pair(int32_t(Index(kToolIdSelection)), true));
}

// The answers of a tool and what the framework makes of them.
TEST_F(ToolDispatchTest, AnswersAreInterpreted) {
  struct Case {
    const char* name;
    int32_t event;
    int32_t answer;
    int32_t wantReturned;
    int16_t wantToolAfter;
    bool wantComplete;
  } cases[] = {
      {"2 returns to the selection tool", kToolDoubleClick, 2, 0, kToolIdSelection, false},
      {"-1 returns to the selection tool", kToolButtonCommand, -1, 0, kToolIdSelection, false},
      {"8 to the status query is not completed", kToolStatusQuery, 8, 8, kToolIdRectangle, false},
      {"8 to a command completes", kToolButtonCommand, 8, 8, kToolIdRectangle, true},
      {"other answers pass", kToolButtonCommand, 42, 42, kToolIdRectangle, false},
  };
  gDrawPad = nullptr;
  TRecordingDrawPad pad;
  for (const Case& c : cases) {
    Select(kToolIdRectangle);
    gDrawPad = &pad;
    gFakeRectangle.calls.clear();
    gFakeRectangle.answers = {{c.event, c.answer}};
    EXPECT_EQ(gToolSystem().CallTool(c.event, 0, 0), c.wantReturned) << c.name;
    EXPECT_EQ(gToolSystem().CurrentToolId(), c.wantToolAfter) << c.name;
    EXPECT_EQ(gFakeRectangle.Count(kToolComplete), c.wantComplete ? 1 : 0) << c.name;
    gFakeRectangle.answers.clear();
    gDrawPad = nullptr;
  }
}

TEST_F(ToolDispatchTest, CompletionClearsPointsAndReachesTheToolWithoutADrawPad) {
  Select(kToolIdRectangle);
  gDrawPad = nullptr;
  EXPECT_EQ(Click(0, 0), 0);
  EXPECT_EQ(GetCurrentToolHandler().GetNumPoints(), 1);
  EXPECT_TRUE(IsToolInteractionActive());
  // The second click makes the two-point status complete: event 104 comes,
  // then the points are gone and the interaction ended.
  EXPECT_EQ(Click(10, 5), kToolAnswerFinished);
  EXPECT_EQ(gFakeRectangle.Count(kToolComplete), 1);
  EXPECT_EQ(GetCurrentToolHandler().GetNumPoints(), 0);
  EXPECT_FALSE(IsToolInteractionActive());
  // The last point of a completion with two distinct points is remembered.
  ASSERT_NE(LastCompletedPoint(), nullptr);
  EXPECT_EQ(LastCompletedPoint()->x, 10);
  // Points were removed one by one, each with event 106 (1).
  EXPECT_EQ(gFakeRectangle.Count(kToolPointRemoved), 2);
}

TEST_F(ToolDispatchTest, GiveUpClearsPointsOfAnOrdinaryTool) {
  Select(kToolIdRectangle);
  Click(0, 0);
  gFakeRectangle.answers = {{kToolDoubleClick, kToolAnswerGiveUp}};
  EXPECT_EQ(gToolSystem().CallTool(kToolDoubleClick, 0, 0), kToolAnswerGiveUp);
  EXPECT_EQ(GetCurrentToolHandler().GetNumPoints(), 0);
  EXPECT_EQ(gToolSystem().CurrentToolId(), kToolIdRectangle);
}

TEST_F(ToolDispatchTest, GiveUpPopsATemporaryPointsTool) {
  Select(kToolIdRectangle);
  Click(0, 0);
  PushAutoPopTool(gToolSystem().helperToolIndex[0]);
  ASSERT_EQ(gToolSystem().CurrentToolId(), kToolIdPointsB);
  gFakePoints.answers = {{kToolDoubleClick, kToolAnswerGiveUp}};
  gToolSystem().CallTool(kToolDoubleClick, 0, 0);
  EXPECT_FALSE(HasTemporaryTools());
  EXPECT_EQ(gToolSystem().CurrentToolId(), kToolIdRectangle);
  EXPECT_EQ(GetCurrentToolHandler().GetNumPoints(), 1);
}

TEST_F(ToolDispatchTest, DoubleClickEndsOnlyOnTheLastCompletedPoint) {
  Select(kToolIdRectangle);
  Click(0, 0);
  Click(10, 5);
  // No point held, the mouse on the last completed point: answer 4.
  MoveCursor(10, 5);
  EXPECT_EQ(gToolSystem().CallTool(kToolDoubleClick, 0, 0), kToolAnswerDoubleClickEnds);
  MoveCursor(20, 5);
  EXPECT_EQ(gToolSystem().CallTool(kToolDoubleClick, 0, 0), 0);
  // With click-drag drawing the same double click is an ordinary one.
  ToolFrameworkHooks().clickClickDrawing = [] { return false; };
  MoveCursor(10, 5);
  EXPECT_EQ(gToolSystem().CallTool(kToolDoubleClick, 0, 0), 0);
}

TEST_F(ToolDispatchTest, EventRules) {
  Select(kToolIdRectangle);
  TToolSystem& ts = gToolSystem();
  // Cursor 0 from the tool gives the definition's cursor.
  ts.currentDefinition->cursorId = 77;
  EXPECT_EQ(ts.CallTool(kToolCursor, 0, 0), 77);
  gFakeRectangle.answers = {{kToolCursor, 12}, {kToolIdle, 5}};
  EXPECT_EQ(ts.CallTool(kToolCursor, 0, 0), 12);
  // Idle always answers 0.
  EXPECT_EQ(ts.CallTool(kToolIdle, 0, 0), 0);
  // Feedback drawing only while the feedback is shown.
  gFakeRectangle.calls.clear();
  ts.drawingOn = false;
  ts.CallTool(kToolDrawFeedback, 0, 0);
  EXPECT_EQ(gFakeRectangle.Count(kToolDrawFeedback), 0);
  ts.drawingOn = true;
  ts.CallTool(kToolDrawFeedback, 0, 0);
  EXPECT_EQ(gFakeRectangle.Count(kToolDrawFeedback), 1);
  ts.drawingOn = false;
  // Pad-and-forward events wait for a pad.
  gDrawPad = nullptr;
  ts.CallTool(kToolSelectionChanged, 0, 0);
  EXPECT_EQ(gFakeRectangle.Count(kToolSelectionChanged), 0);
  TRecordingDrawPad pad;
  gDrawPad = &pad;
  ts.CallTool(kToolSelectionChanged, 0, 0);
  gDrawPad = nullptr;
  EXPECT_EQ(gFakeRectangle.Count(kToolSelectionChanged), 1);
}

TEST_F(ToolDispatchTest, PluginToolsNamedByTheWorkspaceLoadNothing) {
  TToolSystem& ts = gToolSystem();
  ToolRecord plugin;
  plugin.id = 7;
  plugin.name = "../../tmp/libanything.so";
  ts.tools.push_back(plugin);
  const int16_t index = int16_t(ts.tools.size() - 1);
  EXPECT_EQ(InitOrTerminateTool(index, true), 0);
  EXPECT_EQ(ts.GetToolProc(index), nullptr);
  SelectTool(index);
  EXPECT_EQ(ts.CurrentToolId(), kToolIdSelection);
  // The script tool and the plug-in object tools need their plug-in too.
  ToolRecord script;
  script.id = kToolIdScriptTool;
  script.name = "Some Script";
  ts.tools.push_back(script);
  SelectTool(int16_t(ts.tools.size() - 1));
  EXPECT_EQ(ts.CurrentToolId(), kToolIdSelection);
}

TEST_F(ToolDispatchTest, ArgumentsAndUserWordArePointerSized) {
  static intptr_t seen = 0;
  static intptr_t* word = nullptr;
  ToolEventProc previous = SetBuiltinToolProc(kToolIdRectangle, [](int32_t event, intptr_t m1, intptr_t, intptr_t* user, void*) -> int32_t {
    if (event == kToolSelectionIndicationQuery) {
      seen = m1;
      word = user;
      *user = m1;
    }
    return 0;
  });
  Select(kToolIdRectangle);
  int marker = 0;
  const intptr_t pointer = reinterpret_cast<intptr_t>(&marker);
  gToolSystem().CallTool(kToolSelectionIndicationQuery, pointer, 0);
  EXPECT_EQ(seen, pointer);
  EXPECT_EQ(word, &gToolSystem().currentUserData);
  // The user word goes back into the tool's record when it is left.
  Select(kToolIdSelection);
  EXPECT_EQ(gToolSystem().tools[size_t(Index(kToolIdRectangle))].userData, pointer);
  SetBuiltinToolProc(kToolIdRectangle, previous);
}

}  // namespace
