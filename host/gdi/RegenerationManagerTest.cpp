// The regeneration manager over the raster pads: what is redrawn, composed
// and presented, progressive refresh on a fake tick clock, resizing, the
// focus stack, and a manager whose pads could not be made.
#include "drawing/drawpad/DrawPadFactory.h"
#include "drawing/regeneration/RegenerationManager.h"
#include "drawing/regeneration/WindowPainting.h"
#include "host/gdi/DrawPadGDI.h"
#include "host/gdi/PadWindowSurface.h"
#include "drawing/engine/RenderState.h"
#include "drawing/engine/CurrentLayerView.h"
#include "drawing/engine/InvalidationSink.h"
#include "model/bounds/Invalidation.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

int32_t gFakeTicks = 0;
int32_t FakeTicks() { return gFakeTicks; }

std::vector<Rect16> gRedrawn;
PadColor gRedrawColor{255, 0, 0};

// The drawing pass of the tests: records the area and fills it.
void RecordingPass(const Rect16& area, const TRegion&) {
  gRedrawn.push_back(area);
  gDrawPad->SetPen(1, gRedrawColor, kPadWhite, 2, 1);
  gDrawPad->FillRect(area);
}

class FakeSurface : public TPadWindowSurface {
 public:
  QImage* SurfaceImage() override { return &image; }
  QRect ScreenRect() const override { return QRect(0, 0, 100, 80); }
  void InvalidateArea(const QRegion& area, bool) override { invalid += area; }
  void ValidateArea(const QRegion& area) override { invalid -= area; }
  QImage image{100, 80, QImage::Format_ARGB32_Premultiplied};
  QRegion invalid;
};

class RegenerationTest : public ::testing::Test {
 protected:
  void SetUp() override {
    RegisterRasterDrawPads();
    SetTickSource(&FakeTicks);
    gFakeTicks = 1000;
    gRedrawn.clear();
    gRedrawColor = PadColor{255, 0, 0};
    fSavedPass = gRedrawTheDrawing;
    gRedrawTheDrawing = &RecordingPass;
    surface.image.fill(Qt::black);
  }
  void TearDown() override {
    gRedrawTheDrawing = fSavedPass;
    SetTickSource(nullptr);
    gRegenerationManager = nullptr;
    gDrawPad = nullptr;
  }
  TDrawPadDevice WindowDevice() {
    TDrawPadDevice d;
    d.kind = kPadKindWindow;
    d.handle = reinterpret_cast<uintptr_t>(static_cast<TPadWindowSurface*>(&surface));
    return d;
  }
  static QRgb PixelOf(TDrawPad* pad, int x, int y) {
    return static_cast<TDrawPadGDI*>(pad)->Image()->pixel(x, y) | 0xff000000;
  }

  FakeSurface surface;
  TRedrawTheDrawing fSavedPass = nullptr;
};

Rect32 BoundsOf(const TRegion& r) {
  Rect32 b;
  r.GetBounds(&b);
  return b;
}

TEST_F(RegenerationTest, AnInvalidatedAreaIsRedrawnAloneAndWaitsForRefresh) {
  TRegenerationManager m(TDrawPadDevice{}, Rect16{0, 0, 80, 100});
  ASSERT_TRUE(m.CanDraw());
  m.AddInvalidArea(Rect16{10, 20, 30, 40});
  m.RedrawInvalidArea();
  ASSERT_EQ(gRedrawn.size(), 1u);
  EXPECT_EQ(gRedrawn[0], (Rect16{10, 20, 30, 40}));
  EXPECT_TRUE(m.IsInvalidAreaEmpty());
  EXPECT_EQ(BoundsOf(m.RefreshRegion()), (Rect32{10, 20, 30, 40}));
  // Only the area was drawn into the cache.
  EXPECT_EQ(PixelOf(m.GetCachePad(), 25, 15), qRgb(255, 0, 0));
  EXPECT_EQ(PixelOf(m.GetCachePad(), 5, 5), qRgb(255, 255, 255));
  // Nothing invalid: no redraw at all.
  m.RedrawInvalidArea();
  EXPECT_EQ(gRedrawn.size(), 1u);
}

TEST_F(RegenerationTest, ARasterRenderModeRefreshesTheWholeWindow) {
  TRegenerationManager m(TDrawPadDevice{}, Rect16{0, 0, 80, 100});
  InvalidationHooks().isCurrentRenderModeRaster = [] { return true; };
  m.AddInvalidArea(Rect16{10, 20, 30, 40});
  m.RedrawInvalidArea();
  InvalidationHooks().isCurrentRenderModeRaster = nullptr;
  EXPECT_EQ(gRedrawn.size(), 1u);
  EXPECT_EQ(BoundsOf(m.RefreshRegion()), (Rect32{0, 0, 80, 100}));
}

