// In the running program a tool's live preview shows on the view above the
// drawing, follows the mouse, and goes when the tool clears it.
#include "app/view/testing/ToolViewFixture.h"
#include "tools/framework/BuiltinToolTable.h"
#include "tools/framework/ToolBehaviors.h"
#include "tools/framework/ToolHandlers.h"
#include "tools/framework/ToolSupport.h"
#include "tools/framework/ToolSystem.h"

#include <gtest/gtest.h>

namespace {

// A two-click tool whose preview is the standard rectangle.
int32_t PreviewToolDef(int32_t event, intptr_t, intptr_t, intptr_t*, void*) {
  switch (event) {
    case kToolMouseMoved:
      if (GetCurrentToolHandler().GetNumPoints() > 0) DrawDefaultRectangle();
      return 0;
    case kToolStatusQuery: return TwoPointStatus();
    case kToolComplete:
    case kToolDeactivate: ClearToolInteractiveDraw(); return 0;
    default: return 0;
  }
}

class ToolPreviewTest : public toolviewtest::ToolViewFixture {
 protected:
  void SetUp() override {
    ToolViewFixture::SetUp();
    fSaved = SetBuiltinToolProc(kToolIdRectangle, &PreviewToolDef);
  }
  void TearDown() override {
    SetBuiltinToolProc(kToolIdRectangle, fSaved);
    ToolViewFixture::TearDown();
  }

  ToolEventProc fSaved = nullptr;
};

TEST_F(ToolPreviewTest, PreviewRectangleFollowsTheMouseOnTheOverlay) {
  ASSERT_TRUE(fApp->InitInstance({}));
  auto* view = qobject_cast<CPlanoraView*>(ShellWindows().activeView());
  ASSERT_NE(view, nullptr);
  view->resize(500, 360);
  Settle();
  view->repaint();
  SelectTool(gToolSystem().FindToolIndex(kToolIdRectangle));
  ASSERT_EQ(gToolSystem().CurrentToolId(), kToolIdRectangle);

  // Drawn by dragging (the preferences of a fresh start draw click-drag).
  ASSERT_EQ(MiddleClickStatus(), kStatusClickDrag);
  Mouse(view, QEvent::MouseMove, Qt::NoButton, Qt::NoButton, QPoint(100, 100));
  Mouse(view, QEvent::MouseButtonPress, Qt::LeftButton, Qt::LeftButton, QPoint(100, 100));
  ASSERT_EQ(GetCurrentToolHandler().GetNumPoints(), 1);
  Mouse(view, QEvent::MouseMove, Qt::LeftButton, Qt::LeftButton, QPoint(200, 160));
  Settle();
  view->repaint();
  const QImage& shown = view->Offscreen();
  // The preview's edges pass through the middle of its sides.
  EXPECT_TRUE(Dark(shown, QPoint(150, 100)));
  EXPECT_TRUE(Dark(shown, QPoint(200, 130)));
  EXPECT_FALSE(Dark(shown, QPoint(120, 130)));

  // The release ends the drag and completes the tool, which clears its
  // preview.
  Mouse(view, QEvent::MouseButtonRelease, Qt::LeftButton, Qt::NoButton, QPoint(200, 160));
  Mouse(view, QEvent::MouseMove, Qt::NoButton, Qt::NoButton, QPoint(210, 170));
  Settle();
  view->repaint();
  EXPECT_EQ(GetCurrentToolHandler().GetNumPoints(), 0);
  EXPECT_FALSE(Dark(view->Offscreen(), QPoint(120, 100)));
}

}  // namespace
