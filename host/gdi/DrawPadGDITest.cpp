#include "host/gdi/DrawPadGDI.h"

#include "drawing/drawpad/DrawPadFactory.h"
#include "drawing/drawpad/DrawPadSavers.h"
#include "drawing/drawpad/StandardPatterns.h"
#include "foundation/platform/ResourceFiles.h"
#include "host/gdi/Images.h"
#include "host/gdi/PadWindowSurface.h"
#include "host/toolbox/MemoryManager.h"
#include "host/toolbox/ResourceManager.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace {

constexpr PadColor kRed{255, 0, 0};

// An off-screen pad over the draw rectangle (10, 10, 30, 40): image pixel
// (x, y) is device point (h = x + 10, v = y + 10).
std::unique_ptr<TDrawPadGDI> SmallPad(bool argb = false) {
  return std::make_unique<TDrawPadGDI>(Rect32{10, 10, 30, 40}, 32, true, argb);
}

QRgb Pixel(TDrawPadGDI& pad, int x, int y) { return pad.Image()->pixel(x, y) & 0xffffff; }

// The image as text, one character a pixel: '#' black, '.' white, '?' other.
std::string Picture(TDrawPadGDI& pad, int x0, int y0, int x1, int y1) {
  std::string s;
  for (int y = y0; y < y1; ++y) {
    for (int x = x0; x < x1; ++x) {
      QRgb p = Pixel(pad, x, y);
      s += p == 0 ? '#' : p == 0xffffff ? '.' : '?';
    }
    s += '\n';
  }
  return s;
}

TEST(DrawPadGDI, FillsCoverTheInsideAndFramesRunAlongTheEdges) {
  auto pad = SmallPad();
  pad->SetPen(1, kPadBlack, kPadWhite, 2, 1);
  pad->FillRect({12, 12, 15, 15});
  pad->FrameRect({12, 20, 15, 24});
  EXPECT_EQ(Picture(*pad, 0, 0, 16, 7),
            "................\n"
            "................\n"
            "..###.....#####.\n"
            "..###.....#...#.\n"
            "..###.....#...#.\n"
            "..........#####.\n"
            "................\n");
}

TEST(DrawPadGDI, IconsArePlacedByTheirAlignmentAndGreyedWhenDisabled) {
  QImage red(2, 2, QImage::Format_ARGB32);
  red.fill(QColor(255, 0, 0));
  TIconHandle icon = NewIconFromImage(red);
  ASSERT_NE(icon, nullptr);
  struct Case {
    int16_t flags, value;
    int x, y;  // the icon's top-left image pixel
  } cases[] = {{2 | 8, 0, 2, 2}, {3 | 12, 0, 8, 8}, {1 | 4, 0, 5, 5}, {0, 15, 5, 5}};
  for (const Case& c : cases) {
    auto pad = SmallPad();
    pad->DPDrawIcon(icon, Rect16{12, 12, 20, 20}, c.flags, c.value, false);
    EXPECT_EQ(Pixel(*pad, c.x, c.y), 0xff0000u) << c.flags;
    EXPECT_EQ(Pixel(*pad, c.x + 1, c.y + 1), 0xff0000u) << c.flags;
    EXPECT_EQ(Pixel(*pad, c.x + 2, c.y + 2), 0xffffffu) << c.flags;
  }
  auto pad = SmallPad();
  pad->DPDrawIcon(icon, Rect16{12, 12, 20, 20}, 2 | 8, 0, true);
  const QRgb disabled = Pixel(*pad, 2, 2);
  EXPECT_EQ(qRed(disabled), qGreen(disabled)) << "grey";
  EXPECT_NE(disabled, 0xffffffu);
  pad = SmallPad();
  pad->DPDrawIcon(icon, Rect16{12, 12, 12, 20}, 2 | 8, 0, false);
  pad->DPDrawIcon(nullptr, Rect16{12, 12, 20, 20}, 2 | 8, 0, false);
  EXPECT_EQ(Pixel(*pad, 2, 2), 0xffffffu) << "nothing for an empty rectangle or no icon";
  delete icon;
}