TEST_F(RegenerationTest, InvalidAreasOutsideTheWindowAreRefusedTouchingOnesTaken) {
  TRegenerationManager m(TDrawPadDevice{}, Rect16{0, 0, 80, 100});
  m.AddInvalidArea(Rect16{90, 0, 100, 10});
  EXPECT_TRUE(m.IsInvalidAreaEmpty());
  m.AddInvalidArea(Rect16{80, 0, 90, 10});
  EXPECT_FALSE(m.IsInvalidAreaEmpty());
}

TEST_F(RegenerationTest, RegenerationPresentsOnTheWindowAndRunsTheCallbacks) {
  TRegenerationManager m(WindowDevice(), Rect16{0, 0, 80, 100});
  gRegenerationManager = &m;
  static int calls;
  static TDrawPad* seen;
  calls = 0;
  seen = nullptr;
  auto callback = [](TDrawPad* pad) {
    ++calls;
    seen = pad;
  };
  EXPECT_TRUE(AddPresentationCallback(callback));
  EXPECT_FALSE(AddPresentationCallback(callback));
  m.Regenerate(Rect16{10, 10, 20, 30});
  EXPECT_EQ(calls, 1);
  EXPECT_EQ(seen, m.GetWindowPad());
  EXPECT_TRUE(m.RefreshRegion().IsEmpty());
  EXPECT_EQ(surface.image.pixel(15, 15) | 0xff000000, qRgb(255, 0, 0));
  // Outside the presented area the window keeps its pixels.
  EXPECT_EQ(surface.image.pixel(50, 50) | 0xff000000, qRgb(0, 0, 0));
  EXPECT_TRUE(surface.invalid.contains(QRect(10, 10, 20, 10)));
  EXPECT_TRUE(RemovePresentationCallback(callback));
  EXPECT_FALSE(RemovePresentationCallback(callback));
}

TEST_F(RegenerationTest, NothingIsPresentedWhilePartOfTheAreaIsInvalid) {
  TRegenerationManager m(WindowDevice(), Rect16{0, 0, 80, 100});
  m.AddInvalidArea(Rect16{0, 0, 10, 10});
  m.Redraw(Rect16{20, 20, 30, 30});
  m.AddInvalidArea(Rect16{25, 25, 26, 26});
  m.Refresh(Rect16{20, 20, 30, 30});
  EXPECT_EQ(surface.image.pixel(22, 22) | 0xff000000, qRgb(0, 0, 0));
  // The refresh region still lost it; the redraw of the invalid area brings
  // it back.
  EXPECT_TRUE(m.RefreshRegion().IsEmpty());
  m.RegenerateInvalidArea();
  EXPECT_EQ(surface.image.pixel(25, 25) | 0xff000000, qRgb(255, 0, 0));
}

TEST_F(RegenerationTest, TheOverlayIsComposedWithItsOpacity) {
  TRegenerationManager m(TDrawPadDevice{}, Rect16{0, 0, 80, 100});
  m.Redraw(Rect16{0, 0, 80, 100});  // red cache
  TDrawPad* overlay = m.GetOverlayPad();
  ASSERT_NE(overlay, nullptr);
  overlay->SetPen(1, PadColor{0, 0, 255}, kPadWhite, 2, 1);
  overlay->FillRect(Rect16{0, 0, 10, 10});
  struct Case {
    uint8_t opacity;
    bool inUse;
    int red, blue;
  } cases[] = {{100, true, 0, 255}, {50, true, 127, 128}, {0, true, 255, 0}, {100, false, 255, 0}};
  for (const Case& c : cases) {
    m.SetOverlayOpacity(c.opacity);
    if (!c.inUse) HideRegenerationOverlay();
    gRegenerationManager = &m;
    if (!c.inUse) m.HideOverlay();
    ASSERT_TRUE(m.ComposeRect(0, 0, 80, 100));
    const QRgb p = PixelOf(m.GetCompositionPad(), 5, 5);
    EXPECT_NEAR(qRed(p), c.red, 2) << int(c.opacity) << " " << c.inUse;
    EXPECT_NEAR(qBlue(p), c.blue, 2) << int(c.opacity) << " " << c.inUse;
    // Outside the overlay's drawing the cache shows through.
    EXPECT_EQ(PixelOf(m.GetCompositionPad(), 50, 50), qRgb(255, 0, 0));
  }
}

