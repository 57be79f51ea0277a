// Layout components, the accelerator check, the registry and its building
// operations, headless.
#include "ui/dialogs/LayoutRegistry.h"

#include "ui/dialogs/DialogForwarding.h"

#include "foundation/memory/HandleMemory.h"
#include "foundation/platform/UserLog.h"
#include "ui/dialogs/testing/FakeDialogHost.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

// A length-prefixed copy of a C string.
struct P {
  unsigned char b[256];
  explicit P(const char* s) {
    const size_t n = std::min<size_t>(std::strlen(s), 255);
    b[0] = static_cast<unsigned char>(n);
    std::memcpy(b + 1, s, n);
  }
  operator const unsigned char*() const { return b; }  // NOLINT
};

class LayoutRegistryTest : public ::testing::Test {
 protected:
  void SetUp() override { ResetLayoutRegistry(); }
  void TearDown() override { ResetLayoutRegistry(); }
  int32_t NewLayout() { return CreateLayout(P("Title"), false, P("OK"), P("Cancel")); }
};

TEST_F(LayoutRegistryTest, DialogIdsStartAt10002AndAreNeverReused) {
  dialogtest::FakeDialogHost host;
  EXPECT_EQ(NewLayout(), 10002);
  EXPECT_EQ(NewLayout(), 10003);
  EXPECT_EQ(GetLastCreatedLayout(), 10003);
  RunLayoutDialog(10003, nullptr, 0);
  EXPECT_EQ(GetLastCreatedLayout(), 10002);
  RunLayoutDialog(10002, nullptr, 0);
  EXPECT_EQ(GetLastCreatedLayout(), 0);
  EXPECT_EQ(NewLayout(), 10004);
}

TEST_F(LayoutRegistryTest, RunLogsBothLinesFreesTheEntryAndASecondRunOnlyLogs) {
  dialogtest::FakeDialogHost host;
  host.runResult = 1;
  ResetUserLogForTesting();
  gLoggingOn = 1;
  const int32_t id = NewLayout();
  ASSERT_TRUE(CreateCheckBox(id, 3, P("Check")));
  ASSERT_TRUE(SetFirstLayoutItem(id, 3));
  EXPECT_EQ(RunLayoutDialog(id, nullptr, 0), 1);
  EXPECT_EQ(host.runs, 1);
  EXPECT_EQ(FindLayoutEntry(id), nullptr);
  EXPECT_EQ(RunLayoutDialog(id, nullptr, 0), 0);
  EXPECT_EQ(host.runs, 1);
  const auto& lines = GetBufferedLogLines();
  ASSERT_EQ(lines.size(), 3u);
  EXPECT_NE(lines[0].line.find("Dialog:[OPEN] ID-10002 (Title)"), std::string::npos);
  EXPECT_EQ(lines[0].level, 5);
  EXPECT_NE(lines[1].line.find("Dialog:[CLOSE] ID-10002 Return=1"), std::string::npos);
  EXPECT_NE(lines[2].line.find("Dialog:[CLOSE] ID-10002 Return=0"), std::string::npos);
  ResetUserLogForTesting();
}

TEST_F(LayoutRegistryTest, WithoutAWindowLayerTheRunAnswersZeroAndStillFreesTheLayout) {
  hostwin::DialogHost* saved = hostwin::gDialogHost;
  hostwin::gDialogHost = nullptr;
  const int32_t id = NewLayout();
  EXPECT_EQ(RunLayoutDialog(id, nullptr, 0), 0);
  EXPECT_EQ(FindLayoutEntry(id), nullptr);
  hostwin::gDialogHost = saved;
}

TEST_F(LayoutRegistryTest, OperationsOnAnUnknownIdAnswerTheirFailureValue) {
  EXPECT_FALSE(CreateCheckBox(4711, 3, P("x")));
  EXPECT_FALSE(SetFirstLayoutItem(4711, 3));
  EXPECT_FALSE(SetRightItem(4711, 3, 4, 0, 0));
  EXPECT_FALSE(VerifyLayout(4711));
  EXPECT_EQ(FindLayoutComponent(4711, 3), nullptr);
  EXPECT_TRUE(ListGroupMembers(4711, 3).empty());
}

