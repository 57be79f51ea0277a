#include "app/frames/ChildFrame.h"

#include "app/frames/MainFrame.h"
#include "host/win/testing/TestApplication.h"

#include <QMdiArea>
#include <QScrollBar>
#include <QStatusTipEvent>

#include <gtest/gtest.h>

namespace {

// A drawing view as the frames see it.
class FakeView : public QWidget, public TFrameView {
 public:
  explicit FakeView(int16_t window, QWidget* parent = nullptr) : QWidget(parent), fWindow(window) {}
  int16_t GetFrameDocumentWindow() const override { return fWindow; }
  void OnInitialUpdate() override { ++initialUpdates; }
  void OnFrameScroll(int orientation, int action, int position) override {
    scrolls.push_back({orientation, action, position});
  }
  bool ShowExitGroupButton(bool show, int) override {
    exitShown = show;
    return true;
  }
  bool PlaceExitGroupButton() override { return true; }
  bool SetExitGroupButton(const QString& a, const QString&, const QString&, bool show, const QColor&, int) override {
    exitText = a;
    exitShown = show;
    return true;
  }

  int initialUpdates = 0;
  bool exitShown = false;
  QString exitText;
  struct Scroll {
    int orientation, action, position;
  };
  std::vector<Scroll> scrolls;