TEST_F(RegenerationTest, ProgressiveRefreshKeepsItsDeadlines) {
  TRegenerationManager m(WindowDevice(), Rect16{0, 0, 80, 100});
  gRegenerationManager = &m;
  const Rect16 window{0, 0, 80, 100};
  // Each presentation takes `gPresentTicks` ticks of the fake clock.
  static int32_t presentTicks;
  auto slow = [](TDrawPad*) { gFakeTicks += presentTicks; };
  m.AddPresentCallback(slow);

  presentTicks = 1;
  m.AddInvalidArea(window);
  m.DoProgressiveRefresh(&window, true, false);  // before the timed refresh started
  EXPECT_FALSE(m.IsInvalidAreaEmpty());
  m.StartTimedProgressiveRefresh();
  EXPECT_EQ(m.ProgressiveDeadline(), 1030);
  gFakeTicks = 1030;
  m.DoProgressiveRefresh(&window, true, false);  // not beyond the deadline
  EXPECT_FALSE(m.IsInvalidAreaEmpty());
  gFakeTicks = 1031;
  m.DoProgressiveRefresh(&window, true, false);
  EXPECT_TRUE(m.IsInvalidAreaEmpty());
  EXPECT_EQ(m.ProgressiveDeadline(), 1032 + 40);  // 1 tick: at least 40

  presentTicks = 16;
  gFakeTicks = 2000;
  m.DoProgressiveRefresh(&window, true, false);
  EXPECT_EQ(m.ProgressiveDeadline(), 2016 + 300);  // 16 ticks: at most 300

  presentTicks = 5;
  gFakeTicks = 3000;
  m.DoProgressiveRefresh(&window, true, false);
  EXPECT_EQ(m.ProgressiveDeadline(), 3005 + 100);

  // Suspended: nothing, also untimed.
  m.SetProgressiveRefreshSuspended(true);
  m.AddInvalidArea(window);
  m.DoProgressiveRefresh(&window, false, false);
  EXPECT_FALSE(m.IsInvalidAreaEmpty());
  m.SetProgressiveRefreshSuspended(false);
  m.EndTimedProgressiveRefresh();
  m.DoProgressiveRefresh(&window, true, false);  // after the end
  EXPECT_FALSE(m.IsInvalidAreaEmpty());
  m.DoProgressiveRefresh(&window, false, false);  // untimed runs every time
  EXPECT_TRUE(m.IsInvalidAreaEmpty());
}

TEST_F(RegenerationTest, ResizingInvalidatesExactlyTheUncoveredStrip) {
  TRegenerationManager m(TDrawPadDevice{}, Rect16{0, 0, 80, 100});
  m.Regenerate(Rect16{0, 0, 80, 100});
  gRedrawColor = PadColor{0, 255, 0};
  m.ResizeTheDrawing(Rect16{0, 0, 80, 150});
  EXPECT_EQ(BoundsOf(m.InvalidRegion()), (Rect32{0, 100, 80, 150}));
  EXPECT_EQ(m.InvalidRegion().Rects().size(), 1u);
  EXPECT_EQ(BoundsOf(m.RefreshRegion()), (Rect32{0, 0, 80, 150}));
  // What stays in the window keeps its drawing.
  EXPECT_EQ(PixelOf(m.GetCachePad(), 50, 40), qRgb(255, 0, 0));
  m.RedrawInvalidArea();
  ASSERT_EQ(gRedrawn.size(), 2u);
  EXPECT_EQ(gRedrawn[1], (Rect16{0, 100, 80, 150}));
  EXPECT_EQ(PixelOf(m.GetCachePad(), 120, 40), qRgb(0, 255, 0));
}

TEST_F(RegenerationTest, AManagerWithoutItsPadsDrawsNothing) {
  TDrawPadBackEnds saved = DrawPadBackEnds();
  DrawPadBackEnds().newOffscreen = nullptr;
  {
    TRegenerationManager m(WindowDevice(), Rect16{0, 0, 80, 100});
    DrawPadBackEnds() = saved;
    EXPECT_FALSE(m.CanDraw());
    EXPECT_EQ(m.GetCachePad(), nullptr);
    m.AddInvalidArea(Rect16{0, 0, 10, 10});
    m.Regenerate(Rect16{0, 0, 80, 100});
    m.RegenerateInvalidArea();
    m.ResizeTheDrawing(Rect16{0, 0, 90, 120});
    m.RecreateCachePad();  // the factory works again: the cache comes back
    EXPECT_NE(m.GetCachePad(), nullptr);
    EXPECT_FALSE(m.CanDraw());
    m.Regenerate(Rect16{0, 0, 80, 100});
    EXPECT_TRUE(gRedrawn.empty());
    EXPECT_EQ(surface.image.pixel(5, 5) | 0xff000000, qRgb(0, 0, 0));
  }
  DrawPadBackEnds() = saved;
}