TEST_F(LayoutRegistryTest, ColorPopupWidthsAreClamped) {
  const int32_t id = NewLayout();
  ASSERT_TRUE(CreateColorPopup(id, 3, -1));
  ASSERT_TRUE(CreateColorPopup(id, 4, 4));
  ASSERT_TRUE(CreateColorPopup(id, 5, 9));
  EXPECT_EQ(static_cast<TColorPopupComponent*>(FindLayoutComponent(id, 3))->fWidth, 14);
  EXPECT_EQ(static_cast<TColorPopupComponent*>(FindLayoutComponent(id, 4))->fWidth, 6);
  EXPECT_EQ(static_cast<TColorPopupComponent*>(FindLayoutComponent(id, 5))->fWidth, 9);
}

TEST_F(LayoutRegistryTest, CreateControlByControlType) {
  const int32_t id = NewLayout();
  struct {
    int16_t width, height;
    int32_t number;
    int32_t extra;
  } record{12, 3, 77, 0};
  const auto data = reinterpret_cast<intptr_t>(&record);
  ASSERT_TRUE(CreateControl(id, 3, 20, P(""), data));
  EXPECT_EQ(GetLayoutOfDialog(id)->fComponents.size(), 1u);
  auto* icon = dynamic_cast<TIconPushButtonComponent*>(FindLayoutComponent(id, 3));
  ASSERT_NE(icon, nullptr);
  EXPECT_EQ(icon->fIconNumber, 77);
  EXPECT_EQ(icon->fMinimumWidth, 12);

  ASSERT_TRUE(CreateControl(id, 4, 5, P("pattern"), 1234));
  auto* generic = dynamic_cast<TControlComponent*>(FindLayoutComponent(id, 4));
  ASSERT_NE(generic, nullptr);
  EXPECT_EQ(generic->GetKind(), kPatternPopupKind);
  EXPECT_EQ(generic->fData, 1234);

  ASSERT_TRUE(CreateControl(id, 5, 12, P("Group"), 0));
  EXPECT_EQ(FindLayoutComponent(id, 5)->GetKind(), kCheckBoxGroupBoxKind);
  EXPECT_FALSE(static_cast<TComponentGroup*>(FindLayoutComponent(id, 5))->fFramed);

  ASSERT_TRUE(CreateControl(id, 6, -2, P("text"), data));  // height 3: multi-line
  EXPECT_EQ(FindLayoutComponent(id, 6)->GetKind(), kEditMultilineTextKind);

  // Types that read their record do nothing without one.
  EXPECT_FALSE(CreateControl(id, 7, -7, P(""), 0));
  EXPECT_EQ(FindLayoutComponent(id, 7), nullptr);
}

TEST(LayoutComponentTest, KindFollowsTheControlType) {
  const struct {
    int32_t type;
    int16_t kind;
  } cases[] = {{1, 5}, {2, 10}, {3, 11}, {4, 14}, {5, 15}, {6, 16}, {7, 17}, {8, 19}, {9, 21}, {10, 13},
               {11, 12}, {12, 38}, {15, 26}, {17, 28}, {18, 18}, {19, 29}, {20, 30}, {21, 31}, {22, 32},
               {23, 33}, {24, 34}, {25, 35}, {26, 38}, {27, 39}, {-1, 38}, {99, 38}};
  for (const auto& c : cases) {
    TControlComponent component(1, TXString(), c.type, 0);
    EXPECT_EQ(component.GetKind(), c.kind) << "control type " << c.type;
  }
}

