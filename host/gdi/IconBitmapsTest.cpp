// Icon images drawn into QImages: one-bit bitmaps, the normal and disabled
// looks, icons with their masks, icons loaded into the image cache, and
// pictures and pads copied into bitmaps.
#include "host/gdi/IconBitmaps.h"

#include "foundation/files/FileIdentifier.h"
#include "foundation/platform/PortDrawing.h"
#include "foundation/platform/ResourceFiles.h"
#include "foundation/platform/testing/ScratchResourceFile.h"
#include "host/gdi/DrawPadGDI.h"
#include "host/gdi/Images.h"

#include <QBuffer>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// A 16 × 16 'ics#': a filled 4 × 4 square at the top left, masked by an
// 8 × 8 square.
std::vector<uint8_t> SmallIconWithMask() {
  std::vector<uint8_t> d(64, 0);
  for (int row = 0; row < 4; ++row) d[2 * row] = 0xF0;
  for (int row = 0; row < 8; ++row) d[32 + 2 * row] = 0xFF;
  return d;
}

std::string Rows(const QImage& image, int x0, int y0, int w, int h, QRgb ink) {
  std::string s;
  for (int y = y0; y < y0 + h; ++y) {
    for (int x = x0; x < x0 + w; ++x) {
      const QRgb c = image.pixel(x, y) & 0xFFFFFF;
      s += c == (ink & 0xFFFFFF) ? '#' : c == 0xFFFFFF ? 'w' : '.';
    }
    s += '\n';
  }
  return s;
}

TEST(IconBitmaps, MonoBitmapsRepackTheirRows) {
  // 20 pixels wide: rows of 4 bytes need no repacking.
  const uint8_t four[8] = {0x80, 0, 0, 0x01, 0x40, 0, 0, 0x02};
  QImage out;
  ASSERT_TRUE(CreateMonoBitmap(four, 20, 2, 4, &out));
  EXPECT_EQ(out.pixelIndex(0, 0), 1);
  EXPECT_EQ(out.pixelIndex(1, 1), 1);
  EXPECT_EQ(out.pixelIndex(1, 0), 0);
  EXPECT_FALSE(CreateMonoBitmap(four, 20, 2, 4, &out));  // out holds an image already

  // With 8-byte rows the first 4 bytes of each row are taken.
  const uint8_t eight[16] = {0xFF, 0, 0, 0, 0xEE, 0xEE, 0xEE, 0xEE, 0x01, 0, 0, 0, 0xEE, 0xEE, 0xEE, 0xEE};
  QImage wide;
  ASSERT_TRUE(CreateMonoBitmap(eight, 20, 2, 8, &wide));
  EXPECT_EQ(wide.pixelIndex(7, 0), 1);
  EXPECT_EQ(wide.pixelIndex(7, 1), 1);
  EXPECT_EQ(wide.pixelIndex(6, 1), 0);
  EXPECT_EQ(wide.pixelIndex(19, 0), 0);

  QImage none;
  EXPECT_FALSE(CreateMonoBitmap(eight, 40, 1, 2, &none));  // rows 6 bytes short
  EXPECT_FALSE(CreateMonoBitmap(eight, 0, 1, 2, &none));
}

class IconLooks : public ::testing::Test {
 protected:
  void SetUp() override { fFile.Add("ics#", 400, SmallIconWithMask()); }
  void TearDown() override { ClearImageCache(); }
  ScratchResourceFile fFile;
};

TEST_F(IconLooks, NormalThroughTheMaskAndDisabledEmbossed) {
  TKVImage image;
  ASSERT_TRUE(image.SetFromResource(400, kImageSmallWithMask));
  const QRgb face = qRgb(240, 240, 240);
  QImage normal;
  ASSERT_TRUE(MakeBitmap(image, 20, 20, face, false, &normal));
  // Centred: the icon starts at 2, 2. Black inside the square, white where
  // the mask lets the clear bits through, the face outside the mask.
  EXPECT_EQ(Rows(normal, 1, 1, 11, 2, qRgb(0, 0, 0)), "...........\n.####wwww..\n");
  EXPECT_EQ(normal.pixel(1, 1) & 0xFFFFFF, face & 0xFFFFFF);

  TButtonShades shades;
  shades.shadow = qRgb(100, 100, 100);
  QImage disabled;
  ASSERT_TRUE(MakeBitmap(image, 20, 20, face, true, &disabled, shades));
  // The mask in shadow at 2, 2 and its highlight one pixel down and right.
  EXPECT_EQ(Rows(disabled, 1, 1, 12, 1, shades.shadow), "............\n");
  EXPECT_EQ(Rows(disabled, 1, 2, 12, 1, shades.shadow), ".########...\n");
  EXPECT_EQ(Rows(disabled, 1, 10, 12, 1, shades.shadow), "..wwwwwwww..\n");

  int w = 0, h = 0;
  const QImage icon = MakeIcon(image, &w, &h);
  EXPECT_EQ(w, 16);
  EXPECT_EQ(h, 16);
  EXPECT_EQ(qAlpha(icon.pixel(0, 0)), 255);
  EXPECT_EQ(qAlpha(icon.pixel(8, 8)), 0);  // outside the mask

  TKVImage empty;
  QImage none;
  EXPECT_FALSE(MakeBitmap(empty, 20, 20, face, false, &none));
}

