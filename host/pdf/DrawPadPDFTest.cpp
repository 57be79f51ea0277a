#include "host/pdf/DrawPadPDF.h"

#include "host/gdi/DrawPadGDI.h"
#include "host/pdf/testing/PDFTestTools.h"
#include "host/toolbox/MemoryManager.h"

#include <gtest/gtest.h>

#include <QImage>

#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <numbers>
#include <string>

namespace {

namespace fs = std::filesystem;

constexpr PadColor kRed{255, 0, 0};

using pdftest::FileTarget;
using pdftest::NewPDFPad;
using pdftest::TempFolder;
using pdftest::RunTool;

// One drawing of every shape kind, with dashes and clips, in solid colours.
void DrawSample(TDrawPad* pad) {
  pad->SetPen(1, kPadBlack, kPadWhite, 2, 1);
  pad->FillRect({10, 10, 40, 60});
  pad->FrameRect({10, 70, 40, 120});
  pad->SetPen(1, kRed, kPadWhite, 2, 1);
  pad->FillOval({50, 10, 90, 70});
  pad->SetPen(3, kPadBlack, kPadWhite, 2, 1);
  pad->FrameOval({50, 80, 90, 140});
  pad->SetPen(1, kPadBlack, kPadWhite, 2, 1);
  pad->FillRoundRect({100, 10, 140, 70}, 16, 16);
  pad->FrameRoundRect({100, 80, 140, 140}, 16, 16);
  pad->FillPie({150, 10, 190, 50}, {170, 50}, {150, 30});
  TKVPoly triangle;
  triangle.points = {{150, 70}, {190, 70}, {190, 110}};
  pad->FillPoly(triangle);
  const int32_t dashes[] = {6, 4};
  pad->FrameDashedRect({10, 150, 60, 190}, dashes, 2, 0);
  pad->DPMoveTo(150, 80);
  pad->DPLineTo(190, 130);
  // A clip: only the left half of this bar is drawn.
  pad->PushGraphicsState();
  Rect16 clip{160, 150, 190, 170};
  pad->IntersectClipRect(clip, false);
  pad->SetPen(1, kRed, kPadWhite, 2, 1);
  pad->FillRect({165, 140, 185, 195});
  pad->PopGraphicsState();
}

constexpr int kWidth = 200, kHeight = 200;

TEST(DrawPadPDF, AMemoryDocumentHandsOutItsBytes) {
  auto pad = NewPDFPad();
  TPDFTarget target;
  ASSERT_TRUE(pad->BeginDocument(target));
  EXPECT_FALSE(pad->BeginDocument(target));  // one document at a time
  ASSERT_TRUE(pad->BeginPage({0, 0, kHeight, kWidth}, nullptr));
  EXPECT_FALSE(pad->BeginPage({0, 0, kHeight, kWidth}, nullptr));
  DrawSample(pad.get());
  Rect32 bounds;
  ASSERT_TRUE(pad->GetClipBounds(&bounds));
  EXPECT_EQ(bounds, (Rect32{0, 0, kHeight, kWidth}));
  ASSERT_TRUE(pad->EndPage());
  Handle pdf = pad->EndDocument();
  ASSERT_NE(pdf, nullptr);
  EXPECT_TRUE(pad->DocumentSaved());
  ASSERT_GT(GetHandleSize(pdf), 100);
  EXPECT_EQ(std::string(*pdf, 5), "%PDF-");
  DisposeHandle(pdf);
  EXPECT_EQ(pad->EndDocument(), nullptr);  // nothing open any more
}

TEST(DrawPadPDF, NothingIsDrawnBetweenPages) {
  auto pad = NewPDFPad();
  TPDFTarget target;
  ASSERT_TRUE(pad->BeginDocument(target));
  EXPECT_FALSE(pad->EndPage());
  pad->SetPen(1, kPadBlack, kPadWhite, 2, 1);
  pad->FillRect({0, 0, 10, 10});  // no page: refused, no crash
  pad->DPLineTo(10, 10);
  EXPECT_FALSE(pad->PushGraphicsState());
  EXPECT_FALSE(pad->BeginPath(kPathFill));
  EXPECT_FALSE(pad->IntersectClipRect({0, 0, 5, 5}, false));
  ASSERT_TRUE(pad->BeginPage({0, 0, 50, 50}, nullptr));
  EXPECT_TRUE(pad->PushGraphicsState());
  EXPECT_TRUE(pad->PopGraphicsState());
  ASSERT_TRUE(pad->EndPage());
  Handle pdf = pad->EndDocument();
  ASSERT_NE(pdf, nullptr);
  DisposeHandle(pdf);
}

TEST(DrawPadPDF, ClipBoundsFollowTheClipAndRefuseNonUniformScales) {
  auto pad = NewPDFPad();
  TPDFTarget target;
  ASSERT_TRUE(pad->BeginDocument(target));
  ASSERT_TRUE(pad->BeginPage({0, 0, 500, 500}, nullptr));
  ASSERT_TRUE(pad->IntersectClipRect({10, 20, 110, 220}, false));
  Rect32 b;
  ASSERT_TRUE(pad->GetClipBounds(&b));
  EXPECT_EQ(b, (Rect32{10, 20, 110, 220}));
  TDeviceTransform stretch;
  stretch.SetScale(2, 1);
  EXPECT_FALSE(pad->ConcatWorldTransform(stretch));
  TDeviceTransform twice;
  twice.SetScale(2, 2);
  ASSERT_TRUE(pad->ConcatWorldTransform(twice));
  ASSERT_TRUE(pad->GetClipBounds(&b));
  EXPECT_EQ(b, (Rect32{5, 10, 55, 110}));
  Rect16 clip{0, 0, 20, 20};
  ASSERT_TRUE(pad->SetClipRect(&clip));  // replaces the page's clip
  pad->EndPage();
  Handle pdf = pad->EndDocument();
  DisposeHandle(pdf);
  EXPECT_FALSE(pad->SupportsFeature(kPadFeatureTransferModes));
  EXPECT_TRUE(pad->SupportsFeature(kPadFeatureOpacity));
  EXPECT_TRUE(pad->SupportsFeature(kPadFeatureLargePolygons));
  pad->SetTransferModesInsteadOfOpacity(true);
  EXPECT_TRUE(pad->SupportsFeature(kPadFeatureTransferModes));
}

TEST(DrawPadPDF, AFileTargetPassesQpdfAndHasItsMediaBox) {
  TempFolder folder;
  ASSERT_FALSE(folder.Path().empty());
  std::string path = folder.File("sample.pdf");
  auto pad = NewPDFPad();
  ASSERT_TRUE(pad->BeginDocument(FileTarget(path)));
  ASSERT_TRUE(pad->BeginPage({0, 0, kHeight, 300}, nullptr));
  DrawSample(pad.get());
  ASSERT_TRUE(pad->EndPage());
  EXPECT_EQ(pad->EndDocument(), nullptr);
  EXPECT_TRUE(pad->DocumentSaved());
  ASSERT_TRUE(fs::exists(path));
  std::string out;
  EXPECT_EQ(RunTool("qpdf --check '" + path + "'", &out), 0) << out;
  ASSERT_EQ(RunTool("pdfinfo '" + path + "'", &out), 0) << out;
  EXPECT_NE(out.find("Page size:       300 x 200 pts"), std::string::npos) << out;
  EXPECT_NE(out.find("Title:           sample"), std::string::npos) << out;
  // Only the document is left in the folder: the temporary file was renamed.
  EXPECT_EQ(std::distance(fs::directory_iterator(folder.Path()), fs::directory_iterator{}), 1);
}

TEST(DrawPadPDF, AFailedSaveIsReportedAndLeavesNoFile) {
  TempFolder folder;
  std::string path = folder.File("missing-folder/out.pdf");
  auto pad = NewPDFPad();
  ASSERT_TRUE(pad->BeginDocument(FileTarget(path)));
  ASSERT_TRUE(pad->BeginPage({0, 0, 50, 50}, nullptr));
  pad->EndPage();
  EXPECT_EQ(pad->EndDocument(), nullptr);
  EXPECT_FALSE(pad->DocumentSaved());
  EXPECT_FALSE(fs::exists(path));

  if (::geteuid() != 0) {  // the superuser writes anyway
    std::string locked = folder.File("locked.pdf");
    std::ofstream(locked) << "old";
    fs::permissions(locked, fs::perms::owner_read);
    EXPECT_FALSE(pad->BeginDocument(FileTarget(locked)));
  }
}

// Whether every pixel of `a` has its colour within one pixel in `b`; pixels
// for which `skip` answers true are not compared.
int PixelsWithoutNeighbour(const QImage& a, const QImage& b, const std::function<bool(int, int)>& skip = {}) {
  int misses = 0;
  for (int y = 0; y < a.height(); ++y)
    for (int x = 0; x < a.width(); ++x) {
      if (skip && skip(x, y)) continue;
      QRgb c = a.pixel(x, y) & 0xffffff;
      bool found = false;
      for (int dy = -1; dy <= 1 && !found; ++dy)
        for (int dx = -1; dx <= 1 && !found; ++dx) {
          int xx = x + dx, yy = y + dy;
          if (xx >= 0 && yy >= 0 && xx < b.width() && yy < b.height() && (b.pixel(xx, yy) & 0xffffff) == c)
            found = true;
        }
      if (!found) {
        // The first few are named; the count tells the rest.
        if (++misses <= 10) ADD_FAILURE() << "pixel " << x << "," << y << " colour " << std::hex << c;
      }
    }
  return misses;
}

TEST(DrawPadPDF, ThePageRasterisesToTheRasterPadsPicture) {
  TempFolder folder;
  std::string path = folder.File("compare.pdf");
  auto pdf = NewPDFPad();
  ASSERT_TRUE(pdf->BeginDocument(FileTarget(path)));
  ASSERT_TRUE(pdf->BeginPage({0, 0, kHeight, kWidth}, nullptr));
  DrawSample(pdf.get());
  ASSERT_TRUE(pdf->EndPage());
  pdf->EndDocument();
  ASSERT_TRUE(pdf->DocumentSaved());

  TDrawPadGDI raster(Rect32{0, 0, kHeight, kWidth}, 32, true, false);
  DrawSample(&raster);
  const QImage& drawn = *raster.Image();

  std::string out;
  std::string prefix = folder.File("page");
  ASSERT_EQ(RunTool("pdftoppm -r 72 -aa no -aaVector no -png -singlefile '" + path + "' '" + prefix + "'", &out), 0)
      << out;
  QImage page(QString::fromStdString(prefix + ".png"));
  ASSERT_FALSE(page.isNull());
  ASSERT_EQ(page.size(), drawn.size());
  page = page.convertToFormat(QImage::Format_RGB32);
  EXPECT_EQ(PixelsWithoutNeighbour(drawn, page), 0);
  EXPECT_EQ(PixelsWithoutNeighbour(page, drawn), 0);
  // Something was drawn at all, in both colours.
  EXPECT_EQ(page.pixel(20, 20) & 0xffffff, 0u);
  EXPECT_EQ(page.pixel(40, 70) & 0xffffff, 0xff0000u);
  // The clip cut the red bar at h 170.
  EXPECT_EQ(page.pixel(160, 175) & 0xffffff, 0xff0000u);
  EXPECT_EQ(page.pixel(185, 175) & 0xffffff, 0xffffffu);
}

TEST(DrawPadPDF, TheFactoryMakesPDFPadsOnceRegistered) {
  TDrawPadBackEnds saved = DrawPadBackEnds();
  RegisterPDFDrawPad();
  std::unique_ptr<TDrawPad> pad(TDrawPadFactory::NewPDFDrawPad({}, 5));
  ASSERT_NE(pad, nullptr);
  EXPECT_EQ(pad->Kind(), kPadKindPDF);
  EXPECT_EQ(TDrawPadFactory::NewPDFDrawPad({}, 0), nullptr);
  DrawPadBackEnds() = saved;
}

}  // namespace