TEST(DrawPadGDI, HiddenAndInvisiblePensDrawNothing) {
  auto pad = SmallPad();
  pad->SetPen(1, kPadBlack, kPadWhite, 0, 1);  // invisible: a zero-width pen
  pad->FrameRect({12, 12, 20, 20});
  pad->DPMoveTo(10, 10);
  pad->DPLineTo(30, 20);
  pad->SetPen(1, kPadBlack, kPadWhite, 2, 1);
  pad->HidePen();
  pad->DPMoveTo(10, 10);
  pad->DPLineTo(30, 20);
  pad->ShowPen();
  for (int y = 0; y < 20; ++y)
    for (int x = 0; x < 30; ++x) ASSERT_EQ(Pixel(*pad, x, y), 0xffffffu) << x << "," << y;
  pad->DPMoveTo(10, 10);
  pad->DPLineTo(30, 20);
  EXPECT_EQ(Pixel(*pad, 0, 0), 0u);
  EXPECT_EQ(Pixel(*pad, 20, 10), 0u);
}

TEST(DrawPadGDI, TransferModesAreRasterOperations) {
  struct Case {
    int16_t mode;
    QRgb result;  // black drawn on grey 0x808080
  };
  const Case cases[] = {
      {0, 0x000000}, {1, 0x000000}, {2, 0x7f7f7f}, {3, 0xffffff},
      {4, 0xffffff}, {5, 0x808080}, {6, 0x808080}, {7, 0x808080},
  };
  for (const Case& c : cases) {
    auto pad = SmallPad();
    pad->SetPen(1, {128, 128, 128}, kPadWhite, 2, 1);
    pad->FillRect({10, 10, 30, 40});
    pad->SetPen(1, kPadBlack, kPadWhite, 2, 1);
    pad->SetTransferMode(c.mode);
    pad->FillRect({12, 12, 14, 14});
    EXPECT_EQ(Pixel(*pad, 2, 2), c.result) << c.mode;
    EXPECT_EQ(Pixel(*pad, 5, 5), 0x808080u) << c.mode;
  }
}

TEST(DrawPadGDI, NotXorDrawnTwiceGoesAway) {
  auto pad = SmallPad();
  pad->SetTransferMode(2);
  for (int i = 0; i < 2; ++i) {
    pad->FrameOval({12, 12, 28, 30});
    pad->DPMoveTo(10, 10);
    pad->DPLineTo(35, 25);
  }
  for (int y = 0; y < 20; ++y)
    for (int x = 0; x < 30; ++x) ASSERT_EQ(Pixel(*pad, x, y), 0xffffffu) << x << "," << y;
}

class PatternResources : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string path = std::string(PLANORA_BINARY_DIR) + "/app/PlanoraImages.ziv";
    ref_ = OpenResourceFile(TFileIdentifier(path.c_str()), fsRdPerm);
    ASSERT_NE(ref_, -1) << path;
    ResetStandardPatterns();
  }
  void TearDown() override {
    ResetStandardPatterns();
    if (ref_ != -1) CloseResourceFile(ref_);
  }
  short ref_ = -1;
};

TEST_F(PatternResources, PatternsPaintForegroundInkOnTheBackground) {
  Pattern8 checker;
  ASSERT_TRUE(GetStandardPattern(4, &checker));
  EXPECT_EQ(checker.rows[0], 0xaa);
  auto pad = SmallPad();
  pad->SetPen(1, kRed, kPadWhite, 4, 1);
  pad->FillRect({10, 10, 18, 18});
  // The pattern is anchored to the image, ink where a bit is set.
  for (int y = 0; y < 8; ++y)
    for (int x = 0; x < 8; ++x) {
      bool ink = checker.rows[y] & (0x80 >> x);
      EXPECT_EQ(Pixel(*pad, x, y), ink ? 0xff0000u : 0xffffffu) << x << "," << y;
    }
}

