// Clip-state records and the pixel-array polygon fill on the raster pad.
#include "drawing/drawpad/DIBScanners.h"
#include "drawing/drawpad/DrawPadFactory.h"
#include "drawing/engine/ClipState.h"
#include "host/gdi/DrawPadGDI.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

std::unique_ptr<TDrawPadGDI> Pad() {
  RegisterRasterDrawPads();
  auto pad = std::unique_ptr<TDrawPadGDI>(static_cast<TDrawPadGDI*>(NewDrawPad(Rect32{0, 0, 20, 20}, 32, true, 0)));
  pad->SetPen(1, kPadWhite, kPadWhite, 2, 1);
  pad->FillRect(Rect16{0, 0, 20, 20});
  return pad;
}

TEST(ClipStateRecord, ARecordForAnotherPadAlwaysSavesItsClip) {
  auto pad = Pad();
  auto other = Pad();
  gDrawPad = pad.get();
  {
    TClipStateRecord own(pad.get(), false, false);
    EXPECT_FALSE(own.SavesClip());
    TClipStateRecord foreign(other.get(), false, false);
    EXPECT_TRUE(foreign.SavesClip());
    const Rect16 small{0, 0, 5, 5};
    other->SetClipRect(&small);
    TClipStateRecord::AddSuspender(&foreign);
    EXPECT_TRUE(foreign.Suspended());
    TClipStateRecord::DropSuspender(&foreign);
    EXPECT_FALSE(foreign.Suspended());
  }
  // The foreign pad's clip came back: the whole pad draws again.
  other->SetPen(1, kPadBlack, kPadWhite, 2, 1);
  other->FillRect(Rect16{0, 0, 20, 20});
  EXPECT_EQ(other->Image()->pixel(10, 10) | 0xff000000, qRgb(0, 0, 0));
  gDrawPad = nullptr;
}

TEST(PixelArrayPolyFill, PaintsThePixelsInsideThePolygonOnly) {
  auto pad = Pad();
  gDrawPad = pad.get();
  std::vector<uint32_t> red(400, 0xFFFF0000);
  TPixelArray pixels;
  pixels.bits = red.data();
  pixels.width = pixels.height = 20;
  pixels.rowBytes = 80;
  pixels.source = Rect16{0, 0, 20, 20};
  pixels.destination = Rect16{0, 0, 20, 20};
  PixelArrayPolyFill fill(pad.get(), pixels);
  TKVPoly triangle;
  triangle.points = {Point16{0, 0}, Point16{0, 20}, Point16{20, 0}};
  fill.FillPoly(triangle);
  EXPECT_EQ(pad->Image()->pixel(2, 2) | 0xff000000, qRgb(255, 0, 0));
  EXPECT_EQ(pad->Image()->pixel(18, 18) | 0xff000000, qRgb(255, 255, 255));
  // A polygon outside the pad clips everything away: nothing changes, and
  // the clip is as it was.
  TKVPoly away;
  away.points = {Point16{100, 100}, Point16{100, 120}, Point16{120, 100}};
  fill.FillPoly(away);
  EXPECT_EQ(pad->Image()->pixel(18, 18) | 0xff000000, qRgb(255, 255, 255));
  pad->SetPen(1, kPadBlack, kPadWhite, 2, 1);
  pad->FillRect(Rect16{15, 15, 20, 20});
  EXPECT_EQ(pad->Image()->pixel(18, 18) | 0xff000000, qRgb(0, 0, 0));
  gDrawPad = nullptr;
}

TEST(DrawPadDIBScanner, RunsReachTheRasterPadWithoutTheWhite) {
  auto pad = Pad();
  pad->SetPen(1, PadColor{0, 0, 255}, kPadWhite, 2, 1);
  pad->FillRect(Rect16{0, 0, 20, 20});
  // Red, white, red in one row, 32 bits.
  const uint32_t row[4] = {0xFFFF0000, 0xFFFFFFFF, 0xFFFF0000, 0};
  DrawPadDIBScanner s(pad.get(), false);
  ASSERT_TRUE(s.BeginWithTable(row, 32, 3, 1, 16, nullptr, 0));
  EXPECT_TRUE(s.Scan(Rect32{0, 0, 10, 15}));
  EXPECT_EQ(pad->Image()->pixel(2, 5) | 0xff000000, qRgb(255, 0, 0));
  EXPECT_EQ(pad->Image()->pixel(7, 5) | 0xff000000, qRgb(0, 0, 255));  // white left out
  EXPECT_EQ(pad->Image()->pixel(12, 5) | 0xff000000, qRgb(255, 0, 0));
  // Indexed images of fewer than 8 bits go out through their colour table.
  const TColorTableEntry table[2] = {{65535, 65535, 65535}, {0, 65535, 0}};
  const uint8_t mono[4] = {0x50, 0, 0, 0};  // pixels 1 and 3 ink
  DrawPadDIBScanner m(pad.get(), false);
  ASSERT_TRUE(m.BeginWithTable(mono, 1, 4, 1, 4, table, 2));
  EXPECT_TRUE(m.Scan(Rect32{10, 0, 20, 20}));
  EXPECT_EQ(pad->Image()->pixel(7, 15) | 0xff000000, qRgb(0, 255, 0));
  EXPECT_EQ(pad->Image()->pixel(2, 15) | 0xff000000, qRgb(0, 0, 255));
}

}  // namespace