TEST_F(RegenerationTest, TheFocusStackRecordsNineteenLevels) {
  auto pad = std::unique_ptr<TDrawPad>(NewDrawPad(Rect32{0, 0, 10, 10}, 32, true, kPadKindGDI));
  gDrawPad = pad.get();
  TDrawPadFocusStack& s = DrawPadFocusStack();
  ASSERT_FALSE(s.IsNested());
  EXPECT_TRUE(s.PushFocus());
  EXPECT_TRUE(pad->IsFocused());
  for (int i = 1; i < 20; ++i) EXPECT_FALSE(s.PushFocus());
  EXPECT_EQ(s.TopIndex(), 19);
  EXPECT_EQ(s.FocusDepth(), 20);
  // An unfocus level inside releases; the focus level pushed in it acquires.
  for (int i = 0; i < 19; ++i) EXPECT_FALSE(s.PopFocus());
  EXPECT_EQ(s.TopIndex(), 0);
  EXPECT_TRUE(pad->IsFocused());
  EXPECT_TRUE(s.PopFocus());  // the twentieth pop releases
  EXPECT_FALSE(pad->IsFocused());
  EXPECT_EQ(s.FocusDepth(), 0);

  s.PushFocus();
  EXPECT_TRUE(s.PushUnfocus());
  EXPECT_FALSE(pad->IsFocused());
  EXPECT_TRUE(s.PushFocus());
  EXPECT_TRUE(pad->IsFocused());
  EXPECT_TRUE(s.PopFocus());
  EXPECT_FALSE(pad->IsFocused());
  EXPECT_TRUE(s.PopUnfocus());
  EXPECT_TRUE(pad->IsFocused());
  s.PopFocus();
  EXPECT_FALSE(s.IsNested());
  gDrawPad = nullptr;
}

TEST_F(RegenerationTest, InvalidationReachesTheCurrentManagerUnlessBlocked) {
  TRegenerationManager m(WindowDevice(), Rect16{0, 0, 80, 100});
  gRegenerationManager = &m;
  {
    TInvalidationBlocker blocker;
    InvalidateDrawingArea(Rect16{10, 10, 20, 20}, 0);
    EXPECT_TRUE(m.IsInvalidAreaEmpty());
    EXPECT_TRUE(surface.invalid.isEmpty());
  }
  InvalidateDrawingArea(Rect16{10, 10, 20, 20}, 0);
  EXPECT_EQ(BoundsOf(m.InvalidRegion()), (Rect32{10, 10, 20, 20}));
  EXPECT_TRUE(surface.invalid.contains(QRect(10, 10, 10, 10)));
  gNurbsPointEditorWidens = true;
  InvalidateDrawingArea(Rect16{30, 30, 40, 40}, 0);
  gNurbsPointEditorWidens = false;
  EXPECT_EQ(BoundsOf(m.InvalidRegion()), (Rect32{-30, -30, 100, 100}));
}

TEST_F(RegenerationTest, InteractiveFramesDrawOnTheWindowAndEndWithTheOverlays) {
  TRegenerationManager m(WindowDevice(), Rect16{0, 0, 80, 100});
  gRegenerationManager = &m;
  TDrawPad* before = reinterpret_cast<TDrawPad*>(&m);  // any marker value
  gDrawPad = before;
  m.EndInteractivePresentation();  // without a begun frame: nothing
  EXPECT_EQ(gDrawPad, before);
  static int overlays;
  overlays = 0;
  m.AddPresentCallback([](TDrawPad*) { ++overlays; });
  ASSERT_TRUE(m.BeginInteractivePresentation());
  EXPECT_EQ(gDrawPad, m.GetWindowPad());
  EXPECT_TRUE(gInteractivePresentationBegun);
  gDrawPad->SetTransferMode(0);
  gDrawPad->SetPen(1, PadColor{0, 0, 255}, kPadWhite, 2, 1);
  gDrawPad->FillRect(Rect16{0, 0, 10, 10});
  m.EndInteractivePresentation();
  EXPECT_EQ(gDrawPad, before);
  EXPECT_FALSE(gInteractivePresentationBegun);
  EXPECT_EQ(overlays, 1);
  EXPECT_EQ(surface.image.pixel(5, 5) | 0xff000000, qRgb(0, 0, 255));
  EXPECT_EQ(surface.image.pixel(50, 50) | 0xff000000, qRgb(255, 255, 255));  // the frame starts cleared
  gDrawPad = nullptr;
  TRegenerationManager windowless(TDrawPadDevice{}, Rect16{0, 0, 80, 100});
  EXPECT_FALSE(windowless.BeginInteractivePresentation());
}

