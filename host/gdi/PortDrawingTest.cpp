// Ports drawing into offscreen graphics worlds over the raster pad: the
// pixels that patterns, small icons, thick edges and bit copies leave.
#include "foundation/files/testing/TempFolder.h"
#include "foundation/platform/testing/OffscreenPort.h"
#include "foundation/memory/PortUtilities.h"
#include "host/gdi/DrawPadGDI.h"
#include "host/toolbox/MemoryManager.h"
#include "host/toolbox/ResourceManager.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

class PortDrawing : public ::testing::Test {
 protected:
  void SetUp() override {
    RegisterRasterDrawPads();
    ASSERT_TRUE(fPort.Open(fBounds));
  }
  void TearDown() override {
    fPort.Close();
  }
  // Whether the pixel is black (white is the erased state).
  bool Black(int x, int y) {
    auto* pad = static_cast<TDrawPadGDI*>(PortPad(fPort.World()));
    return (pad->Image()->pixel(x, y) & 0xFFFFFF) == 0;
  }
  std::string Rows(int x0, int y0, int w, int h) {
    std::string s;
    for (int y = y0; y < y0 + h; ++y) {
      for (int x = x0; x < x0 + w; ++x) s += Black(x, y) ? '#' : '.';
      s += '\n';
    }
    return s;
  }
  Rect16 fBounds{0, 0, 32, 40};
  OffscreenPort fPort;
};

TEST_F(PortDrawing, TheGrayPatternIsACheckerboardAnchoredToThePort) {
  Pattern gray;
  InitQuickDrawGlobals(nullptr);
  GetQDGray(&gray);
  FillRectangle(Rect16{2, 3, 10, 11}, gray);
  for (int y = 2; y < 10; ++y)
    for (int x = 3; x < 11; ++x) EXPECT_EQ(Black(x, y), ((x + y) & 1) == 0) << x << "," << y;
  EXPECT_FALSE(Black(11, 5));  // right and bottom edges stay outside
  EXPECT_FALSE(Black(5, 10));

  PaintRectangle(Rect16{20, 20, 22, 22});
  EXPECT_EQ(Rows(19, 19, 4, 4), "....\n.##.\n.##.\n....\n");
  InvertRectangle(Rect16{20, 21, 22, 23});
  EXPECT_EQ(Rows(19, 19, 4, 4), "....\n.#.#\n.#.#\n....\n");
}

TEST_F(PortDrawing, OriginAndClipMoveAndCutTheDrawing) {
  SetOrigin(100, 200);  // local 100, 200 is now pixel 0, 0
  Rect16 clip{200, 100, 204, 104};
  ClipRect(&clip);
  PaintRectangle(Rect16{202, 102, 210, 110});
  EXPECT_EQ(Rows(0, 0, 6, 6), "......\n......\n..##..\n..##..\n......\n......\n");
}

TEST_F(PortDrawing, LinesAndFramesUseThePen) {
  MoveTo(1, 1);
  LineTo(5, 1);
  PenSize(2, 2);
  Rect16 frame{4, 10, 10, 16};
  FrameRect(&frame);
  EXPECT_EQ(Rows(0, 0, 7, 3), ".......\n.#####.\n.......\n");
  EXPECT_EQ(Rows(10, 4, 6, 6), "######\n######\n##..##\n##..##\n######\n######\n");
}

// Two small icons: a diagonal and a filled 4 x 4 square at the top left.
std::vector<uint8_t> TwoIcons() {
  std::vector<uint8_t> data(64, 0);
  for (int row = 0; row < 16; ++row) {
    const uint16_t bit = uint16_t(0x8000 >> row);
    data[2 * row] = uint8_t(bit >> 8);
    data[2 * row + 1] = uint8_t(bit);
  }
  for (int row = 0; row < 4; ++row) data[32 + 2 * row] = 0xF0;
  return data;
}

class SmallIcons : public PortDrawing {
 protected:
  void SetUp() override {
    PortDrawing::SetUp();
    FSSpec spec;
    FSMakeFSSpecFromPath((fFolder.Path() + "/icons.ziv").c_str(), &spec);
    FSpCreateResFile(&spec, FourCharCode("PLAN"), FourCharCode("rsrc"), smSystemScript);
    fRef = FSpOpenResFile(&spec, fsRdWrPerm);
    ASSERT_GT(fRef, 0);
    Add(128, TwoIcons());
    std::vector<uint8_t> damaged = TwoIcons();
    damaged.resize(40);  // the second icon is cut short
    Add(129, damaged);
  }
  void TearDown() override {
    if (fRef > 0) CloseResFile(fRef);
    PortDrawing::TearDown();
  }
  void Add(int16_t id, const std::vector<uint8_t>& data) {
    Handle h = nullptr;
    ASSERT_EQ(PtrToHand(data.data(), &h, long(data.size())), noErr);
    AddResource(h, FourCharCode("SICN"), id, nullptr);
    ASSERT_EQ(ResError(), noErr);
  }
  TempFolder fFolder;
  int16_t fRef = -1;
};

