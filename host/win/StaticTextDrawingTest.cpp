// Static texts without a control are drawn into the current port in
// their style: placed by their alignment, grey when disabled, wrapped into
// the frame for alignment 9, and the port's pen and text settings kept.
#include "foundation/views/StaticTextDrawing.h"

#include "foundation/memory/PortUtilities.h"
#include "foundation/memory/QuickDrawGlobals.h"
#include "foundation/platform/PortDrawing.h"
#include "foundation/platform/testing/OffscreenPort.h"
#include "host/gdi/PadImages.h"
#include "host/win/testing/TestApplication.h"

#include <QImage>

#include <gtest/gtest.h>

// From host/gdi/PortText.h, whose region type clashes with the views' one.
void RegisterPortText();

namespace {

// Draws a text as a static text of size 12 in the system font would.
void Draw(const unsigned char* text, int32_t alignment, const Rect16& frame, bool disabled = false) {
  DrawStaticTextInPort(text, 0, 12, 0, alignment, frame, disabled);
}

const unsigned char kWall[] = {4, 'W', 'a', 'l', 'l'};
const unsigned char kLong[] = {23, 'o', 'n', 'e', ' ', 't', 'w', 'o', ' ', 't', 'h', 'r', 'e', 'e', ' ',
                               'f', 'o', 'u', 'r', ' ', 'f', 'i', 'v', 'e'};

class StaticTextDrawing : public ::testing::Test {
 protected:
  void SetUp() override {
    hostwin::testing::EnsureTestApplication();
    RegisterRasterPads();
    RegisterPortText();
    const Rect16 bounds{0, 0, 60, 200};
    ASSERT_TRUE(fPort.Open(bounds));
  }
  void TearDown() override {
    fPort.Close();
    PortTextHooks() = TPortTextHooks{};
  }
  // The box around every pixel that is not white, and how many there are.
  int Ink(QRect* box = nullptr, QRgb* last = nullptr) const {
    const QImage* image = PadImageOf(PortPad(fPort.World()));
    int count = 0;
    QRect found;
    for (int y = 0; y < image->height(); ++y)
      for (int x = 0; x < image->width(); ++x) {
        const QRgb pixel = image->pixel(x, y) & 0xFFFFFF;
        if (pixel == 0xFFFFFF) continue;
        ++count;
        found |= QRect(x, y, 1, 1);
        if (last) *last = pixel;
      }
    if (box) *box = found;
    return count;
  }
  OffscreenPort fPort;
};

TEST_F(StaticTextDrawing, LayoutMeasuresInTheStyleAndKeepsThePortText) {
  TextFont(3);
  TextSize(9);
  TextFace(0);
  const Rect16 frame{0, 0, 40, 200};
  Rect16 small, large;
  Point16 pen;
  LayoutTextInRect(0, 10, 0, frame, &small, &pen, kWall, 8);
  LayoutTextInRect(0, 24, 1, frame, &large, nullptr, kWall, 8);
  EXPECT_GT(small.right - small.left, 10);
  EXPECT_GT(large.right - large.left, small.right - small.left);
  EXPECT_GT(large.bottom - large.top, small.bottom - small.top);
  EXPECT_EQ(small.right, 200);  // bottom right
  EXPECT_EQ(small.bottom, 40);
  EXPECT_EQ(pen.h, small.left);
  EXPECT_GT(pen.v, small.top);
  EXPECT_LT(pen.v, small.bottom);
  const TSavedTextState after = SaveTextState();
  EXPECT_EQ(after.font, 3);
  EXPECT_EQ(after.size, 9);
  EXPECT_EQ(after.face, 0);

  LayoutTextInRect(0, 10, 0, frame, &small, &pen, nullptr, 4);  // no text: an empty width, centred
  EXPECT_EQ(small.left, 100);
  EXPECT_EQ(small.right, 100);
}

TEST_F(StaticTextDrawing, TheTextSitsWhereItsAlignmentPutsIt) {
  struct Case {
    int32_t alignment;
    bool right;
  };
  for (const Case& c : {Case{0, false}, Case{2, true}}) {
    Rect16 all{0, 0, 60, 200};
    EraseRect(&all);
    Draw(kWall, c.alignment, {0, 0, 60, 200});
    QRect box;
    ASSERT_GT(Ink(&box), 10) << c.alignment;
    if (c.right) EXPECT_GT(box.left(), 100);
    else EXPECT_LT(box.right(), 100);
    EXPECT_LT(box.bottom(), 30) << c.alignment;  // top row
  }
}

TEST_F(StaticTextDrawing, DisabledTextsAreGreyAndThePortIsPutBack) {
  RGBColor black{};
  RGBForeColor(&black);
  PenSize(3, 3);
  MoveTo(7, 9);
  Draw(kWall, 4, {0, 0, 60, 200}, true);
  const uint32_t grey = SystemColor(kColorGrayText);
  const QImage* image = PadImageOf(PortPad(fPort.World()));
  bool greyFound = false, blackFound = false;
  for (int y = 0; y < image->height(); ++y)
    for (int x = 0; x < image->width(); ++x) {
      const QRgb p = image->pixel(x, y);
      greyFound |= qRed(p) == int(grey & 0xFF) && qGreen(p) == int((grey >> 8) & 0xFF) &&
                   qBlue(p) == int((grey >> 16) & 0xFF);
      blackFound |= (p & 0xFFFFFF) == 0;
    }
  EXPECT_TRUE(greyFound);
  EXPECT_FALSE(blackFound);
  RGBColor fore;
  GetForeColor(&fore);
  EXPECT_EQ(fore, black);
  PenState pen;
  GetPenState(&pen);
  EXPECT_EQ(pen.pnLoc.h, 7);
  EXPECT_EQ(pen.pnLoc.v, 9);
  EXPECT_EQ(pen.pnSize.h, 3);
}

TEST_F(StaticTextDrawing, AlignmentNineWrapsIntoTheFrame) {
  Draw(kLong, 0, {0, 0, 60, 60});
  QRect line;
  Ink(&line);
  Rect16 all{0, 0, 60, 200};
  EraseRect(&all);
  Draw(kLong, 9, {0, 0, 60, 60});
  QRect box;
  ASSERT_GT(Ink(&box), 10);
  EXPECT_LE(box.right(), 60);
  EXPECT_GT(box.height(), line.height() + 5);  // more than one line
}

}  // namespace