TEST_F(LayoutRegistryTest, RelationsAreSetOnceAndRefuseSecondAnchors) {
  const int32_t id = NewLayout();
  for (int item = 3; item <= 7; ++item) ASSERT_TRUE(CreateCheckBox(id, item, P("x")));
  EXPECT_TRUE(SetFirstLayoutItem(id, 3));
  EXPECT_FALSE(SetFirstLayoutItem(id, 4));
  EXPECT_EQ(GetLayoutOfDialog(id)->fFirstItem->fID, 3);
  EXPECT_FALSE(SetRightItem(id, 3, 3, 0, 0));
  EXPECT_FALSE(SetRightItem(id, 3, 99, 0, 0));
  EXPECT_TRUE(SetRightItem(id, 3, 4, 2, 1));
  EXPECT_EQ(FindLayoutComponent(id, 4)->fIndent, 2);
  EXPECT_EQ(FindLayoutComponent(id, 4)->fLineSpacing, 1);
  EXPECT_FALSE(SetRightItem(id, 3, 5, 0, 0));  // 3 has a right neighbour
  EXPECT_TRUE(SetBelowItem(id, 3, 5, 0, 0));
  EXPECT_FALSE(SetRightItem(id, 6, 5, 0, 0));  // 5 already stands below 3
  EXPECT_FALSE(SetBelowItem(id, 6, 4, 0, 0));  // 4 already stands right of 3
}

TEST_F(LayoutRegistryTest, LinksThatWouldCloseACycleAreRefused) {
  const int32_t id = NewLayout();
  ASSERT_TRUE(CreateCheckBox(id, 3, P("A")));
  ASSERT_TRUE(CreateCheckBox(id, 4, P("B")));
  ASSERT_TRUE(CreateCheckBox(id, 5, P("C")));
  ASSERT_TRUE(CreateGroupBox(id, 6, P("G"), true));
  // A right of B, then B below A would close A -> B -> A.
  ASSERT_TRUE(SetRightItem(id, 4, 3, 0, 0));
  EXPECT_FALSE(SetBelowItem(id, 3, 4, 0, 0));
  // A longer ring: B -> A -> C, then B below C.
  ASSERT_TRUE(SetBelowItem(id, 3, 5, 0, 0));
  EXPECT_FALSE(SetBelowItem(id, 5, 4, 0, 0));
  // Through a group: the group hangs below C, then B becomes its first item.
  ASSERT_TRUE(SetRightItem(id, 5, 6, 0, 0));
  EXPECT_FALSE(SetFirstGroupItem(id, 6, 4));
  EXPECT_FALSE(SetFirstGroupItem(id, 6, 6));
  // The member listing and the compiler still end.
  ASSERT_TRUE(SetFirstLayoutItem(id, 4));
  EXPECT_TRUE(ListGroupMembers(id, 6).empty());
  dialogtest::FakeDialogHost host;
  EXPECT_EQ(RunLayoutDialog(id, nullptr, 0), 0);
  EXPECT_EQ(host.runs, 1);
}

TEST_F(LayoutRegistryTest, AVeryDeepChainCompilesWithoutExhaustingTheStack) {
  dialogtest::FakeDialogHost host;
  const int32_t id = NewLayout();
  const int count = 3000;  // far deeper than the walks follow
  for (int item = 3; item < 3 + count; ++item) ASSERT_TRUE(CreateCheckBox(id, item, P("x")));
  ASSERT_TRUE(SetFirstLayoutItem(id, 3));
  for (int item = 3; item < 2 + count; ++item) ASSERT_TRUE(SetBelowItem(id, item, item + 1, 0, 0));
  // Below the deepest link depth the chain ends.
  const int deep = kMaxLinkDepth + 10;
  for (int item = 10000; item < 10000 + deep; ++item) ASSERT_TRUE(CreateCheckBox(id, item, P("x")));
  int firstRefused = -1;
  for (int item = 10000; item < 9999 + deep && firstRefused < 0; ++item) {
    if (!SetBelowItem(id, item, item + 1, 0, 0)) firstRefused = item - 10000;
  }
  EXPECT_EQ(firstRefused, kMaxLinkDepth);
  EXPECT_EQ(RunLayoutDialog(id, nullptr, 0), 0);
  EXPECT_EQ(host.runs, 1);
}

