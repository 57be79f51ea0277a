#include "app/frames/RulerCtrl.h"

#include "app/frames/ViewFrame.h"
#include "app/view/DrawingView.h"
#include "drawing/engine/ViewSupport.h"
#include "foundation/values/UnitsRecord.h"
#include "foundation/values/ValueParsing.h"
#include "host/win/testing/TestApplication.h"

#include <QImage>
#include <QTextEdit>

#include <gtest/gtest.h>

#include <memory>

namespace {

class RulerCtrlTest : public ::testing::Test {
 protected:
  void SetUp() override { hostwin::testing::EnsureTestApplication(); }
};

bool IsDark(QRgb pixel) { return qGray(pixel) < 64; }

TEST_F(RulerCtrlTest, TabMarkersSitHalfTheirWidthLeftOfTheStop) {
  CRulerCtrl ruler(0, false);
  const TRulerRect band{0, 0, 500, 15};
  struct Case {
    int32_t kind;
    int left, width;
  };
  // 100.7 is drawn from 100: 100 - 11 / 2 = 95; the centre marker is 15 wide.
  for (const Case& c : {Case{kRulerTabLeft, 95, 11}, Case{kRulerTabRight, 95, 11}, Case{kRulerTabCentre, 93, 15},
                        Case{7, 95, 11}}) {
    const QRect r = ruler.TabMarkerRect({c.kind, 100.7, true}, band);
    EXPECT_EQ(r.left(), c.left) << c.kind;
    EXPECT_EQ(r.width(), c.width) << c.kind;
    EXPECT_EQ(r.bottom(), 14) << c.kind;
    EXPECT_EQ(r.height(), 13) << c.kind;
  }
  // A kind outside 2 and 3 draws the left marker.
  EXPECT_EQ(ruler.TabMarkerImage(7), ruler.TabMarkerImage(kRulerTabLeft));
  EXPECT_NE(ruler.TabMarkerImage(kRulerTabRight), ruler.TabMarkerImage(kRulerTabLeft));
}

// A horizontal ruler above a 400-pixel editor, in one parent.
struct EditorFixture {
  EditorFixture() {
    parent.resize(600, 200);
    ruler = new CRulerCtrl(0, false, &parent);
    ruler->setGeometry(0, 0, 600, 15);
    editor = new QTextEdit(&parent);
    editor->setGeometry(50, 20, 400, 100);
    parent.show();
  }
  QWidget parent;
  CRulerCtrl* ruler;
  QTextEdit* editor;
};

TEST_F(RulerCtrlTest, AttachingAnEditorShowsItsSpanAndSendsTheTabInterval) {
  EditorFixture f;
  f.ruler->AttachTextEditor(f.editor);
  EXPECT_EQ(f.ruler->Mode(), kRulerModeText);
  EXPECT_DOUBLE_EQ(f.ruler->Origin(), 50.0);
  EXPECT_DOUBLE_EQ(f.ruler->SpanWidth(), 400.0);
  EXPECT_DOUBLE_EQ(f.ruler->RightIndent(), 450.0);
  ASSERT_EQ(f.ruler->TabStops().size(), 13u);
  EXPECT_DOUBLE_EQ(f.ruler->TabStops().front().position, 80.0);
  EXPECT_DOUBLE_EQ(f.ruler->TabStops().back().position, 440.0);
  EXPECT_DOUBLE_EQ(f.editor->tabStopDistance(), 30.0);

  // A second attachment while in text mode is ignored.
  QTextEdit other(&f.parent);
  other.setGeometry(0, 20, 100, 50);
  f.ruler->AttachTextEditor(&other);
  EXPECT_EQ(f.ruler->AttachedEditor(), f.editor);

  // The ruler follows the editor's extent.
  f.editor->setGeometry(100, 20, 300, 100);
  EXPECT_DOUBLE_EQ(f.ruler->Origin(), 100.0);
  EXPECT_DOUBLE_EQ(f.ruler->SpanWidth(), 300.0);
  EXPECT_DOUBLE_EQ(f.ruler->RightIndent(), 400.0);
  EXPECT_EQ(f.ruler->TabStops().size(), 10u);

  f.ruler->DetachTextEditor();
  EXPECT_EQ(f.ruler->Mode(), kRulerModePlain);
  EXPECT_EQ(f.ruler->AttachedEditor(), nullptr);
  f.editor->setGeometry(0, 20, 300, 100);
  EXPECT_DOUBLE_EQ(f.ruler->Origin(), 100.0);
}

TEST_F(RulerCtrlTest, AVerticalRulerTakesNoEditor) {
  EditorFixture f;
  CRulerCtrl vertical(1, false, &f.parent);
  vertical.AttachTextEditor(f.editor);
  EXPECT_EQ(vertical.Mode(), kRulerModePlain);
  EXPECT_EQ(vertical.AttachedEditor(), nullptr);
}

TEST_F(RulerCtrlTest, ASpanChangeMovesTheRulerWhenAskedTo) {
  QWidget parent;
  parent.resize(600, 200);
  auto* ruler = new CRulerCtrl(0, true, &parent);
  ruler->setGeometry(0, 0, 600, 15);
  const QPoint screen = parent.mapToGlobal(QPoint(0, 0));
  ruler->SetTextSpan(screen.x() + 40, screen.x() + 240);
  EXPECT_EQ(ruler->geometry(), QRect(40, 0, 200, 15));
}

TEST_F(RulerCtrlTest, PaintsOnlyTheVisibleTabStops) {
  EditorFixture f;
  f.ruler->AttachTextEditor(f.editor);
  f.ruler->SetTabStops({{kRulerTabLeft, 100.0, true}, {kRulerTabLeft, 200.0, false}});
  const QImage image = f.ruler->grab().toImage();
  // The stem of the left marker stands at its position.
  EXPECT_TRUE(IsDark(image.pixel(100, 10)));
  EXPECT_FALSE(IsDark(image.pixel(200, 10)));
  // Beside the span the ruler keeps its face colour.
  EXPECT_FALSE(IsDark(image.pixel(20, 10)));
}

class RulerScaleTest : public RulerCtrlTest {
 protected:
  void TearDown() override {
    ValueDocumentHooks().units = nullptr;
    ViewSupportHooks().getUserOrigin = nullptr;
  }
};

TEST_F(RulerScaleTest, TheViewGivesTheScaleInDocumentUnitsFromTheUserOrigin) {
  static TUnitsRecord inches;
  inches.lengthFactor = 1.0;
  CPlanoraView view;
  view.resize(400, 300);
  double at = 0.0;
  double per = 0.0;
  EXPECT_FALSE(view.RulerScale(0, &at, &per));  // nothing shown yet
  view.SetDocWindowVisibleRect(WorldRect(600, 100, 0, 900));  // 2 mm a pixel

  struct Case {
    const char* name;
    bool inchUnits;
    bool origin;
    int orientation;
    double at, per;
  };
  const Case cases[] = {
      {"millimetres without units", false, false, 0, 100.0, 2.0},
      {"vertical runs downward", false, false, 1, 600.0, -2.0},
      {"inches", true, false, 0, 100.0 / 25.4, 2.0 / 25.4},
      {"from the user origin", false, true, 0, 50.0, 2.0},
      {"vertical from the user origin", false, true, 1, 580.0, -2.0},
  };
  for (const Case& c : cases) {
    ValueDocumentHooks().units = c.inchUnits ? +[](int16_t) -> const TUnitsRecord* { return &inches; } : nullptr;
    ViewSupportHooks().getUserOrigin = nullptr;
    if (c.origin) {
      ViewSupportHooks().getUserOrigin = [](WorldPt* out) {
        *out = WorldPt(50.0, 20.0);
        return true;
      };
    }
    ASSERT_TRUE(view.RulerScale(c.orientation, &at, &per)) << c.name;
    EXPECT_NEAR(at, c.at, 1e-9) << c.name;
    EXPECT_NEAR(per, c.per, 1e-9) << c.name;
  }
}

TEST_F(RulerScaleTest, InstalledRulersDrawTheScaleOfTheView) {
  InstallRulers();
  CKVFrameWnd frame;
  frame.resize(500, 400);
  CPlanoraView* view = nullptr;
  ASSERT_TRUE(frame.CreateWithView([&view](QWidget* parent) { return view = new CPlanoraView(parent); }));
  CKVFrameWnd::RulerFactory() = nullptr;
  auto* horizontal = qobject_cast<CRulerCtrl*>(frame.GetHorizontalRuler());
  auto* vertical = qobject_cast<CRulerCtrl*>(frame.GetVerticalRuler());
  ASSERT_NE(horizontal, nullptr);
  ASSERT_NE(vertical, nullptr);
  EXPECT_EQ(vertical->Orientation(), kRulerVertical);
  // One world millimetre a pixel, with 0 at the view's pixel 40 across and
  // 30 down.
  const QSize size = view->size();
  view->SetDocWindowVisibleRect(WorldRect(30, -40, 30 - size.height(), size.width() - 40));
  const QImage across = horizontal->grab().toImage();
  const QImage down = vertical->grab().toImage();
  // The major mark at 0 runs the ruler's height; the pixels beside it are
  // minor or empty near the top.
  const int x0 = view->x() - horizontal->x() + 40;
  EXPECT_TRUE(IsDark(across.pixel(x0, 1)));
  EXPECT_FALSE(IsDark(across.pixel(x0 - 3, 1)));
  EXPECT_TRUE(IsDark(across.pixel(x0 + 50, 1)));
  const int y0 = view->y() - vertical->y() + 30;
  EXPECT_TRUE(IsDark(down.pixel(1, y0)));
  EXPECT_TRUE(IsDark(down.pixel(1, y0 + 50)));
}

}  // namespace
