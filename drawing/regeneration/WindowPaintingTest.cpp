// Window painting: a paint regenerates what is invalid in the painted
// window, made current for the time, and always refreshes the rulers; a
// paint during a timed regeneration only refreshes the rulers.
#include "drawing/regeneration/WindowPainting.h"

#include "app/windows/DocumentWindowRecord.h"
#include "drawing/engine/InvalidationSink.h"
#include "drawing/regeneration/RegenerationManager.h"
#include "model/filing/commands/DocumentWindowSlots.h"

#include <gtest/gtest.h>

namespace {

int gRulerRefreshes = 0;

class WindowPaintingTest : public ::testing::Test {
 protected:
  void SetUp() override {
    gRulerRefreshes = 0;
    gRefreshRulersOfCurrentWindowHook = [] { ++gRulerRefreshes; };
    for (int n : {2, 5}) {
      TDocumentWindowRecord& w = GetDocumentWindowRecord(n - 1);
      w.fInUse = 1;
      w.fWindowNumber = int16_t(n);
      w.fRegenerationManager = new TRegenerationManager(TDrawPadDevice{}, Rect16{0, 0, 80, 100});
    }
    SelectDocumentWindow(2);
    SelectCurrentWindowManager();
  }
  void TearDown() override {
    gRefreshRulersOfCurrentWindowHook = nullptr;
    for (int n : {2, 5}) {
      TDocumentWindowRecord& w = GetDocumentWindowRecord(n - 1);
      delete w.fRegenerationManager;
      w.Reset();
    }
    SelectDocumentWindow(0);
    gRegenerationManager = nullptr;
  }
  TRegenerationManager* Manager(int n) { return GetDocumentWindowRecord(n - 1).fRegenerationManager; }
  TRegion Area() {
    TRegion g;
    g.SetRect(Rect16{0, 0, 10, 10});
    return g;
  }
};

TEST_F(WindowPaintingTest, APaintRegeneratesTheWindowMadeCurrentForTheTime) {
  Manager(5)->AddInvalidArea(Rect16{0, 0, 20, 20});
  EXPECT_TRUE(PaintArea(5, Area()));
  EXPECT_TRUE(Manager(5)->IsInvalidAreaEmpty());
  EXPECT_TRUE(Manager(5)->RefreshRegion().IsEmpty());
  EXPECT_EQ(gRulerRefreshes, 1);
  // The window that was current is current again.
  EXPECT_EQ(gCurrentDocWindowIndex, 2);
  EXPECT_EQ(gRegenerationManager, Manager(2));
}

TEST_F(WindowPaintingTest, DuringATimedRegenerationOnlyTheRulersAreRefreshed) {
  Manager(2)->AddInvalidArea(Rect16{0, 0, 20, 20});
  Manager(2)->StartTimedProgressiveRefresh();
  EXPECT_TRUE(PaintArea(2, Area()));
  EXPECT_FALSE(Manager(2)->IsInvalidAreaEmpty());
  EXPECT_EQ(gRulerRefreshes, 1);
  Manager(2)->EndTimedProgressiveRefresh();
}

TEST_F(WindowPaintingTest, UnknownAndClosedWindows) {
  EXPECT_FALSE(PaintArea(0, Area()));
  EXPECT_FALSE(PaintArea(-3, Area()));
  EXPECT_TRUE(PaintArea(7, Area()));  // closed: nothing painted
  EXPECT_EQ(gRulerRefreshes, 0);
}

TEST_F(WindowPaintingTest, InvalidatingAWindowByIndex) {
  InvalidateWindowArea(4, Rect16{1, 1, 5, 5});
  EXPECT_FALSE(Manager(5)->IsInvalidAreaEmpty());
  {
    TInvalidationBlocker blocker;
    InvalidateWindowArea(1, Rect16{1, 1, 5, 5});
  }
  EXPECT_TRUE(Manager(2)->IsInvalidAreaEmpty());
  InvalidateWindowArea(-7, Rect16{1, 1, 5, 5});  // clamped to the first slot, which has no manager
  EXPECT_TRUE(Manager(2)->IsInvalidAreaEmpty());
}

TEST_F(WindowPaintingTest, TheFullWindowEditStateInvalidatesTheWholeWindow) {
  TDocumentWindowRecord& w = GetDocumentWindowRecord(1);
  const int16_t rect[4] = {0, 0, 80, 100};
  std::copy(rect, rect + 4, w.fWindowRect);
  gIsFullWindowRedrawEditState = [] { return true; };
  InvalidateDrawingAreaThroughManager(Rect16{1, 1, 2, 2}, true);
  gIsFullWindowRedrawEditState = nullptr;
  Rect32 b;
  ASSERT_TRUE(Manager(2)->InvalidRegion().GetBounds(&b));
  EXPECT_EQ(b, (Rect32{0, 0, 80, 100}));
}

}  // namespace