TEST_F(PatternResources, ThePadsOwnPatternsBelongToThePad) {
  auto a = SmallPad(), b = SmallPad();
  Pattern8 stripes{{0xff, 0, 0xff, 0, 0xff, 0, 0xff, 0}};
  Pattern8 before20, after20, b40;
  a->GetPattern(20, &before20);
  EXPECT_TRUE(a->SetPattern(20, stripes));  // shared: left as it is
  a->GetPattern(20, &after20);
  EXPECT_EQ(before20, after20);
  EXPECT_TRUE(a->SetPattern(40, stripes));
  b->GetPattern(40, &b40);
  EXPECT_NE(b40, stripes);
  Pattern8 own;
  ASSERT_TRUE(a->GetPattern(72, &own));
  EXPECT_EQ(own, Pattern8{});
  EXPECT_FALSE(a->GetPattern(0, &own));
  EXPECT_FALSE(a->GetPattern(73, &own));
  a->SetPenPat(stripes);
  a->SetPenFgColor(kPadBlack);
  a->FillRect({10, 10, 14, 14});
  EXPECT_EQ(Picture(*a, 0, 0, 4, 3), "####\n....\n####\n");
}

TEST(DrawPadGDI, ClipsLimitDrawing) {
  auto pad = SmallPad();
  pad->SetPen(1, kPadBlack, kPadWhite, 2, 1);
  Rect16 clip{12, 12, 14, 20};
  pad->SetClipRect(&clip);
  pad->PushClip();
  pad->IntersectClipRect({10, 10, 30, 16}, false);
  pad->FillRect({10, 10, 30, 40});
  pad->PopClip();
  pad->FillRect({13, 10, 14, 40});
  EXPECT_EQ(Picture(*pad, 0, 0, 12, 5),
            "............\n"
            "............\n"
            "..####......\n"
            "..########..\n"
            "............\n");
  Rect32 bounds;
  ASSERT_TRUE(pad->GetClipBounds(&bounds));
  EXPECT_EQ(bounds, (Rect32{12, 12, 14, 20}));
  pad->SetClipRect(nullptr);
  pad->IntersectClipOval({10, 10, 30, 30}, true);
  pad->FillRect({10, 10, 30, 40});
  EXPECT_EQ(Pixel(*pad, 0, 0), 0xffffffu);  // outside the oval
  EXPECT_EQ(Pixel(*pad, 10, 10), 0u);
  EXPECT_EQ(Pixel(*pad, 25, 10), 0xffffffu);
}

TEST(DrawPadGDI, ClipRulesOfTheRasterPad) {
  auto pad = SmallPad();
  Rect32 b;
  ASSERT_TRUE(pad->IntersectClipRect({10, 10, 20, 20}, true));  // inclusive: 21, 21
  pad->GetClipBounds(&b);
  EXPECT_EQ(b, (Rect32{10, 10, 21, 21}));
  EXPECT_FALSE(pad->IntersectClipRect({25, 25, 28, 28}, false));  // disjoint: kept
  pad->GetClipBounds(&b);
  EXPECT_EQ(b, (Rect32{10, 10, 21, 21}));
  ASSERT_TRUE(pad->IntersectClipRoundRect({12, 12, 18, 18}, 1, 20, false));  // too small to round
  pad->GetClipBounds(&b);
  EXPECT_EQ(b, (Rect32{12, 12, 18, 18}));
  EXPECT_FALSE(pad->IntersectClipPie({10, 10, 20, 20}, {10, 15}, {15, 20}, false));
  TRegion empty;
  ASSERT_TRUE(pad->SetClipRgn(&empty));  // counts as none: the draw rectangle
  pad->GetClipBounds(&b);
  EXPECT_EQ(b, (Rect32{10, 10, 30, 40}));
}