TEST_F(IconLooks, ImagesAtOtherSizesDepthsAndWithTheirMasks) {
  TImagePalette grey;
  grey.count = 256;
  for (int i = 0; i < 256; ++i) grey.rgb[i][0] = grey.rgb[i][1] = grey.rgb[i][2] = uint8_t(i);
  const QImage indexed = CreateDib(4, 2, 8, grey, qRgb(5, 5, 5));
  ASSERT_EQ(indexed.format(), QImage::Format_Indexed8);
  EXPECT_EQ(indexed.pixelIndex(3, 1), 5);
  EXPECT_EQ(CreateDib(4, 2, 24, grey, qRgb(1, 2, 3)).pixel(0, 0) & 0xFFFFFF, 0x010203u);
  EXPECT_TRUE(CreateDib(0, 2, 8, grey, 0).isNull());

  TKVImage icon;
  ASSERT_TRUE(icon.SetFromResource(400, kImageSmallWithMask));
  TImagePixels pixels;
  ASSERT_TRUE(icon.GetPixels(&pixels));
  QImage same, placed;
  ASSERT_TRUE(ConvertImageBits(pixels, &same, 16, 16, 1, pixels.palette, 36));
  EXPECT_EQ(same.size(), QSize(16, 16));
  EXPECT_EQ(same.pixel(0, 0) & 0xFFFFFF, 0u);  // the filled 4 x 4 square
  ASSERT_TRUE(ConvertImageBits(pixels, &placed, 32, 24, 32, pixels.palette, 36));
  EXPECT_EQ(placed.pixel(8, 4) & 0xFFFFFF, 0u);       // placed centred at (8, 4)
  EXPECT_EQ(placed.pixel(7, 4) & 0xFFFFFF, 0xFFFFFFu);  // on white
  EXPECT_FALSE(ConvertImageBits(pixels, &placed, 0, 24, 32, pixels.palette, 36));

  QImage bitmap, mask;
  ASSERT_TRUE(MakeBitmapAndMask(icon, &bitmap, &mask, -1, -1));
  EXPECT_EQ(mask.size(), QSize(16, 16));
  EXPECT_EQ(mask.pixelIndex(7, 7), 1);  // inside the 8 x 8 mask
  EXPECT_EQ(mask.pixelIndex(8, 8), 0);
  ASSERT_TRUE(MakeBitmapAndMask(icon, &bitmap, &mask, 32, 32));
  EXPECT_EQ(mask.pixelIndex(8 + 7, 8 + 7), 1);
  TKVImage empty;
  EXPECT_FALSE(MakeBitmapAndMask(empty, &bitmap, &mask, 16, 16));
  EXPECT_TRUE(bitmap.isNull());
}

TEST_F(IconLooks, TheImageCacheFallsBackToIconResources) {
  RegisterImageCodecs();
  SetImagesFolder(fFile.Folder().Path() + "/no-images");
  TIconHolder* holder = nullptr;
  ASSERT_TRUE(LoadImageResource(&holder, 400, 16, 16, true));
  EXPECT_EQ(holder->width, 16);
  EXPECT_EQ(CachedImage(400), holder);
  EXPECT_FALSE(LoadImageResource(&holder, 401, 16, 16, false));
  ReleaseSharedIconRef(&holder);
  SetImagesFolder("");
}

TEST(IconBitmaps, PixelDepthsDecode) {
  const uint8_t rgb[6] = {10, 20, 30, 40, 50, 60};
  TImagePixels p{rgb, 2, 1, 24, 6, {}};
  QImage image = ImageFromPixels(p);
  EXPECT_EQ(image.pixel(1, 0) & 0xFFFFFF, qRgb(40, 50, 60) & 0xFFFFFF);
  const uint8_t xrgb[4] = {0, 1, 2, 3};
  image = ImageFromPixels(TImagePixels{xrgb, 1, 1, 32, 4, {}});
  EXPECT_EQ(image.pixel(0, 0) & 0xFFFFFF, qRgb(1, 2, 3) & 0xFFFFFF);
  EXPECT_TRUE(ImageFromPixels(TImagePixels{xrgb, 2, 1, 32, 4, {}}).isNull());  // rows too short
  EXPECT_TRUE(ImageFromPixels(TImagePixels{xrgb, 1, 1, 7, 4, {}}).isNull());
  EXPECT_TRUE(HasVisualStyles());
  EXPECT_EQ(SetWindowThemeIfAvailable(nullptr, u"", u""), kThemeFailure);  // no theme library here
}

}  // namespace

