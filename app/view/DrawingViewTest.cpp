#include "app/frames/ViewFrame.h"
#include "app/view/DrawingView.h"
#include "app/frames/ModalLevel.h"
#include "app/view/ViewFocus.h"
#include "app/view/ViewUtilities.h"
#include "app/view/ViewServices.h"
#include "app/windows/DocumentWindowRecord.h"
#include "host/win/testing/TestApplication.h"
#include "tools/entry/ViewMouseEntry.h"
#include "ui/bars/DocWindowView.h"

#include <QCoreApplication>
#include <QDropEvent>
#include <QMimeData>
#include <QMouseEvent>
#include <QUrl>

#include <QPainter>
#include <QRegion>
#include <QScrollBar>

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

namespace {

struct Scroll {
  double dx;
  double dy;
};

class DrawingViewTest : public ::testing::Test {
 protected:
  void SetUp() override {
    hostwin::testing::EnsureTestApplication();
    ResetDrawingViewServices();
    view = std::make_unique<CPlanoraView>();
    view->resize(800, 600);
    view->SetDocumentWindow(&gDocumentWindowRecords[4]);
  }
  void TearDown() override {
    view.reset();
    ResetDrawingViewServices();
  }
  // A drawing of 2000 x 1000 world units with 800 x 600 of it in view, one
  // unit a pixel.
  void StandardWorld(CPlanoraView& v) {
    v.SetDocWindowBounds(WorldRect(1000, 0, 0, 2000));
    v.SetDocWindowVisibleRect(WorldRect(600, 200, 0, 1000));
  }
  void RecordScrolls() {
    GetDrawingViewServices().scrollBy = [this](TDocumentWindowRecord* record, double dx, double dy, int) {
      EXPECT_EQ(record, &gDocumentWindowRecords[4]);
      scrolls.push_back({dx, dy});
      return true;
    };
  }