TEST(DrawPadGDI, ScrollingMovesPixelsAndPaintsWhatItUncovers) {
  TDrawPadGDI pad(Rect32{0, 0, 100, 100}, 32, true, false);
  pad.SetPen(1, kPadBlack, kPadWhite, 2, 1);
  pad.FillRect({0, 0, 10, 100});  // a black band on rows 0..9
  pad.SetCanvasColor(kRed);
  TRegion uncovered;
  pad.ScrollRect({0, 0, 100, 100}, 0, 30, &uncovered);
  Rect32 b;
  uncovered.GetBounds(&b);
  EXPECT_EQ(b, (Rect32{0, 0, 30, 100}));
  EXPECT_EQ(Pixel(pad, 50, 0), 0xff0000u);   // uncovered: the canvas colour
  EXPECT_EQ(Pixel(pad, 50, 29), 0xff0000u);
  EXPECT_EQ(Pixel(pad, 50, 30), 0u);         // the band, 30 rows lower
  EXPECT_EQ(Pixel(pad, 50, 39), 0u);
  EXPECT_EQ(Pixel(pad, 50, 40), 0xffffffu);
  pad.ScrollRect({0, 0, 100, 100}, -150, 0, &uncovered);  // nothing of it is left
  uncovered.GetBounds(&b);
  EXPECT_EQ(b, (Rect32{0, 0, 100, 100}));
  EXPECT_EQ(Pixel(pad, 50, 35), 0xff0000u);
}

TEST(DrawPadGDI, ErasingInvertingAndRegions) {
  auto pad = SmallPad();
  pad->SetPen(1, kPadBlack, kPadWhite, 2, 1);
  pad->SetTransferMode(6);  // erasing ignores the transfer mode
  pad->d_InvertRect({10, 10, 14, 14});
  pad->SetCanvasColor(kRed);
  pad->d_EraseOval({10, 10, 14, 14});
  EXPECT_EQ(Pixel(*pad, 2, 2), 0xff0000u);  // the oval's middle: the canvas
  EXPECT_EQ(Pixel(*pad, 0, 0), 0u);         // the corner stays inverted
  EXPECT_EQ(Pixel(*pad, 5, 5), 0xffffffu);
  pad->SetTransferMode(0);
  TRegion square;
  square.SetRect(20, 10, 26, 16);  // left, top, right, bottom
  pad->d_FrameRgn(square);
  EXPECT_EQ(Picture(*pad, 10, 0, 16, 6), "######\n#....#\n#....#\n#....#\n#....#\n######\n");
  pad->EraseRgn(square);
  EXPECT_EQ(Pixel(*pad, 10, 0), 0xff0000u);
  pad->d_FillRgn(square);
  EXPECT_EQ(Pixel(*pad, 12, 2), 0u);
  pad->d_InvertRgn(square);
  EXPECT_EQ(Pixel(*pad, 12, 2), 0xffffffu);
}

TEST(DrawPadGDI, ClipSaverRestoresTheRasterClip) {
  auto pad = SmallPad();
  pad->SetPen(1, kPadBlack, kPadWhite, 2, 1);
  {
    TDrawPadClipSaver saver(pad.get());
    Rect16 clip{10, 10, 11, 11};
    pad->SetClipRect(&clip);
  }
  pad->FillRect({10, 10, 30, 40});
  EXPECT_EQ(Pixel(*pad, 29, 19), 0u);
}

