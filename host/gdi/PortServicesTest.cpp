// Framework drawing on ports: filled frames, pop-up buttons, sunken fields,
// icons placed in rectangles, and text in the port's font.
#include "foundation/memory/PortUtilities.h"
#include "foundation/views/ButtonDrawing.h"
#include "foundation/memory/QuickDrawGlobals.h"
#include "foundation/platform/testing/OffscreenPort.h"
#include "host/gdi/DrawPadGDI.h"
#include "host/gdi/Images.h"
#include "host/gdi/PortText.h"

#include <QGuiApplication>

#include <gtest/gtest.h>

#include <string>

// The font configuration library keeps its caches to the end of the
// process, which the leak checker would report at the exit of the text tests.
extern "C" __attribute__((used, visibility("default"))) const char* __lsan_default_suppressions() {
  return "leak:libfontconfig\n";
}

namespace {

// Fonts need the application object; the offscreen platform serves.
void EnsureGuiApplication() {
  static int argc = 1;
  static char name[] = "host_gdi_tests";
  static char* argv[] = {name, nullptr};
  if (!QGuiApplication::instance()) new QGuiApplication(argc, argv);
}

class PortServices : public ::testing::Test {
 protected:
  void SetUp() override {
    RegisterRasterDrawPads();
    RegisterPortText();
    const Rect16 bounds{0, 0, 40, 60};
    ASSERT_TRUE(fPort.Open(bounds));
  }
  void TearDown() override {
    fPort.Close();
    PortTextHooks() = TPortTextHooks{};
    SetSharedPortDC(nullptr);
  }
  QRgb At(int x, int y) {
    return static_cast<TDrawPadGDI*>(PortPad(fPort.World()))->Image()->pixel(x, y) & 0xFFFFFF;
  }
  static QRgb Q(TSystemColor c) {
    const PadColor p = SystemPadColor(c);
    return qRgb(p.red, p.green, p.blue) & 0xFFFFFF;
  }
  OffscreenPort fPort;
};

TEST_F(PortServices, FillPortRectFillsInTheBackgroundAndFramesInTheForeground) {
  const RGBColor blue{0, 0, 0xFFFF}, yellow{0xFFFF, 0xFFFF, 0};
  RGBForeColor(&blue);
  RGBBackColor(&yellow);
  PenSize(3, 3);
  FillPortRect(Rect16{5, 5, 15, 20});
  EXPECT_EQ(At(5, 5), 0x0000FFu);
  EXPECT_EQ(At(19, 14), 0x0000FFu);
  EXPECT_EQ(At(6, 6), 0xFFFF00u);  // a one-pixel frame, whatever the pen
  EXPECT_EQ(At(12, 10), 0xFFFF00u);
  EXPECT_EQ(At(20, 10), 0xFFFFFFu);
  Point16 size;
  GetPortPenSize(fPort.World(), &size);
  EXPECT_EQ(size, (Point16{3, 3}));  // the pen is put back
}

TEST_F(PortServices, RoundRectanglesAreFramedWithRoundCorners) {
  const RGBColor red{0xFFFF, 0, 0};
  RGBForeColor(&red);
  PenSize(2, 2);
  FrameRoundRect16(Rect16{5, 5, 35, 55}, 12, 12);
  EXPECT_EQ(At(30, 5), 0xFF0000u);   // the middle of the top edge
  EXPECT_EQ(At(30, 6), 0xFF0000u);   // in the pen's height
  EXPECT_EQ(At(5, 20), 0xFF0000u);   // the middle of the left edge
  EXPECT_EQ(At(30, 34), 0xFF0000u);  // the bottom edge inside the rectangle
  EXPECT_EQ(At(30, 35), 0xFFFFFFu);
  EXPECT_EQ(At(54, 20), 0xFF0000u);
  EXPECT_EQ(At(5, 5), 0xFFFFFFu);    // the corner is cut round
  EXPECT_EQ(At(30, 20), 0xFFFFFFu);  // framed, not filled
  PenSize(0, 0);  // no pen: nothing drawn
  const RGBColor blue{0, 0, 0xFFFF};
  RGBForeColor(&blue);
  FrameRoundRect16(Rect16{5, 5, 35, 55}, 12, 12);
  EXPECT_EQ(At(30, 5), 0xFF0000u);
}

TEST_F(PortServices, ButtonFacesBevelByState) {
  const Rect16 face{5, 5, 25, 35};
  DrawButtonFace(face, kButtonUp, true, false, false, nullptr);
  EXPECT_EQ(At(5, 15), Q(kColorWindowFrame));       // the outline
  EXPECT_EQ(At(20, 6), Q(kColorButtonHighlight));   // raised: light above
  EXPECT_EQ(At(20, 23), Q(kColorButtonShadow));     // and dark below
  EXPECT_EQ(At(20, 24), Q(kColorWindowFrame));       // the outline inside the rectangle
  EXPECT_EQ(At(20, 25), 0xFFFFFFu);
  EXPECT_EQ(At(20, 8), Q(kColorButtonHighlight));   // the inner bevel
  EXPECT_EQ(At(20, 15), Q(kColorButtonFace));
  DrawButtonFace(face, kButtonDown, true, false, false, nullptr);
  EXPECT_EQ(At(20, 6), Q(kColorButtonShadow));      // sunken: dark above
  EXPECT_EQ(At(20, 23), Q(kColorButtonHighlight));
  const PadColor pressed = PressedFaceColor();
  EXPECT_EQ(At(20, 15), qRgb(pressed.red, pressed.green, pressed.blue) & 0xFFFFFFu);
  // A push-button face of 10 x 10 pixels keeps its inner bevel, one of 9 x 9 does not.
  DrawButtonFace(Rect16{2, 40, 12, 50}, kButtonUp, false, true, true, nullptr);
  EXPECT_EQ(At(45, 5), Q(kColorButtonHighlight));
  DrawButtonFace(Rect16{20, 40, 29, 49}, kButtonUp, false, true, true, nullptr);
  EXPECT_EQ(At(44, 23), Q(kColorButtonFace));
}

TEST_F(PortServices, PopUpButtonsPressedAndReleased) {
  const Rect16 button{0, 0, 21, 31};
  DrawPopupButton(nullptr, button, false);
  // Frame in button text, highlight at the top left, double shadow at the bottom right.
  EXPECT_EQ(At(0, 0), Q(kColorButtonText));
  EXPECT_EQ(At(1, 1), Q(kColorButtonHighlight));
  EXPECT_EQ(At(1, 18), Q(kColorButtonHighlight));
  EXPECT_EQ(At(1, 19), Q(kColorButtonShadow));
  EXPECT_EQ(At(29, 10), Q(kColorButtonShadow));
  EXPECT_EQ(At(28, 10), Q(kColorButtonShadow));
  EXPECT_EQ(At(27, 10), Q(kColorButtonFace));
  // The arrow, centred and one pixel up: its widest row at 4 + 5 - 1.
  const int ax = (31 - kComboArrowWidth) / 2, ay = (21 - kComboArrowHeight) / 2 - 1;
  EXPECT_EQ(At(ax + 3, ay + 5), 0u);
  EXPECT_EQ(At(ax + 9, ay + 5), 0u);
  EXPECT_EQ(At(ax + 2, ay + 5), Q(kColorButtonFace));
  EXPECT_EQ(At(ax + 6, ay + 8), 0u);

  DrawPopupButton(nullptr, Rect16{0, 0, 21, 31}, true);
  EXPECT_EQ(At(1, 1), Q(kColorButtonShadow));
  EXPECT_EQ(At(1, 19), Q(kColorButtonShadow));
  EXPECT_EQ(At(28, 19), Q(kColorButtonFace));  // no bottom shadow when pressed
  EXPECT_EQ(At(ax + 1 + 3, ay + 1 + 5), 0u);  // one right, not up
  EXPECT_EQ(At(ax + 3, ay + 5), Q(kColorButtonFace));

  Rect16 text, arrow;
  ASSERT_TRUE(GetPopupArrowLayout(Rect16{0, 0, 20, 100}, &text, &arrow));
  EXPECT_EQ(arrow, (Rect16{0, int16_t(100 - kComboArrowWidth - 4), 20, 100}));
  EXPECT_EQ(text, (Rect16{3, 3, 17, int16_t(100 - kComboArrowWidth - 9)}));
  EXPECT_FALSE(GetPopupArrowLayout(Rect16{0, 0, 20, int16_t(kComboArrowWidth + 13)}, &text, &arrow));
}

TEST_F(PortServices, SunkenFieldsAroundTheRectangle) {
  DrawSunkenField(nullptr, Rect16{10, 10, 20, 30}, false);
  EXPECT_EQ(At(7, 7), Q(kColorButtonShadow));
  EXPECT_EQ(At(8, 8), Q(kColor3DDarkShadow));
  EXPECT_EQ(At(32, 22), Q(kColorButtonHighlight));
  EXPECT_EQ(At(9, 9), Q(kColorWindow));
  DrawSunkenField(nullptr, Rect16{10, 10, 20, 30}, true);
  EXPECT_EQ(At(10, 10), Q(kColorHighlight));
  EXPECT_EQ(At(9, 9), Q(kColorWindow));
}

TEST_F(PortServices, IconsAlignInTheirRectangle) {
  struct Case {
    int alignment;
    Point16 at;
  } cases[] = {{0, {10, 20}}, {1, {14, 20}}, {3, {18, 20}}, {4, {10, 24}}, {12, {10, 28}}, {5, {14, 20}}};
  for (const Case& c : cases)
    EXPECT_EQ(AlignedIconOrigin(Rect16{10, 20, 30, 40}, c.alignment, 12, 12), c.at) << c.alignment;

  QImage red(4, 4, QImage::Format_ARGB32);
  red.fill(qRgb(255, 0, 0));
  red.setPixel(0, 0, 0);  // transparent corner
  TIconHolder* holder = nullptr;
  NewIconHolder(&holder, NewIconFromImage(red), 4, 4);
  RegisterImageCodecs();
  EXPECT_EQ(DrawIconAligned(Rect16{0, 0, 10, 10}, 5, holder, false), 0);
  EXPECT_EQ(At(1, 3), 0xFF0000u);  // vertically centred only
  EXPECT_EQ(At(1, 2), 0xFFFFFFu);
  EXPECT_EQ(At(3, 6), 0xFF0000u);
  EXPECT_EQ(At(4, 6), 0xFFFFFFu);
  EXPECT_EQ(At(0, 3), 0xFFFFFFu);  // the transparent corner
  EXPECT_EQ(DrawIconAligned(Rect16{0, 0, 10, 10}, 0, nullptr, false), -1);
  SetPort(nullptr);
  EXPECT_EQ(DrawIconAligned(Rect16{0, 0, 10, 10}, 0, holder, false), -1);
  SetPort(fPort.World());
  ReleaseSharedIconRef(&holder);
}

TEST_F(PortServices, IconsSitInsideButtonFaces) {
  QImage red(4, 4, QImage::Format_ARGB32);
  red.fill(qRgb(255, 0, 0));
  TIconHolder* holder = nullptr;
  NewIconHolder(&holder, NewIconFromImage(red), 4, 4);
  RegisterImageCodecs();
  // Left and centred vertically inside the face less 2.
  PlaceIcon(nullptr, Rect16{0, 0, 20, 20}, holder, kButtonUp, true, 2);
  EXPECT_EQ(At(2, 8), 0xFF0000u);
  EXPECT_EQ(At(1, 8), 0xFFFFFFu);
  // Right and bottom, pressed: one pixel further right and down.
  PlaceIcon(nullptr, Rect16{20, 30, 40, 50}, holder, kButtonDown, true, 3 | 12);
  EXPECT_EQ(At(45, 35), 0xFF0000u);
  EXPECT_EQ(At(44, 34), 0xFFFFFFu);

  // An icon larger than the face is clipped to it: the bevel stays.
  TIconHolder* large = nullptr;
  QImage big(8, 8, QImage::Format_ARGB32);
  big.fill(qRgb(255, 0, 0));
  NewIconHolder(&large, NewIconFromImage(big), 8, 8);
  DrawIconButton(nullptr, Rect16{0, 0, 10, 10}, large, kButtonUp, true, false);
  EXPECT_EQ(At(2, 4), 0xFF0000u);
  EXPECT_EQ(At(1, 4), Q(kColorButtonHighlight));

  TDrawPad* pad = PortPad(fPort.World());
  SetPadSystemColor(pad, kColorHighlight, true);
  EXPECT_EQ(pad->GetPenFgColor(), SystemPadColor(kColorHighlight));
  SetPadSystemColor(pad, kColorWindow, false);
  EXPECT_EQ(pad->GetPenBgColor(), SystemPadColor(kColorWindow));
  ReleaseSharedIconRef(&large);
  ReleaseSharedIconRef(&holder);
}

TEST_F(PortServices, TextInThePortFont) {
  EnsureGuiApplication();
  EXPECT_EQ(GetStringWidth(reinterpret_cast<ConstStr255Param>("\0"), false), 0);
  EXPECT_GT(GetStringWidth(reinterpret_cast<ConstStr255Param>("\4Wall"), false), 10);

  SetFontSizeOverride(true);
  SetFontSizeOverrideSize(9);
  SetFontSizeOverrideSize(-1);  // leaves 9
  TextSize(30);
  const TPortFontSpec spec = CurrentPortFont();
  EXPECT_EQ(spec.overrideSize, 9);
  EXPECT_EQ(PortQFont(spec).pixelSize(), 12);
  TextFont(5);  // not a system font: no override
  EXPECT_EQ(CurrentPortFont().overrideSize, 0);
  EXPECT_EQ(PortQFont(CurrentPortFont()).pixelSize(), 40);
  SetFontSizeOverride(false);
  TextFont(0);
  TextSize(12);

  FontInfo info;
  GetPortFontInfo(&info, false);
  EXPECT_GT(info.ascent, 0);
  EXPECT_GT(info.widMax, 0);

  int32_t widths[3], bearings[3];
  EXPECT_EQ(GetCharacterWidths(3, "iWi", 2 << 16, 1 << 16, widths, bearings), 0);
  EXPECT_GT(widths[1], widths[0]);
  EXPECT_EQ(widths[0], widths[2]);
  EXPECT_EQ(GetCharacterWidths(-1, "x", 0, 0, widths, bearings), -985);
  EXPECT_EQ(GetCharacterWidths(1, nullptr, 0, 0, widths, bearings), -985);

  MoveTo(2, 20);
  DrawPortStringAt("Wall", Point16{20, 2});
  Point16 pen;
  GetPortPenLocation(fPort.World(), &pen);
  EXPECT_GT(pen.h, 2);
  int ink = 0;
  for (int y = 0; y < 24; ++y)
    for (int x = 0; x < 50; ++x) ink += At(x, y) != 0xFFFFFFu;
  EXPECT_GT(ink, 10);
}

TEST_F(PortServices, TextStylesAndTextBoxes) {
  EnsureGuiApplication();
  TTextStyleWithMetrics small{{0, 9, 0, 0, 0}}, large{{0, 24, 0, bold, 0}};
  ComputeTextStyleMetrics(&small);
  ComputeTextStyleMetrics(&large);
  EXPECT_GT(small.ascent, 0);
  EXPECT_GT(large.ascent, small.ascent);
  EXPECT_GT(large.widMax, small.widMax);
  GrafPtr current = nullptr;
  GetPort(&current);
  EXPECT_EQ(current, fPort.World());  // the scratch port is gone again

  // Inked rows and the leftmost inked column of a band of the port.
  auto inkRows = [&](int x0, int x1) {
    int rows = 0;
    for (int y = 0; y < 40; ++y) {
      bool any = false;
      for (int x = x0; x < x1; ++x) any = any || At(x, y) != 0xFFFFFFu;
      rows += any;
    }
    return rows;
  };
  auto leftmost = [&](int x0, int x1) {
    for (int x = x0; x < x1; ++x)
      for (int y = 0; y < 40; ++y)
        if (At(x, y) != 0xFFFFFFu) return x;
    return -1;
  };
  TextSize(9);
  const char words[] = "Wall Slab";
  // One line in a wide box, two in a box as wide as one word.
  DrawTextBox(words, 9, Rect16{0, 0, 40, 60}, 0);
  const int oneLine = inkRows(0, 60);
  EXPECT_GT(oneLine, 3);
  const Rect16 whole{0, 0, 40, 60};
  EraseRect(&whole);
  const int wordWidth = GetStringWidth(reinterpret_cast<ConstStr255Param>("\4Slab"), false);
  DrawTextBox(words, 9, Rect16{0, 0, 40, int16_t(wordWidth + 4)}, 0);
  EXPECT_GT(inkRows(0, 60), oneLine + 3);
  EXPECT_EQ(leftmost(wordWidth + 4, 60), -1);  // nothing outside the box
  EraseRect(&whole);
  DrawTextBox("I", 1, Rect16{0, 0, 20, 60}, 1);
  const int centred = leftmost(0, 60);
  EraseRect(&whole);
  DrawTextBox("I", 1, Rect16{0, 0, 20, 60}, -1);
  const int right = leftmost(0, 60);
  EXPECT_GT(centred, 20);
  EXPECT_GT(right, centred);
}

TEST(PortRects, ConvertBothWays) {
  const Rect16 mac{1, 2, 3, 4};
  const WinRect win = MacRectToRect(mac);
  EXPECT_EQ(win.left, 2);
  EXPECT_EQ(win.top, 1);
  EXPECT_EQ(win.right, 4);
  EXPECT_EQ(win.bottom, 3);
  EXPECT_EQ(RectToMacRect(win), mac);
}

}  // namespace
