#include "app/frames/WindowUtilities.h"

#include "app/frames/ViewFrame.h"
#include "host/toolbox/MemoryManager.h"
#include "host/win/testing/TestApplication.h"

#include <QDialog>
#include <QMainWindow>

#include <gtest/gtest.h>

#include <sstream>

namespace {

class WindowUtilitiesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    hostwin::testing::EnsureTestApplication();
    gModalLevel = 0;
  }
  void TearDown() override { gModalLevel = 0; }
};

TEST_F(WindowUtilitiesTest, ModalStateDisablesTheRealParentForItsSpan) {
  QWidget parent;
  QWidget realParent;
  auto* dialog = new QDialog(&parent);

  BeginModalState(dialog);
  EXPECT_EQ(gModalLevel, 1);
  EXPECT_FALSE(parent.isEnabled());
  EXPECT_TRUE(dialog->isEnabled());
  EndModalState(dialog);
  EXPECT_EQ(gModalLevel, 0);
  EXPECT_TRUE(parent.isEnabled());

  // With a real parent named, that window is the one held off; the dialog's
  // own parent keeps its state at the end.
  dialog->setProperty(kRealParentProperty, QVariant::fromValue<QObject*>(&realParent));
  BeginModalState(dialog);
  EXPECT_FALSE(realParent.isEnabled());
  EXPECT_TRUE(parent.isEnabled());
  EndModalState(dialog);
  EXPECT_TRUE(realParent.isEnabled());
  EXPECT_TRUE(parent.isEnabled());
  EXPECT_EQ(gModalLevel, 0);

  // An end without a beginning never takes the level below 0.
  EndModalState(dialog);
  EXPECT_EQ(gModalLevel, 0);
}

TEST_F(WindowUtilitiesTest, ADialogOpenedFromAFloatingPaletteBelongsToTheMainWindow) {
  QMainWindow main;
  main.show();
  auto* palette = new CKVControlBar(QStringLiteral("Palette"), &main);
  main.addDockWidget(Qt::LeftDockWidgetArea, palette);
  palette->setFloating(true);
  palette->show();
  QApplication::setActiveWindow(palette);
  if (QApplication::activeWindow() != palette) GTEST_SKIP() << "the platform does not activate the palette";
  EXPECT_EQ(GetDialogOwnerWindow(), &main);
  QApplication::setActiveWindow(&main);
  EXPECT_EQ(GetDialogOwnerWindow(), &main);
}

TEST_F(WindowUtilitiesTest, TopLevelOwnerOnlyForChildWindows) {
  QDialog dialog;
  auto* child = new QWidget(&dialog);
  bool popup = false;
  EXPECT_EQ(GetTopLevelOwner(child, &popup), &dialog);
  EXPECT_TRUE(popup);
  EXPECT_EQ(GetTopLevelOwner(&dialog, &popup), nullptr);
  EXPECT_FALSE(popup);
}

TEST_F(WindowUtilitiesTest, FindsWindowsByPropertyAndTitle) {
  QWidget root;
  auto* a = new QWidget(&root);
  auto* b = new QWidget(a);
  b->setProperty("PlanoraDocument", 7);
  b->setWindowTitle(QStringLiteral("Site Plan"));
  CFindWnd finder(&root);
  EXPECT_EQ(finder.FindWindowByProperty("PlanoraDocument", 7), b);
  EXPECT_EQ(finder.FindWindowByProperty("PlanoraDocument", 8), nullptr);
  EXPECT_EQ(finder.FindWindowByProperty(nullptr, 7), nullptr);
  EXPECT_EQ(finder.FindWindowByTitle(QStringLiteral("site plan")), b);
  EXPECT_EQ(finder.FindWindowByTitlePart(QStringLiteral("plan")), b);
  EXPECT_EQ(finder.FindWindowByTitlePart(QStringLiteral("Plan")), nullptr);
}