TEST_F(RegenerationTest, TheImageOverlayIsPresentedAtItsPlacement) {
  TRegenerationManager m(WindowDevice(), Rect16{0, 0, 80, 100});
  gRegenerationManager = &m;
  std::vector<uint32_t> green(4 * 4, 0xFF00FF00);
  TPresentationImageOverlay& overlay = m.ImageOverlay();
  ASSERT_TRUE(overlay.SetImage(0, 0, 4, 4, green.data(), 32, 16));
  ASSERT_NE(overlay.ImagePad(), nullptr);
  overlay.SetPlacement(20, 10, 100);
  m.Regenerate(Rect16{0, 0, 80, 100});
  EXPECT_EQ(surface.image.pixel(21, 11) | 0xff000000, qRgb(0, 255, 0));
  EXPECT_EQ(surface.image.pixel(2, 2) | 0xff000000, qRgb(255, 0, 0));
  EXPECT_FALSE(overlay.NeedsRebuild());
  // An empty rectangle clears it, and it is presented no more.
  EXPECT_FALSE(overlay.SetImage(0, 0, 0, 0, nullptr, 32, 0));
  EXPECT_EQ(overlay.ImagePad(), nullptr);
  m.Regenerate(Rect16{0, 0, 80, 100});
  EXPECT_EQ(surface.image.pixel(21, 11) | 0xff000000, qRgb(255, 0, 0));
}

TEST(RedrawContextState, ACopyIsCurrentForTheScope) {
  TRedrawContext context(nullptr);
  context.SetMode(11, true);
  TRedrawContext* saved = gRedrawContext;
  gRedrawContext = &context;
  {
    TRedrawContextState state;
    ASSERT_NE(gRedrawContext, &context);
    EXPECT_TRUE(gRedrawContext->IsInMode(11));
    gRedrawContext->SetMode(19, true);
  }
  EXPECT_EQ(gRedrawContext, &context);
  EXPECT_FALSE(context.IsInMode(19));
  gRedrawContext = nullptr;
  {
    TRedrawContextState none;
    EXPECT_EQ(gRedrawContext, nullptr);
  }
  gRedrawContext = saved;
}

TEST_F(RegenerationTest, TheWorldToViewTransformFollowsTheMapping) {
  gCurrentLayerViewRecord.fValues[0] = 2;
  gCurrentLayerViewRecord.fValues[1] = 30;
  gCurrentLayerViewRecord.fValues[2] = 40;
  TransformMatrix t;
  GetWorldToViewTransform(&t);
  EXPECT_EQ(t.m[0], 2);
  EXPECT_EQ(t.m[4], -2);
  EXPECT_EQ(t.m[8], 1);
  EXPECT_EQ(t.m[9], 30);
  EXPECT_EQ(t.m[10], 40);
  gCurrentLayerViewRecord = LayerViewRecord();
}

// ---------------------------------------------------------------------------
// Blits