TEST_F(LayoutRegistryTest, EdgeBindingKeepsWidthsAndHeightsByKind) {
  const int32_t id = NewLayout();
  ASSERT_TRUE(CreateCheckBox(id, 3, P("x")));
  ASSERT_TRUE(CreatePushButton(id, 4, P("x")));
  ASSERT_TRUE(CreateListBox(id, 5, 10, 4, false));
  ASSERT_TRUE(SetEdgeBinding(id, 3, true, true, true, true));
  ASSERT_TRUE(SetEdgeBinding(id, 4, true, true, true, true));
  ASSERT_TRUE(SetEdgeBinding(id, 5, true, true, true, true));
  const TComponent* check = FindLayoutComponent(id, 3);
  EXPECT_EQ(check->fBindLeft + 0, 1);
  EXPECT_EQ(check->fBindRight + 0, 0);
  EXPECT_EQ(check->fBindBottom + 0, 0);  // a check box does not stretch vertically
  const TComponent* button = FindLayoutComponent(id, 4);
  EXPECT_EQ(button->fBindRight + 0, 1);
  EXPECT_EQ(button->fBindTop + 0, 1);
  EXPECT_EQ(button->fBindBottom + 0, 0);
  const TComponent* list = FindLayoutComponent(id, 5);
  EXPECT_EQ(list->fBindLeft + list->fBindRight + list->fBindTop + list->fBindBottom, 4);
}

TEST_F(LayoutRegistryTest, PanesOfATabControlDecideWhatIsShown) {
  const int32_t id = NewLayout();
  ASSERT_TRUE(CreateTabControl(id, 3));
  ASSERT_TRUE(CreateGroupBox(id, 4, P("First"), true));
  ASSERT_TRUE(CreateGroupBox(id, 5, P("Second"), true));
  ASSERT_TRUE(CreateCheckBox(id, 6, P("on pane 1")));
  EXPECT_EQ(CreateTabPane(id, 3, 4), 0);
  EXPECT_EQ(CreateTabPane(id, 3, 5), 1);
  EXPECT_FALSE(static_cast<TComponentGroup*>(FindLayoutComponent(id, 5))->fFramed);
  ASSERT_TRUE(SetFirstGroupItem(id, 5, 6));
  TComponent* member = FindLayoutComponent(id, 6);
  EXPECT_FALSE(IsOnShownPane(member));
  static_cast<TComponentGroup*>(FindLayoutComponent(id, 3))->fSelectedPane = 1;
  EXPECT_TRUE(IsOnShownPane(member));
  EXPECT_EQ(GetParentSelectedPane(FindLayoutComponent(id, 5)), 1);
  EXPECT_EQ(GetParentSelectedPane(member), -1);
}

TEST_F(LayoutRegistryTest, GroupMembersAreListedInTraversalOrder) {
  const int32_t id = NewLayout();
  ASSERT_TRUE(CreateGroupBox(id, 3, P("Outer"), true));
  ASSERT_TRUE(CreateCheckBox(id, 4, P("a")));
  ASSERT_TRUE(CreateGroupBox(id, 5, P("Inner"), true));
  ASSERT_TRUE(CreateCheckBox(id, 6, P("b")));
  ASSERT_TRUE(CreateCheckBox(id, 7, P("c")));
  ASSERT_TRUE(CreateCheckBox(id, 8, P("d")));
  ASSERT_TRUE(SetFirstGroupItem(id, 3, 4));
  ASSERT_TRUE(SetRightItem(id, 4, 5, 0, 0));
  ASSERT_TRUE(SetFirstGroupItem(id, 5, 6));
  ASSERT_TRUE(SetBelowItem(id, 4, 7, 0, 0));
  ASSERT_TRUE(SetRightItem(id, 7, 8, 0, 0));
  EXPECT_EQ(ListGroupMembers(id, 3), (std::vector<int32_t>{4, 5, 6, 7, 8}));
  EXPECT_EQ(ListGroupMembers(id, 5), (std::vector<int32_t>{6}));
  EXPECT_TRUE(ListGroupMembers(id, 4).empty());
}