TEST_F(WindowUtilitiesTest, SmallValueHelpers) {
  struct ClampCase {
    int16_t value, low, high, expected;
  } clamps[] = {{5, 10, 20, 10}, {25, 10, 20, 20}, {15, 10, 20, 15}, {-3, -5, 5, -3}};
  for (const ClampCase& c : clamps) EXPECT_EQ(Clamp16(c.value, c.low, c.high), c.expected) << c.value;

  struct RectCase {
    Rect16 r;
    bool empty;
    int width, height;
  } rects[] = {
      {{0, 0, 10, 0}, true, 0, 10},
      {{0, 0, 10, 20}, false, 20, 10},
      {{5, 5, 5, 9}, true, 4, 0},
      {{-10, -20, 10, 20}, false, 40, 20},
  };
  for (const RectCase& c : rects) {
    EXPECT_EQ(IsEmptyRect16(c.r), c.empty);
    EXPECT_EQ(IsNotEmptyRect16(c.r), !c.empty);
    EXPECT_EQ(RectWidth16(c.r), c.width);
    EXPECT_EQ(RectHeight16(c.r), c.height);
  }
  EXPECT_EQ(TruncReal(-2.7), -2.0);
  EXPECT_EQ(TruncReal(2.7), 2.0);
  EXPECT_EQ(MaxInt(-1, -4), -1);
  EXPECT_FALSE(TextDiffersIgnoringCase("Wall", "wALL"));
  EXPECT_TRUE(TextDiffersIgnoringCase("Wall", "Walls"));
  EXPECT_TRUE(TextDiffersIgnoringCase("Wall", nullptr));

  uint8_t* state = GetGlobalUIStateRecord();
  ASSERT_NE(state, nullptr);
  EXPECT_EQ(state, GetGlobalUIStateRecord());
  EXPECT_EQ(state[2], 1);
  EXPECT_EQ(state[8], 0xFF);
  EXPECT_EQ(state[19], 0xFF);
}

TEST_F(WindowUtilitiesTest, ReadExactlyThrowsAtAnEarlyEnd) {
  std::istringstream in(std::string("abcdef"));
  char buffer[8] = {};
  EXPECT_EQ(ReadExactly(in, buffer, 4), 4u);
  EXPECT_EQ(std::string(buffer, 4), "abcd");
  try {
    ReadExactly(in, buffer, 4);
    FAIL() << "no exception";
  } catch (const TArchiveException& e) {
    EXPECT_EQ(e.Cause(), TArchiveException::kEndOfFile);
  }
}

TEST_F(WindowUtilitiesTest, PaperListsFindBySizeAndPoint) {
  TPaperList list;
  list.count = 2;
  list.ids = {9, 1};
  list.sizes = {{100, 100}, {200, 300}};
  int16_t id = 0;
  EXPECT_TRUE(FindPaperAtPoint(list, 104, 96, id));
  EXPECT_EQ(id, 9);
  EXPECT_FALSE(FindPaperAtPoint(list, 105, 100, id));
  int32_t w = 0, h = 0;
  EXPECT_TRUE(FindPaperSize(list, 1, w, h));
  EXPECT_EQ(w, 200);
  EXPECT_EQ(h, 300);
  // A count larger than the arrays reads only what they hold.
  list.count = 50;
  EXPECT_FALSE(FindPaperSize(list, 4, w, h));
  FreePaperList(list);
  EXPECT_EQ(list.count, 0);
  EXPECT_FALSE(FindPaperAtPoint(list, 100, 100, id));
}

TEST_F(WindowUtilitiesTest, BlocksAreCopiedWhole) {
  const char bytes[] = "print record";
  Handle copy = CopyToGlobalBlock(bytes, sizeof bytes);
  ASSERT_NE(copy, nullptr);
  EXPECT_EQ(GetHandleSize(copy), long(sizeof bytes));
  Handle again = DuplicateGlobalBlock(copy);
  ASSERT_NE(again, nullptr);
  EXPECT_STREQ(*again, "print record");
  DisposeHandle(copy);
  DisposeHandle(again);
  EXPECT_EQ(CopyToGlobalBlock(nullptr, 4), nullptr);
  EXPECT_EQ(DuplicateGlobalBlock(nullptr), nullptr);
  Handle empty = NewHandle(0);
  EXPECT_EQ(DuplicateGlobalBlock(empty), nullptr);
  DisposeHandle(empty);
}

TEST_F(WindowUtilitiesTest, RecordsMadeWithTheirDefaults) {
  TToolTipRecord tip;
  tip.text1 = "Wall";
  tip.index1 = 3;
  InitToolTipRecord(tip);
  EXPECT_TRUE(tip.text1.IsEmpty());
  EXPECT_TRUE(tip.flag);
  EXPECT_EQ(tip.delayMs, 1000);
  EXPECT_EQ(tip.index1, -1);
  EXPECT_EQ(tip.index2, -1);
  tip.text2 = "Draws walls";
  DestroyToolTipRecord(tip);
  EXPECT_TRUE(tip.text2.IsEmpty());

  EXPECT_EQ(&GetToolPaletteRegistry(), &GetToolPaletteRegistry());
  EXPECT_EQ(GetToolPaletteRegistry().currentIndex, -1);
  EXPECT_EQ(GetPrintWindowSize(), QSize(0, 0));
}

TEST_F(WindowUtilitiesTest, DefaultFontFaceFitsItsBuffer) {
  char face[32];
  std::memset(face, 'x', sizeof face);
  ASSERT_TRUE(GetDefaultGuiFontFace(face));
  EXPECT_LT(std::strlen(face), 32u);
  EXPECT_GT(std::strlen(face), 0u);
  EXPECT_FALSE(GetDefaultGuiFontFace(nullptr));
}

}  // namespace
