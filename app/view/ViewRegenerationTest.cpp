// A document's shapes painted in an offscreen drawing view through the
// regeneration manager: they show at their pixels, a change redraws only its
// area, and scrolling, zooming and resizing keep the picture right. The
// fixture document app/testdata/Shapes.pnx shows the same shapes.
#include "app/view/ViewRegeneration.h"

#include "app/documents/DocumentFiling.h"
#include "app/frames/ChildFrame.h"
#include "app/frames/MainFrame.h"
#include "app/startup/PlanoraApp.h"
#include "app/startup/ShellWindows.h"
#include "app/startup/testing/RunningDocumentFixture.h"
#include "app/view/DrawingView.h"
#include "app/view/ViewServices.h"
#include "app/view/testing/FixtureDocument.h"
#include "drawing/engine/CurrentLayerView.h"
#include "drawing/engine/RedrawPass.h"
#include "drawing/engine/ObjectDrawing.h"
#include "drawing/engine/ViewMetrics.h"
#include "drawing/objects/RedrawContext.h"
#include "drawing/regeneration/RegenerationManager.h"
#include "host/gdi/DrawPadGDI.h"
#include "model/bounds/Invalidation.h"
#include "model/filing/commands/FilingTestSupport.h"
#include "model/filing/commands/FileCommands.h"
#include "model/filing/commands/OpenDocument.h"
#include "model/filing/commands/FilingHooks.h"
#include "model/filing/commands/SaveModes.h"

#include <QApplication>

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>

namespace {

using startuptesting::RunningDocumentFixture;

std::vector<Rect16> gPassAreas;

void RecordingLeastPass(const Rect16& area, const TRegion& region) {
  gPassAreas.push_back(area);
  RedrawTheDrawingForRegeneration(area, region);
}

class ViewRegenerationTest : public RunningDocumentFixture {
 protected:
  void SetUp() override {
    RunningDocumentFixture::SetUp();
    StartDocumentApp();
    RegisterRasterDrawPads();
    gPassAreas.clear();
    fSavedPass = gRedrawTheDrawing;
    gRedrawTheDrawing = &RecordingLeastPass;
  }
  void TearDown() override {
    gRedrawTheDrawing = fSavedPass;
    EndDocumentApp();
    RunningDocumentFixture::TearDown();
  }

  static void Settle() {
    for (int i = 0; i < 5; ++i) QCoreApplication::processEvents();
  }

  CPlanoraView* View() const { return qobject_cast<CPlanoraView*>(ShellWindows().activeView()); }

  // Paints the whole view now.
  void Paint(CPlanoraView* view) {
    Settle();
    view->repaint();
  }

  // Where the current mapping puts a world point in the view.
  static QPoint PixelOf(const WorldPt& p) {
    const double* v = gCurrentLayerViewRecord.fValues;
    return QPoint(int(std::lround(v[0] * p.x + v[1])), int(std::lround(v[2] - v[0] * p.y)));
  }

  static QRgb ColorOf(uint16_t index) {
    const PadColor c = ColorOfIndex(index);
    return qRgb(c.red, c.green, c.blue);
  }

  void ExpectShapes(CPlanoraView* view, const std::vector<fixturedocument::Shape>& shapes) {
    const QImage& image = view->Offscreen();
    for (const auto& s : shapes) {
      const QPoint p = PixelOf(s.inside);
      ASSERT_TRUE(image.rect().contains(p)) << s.what;
      EXPECT_EQ(image.pixel(p) | 0xff000000, ColorOf(s.fill)) << s.what << " at " << p.x() << "," << p.y();
    }
    // Nothing is drawn where there is no shape.
    const QPoint empty = PixelOf(WorldPt(120, 60));
    EXPECT_EQ(image.pixel(empty) | 0xff000000, qRgb(255, 255, 255));
  }