TEST_F(LayoutRegistryTest, HelpTextsReplaceEarlierOnes) {
  const int32_t id = NewLayout();
  SetHelpText(id, 3, P("first"));
  SetHelpText(id, 3, P("second"));
  ASSERT_EQ(FindLayoutEntry(id)->helpTexts.size(), 1u);
  EXPECT_STREQ(FindLayoutEntry(id)->helpTexts[3].fText, "second");
}

TEST_F(LayoutRegistryTest, AFailedContentMarkMakesTheLayoutUnsound) {
  const int32_t id = NewLayout();
  ASSERT_TRUE(CreateEnhancedPullDownMenu(id, 3, P(""), 20, false));
  ASSERT_TRUE(CreateCheckBox(id, 4, P("x")));
  EXPECT_TRUE(VerifyLayout(id));
  EXPECT_TRUE(SetEnhancedPullDownContent(id, 3, 1));
  std::vector<int32_t> list;
  ListEnhancedPullDownsWithContent1(id, list);
  EXPECT_EQ(list, std::vector<int32_t>{3});
  EXPECT_FALSE(SetEnhancedPullDownContent(id, 4, 1));
  EXPECT_FALSE(VerifyLayout(id));
}

TEST_F(LayoutRegistryTest, ASecondComponentUnderTheSameNumberIsDiscarded) {
  const int32_t id = NewLayout();
  ASSERT_TRUE(CreateCheckBox(id, 3, P("first")));
  EXPECT_FALSE(CreatePushButton(id, 3, P("second")));
  EXPECT_EQ(FindLayoutComponent(id, 3)->GetKind(), kCheckBoxKind);
  EXPECT_TRUE(VerifyLayout(id));
}

TEST_F(LayoutRegistryTest, PixelOffsetsAreStoredUntilTheDialogRuns) {
  const int32_t id = NewLayout();
  ASSERT_TRUE(CreateCheckBox(id, 3, P("x")));
  EXPECT_FALSE(AdjustComponentPixelPos(id, 3, 5, -2));
  EXPECT_EQ(FindLayoutComponent(id, 3)->fOffsetX, 5);
  EXPECT_EQ(FindLayoutComponent(id, 3)->fOffsetY, -2);
}

TEST(LayoutAcceleratorTest, ReservedAcceleratorsLoseTheirMarkingAmpersand) {
  const struct {
    const char* in;
    const char* out;
  } cases[] = {
      {"&Copy", "Copy"},           {"Co&py", "Co&py"},
      {"Save && &Close", "Save && Close"}, {"Rock&&Roll", "Rock&&Roll"},
      {"Tab&", "Tab&"},            {"& Go", " Go"},
      {"&zoom", "zoom"},           {"&Help", "Help"},
      {"", ""},                    {"&&&Xylophone", "&&Xylophone"},
  };
  for (const auto& c : cases) {
    TLayoutDialog layout(1, "t", false, "", "");
    AddLayoutComponent(&layout, 3, new TPushButtonComponent(3, TXString(c.in)));
    EXPECT_STREQ(layout.FindComponent(3)->fText.fText, c.out) << c.in;
  }
  // Values of edit fields are never touched.
  TLayoutDialog layout(1, "t", false, "", "");
  AddLayoutComponent(&layout, 3, new TEditTextComponent(3, TXString("&Copy"), 10));
  AddLayoutComponent(&layout, 4, new TEditMultilineTextComponent(4, TXString("&Copy"), 10, 3));
  EXPECT_STREQ(layout.FindComponent(3)->fText.fText, "&Copy");
  EXPECT_STREQ(layout.FindComponent(4)->fText.fText, "&Copy");
  // A null component removes the entry.
  AddLayoutComponent(&layout, 3, nullptr);
  EXPECT_EQ(layout.FindComponent(3), nullptr);
}