 private:
  int16_t fWindow;
};

ViewFactory FakeViewFactory(int16_t window) {
  return [window](QWidget* parent) { return new FakeView(window, parent); };
}

TEST(ChildFramePlacement, FollowsTheLastDocumentPosition) {
  using Last = std::optional<TLastDocumentPosition>;
  struct Case {
    const char* name;
    Last last;
    int open;
    int clientWidth;
    TChildFramePlacement expected;
  } cases[] = {
      {"no kept position fills the client area", std::nullopt, 1, 800, {0, 0, 800, 600, false}},
      {"inside the client area", TLastDocumentPosition{false, 50, 40, 450, 640}, 2, 800, {40, 50, 600, 400, false}},
      {"kept maximised", TLastDocumentPosition{true, 50, 40, 450, 640}, 2, 800, {40, 50, 600, 400, true}},
      {"wider and higher than the client area", TLastDocumentPosition{false, 0, 0, 900, 1000}, 2, 800, {0, 0, 800, 600, true}},
      {"wider only", TLastDocumentPosition{false, 10, 0, 410, 1000}, 2, 800, {0, 10, 800, 400, false}},
      {"touching the left edge starts at 0", TLastDocumentPosition{false, 50, 0, 450, 500}, 2, 800, {0, 50, 500, 400, false}},
      {"smaller than 200 pixels", TLastDocumentPosition{false, 50, 40, 150, 640}, 2, 800, {40, 50, -1, -1, false}},
      {"empty and the first document", TLastDocumentPosition{false, 0, 0, 0, 0}, 1, 800, {0, 0, 800, 600, true}},
      {"empty with other documents", TLastDocumentPosition{false, 10, 10, 10, 10}, 3, 800, {0, 0, 800, 600, false}},
      {"a client area under 200 pixels", std::nullopt, 1, 150, {0, 0, -1, -1, false}},
  };
  for (const Case& c : cases) {
    const TChildFramePlacement p = ComputeChildFramePlacement(c.last, c.clientWidth, 600, c.open);
    EXPECT_EQ(p.x, c.expected.x) << c.name;
    EXPECT_EQ(p.y, c.expected.y) << c.name;
    EXPECT_EQ(p.cx, c.expected.cx) << c.name;
    EXPECT_EQ(p.cy, c.expected.cy) << c.name;
    EXPECT_EQ(p.maximized, c.expected.maximized) << c.name;
  }
}

TEST(ChildFrame, TitleIsTheFirstLineOfItsString) {
  EXPECT_EQ(FrameTitleFromResourceText(QStringLiteral("Drawing\nPlan\nPlanora files")), QStringLiteral("Drawing"));
  EXPECT_EQ(FrameTitleFromResourceText(QStringLiteral("Drawing")), QStringLiteral("Drawing"));
  EXPECT_EQ(FrameTitleFromResourceText(QString()), QString());
  hostwin::testing::EnsureTestApplication();
  CChildFrame frame(FakeViewFactory(1));
  frame.setWindowTitle(QStringLiteral("old"));
  // A missing string gives an empty title.
  EXPECT_TRUE(frame.LoadFrame(31999));
  EXPECT_EQ(frame.windowTitle(), QString());
  EXPECT_EQ(frame.HelpId(), 31999);
}

class ChildFrameTest : public ::testing::Test {
 protected:
  void SetUp() override {
    hostwin::testing::EnsureTestApplication();
    gLastDocumentPosition.reset();
    frame = std::make_unique<CMainFrame>();
    frame->Hooks().readPlacement = [] { return std::nullopt; };
    frame->Hooks().writePlacement = [](const QByteArray&) { return true; };
    ASSERT_TRUE(frame->LoadFrame());
    frame->resize(1000, 800);
    frame->show();
  }
  std::unique_ptr<CMainFrame> frame;
};

TEST_F(ChildFrameTest, OpensWithTheViewTheDataBarAndTheFirstUpdate) {
  CChildFrame* child = frame->OpenDocumentWindow(FakeViewFactory(3), QStringLiteral("Plan 1"));
  ASSERT_NE(child, nullptr);
  EXPECT_EQ(child->windowTitle(), QStringLiteral("Plan 1"));
  auto* view = dynamic_cast<FakeView*>(child->ActiveView());
  ASSERT_NE(view, nullptr);
  EXPECT_EQ(view->initialUpdates, 1);
  EXPECT_EQ(view->parentWidget(), child->ViewFrame());
  ASSERT_NE(child->DocBarHandler().DataBar(), nullptr);
  EXPECT_EQ(child->ControlBarArea(child->DocBarHandler().DataBar()), Qt::BottomDockWidgetArea);
  // With no kept position the first window fills the client area, not maximised.
  EXPECT_FALSE(child->isMaximized());
  EXPECT_EQ(child->geometry().topLeft(), QPoint(0, 0));
  EXPECT_EQ(child->size(), frame->MdiArea()->viewport()->size());

  EXPECT_EQ(frame->ActiveChildFrame(), child);
  EXPECT_EQ(frame->GetActiveViewWindow(), view);
  EXPECT_EQ(frame->FindDocumentChildFrame(3), child);
  EXPECT_EQ(frame->FindDocumentView(3), view);
  EXPECT_EQ(frame->FindDocumentChildFrame(4), nullptr);
  EXPECT_TRUE(child->IsViewOfDocument(3));
  EXPECT_FALSE(child->IsViewOfDocument(0));

  EXPECT_FALSE(frame->CloseDocumentWindow(4));
  EXPECT_TRUE(frame->CloseDocumentWindow(3));
  // The close is posted, so it happens once the loop gets to it.
  EXPECT_EQ(frame->ChildFrames().size(), 1u);
  QCoreApplication::sendPostedEvents();
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_TRUE(frame->ChildFrames().empty());
}

TEST_F(ChildFrameTest, AViewWidgetIsTakenOverAndAFailedWindowLeavesNothing) {
  auto* plain = new QWidget;
  CChildFrame* child = frame->OpenDocumentWindow(plain, QStringLiteral("Plain"));
  ASSERT_NE(child, nullptr);
  EXPECT_EQ(child->ActiveView(), plain);
  // Without a drawing view the forwards answer false.
  EXPECT_EQ(child->ActiveFrameView(), nullptr);
  EXPECT_FALSE(child->PlaceExitGroupButton());
  EXPECT_FALSE(child->SetExitGroupControls("a", "b", "c", true, Qt::red, 0));
  EXPECT_FALSE(child->ShowExitGroupControls(true, nullptr, 0));
  EXPECT_FALSE(child->IsViewOfDocument(1));

  EXPECT_EQ(frame->OpenDocumentWindow(ViewFactory([](QWidget*) -> QWidget* { return nullptr; }), QString()), nullptr);
  EXPECT_EQ(frame->OpenDocumentWindow(static_cast<QWidget*>(nullptr), QString()), nullptr);
  EXPECT_EQ(frame->ChildFrames().size(), 1u);
}

TEST_F(ChildFrameTest, ForwardsReachTheViewAndTheDataBar) {
  CChildFrame* child = frame->OpenDocumentWindow(FakeViewFactory(2), QString());
  ASSERT_NE(child, nullptr);
  auto* view = dynamic_cast<FakeView*>(child->ActiveView());
  std::vector<int> codes;
  TDocBarHandler::ModeBarSink() = [&](int code, const void*) { codes.push_back(code); };
  for (int kind : {1, 2, 3, 4}) child->ForwardModeBarNotification(kind, nullptr);
  TDocBarHandler::ModeBarSink() = nullptr;
  EXPECT_EQ(codes, (std::vector<int>{200, 203, 205}));

  EXPECT_TRUE(child->ShowExitGroupControls(true, nullptr, 1));
  EXPECT_TRUE(view->exitShown);
  EXPECT_TRUE(child->DocBarHandler().ExitGroupShown());
  EXPECT_TRUE(child->SetExitGroupControls("Exit Group", "", "", false, Qt::blue, 0));
  EXPECT_EQ(view->exitText, QStringLiteral("Exit Group"));
  EXPECT_FALSE(child->DocBarHandler().ExitGroupShown());
  EXPECT_EQ(child->DocBarHandler().ExitGroupColor(), QColor(Qt::blue));

  child->DocBarHandler().SetModeBarMessage("busy", 2);
  child->UpdateDocumentBarsState(false);
  EXPECT_FALSE(child->DocBarHandler().BarsEnabled());
  EXPECT_FALSE(child->DocBarHandler().DataBar()->isEnabled());
  EXPECT_TRUE(child->DocBarHandler().ModeBarMessage().isEmpty());
  EXPECT_EQ(child->DocBarHandler().ModeBarMessageLevel(), 0);
  EXPECT_EQ(child->DocBarHandler().ModeBarUpdates(), 1);
  child->UpdateDocumentBarsState(true);
  EXPECT_TRUE(child->DocBarHandler().BarsEnabled());
  EXPECT_EQ(child->DocBarHandler().ModeBarUpdates(), 1);
}

TEST_F(ChildFrameTest, TheIdleMessageInADocumentWindowIsTheProgramsOwn) {
  CChildFrame* child = frame->OpenDocumentWindow(FakeViewFactory(1), QString());
  ASSERT_NE(child, nullptr);
  frame->StatusBar()->SetDefaultHelpText(QStringLiteral("Ready"));
  frame->StatusBar()->SetPaneText(0, QStringLiteral("Select objects"));
  QStatusTipEvent idle{QString()};
  QApplication::sendEvent(child->ActiveView(), &idle);
  EXPECT_EQ(frame->StatusBar()->PaneText(0), QStringLiteral("Ready"));
}

TEST_F(ChildFrameTest, ASecondWindowOpensAtTheKeptPosition) {
  ASSERT_NE(frame->OpenDocumentWindow(FakeViewFactory(1), QString()), nullptr);
  gLastDocumentPosition = TLastDocumentPosition{false, 30, 20, 330, 420};
  CChildFrame* second = frame->OpenDocumentWindow(FakeViewFactory(2), QString());
  gLastDocumentPosition.reset();
  ASSERT_NE(second, nullptr);
  EXPECT_EQ(second->geometry(), QRect(20, 30, 400, 300));
  EXPECT_FALSE(second->isMaximized());
}

}  // namespace
