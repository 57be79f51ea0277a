#include "app/documents/DocumentFiling.h"

#include "app/frames/ChildFrame.h"
#include "app/frames/MainFrame.h"
#include "app/startup/PlanoraApp.h"
#include "app/startup/ShellWindows.h"
#include "app/startup/testing/RunningDocumentFixture.h"
#include "app/view/DrawingView.h"
#include "app/view/ViewServices.h"
#include "model/filing/commands/FilingTestSupport.h"
#include "model/filing/commands/SaveModes.h"
#include "model/objects/TypedCreators.h"
#include "model/undo/UndoManager.h"

#include <QAction>
#include <QApplication>
#include <QMenu>
#include <QMenuBar>

#include <gtest/gtest.h>

namespace {

using startuptesting::RunningDocumentFixture;

class DocumentFilingTest : public RunningDocumentFixture {
 protected:
  void SetUp() override {
    RunningDocumentFixture::SetUp();
    StartDocumentApp();
    FilingCommandHooks().runSaveDialog = [this](const TXString&, const TXString&, int32_t, TFileIdentifier& chosen) {
      chosen.SetFullPath((fHome + "/plan.pnx").c_str(), false);
      return true;
    };
  }
  void TearDown() override {
    EndDocumentApp();
    ResetDrawingViewServices();
    RunningDocumentFixture::TearDown();
  }

  CMainFrame* Frame() const { return qobject_cast<CMainFrame*>(ShellMainFrame()); }

  QAction* FileAction(const QString& text) const {
    for (QAction* menu : Frame()->menuBar()->actions())
      if (menu->menu() && menu->text().remove('&') == "File")
        for (QAction* action : menu->menu()->actions())
          if (action->text().remove('&') == text) return action;
    return nullptr;
  }

  static void Settle() {
    for (int i = 0; i < 5; ++i) QCoreApplication::processEvents();
  }

  QString ActiveTitle() const {
    CChildFrame* child = Frame()->ActiveChildFrame();
    return child ? child->windowTitle() : QString();
  }
};

TEST_F(DocumentFilingTest, FileMenuSavesClosesAndReopensADocument) {
  ASSERT_TRUE(fApp->InitInstance({}));
  // The start-up document is a new untitled document in its own slot.
  ASSERT_EQ(CountOpenDocumentWindows(), 1);
  TDocumentWindowRecord* w = CurrentDocumentWindow();
  ASSERT_NE(w, nullptr);
  auto* view = qobject_cast<CPlanoraView*>(ShellWindows().activeView());
  ASSERT_NE(view, nullptr);
  EXPECT_EQ(view->GetDocumentWindow(), w);
  EXPECT_EQ(ActiveTitle(), "Untitled1");
  for (const char* item : {"New", "Open...", "Save", "Save As...", "Close"}) EXPECT_NE(FileAction(item), nullptr) << item;

  ObjectHandle line = nullptr;
  ASSERT_TRUE(CreateLineObjectInserted(&line, WorldPt{0, 0}, WorldPt{20, 10}));
  FileAction("Save As...")->trigger();
  const std::string path = fHome + "/plan.pnx";
  ASSERT_TRUE(std::filesystem::exists(path));
  EXPECT_EQ(w->fHasFile, 1);
  EXPECT_EQ(ActiveTitle(), "plan.pnx");

  FileAction("Close")->trigger();
  Settle();
  EXPECT_EQ(CountOpenDocumentWindows(), 0);
  EXPECT_TRUE(Frame()->ChildFrames().empty());

  ASSERT_NE(fApp->OpenDocumentFile(path), nullptr);
  ASSERT_EQ(CountOpenDocumentWindows(), 1);
  EXPECT_EQ(ActiveTitle(), "plan.pnx");
  int lines = 0;
  for (ObjectHandle h = GetNodeFirstChild(gCurrentDrawing->fActiveLayer); h; h = GetNodeNext(h))
    lines += GetNodeType(h) == kLineNode ? 1 : 0;
  EXPECT_EQ(lines, 1);
  EXPECT_FALSE(CurrentDocumentWindow()->IsDirty()) << "opening a document changes nothing";
  // Opening it again brings its window forward and opens no second one.
  EXPECT_NE(fApp->OpenDocumentFile(path), nullptr);
  EXPECT_EQ(CountOpenDocumentWindows(), 1);

  // File > New opens a second window; the frame's own close button runs the
  // close command of its document.
  FileAction("New")->trigger();
  ASSERT_EQ(CountOpenDocumentWindows(), 2);
  EXPECT_EQ(ActiveTitle(), "Untitled2");
  Frame()->ActiveChildFrame()->close();
  Settle();
  EXPECT_EQ(CountOpenDocumentWindows(), 1);
  EXPECT_EQ(Frame()->ChildFrames().size(), 1u);
}

TEST_F(DocumentFilingTest, ClosingAChangedDocumentAsksFirst) {
  ASSERT_TRUE(fApp->InitInstance({}));
  TDocumentWindowRecord* w = CurrentDocumentWindow();
  ASSERT_NE(w, nullptr);
  // A change recorded for undo is what marks the document changed.
  EXPECT_FALSE(w->IsDirty());
  BeginUndoEvent(1);
  ObjectHandle line = nullptr;
  ASSERT_TRUE(CreateLineObjectInserted(&line, WorldPt{0, 0}, WorldPt{20, 10}));
  EndUndoEvent();
  EXPECT_TRUE(w->IsDirty());
  std::vector<std::string> asked;
  int answer = 3;
  SaveHooks().askSaveChanges = [&](const TXString& name) {
    asked.push_back(name.fText);
    return answer;
  };
  FileAction("Close")->trigger();
  Settle();
  EXPECT_EQ(asked, (std::vector<std::string>{"Untitled1"}));
  EXPECT_EQ(CountOpenDocumentWindows(), 1) << "cancelled";
  // The frame's close button asks the same way.
  answer = 2;
  Frame()->ActiveChildFrame()->close();
  Settle();
  EXPECT_EQ(asked.size(), 2u);
  EXPECT_EQ(CountOpenDocumentWindows(), 0) << "closed without saving";
  EXPECT_TRUE(Frame()->ChildFrames().empty());
}

}  // namespace
