// The View menu of the main window: Unified View switches the current
// window's unified view as one undoable step; the options item is there.
#include "app/documents/DocumentFiling.h"
#include "app/frames/MainFrame.h"
#include "app/startup/PlanoraApp.h"
#include "app/startup/ShellWindows.h"
#include "app/startup/testing/RunningDocumentFixture.h"
#include "app/view/ViewServices.h"
#include "drawing/engine/LayerViewServices.h"
#include "model/filing/commands/FileCommands.h"
#include "model/filing/commands/FilingHooks.h"
#include "model/filing/commands/FilingTestSupport.h"
#include "model/filing/commands/SaveModes.h"
#include "model/filing/DrawingRecord.h"

#include <QAction>
#include <QMenu>
#include <QMenuBar>

#include <gtest/gtest.h>

namespace {

using startuptesting::RunningDocumentFixture;

class ViewMenuTest : public RunningDocumentFixture {
 protected:
  void SetUp() override {
    RunningDocumentFixture::SetUp();
    StartDocumentApp();
    SaveHooks().askSaveChanges = [](const TXString&) { return 2; };  // don't save
  }
  void TearDown() override {
    EndDocumentApp();
    ResetDrawingViewServices();
    RunningDocumentFixture::TearDown();
  }
  QAction* Action(const QString& menuName, const QString& text) const {
    auto* frame = qobject_cast<CMainFrame*>(ShellMainFrame());
    for (QAction* menu : frame->menuBar()->actions())
      if (menu->menu() && menu->text().remove('&') == menuName)
        for (QAction* action : menu->menu()->actions())
          if (action->text().remove('&') == text) return action;
    return nullptr;
  }
};

TEST_F(ViewMenuTest, UnifiedViewIsSwitchedFromTheViewMenuAndUndone) {
  ASSERT_TRUE(fApp->InitInstance({}));
  if (!gCurrentDrawing) Action("File", "New")->trigger();
  ASSERT_NE(gCurrentDrawing, nullptr);
  EXPECT_NE(Action("View", "Unified View Options..."), nullptr);
  QAction* unified = Action("View", "Unified View");
  ASSERT_NE(unified, nullptr);
  ASSERT_FALSE(IsUnifiedViewOn());
  unified->trigger();
  EXPECT_TRUE(IsUnifiedViewOn());
  EXPECT_EQ(gCurrentDrawing->fViewFlags & kViewFlagUnifiedView, kViewFlagUnifiedView);
  Action("Edit", "Undo")->trigger();
  EXPECT_FALSE(IsUnifiedViewOn());
  unified->trigger();
  unified->trigger();
  EXPECT_FALSE(IsUnifiedViewOn());
}

}  // namespace