TEST(RasterPadBlits, EachTransferModeWithWhiteTransparency) {
  RegisterRasterDrawPads();
  // Two pixels: white and dark blue (blue, green, red, x).
  const uint8_t bits[8] = {255, 255, 255, 0, 128, 0, 0, 0};
  const QRgb grey = qRgb(0x60, 0x60, 0x60);
  struct Case {
    int16_t mode;
    QRgb first, second;
  } cases[] = {
      {0, qRgb(255, 255, 255), qRgb(0, 0, 128)},
      {1, qRgb(255, 255, 255), qRgb(0, 0, 128)},
      {2, grey, qRgb(0, 0, 0)},                           // AND
      {7, qRgb(0x9f, 0x9f, 0x9f), qRgb(0x60, 0x60, 0xe0)},  // XOR
      {5, qRgb(0, 0, 0), qRgb(255, 255, 127)},            // NOT source
      {8, grey, qRgb(0, 0, 128)},                         // white is transparent
  };
  for (const Case& c : cases) {
    auto pad = std::unique_ptr<TDrawPadGDI>(
        static_cast<TDrawPadGDI*>(NewDrawPad(Rect32{0, 0, 4, 4}, 32, true, kPadKindGDI)));
    pad->SetPen(1, PadColor{0x60, 0x60, 0x60}, kPadWhite, 2, 1);
    pad->FillRect(Rect16{0, 0, 4, 4});
    EXPECT_TRUE(pad->BlitBits(bits, 32, 2, 1, 8, nullptr, 0, Rect32{0, 0, 1, 2}, Rect32{1, 1, 2, 3}, 0, c.mode, false));
    EXPECT_EQ(pad->Image()->pixel(1, 1) | 0xff000000, c.first) << c.mode;
    EXPECT_EQ(pad->Image()->pixel(2, 1) | 0xff000000, c.second) << c.mode;
    EXPECT_EQ(pad->Image()->pixel(0, 0) | 0xff000000, grey) << c.mode;
  }
}

TEST(RasterPadBlits, BadImagesAreRefused) {
  RegisterRasterDrawPads();
  auto pad = std::unique_ptr<TDrawPad>(NewDrawPad(Rect32{0, 0, 4, 4}, 32, true, kPadKindGDI));
  const uint8_t bits[8] = {};
  const Rect32 src{0, 0, 1, 2}, dst{0, 0, 1, 2};
  EXPECT_FALSE(pad->BlitBits(bits, 32, 2, 1, 4, nullptr, 0, src, dst, 0, 0, false));   // rows too short
  EXPECT_FALSE(pad->BlitBits(bits, 8, 2, 1, 8, nullptr, 0, src, dst, 0, 0, false));    // no colour table
  EXPECT_FALSE(pad->BlitBits(bits, 32, 2, 1, 8, nullptr, 0, src, dst, 0, 11, false));  // no such mode
  EXPECT_FALSE(pad->BlitBits(bits, 32, 2, 1, 8, nullptr, 0, Rect32{}, dst, 0, 0, false));
  EXPECT_FALSE(pad->BlitBits(bits, 12, 2, 1, 8, nullptr, 0, src, dst, 0, 0, false));
  const TColorTableEntry table[2] = {{65535, 65535, 65535}, {0, 0, 0}};
  const uint8_t mono[4] = {0x40, 0, 0, 0};  // second pixel ink
  EXPECT_TRUE(pad->BlitBits(mono, 1, 2, 1, 4, table, 2, src, dst, 0, 0, false));
}

TEST(RasterPadBlits, PixelsCopyOutIntoBuffersOfEachDepth) {
  RegisterRasterDrawPads();
  auto pad = std::unique_ptr<TDrawPad>(NewDrawPad(Rect32{0, 0, 4, 4}, 32, true, kPadKindGDI));
  pad->SetPen(1, PadColor{255, 0, 0}, kPadWhite, 2, 1);
  pad->FillRect(Rect16{0, 0, 1, 1});
  uint8_t out32[16] = {};
  ASSERT_TRUE(pad->CopyBitsOut(out32, 32, 2, 2, 8, 0, 0, 0, 0));
  EXPECT_EQ(out32[2], 255);
  EXPECT_EQ(out32[0], 0);
  EXPECT_EQ(out32[4], 255);  // white beside it
  uint8_t out24[12] = {};
  ASSERT_TRUE(pad->CopyBitsOut(out24, 24, 2, 2, 6, 0, 0, 0, 0));
  EXPECT_EQ(out24[2], 255);
  uint8_t out1[8] = {};
  ASSERT_TRUE(pad->CopyBitsOut(out1, 1, 2, 2, 4, 0, 0, 0, 0));
  EXPECT_EQ(out1[0], 0x80);  // ink is 1
  EXPECT_EQ(out1[4], 0x00);
  uint8_t out8[8] = {};
  EXPECT_FALSE(pad->CopyBitsOut(out8, 8, 2, 2, 4, 0, 0, 0, 0));
  EXPECT_FALSE(pad->CopyBitsOut(out1, 1, 2, 2, 8, 0, 0, 0, 0));  // 1-bit rows are 32-bit aligned
  EXPECT_FALSE(pad->CopyBitsOut(out32, 32, 2, 2, 4, 0, 0, 0, 0));
}

}  // namespace