  TRedrawTheDrawing fSavedPass = nullptr;
};

TEST_F(ViewRegenerationTest, TheDocumentsShapesShowAndAChangeRedrawsOnlyItsArea) {
  ASSERT_TRUE(fApp->InitInstance({}));
  CPlanoraView* view = View();
  ASSERT_NE(view, nullptr);
  TDocumentWindowRecord* w = view->GetDocumentWindow();
  ASSERT_NE(w, nullptr);
  ASSERT_NE(w->fRegenerationManager, nullptr);
  const auto shapes = fixturedocument::AddShapes();
  view->resize(500, 360);
  view->SetDocWindowVisibleRect(WorldRect(200, -20, -30, 380));
  w->fRegenerationManager->AddInvalidArea(Rect16{0, 0, 360, 500});
  Paint(view);
  ExpectShapes(view, shapes);
  ASSERT_FALSE(gPassAreas.empty());
  // Line weights follow the zoom: 500 pixels over 400 mm, 1.25 pixels a
  // millimetre; 40 mils are 1.016 mm.
  EXPECT_EQ(LineWeightPixelTable[40], 1);
  EXPECT_EQ(LineWeightPixelTable[160], 5);
  EXPECT_EQ(LineWeightPixelTable[0], 1);

  // The rectangle turns blue: only its drawn area is drawn again.
  ObjectHandle rect = GetNodeFirstChild(gCurrentDrawing->fActiveLayer);
  ASSERT_EQ(GetNodeType(rect), kRectNode);
  gPassAreas.clear();
  NodeOf(rect)->fFillFore = fixturedocument::kBlue;
  InvalidateObject(rect);
  Paint(view);
  ASSERT_EQ(gPassAreas.size(), 1u);
  const QPoint corner = PixelOf(WorldPt(0, 60)), far = PixelOf(WorldPt(100, 0));
  EXPECT_LE(gPassAreas[0].left, corner.x());
  EXPECT_GE(gPassAreas[0].right, far.x());
  EXPECT_LT(gPassAreas[0].right - gPassAreas[0].left, 200) << "more than the rectangle was drawn";
  EXPECT_EQ(view->Offscreen().pixel(PixelOf(WorldPt(50, 30))) | 0xff000000, ColorOf(fixturedocument::kBlue));
  EXPECT_EQ(view->Offscreen().pixel(PixelOf(WorldPt(200, 25))) | 0xff000000, ColorOf(fixturedocument::kBlue));
  EXPECT_EQ(view->Offscreen().pixel(PixelOf(WorldPt(40, 130))) | 0xff000000, ColorOf(fixturedocument::kGreen));
  NodeOf(rect)->fFillFore = fixturedocument::kRed;
  InvalidateObject(rect);

  // Scrolling, zooming and resizing redraw with the new mapping.
  DrawingViewServices& services = GetDrawingViewServices();
  ASSERT_TRUE(services.scrollBy(w, 30.0, -10.0, 0));
  Paint(view);
  ExpectShapes(view, shapes);
  ASSERT_TRUE(services.zoomAtPoint(w, false, 250, 180));
  Paint(view);
  ExpectShapes(view, shapes);
  view->resize(560, 400);
  Settle();
  Paint(view);
  ExpectShapes(view, shapes);
}

TEST_F(ViewRegenerationTest, PaintingAnotherWindowLeavesTheCurrentWindowsMapping) {
  ASSERT_TRUE(fApp->InitInstance({}));
  CPlanoraView* first = View();
  ASSERT_NE(first, nullptr);
  TDocumentWindowRecord* firstWindow = first->GetDocumentWindow();
  uint8_t cancelled = 0;
  ASSERT_TRUE(DoFileCommand(kFileNewUntitled, TFileIdentifier(), &cancelled, false, false));
  Settle();
  CPlanoraView* second = View();
  ASSERT_NE(second, nullptr);
  ASSERT_NE(second, first);
  TDocumentWindowRecord* secondWindow = second->GetDocumentWindow();
  first->resize(400, 300);
  second->resize(400, 300);
  first->SetDocWindowVisibleRect(WorldRect(100, 0, 25, 100));   // 4 pixels a unit
  second->SetDocWindowVisibleRect(WorldRect(200, 0, 50, 200));  // 2 pixels a unit
  GetDrawingViewServices().setWindowActive(secondWindow, true, false);
  EXPECT_EQ(gCurrentLayerViewRecord.fValues[0], 2);
  EXPECT_EQ(gRegenerationManager, secondWindow->fRegenerationManager);
  Paint(first);
  EXPECT_EQ(CurrentDocumentWindow(), secondWindow);
  EXPECT_EQ(gCurrentLayerViewRecord.fValues[0], 2);
  EXPECT_EQ(gRegenerationManager, secondWindow->fRegenerationManager);
  GetDrawingViewServices().setWindowActive(firstWindow, true, false);
  EXPECT_EQ(gCurrentLayerViewRecord.fValues[0], 4);
  EXPECT_EQ(gRegenerationManager, firstWindow->fRegenerationManager);
}

TEST_F(ViewRegenerationTest, TheFixtureDocumentShowsItsShapes) {
  ASSERT_TRUE(fApp->InitInstance({}));
  // A copy is opened: opening takes a lock file beside the document.
  const std::string fixture = std::string(PLANORA_SOURCE_DIR) + "/app/testdata/Shapes.pnx";
  const std::string path = fHome + "/Shapes.pnx";
  ASSERT_TRUE(std::filesystem::copy_file(fixture, path));
  ASSERT_NE(fApp->OpenDocumentFile(path), nullptr);
  CPlanoraView* view = View();
  ASSERT_NE(view, nullptr);
  ASSERT_NE(view->GetDocumentWindow()->fRegenerationManager, nullptr);
  view->resize(500, 360);
  view->SetDocWindowVisibleRect(WorldRect(200, -20, -30, 380));
  view->GetDocumentWindow()->fRegenerationManager->AddInvalidArea(Rect16{0, 0, 360, 500});
  Paint(view);
  // The shapes the recipe places, read back from the file.
  int shapes = 0;
  for (ObjectHandle h = GetNodeFirstChild(gCurrentDrawing->fActiveLayer); h && GetNodeType(h) != kEndNode;
       h = GetNodeNext(h))
    ++shapes;
  EXPECT_EQ(shapes, 12);
  // The document's dash styles came back with it and are current: the blue
  // line below the shapes is drawn in dashes, the black one above it whole.
  TDashRecord dashDot;
  ASSERT_TRUE(GetDocumentDashRecord(fixturedocument::kDashDot, &dashDot));
  EXPECT_EQ(dashDot.count, 4);
  int dashes = 0, gaps = 0, solidGaps = 0;
  for (double x = 10; x < 250; x += 0.5) {
    const QPoint p = PixelOf(WorldPt(x, -10));
    const QRgb c = view->Offscreen().pixel(p) | 0xff000000;
    (c == ColorOf(fixturedocument::kBlue) ? dashes : gaps) += 1;
    solidGaps += (view->Offscreen().pixel(PixelOf(WorldPt(x, -3))) | 0xff000000) != qRgb(0, 0, 0);
  }
  EXPECT_GT(dashes, 40);
  EXPECT_GT(gaps, 20);
  EXPECT_EQ(solidGaps, 0);
  ExpectShapes(view, {{"rectangle", WorldPt(50, 30), fixturedocument::kRed},
                      {"oval", WorldPt(40, 130), fixturedocument::kGreen},
                      {"rounded rectangle", WorldPt(170, 130), fixturedocument::kYellow},
                      {"triangle", WorldPt(200, 25), fixturedocument::kBlue},
                      {"hexagon", WorldPt(300, 100), fixturedocument::kRed}});
}

// Writes the fixture document from the recipe to $PLANORA_FIXTURE_OUT (run
// by hand with --gtest_also_run_disabled_tests when the recipe changes).
TEST_F(ViewRegenerationTest, DISABLED_WriteFixtureDocument) {
  const char* out = std::getenv("PLANORA_FIXTURE_OUT");
  ASSERT_NE(out, nullptr);
  ASSERT_TRUE(fApp->InitInstance({}));
  fixturedocument::AddShapes();
  FilingCommandHooks().runSaveDialog = [out](const TXString&, const TXString&, int32_t, TFileIdentifier& chosen) {
    chosen.SetFullPath(out, false);
    return true;
  };
  uint8_t cancelled = 0;
  ASSERT_TRUE(DoFileCommand(kFileCommandSaveAs, TFileIdentifier(), &cancelled, true, false));
  EXPECT_TRUE(std::filesystem::exists(out));
}

}  // namespace
