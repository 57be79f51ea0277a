#include "tools/framework/ToolDispatch.h"

#include "drawing/drawpad/RecordingDrawPad.h"
#include "host/toolbox/ResourceManager.h"
#include "model/objects/ObjectTestSupport.h"
#include "model/undo/UndoManager.h"
#include "tools/framework/testing/FakeTools.h"

#include <utility>
#include <vector>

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

TEST_F(ToolDispatchTest, APluginToolCompletesInsideOneUndoEventWithItsCallbackBlock) {
  objtest::TestDocument document;
  static const int table = 0;
  static bool openInside = false;
  static const void* callbacks = nullptr;
  static int calls = 0;
  calls = 0;
  ToolFrameworkHooks().pluginCallbackTable = [] { return static_cast<const void*>(&table); };
  TToolSystem& ts = gToolSystem();
  ToolRecord plugin;
  plugin.id = 7;
  plugin.name = "Plug-in Tool";
  plugin.library.entry = [](int32_t, intptr_t, intptr_t, intptr_t*, void* block) -> int32_t {
    ++calls;
    openInside = IsUndoEventOpen();
    callbacks = block ? static_cast<TPluginCallbackBlock*>(block)->callbacks : nullptr;
    return 0;
  };
  ts.tools.push_back(plugin);
  intptr_t user = 0;
  TToolCallToolProcImp caller(int16_t(ts.tools.size() - 1), &user, true);
  const int16_t resFile = CurResFile();

  caller.Call(kToolComplete, 0, 0);
  EXPECT_TRUE(openInside);
  EXPECT_FALSE(IsUndoEventOpen());
  EXPECT_EQ(callbacks, &table);
  EXPECT_EQ(CurResFile(), resFile);
  // Other events, and a completion inside an open event, open none.
  caller.Call(kToolMouseMoved, 0, 0);
  EXPECT_FALSE(openInside);
  BeginUndoEvent(1);
  caller.Call(kToolComplete, 0, 0);
  EXPECT_TRUE(IsUndoEventOpen());
  EndUndoEvent();
  EXPECT_EQ(calls, 3);
  // A built-in tool gets no block.
  TToolCallToolProcImp builtin(int16_t(ts.tools.size() - 1), &user, false);
  builtin.Call(kToolMouseMoved, 0, 0);
  EXPECT_EQ(callbacks, nullptr);
}

TEST_F(ToolDispatchTest, HighlightedFeedbackDrawsTwoPassesOnTheGivenPad) {
  Select(kToolIdRectangle);
  TToolSystem& ts = gToolSystem();
  TRecordingDrawPad pad;
  ts.drawingOn = false;
  DrawToolFeedbackOn(&pad);
  EXPECT_EQ(gFakeRectangle.Count(kToolDrawFeedback), 0);
  uint8_t penBefore = 0, fillBefore = 0;
  pad.GetPenFillOpacity(&penBefore, &fillBefore);
  ts.drawingOn = true;
  DrawToolFeedbackOn(&pad);
  ts.drawingOn = false;
  EXPECT_EQ(gFakeRectangle.Count(kToolDrawFeedback), 2);
  // The pad goes back to how it was; the global pad too.
  EXPECT_EQ(gDrawPad, nullptr);
  EXPECT_EQ(pad.GetTransferMode(), 0);
  uint8_t penOpacity = 0, fillOpacity = 0;
  pad.GetPenFillOpacity(&penOpacity, &fillOpacity);
  EXPECT_EQ(penOpacity, penBefore);
  EXPECT_EQ(fillOpacity, fillBefore);
}

TEST_F(ToolDispatchTest, WithTheHelpCursorChoosingAToolShowsItsHelp) {
  static bool helpMode = true;
  helpMode = true;
  ToolFrameworkHooks().isContextHelpMode = [] { return helpMode; };
  ToolFrameworkHooks().endContextHelpMode = [] { helpMode = false; };
  Select(kToolIdRectangle);
  EXPECT_EQ(gToolSystem().CurrentToolId(), kToolIdSelection);
  EXPECT_EQ(gFakeRectangle.Count(kToolHelp), 1);
  EXPECT_EQ(gFakeRectangle.Count(kToolActivate), 0);
  EXPECT_FALSE(helpMode);
  Select(kToolIdRectangle);
  EXPECT_EQ(gToolSystem().CurrentToolId(), kToolIdRectangle);
}

TEST_F(ToolDispatchTest, ContainersAndViewportsDecideWhichToolsMayRun) {
  objtest::TestDocument document(1);
  static int32_t editState = kViewportEditNone;
  static bool annotationGroup = false;
  ToolFrameworkHooks().viewportEditState = [] { return editState; };
  ToolFrameworkHooks().isViewportAnnotationGroup = [](ObjectHandle) { return annotationGroup; };
  const int16_t flyover = Index(kToolIdFlyover);
  const int16_t rectangle = Index(kToolIdRectangle);
  ToolDefinition plain, threeD;
  threeD.flags = kToolDefNotInPlanA;
  struct Case {
    int32_t edit;
    int16_t layerKind;
    bool annotation;
    bool flyoverAllowed, rectangle3DAllowed, plainAllowed;
  };
  for (const Case& c : {
           Case{kViewportEditNone, 1, false, true, true, true},
           Case{kViewportEditNone, 2, false, false, false, true},
           Case{kViewportEditNone, 3, false, false, false, false},
           Case{kViewportEditDesignSectionCrop, 2, false, true, false, true},
           Case{kViewportEditSectionCrop, 1, false, false, false, true},
           Case{kViewportEditOtherCrop, 1, false, true, false, true},
           Case{kViewportEditGroup, 1, false, true, false, true},
       }) {
    editState = c.edit;
    WriteNodeField(document.layers[0], kLayerKindOffset, c.layerKind);
    EXPECT_EQ(IsToolAllowedInView(threeD, flyover), c.flyoverAllowed) << c.edit << " " << c.layerKind;
    EXPECT_EQ(IsToolAllowedInView(threeD, rectangle), c.rectangle3DAllowed) << c.edit << " " << c.layerKind;
    EXPECT_EQ(IsToolAllowedInView(plain, rectangle), c.plainAllowed) << c.edit << " " << c.layerKind;
  }
  editState = kViewportEditNone;
  WriteNodeField(document.layers[0], kLayerKindOffset, int16_t(1));
}

TEST_F(ToolDispatchTest, TheRequiredViewIsSetOnTheActiveLayer) {
  objtest::TestDocument document(1);
  static std::vector<std::pair<int16_t, bool>> views;
  static int rulers = 0;
  views.clear();
  rulers = 0;
  ToolFrameworkHooks().setLayerView = [](int16_t view, bool rotated) { views.emplace_back(view, rotated); };
  ToolFrameworkHooks().refreshRulers = [] { ++rulers; };
  ApplyRequiredView(-1);
  EXPECT_TRUE(views.empty());
  EXPECT_EQ(rulers, 0);
  ApplyRequiredView(1);
  ApplyRequiredView(0);
  EXPECT_EQ(views, (std::vector<std::pair<int16_t, bool>>{{1, false}, {0, false}}));
  EXPECT_EQ(rulers, 2);
}

}  // namespace