TEST(DrawPadGDI, PiesAndPolygons) {
  auto pad = SmallPad();
  pad->SetPen(1, kPadBlack, kPadWhite, 2, 1);
  // From three o'clock counter-clockwise to twelve: the top-right quarter.
  pad->FillPie({10, 10, 30, 30}, {20, 30}, {10, 20});
  EXPECT_EQ(Pixel(*pad, 15, 5), 0u);
  EXPECT_EQ(Pixel(*pad, 5, 5), 0xffffffu);
  EXPECT_EQ(Pixel(*pad, 15, 15), 0xffffffu);

  auto pad2 = SmallPad();
  pad2->SetPen(1, kPadBlack, kPadWhite, 2, 1);
  const Point16 two[] = {{10, 10}, {20, 20}};
  PolyHandle line = NewPolyFromPoints(two, 2);
  pad2->FillPoly(line);  // too few points to fill
  EXPECT_EQ(Pixel(*pad2, 5, 5), 0xffffffu);
  DisposeHandle(line);
  TKVPoly square;
  square.points = {{12, 12}, {12, 16}, {16, 16}, {16, 12}};
  pad2->FillPoly(square);
  EXPECT_EQ(Picture(*pad2, 1, 1, 7, 7), "......\n.####.\n.####.\n.####.\n.####.\n......\n");
}

TEST(DrawPadGDI, DashedLinesLeaveGaps) {
  auto pad = SmallPad();
  pad->SetPen(1, kPadBlack, kPadWhite, 2, 1);
  const int32_t dashes[] = {4, 2};
  int32_t index = 0;
  double consumed = 0;
  pad->FrameDashedLine({12, 10}, {12, 30}, dashes, 2, &index, &consumed, false);
  EXPECT_EQ(Picture(*pad, 0, 2, 21, 3), "#####.#####.#####.###\n");
}

TEST(DrawPadGDI, OffscreenDrawRectangleMakesANewImage) {
  auto pad = SmallPad();
  ASSERT_TRUE(pad->SetDrawRect({0, 0, 50, 60}));
  EXPECT_EQ(pad->Image()->width(), 60);
  EXPECT_EQ(pad->Image()->height(), 50);
  void* bits = nullptr;
  int32_t depth, width, height, rowBytes;
  ASSERT_TRUE(pad->GetOffscreenBits(&bits, &depth, &width, &height, &rowBytes));
  EXPECT_EQ(depth, 32);
  EXPECT_EQ(width, 60);
  EXPECT_EQ(rowBytes, 240);
}

TEST(DrawPadGDI, ArgbPadsClearToTransparentAndTakeOpacity) {
  auto pad = SmallPad(true);
  EXPECT_TRUE(pad->SupportsFeature(kPadFeatureOpacity));
  EXPECT_TRUE(pad->ClearToTransparent());
  EXPECT_EQ(qAlpha(pad->Image()->pixel(0, 0)), 0);
  pad->SetPen(1, kPadBlack, kPadWhite, 2, 1);
  pad->SetPenFillOpacity(100, 50);
  pad->FillRect({10, 10, 20, 20});
  EXPECT_NEAR(qAlpha(pad->Image()->pixel(2, 2)), 128, 1);
  auto plain = SmallPad();
  EXPECT_FALSE(plain->SupportsFeature(kPadFeatureOpacity));
  EXPECT_FALSE(plain->ClearToTransparent());
}

class FakeSurface : public TPadWindowSurface {
 public:
  QImage* SurfaceImage() override { return &image; }
  QRect ScreenRect() const override { return QRect(100, 50, 40, 30); }
  void InvalidateArea(const QRegion& area, bool) override { invalid += area; }
  void ValidateArea(const QRegion& area) override { invalid -= area; }
  QImage image{40, 30, QImage::Format_RGB32};
  QRegion invalid;
};