namespace {

// Draws on a page of 100 x 100 and answers the page rasterised at 72 dpi.
template <typename F>
QImage DrawAndRasterise(F draw, TDrawPadPDF* pad = nullptr) {
  TempFolder folder;
  std::string path = folder.File("page.pdf");
  std::unique_ptr<TDrawPadPDF> own;
  if (!pad) {
    own = NewPDFPad();
    pad = own.get();
  }
  if (!pad->BeginDocument(FileTarget(path)) || !pad->BeginPage({0, 0, 100, 100}, nullptr)) return {};
  draw(pad);
  pad->EndPage();
  pad->EndDocument();
  std::string prefix = folder.File("page");
  if (RunTool("pdftoppm -r 72 -aa no -aaVector no -png -singlefile '" + path + "' '" + prefix + "'") != 0) return {};
  return QImage(QString::fromStdString(prefix + ".png")).convertToFormat(QImage::Format_RGB32);
}

bool Ink(const QImage& image, int x, int y) { return (image.pixel(x, y) & 0xffffff) != 0xffffff; }

TEST(DrawPadPDFPaths, ArcsCurvesAndRoundedCorners) {
  QImage page = DrawAndRasterise([](TDrawPadPDF* pad) {
    pad->SetPen(1, kPadBlack, kPadWhite, 2, 1);
    // The upper half of a circle around (50, 50), filled.
    ASSERT_TRUE(pad->BeginPath(kPathFill));
    ASSERT_TRUE(pad->PathMoveTo(70, 50));
    ASSERT_TRUE(pad->PathArc(50, 50, 20, 0, std::numbers::pi, true));
    ASSERT_TRUE(pad->PathLineTo(70, 50));
    ASSERT_TRUE(pad->EndPath());
    // A corner at (90, 90) rounded with radius 8, stroked.
    pad->SetPen(2, kPadBlack, kPadWhite, 2, 1);
    ASSERT_TRUE(pad->BeginPath(kPathFrame));
    pad->PathMoveTo(60, 90);
    ASSERT_TRUE(pad->PathArcTo(90, 90, 90, 60, 8));
    pad->EndPath();
    EXPECT_FALSE(pad->PathLineTo(1, 1));  // no path open
  });
  ASSERT_FALSE(page.isNull());
  EXPECT_TRUE(Ink(page, 50, 40));   // inside the upper half
  EXPECT_FALSE(Ink(page, 50, 60));  // the lower half stays empty
  EXPECT_TRUE(Ink(page, 70, 90));   // the straight leg
  EXPECT_FALSE(Ink(page, 89, 89));  // the corner itself is cut off
  EXPECT_TRUE(Ink(page, 90, 70));
}

TEST(DrawPadPDFPaths, SmallRadiiDrawTheCornerStraight) {
  QImage page = DrawAndRasterise([](TDrawPadPDF* pad) {
    pad->SetPen(2, kPadBlack, kPadWhite, 2, 1);
    pad->BeginPath(kPathFrame);
    pad->PathMoveTo(60, 90);
    pad->PathArcTo(90, 90, 90, 60, 2);
    pad->EndPath();
  });
  ASSERT_FALSE(page.isNull());
  EXPECT_TRUE(Ink(page, 89, 89));
}

TEST(DrawPadPDFClips, PiesAndRoundedRectanglesClip) {
  QImage page = DrawAndRasterise([](TDrawPadPDF* pad) {
    pad->SetPen(1, kPadBlack, kPadWhite, 2, 1);
    pad->PushGraphicsState();
    // The pie from twelve o'clock counter-clockwise to three o'clock: the
    // upper-left and both lower quarters.
    ASSERT_TRUE(pad->IntersectClipPie({0, 0, 100, 100}, {0, 50}, {50, 100}, false));
    pad->FillRect({0, 0, 100, 100});
    pad->PopGraphicsState();
  });
  ASSERT_FALSE(page.isNull());
  EXPECT_TRUE(Ink(page, 30, 30));
  EXPECT_TRUE(Ink(page, 70, 70));
  EXPECT_FALSE(Ink(page, 70, 30));  // the upper-right quarter is cut away

  QImage rounded = DrawAndRasterise([](TDrawPadPDF* pad) {
    pad->SetPen(1, kPadBlack, kPadWhite, 2, 1);
    ASSERT_TRUE(pad->IntersectClipRoundRect({10, 10, 90, 90}, 40, 40, false));
    pad->FillRect({0, 0, 100, 100});
  });
  ASSERT_FALSE(rounded.isNull());
  EXPECT_FALSE(Ink(rounded, 12, 12));
  EXPECT_TRUE(Ink(rounded, 50, 12));
}

TEST(DrawPadPDFPens, ShadedPatternsBlendWhenAsked) {
  auto pad = NewPDFPad();
  QImage page = DrawAndRasterise(
      [](TDrawPadPDF* p) {
        p->SetBlendShadedPatterns(true);
        p->SetPen(1, kPadBlack, kPadWhite, 5, 1);  // w = 0.75
        p->FillRect({0, 0, 50, 50});
        p->SetBlendShadedPatterns(false);
        p->FillRect({50, 50, 100, 100});  // foreground until tiling patterns land
        p->SetPen(1, kPadBlack, kPadWhite, 0, 1);
        p->FrameRect({10, 60, 40, 90});  // the hollow pen writes nothing
      },
      pad.get());
  ASSERT_FALSE(page.isNull());
  EXPECT_EQ(page.pixel(20, 20) & 0xffffff, 0xbfbfbfu);  // 255 x 0.75
  EXPECT_EQ(page.pixel(70, 70) & 0xffffff, 0u);
  EXPECT_FALSE(Ink(page, 60, 10));
}

}  // namespace