TEST(LayoutStaticTextTest, LongRunsAreBrokenAfterABackslashOrAtTheWidth) {
  // 27 characters, backslashes at 2 and 9.
  const TXString path("C:\\Folder\\abcdefghijklmnopq");
  ASSERT_EQ(path.GetLength(), 27u);
  EXPECT_STREQ(WrapStaticText(path, 10).fText, "C:\\Folder\\\nabcdefghij\nklmnopq");
  // Runs between spaces all shorter than the width stay as they are.
  EXPECT_STREQ(WrapStaticText("one two three four five six", 10).fText, "one two three four five six");
  // Narrow widths and short texts are left alone.
  EXPECT_STREQ(WrapStaticText("abcdefghijkl", 2).fText, "abcdefghijkl");
  EXPECT_STREQ(WrapStaticText("abc", 10).fText, "abc");
  EXPECT_STREQ(WrapStaticText("abcdefghijklmnopqrstuvwxyz", -1).fText, "abcdefghijklmnopqrstuvwxyz");
}

TEST_F(LayoutRegistryTest, StaticTextIsWrappedWhenCreated) {
  const int32_t id = NewLayout();
  ASSERT_TRUE(CreateStaticText(id, 3, P("abcdefghijklmnopqrst"), 10, 0));
  EXPECT_STREQ(FindLayoutComponent(id, 3)->fText.fText, "abcdefghij\nklmnopqrst");
}

TEST_F(LayoutRegistryTest, ComponentsAreAllocatedWithoutThrowing) {
  // Every creation operation of the table, once, in one layout: destroying
  // the layout frees each exactly once (the sanitizers watch).
  const int32_t id = NewLayout();
  int n = 3;
  EXPECT_TRUE(CreateThreeStateCheckBox(id, n++, P("x")));
  EXPECT_TRUE(CreateRadioButton(id, n++, P("x")));
  EXPECT_TRUE(CreateEditReal(id, n++, 1, 2.5, P("2.5"), 8));
  EXPECT_TRUE(CreateStyledStaticText(id, n++, P("x"), 10, 2));
  EXPECT_TRUE(CreateIcon(id, n++, 1));
  EXPECT_TRUE(CreatePullDownMenu(id, n++, 10));
  EXPECT_TRUE(CreateListBrowser(id, n++, 10, 5));
  EXPECT_TRUE(CreateTreeControl(id, n++, P("x"), 10, 5, 0));
  EXPECT_TRUE(CreateDashPopup(id, n++));
  EXPECT_TRUE(CreateLinePopup(id, n++));
  EXPECT_TRUE(CreateThumbnailPopup(id, n++, P("x"), 1, 2));
  EXPECT_TRUE(CreatePicture(id, n++, P("x"), 128, 10, 10));
  EXPECT_TRUE(CreateSymbolDisplayControl(id, n++, P("x"), TSymbolDisplayRecord{{1, 2, 3}, 0}));
  EXPECT_TRUE(CreateOwnerDrawnControl(id, n++, 30, 20));
  EXPECT_TRUE(CreateImageControl(id, n++, 30, 20, -1));
  EXPECT_TRUE(CreateCustomControl(id, n++, 30, 20));
  EXPECT_TRUE(CreateSeparator(id, n++, 100));
  EXPECT_TRUE(CreateEnhancedPullDownMenuStyled(id, n++, 10, true, 3));
  EXPECT_TRUE(CreateRadioButtonGroupBox(id, n++, P("x"), true));
  EXPECT_TRUE(CreatePullDownMenuGroupBox(id, n++, 10, P("x"), false));
  EXPECT_TRUE(CreateSwapControl(id, n++));
  EXPECT_TRUE(VerifyLayout(id));
  EXPECT_EQ(static_cast<TSeparatorComponent*>(FindLayoutComponent(id, 19))->fHeight, 5);
  EXPECT_EQ(static_cast<TImageControlComponent*>(FindLayoutComponent(id, 17))->fDialogID, id);
}