TEST_F(SmallIcons, PlotsTheIndexedIconAndNothingBeyondTheList) {
  PlotSmallIcon(Rect16{0, 0, 16, 16}, 128, 0, srcCopy);
  for (int i = 0; i < 16; ++i) EXPECT_TRUE(Black(i, i)) << i;
  EXPECT_FALSE(Black(1, 0));

  PlotSmallIcon(Rect16{0, 20, 16, 36}, 128, 1, srcCopy);
  EXPECT_EQ(Rows(20, 0, 6, 5), "####..\n####..\n####..\n####..\n......\n");

  // A target smaller than 16 pixels takes only that much of the icon.
  PlotSmallIcon(Rect16{20, 0, 22, 3}, 128, 1, srcCopy);
  EXPECT_EQ(Rows(0, 19, 5, 4), ".....\n###..\n###..\n.....\n");

  const std::string before = Rows(0, 0, 40, 32);
  PlotSmallIcon(Rect16{0, 0, 16, 16}, 128, 2, srcCopy);  // past the list
  PlotSmallIcon(Rect16{0, 0, 16, 16}, 129, 1, srcCopy);  // cut short
  PlotSmallIcon(Rect16{0, 0, 16, 16}, 130, 0, srcCopy);  // missing
  PlotSmallIcon(Rect16{0, 0, 16, 16}, 128, -1, srcCopy);
  EXPECT_EQ(Rows(0, 0, 40, 32), before);
}

TEST_F(SmallIcons, TransferModesCombineWithTheDestination) {
  Rect16 band{0, 0, 2, 16};
  PaintRect(&band);  // the first two rows black
  PlotSmallIcon(Rect16{0, 0, 16, 16}, 128, 0, srcOr);  // the diagonal adds, the rest stays
  EXPECT_EQ(Rows(0, 0, 4, 3), "####\n####\n..#.\n");
  PlotSmallIcon(Rect16{0, 0, 16, 16}, 128, 0, srcXor);  // the diagonal toggles back
  EXPECT_EQ(Rows(0, 0, 4, 3), ".###\n#.##\n....\n");
  PaintRect(&band);
  PlotSmallIcon(Rect16{0, 0, 16, 16}, 128, 0, srcBic);  // the diagonal clears
  EXPECT_EQ(Rows(0, 0, 4, 3), ".###\n#.##\n....\n");
}

TEST_F(PortDrawing, ThickEdgesMitreAtTheSharedCorner) {
  TDrawPad* saved = gDrawPad;
  gDrawPad = PortPad(fPort.World());
  gDrawPad->SetPen(1, kPadBlack, kPadWhite, 2, 1);
  gDrawPad->SetClipRect(nullptr);
  DrawThickEdges(Rect16{2, 2, 12, 12}, kThickEdgesTopLeft);
  EXPECT_EQ(Rows(2, 2, 10, 10),
            "##########\n"
            "##########\n"
            "##########\n"
            "##########\n"
            "####......\n"
            "####......\n"
            "####......\n"
            "####......\n"
            "####......\n"
            "####......\n");
  DrawThickEdges(Rect16{20, 20, 30, 30}, kThickEdgesBottomRight);
  EXPECT_EQ(Rows(20, 20, 10, 10),
            "......####\n"
            "......####\n"
            "......####\n"
            "......####\n"
            "......####\n"
            "......####\n"
            "##########\n"
            "##########\n"
            "##########\n"
            "##########\n");
  const std::string before = Rows(0, 0, 40, 32);
  DrawThickEdges(Rect16{20, 2, 30, 12}, 599);
  DrawThickEdges(Rect16{20, 2, 30, 12}, 604);
  EXPECT_EQ(Rows(0, 0, 40, 32), before);
  gDrawPad = saved;
}

TEST(GWorlds, RefuseEmptyRectanglesAndOddDepths) {
  RegisterRasterDrawPads();
  GWorldPtr world = reinterpret_cast<GWorldPtr>(1);
  Rect16 empty{0, 0, 0, 10}, fine{0, 0, 4, 4};
  EXPECT_EQ(NewGWorld(&world, 32, &empty, nullptr, nullptr, 0), paramErr);
  EXPECT_EQ(world, nullptr);
  EXPECT_EQ(NewGWorld(&world, 7, &fine, nullptr, nullptr, 0), paramErr);
  ASSERT_EQ(NewGWorldRect(&world, 0, fine, nullptr, nullptr, 0), noErr);
  EXPECT_EQ(GetPortDepth(world), 32);
  DisposeGWorld(world);
}

}  // namespace
