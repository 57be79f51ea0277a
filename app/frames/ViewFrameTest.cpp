#include "app/frames/ViewFrame.h"

#include "host/win/testing/TestApplication.h"

#include <QScrollBar>
#include <QStyle>
#include <QToolButton>

#include <gtest/gtest.h>

namespace {

class WindowView : public QWidget, public TFrameView {
 public:
  using QWidget::QWidget;
  int16_t GetFrameDocumentWindow() const override { return 5; }
  void OnFrameScroll(int orientation, int action, int position) override {
    last = {orientation, action, position};
  }
  std::array<int, 3> last{-1, -1, -1};
};

class ViewFrameTest : public ::testing::Test {
 protected:
  void SetUp() override {
    hostwin::testing::EnsureTestApplication();
    frame = std::make_unique<CKVFrameWnd>();
    frame->resize(400, 300);
    ASSERT_TRUE(frame->CreateWithView([](QWidget* parent) { return new WindowView(parent); }));
    extent = frame->style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, frame.get());
  }
  std::unique_ptr<CKVFrameWnd> frame;
  int extent = 0;
};

TEST_F(ViewFrameTest, LaysOutViewBarsAndRulersByWhatIsShown) {
  struct Case {
    bool scrollBars;
    bool rulers;
  } cases[] = {{true, true}, {false, true}, {true, false}, {false, false}};
  for (const Case& c : cases) {
    frame->ShowScrollBars(c.scrollBars);
    frame->ShowRulers(c.rulers);
    const int w = c.scrollBars ? 400 - extent : 400;
    const int hv = c.scrollBars ? 300 - extent : 300;
    const int origin = c.rulers ? kRulerBand : 0;
    const std::string name = std::string(c.scrollBars ? "bars" : "no bars") + (c.rulers ? ", rulers" : ", no rulers");
    EXPECT_EQ(frame->View()->geometry(), QRect(origin, origin, w - origin, hv - origin)) << name;
    EXPECT_EQ(frame->GetScrollBarByOrientation(1)->geometry(), QRect(w, 0, extent, hv)) << name;
    EXPECT_EQ(frame->GetScrollBarByOrientation(0)->geometry(), QRect(0, hv, w, extent)) << name;
    // The rulers' places are computed whether or not they are shown.
    EXPECT_EQ(frame->GetVerticalRuler()->geometry(), QRect(0, kRulerBand, kRulerBand, hv - kRulerBand)) << name;
    EXPECT_EQ(frame->GetHorizontalRuler()->geometry(), QRect(kRulerBand, 0, w - kRulerBand, kRulerBand)) << name;
    EXPECT_EQ(frame->UserOriginButton()->geometry(), QRect(0, 0, kRulerBand, kRulerBand)) << name;
    EXPECT_EQ(frame->CornerRect().isEmpty(), !c.scrollBars) << name;
    EXPECT_EQ(frame->GetScrollBarByOrientation(0)->isHidden(), !c.scrollBars) << name;
    EXPECT_EQ(frame->GetHorizontalRuler()->isHidden(), !c.rulers) << name;
  }
  EXPECT_EQ(frame->GetScrollBarByOrientation(2), nullptr);
  EXPECT_EQ(frame->GetScrollBarByOrientation(-1), nullptr);
}

TEST_F(ViewFrameTest, ScrollBarActionsReachTheView) {
  auto* view = dynamic_cast<WindowView*>(frame->View());
  QScrollBar* vertical = frame->GetScrollBarByOrientation(1);
  vertical->setRange(0, 100);
  vertical->setSingleStep(5);
  vertical->triggerAction(QAbstractSlider::SliderSingleStepAdd);
  EXPECT_EQ(view->last, (std::array<int, 3>{1, QAbstractSlider::SliderSingleStepAdd, 5}));
}

TEST_F(ViewFrameTest, ShowingScrollBarsNotifiesTheViewBarModelInOrder) {
  std::vector<std::pair<int16_t, int32_t>> sent;
  gBroadcastDocumentNotification = [&](int16_t window, int32_t n) { sent.emplace_back(window, n); };
  frame->ShowScrollBars(false);
  gBroadcastDocumentNotification = nullptr;
  std::vector<std::pair<int16_t, int32_t>> expected;
  for (int32_t n : kViewBarNotifications) expected.emplace_back(5, n);
  EXPECT_EQ(sent, expected);
  EXPECT_EQ(frame->GetViewDocumentWindow(), 5);
}

TEST(ViewFrame, NoViewNoFrame) {
  hostwin::testing::EnsureTestApplication();
  CKVFrameWnd frame;
  EXPECT_FALSE(frame.CreateWithView(nullptr));
  EXPECT_FALSE(frame.CreateWithView([](QWidget*) -> QWidget* { return nullptr; }));
  EXPECT_EQ(frame.View(), nullptr);
  EXPECT_EQ(frame.GetViewDocumentWindow(), 0);
  EXPECT_TRUE(frame.NotifyViewBarModel());
}

TEST(ViewBar, ButtonsShareTheWidthAndCommandsReachTheModel) {
  hostwin::testing::EnsureTestApplication();
  CKVFrameWnd frame;
  ASSERT_TRUE(frame.CreateWithView([](QWidget* parent) { return new WindowView(parent); }));
  auto* bar = new CViewBar(&frame);
  bar->AddButton(new CKVButton(0, 1001, nullptr));
  auto* popup = new CKVPopupButton(7, 1002, nullptr);
  bar->AddButton(popup);
  bar->AddButton(new CKVButton(0, 1003, nullptr));
  frame.show();
  bar->show();
  bar->resize(100, 20);
  for (int i = 0; i < 3; ++i) EXPECT_EQ(bar->Button(i)->geometry(), QRect(i * 33, 0, 33, 20)) << i;
  EXPECT_EQ(bar->Button(2)->geometry().right() + 1, 99);

  struct Call {
    int16_t window;
    int id;
    bool hasValue;
    int value;
    bool operator==(const Call&) const = default;
  };
  std::vector<Call> calls;
  int endedEdits = 0;
  CViewBar::EndTextEditing() = [&] { ++endedEdits; };
  CViewBar::ViewBarModel() = [&](int16_t window, int id, bool hasValue, int value) {
    calls.push_back({window, id, hasValue, value});
    return id == 1002;
  };
  popup->SetValue(9);
  EXPECT_FALSE(bar->RunCommand(1001));
  EXPECT_TRUE(bar->RunCommand(1002));
  bar->Button(2)->click();
  CViewBar::ViewBarModel() = nullptr;
  CViewBar::EndTextEditing() = nullptr;
  EXPECT_EQ(calls, (std::vector<Call>{{5, 1001, false, 0}, {5, 1002, true, 9}, {5, 1003, false, 0}}));
  EXPECT_EQ(endedEdits, 3);

  bar->BeginModalState();
  EXPECT_FALSE(bar->isEnabled());
  bar->EndModalState();
  EXPECT_TRUE(bar->isEnabled());
}

}  // namespace