TEST_F(LayoutRegistryTest, ForwardedOperationsDoNothingUntilTheDialogRuns) {
  const int32_t id = NewLayout();
  ASSERT_TRUE(CreateCheckBox(id, 3, P("x")));
  EXPECT_FALSE(SetItemText(id, 3, P("changed")));
  Str255 text = {3, 'a', 'b', 'c'};
  EXPECT_FALSE(GetItemText(id, 3, text));
  EXPECT_EQ(text[0], 0);
  bool state = true;
  EXPECT_FALSE(GetBooleanItem(id, 3, state));
  EXPECT_TRUE(state);
  EXPECT_EQ(GetItemTextHandle(id, 3), nullptr);
  EXPECT_FALSE(RegisterDialogForTimerEvents(id, 10));
  EXPECT_FALSE(IsItemEnabled(id, 3));
  EXPECT_EQ(GetActivePane(id, 3), -1);
  EXPECT_EQ(GetActivePane(4711, 3), -1);
  int16_t w = 1, h = 1;
  GetLayoutDialogSize(id, w, h);
  EXPECT_EQ(w, 0);
  EXPECT_STREQ(FindLayoutComponent(id, 3)->fText.fText, "x");
}

TEST(DialogColorTest, ColorRefsAndRGBColorsConvertBothWays) {
  TRGBColor16 c{};
  ColorRefToRGBColor(0x0080FF, c);
  EXPECT_EQ(c.red, 65535);
  EXPECT_EQ(c.green, 32896);
  EXPECT_EQ(c.blue, 0);
  EXPECT_EQ(RGBColorToColorRef(65535u | (32896u << 16), 0), 0x0080FFu);
}

TEST_F(LayoutRegistryTest, AnAllocationFailureWhileCompilingEndsTheRunWithZero) {
  dialogtest::FakeDialogHost host;
  host.throwOnMeasure = true;
  ClearMemErrorFlag();
  const int32_t id = NewLayout();
  ASSERT_TRUE(CreateCheckBox(id, 3, P("x")));
  ASSERT_TRUE(SetFirstLayoutItem(id, 3));
  EXPECT_EQ(RunLayoutDialog(id, nullptr, 0), 0);
  EXPECT_TRUE(GetMemErrorFlag());
  EXPECT_EQ(host.runs, 0);
  EXPECT_EQ(FindLayoutEntry(id), nullptr);
  ClearMemErrorFlag();
}

TEST(MonitorPlacementTest, RectanglesMoveOntoTheNearestMonitor) {
  const std::vector<hostwin::MonitorArea> monitors = {
      {{0, 0, 1920, 1080}, {0, 0, 1920, 1040}},
      {{1920, 0, 3200, 1024}, {1920, 0, 3200, 1024}},
  };
  const struct {
    hostwin::DialogRect in;
    bool moved;
    hostwin::DialogRect out;
  } cases[] = {
      {{100, 100, 500, 400}, false, {100, 100, 500, 400}},      // inside the first
      {{2000, 50, 2400, 350}, false, {2000, 50, 2400, 350}},    // inside the second
      {{1800, 100, 2200, 400}, true, {1920, 100, 2320, 400}},   // across both: the smaller move
      {{-300, -50, 100, 250}, true, {0, 0, 400, 300}},          // off the top-left
      {{3100, 900, 3500, 1300}, true, {2800, 624, 3200, 1024}}, // pinned inside the second
      {{100, 900, 500, 1060}, true, {100, 880, 500, 1040}},     // below the first's work area
  };
  for (const auto& c : cases) {
    hostwin::DialogRect r = c.in;
    EXPECT_EQ(hostwin::MoveRectOntoNearestMonitor(r, monitors), c.moved) << c.in.left;
    EXPECT_EQ(r.left, c.out.left) << c.in.left;
    EXPECT_EQ(r.top, c.out.top) << c.in.left;
    EXPECT_EQ(r.right - r.left, c.in.right - c.in.left);
  }
  hostwin::DialogRect r{-10, -10, 10, 10};
  EXPECT_FALSE(hostwin::MoveRectOntoNearestMonitor(r, {}));
  EXPECT_EQ(r.left, -10);
}

}  // namespace