// The program's own icon family and the 8-bit colour table, from the built
// image resources.
TEST(ProgramIcons, TheFamilyDrawsWithTheIconColourTable) {
  const std::string path = std::string(PLANORA_BINARY_DIR) + "/app/PlanoraImages.ziv";
  const short ref = OpenResourceFile(TFileIdentifier(path.c_str()), fsRdPerm);
  ASSERT_NE(ref, -1) << path;
  TImagePalette palette;
  ASSERT_TRUE(LoadColorTablePalette(kIconColorTableId, &palette));
  ASSERT_EQ(palette.count, 256);
  struct Case {
    int entry;
    uint8_t red, green, blue;
  } cases[] = {{0, 0xFF, 0xFF, 0xFF}, {64, 0xCC, 0x33, 0x33}, {215, 0xEE, 0, 0}, {245, 0xEE, 0xEE, 0xEE}, {255, 0, 0, 0}};
  for (const Case& c : cases) {
    EXPECT_EQ(palette.rgb[c.entry][0], c.red) << c.entry;
    EXPECT_EQ(palette.rgb[c.entry][1], c.green) << c.entry;
    EXPECT_EQ(palette.rgb[c.entry][2], c.blue) << c.entry;
  }
  for (int kind : {kImageLarge8WithMask, kImageSmall8WithMask, kImageLargeWithMask, kImageSmallWithMask}) {
    TKVImage family;
    ASSERT_TRUE(family.SetFromResource(kProgramIconFamilyId, kind)) << kind;
    int width = 0, height = 0;
    const QImage icon = MakeIcon(family, &width, &height);
    ASSERT_FALSE(icon.isNull()) << kind;
    EXPECT_EQ(qAlpha(icon.pixel(0, 0)), 0) << kind;  // outside the house
  }
  TKVImage large;
  ASSERT_TRUE(large.SetFromResource(kProgramIconFamilyId, kImageLarge8WithMask));
  int width = 0, height = 0;
  const QImage icon = MakeIcon(large, &width, &height);
  EXPECT_EQ(width, 32);
  EXPECT_EQ(icon.pixel(16, 6) & 0xFFFFFF, 0xCC3333u);  // the roof
  CloseResourceFile(ref);
}

// Pictures and device contexts: the pixels they hand over.
TEST(PicturesAndContexts, PicturesOverTheButtonFaceAndCopiesOfPads) {
  RegisterRasterDrawPads();
  QImage art(4, 3, QImage::Format_ARGB32);
  art.fill(Qt::transparent);
  art.setPixel(1, 1, qRgb(200, 10, 10));
  QByteArray png;
  QBuffer buffer(&png);
  buffer.open(QIODevice::WriteOnly);
  ASSERT_TRUE(art.save(&buffer, "PNG"));
  Handle picture = nullptr;
  ASSERT_EQ(PtrToHand(png.constData(), &picture, long(png.size())), noErr);
  const QImage bitmap = PictureToBitmap(picture);
  ASSERT_EQ(bitmap.size(), QSize(4, 3));
  const PadColor face = SystemPadColor(kColorButtonFace);
  EXPECT_EQ(bitmap.pixel(0, 0) & 0xFFFFFF, uint32_t(qRgb(face.red, face.green, face.blue) & 0xFFFFFF));
  EXPECT_EQ(bitmap.pixel(1, 1) & 0xFFFFFF, 0xC80A0Au);
  (*picture)[1] = 'X';  // no longer a picture the reader knows
  EXPECT_TRUE(PictureToBitmap(picture).isNull());
  DisposeHandle(picture);
  EXPECT_TRUE(PictureToBitmap(nullptr).isNull());

  GWorldPtr world = nullptr;
  const Rect16 bounds{0, 0, 10, 20};
  ASSERT_EQ(NewGWorld(&world, 32, &bounds, nullptr, nullptr, 0), noErr);
  TDrawPad* dc = nullptr;
  ASSERT_TRUE(GetPortDc(world, &dc));
  EXPECT_EQ(dc, PortPad(world));
  EXPECT_FALSE(GetPortDc(nullptr, &dc));
  GetPortDc(world, &dc);
  TPenRecord before;
  dc->GetPen(&before);
  FillButtonFace(dc, 6, 4);
  TPenRecord after;
  dc->GetPen(&after);
  EXPECT_EQ(after.foreground, before.foreground);  // the pen is put back
  const QImage copy = CopyDcToBitmap(dc, 8, 5);
  ASSERT_EQ(copy.size(), QSize(8, 5));
  EXPECT_EQ(copy.pixel(5, 3) & 0xFFFFFF, uint32_t(qRgb(face.red, face.green, face.blue) & 0xFFFFFF));
  EXPECT_EQ(copy.pixel(7, 4) & 0xFFFFFF, 0xFFFFFFu);  // outside the face
  EXPECT_TRUE(CopyDcToBitmap(dc, 0, 5).isNull());
  EXPECT_TRUE(CopyDcToBitmap(nullptr, 5, 5).isNull());
  DisposeGWorld(world);
}