namespace {

TEST(DrawPadPDFPens, APictureCommentScalesLineWidths) {
  QImage page = DrawAndRasterise([](TDrawPadPDF* pad) {
    pad->SetPen(1, kPadBlack, kPadWhite, 2, 1);
    const int16_t scale[2] = {6, 1};
    pad->PictureComment(182, 4, scale);
    pad->DPMoveTo(10, 50);
    pad->DPLineTo(90, 50);
    const int16_t refused[2] = {6, 0};  // no scale from a zero divisor
    pad->PictureComment(182, 4, refused);
  });
  ASSERT_FALSE(page.isNull());
  EXPECT_TRUE(Ink(page, 50, 52));  // 6 units wide around row 50
  EXPECT_FALSE(Ink(page, 50, 56));
}

}  // namespace

#include "app/view/testing/FixtureDocument.h"
#include "drawing/engine/CurrentLayerView.h"
#include "drawing/engine/PlanRotation.h"
#include "drawing/objects/AreaShapeDrawers.h"
#include "drawing/objects/DrawableArea.h"
#include "foundation/values/WorldToScreen.h"
#include "model/objects/ObjectTestSupport.h"

namespace {

// The fixture document's shapes drawn by their drawers onto a pad under a
// redraw context of the output kind, the world mapped at one unit a pixel.
void DrawFixtureShapes(TDrawPad* pad, int32_t kind) {
  TRedrawContext context(pad);
  context.SetContext(kind, false);
  context.SetMode(kModeObjectColors, true);
  TRedrawContext* savedContext = gRedrawContext;
  TDrawPad* savedPad = gDrawPad;
  gRedrawContext = &context;
  gDrawPad = pad;
  for (ObjectHandle h = GetNodeFirstChild(gCurrentDrawing->fActiveLayer); h && GetNodeType(h) != kEndNode;
       h = GetNodeNext(h))
    DrawAreaShapeObject(h);
  gRedrawContext = savedContext;
  gDrawPad = savedPad;
}

TEST(DrawPadPDFPrinting, TheFixtureDocumentPrintsAsTheScreenShowsIt) {
  constexpr int kPageWidth = 420, kPageHeight = 260;
  objtest::TestDocument document(1);
  fixturedocument::AddShapes();
  const LayerViewRecord savedMapping = gCurrentLayerViewRecord;
  const WorldRect savedDrawable = gDrawableWorldRect;
  TPlanRotationSwitchSaver noPlanRotation(false);
  gCurrentLayerViewRecord.fValues[0] = 1;    // a pixel (a point) a world unit
  gCurrentLayerViewRecord.fValues[1] = 30;   // h = x + 30
  gCurrentLayerViewRecord.fValues[2] = 230;  // v = 230 - y
  gDrawableWorldRect = DrawableWorldRectForCurrentMapping();

  TempFolder folder;
  const std::string path = folder.File("fixture.pdf");
  auto pdf = NewPDFPad();
  ASSERT_TRUE(pdf->BeginDocument(FileTarget(path)));
  ASSERT_TRUE(pdf->BeginPage({0, 0, kPageHeight, kPageWidth}, nullptr));
  DrawFixtureShapes(pdf.get(), kOutputPrinting);
  ASSERT_TRUE(pdf->EndPage());
  pdf->EndDocument();
  ASSERT_TRUE(pdf->DocumentSaved());

  TDrawPadGDI raster(Rect32{0, 0, kPageHeight, kPageWidth}, 32, true, false);
  raster.SetCanvasColor(kPadWhite);
  raster.EraseRect(Rect16{0, 0, kPageHeight, kPageWidth});
  DrawFixtureShapes(&raster, kOutputScreen);
  const QImage& screen = *raster.Image();
  gCurrentLayerViewRecord = savedMapping;
  gDrawableWorldRect = savedDrawable;
  gCurrentDashStyles = nullptr;  // it goes with the document

  std::string out;
  EXPECT_EQ(RunTool("qpdf --check '" + path + "'", &out), 0) << out;
  const std::string prefix = folder.File("fixture");
  ASSERT_EQ(RunTool("pdftoppm -r 72 -aa no -aaVector no -png -singlefile '" + path + "' '" + prefix + "'", &out), 0)
      << out;
  QImage page(QString::fromStdString(prefix + ".png"));
  ASSERT_FALSE(page.isNull());
  ASSERT_EQ(page.size(), screen.size());
  page = page.convertToFormat(QImage::Format_RGB32);
  // Printing draws the patterned pie as the PDF page's shading of its
  // pattern and the thick polylines (the wave and the dashed zigzag) at the
  // printer's weight: those are compared by their ink alone, everything else
  // pixel by pixel.
  const QRect pie(30 + 280 - 3, 230 - 20 - 3, 80 + 7, 40 + 7);
  const QRect wave(30 - 4, 230 - 200 - 4, 300 + 9, 40 + 9);
  const QRect zigzag(30 + 225 - 3, 230 - 155 - 3, 25 + 7, 60 + 7);
  auto skip = [&](int x, int y) { return pie.contains(x, y) || wave.contains(x, y) || zigzag.contains(x, y); };
  // The PDF page strokes a closed frame as an open path whose butt ends
  // leave a notch at its first corner: the hexagon's rightmost pixel.
  const auto cornerJoins = [&](int x, int y) {
    return skip(x, y) || (x == 30 + 340 - 1 && y == 230 - 100);
  };
  EXPECT_EQ(PixelsWithoutNeighbour(screen, page, cornerJoins), 0);
  EXPECT_EQ(PixelsWithoutNeighbour(page, screen, cornerJoins), 0);
  auto inkIn = [](const QImage& image, const QRect& r) {
    int ink = 0;
    for (int y = r.top(); y <= r.bottom(); ++y)
      for (int x = r.left(); x <= r.right(); ++x) ink += (image.pixel(x, y) & 0xffffff) != 0xffffffu;
    return ink;
  };
  for (const QRect& r : {pie, wave, zigzag}) {
    EXPECT_GT(inkIn(page, r), 50);
    EXPECT_GT(inkIn(screen, r), 50);
  }
  // The rectangle's red fill shows on the page.
  const QRgb red = page.pixel(30 + 50, 230 - 30) & 0xffffff;
  EXPECT_EQ(red, screen.pixel(30 + 50, 230 - 30) & 0xffffff);
  EXPECT_NE(red, 0xffffffu);
}

}  // namespace