TEST(DrawPadGDI, WindowPadsDrawIntoTheSurfaceAndAskForRepaints) {
  FakeSurface surface;
  surface.image.fill(Qt::white);
  TDrawPadDevice device;
  device.kind = kPadKindWindow;
  device.handle = reinterpret_cast<uintptr_t>(static_cast<TPadWindowSurface*>(&surface));
  TDrawPadGDI pad(device);
  ASSERT_TRUE(pad.IsValid());
  Rect32 r;
  pad.GetDrawRect(&r);
  EXPECT_EQ(r, (Rect32{50, 100, 80, 140}));
  pad.SetPen(1, kPadBlack, kPadWhite, 2, 1);
  pad.FillRect({52, 102, 54, 104});
  pad.InvalidateArea(Rect16{52, 102, 54, 104}, false);
  EXPECT_EQ(surface.invalid, QRegion(2, 2, 2, 2));
  EXPECT_EQ(surface.image.pixel(2, 2) & 0xffffff, 0u);
  // The view resizes its image and the pad's rectangle becomes the client's.
  pad.FlushDeviceState();
  surface.image = QImage(60, 50, QImage::Format_RGB32);
  surface.image.fill(Qt::white);
  ASSERT_TRUE(pad.SetDrawRect({0, 0, 50, 60}));
  pad.FillRect({40, 50, 42, 52});
  pad.FlushDeviceState();
  EXPECT_EQ(surface.image.pixel(50, 40) & 0xffffff, 0u);
}

TEST(DrawPadGDI, PrinterPagesTakeThePrinterScale) {
  TDrawPadDevice device;
  device.kind = kPadKindPrinter;
  device.printer[0] = 200;  // the page image, in pixels
  device.printer[1] = 150;
  TDrawPadGDI pad(device);
  ASSERT_TRUE(pad.IsValid());
  EXPECT_EQ(pad.Image()->size(), QSize(200, 150));
  Rect32 r;
  pad.GetDrawRect(&r);
  EXPECT_EQ(r, (Rect32{0, 0, 32767, 32767}));
  pad.SetPrinterScale(50);
  pad.SetPen(1, kPadBlack, kPadWhite, 2, 1);
  pad.FillRect({0, 0, 100, 100});
  EXPECT_EQ(Pixel(pad, 49, 49), 0u);
  EXPECT_EQ(Pixel(pad, 50, 50), 0xffffffu);
  Rect16 clip{0, 0, 100, 100};
  pad.SetClipRect(&clip);
  TRegion back;
  pad.GetClipRgn(&back);  // reported in the pad's own units
  Rect32 b;
  back.GetBounds(&b);
  EXPECT_EQ(b, (Rect32{0, 0, 100, 100}));
  pad.SetClipRect(nullptr);
  pad.SetPrinterScale(20);
  pad.FillRect({500, 500, 501, 501});  // still 2 x 2 pixels at (100, 100)
  EXPECT_EQ(Picture(pad, 99, 99, 103, 103), "....\n.##.\n.##.\n....\n");
  pad.SetCanvasColor(kRed);
  pad.SetPrinterScale(50);
  pad.EraseRect({0, 0, 100, 100});  // the unscaled rectangle
  EXPECT_EQ(Pixel(pad, 99, 99), 0xff0000u);
}

TEST(DrawPadGDI, TheFactoryMakesRasterPadsOnceRegistered) {
  TDrawPadBackEnds saved = DrawPadBackEnds();
  RegisterRasterDrawPads();
  std::unique_ptr<TDrawPad> plain(NewDrawPad({0, 0, 10, 10}, 32, true, 3));
  std::unique_ptr<TDrawPad> argb(NewDrawPad({0, 0, 10, 10}, 32, true, 4));
  std::unique_ptr<TDrawPad> printer(NewPrinterDrawPad({}, 0));
  std::unique_ptr<TDrawPad> picture(NewXPictureDrawPad({}, 0));
  ASSERT_TRUE(plain && argb && printer && picture);
  EXPECT_TRUE(plain->IsValid());
  EXPECT_FALSE(plain->SupportsFeature(kPadFeatureAntiAliasing));
  EXPECT_TRUE(argb->SupportsFeature(kPadFeatureAntiAliasing));
  EXPECT_EQ(printer->Kind(), kPadKindPrinter);
  EXPECT_TRUE(printer->IsValid());
  EXPECT_FALSE(picture->IsValid());
  EXPECT_EQ(NewPrinterDrawPad({}, 4), nullptr);
  DrawPadBackEnds() = saved;
}

}  // namespace