  std::unique_ptr<CPlanoraView> view;
  std::vector<Scroll> scrolls;
};

TEST_F(DrawingViewTest, PaintsTheDrawingFromItsOffscreenImage) {
  int paints = 0;
  QRegion asked;
  GetDrawingViewServices().paintArea = [&](TDocumentWindowRecord* record, const QRegion& region, CPlanoraView& v) {
    EXPECT_EQ(record, &gDocumentWindowRecords[4]);
    ++paints;
    asked = region;
    QPainter painter(&v.Offscreen());
    painter.fillRect(QRect(0, 0, 400, 600), Qt::red);
    painter.fillRect(QRect(400, 0, 400, 600), Qt::blue);
    return true;
  };
  const QImage shown = view->grab().toImage();
  EXPECT_EQ(paints, 1);
  EXPECT_EQ(asked.boundingRect(), QRect(0, 0, 800, 600));
  EXPECT_EQ(view->Offscreen().size(), QSize(800, 600));
  EXPECT_EQ(shown.pixelColor(10, 10), QColor(Qt::red));
  EXPECT_EQ(shown.pixelColor(790, 590), QColor(Qt::blue));

  // Without a document window nothing is asked; the background shows.
  view->SetDocumentWindow(nullptr);
  view->SetBackgroundColor(10, 20, 30);
  const QImage empty = view->grab().toImage();
  EXPECT_EQ(paints, 1);
  EXPECT_EQ(empty.pixelColor(10, 10), QColor(10, 20, 30));
}

TEST_F(DrawingViewTest, ResizingFillsNewStripsAndRedrawsOnlyAtTheEnd) {
  // Shown (off the screen), so that sizes arrive as they change.
  view->setAttribute(Qt::WA_DontShowOnScreen);
  view->resize(200, 100);
  view->show();
  int paints = 0;
  std::vector<Rect16> resizes;
  DrawingViewServices& s = GetDrawingViewServices();
  s.paintArea = [&](TDocumentWindowRecord*, const QRegion&, CPlanoraView& v) {
    ++paints;
    v.Offscreen().fill(Qt::red);
    return true;
  };
  s.resizeWindow = [&](TDocumentWindowRecord*, const Rect16& client) { resizes.push_back(client); };
  view->grab();
  ASSERT_EQ(paints, 1);
  resizes.clear();

  // Growing by the right edge: the old drawing stays, the new strip shows
  // the background, nothing is drawn or resized.
  view->BeginViewSizeMove();
  view->resize(300, 150);
  EXPECT_TRUE(view->IsSizing());
  const QImage during = view->grab().toImage();
  EXPECT_EQ(paints, 1);
  EXPECT_TRUE(resizes.empty());
  EXPECT_EQ(during.pixelColor(100, 50), QColor(Qt::red));
  EXPECT_EQ(during.pixelColor(250, 50), QColor(Qt::white));
  EXPECT_EQ(during.pixelColor(100, 120), QColor(Qt::white));

  // The end of the gesture resizes once and draws everything again.
  view->EndViewSizeMove();
  EXPECT_FALSE(view->IsSizing());
  ASSERT_EQ(resizes.size(), 1u);
  EXPECT_EQ(resizes[0], (Rect16{0, 0, 150, 300}));
  const QImage after = view->grab().toImage();
  EXPECT_EQ(paints, 2);
  EXPECT_EQ(after.pixelColor(250, 120), QColor(Qt::red));

  // A plain resize (no gesture) goes straight through.
  view->resize(320, 160);
  ASSERT_EQ(resizes.size(), 2u);
  EXPECT_EQ(resizes[1], (Rect16{0, 0, 160, 320}));
}

TEST_F(DrawingViewTest, ScrollBarRequestsBecomeWorldOffsets) {
  StandardWorld(*view);
  RecordScrolls();
  // Horizontal bar: range 2000 / 800 x 2 + 1000 = 1005, page 402; the thumb
  // ends at 604. Vertical: range 1003, page 602, the thumb ends at 402.
  struct Case {
    const char* name;
    bool vertical;
    int code;
    int position;
    bool scrolls;
    double offset;
  } const cases[] = {
      {"line left", false, kSBLineLeft, 0, true, -18},
      {"line right", false, kSBLineRight, 0, true, 18},
      {"page left stops at the drawing", false, kSBPageLeft, 0, true, -200},
      {"page right", false, kSBPageRight, 0, true, 800},
      {"thumb to the end shows the right edge", false, kSBThumbTrack, 604, true, 1000},
      {"thumb to the start", false, kSBThumbPosition, 0, true, -200},
      {"end of scroll", false, kSBEndScroll, 0, false, 0},
      {"line up", true, kSBLineUp, 0, true, 18},
      {"line down", true, kSBLineDown, 0, true, -18},
      {"page up stops at the top", true, kSBPageUp, 0, true, 400},
      {"page down stops at the bottom", true, kSBPageDown, 0, true, 0},
      {"thumb to the end shows the bottom", true, kSBThumbTrack, 402, true, 0},
      {"thumb to the top", true, kSBThumbTrack, 0, true, 400},
      {"to the bottom button", true, kSBBottom, 0, false, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    scrolls.clear();
    if (c.vertical) {
      view->OnVScroll(c.code, c.position);
    } else {
      view->OnHScroll(c.code, c.position);
    }
    ASSERT_EQ(scrolls.size(), c.scrolls ? 1u : 0u);
    if (!c.scrolls) continue;
    EXPECT_NEAR(c.vertical ? scrolls[0].dy : scrolls[0].dx, c.offset, 1e-9);
    EXPECT_EQ(c.vertical ? scrolls[0].dx : scrolls[0].dy, 0.0);
  }
  // Line steps may scroll past the drawing; pages may not.
  view->SetDocWindowVisibleRect(WorldRect(600, 0, 0, 800));
  scrolls.clear();
  view->OnHScroll(kSBLineLeft, 0);
  view->OnHScroll(kSBPageLeft, 0);
  ASSERT_EQ(scrolls.size(), 2u);
  EXPECT_DOUBLE_EQ(scrolls[0].dx, -18);
  EXPECT_DOUBLE_EQ(scrolls[1].dx, 0);
}

TEST_F(DrawingViewTest, ScrollBarsOfTheFrameFollowTheVisibleRectangle) {
  view.reset();  // one view for the document window
  CKVFrameWnd frame;
  frame.resize(900, 700);
  ASSERT_TRUE(frame.CreateWithView([](QWidget* parent) { return new CPlanoraView(parent); }));
  auto* framed = dynamic_cast<CPlanoraView*>(frame.View());
  ASSERT_NE(framed, nullptr);
  framed->resize(800, 600);
  framed->SetDocumentWindow(&gDocumentWindowRecords[4]);
  ASSERT_TRUE(framed->HasFrameWindow());
  QScrollBar* h = framed->GetScrollBarCtrl(0);
  QScrollBar* v = framed->GetScrollBarCtrl(1);
  ASSERT_NE(h, nullptr);
  ASSERT_NE(v, nullptr);

  StandardWorld(*framed);
  // Thumb positions: 604 x 200 / 1200 = 100.7 and 402 x 400 / 400 = 402.
  EXPECT_NEAR(framed->ScrollPositionFromWorld(0), 604.0 * 200 / 1200, 1e-9);
  EXPECT_NEAR(framed->ScrollPositionFromWorld(1), 402.0, 1e-9);
  EXPECT_EQ(GetScrollBarInfo(h).max, 1005);
  EXPECT_EQ(GetScrollBarInfo(h).page, 402);
  EXPECT_EQ(h->value(), 101);
  EXPECT_EQ(GetScrollBarInfo(v).max, 1003);
  EXPECT_EQ(GetScrollBarInfo(v).page, 602);
  EXPECT_EQ(v->value(), 402);

  // A bar action scrolls the world (the view's own visible rectangle here)
  // and the thumb goes where the world is.
  h->triggerAction(QAbstractSlider::SliderPageStepAdd);
  EXPECT_DOUBLE_EQ(framed->VisibleRect().left, 1000);
  EXPECT_DOUBLE_EQ(framed->VisibleRect().right, 1800);
  EXPECT_EQ(h->value(), 503);  // 604 x 1000 / 1200
  v->triggerAction(QAbstractSlider::SliderSingleStepSub);
  EXPECT_DOUBLE_EQ(framed->VisibleRect().top, 618);
  // A request that does not scroll leaves the thumb where the world is.
  h->triggerAction(QAbstractSlider::SliderToMinimum);
  EXPECT_DOUBLE_EQ(framed->VisibleRect().left, 1000);
  EXPECT_EQ(h->value(), 503);
}

TEST_F(DrawingViewTest, ScrollRangesAndPagesFromTheWorldSizes) {
  struct Case {
    const char* name;
    WorldRect bounds;
    WorldRect visible;
    int hMax;
    int hPage;
    double hScale;
    double hPosition;
  } const cases[] = {
      {"drawing larger than the view", WorldRect(1000, 0, 0, 2000), WorldRect(600, 200, 0, 1000), 1005, 402, 0.0,
       604.0 * 200 / 1200},
      // 1e7 / 100 x 2 + 1000 = 201000: more than a bar takes.
      {"huge drawing", WorldRect(1e7, 0, 0, 1e7), WorldRect(100, 0, 0, 100), 32767, 1, 201000.0 / 32767, 0.0},
      {"drawing smaller than the view", WorldRect(100, 0, 0, 100), WorldRect(600, -50, 0, 750), 1000, 1001, 0.0,
       0.0},
      {"drawing of no size", WorldRect(0, 0, 0, 0), WorldRect(600, 0, 0, 800), 1000, 1001, 0.0, 0.0},
      {"view left of the drawing", WorldRect(1000, 0, 0, 2000), WorldRect(600, -500, 0, 300), 1005, 402, 0.0, 0.0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    CPlanoraView v;
    v.resize(800, 600);
    v.SetDocWindowBounds(c.bounds);
    ASSERT_TRUE(v.SetDocWindowVisibleRect(c.visible));
    EXPECT_DOUBLE_EQ(v.HScrollScale(), c.hScale);
    const double position = v.ScrollPositionFromWorld(0);
    EXPECT_TRUE(std::isfinite(position));
    EXPECT_NEAR(position, c.hPosition, 1e-9);
    // The page never leaves the thumb outside the bar.
    EXPECT_GE(position, 0.0);
    EXPECT_LE(position, c.hMax + 1 - std::min(c.hPage, c.hMax + 1));
  }
}

TEST_F(DrawingViewTest, DefaultZoomKeepsThePointUnderTheCursor) {
  StandardWorld(*view);
  view->SetDocWindowVisibleRect(WorldRect(600, 0, 0, 800));
  DrawingViewServices& s = GetDrawingViewServices();
  // At (200, 150) lies the world point (200, 450).
  ASSERT_TRUE(s.zoomAtPoint(&gDocumentWindowRecords[4], true, 200, 150));
  WorldRect r = view->VisibleRect();
  EXPECT_DOUBLE_EQ(r.right - r.left, 400);
  EXPECT_DOUBLE_EQ(r.top - r.bottom, 300);
  EXPECT_DOUBLE_EQ(r.left + 200 * 400.0 / 800, 200);
  EXPECT_DOUBLE_EQ(r.top - 150 * 300.0 / 600, 450);
  ASSERT_TRUE(s.zoomAtPoint(&gDocumentWindowRecords[4], false, 200, 150));
  r = view->VisibleRect();
  EXPECT_DOUBLE_EQ(r.right - r.left, 400 * 4.0 / 3);
  EXPECT_NEAR(r.left + 200 * (r.right - r.left) / 800, 200, 1e-9);
  EXPECT_NEAR(r.top - 150 * (r.top - r.bottom) / 600, 450, 1e-9);
  // A window that no view shows is not zoomed.
  EXPECT_FALSE(s.zoomAtPoint(&gDocumentWindowRecords[5], true, 0, 0));

  // Resizing keeps the scale and the top-left corner.
  s.resizeWindow(&gDocumentWindowRecords[4], Rect16{0, 0, 300, 400});
  const WorldRect before = r;
  r = view->VisibleRect();
  EXPECT_DOUBLE_EQ(r.left, before.left);
  EXPECT_DOUBLE_EQ(r.top, before.top);
  EXPECT_NEAR(r.right - r.left, (before.right - before.left) / 2, 1e-9);
  EXPECT_NEAR(r.top - r.bottom, (before.top - before.bottom) / 2, 1e-9);
}

TEST_F(DrawingViewTest, NoScrollingFromAViewWithoutWidth) {
  StandardWorld(*view);
  RecordScrolls();
  view->resize(0, 0);
  EXPECT_EQ(view->PixelsToWorld(18), 0.0);
  view->OnVScroll(kSBPageDown, 0);
  view->OnHScroll(kSBLineRight, 0);
  for (const Scroll& s : scrolls) {
    EXPECT_TRUE(std::isfinite(s.dx));
    EXPECT_TRUE(std::isfinite(s.dy));
  }
  // Nor from a view without a document window.
  scrolls.clear();
  view->resize(800, 600);
  view->SetDocumentWindow(nullptr);
  view->OnHScroll(kSBLineRight, 0);
  EXPECT_TRUE(scrolls.empty());
}

TEST_F(DrawingViewTest, ViewsAreFoundByTheirDocumentWindow) {
  EXPECT_EQ(CPlanoraView::FindView(&gDocumentWindowRecords[4]), view.get());
  EXPECT_EQ(view->GetFrameDocumentWindow(), 5);
  EXPECT_EQ(CPlanoraView::FindView(&gDocumentWindowRecords[3]), nullptr);
  view.reset();
  EXPECT_EQ(CPlanoraView::FindView(&gDocumentWindowRecords[4]), nullptr);
}

TEST_F(DrawingViewTest, LowerLayersReachTheViewOfADocumentWindow) {
  TDocumentWindowRecord* window = &gDocumentWindowRecords[4];
  EXPECT_TRUE(SetDocWindowBounds(window, 1000, 0, 0, 2000));
  EXPECT_TRUE(SetDocWindowVisibleRect(window, 600, 200, 0, 1000));
  EXPECT_TRUE(SetDocWindowBackground(window, 1, 2, 3));
  EXPECT_DOUBLE_EQ(view->DrawingBounds().right, 2000);
  EXPECT_DOUBLE_EQ(view->VisibleRect().left, 200);
  EXPECT_EQ(view->BackgroundColor(), QColor(1, 2, 3));
  // A window that no view shows.
  EXPECT_FALSE(SetDocWindowVisibleRect(&gDocumentWindowRecords[6], 1, 0, 0, 1));
  EXPECT_FALSE(SetDocWindowBackground(nullptr, 1, 2, 3));

  // The tool layer arms and stops the automatic scroll.
  SetViewAutoScrollArmed(window, true);
  EXPECT_EQ(view->AutoScrollState(), kAutoScrollArmed);
  SetViewAutoScrollArmed(window, false);
  EXPECT_EQ(view->AutoScrollState(), kAutoScrollOff);
}

TEST_F(DrawingViewTest, DroppedFilesGoToTheImportAtTheDropPoint) {
  std::vector<QString> paths;
  Point16 where;
  GetDrawingViewServices().importDroppedFile = [&](const QString& path, Point16 p) {
    paths.push_back(path);
    where = p;
  };
  QMimeData data;
  data.setUrls({QUrl::fromLocalFile("/tmp/one plan.pnd"), QUrl("https://example.org/x"),
                QUrl::fromLocalFile("/tmp/two.pnd")});
  QDragEnterEvent enter(QPoint(30, 40), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
  QCoreApplication::sendEvent(view.get(), &enter);
  EXPECT_TRUE(enter.isAccepted());
  QDropEvent drop(QPointF(30, 40), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
  QCoreApplication::sendEvent(view.get(), &drop);
  EXPECT_EQ(paths, (std::vector<QString>{"/tmp/one plan.pnd", "/tmp/two.pnd"}));
  EXPECT_EQ(where, (Point16{40, 30}));
}

TEST_F(DrawingViewTest, CursorAndFocusReturn) {
  GetDrawingViewServices().currentCursor = [](QCursor& cursor) {
    cursor = QCursor(Qt::CrossCursor);
    return true;
  };
  QMouseEvent move(QEvent::MouseMove, QPointF(5, 5), QPointF(5, 5), Qt::NoButton, Qt::NoButton, Qt::NoModifier);
  QCoreApplication::sendEvent(view.get(), &move);
  EXPECT_EQ(view->cursor().shape(), Qt::CrossCursor);
  GetDrawingViewServices().currentCursor = [](QCursor&) { return false; };
  QCoreApplication::sendEvent(view.get(), &move);
  EXPECT_EQ(view->cursor().shape(), Qt::ArrowCursor);

  TEditStateRecord* record = GetEditStateRecord();
  ASSERT_NE(record, nullptr);
  EXPECT_EQ(record, GetEditStateRecord());
  EXPECT_EQ(record->flags[3], 1);
  EXPECT_EQ(record->value, -1);
  // While focus return is not allowed the resource browser is told.
  std::vector<std::pair<int, int>> messages;
  GetDrawingViewServices().dispatchPaletteSystemMessage = [&](int system, int message) {
    messages.emplace_back(system, message);
  };
  gFocusReturnAllowed = false;
  ReturnFocusToDrawing();
  gFocusReturnAllowed = true;
  ReturnFocusToDrawing();
  EXPECT_EQ(messages, (std::vector<std::pair<int, int>>{{kResourceBrowserPaletteSystem, kPaletteMessageReturnFocus}}));
}

TEST_F(DrawingViewTest, SmallUtilities) {
  EXPECT_EQ(RectToShortRect(QRect(10, 20, 30, 40)), (Rect16{20, 10, 60, 40}));
  // Coordinates beyond 16 bits are truncated as the 16-bit fields take them.
  EXPECT_EQ(RectToShortRect(QRect(70000, 0, 10, 10)).left, static_cast<int16_t>(70000));
  const struct {
    uint32_t ms;
    uint32_t ticks;
  } ticks[] = {{0, 0}, {8, 0}, {9, 1}, {1000, 60}, {1025, 62}, {4294967295u, 257698038u}};
  for (const auto& c : ticks) EXPECT_EQ(TicksFromMilliseconds(c.ms), c.ticks) << c.ms;

  EXPECT_FALSE(CloseKitPopupMenuIfBusy());
  gModalLevel = 1;
  EXPECT_TRUE(CloseKitPopupMenuIfBusy());
  gModalLevel = 0;
}

}  // namespace
