// Clicks in the drawing view reach the current tool through the mouse entry,
// and the tool palette follows the tool system.
#include "app/palettes/ModeBarBand.h"
#include "app/palettes/ToolPaletteBar.h"
#include "app/view/DrawingView.h"
#include "app/view/ViewServices.h"
#include "drawing/drawpad/RecordingDrawPad.h"
#include "host/win/testing/TestApplication.h"
#include "tools/entry/MouseEntry.h"
#include "tools/entry/ViewMouseEntry.h"
#include "tools/framework/ModeBar.h"
#include "tools/framework/testing/FakeTools.h"

#include <QAbstractButton>
#include <QCoreApplication>
#include <QMouseEvent>

namespace {

class ViewToolsTest : public ToolFrameworkFixture {
 protected:
  void SetUp() override {
    hostwin::testing::EnsureTestApplication();
    ResetDrawingViewServices();
    ToolFrameworkFixture::SetUp();
    fPalette = std::make_unique<CToolPaletteBar>();
    SetViewMouseEventHandler([](const MouseEventRecord& e) { return HandleViewMouseEvent(e); });
    gDrawPad = &fPad;
    view = std::make_unique<CPlanoraView>();
    view->resize(800, 600);
    view->SetDocumentWindow(&gDocumentWindowRecords[0]);
    view->SetDocWindowBounds(WorldRect(1000, 0, 0, 2000));
    view->SetDocWindowVisibleRect(WorldRect(600, 200, 0, 1000));
    view->OnActivateView(true);
  }
  void TearDown() override {
    view.reset();
    gDrawPad = nullptr;
    SetViewMouseEventHandler(nullptr);
    fPalette.reset();
    ToolFrameworkFixture::TearDown();
    ResetDrawingViewServices();
  }
  void Mouse(QEvent::Type type, Qt::MouseButton button, Qt::MouseButtons buttons, QPoint p) {
    QMouseEvent e(type, QPointF{p}, QPointF{p}, button, buttons, Qt::NoModifier);
    QCoreApplication::sendEvent(view.get(), &e);
  }
  void Click(QPoint p) {
    Mouse(QEvent::MouseButtonPress, Qt::LeftButton, Qt::LeftButton, p);
    Mouse(QEvent::MouseButtonRelease, Qt::LeftButton, Qt::NoButton, p);
  }

  std::unique_ptr<CPlanoraView> view;
  std::unique_ptr<CToolPaletteBar> fPalette;
  TRecordingDrawPad fPad;
};

TEST_F(ViewToolsTest, PaletteClickSelectsAndViewClicksMakeTheToolComplete) {
  QAbstractButton* rectangle = fPalette->ButtonOf(Index(kToolIdRectangle));
  ASSERT_NE(rectangle, nullptr);
  EXPECT_TRUE(fPalette->ButtonOf(Index(kToolIdSelection))->isChecked());
  rectangle->click();
  EXPECT_EQ(gToolSystem().CurrentToolId(), kToolIdRectangle);
  EXPECT_TRUE(rectangle->isChecked());
  EXPECT_FALSE(fPalette->ButtonOf(Index(kToolIdSelection))->isChecked());
  // Hidden tools have no button.
  EXPECT_EQ(fPalette->ButtonOf(Index(kToolIdContext)), nullptr);

  Mouse(QEvent::MouseMove, Qt::NoButton, Qt::NoButton, QPoint(100, 100));
  Click(QPoint(100, 100));
  EXPECT_EQ(GetCurrentToolHandler().GetNumPoints(), 1);
  Click(QPoint(300, 200));
  EXPECT_EQ(gFakeRectangle.Count(kToolComplete), 1);
  EXPECT_EQ(GetCurrentToolHandler().GetNumPoints(), 0);
}

TEST_F(ViewToolsTest, ModeBarBandShowsTheToolsGroups) {
  CModeBarBand band;
  Select(kToolIdRectangle);
  ResetModeBar(0);
  const int16_t icons[7] = {};
  AddRadioModeGroup(0, nullptr, 0, 2, 4, icons);
  band.Rebuild();
  ASSERT_EQ(band.actions().size(), 4);
  EXPECT_TRUE(band.actions()[1]->isChecked());
  gFakeRectangle.calls.clear();
  band.actions()[3]->trigger();
  EXPECT_EQ(GetModeBarGroupValue(0, 1), 4);
  EXPECT_EQ(gFakeRectangle.Count(kToolModeBarChange), 1);
}

}  // namespace
